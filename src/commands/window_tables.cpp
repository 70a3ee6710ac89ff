/*
 * Holds the current table by address: current_ points at unopened_ or at a table inside the
 * workspace, and each later switch goes through Become, which sets it and tells the listeners.
 * Both ways of opening let the workspace finish first and touch folder_ and current_ only
 * afterwards, so an exception from it leaves the two as they were.
 */
#include "commands/window_tables.h"

TWindowTables::TWindowTables(platform::TFileAccess& files) : workspace_(files), unopened_(files) {
  unopened_.KeepUndo(true);
}

std::optional<std::size_t> TWindowTables::CurrentIndex() const {
  for (std::size_t k = 0; k < workspace_.Count(); ++k) {
    if (&workspace_.Translation(k) == current_) return k;
  }
  return std::nullopt;
}

TOpenTranslation& TWindowTables::OpenOnly(const std::string& path, std::uint32_t count,
                                          TProgress& progress) {
  TOpenTranslation& opened = workspace_.Open(path, count, progress);
  // A workspace of one: the tables of other names go.
  for (std::size_t k = workspace_.Count(); k-- > 0;) {
    // Counting down keeps the indices still to come valid while tables close: of three with the
    // opened one at 1, 2 goes and then 0.
    if (&workspace_.Translation(k) != &opened) workspace_.Close(workspace_.Table(k).name);
  }
  folder_.clear();
  Become(opened);
  return opened;
}

std::vector<TGameFinding> TWindowTables::OpenFolder(const std::string& folder,
                                                    const TKindRow& chosen, TProgress& progress) {
  std::vector<TGameFinding> missing = workspace_.OpenFolder(folder, chosen, progress);
  // Steps of undo in every table: a Replace all changes tables not current.
  for (std::size_t k = 0; k < workspace_.Count(); ++k) workspace_.Translation(k).KeepUndo(true);
  folder_ = folder;
  Become(workspace_.Count() == 0 ? unopened_ : workspace_.Translation(0));
  return missing;
}

void TWindowTables::SaveInto(const std::string& folder, TProgress& progress) {
  workspace_.SaveInto(folder, progress);
  folder_ = folder;
}

void TWindowTables::MakeCurrent(std::size_t k) { Become(workspace_.Translation(k)); }

void TWindowTables::Become(TOpenTranslation& table) {
  table.KeepUndo(true);
  current_ = &table;
  currentChanged_.Emit(TLinesChanged::Every());
}
