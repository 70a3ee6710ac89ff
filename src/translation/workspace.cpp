/*
 * Holds the open tables, each a name, a path and its translation, and finds them by name whatever
 * the case of ASCII letters. Opening reads a table in full before the set is touched, so a failure
 * leaves the set as it was. Saving first gathers the bytes of every table to write; WriteAllOrNone
 * then writes them one by one, puts the files back if a step fails, and marks the translations
 * saved only at the end.
 */
#include "translation/workspace.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/paths.h"
#include "stringtable/reader.h"

namespace {

bool SameName(std::string_view a, std::string_view b) { return AsciiLowered(a) == AsciiLowered(b); }

// A file as it was before a save wrote it: its bytes, or none when it was not there.
struct TBefore {
  std::string path;
  std::optional<TBytes> bytes;
};

// Puts back each file of `written`, the last first, as far as the system
// lets: the error that stopped the save is the one told.
void PutBack(platform::TFileAccess& files, std::vector<TBefore>& written) {
  // Last first matters if two writes went to one path: the bytes from before the save are then the
  // ones written back last.
  for (auto it = written.rbegin(); it != written.rend(); ++it) {
    // Caught inside the loop, so one file that cannot be put back does not keep the others from
    // it.
    try {
      if (it->bytes) {
        files.Write(it->path, it->bytes->View());
      } else {
        files.Remove(it->path);
      }
    } catch (const platform::FileError&) {
      // The file holds the new table, whole: nothing is damaged.
    }
  }
}

}  // namespace

TWorkspace::TEntry& TWorkspace::Place(TEntry entry) {
  // The old entry goes first, as erasing shifts the positions lower_bound finds. Its translation
  // is destroyed, so references to it end here.
  if (std::optional<std::size_t> k = IndexOf(entry.table.name)) tables_.erase(tables_.begin() + *k);
  auto at = std::lower_bound(
      tables_.begin(), tables_.end(), entry.table.name,
      [](const TEntry& a, const std::string& name) { return a.table.name < name; });
  return *tables_.insert(at, std::move(entry));
}

TOpenTranslation& TWorkspace::Add(const TGameTable& table) {
  // A table already open keeps its translation and its unsaved changes; only its path is replaced.
  if (std::optional<std::size_t> k = IndexOf(table.name)) {
    tables_[*k].table.path = table.path;
    return *tables_[*k].translation;
  }
  return *Place({table, std::make_unique<TOpenTranslation>(files_)}).translation;
}

TOpenTranslation& TWorkspace::Open(const std::string& path, std::uint32_t count,
                                   TProgress& progress) {
  auto translation = std::make_unique<TOpenTranslation>(files_);
  translation->Open(path, count, progress);
  return *Place({{files_.TableName(path), path}, std::move(translation)}).translation;
}

std::vector<TGameFinding> TWorkspace::OpenFolder(const std::string& folder, const TKindRow& chosen,
                                                 TProgress& progress) {
  std::vector<TGameTable> tables = GameTables(folder);
  // Each name is held against those before it, ahead of reading any table: IndexOf could reach
  // only the first of two names that differ in case.
  for (std::size_t k = 1; k < tables.size(); ++k) {
    for (std::size_t j = 0; j < k; ++j) {
      if (!SameName(tables[j].name, tables[k].name)) continue;
      throw platform::FileError("read the folder", folder,
                                "'" + tables[j].name + "' and '" + tables[k].name +
                                    "' are one table's name in any case: rename one");
    }
  }
  std::vector<TEntry> opened;
  std::vector<TGameFinding> missing;
  for (TGameTable& table : tables) {
    const TKindRow& row = GameTableKindRow(chosen, table.name);
    auto translation = std::make_unique<TOpenTranslation>(files_);
    translation->Open(table.path, CountFor(row, table.path).value_or(kEveryRecord), progress);
    const tkmkind* kind = KindFor(row, table.path);
    std::optional<TFinding> fewer =
        kind == nullptr ? std::nullopt
                        : translation->MissingRecords("of " + std::string(kind->key));
    // opened.size() is the index this table is about to get, so it is taken before the push below.
    // It holds for tables_ too, which takes over the same order.
    if (fewer) missing.push_back({opened.size(), std::move(*fewer)});
    opened.push_back({std::move(table), std::move(translation)});
  }
  // The tables open until now are closed here, with whatever they had unsaved.
  tables_ = std::move(opened);
  return missing;
}

