// The main window: its controls, its four file dialogs, the tables it holds
// (a workspace, one table of which is current: commands/window_tables.h),
// and the wiring of its buttons, keys and menus to its commands. The
// commands live in commands/ as objects given the window through
// TTableWindow; each gathers its arguments from a dialog, calls one
// operation of the current table and shows what it found.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/gui.h"
#include "commands/table_window.h"
#include "commands/window_commands.h"
#include "commands/window_tables.h"
#include "textfile/findings.h"
#include "textfile/text_error.h"
#include "textfile/text_formats.h"
#include "translation/open_translation.h"
#include "translation/translation_settings.h"

// The e-mail address "Mail me" writes to; set when building.
#ifndef KMTOOLS_CONTACT_ADDRESS
#define KMTOOLS_CONTACT_ADDRESS "translator@example.invalid"
#endif
inline constexpr const char* ContactAddress = KMTOOLS_CONTACT_ADDRESS;

inline constexpr const char* kMainCaption = "Orlent's Kelmaris Translation Tool";
inline constexpr const char* kUnknownKindMessage = "Dont't auto recognize filetype!";
inline constexpr const char* kOpenFirstMessage =
    "A .cmp file must be opened first: Save file writes the opened table with the list's lines "
    "as its texts.";

class TTranslationView;

// The window's settings for a table in `codePage`: the checks' defaults, and
// text files written as this program.
TTranslationSettings WindowSettings(const TCodePage& codePage);

class TMainForm : public TObject, public TTableWindow {
 public:
  TForm* Form = nullptr;
  TButton* OpenFileButton = nullptr;
  TButton* SaveFileButton = nullptr;
  TListBox* StringListBox = nullptr;
  TButton* ImportStringsButton = nullptr;
  TButton* ExportStringsButton = nullptr;
  TButton* MailMeButton = nullptr;
  TButton* ExitButton = nullptr;
  TLabel* StringListLabel = nullptr;
  TFileDialog* OpenDialog = nullptr;
  TProgressBar* ProgressBar = nullptr;
  TFileDialog* SaveDialog = nullptr;
  TFileDialog* ImportDialog = nullptr;
  TFileDialog* ExportDialog = nullptr;

  // The translation view, once F2 (or its system menu item) has opened it.
  TTranslationView* View = nullptr;

  // The tables the window holds: Table() is the current one, whose working
  // texts the list shows.
  TWindowTables& Tables() override { return tables_; }
  const TWindowTables& Tables() const override { return tables_; }
  TWorkspace& Workspace() { return tables_.Workspace(); }
  TForm& Window() override { return *Form; }
  TListBox& LineList() override { return *StringListBox; }
  TProgressBar& Bar() override { return *ProgressBar; }
  // The commands, made with the window.
  TWindowCommands& Commands() { return *commands_; }

  void OpenFileClick(TControl* sender);
  void SaveFileClick(TControl* sender);
  void MailMeClick(TControl* sender);
  void ExitClick(TControl* sender);

  // Opens `path` as Open file does once its dialog has returned it with
  // `filterIndex`: for a file named at start or dropped onto the window.
  void OpenPath(const std::string& path, std::int32_t filterIndex);
  // Save file's work after its dialog: true when the table was written.
  bool SaveTo(const std::string& path);
  // Ctrl+S: writes the file saved last since the table was opened again,
  // without a dialog; before such a save, Save file.
  void SaveClick();
  // The name Save file and "Save changes to NAME?" propose: the path saved
  // to last since the table was opened, or else a translation's name beside
  // the opened file.
  std::string SaveName() const;
  // Before the edits made here are dropped: asks "Save changes to NAME?".
  // True to go on (saved, or No); false to stay (Cancel, or the save did not
  // happen). True at once when there are no such edits.
  bool KeepEdits();

