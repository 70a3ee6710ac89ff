// The translation view against another version of its table: File >
// "Compare with version..." reads that version, the filter "Changed since
// NAME" (Ctrl+6) lists the lines changed or added since it, and the pane
// shows what the line in it was there, the words that differ marked as
// kmcmp diff marks them. The alignment and what changed are the core's
// (translation/version_changes.h), so the window and kmcmp diff agree.
#include <algorithm>

#include "app/main_form.h"
#include "app/settings.h"
#include "app/translation_view.h"
#include "commands/command_messages.h"
#include "platform/paths.h"
#include "stringtable/progress.h"
#include "translation/word_diff.h"

namespace {

constexpr const char* kVersionTitle = "Compare with another version of the table";
constexpr const char* kVersionFilter = "Kelmaris tables (*.cmp)|*.cmp|All files (*.*)|*.*";
constexpr const char* kOpenATableFirst =
    "A table must be opened first: the lines changed since another version are the open "
    "table's.";
constexpr int kWasLabelGap = 2;

// A version as the filter names it: its folder's name and its file's
// ("1.2\itemgen.cmp"), as versions of a table are told apart by their folders.
std::string VersionName(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string_view parent = FileNameOf(folder);
  return parent.empty() ? std::string(FileNameOf(path))
                        : path.substr(folder.size() - parent.size());
}

}  // namespace

void TTranslationView::AddVersionControls() {
  wasLabel_ = &form_.Add<TLabel>("In the version compared with:");
  wasLabel_->Centred = false;
  WasBox = &form_.Add<TMemo>();
  WasBox->ReadOnly = true;
  wasLabel_->SetVisible(false);
  WasBox->SetVisible(false);
  VersionDialog = form_.Own(NewFileDialog(kVersionTitle, "", 0));
  VersionDialog->Filter = kVersionFilter;
  VersionDialog->DefaultExtension = "cmp";
}

void TTranslationView::PlaceOriginal(int left, int top, int width, int height, int labelHeight) {
  if (lines_.Comparison() == nullptr) {
    OriginalBox->Place(left, top, width, height);
    return;
  }
  // The original over what it was, the two sharing the height.
  const int was = std::max((height - labelHeight - kWasLabelGap) / 2, 20);
  const int original = std::max(height - was - labelHeight - kWasLabelGap, 20);
  OriginalBox->Place(left, top, width, original);
  wasLabel_->Place(left, top + original + kWasLabelGap, width, labelHeight);
  WasBox->Place(left, top + height - was, width, was);
}

void TTranslationView::CompareWithVersion() {
  RunCommand(form_, [this] {
    if (main_.Table().RecordCount() == 0) {
      form_.ShowError(kOpenATableFirst);
      return;
    }
    if (!main_.Choose(*VersionDialog, "Version")) return;
    ReadVersion(VersionDialog->FileName);
    ShowFilterNames();
    Layout(width_, height_);
    SetFilter(TLineFilter::ChangedSince);
    form_.Update(true);
  });
}

void TTranslationView::ReadVersion(const std::string& path) {
  // Read as the open table was: of its kind.
  TOpenTranslation older;
  TNoProgress quiet;
  older.Open(path, main_.Table().StringCount, quiet);
  std::vector<std::string> texts(older.RecordCount());
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = older.Source(i);
  lines_.CompareWith(TableShown(), VersionName(path), std::move(texts));
  comparedTable_ = FileNameOf(main_.Table().OpenedFileName);
  wasLabel_->SetVisible(true);
  WasBox->SetVisible(true);
}

std::string TTranslationView::ChangedSinceName() const {
  const TChangesSince* since = lines_.Comparison();
  return since ? "Changed since " + since->Name() : "Changed since...";
}

void TTranslationView::ShowFilterNames() {
  const std::vector<std::string> names = FilterNames();
  FilterBox->SetItems(names);
  FilterBox->SetItemIndex(static_cast<std::size_t>(filter_));
  filterItems_.back()->SetCaption(MenuText(names.back()) + "\tCtrl+" +
                                  std::to_string(names.size()));
}

void TTranslationView::FollowOpenedTable() {
  // The lines keep the comparison on a table of its name, when one is open;
  // else it has ended, and so it does here.
  const std::optional<std::size_t> compared = lines_.ComparedTable();
  if (compared && AsciiLowered(FileNameOf(lines_.TableTranslation(*compared).OpenedFileName)) ==
                      AsciiLowered(comparedTable_)) {
    return;
  }
  if (!compared && !WasBox->Visible()) return;  // none was made
  lines_.StopComparing();
  wasLabel_->SetVisible(false);
  WasBox->SetVisible(false);
  if (filter_ == TLineFilter::ChangedSince) filter_ = TLineFilter::All;
  ShowFilterNames();
  Layout(width_, height_);
}

std::string TTranslationView::ComparisonCounts() const {
  const TChangesSince* since = lines_.Comparison();
  if (since == nullptr) return "";
  auto count = [&](TChangeKind kind) { return GroupedCount(since->CountOf(kind)); };
  // How many the list shows first: a long name may not fit the part.
  return GroupedCount(rows_.size()) + " listed: " + count(TChangeKind::Changed) + " changed, " +
         count(TChangeKind::Added) + " added, " + count(TChangeKind::Removed) + " removed, " +
         count(TChangeKind::Moved) + " moved since " + since->Name();
}

std::string TTranslationView::WasText(std::size_t shown) const {
  const TChangesSince* since = lines_.Comparison();
  // A line of the table compared, by its record there.
  const TTableLine at = lines_.Locate(shown);
  if (since == nullptr || lines_.ComparedTable() != at.table) return "";
  const std::size_t line = at.line;
  if (line >= lines_.TableTranslation(at.table).RecordCount()) return "";
  const std::uint32_t old = since->OldRecordOf(line);
  const std::string number = old == kNoRecord ? "" : GroupedCount(old + 1);
  switch (since->KindOf(line)) {
    case TChangeKind::Changed: {
      const std::string was = CodePage().ToUtf8(since->OldText(old));
      return "Changed from record " + number + ": " +
             MarkedWordDiff(was,
                            CodePage().ToUtf8(lines_.TableTranslation(at.table).Source(line))) +
             "\nWas: " + was;
    }
    case TChangeKind::Added:
      return "Added: no record there has this text or one like it.";
    case TChangeKind::Moved:
      return "Moved: the same text stands there at record " + number + ".";
    case TChangeKind::Unchanged:
    case TChangeKind::Removed:
      break;
  }
  return old == line ? "Unchanged." : "Unchanged, at record " + number + " there.";
}
