// The main window's commands, each an object given the window (through
// TTableWindow) and the file dialog it shows. The window (app/main_form.h)
// makes them once its controls exist and binds its buttons, keys and menus,
// and the translation view's, to them.
#pragma once

#include "commands/edit_string.h"
#include "commands/export_strings.h"
#include "commands/find_string.h"
#include "commands/glossary.h"
#include "commands/import_strings.h"
#include "commands/open_file.h"
#include "commands/open_folder.h"
#include "commands/replace_strings.h"
#include "commands/save_file.h"
#include "commands/table_window.h"

// The window's file dialogs, as the commands show them.
struct TFileDialogs {
  TFileDialog& open;
  TFileDialog& save;
  TFileDialog& import;
  TFileDialog& export_;
  TFileDialog& glossary;
  TFileDialog& folder;  // a folder dialog: a game's folder
};

struct TWindowCommands {
  TWindowCommands(TTableWindow& window, const TFileDialogs& dialogs)
      : Folder(window, dialogs.folder),
        Save(window, dialogs.save, Folder),
        Open(window, dialogs.open, Save),
        Import(window, dialogs.import),
        Export(window, dialogs.export_),
        Edit(window),
        Find(window),
        Replace(window),
        Glossary(window, dialogs.glossary) {}

  TFolderCommand Folder;  // before Save, which leaves a game's folder to it
  TSaveCommand Save;      // before Open, which asks it to keep the edits
  TOpenCommand Open;
  TImportCommand Import;
  TExportCommand Export;
  TEditCommand Edit;
  TFindCommand Find;
  TReplaceCommand Replace;
  TGlossaryCommand Glossary;
};