  // F2, the system menu's "Translation view": shows the view of the open
  // translation, making it the first time.
  void ShowTranslationView();
  // Ctrl+Z, Ctrl+Y in the list: the last accepted change taken back or made again.
  void UndoClick();
  void RedoClick();
  // What the translation changed, in the list: every line the core names.
  void ShowChangedLines(const TLinesChanged& changed);
  // Another table became current: the list shows its lines, the bar running down.
  void ShowTable();

  bool TakeViewText() override;

  // The edit dialog for line i (Enter or a double click on it).
  void EditLine(std::size_t i);
  // Ctrl+U: the next untranslated line after the current one, in its edit dialog.
  void NextUntranslatedClick();
  // Ctrl+F: the Find dialog; F3: the next match of the last search.
  void FindClick();
  void FindNextClick() { FindNext(*Form); }

  // Ctrl+H: "Find and replace" over `owner` (the main window or the view),
  // searching from line `from` on; `show` shows each line a match is found in.
  void ReplaceClick(TForm& owner, std::size_t from, const std::function<void(std::size_t)>& show);
  // The memory between runs (recent_files.cpp): a dialog opens in the folder
  // it was last confirmed in, the Open dialog's when it has none.
  bool Choose(TFileDialog& dialog) override;
  void RememberFile(const std::string& path) override;
  void ForgetFile(const std::string& path) override;
  // The recent files as items of the system menu, most recent first, below
  // the window's other items.
  void ShowRecentFiles();
  // The same at the end of `menu` (the view's File menu), in place of `items`.
  void ShowRecentFilesIn(TMenu& menu, std::vector<TMenuItem*>& items);
  // A recent file chosen: opened as Open file opens it, or, when it is not
  // there any more, taken off the list with a message saying so.
  void OpenRecentFile(const std::string& path);

  // Takes `utf8`, typed for line i, as the line's new text when it can be
  // one, after asking where it must (in boxes owned by `asker`, the window
  // or dialog it was typed in): false, having said why, when not.
  bool AcceptEdit(std::size_t i, const std::string& utf8, TForm& asker);
  // The first control character of `text` (a line break or a tab, which no
  // string record can hold) as a message names it: "a tab (U+0009)"; "" for none.
  static std::string ControlCharacterIn(std::string_view text);
  // Why a paste of `pasted` into a translation is refused, naming the
  // character no record can hold; "" to take it.
  static std::string PasteRefusal(std::string_view pasted);

  // What the window reads, writes and checks the open table's texts by
  // (WindowSettings): their code page, the game's Windows-1251 unless the
  // Open dialog chose another, whatever the system's ANSI code page; the
  // list and the dialogs show the texts in Unicode from it, and what is
  // typed is taken into it.
  TTranslationSettings Settings = WindowSettings(TCodePage::Default());
  const TCodePage& TableCodePage() const { return *Settings.codePage; }
  // How the window writes and reads text files (dated now), and how it
  // checks translations: as Settings says.
  TTextOptions TextOptions() const override;
  TCheckOptions CheckOptions() const override;

 private:
  friend TMainForm& NewMainForm();  // connects the list to the translation

  // The next match of the last search, telling of none in a box owned by `asker`.
  void FindNext(TForm& asker);
  // Shows the translation's line i in the list, selected alone and in view.
  void ShowLine(std::size_t i);

  TWindowTables tables_;
  std::unique_ptr<TWindowCommands> commands_;
  TConnection tableShown_;  // the list follows the current table

  std::vector<TMenuItem*> recentItems_;  // in the system menu, a separator first
  TConnection linesShown_;               // the list follows the translation's changes
  std::string savedFileName_;            // the path saved to last since Open; empty for none
  std::string findWhat_;                 // the last search, UTF-8
  bool findMatchCase_ = false;
  // What "Find and replace" was given last, shown again when it opens.
  struct TReplaceMemory {
    std::string what, with;  // UTF-8
    std::size_t scope = 0;
    bool matchCase = false, wholeWord = false, yoIsYe = false;
  } replace_;
};

// Builds the main window, its controls and dialogs (hidden; the run loop shows
// them) and makes it the application window, which owns the returned object.
TMainForm& NewMainForm();
