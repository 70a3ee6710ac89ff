#include "kmcmp/diff_command.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "kmcmp/commands.h"
#include "kmcmp/options.h"
#include "textfile/csv.h"
#include "textfile/json.h"
#include "translation/word_diff.h"

namespace {

enum class TChangeKind { Changed, Added, Removed, Moved };
constexpr std::array<const char*, 4> kChangeNames = {"changed", "added", "removed", "moved"};

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// One record that changed: old and new record from 0 (kNone for none).
struct TChange {
  TChangeKind kind;
  std::uint32_t oldRecord = kNone, newRecord = kNone;
  double score = 1.0;
};

struct TSummary {
  std::array<std::size_t, 4> counts{};  // by TChangeKind
  std::size_t unchanged = 0, renumbered = 0;
};

// The changes, block by block: a block's removed records, then its new ones.
std::vector<TChange> ChangesOf(const TAlignment& alignment, std::size_t oldCount,
                               std::size_t newCount) {
  std::vector<const TRecordMatch*> ofNew(newCount, nullptr);
  std::vector<bool> oldMatched(oldCount);
  for (const TRecordMatch& match : alignment.matches) {
    ofNew[match.newRecord] = &match;
    oldMatched[match.oldRecord] = true;
  }
  std::vector<TChange> changes;
  for (const TChangedBlock& block : alignment.blocks) {
    for (std::uint32_t o = block.oldBegin; o < block.oldEnd; ++o) {
      if (!oldMatched[o]) changes.push_back({TChangeKind::Removed, o, kNone, 0.0});
    }
    for (std::uint32_t n = block.newBegin; n < block.newEnd; ++n) {
      const TRecordMatch* match = ofNew[n];
      if (match == nullptr) {
        changes.push_back({TChangeKind::Added, kNone, n, 0.0});
      } else {
        TChangeKind kind =
            match->how == TMatchHow::Near ? TChangeKind::Changed : TChangeKind::Moved;
        changes.push_back({kind, match->oldRecord, n, match->score});
      }
    }
  }
  return changes;
}

TSummary Summarize(const TAlignment& alignment, const std::vector<TChange>& changes) {
  TSummary summary;
  for (const TChange& change : changes) ++summary.counts[static_cast<std::size_t>(change.kind)];
  for (const TRecordMatch& match : alignment.matches) {
    if (match.how != TMatchHow::Aligned) continue;
    ++summary.unchanged;
    if (match.oldRecord != match.newRecord) ++summary.renumbered;
  }
  return summary;
}

std::string Score(double score) {
  char text[16];
  auto end = std::to_chars(text, text + sizeof text, score, std::chars_format::fixed, 3).ptr;
  return std::string(text, end);
}

std::string Number(std::uint32_t record) { return std::to_string(record + 1); }

// What the writers need: both versions, their texts as UTF-8, and the changes.
struct TDiffView {
  const TDiffTable& older;
  const TDiffTable& newer;
  const TCodePage& codePage;
  std::vector<TChange> changes;
  TSummary summary;

