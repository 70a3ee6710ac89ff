/*
 * Keeps typed values by key in a map, and stores the recent files and the last code page through
 * any TSettings. A change to the recent list reads the slots into a vector, edits that and writes
 * the slots back without gaps, so each path keeps its own code page. A missing value, or one of
 * the other type, reads as none instead of failing.
 */
#include "app/settings.h"

#include <algorithm>

#include "platform/paths.h"

std::optional<std::string> TMemorySettings::Text(std::string_view key) const {
  auto found = Values.find(key);
  // A number kept under this key counts as no text; without the type check std::get would throw.
  if (found == Values.end() || !std::holds_alternative<std::string>(found->second)) {
    return std::nullopt;
  }
  return std::get<std::string>(found->second);
}

std::optional<std::int32_t> TMemorySettings::Number(std::string_view key) const {
  auto found = Values.find(key);
  if (found == Values.end() || !std::holds_alternative<std::int32_t>(found->second)) {
    return std::nullopt;
  }
  return std::get<std::int32_t>(found->second);
}

void TMemorySettings::SetText(std::string_view key, std::string_view value) {
  // Replaces a value of either type, so a key never holds a text and a number at once.
  if (Writable) Values.insert_or_assign(std::string(key), std::string(value));
}

void TMemorySettings::SetNumber(std::string_view key, std::int32_t value) {
  if (Writable) Values.insert_or_assign(std::string(key), value);
}

void TMemorySettings::Remove(std::string_view key) {
  if (!Writable) return;
  auto found = Values.find(key);
  if (found != Values.end()) Values.erase(found);
}

namespace {

std::string RecentKey(std::size_t i) { return "Recent" + std::to_string(i + 1); }
std::string RecentCodePageKey(std::size_t i) { return "RecentCodePage" + std::to_string(i + 1); }

// Windows names files in any case of their ASCII letters; so does the list.
bool SameFile(std::string_view a, std::string_view b) { return AsciiLowered(a) == AsciiLowered(b); }

// A recent file and the code page it was in (0: none kept).
struct TRecentFile {
  std::string path;
  std::int32_t codePage = 0;
};

std::vector<TRecentFile> RecentFilesKept(const TSettings& settings) {
  std::vector<TRecentFile> files;
  for (std::size_t i = 0; i < kRecentFiles; ++i) {
    std::optional<std::string> file = settings.Text(RecentKey(i));
    // A gap is skipped and does not end the list: with slots 1 and 3 filled the result has two
    // files, each with the code page of its own slot.
    if (!file || file->empty()) continue;
    files.push_back({std::move(*file), settings.Number(RecentCodePageKey(i)).value_or(0)});
  }
  return files;
}

// Each slot is written or removed, so a list that became shorter leaves no old path behind. A code
// page of 0 removes the number; else the slot would keep that of the file that stood there before.
void KeepRecentFiles(TSettings& settings, const std::vector<TRecentFile>& files) {
  for (std::size_t i = 0; i < kRecentFiles; ++i) {
    if (i < files.size()) {
      settings.SetText(RecentKey(i), files[i].path);
    } else {
      settings.Remove(RecentKey(i));
    }
    if (i < files.size() && files[i].codePage != 0) {
      settings.SetNumber(RecentCodePageKey(i), files[i].codePage);
    } else {
      settings.Remove(RecentCodePageKey(i));
    }
  }
}

}  // namespace

std::vector<std::string> RecentFiles(const TSettings& settings) {
  std::vector<std::string> files;
  for (TRecentFile& file : RecentFilesKept(settings)) files.push_back(std::move(file.path));
  return files;
}

void AddRecentFile(TSettings& settings, const std::string& path, const TCodePage* codePage) {
  std::vector<TRecentFile> files = RecentFilesKept(settings);
  // Taken out before it goes in front: with A, B, C, D kept, adding c gives c, A, B, D, and
  // nothing falls off the end.
  std::erase_if(files, [&](const TRecentFile& file) { return SameFile(file.path, path); });
  files.insert(files.begin(), {path, codePage != nullptr ? codePage->Number() : 0});
  if (files.size() > kRecentFiles) files.resize(kRecentFiles);
  KeepRecentFiles(settings, files);
}

void RemoveRecentFile(TSettings& settings, const std::string& path) {
  std::vector<TRecentFile> files = RecentFilesKept(settings);
  std::erase_if(files, [&](const TRecentFile& file) { return SameFile(file.path, path); });
  KeepRecentFiles(settings, files);
}

const TCodePage* RecentCodePage(const TSettings& settings, const std::string& path) {
  for (const TRecentFile& file : RecentFilesKept(settings)) {
    if (SameFile(file.path, path))
      return file.codePage != 0 ? TCodePage::Find(file.codePage) : nullptr;
  }
  return nullptr;
}

namespace {
constexpr const char* kCodePageKey = "CodePage";
}  // namespace

const TCodePage& RememberedCodePage(const TSettings& settings) {
  std::optional<std::int32_t> number = settings.Number(kCodePageKey);
  // A number Find does not know gives the default, as a missing one does.
  const TCodePage* codePage = number ? TCodePage::Find(*number) : nullptr;
  return codePage != nullptr ? *codePage : TCodePage::Default();
}

void RememberCodePage(TSettings& settings, const TCodePage& codePage) {
  settings.SetNumber(kCodePageKey, codePage.Number());
}

std::string FolderOf(std::string_view path) {
  // The name is the tail of the path, so its length gives the cut: "C:\Games\a.txt" leaves
  // "C:\Games\", which then loses its separator.
  const std::size_t nameLength = FileNameOf(path).size();
  std::string_view folder = path.substr(0, path.size() - nameLength);
  // "C:\" and "/" keep their separator: without it they name another place.
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') &&
      folder[folder.size() - 2] != ':') {
    folder.remove_suffix(1);
  }
  return std::string(folder);
}
