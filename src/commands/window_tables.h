// The tables the window holds: a workspace (translation/workspace.h), one of
// whose tables is the current one, which the main window's list, the
// translation view and the commands work on. The window opens one table at a
// time, as a workspace of one; before any is opened, the current table is
// one of no file, to which an import adds lines and from which an export
// writes them. Each table made current keeps undo steps, as a person's
// changes are taken back in the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_access.h"
#include "stringtable/progress.h"
#include "translation/lines_changed.h"
#include "translation/open_translation.h"
#include "translation/workspace.h"

class TWindowTables {
 public:
  explicit TWindowTables(platform::TFileAccess& files = platform::NamedFiles());
  TWindowTables(const TWindowTables&) = delete;
  TWindowTables& operator=(const TWindowTables&) = delete;

  TWorkspace& Workspace() { return workspace_; }
  const TWorkspace& Workspace() const { return workspace_; }

  // The current table: the workspace's CurrentIndex(), or the one of no file.
  TOpenTranslation& Current() { return *current_; }
  const TOpenTranslation& Current() const { return *current_; }
  // Its place in the workspace; none before a table is opened.
  std::optional<std::size_t> CurrentIndex() const;

  // Reads the table `path` (looking for up to `count` records) as the
  // window's one table, in place of every table open, and makes it current.
  // Throws platform::FileError; then every table is as it was, the current
  // one too.
  TOpenTranslation& OpenOnly(const std::string& path, std::uint32_t count, TProgress& progress);
  // Every table of the game's folder `folder` (TWorkspace::OpenFolder, each
  // of the kind `chosen` tells) in place of every table open, the first
  // current, each keeping undo steps. Throws platform::FileError; then every
  // table is as it was, the current one too. The warnings of tables with
  // fewer records than their kind has.
  std::vector<TGameFinding> OpenFolder(const std::string& folder, const TKindRow& chosen,
                                       TProgress& progress);
  // The game's folder open; "" when the window holds a table alone.
  const std::string& Folder() const { return folder_; }
  // Every table of the game's folder written into `folder`
  // (TWorkspace::SaveInto), which is the game's folder from then on.
  void SaveInto(const std::string& folder, TProgress& progress);

  // Makes table k of the workspace the current one (after the workspace's
  // tables changed, or to show another of them). Precondition: k < Count().
  void MakeCurrent(std::size_t k);

  // Told, as though every line changed, once the current table is another:
  // a view follows the new one from then on.
  [[nodiscard]] TConnection OnCurrentChanged(TLinesChangedListener listener) {
    return currentChanged_.Connect(std::move(listener));
  }

 private:
  void Become(TOpenTranslation& table);

  TWorkspace workspace_;
  TOpenTranslation unopened_;  // the current table before any is opened
  TOpenTranslation* current_ = &unopened_;
  std::string folder_;
  TLinesChangedSignal currentChanged_;
};
