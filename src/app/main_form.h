// The main window: its controls, its four file dialogs, its six buttons' click
// handlers and the translation it shows. The data commands (Open, Save,
// Export and Import strings) live in commands/; each gathers its arguments
// from a dialog, calls one operation of the open translation and shows what
// it found.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/gui.h"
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

class TMainForm : public TObject {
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

  // The file the window has open and the working texts the list shows.
  TOpenTranslation Translation;
  // The translation view, once F2 (or its system menu item) has opened it.
  TTranslationView* View = nullptr;

  void OpenFileClick(TControl* sender);
  void SaveFileClick(TControl* sender);
  void ImportStringsClick(TControl* sender);
  void ExportStringsClick(TControl* sender);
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

  // Takes the text typed in the view's edit pane and not taken yet: false
  // when it was refused, and the command asking does not run.
  bool TakeViewText();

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
  // The memory between runs (commands/recent_files.cpp). Shows `dialog` in
  // the folder it was last confirmed in (the Open dialog's when it has none)
  // and remembers the folder of the file chosen: true when one was.
  bool Choose(TFileDialog& dialog);
  // `path` was opened or saved: it becomes the first of the recent files.
  void RememberFile(const std::string& path);
  // The recent files as items of the system menu, most recent first, below
  // the window's other items.
  void ShowRecentFiles();
  // The same at the end of `menu` (the view's File menu), in place of `items`.
  void ShowRecentFilesIn(TMenu& menu, std::vector<TMenuItem*>& items);
  // A recent file chosen: opened as Open file opens it, or, when it is not
  // there any more, taken off the list with a message saying so.
  void OpenRecentFile(const std::string& path);

  // Runs a command's body; a file error it raises is shown in a message box
  // owned by the main window, and the program goes on.
  void RunCommand(const std::function<void()>& body);

  // A report and findings in one box (information with a report and notes
  // alone, warning with more); nothing when there is nothing to say.
  void ShowFindings(const std::string& report, const TFindings& findings);
  // The report and, a line each, as many of `findings` as fit `lines` lines
  // of a message box (twenty at most), then how many more: a box of
  // kBoxLines such lines fits the screen. Files are named without their
  // folders: the translator has just chosen them.
  static std::string BoxMessage(const std::string& report, TFindings findings,
                                std::size_t lines = kBoxLines);
  static constexpr std::size_t kBoxLines = 46;
  // The same for the problems of a file that cannot be read, a line each.
  static std::string BoxMessage(const TTextError& error, std::size_t lines = kBoxLines);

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
  TTextOptions TextOptions() const;
  TCheckOptions CheckOptions() const;

 private:
  friend TMainForm& NewMainForm();  // connects the list to the translation

  // The next match of the last search, telling of none in a box owned by `asker`.
  void FindNext(TForm& asker);
  // Shows the translation's line i in the list, selected alone and in view.
  void ShowLine(std::size_t i);

  std::vector<TMenuItem*> recentItems_;  // in the system menu, a separator first
  TConnection linesShown_;               // the list follows the translation's changes
  bool fillingList_ = false;             // Open fills the list itself, with the bar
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
