// "Open file": reads a .cmp file and lists one line per string record.
#include "app/main_form.h"
#include "app/opened_file.h"
#include "commands/bar_progress.h"
#include "platform/files.h"
#include "stringtable/reader.h"

namespace {

// An unrecognised name is -1 as the unsigned count: all 32 bits set.
constexpr std::uint32_t kUnknownCount = 0xFFFFFFFF;

std::uint32_t CountOf(const tkmkind* kind) {
  return kind != nullptr ? static_cast<std::uint32_t>(kind->count) : kUnknownCount;
}

}  // namespace

void TMainForm::OpenFileClick(TControl*) {
  RunCommand([this] {
    if (!OpenDialog->Execute()) return;
    if (!platform::FileExists(OpenDialog->FileName)) return;

    const std::string previousName = OpenedFileName;
    const std::uint32_t previousCount = StringCount;
    OpenedFileName = OpenDialog->FileName;
    // The dialog lists the kinds as itemgen, treasure, mono.
    switch (OpenDialog->FilterIndex) {
      case 1:
        StringCount = CountOf(DetectKind());
        break;
      case 2:
        StringCount = CountOf(FindKind("itemgen"));
        break;
      case 3:
        StringCount = CountOf(FindKind("treasure"));
        break;
      case 4:
        StringCount = CountOf(FindKind("mono"));
        break;
      case 5:
        StringCount = kEveryRecord;  // a table of no known kind: all its records
        break;
      default:
        break;
    }
    if (StringCount == kUnknownCount && OpenDialog->FilterIndex != 5) {
      // Nothing was read, so the proposals stay with the file the list shows.
      OpenedFileName = previousName;
      Form->ShowError(kUnknownKindMessage);
      return;
    }

    // The reader replaces FileRecords and TrailerWords only after a complete
    // read; what this command changed before it is put back on a failure.
    const std::uint32_t barMaximum = ProgressBar->Maximum();
    const std::uint32_t barPosition = ProgressBar->Position();
    TBarProgress progress(*ProgressBar);
    try {
      LoadStringTable(OpenedFileName, StringCount, FileRecords, TrailerWords, progress);
    } catch (...) {
      OpenedFileName = previousName;
      StringCount = previousCount;
      ProgressBar->SetRange(barMaximum);
      ProgressBar->SetPosition(barPosition);
      throw;
    }

    // The bar filled while reading and runs back down as the list fills.
    StringListBox->Clear();
    for (std::size_t i = 0; i < FileRecords.Count(); ++i) {
      StringListBox->Add(FileRecords.Text(i));
      std::uint32_t position = ProgressBar->Position();
      ProgressBar->SetPosition(position == 0 ? 0 : position - 1);
      Form->Update();
    }
  });
}
