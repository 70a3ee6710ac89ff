// kmcmp's commands, each in a file of its own: how each defines its part of
// the command line, and how it runs. The table of them is in kmcmp.cpp.
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <deque>
#include <set>
#include <vector>

#include "kmcmp/run.h"
#include "translation/workspace.h"

namespace kmcmp {

// info: what the reader finds in a table (info_command.cpp).
void DefineInfo(CLI::App& command, TOptions& o);
int Info(TRun& run);

// export: a table's texts written to a text file, a game's folder's a file
// per table (export_command.cpp).
void DefineExport(CLI::App& command, TOptions& o);
int Export(TRun& run);

// import: a table's texts replaced from a text file, a game's folder's from
// a folder of them (import_command.cpp).
void DefineImport(CLI::App& command, TOptions& o);
int Import(TRun& run);
// Reads TEXTS as it is to be imported or checked.
TImport ImportTexts(TRun& run);
// Reads TEXTS into FILE as import does; false when the findings keep the
// table from being written (they are told).
bool PrepareImport(TRun& run);

// check: a translation checked against its table (check_command.cpp).
void DefineCheck(CLI::App& command, TOptions& o);
int Check(TRun& run);
// What check found.
struct TCheckTally {
  std::size_t errors = 0, warnings = 0;
  std::set<std::size_t> records;
};
// Checks TEXTS against FILE: the checks' findings a line each on standard
// output, the others as messages.
TCheckTally TellChecks(TRun& run);

// import and check of a game's folder: each table of FILE with its
// translation from the folder TEXTS, read (and for an import, made ready to
// write) as a table alone is; a table without one is only opened, and told
// (folder_texts.cpp). Once all are read, the checks of the whole game. The
// tables are a workspace's, written all or none (an import's, into -o's folder).
class TFolderTexts final : public TToldGameJob {
 public:
  TFolderTexts(TRun& run, bool importing);

  std::size_t TableCount() const override { return tables_.size(); }
  bool Prepare(std::size_t k) override;
  bool PrepareTogether() override;
  void Write(std::size_t) override {}  // WriteEvery saves the workspace whole
  void WriteEvery(const std::string& outputFolder) override;
  void Done(const char* did, std::size_t k) override;

 private:
  TRun& run_;
  bool importing_;
  bool wholeGame_ = true;  // the consistency is checked across the game, not table by table
  std::optional<TTranslationFolder> texts_;
  std::string catalog_;  // or one catalog of the whole game, each table taking its own entries
  std::vector<TGameTable> tables_;
  TWorkspace workspace_;  // the tables, in the order of tables_
  std::deque<TTableRun> runs_;
};

// diff: what changed between two versions of a table (diff_command.cpp).
void DefineDiff(CLI::App& command, TOptions& o);
int Diff(TRun& run);

// update: a translation carried onto the next version of its table
// (update_command.cpp).
void DefineUpdate(CLI::App& command, TOptions& o);
int Update(TRun& run);

}  // namespace kmcmp
