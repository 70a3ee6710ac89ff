// A workspace: the tables open at once, each a table's translation as a value
// of its own (TOpenTranslation: the table, its working lines, each line's
// status, what was found), keyed by the table's file name. Names are compared
// as a game's folder compares them: ASCII letters in any case (ITEMGEN.CMP is
// itemgen.cmp, as Windows opens it), every other byte as it is (Меню.cmp and
// МЕНЮ.cmp are two). The workspace holds the file access every one of its
// tables reads and writes through; it opens one table, or every table of a
// game's folder; it tells which tables hold changes their files do not; and
// it writes them all or none. One table open is a workspace of one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_access.h"
#include "stringtable/progress.h"
#include "translation/game.h"
#include "translation/kinds.h"
#include "translation/open_translation.h"

// Told after each table a save wrote, with its index: for a line of how far it has come.
using TTableWritten = std::function<void(std::size_t table)>;

class TWorkspace {
 public:
  explicit TWorkspace(platform::TFileAccess& files = platform::NamedFiles()) : files_(files) {}
  TWorkspace(const TWorkspace&) = delete;
  TWorkspace& operator=(const TWorkspace&) = delete;

  platform::TFileAccess& Files() const { return files_; }

  // The table of `table`'s name, for a caller that opens it itself: a new
  // one, nothing read, or the one of that name already open (now at table.path).
  TOpenTranslation& Add(const TGameTable& table);
  // Reads the table `path`, looking for up to `count` records, as the table
  // of its file name, in place of one of that name. Throws
  // platform::FileError; then the workspace is as it was.
  TOpenTranslation& Open(const std::string& path, std::uint32_t count, TProgress& progress);
  // Every table of `folder` (GameTables), in place of every table open, each
  // with the records `chosen` counts for its name (GameTableKindRow). All or
  // none: a folder or a table that cannot be read, or two tables of one name
  // (a.cmp and A.CMP), throw platform::FileError naming it, and the
  // workspace stays as it was. The warnings of tables with fewer records
  // than their kind has (MissingRecords), each with its table.
  std::vector<TGameFinding> OpenFolder(const std::string& folder, const TKindRow& chosen,
                                       TProgress& progress);

  std::size_t Count() const { return tables_.size(); }
  // Table k, in the order of their names (bytes of UTF-8, as GameTables lists them).
  const TGameTable& Table(std::size_t k) const { return tables_[k].table; }
  TOpenTranslation& Translation(std::size_t k) { return *tables_[k].translation; }
  const TOpenTranslation& Translation(std::size_t k) const { return *tables_[k].translation; }
  // The table named `name`, compared as a folder's names are; none when none is.
  std::optional<std::size_t> IndexOf(std::string_view name) const;
  TOpenTranslation* Find(std::string_view name);
  // Closes the table named `name`, its changes unsaved; false when none is open.
  bool Close(std::string_view name);

  // The names of the tables whose files do not hold their working lines
  // (HasUnsavedChanges): those SaveChanged writes.
  std::vector<std::string> Unsaved() const;
  // The names of the tables with edits by hand that no Save or Export has
  // written (HasUnsavedEdits): the work closing them would lose.
  std::vector<std::string> WithUnsavedEdits() const;

  // What saving the unsaved tables would lose (SaveLosses), each with its
  // table: the verdict on them decides whether SaveChanged is called.
  std::vector<TGameFinding> SaveLosses(TProgress& progress);
  // Writes each unsaved table over its own file, all or none: every one is
  // encoded first, then each replaced safely in turn; when one cannot be
  // written, those written before it are put back as they were, and the
  // FileError naming it is thrown, every table's state as it was.
  void SaveChanged(TProgress& progress, const TTableWritten& wrote = {});
  // Writes every table into `folder` under its own name, all or none as
  // SaveChanged does: an unsaved one with its working lines, the others
  // copied as they were read (none where that is its own file). Each table
  // is then the file it was written to.
  void SaveInto(const std::string& folder, TProgress& progress, const TTableWritten& wrote = {});

 private:
  struct TEntry {
    TGameTable table;
    std::unique_ptr<TOpenTranslation> translation;
  };
  // One file a save writes: the table's, where, and its bytes.
  struct TWrite {
    std::size_t table;
    std::string path;
    std::string_view bytes;
  };
  // Puts the entry in its place by name, in place of one of that name.
  TEntry& Place(TEntry entry);
  // Writes each of `writes`, or none; then marks the unsaved ones saved.
  void WriteAllOrNone(const std::vector<TWrite>& writes, const TTableWritten& wrote);

  platform::TFileAccess& files_;
  std::vector<TEntry> tables_;  // sorted by name
};
