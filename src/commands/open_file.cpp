// "Open file": reads a .cmp file and lists one line per string record; and
// the same for a file named at start or dropped onto the window.
#include "commands/open_file.h"

#include <algorithm>
#include <iterator>

#include "commands/bar_progress.h"
#include "commands/command_messages.h"
#include "platform/files.h"
#include "translation/kinds.h"

namespace {

// How the Open dialog's "Code page:" names each of kTableCodePages.
constexpr const char* kCodePageItems[] = {"1250 Central European", "1251 Cyrillic", "1252 Western"};
static_assert(std::size(kCodePageItems) == std::size(kTableCodePages));

}  // namespace

void TOpenCommand::Click() {
  RunCommand(window_.Window(), [this] {
    if (!save_.KeepEdits()) return;
    OfferCodePages();
    if (!window_.Choose(dialog_)) return;
    const std::size_t chosen = std::min(dialog_.Choice, std::size(kTableCodePages) - 1);
    window_.ChooseCodePage(*TCodePage::Find(kTableCodePages[chosen]));
    OpenPath(dialog_.FileName, dialog_.FilterIndex);
  });
}

void TOpenCommand::OfferCodePages() {
  dialog_.ChoiceLabel = "&Code page:";
  dialog_.Choices.assign(std::begin(kCodePageItems), std::end(kCodePageItems));
  const int* shown = std::find(std::begin(kTableCodePages), std::end(kTableCodePages),
                               window_.NextCodePage().Number());
  dialog_.Choice = static_cast<std::size_t>(shown - std::begin(kTableCodePages));
}

void TOpenCommand::OpenPath(const std::string& path, std::int32_t filterIndex,
                            const TCodePage* codePage) {
  TForm& form = window_.Window();
  RunCommand(form, [&] {
    if (!platform::FileExists(path)) return;

    // The filter tells the kind, or under the first the file's name does.
    const TKindRow* row = KindRowOfFilter(filterIndex);
    if (row == nullptr) return;  // a filter the dialog does not have
    std::optional<std::uint32_t> count = CountFor(*row, path);
    if (!count) {
      // Nothing was read, so the proposals stay with the file the list shows.
      window_.Table().NoteUnknownKind();
      form.ShowError(kUnknownKindMessage);
      return;
    }

    // The tables change only after a complete read; the bar is put back on
    // a failure. The list shows the new table's lines as it becomes current.
    TProgressBar& bar = window_.Bar();
    const std::uint32_t barMaximum = bar.Maximum();
    const std::uint32_t barPosition = bar.Position();
    const TCodePage& codePageBefore = window_.TableCodePage();
    TBarProgress progress(bar);
    try {
      // The views show the new table in its code page from its first line.
      window_.UseCodePage(codePage != nullptr ? *codePage : window_.NextCodePage());
      window_.Tables().OpenOnly(path, *count, progress);
    } catch (...) {
      window_.UseCodePage(codePageBefore);
      bar.SetRange(barMaximum);
      bar.SetPosition(barPosition);
      throw;
    }
    save_.Opened();
    window_.RememberFile(path);

    // Fewer records than the kind has: the file is most likely of another kind.
    const tkmkind* kind = KindFor(*row, path);
    std::optional<TFinding> missing =
        kind == nullptr ? std::nullopt
                        : window_.Table().MissingRecords("of " + std::string(kind->key));
    if (missing) ShowFindings(form, "", {*missing});
  });
}

void TOpenCommand::OpenRecent(const std::string& path) {
  TForm& form = window_.Window();
  RunCommand(form, [&] {
    if (!platform::FileExists(path)) {
      window_.ForgetFile(path);
      form.ShowError("Cannot open '" + path +
                     "': there is no such file any more (it was moved, renamed or deleted). "
                     "It is taken off the recent files.");
      return;
    }
    if (!save_.KeepEdits()) return;
    OpenPath(path, 1, window_.RecentCodePage(path));  // in the code page it was in
  });
}
