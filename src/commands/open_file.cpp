// "Open file": reads a .cmp file and lists one line per string record.
#include "app/main_form.h"
#include "platform/files.h"
#include "stringtable/model.h"
#include "stringtable/reader.h"

namespace {

// DetectKind's -1 as the unsigned count keeps it: all 32 bits set.
constexpr std::uint32_t kUnknownCount = 0xFFFFFFFF;

std::uint32_t CountOfKind(std::string_view key) {
  return static_cast<std::uint32_t>(FindKind(key)->count);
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
        StringCount = static_cast<std::uint32_t>(DetectKind());
        break;
      case 2:
        StringCount = CountOfKind("itemgen");
        break;
      case 3:
        StringCount = CountOfKind("treasure");
        break;
      case 4:
        StringCount = CountOfKind("mono");
        break;
      default:
        break;
    }
    if (StringCount == kUnknownCount) {
      // Nothing was read, so the proposals stay with the file the list shows.
      OpenedFileName = previousName;
      Form->ShowError(kUnknownKindMessage);
      return;
    }

    // The reader replaces FileRecords and TrailerWords only after a complete
    // read; what this command changed before it is put back on a failure.
    const std::uint32_t barMaximum = ProgressBar->Maximum();
    const std::uint32_t barPosition = ProgressBar->Position();
    try {
      LoadStringTable(OpenedFileName, StringCount, FileRecords, TrailerWords, *ProgressBar);
    } catch (...) {
      OpenedFileName = previousName;
      StringCount = previousCount;
      ProgressBar->SetRange(barMaximum);
      ProgressBar->SetPosition(barPosition);
      throw;
    }

    // The bar filled while reading and runs back down as the list fills.
    StringListBox->Clear();
    for (const tkmrec& record : FileRecords) {
      StringListBox->Add(record.text);
      std::uint32_t position = ProgressBar->Position();
      ProgressBar->SetPosition(position == 0 ? 0 : position - 1);
      Form->Update();
    }
  });
}
