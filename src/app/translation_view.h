// The translation view: a resizable window beside the main one in which a
// whole table is translated. A report list shows every line of the open
// translation (#, status, original, translation), narrowed by a filter and a
// text; an edit pane under it shows the current line's original and takes
// its translation, the checks' findings under it as it is typed; a status bar
// counts what is translated. Compared with another version of the table, it
// lists the lines changed or added since (moved ones are no change), and the
// pane shows what a changed line was, its words that differ marked. It works
// on the main window's current table (TMainForm::Tables(), following it when
// another becomes current) and its commands (Open, Save, Import, Export go
// through the main window), and redraws whatever lines the translation says
// changed, so both windows show the same lines at every moment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/gui.h"
#include "translation/game_lines.h"
#include "translation/view_lines.h"

class TMainForm;

// The parts of the view's status bar.
enum TViewStatusPart : std::size_t { kCountsPart = 0, kBytesPart = 1, kRowPart = 2 };

class TTranslationView : public TObject {
 public:
  explicit TTranslationView(TMainForm& main);
  ~TTranslationView() override;
  TTranslationView(const TTranslationView&) = delete;
  TTranslationView& operator=(const TTranslationView&) = delete;

  // Shows the window, or brings it to the front.
  void Show();
  TForm& Form() { return form_; }
  // The lines of every table open, one after another.
  const TGameLines& Lines() const { return lines_; }

  TComboBox* FilterBox = nullptr;
  TComboBox* TableBox = nullptr;  // "All tables", then each table (several open)
  TEdit* TextFilterBox = nullptr;
  TReportList* List = nullptr;
  TSplitter* Splitter = nullptr;  // between the list and the pane
  TMemo* OriginalBox = nullptr;
  TMemo* TranslationBox = nullptr;
  TMemo* FindingsBox = nullptr;  // what the checks find in the text typed, a line each
  TStatusBar* StatusBar = nullptr;
  // Compared with another version: what the line in the pane was in it. Hidden till then.
  TMemo* WasBox = nullptr;
  TFileDialog* VersionDialog = nullptr;  // the other version's table

  // The line shown on each row of the list, ascending, counted across the
  // tables (Lines().Locate tells each one's table and line).
  const std::vector<std::uint32_t>& Rows() const { return rows_; }
  // The line in the edit pane; none when the list is empty.
  std::optional<std::size_t> CurrentLine() const { return shownLine_; }
  TLineFilter Filter() const { return filter_; }
  // The table the list shows alone; none: every table.
  std::optional<std::size_t> TableFilter() const { return table_; }

  // Ctrl+1..Ctrl+6, the drop-down: the lines the filter passes, the current
  // line kept when it is among them. "Changed since" with no version
  // compared with asks for one first.
  void SetFilter(TLineFilter filter);
  // File > "Compare with version...": another version of the open table,
  // chosen in VersionDialog and read as the open table was (its kind), and
  // the lines changed or added since it listed. Kept while tables of the
  // same name are opened; another table's Open ends it.
  void CompareWithVersion();
  // The table drop-down: the lines of table `table` alone, or of every table.
  void SetTableFilter(std::optional<std::size_t> table);
  // Ctrl+Shift+O: every table of a game's folder chosen in the folder
  // dialog, after the question on the edits of the tables open.
  void OpenFolder();
  // Ctrl+Shift+S: with a folder open, every table into a folder chosen;
  // else the main window's Save file.
  void SaveAs();

  // Takes the translation typed (when changed), then goes to the next line
  // of the filter to translate (`forward`) or the one before it. False when
  // the text was refused: the pane keeps it.
  bool AcceptAndGo(bool forward);
  // Esc in the translation box: restores the text it changed; a second Esc
  // (nothing changed) leaves the pane for the list.
  void Escape();
  // Ctrl+Shift+C: the original into the translation box.
  void CopyOriginal();
  // Ctrl+D: a fuzzy line becomes translated as it stands (as typed, when changed).
  void MarkTranslated();
  // Before a command of the main window's (Open, Save, Import, Export,
  // Exit): takes the text typed in the pane and not taken yet, asking as
  // Ctrl+Enter does. False when it was refused: the command does not run.
  bool TakeTyped();

  // Ctrl+H: "Find and replace", each match shown in the list and the pane.
  void FindAndReplace();
  // Ctrl+Z, Ctrl+Y: the last accepted change taken back, or made again.
  void Undo();
  void Redo();

