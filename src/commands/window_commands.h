// The main window's commands, each an object given the window (the
// controls' interface and TTableWindow) and the file dialog it shows. The
// window (app/main_form.h) makes them once its controls exist and binds its
// buttons, keys and menus to them.
#pragma once

#include "commands/export_strings.h"
#include "commands/import_strings.h"
#include "commands/table_window.h"

// The window's four file dialogs, as the commands show them.
struct TFileDialogs {
  TFileDialog& open;
  TFileDialog& save;
  TFileDialog& import;
  TFileDialog& export_;
};

struct TWindowCommands {
  TWindowCommands(TTableWindow& window, const TFileDialogs& dialogs)
      : Import(window, dialogs.import), Export(window, dialogs.export_) {}

  TImportCommand Import;
  TExportCommand Export;
};