  std::string Old(const TChange& c) const { return codePage.ToUtf8(older.texts[c.oldRecord]); }
  std::string New(const TChange& c) const { return codePage.ToUtf8(newer.texts[c.newRecord]); }
};

std::string SummaryLine(const TDiffView& view) {
  const TSummary& s = view.summary;
  std::string counts;
  for (std::size_t k = 0; k < kChangeNames.size(); ++k) {
    counts += std::to_string(s.counts[k]) + " " + kChangeNames[k] + ", ";
  }
  std::string line = view.newer.name + ": " + counts + std::to_string(s.unchanged) + " unchanged";
  if (s.renumbered != 0) line += " (" + std::to_string(s.renumbered) + " at another number)";
  return line + "; " + std::to_string(view.older.texts.size()) + " records before, " +
         std::to_string(view.newer.texts.size()) + " after\n";
}

std::string TextLine(const TDiffView& view, const TChange& c) {
  std::string was = c.oldRecord != c.newRecord ? " (was " + Number(c.oldRecord) + ")" : "";
  switch (c.kind) {
    case TChangeKind::Added:
      return "added    record " + Number(c.newRecord) + ": " + view.New(c) + "\n";
    case TChangeKind::Removed:
      return "removed  old record " + Number(c.oldRecord) + ": " + view.Old(c) + "\n";
    case TChangeKind::Moved:
      return "moved    record " + Number(c.newRecord) + was + ": " + view.New(c) + "\n";
    case TChangeKind::Changed:
      break;
  }
  return "changed  record " + Number(c.newRecord) + was + ": " +
         MarkedWordDiff(view.Old(c), view.New(c)) + "\n    old: " + view.Old(c) +
         "\n    new: " + view.New(c) + "\n";
}

std::string TextReport(const TDiffView& view) {
  std::string out = "--- " + view.older.name + "\n+++ " + view.newer.name + "\n";
  for (const TChange& change : view.changes) out += TextLine(view, change);
  return out + SummaryLine(view);
}

std::string CsvReport(const TDiffView& view) {
  std::string out = "table,change,old_record,new_record,similarity,old_text,new_text\r\n";
  for (const TChange& c : view.changes) {
    bool paired = c.oldRecord != kNone && c.newRecord != kNone;
    out += CsvField(view.newer.name) + "," + kChangeNames[static_cast<std::size_t>(c.kind)] + "," +
           (c.oldRecord != kNone ? Number(c.oldRecord) : "") + "," +
           (c.newRecord != kNone ? Number(c.newRecord) : "") + "," +
           (paired ? Score(c.score) : "") + "," +
           (c.oldRecord != kNone ? CsvField(view.Old(c)) : "") + "," +
           (c.newRecord != kNone ? CsvField(view.New(c)) : "") + "\r\n";
  }
  return out;
}

std::string JsonChange(const TDiffView& view, const TChange& c) {
  std::string out =
      "{\"change\": \"" + std::string(kChangeNames[static_cast<std::size_t>(c.kind)]) + "\"";
  if (c.oldRecord != kNone) out += ", \"oldRecord\": " + Number(c.oldRecord);
  if (c.newRecord != kNone) out += ", \"newRecord\": " + Number(c.newRecord);
  if (c.oldRecord != kNone && c.newRecord != kNone) out += ", \"similarity\": " + Score(c.score);
  if (c.oldRecord != kNone) out += ", \"old\": " + JsonString(view.Old(c));
  if (c.newRecord != kNone) out += ", \"new\": " + JsonString(view.New(c));
  if (c.kind == TChangeKind::Changed) {
    out += ", \"words\": " + JsonString(MarkedWordDiff(view.Old(c), view.New(c)));
  }
  return out + "}";
}

std::string JsonReport(const TDiffView& view) {
  std::string out = "{\"old\": " + JsonString(view.older.name) +
                    ", \"new\": " + JsonString(view.newer.name) + ",\n \"changes\": [";
  for (std::size_t i = 0; i < view.changes.size(); ++i) {
    out += (i == 0 ? "\n  " : ",\n  ") + JsonChange(view, view.changes[i]);
  }
  const TSummary& s = view.summary;
  out += "],\n \"summary\": {";
  for (std::size_t k = 0; k < kChangeNames.size(); ++k) {
    out += "\"" + std::string(kChangeNames[k]) + "\": " + std::to_string(s.counts[k]) + ", ";
  }
  return out + "\"unchanged\": " + std::to_string(s.unchanged) +
         ", \"renumbered\": " + std::to_string(s.renumbered) +
         ", \"oldRecords\": " + std::to_string(view.older.texts.size()) +
         ", \"newRecords\": " + std::to_string(view.newer.texts.size()) + "}}\n";
}

}  // namespace

std::vector<std::string> DiffFormatKeys() { return {"text", "csv", "json"}; }

std::optional<TDiffFormat> FindDiffFormat(std::string_view key) {
  if (key == "text") return TDiffFormat::Text;
  if (key == "csv") return TDiffFormat::Csv;
  if (key == "json") return TDiffFormat::Json;
  return std::nullopt;
}

TDiffReport DiffTables(const TDiffTable& older, const TDiffTable& newer, TDiffFormat format,
                       const TCodePage& codePage, double similarity) {
  TAlignment alignment = AlignRecords(older.texts, newer.texts, similarity);
  TDiffView view{
      older, newer, codePage, ChangesOf(alignment, older.texts.size(), newer.texts.size()), {}};
  view.summary = Summarize(alignment, view.changes);
  TDiffReport report;
  report.differ = older.texts != newer.texts;
  report.output = format == TDiffFormat::Csv    ? CsvReport(view)
                  : format == TDiffFormat::Json ? JsonReport(view)
                                                : TextReport(view);
  return report;
}

namespace kmcmp {

namespace {

// The texts of FILE, opened as `run` opens it, for the diff.
TDiffTable DiffSide(TRun& run) {
  run.OpenTable();
  TDiffTable side{run.files.Shown(run.o.path, true), {}};
  for (std::size_t i = 0; i < run.translation.RecordCount(); ++i) {
    side.texts.push_back(run.translation.Source(i));
  }
  return side;
}

}  // namespace

void DefineDiff(CLI::App& command, TOptions& o) {
  command.add_option("OLD", o.path, "the table of one version (- for standard input)")->required();
  command.add_option("NEW", o.textsPath, "the same table of a later version")->required();
  AddKindOptions(command, o.choice);
  command.add_option("--format", o.format, "text (for a person; the default), csv or json")
      ->check(CLI::IsMember(DiffFormatKeys()));
  command.add_option("--codepage", o.codePage, "the tables' code page: 1250, 1251 or 1252")
      ->check(CLI::IsMember({1250, 1251, 1252}))
      ->default_str("1251");
}

// Exit 0 when the texts are the same, 1 when they differ (and 2 on trouble), as diff does.
int Diff(TRun& run) {
  if (run.o.path == kStandard && run.o.textsPath == kStandard) {
    throw TUsageError{"standard input can be OLD or NEW, not both"};
  }
  TOptions newOptions = run.o;
  newOptions.path = run.o.textsPath;
  TRun newer(newOptions, run.console);
  TDiffTable older = DiffSide(run), later = DiffSide(newer);
  run.Add(std::move(newer.findings));
  run.Tell();
  TDiffReport report =
      DiffTables(older, later, *FindDiffFormat(run.o.format.empty() ? "text" : run.o.format),
                 *TCodePage::Find(run.o.codePage));
  run.console.WriteText(report.output);
  return report.differ ? kKmcmpError : kKmcmpOk;
}

}  // namespace kmcmp