  // The recent files at the end of the File menu, as in the main window's system menu.
  void ShowRecentFiles();
  // The main window's settings changed (a table of another code page is
  // opened, a glossary chosen in "Glossary..." or cleared): the lines are
  // checked and shown by them, the pane's text too.
  void SettingsChanged();

  // Lays the controls out in a client area of width x height.
  void Layout(int width, int height);

 private:
  TLabel& AddLabel(const char* caption);
  void AddControls();
  void AddMenus();
  void BindKeys();
  bool FormKey(const TKey& key);
  bool ListKey(const TKey& key);
  bool TranslationKey(const TKey& key);

  // The tables: the lines follow the window's, the table column and
  // drop-down show them, and the line in the pane makes its table the
  // main window's current one.
  void AddTableChoice();
  void FollowTables();
  void ShowTables();
  void ChooseTableOf(std::size_t line);
  // The table of the main window's, among the lines' (the line in the pane's).
  std::size_t TableShown() const;
  // "Line 5 of 351 in itemgen.cmp; 20 listed"
  std::string RowText(std::size_t line) const;

  // The rows again, as the filter and the text filter pass them now.
  void Refilter();
  // Line `line` in the pane and the row of it current in the list.
  void Select(std::size_t line);
  // The pane shows `line`, or nothing.
  void ShowInPane(std::optional<std::size_t> line);
  // The checks and the byte count of the text typed, under the pane.
  void ShowFindings();
  void ShowCounts();
  void ShowCaption();
  // What the translation changed, on the screen.
  void TakeChange(const TLinesChanged& changed);
  // The row of `line`, or none when the list does not show it.
  std::optional<std::size_t> RowOf(std::size_t line) const;
  // The text typed differs from what the pane showed.
  bool Typed() const;
  // The list's current row changed (a click, the arrows).
  void RowChosen();
  std::string CellText(std::size_t row, std::size_t column) const;
  // The comparison with another version (translation_view_versions.cpp).
  void AddVersionControls();
  // Where the original box and, while comparing, the box of what it was
  // (under its label) go.
  void PlaceOriginal(int left, int top, int width, int height, int labelHeight);
  // Compares with the table `path`; throws platform::FileError, the comparison as it was.
  void ReadVersion(const std::string& path);
  // What `line` was in the version compared with, for WasBox.
  std::string WasText(std::size_t line) const;
  // The drop-down's and the View menu's names of the filters, in
  // TLineFilter's order, the last naming the version compared with.
  std::vector<std::string> FilterNames() const;
  std::string ChangedSinceName() const;
  void ShowFilterNames();
  std::string ComparisonCounts() const;
  // Ends the comparison when a table of another name is open.
  void FollowOpenedTable();

  // The table's code page, as the main window has it.
  const TCodePage& CodePage() const;

  // The window's size and place, the pane's height and the columns' widths
  // the user gave, from the settings and into them.
  void Recall();
  void Remember() const;
  // The two text columns share what the list's width leaves them.
  void FitTextColumns(int listWidth);

  TMainForm& main_;
  TForm form_;
  TGameLines lines_;
  TConnection linesChanged_;
  TConnection tableChanged_;  // the lines follow the main window's current table
  TLineFilter filter_ = TLineFilter::All;
  std::optional<std::size_t> table_;  // the table filtered by
  bool choosingTable_ = false;        // the view makes a table current
  TLabel* showLabel_ = nullptr;
  TLabel* holdingLabel_ = nullptr;
  TLabel* tableLabel_ = nullptr;
  TLabel* originalLabel_ = nullptr;
  TLabel* translationLabel_ = nullptr;
  std::vector<std::uint32_t> rows_;
  std::optional<std::size_t> shownLine_;
  std::string shownText_;          // UTF-8, what the translation box showed for shownLine_
  std::vector<int> fittedWidths_;  // the text columns' widths as laid out last
  bool selectUndone_ = false;      // an undo or redo: its line becomes current
  int width_ = 0, height_ = 0;     // the client area as laid out last
  int paneHeight_ = 0;             // as the splitter was dragged; 0: two fifths
  // "Clear the glossary NAME", enabled while the checks use one.
  void ShowGlossary();

  TMenu* fileMenu_ = nullptr;
  TLabel* wasLabel_ = nullptr;
  std::vector<TMenuItem*> filterItems_;  // in the View menu, TLineFilter's order
  std::string comparedTable_;            // the name of the table compared, as opened
  TMenuItem* clearGlossary_ = nullptr;
  std::vector<TMenuItem*> recentItems_;  // in the File menu
};