std::optional<std::size_t> TWorkspace::IndexOf(std::string_view name) const {
  for (std::size_t k = 0; k < tables_.size(); ++k) {
    if (SameName(tables_[k].table.name, name)) return k;
  }
  return std::nullopt;
}

TOpenTranslation* TWorkspace::Find(std::string_view name) {
  std::optional<std::size_t> k = IndexOf(name);
  return k ? tables_[*k].translation.get() : nullptr;
}

bool TWorkspace::Close(std::string_view name) {
  std::optional<std::size_t> k = IndexOf(name);
  if (!k) return false;
  tables_.erase(tables_.begin() + *k);
  return true;
}

std::vector<std::string> TWorkspace::Unsaved() const {
  std::vector<std::string> names;
  for (const TEntry& entry : tables_) {
    if (entry.translation->HasUnsavedChanges()) names.push_back(entry.table.name);
  }
  return names;
}

std::vector<std::string> TWorkspace::WithUnsavedEdits() const {
  std::vector<std::string> names;
  for (const TEntry& entry : tables_) {
    if (entry.translation->HasUnsavedEdits()) names.push_back(entry.table.name);
  }
  return names;
}

std::vector<TGameFinding> TWorkspace::SaveLosses(TProgress& progress) {
  std::vector<TGameFinding> found;
  for (std::size_t k = 0; k < tables_.size(); ++k) {
    if (!tables_[k].translation->HasUnsavedChanges()) continue;
    for (TFinding& finding : tables_[k].translation->SaveLosses(progress)) {
      found.push_back({k, std::move(finding)});
    }
  }
  return found;
}

void TWorkspace::SaveChanged(TProgress& progress, const TTableWritten& wrote) {
  std::vector<TWrite> writes;
  for (std::size_t k = 0; k < tables_.size(); ++k) {
    TOpenTranslation& translation = *tables_[k].translation;
    if (!translation.HasUnsavedChanges()) continue;
    // The bytes of all tables are made before the first write, so a failure in making them leaves
    // every file alone.
    writes.push_back({k, tables_[k].table.path, translation.SaveBytes(progress)});
  }
  WriteAllOrNone(writes, wrote);
}

void TWorkspace::SaveInto(const std::string& folder, TProgress& progress,
                          const TTableWritten& wrote) {
  std::vector<TWrite> writes;
  for (std::size_t k = 0; k < tables_.size(); ++k) {
    TOpenTranslation& translation = *tables_[k].translation;
    std::string path = PathIn(folder, tables_[k].table.name);
    if (translation.HasUnsavedChanges()) {
      writes.push_back({k, std::move(path), translation.SaveBytes(progress)});
    } else if (!files_.IsSame(path, tables_[k].table.path)) {
      // An unchanged table is written from its file's records, and only when the folder's path is
      // not the file it already has.
      writes.push_back({k, std::move(path), translation.FileRecords.Bytes()});
    }
  }
  platform::MakeFolder(folder);
  WriteAllOrNone(writes, wrote);
  // Reached only when every write succeeded; after an error the tables keep their former paths.
  for (TEntry& entry : tables_) entry.table.path = PathIn(folder, entry.table.name);
}

void TWorkspace::WriteAllOrNone(const std::vector<TWrite>& writes, const TTableWritten& wrote) {
  std::vector<TBefore> written;
  try {
    for (const TWrite& write : writes) {
      const std::string shown = files_.Shown(write.path, false);
      TBefore before{write.path, std::nullopt};
      if (platform::FileExists(write.path)) before.bytes = files_.Read(write.path);
      platform::NamingTheFile("write", shown, [&] { files_.Write(write.path, write.bytes); });
      // Listed once its write has succeeded and before `wrote` is called, so a `wrote` that throws
      // has this file put back as well.
      written.push_back(std::move(before));
      if (wrote) wrote(write.table);
    }
  } catch (...) {
    PutBack(files_, written);
    throw;
  }
  for (const TWrite& write : writes) {
    TOpenTranslation& translation = *tables_[write.table].translation;
    // SaveInto also writes tables without changes, which need no marking.
    if (translation.HasUnsavedChanges()) translation.MarkSaved();
  }
}
