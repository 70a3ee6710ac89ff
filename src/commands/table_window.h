// What the window's commands are given: the window they run in, through the
// controls' interface (app/gui.h) and what else of it they need, and the
// tables it holds. The main window (app/main_form.h) is one; the commands
// know no more of it than this, so that the window's layers stay one way:
// app/ builds the window and its commands, and commands/ includes nothing
// of app/ but the controls and the dialogs made of them.
#pragma once

#include <string>

#include "app/gui.h"
#include "commands/window_tables.h"
#include "textfile/text_formats.h"
#include "translation/checks.h"
#include "translation/translation_settings.h"

class TTableWindow {
 public:
  // The main window: it owns the commands' boxes and dialogs.
  virtual TForm& Window() = 0;
  // Its list of the current table's lines, and its progress bar.
  virtual TListBox& LineList() = 0;
  virtual TProgressBar& Bar() = 0;

  virtual TWindowTables& Tables() = 0;
  virtual const TWindowTables& Tables() const = 0;
  // The current table.
  TOpenTranslation& Table() { return Tables().Current(); }
  const TOpenTranslation& Table() const { return Tables().Current(); }

  // How the window writes and reads text files, and checks translations.
  virtual TTextOptions TextOptions() const = 0;
  virtual TCheckOptions CheckOptions() const = 0;
  // What those are made from (the code page, the checks' files), to change.
  virtual TTranslationSettings& Translating() = 0;
  // The checks' settings changed (a glossary chosen or dropped): the window
  // remembers them for the next run and shows every line checked anew.
  virtual void ChecksChanged() = 0;

  // The code page the open table's texts are in, the one the next Open reads
  // its table in (chosen last in the Open dialog, remembered between runs),
  // and the choice of it.
  virtual const TCodePage& TableCodePage() const = 0;
  virtual const TCodePage& NextCodePage() const = 0;
  virtual void ChooseCodePage(const TCodePage& codePage) = 0;
  // The open table's texts are in `codePage`: the list, the fonts and the
  // view show them so, and the commands take what is typed into it.
  virtual void UseCodePage(const TCodePage& codePage) = 0;

  // Shows `dialog` in the folder it was last confirmed in and remembers the
  // folder of the file chosen: true when one was.
  virtual bool Choose(TFileDialog& dialog) = 0;
  // `path` was opened or saved: it becomes the first of the recent files,
  // with the code page of the open table's texts.
  virtual void RememberFile(const std::string& path) = 0;
  // The code page recent file `path` was in; nullptr when none is known.
  virtual const TCodePage* RecentCodePage(const std::string& path) const = 0;
  // `path` is not there any more: it is taken off the recent files.
  virtual void ForgetFile(const std::string& path) = 0;
  // Takes the text typed in the translation view's edit pane and not taken
  // yet: false when it was refused, and the command asking does not run.
  virtual bool TakeViewText() = 0;

 protected:
  ~TTableWindow() = default;
};
