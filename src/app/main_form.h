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
  TFileDialog* GlossaryDialog = nullptr;  // the view's "Glossary...": a CSV of terms
  TFileDialog* FolderDialog = nullptr;    // a game's folder, from the translation view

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

  void MailMeClick(TControl* sender);
  void ExitClick(TControl* sender);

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

  // The memory between runs (recent_files.cpp): a dialog opens in the folder
  // it was last confirmed in, the Open dialog's when it has none.
  bool Choose(TFileDialog& dialog) override;
  // The same for a dialog of a window's own, its folder remembered as `name`'s.
  bool Choose(TFileDialog& dialog, const std::string& name);
  void RememberFile(const std::string& path) override;
  void ForgetFile(const std::string& path) override;
  const TCodePage* RecentCodePage(const std::string& path) const override;
  // The recent files as items of the system menu, most recent first, below
  // the window's other items.
  void ShowRecentFiles();
  // The same at the end of `menu` (the view's File menu), in place of `items`.
  void ShowRecentFilesIn(TMenu& menu, std::vector<TMenuItem*>& items);

  // What the window reads, writes and checks the open table's texts by
  // (WindowSettings): their code page, the game's Windows-1251 unless the
  // Open dialog chose another, whatever the system's ANSI code page; the
  // list and the dialogs show the texts in Unicode from it, and what is
  // typed is taken into it.
  TTranslationSettings Settings = WindowSettings(TCodePage::Default());
  const TCodePage& TableCodePage() const override { return *Settings.codePage; }
  // The code page the next Open reads its table in: the one chosen last in
  // the Open dialog's "Code page:", remembered between runs; 1251 at first.
  const TCodePage& NextCodePage() const override { return *nextCodePage_; }
  void ChooseCodePage(const TCodePage& codePage) override;
  void UseCodePage(const TCodePage& codePage) override;
  // How the window writes and reads text files (dated now), and how it
  // checks translations: as Settings says.
  TTextOptions TextOptions() const override;
  TCheckOptions CheckOptions() const override;
  TTranslationSettings& Translating() override { return Settings; }
  // The glossary chosen (or none) is remembered for the next run, and the
  // view checks its lines again (recent_files.cpp).
  void ChecksChanged() override;
  // At start: the glossary used last, if it still reads; one that does not
  // is told of, naming it, and forgotten.
  void RecallGlossary();

 private:
  friend TMainForm& NewMainForm();  // connects the list to the translation

  TWindowTables tables_;
  std::unique_ptr<TWindowCommands> commands_;
  TConnection tableShown_;  // the list follows the current table

  std::vector<TMenuItem*> recentItems_;  // in the system menu, a separator first
  TConnection linesShown_;               // the list follows the translation's changes
  const TCodePage* nextCodePage_ = &TCodePage::Default();
};

// Builds the main window, its controls and dialogs (hidden; the run loop shows
// them) and makes it the application window, which owns the returned object.
TMainForm& NewMainForm();
