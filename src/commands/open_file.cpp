// "Open file": reads a .cmp file and lists one line per string record; and
// the same for a file named at start or dropped onto the window.
#include "app/main_form.h"
#include "commands/bar_progress.h"
#include "commands/command_messages.h"
#include "platform/files.h"
#include "translation/kinds.h"

void TMainForm::OpenFileClick(TControl*) {
  RunCommand(*Form, [this] {
    if (!KeepEdits()) return;
    if (!Choose(*OpenDialog)) return;
    OpenPath(OpenDialog->FileName, OpenDialog->FilterIndex);
  });
}

void TMainForm::OpenPath(const std::string& path, std::int32_t filterIndex) {
  RunCommand(*Form, [&] {
    if (!platform::FileExists(path)) return;

    // The filter tells the kind, or under the first the file's name does.
    const TKindRow* row = KindRowOfFilter(filterIndex);
    if (row == nullptr) return;  // a filter the dialog does not have
    std::optional<std::uint32_t> count = CountFor(*row, path);
    if (!count) {
      // Nothing was read, so the proposals stay with the file the list shows.
      Table().NoteUnknownKind();
      Form->ShowError(kUnknownKindMessage);
      return;
    }

    // The tables change only after a complete read; the bar is put back on
    // a failure. The list shows the new table's lines as it becomes current.
    const std::uint32_t barMaximum = ProgressBar->Maximum();
    const std::uint32_t barPosition = ProgressBar->Position();
    TBarProgress progress(*ProgressBar);
    try {
      Tables().OpenOnly(path, *count, progress);
    } catch (...) {
      ProgressBar->SetRange(barMaximum);
      ProgressBar->SetPosition(barPosition);
      throw;
    }
    savedFileName_.clear();
    RememberFile(path);

    // Fewer records than the kind has: the file is most likely of another kind.
    const tkmkind* kind = KindFor(*row, path);
    std::optional<TFinding> missing =
        kind == nullptr ? std::nullopt : Table().MissingRecords("of " + std::string(kind->key));
    if (missing) ShowFindings(*Form, "", {*missing});
  });
}

bool TMainForm::KeepEdits() {
  if (!TakeViewText()) return false;  // a line typed in the view is an edit too
  if (!Table().HasUnsavedEdits()) return true;
  // Named as the file Yes proposes.
  switch (Form->Ask("Save changes to " + std::string(FileNameOf(SaveName())) + "?",
                    TMessageButtons::YesNoCancel)) {
    case TAnswer::Yes: {
      // As Save file does; on only when it saved.
      bool saved = false;
      RunCommand(*Form, [&] {
        SaveDialog->FileName = SaveName();
        saved = Choose(*SaveDialog) && SaveTo(SaveDialog->FileName);
      });
      return saved;
    }
    case TAnswer::No:
      return true;
    case TAnswer::Cancel:
    case TAnswer::Ok:
      return false;
  }
  return false;
}
