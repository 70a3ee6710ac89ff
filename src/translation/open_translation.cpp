/*
 * Keeps an opened string table together with the texts that are to replace its records, and
 * carries out edits, imports, checks, exports and undo on them. While lines_ is empty the table
 * stands as read; the first change fills lines_ and marks_, whose bits say set, edited or fuzzy,
 * and carried_ holds notes and suggestions beside them. A recorded change runs between Begin and
 * Done: Touch saves a line's state before it is altered, and Done makes one undo step of it and
 * tells the listeners. Undo and Redo put such saved states back through TakeStep. SaveLosses
 * encodes the new table to try it, and Save writes those same bytes if they are still held.
 */
#include "translation/open_translation.h"

#include <algorithm>

#include "platform/in_parts.h"
#include "platform/paths.h"
#include "stringtable/reader.h"
#include "stringtable/record.h"
#include "stringtable/writer.h"
#include "translation/text_search.h"

namespace {

// A file of this many lines or more is compared with the table in parts at once.
constexpr std::size_t kCompareInPartsFrom = 1 << 17;
constexpr unsigned kMostCompareParts = 8;

// The first of `lines` that is not the text of its record as read (the first
// `records` of `table`), or lines.size().
std::size_t FirstLineNotAsRead(const TLines& lines, const tkmfile& table, std::size_t records) {
  // Each part writes only its own slot of firsts, so the parts need no lock. A slot left at count
  // means that its part found no difference.
  const std::size_t count = lines.size();
  const unsigned parts = platform::PartsFor(count, kCompareInPartsFrom / 2, kMostCompareParts);
  std::vector<std::size_t> firsts(parts, count);
  platform::RunInParts(parts, [&](unsigned part) {
    // The last part also takes the remainder of the division: 10 lines in 4 parts give 0-1, 2-3,
    // 4-5 and 6-9.
    const std::size_t end = part + 1 == parts ? count : count / parts * (part + 1);
    for (std::size_t i = count / parts * part; i < end; ++i) {
      // A line past the last record counts as differing, and the test on i comes first so that the
      // table is not asked for a record it lacks.
      if (i < records && lines[i] == table.Text(i)) continue;
      firsts[part] = i;
      return;
    }
  });
  // A later part may finish first, so the smallest index is taken, not the first one found. With
  // no difference anywhere it is count.
  return *std::min_element(firsts.begin(), firsts.end());
}

}  // namespace

// The table is loaded into locals first, so a load that throws leaves the translation open until
// then in place. Only after it are the old lines, marks, notes and kept entries dropped, as they
// belong to the former table.
void TOpenTranslation::Open(const std::string& path, std::uint32_t count, TProgress& progress) {
  tkmfile table;
  tkmendrec trailer;
  LoadStringTable(path, count, table, trailer, progress, files_);
  OpenedFileName = path;
  StringCount = count;
  FileRecords = std::move(table);
  TrailerWords = FileRecords.Trailer();
  lines_.clear();
  marks_.clear();
  carried_.clear();
  kept_ = {};
  store_.Clear();
  unsavedEdits_ = 0;
  linesFromCatalog_ = false;
  longestSource_.reset();
  Changed();
  // Cleared after Changed(), so that a table just opened counts as having nothing to save.
  unsavedChanges_ = false;
  LastFindings.clear();
  history_.Clear();
  // Told last, when every member already describes the new table, since a listener may read it at
  // once.
  linesChanged_.Emit(TLinesChanged::Every());
}

// Gives a finding only when a definite number was asked for and fewer records were found: 480
// found where 500 were asked for is told, 500 or more is not.
std::optional<TFinding> TOpenTranslation::MissingRecords(const std::string& askedFor) const {
  if (StringCount == kEveryRecord || RecordCount() >= StringCount) return std::nullopt;
  return TFinding{TFindingKind::Told, 0,
                  "found " + std::to_string(RecordCount()) + " of the " +
                      Counted(StringCount, "record", "records") + " " + askedFor +
                      ": is this file of another kind?"};
}

// Goes from "every line is its record's" to a line and a mark for each record. It does nothing
// when that was already done, so callers may call it freely, and they must before they index
// marks_. A table without records stays without lines.
void TOpenTranslation::MakeLinesOwn() {
  if (!lines_.empty() || RecordCount() == 0) return;
  lines_.reserve(RecordCount());
  for (std::size_t i = 0; i < RecordCount(); ++i) lines_.push_back(Source(i));
  marks_.assign(RecordCount(), 0);
}

// Sets text and marks of one line; the marks given replace the old ones entirely. Here i may be at
// most the number of lines: equal to it, a line is appended. With `kept` the caller promises that
// the text's bytes outlive the line, otherwise store_ keeps the text.
void TOpenTranslation::SetLine(std::size_t i, std::string_view text, std::uint8_t marks,
                               bool kept) {
  // Comes before anything is altered, because it saves the line's present state for undo,
  // including whether the line exists at all.
  Touch(i);
  MakeLinesOwn();
  if (i == lines_.size()) {
    lines_.emplace_back();
    marks_.push_back(0);
  }
  // A text as read stays a view of the table, so that it is seen as unchanged for free.
  if (i < RecordCount() && text == Source(i)) {
    lines_[i] = Source(i);
  } else {
    lines_[i] = kept ? text : store_.Keep(text);
  }
  // An edit that an import then replaces is no longer there to lose.
  unsavedEdits_ += (marks & kEdited) != 0;
  // Together with the line above this counts lines, not edits: a first edit adds 1 and takes 0, a
  // second one adds 1 and takes 1. It must read the old mark before that is overwritten below.
  unsavedEdits_ -= (marks_[i] & kEdited) != 0;
  marks_[i] = marks;
  if ((marks & kSet) != 0 && (marks & kFuzzy) == 0) {
    // Approved: neither a guess nor the text it was a guess for is left.
    if (auto carried = carried_.find(i); carried != carried_.end()) {
      carried->second.fuzzy = {};
      carried->second.findings.clear();
      // Only what explained the guess goes; the other notes of the entry stay with the line.
      carried->second.notes.previousContext.reset();
      carried->second.notes.previousSource.reset();
    }
  }
  Changed();
}

// One line, one undo step. The marks given leave out kFuzzy, so typing a text also approves a line
// that was fuzzy.
void TOpenTranslation::Edit(std::size_t i, std::string_view text) {
  Begin("edit of line " + std::to_string(i + 1));
  SetLine(i, text, kSet | kEdited);
  LastFindings.clear();
  Done();
}

// Changes many lines as a single undo step. Lines that are not set are passed over, so a record
// without a translation does not gain one here, and a fuzzy line stays fuzzy.
void TOpenTranslation::EditKeepingState(std::span<const TNewText> texts, const std::string& what) {
  Begin(what);
  for (const TNewText& text : texts) {
    // Read anew for each text, as the first SetLine may be what fills marks_. When marks_ is
    // filled, text.line must lie within it, since it is indexed before IsSet is asked.
    const std::uint8_t fuzzy = marks_.empty() ? 0 : marks_[text.line] & kFuzzy;
    if (IsSet(text.line)) SetLine(text.line, text.text, kSet | kEdited | fuzzy);
  }
  LastFindings.clear();
  Done();
}

// Approves whatever StateOf shows as fuzzy, be it the line's own text or a suggestion that is only
// carried beside it; the latter becomes the line's text here. Any other state is refused before
// Begin, so no empty step arises.
bool TOpenTranslation::MarkTranslated(std::size_t i) {
  if (i >= RecordCount()) return false;
  TRecordState state = StateOf(i);
  if (state.status != TTranslationStatus::Fuzzy) return false;
  Begin("approval of line " + std::to_string(i + 1));
  // The text is passed as a copy because SetLine rewrites both places it may come from, the line
  // and the carried suggestion.
  SetLine(i, std::string(state.translation), kSet | kEdited);
  LastFindings.clear();
  Done();
  return true;
}

// Tells two kinds of fuzzy apart: with kSet the line's own text is the doubtful one, without it
// the text is a suggestion in carried_ and the line itself is not a translation. The notes and
// findings returned point into carried_, so do not hold them across an import or an undo, which
// may erase the entry.
TRecordState TOpenTranslation::StateOf(std::size_t i) const {
  TRecordState state;
  auto carried = carried_.find(i);
  if (carried != carried_.end()) {
    state.notes = &carried->second.notes;
    state.findings = &carried->second.findings;
  }
  const std::uint8_t marks = marks_.empty() ? 0 : marks_[i];
  if ((marks & kSet) != 0) {
    state.status =
        (marks & kFuzzy) != 0 ? TTranslationStatus::Fuzzy : TTranslationStatus::Translated;
    state.translation = Line(i);
  } else if ((marks & kFuzzy) != 0 && carried != carried_.end()) {
    state.status = TTranslationStatus::Fuzzy;
    state.translation = carried->second.fuzzy;
  }
  return state;
}

// The function returned reads the lines at the time it is called and holds this object by pointer,
// so it must not outlive it.
TTextOf TOpenTranslation::LineOf() const {
  return [this](std::size_t i) { return Line(i); };
}

// Counts the lines edited by hand, and not written out since, that the import would give another
// text. An edit equal to the imported text loses nothing and is not counted, nor is an entry that
// brings no translation.
std::size_t TOpenTranslation::EditsReplacedBy(const TImportedTexts& imported) const {
  auto replaced = [&](std::size_t i, std::string_view text) {
    return i < marks_.size() && (marks_[i] & kEdited) != 0 && text != Line(i);
  };
  std::size_t count = 0;
  if (imported.positional) {
    for (std::size_t i = 0; i < imported.lines.size(); ++i) count += replaced(i, imported.lines[i]);
  } else {
    for (std::size_t i = 0; i < imported.translations.size(); ++i) {
      if (imported.translations[i]) count += replaced(i, *imported.translations[i]);
    }
  }
  return count;
}

// Reads and parses the file completely, then asks about edits that would be replaced, and only
// then calls Begin. A file that cannot be read, or a refusal, therefore leaves lines, marks and
// history as they were.
TImport TOpenTranslation::Import(const std::string& path, TTextFormat format,
                                 const TTextOptions& options, const TCheckOptions& checks,
                                 const TMayReplaceEdits& mayReplace) {
  const std::string shown = files_.Shown(path, true);
  TTextOptions forTable = options;  // a catalog of several tables gives this one its own entries
  forTable.tableName = std::string(FileNameOf(OpenedFileName));
  TImportedTexts imported = platform::NamingTheFile("read", shown, [&] {
    return ImportTexts(
        format, files_.Read(path), shown, RecordCount(),
        [this](std::size_t i) { return Source(i); }, forTable);
  });
  TImport result;
  // Without edits at stake, or without a function to ask, the import goes ahead.
  if (std::size_t edited = EditsReplacedBy(imported);
      edited != 0 && mayReplace && !mayReplace(edited)) {
    result.declined = true;
    return result;
  }
  result.report = std::move(imported.report);
  result.findings = std::move(imported.findings);
  Begin("import of '" + shown + "'", true);
  if (imported.positional) {
    ImportLines(imported, result, checks, shown);
  } else {
    ImportCatalog(imported, result, checks, shown);
    // Runs after ImportCatalog, which puts the new obsolete entries in kept_ and fills marks_. The
    // code page must be given for a catalog, as it is dereferenced here. The count limits revival
    // to the first entries of kept_, as many as the catalog itself had obsolete.
    ReviveObsolete(imported.entryOf, *options.codePage, imported.catalog.kept.obsolete.size());
  }
  LastFindings = result.findings;
  Done();
  return result;
}

// Pairs line i with record i. With 3 lines for 5 records the last 2 records keep their texts; with
// 7 lines the last 2 become lines beyond the table, and both cases give a finding.
void TOpenTranslation::ImportLines(TImportedTexts& imported, TImport& result,
                                   const TCheckOptions& checks, const std::string& shown) {
  const TLines& lines = imported.lines;
  const std::size_t records = RecordCount();
  std::string counted = "'" + shown + "' has " + Counted(lines.size(), "line", "lines") + " for " +
                        Counted(records, "string record", "string records") + ": ";
  if (lines.size() < records) {
    std::size_t kept = records - lines.size();
    result.findings.push_back(
        {TFindingKind::LineCount, 0,
         counted + (kept == 1 ? "the last record keeps its text"
                              : "the last " + std::to_string(kept) + " records keep their texts")});
  } else if (lines.size() > records) {
    std::size_t extra = lines.size() - records;
    result.findings.push_back(
        {TFindingKind::LineCount, 0,
         counted + (extra == 1 ? "the last line is not saved"
                               : "the last " + std::to_string(extra) + " lines are not saved")});
  }
  // A line as it was read is no translation: it stays unmarked. The lines
  // are kept where the file was read, not copied. Before the first that
  // differs, while every line is its record's, none needs setting.
  const std::size_t from = lines_.empty() ? FirstLineNotAsRead(lines, FileRecords, records) : 0;
  for (std::size_t i = from; i < lines.size(); ++i) {
    bool asRead = i < records && lines[i] == Source(i);
    // Once lines_ is filled, lines equal to their records are set too, with no marks: if a line
    // was edited from "A" to "B" and the file says "A", this is what undoes the edit.
    if (!asRead || !lines_.empty()) SetLine(i, lines[i], asRead ? 0 : kSet, true);
  }
  result.linesFromTop = lines.size();
  for (std::size_t i = 0; i < std::min(lines.size(), records); ++i) {
    CheckLine(i, checks, result.findings, &imported, shown);
  }
  CheckWholeTable(checks, result.findings, &imported, shown);
  // Taken only now because the checks above are handed `imported` whole. The lines set above were
  // not copied and view these bytes, so store_ has to own them for as long as the lines are in
  // use.
  TBytes read = std::move(imported.lines).ReleaseBytes();
  // When every line is its record's text, no line views the file's bytes:
  // their room goes back now, before the lines' numbers take theirs.
  if (!lines_.empty()) store_.Adopt(std::move(read));
  read = TBytes();
  // Records that got no line keep 0: 3 lines for 5 records give 1, 2, 3, 0, 0.
  result.lineOf.assign(RecordCount(), 0);
  for (std::size_t i = 0; i < std::min(result.linesFromTop, RecordCount()); ++i) {
    result.lineOf[i] = static_cast<std::uint32_t>(i + 1);  // record i stands on line i + 1
  }
  linesFromCatalog_ = false;
}

// Works by matched entry instead of by position; a negative entryOf means that no entry belongs to
// the record, which then keeps its text and marks. The lines are made own first because TakeEntry
// may set a mark without going through SetLine.
void TOpenTranslation::ImportCatalog(TImportedTexts& imported, TImport& result,
                                     const TCheckOptions& checks, const std::string& shown) {
  MakeLinesOwn();
  for (std::size_t i = 0; i < imported.entryOf.size() && i < RecordCount(); ++i) {
    if (imported.entryOf[i] >= 0) TakeEntry(i, imported, result, checks, shown);
  }
  FinishImport(imported, result, checks, shown);
  // Replaces what an earlier import kept. Begin has already copied the old value into the undo
  // step, if one is being recorded.
  kept_ = std::move(imported.kept);
  linesFromCatalog_ = true;
}

// Gives obsolete entries another chance as fuzzy suggestions, for records with the same source
// text that have no entry, no translation and no suggestion yet. Entries that find such a record
// leave the obsolete list; the others stay in their order.
void TOpenTranslation::ReviveObsolete(const std::vector<std::int32_t>& entryOf,
                                      const TCodePage& codePage, std::size_t count) {
  if (kept_.obsolete.empty()) return;
  std::unordered_map<std::string_view, std::vector<std::size_t>> freeRecordsOf;
  for (std::size_t i = 0; i < RecordCount() && i < entryOf.size(); ++i) {
    if (entryOf[i] < 0 && !IsSet(i) && (marks_[i] & kFuzzy) == 0) {
      freeRecordsOf[Source(i)].push_back(i);
    }
  }
  std::vector<TEntry> kept;
  for (std::size_t k = 0; k < kept_.obsolete.size(); ++k) {
    TEntry& entry = kept_.obsolete[k];
    // An entry is moved only after Revive has declined it, and Revive does not alter it, so it is
    // still whole.
    if (k >= count || !Revive(entry, freeRecordsOf, codePage)) kept.push_back(std::move(entry));
  }
  kept_.obsolete = std::move(kept);
}

// Succeeds only if both texts convert to the code page without a bad character, the translation is
// not empty and a free record has this source. Every such record gets the suggestion.
bool TOpenTranslation::Revive(
    const TEntry& entry,
    std::unordered_map<std::string_view, std::vector<std::size_t>>& freeRecordsOf,
    const TCodePage& codePage) {
  std::string source, translation;
  std::vector<TCodePage::TBad> bad;
  codePage.FromUtf8(entry.source, source, bad);
  codePage.FromUtf8(entry.translation, translation, bad);
  auto free = freeRecordsOf.find(source);
  if (!bad.empty() || translation.empty() || free == freeRecordsOf.end()) return false;
  for (std::size_t i : free->second) {
    Touch(i);
    carried_[i] = TCarried{store_.Keep(translation), entry.notes, {}};
    // Without kSet, so the line keeps its text and the suggestion is merely shown beside it.
    marks_[i] |= kFuzzy;
  }
  // The first entry with a given source wins: a later one with the same source finds no free
  // record and stays obsolete.
  freeRecordsOf.erase(free);
  return true;
}

// A translation the import accepted becomes the line's text; a fuzzy one it did not accept is only
// carried, and only where no translation stands already. The caller must have checked that
// entryOf[i] is not negative.
void TOpenTranslation::TakeEntry(std::size_t i, const TImportedTexts& imported, TImport& result,
                                 const TCheckOptions& checks, const std::string& shown) {
  const TEntry& entry = imported.catalog[static_cast<std::size_t>(imported.entryOf[i])];
  Touch(i);
  // The entry's notes are put in place before SetLine below, because SetLine strips the previous
  // source and context from the notes of an approved line. Done in the other order, they would
  // come back.
  if (entry.notes.Empty()) {
    carried_.erase(i);
  } else {
    carried_[i] = TCarried{{}, entry.notes, {}};
  }
  if (imported.translations[i]) {
    SetLine(i, *imported.translations[i], entry.fuzzy ? kSet | kFuzzy : kSet);
    result.records.push_back(static_cast<std::uint32_t>(i));
    CheckLine(i, checks, result.findings, &imported, shown);
  } else if (entry.fuzzy && !entry.translation.empty() && !IsSet(i)) {
    // Not used, and kept for the catalogs written.
    carried_[i].fuzzy = store_.Keep(entry.translation);
    marks_[i] |= kFuzzy;
  }
}

namespace {

// A translated table as a catalog: record i of the table it was made from
// and of its translation an entry, unless the two texts are one.
TCatalog CatalogOfTranslatedTable(const tkmfile& from, const tkmfile& translated) {
  TCatalog catalog;
  for (std::size_t i = 0; i < from.Count(); ++i) {
    // Texts that are alike are taken as untranslated and give no entry. Both tables must have the
    // same number of records, which ImportTable checks before it calls this.
    if (from.Text(i) == translated.Text(i)) continue;
    catalog.push_back({std::nullopt,
                       std::string(from.Text(i)),
                       std::string(translated.Text(i)),
                       {static_cast<std::uint32_t>(i + 1)},
                       false,
                       i + 1});
  }
  return catalog;
}

// The refusal of a translated table (`shown`, of `count` records) whose
// records do not pair by number with the opened table's.
platform::FileError OtherVersion(const std::string& shown, std::size_t count,
                                 const std::string& opened, std::size_t openedCount) {
  return platform::FileError(
      "read", shown,
      "it has " + Counted(count, "record", "records") + " and '" + opened + "' has " +
          std::to_string(openedCount) +
          ", so it is the translation of another version: give the table it was "
          "translated from with --translation-source, so that texts can be matched");
}

// The refusal of a translated table whose record count is not that of the
// table given as the one it was translated from.
platform::FileError NotItsTranslation(const std::string& shown, std::size_t count,
                                      const std::string& original, std::size_t originalCount) {
  return platform::FileError(
      "read", shown,
      "it has " + Counted(count, "record", "records") + " and '" + original +
          "', the table it was translated from, has " + std::to_string(originalCount) +
          ": a translation of a table has the table's records, so these two are not a "
          "table and its translation");
}

}  // namespace

// Without `original` the records are paired by number, which needs equal counts. With it, original
// and translated table are first made into a catalog, whose entries are then matched to the opened
// table. Both refusals are thrown before Begin, so a refused file changes nothing.
TImport TOpenTranslation::ImportTable(const std::string& path, std::uint32_t count,
                                      const std::string& original) {
  tkmfile translated, from;
  tkmendrec trailer;
  TNoProgress quiet;
  LoadStringTable(path, count, translated, trailer, quiet, files_);
  TImport result;
  // What each record takes, by what it matched: the translated record of its
  // number, or the translation of the entry the original and its translation
  // made for it.
  TApplied applied;
  if (original.empty()) {
    if (translated.Count() != RecordCount()) {
      throw OtherVersion(files_.Shown(path, true), translated.Count(),
                         files_.Shown(OpenedFileName, true), RecordCount());
    }
    // Only records whose text differs count as a match, so an untranslated one is neither marked
    // as set nor listed in the result.
    const TMatcher byNumber[] = {
        MatchByNumber([&](std::size_t i) { return translated.Text(i) != Source(i); })};
    applied.matches = RunMatchers(RecordCount(), translated.Count(), byNumber);
  } else {
    // Record i of the original and of its translation make an entry, for the
    // record of that number; carried by text, as a catalog's entries are.
    LoadStringTable(original, count, from, trailer, quiet, files_);
    if (from.Count() != translated.Count()) {
      // Paired by number, every record past the first one missing would take another's text.
      throw NotItsTranslation(files_.Shown(path, true), translated.Count(),
                              files_.Shown(original, true), from.Count());
    }
    applied = ApplyCatalog(
        CatalogOfTranslatedTable(from, translated), RecordCount(),
        [this](std::size_t i) { return Source(i); }, false, files_.Shown(path, true));
    result.report = applied.Report();
    result.findings = std::move(applied.findings);
  }
  Begin("import of '" + files_.Shown(path, true) + "'", true);
  for (std::size_t i = 0; i < RecordCount(); ++i) {
    std::optional<TEntryMatch> match = applied.matches.Of(i);
    if (!match) continue;
    if (original.empty()) {
      // The text is not passed as kept: `translated` ends with this method, so the line needs a
      // copy in store_.
      SetLine(i, translated.Text(match->entry), kSet);
    } else if (applied.translations[i]) {
      SetLine(i, *applied.translations[i], kSet);
    } else {
      continue;
    }
    result.records.push_back(static_cast<std::uint32_t>(i));
  }
  // Set before Done, which records the value for Redo.
  linesFromCatalog_ = false;
  LastFindings = result.findings;
  Done();
  return result;
}

// Measured once and then remembered, in bytes; Open forgets it, since only another table has other
// sources. The optional keeps "not measured yet" apart from a longest length of 0.
std::size_t TOpenTranslation::LongestSource() const {
  if (!longestSource_) {
    std::size_t longest = 0;
    for (std::size_t i = 0; i < RecordCount(); ++i) longest = std::max(longest, Source(i).size());
    longestSource_ = longest;
  }
  return *longestSource_;
}

// A longestSource of 0 in the options means that the caller gave none; then the opened table's own
// is put into a copy of them.
std::vector<TProblem> TOpenTranslation::CheckText(std::size_t i, std::string_view text,
                                                  const TCheckOptions& checks) const {
  if (checks.longestSource != 0) return CheckTranslation(Source(i), text, checks);
  TCheckOptions withLongest = checks;
  withLongest.longestSource = LongestSource();
  return CheckTranslation(Source(i), text, withLongest);
}

void TOpenTranslation::CheckLine(std::size_t i, const TCheckOptions& checks, TFindings& findings,
                                 const TImportedTexts* placed, const std::string& file) const {
  if (i >= RecordCount() || !IsSet(i)) return;  // no translation
  for (TProblem& problem : CheckText(i, Line(i), checks)) {
    // Saved because the problem is moved away on the next line, while the offset is still needed
    // to find the column.
    const std::size_t offset = problem.offset;
    TFinding finding = FindingOf(std::move(problem), i + 1);
    if (placed != nullptr) {
      finding.file = file;
      // A problem of the whole line names the line; one of a byte, its column too.
      TPlace place = placed->PlaceOf(i, offset);
      finding.line = place.line;
      finding.column = finding.key == KeyOf(TCheck::Control) ? place.column : 0;
    }
    findings.push_back(std::move(finding));
  }
}

// With a list of records only those are checked, each by itself. The comparison of translations
// with one another needs the whole table, so it runs only when no list is given.
TFindings TOpenTranslation::Check(const TCheckOptions& checks,
                                  const std::vector<std::size_t>* records) const {
  TFindings findings;
  if (records != nullptr) {
    for (std::size_t i : *records) CheckLine(i, checks, findings);
  } else {
    for (std::size_t i = 0; i < RecordCount(); ++i) CheckLine(i, checks, findings);
    CheckWholeTable(checks, findings);
  }
  return findings;
}

void TOpenTranslation::FinishImport(const TImportedTexts& imported, TImport& result,
                                    const TCheckOptions& checks, const std::string& shown) const {
  CheckWholeTable(checks, result.findings, &imported, shown);
  result.lineOf.resize(RecordCount());
  for (std::size_t i = 0; i < RecordCount(); ++i) {
    result.lineOf[i] = static_cast<std::uint32_t>(imported.LineOf(i));
  }
}

// Looks for inconsistencies among all translated records. Unless that check is skipped, the
// options must carry a code page, as it is dereferenced.
void TOpenTranslation::CheckWholeTable(const TCheckOptions& checks, TFindings& findings,
                                       const TImportedTexts* placed,
                                       const std::string& file) const {
  if (checks.skip.contains(std::string(KeyOf(TCheck::Consistency)))) return;
  std::vector<TTranslationOf> translated;
  for (std::size_t i = 0; i < RecordCount(); ++i) {
    if (IsSet(i)) translated.push_back({Source(i), Line(i), i + 1});
  }
  for (TInconsistency& found : CheckConsistency(translated, *checks.codePage)) {
    TFinding finding{TFindingKind::Check, 0, std::move(found.message), TSeverity::Warning};
    finding.key = KeyOf(TCheck::Consistency);
    // The index found.first counts translated records only, so the record number is looked up: if
    // just records 3 and 7 are set, index 1 means record 7. The number counts from 1, hence the
    // minus 1 below.
    finding.record = translated[found.first].record;
    if (placed != nullptr) {
      finding.file = file;
      finding.line = placed->LineOf(finding.record - 1);
    }
    findings.push_back(std::move(finding));
  }
}

std::size_t TOpenTranslation::UntranslatedCount() const {
  std::size_t count = 0;
  for (std::size_t i = 0; i < RecordCount(); ++i) count += IsUntranslated(i);
  return count;
}

// Marks as fuzzy each translated record with a problem of severity Error; warnings do not count.
// The text stays in its line and kSet stays too, so StateOf goes on giving that text, now as
// fuzzy. All errors go into carried_, the finding quotes the first.
TFindings TOpenTranslation::FuzzyWhereChecksFail(const TCheckOptions& checks) {
  TFindings findings;
  Begin("fuzzy marks where the checks fail");
  for (std::size_t i = 0; i < RecordCount(); ++i) {
    if (StateOf(i).status != TTranslationStatus::Translated) continue;
    std::vector<std::string> errors;
    for (const TProblem& problem : CheckText(i, Line(i), checks)) {
      if (problem.severity == TSeverity::Error) {
        errors.push_back("[" + std::string(problem.key) + "] " + problem.message);
      }
    }
    if (errors.empty()) continue;
    findings.push_back({TFindingKind::Told, 0,
                        "the translation of record " + std::to_string(i + 1) +
                            " is written fuzzy: " + errors.front()});
    Touch(i);
    // Indexing is in range here: StateOf reports Translated only when marks_ is filled.
    marks_[i] |= kFuzzy;
    carried_[i].findings = std::move(errors);
    Changed();
  }
  Done();
  return findings;
}

// The three states share out the records: of 100 with 60 translated and 10 fuzzy, 30 are told as
// untranslated.
std::string TOpenTranslation::CatalogReport() const {
  std::size_t translated = 0, fuzzy = 0;
  for (std::size_t i = 0; i < RecordCount(); ++i) {
    TTranslationStatus status = StateOf(i).status;
    translated += status == TTranslationStatus::Translated;
    fuzzy += status == TTranslationStatus::Fuzzy;
  }
  return "translated " + std::to_string(translated) + " of " +
         Counted(RecordCount(), "record", "records") + "; " +
         std::to_string(RecordCount() - translated - fuzzy) + " untranslated; " +
         std::to_string(fuzzy) + " fuzzy; " +
         Counted(kept_.obsolete.size(), "obsolete entry", "obsolete entries");
}

void TOpenTranslation::Export(const std::string& path, TTextFormat format,
                              const TTextOptions& options) {
  const std::string shown = files_.Shown(path, false);
  if (IsTableName(path)) {
    throw platform::FileError(
        "write", shown,
        "a name ending .cmp is a table's, and export writes text: choose "
        "another name, such as one ending " +
            std::string(ExtensionTelling(format).empty() ? ExtensionTelling(TTextFormat::Plain)
                                                         : ExtensionTelling(format)));
  }
  if (format == TTextFormat::Tmx && options.language.empty()) {
    throw platform::FileError("write", shown,
                              "a TMX memory names the language of its translations, and none is "
                              "known here: kmcmp export --language writes one");
  }
  TExportTexts texts;
  texts.tableName = files_.TableName(OpenedFileName);
  // Formats that go by text have a row for each record; the others write every line, which may be
  // more than the records after an import of a longer file.
  texts.count = RowOf(format).ByText() ? RecordCount() : LineCount();
  texts.sourceOf = [this](std::size_t i) { return Source(i); };
  texts.lineOf = LineOf();
  if (!marks_.empty()) texts.stateOf = [this](std::size_t i) { return StateOf(i); };
  texts.kept = &kept_;
  // A text and its line end never take more room than its string record.
  texts.sizeBound = lines_.empty() ? FileRecords.Bytes().size() : 0;
  platform::NamingTheFile("write", shown,
                          [&] { files_.Write(path, ExportTexts(format, texts, options)); });
  // Reached only if the write did not throw. It clears the edited marks, but unsavedChanges_ stays
  // as it is, for the table itself has not been saved; MarkSaved clears that.
  WrittenOut();
  LastFindings.clear();
}

// Takes the edited mark off every line, since the edits now exist in a file. The history is told
// as well, so that a later undo can tell whether it leads away from what was written. If no line
// was edited, the empty list makes Emit tell nobody.
void TOpenTranslation::WrittenOut() {
  TLinesChanged unmarked;
  unmarked.texts = false;
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    if ((marks_[i] & kEdited) == 0) continue;
    marks_[i] &= static_cast<std::uint8_t>(~kEdited);
    unmarked.lines.push_back(static_cast<std::uint32_t>(i));
  }
  unsavedEdits_ = 0;
  history_.Written();
  linesChanged_.Emit(unmarked);
}

// Encodes on the first call and hands out the same bytes while encoded_ holds them. The reference
// is good only until the next change.
const std::string& TOpenTranslation::Encoded(TProgress& progress) {
  if (!encoded_) {
    encoded_ = platform::NamingTheFile("write", "the new table", [&] {
      return EncodeStringTable(FileRecords, TrailerWords, LineOf(), progress);
    });
  }
  return *encoded_;
}

// Empty when the text can be read back. Otherwise the message tells the damage by position: of 10
// records, a bad record 5 shifts records 6 to 10, a bad record 9 shifts record 10, and a bad
// record 10 leaves the table one short.
std::string TOpenTranslation::WouldBeLost(std::size_t i, std::string_view text) const {
  std::string_view reason = UnreadableTextReason(text);
  if (reason.empty()) return {};
  // The reader steps on by words where the record was, so what follows it
  // is read out of step: every record after it is lost or shifted.
  const std::string shifted = i + 1 == RecordCount() ? "so the table would read as one record short"
                              : i + 2 == RecordCount()
                                  ? "so record " + std::to_string(i + 2) + " would shift"
                                  : "so records " + std::to_string(i + 2) + " to " +
                                        std::to_string(RecordCount()) + " would shift";
  return LineName(i) + " " + std::string(reason) +
         ": its string record will not be found when the file is read again, " + shifted;
}

// Starts after the given record, wraps round and tries that record last: of 5 records, after 3
// come 4, 0, 1, 2, 3. With no records the loop does not run, so nothing is divided by 0.
std::optional<std::size_t> TOpenTranslation::NextUntranslated(std::size_t after) const {
  const std::size_t count = RecordCount();
  for (std::size_t k = 1; k <= count; ++k) {
    std::size_t i = (after + k) % count;
    if (IsUntranslated(i)) return i;
  }
  return std::nullopt;
}

// Goes round in the same way, but over lines, and a line also matches through its record's source
// text. Lines past the last record have no source and are searched by their own text only.
std::optional<std::size_t> TOpenTranslation::Find(std::string_view what, bool matchCase,
                                                  std::size_t after,
                                                  const TCodePage& codePage) const {
  const std::size_t count = LineCount();
  if (what.empty() || count == 0) return std::nullopt;
  const TTextSearch search(what, codePage, {.matchCase = matchCase});
  auto holds = [&](std::string_view text) { return search.Holds(text); };
  for (std::size_t k = 1; k <= count; ++k) {
    std::size_t i = (after + k) % count;
    if (holds(Line(i)) || (i < RecordCount() && holds(Source(i)))) return i;
  }
  return std::nullopt;
}

std::string TOpenTranslation::LineName(std::size_t i) const {
  return (linesFromCatalog_ ? "the translation of record " : "line ") + std::to_string(i + 1);
}

// Looks for losses in two passes: each changed text by itself first, then the whole new table read
// back. The second pass is skipped when no record differs from what was read.
TFindings TOpenTranslation::SaveLosses(TProgress& progress) {
  TFindings findings;
  if (lines_.empty()) return findings;  // every record as read: nothing can be lost
  bool changed = false;
  std::vector<std::size_t> readable;  // the records the new table will show, in order
  readable.reserve(RecordCount());
  for (std::size_t i = 0; i < RecordCount(); ++i) {
    if (IsAsRead(i)) {  // as read, so as readable
      readable.push_back(i);
      continue;
    }
    changed = true;
    std::string lost = WouldBeLost(i, Line(i));
    if (lost.empty()) {
      readable.push_back(i);
      continue;
    }
    findings.push_back({TFindingKind::Lost, i + 1, lost});
  }
  if (!changed) return findings;

  // The last word: read the new table back exactly as the file will be read.
  // Beside the records just told of, it must give every record and text meant.
  const std::string& encoded = Encoded(progress);
  try {
    std::size_t same = 0;
    bool differs = false;
    TNoProgress quiet;
    ScanStringTable(encoded, static_cast<std::uint32_t>(RecordCount()), quiet, "the new table",
                    [&](const tkmrec& record) {
                      // The first difference ends the comparison, and records beyond those
                      // expected are ignored. So `same` stays at the first expected record that
                      // did not come back, whether its text differed or the reading ended early.
                      if (differs || same == readable.size()) return;
                      if (TextOf(encoded, record) == Line(readable[same])) {
                        ++same;
                      } else {
                        differs = true;
                      }
                    });
    if (same < readable.size()) {
      // Of 4 records with record 2 told as lost, records 1, 3 and 4 are expected; if only the
      // first matches, same is 1 and the finding names record 3.
      findings.push_back({TFindingKind::ReadBack, readable[same] + 1,
                          std::string("reading the new table back gives other texts from ") +
                              (linesFromCatalog_ ? "record " : "line ") +
                              std::to_string(readable[same] + 1) + " on",
                          TSeverity::Error});
    }
  } catch (const platform::FileError& error) {
    findings.push_back({TFindingKind::ReadBack, 0,
                        "reading the new table back fails: " + error.Reason(), TSeverity::Error});
  }
  return findings;
}

void TOpenTranslation::Save(const std::string& path, TProgress& progress) {
  const std::string shown = files_.Shown(path, false);
  platform::NamingTheFile("write", shown, [&] {
    // Bytes already encoded, as by SaveLosses, are written as they are, so the file holds just
    // what was read back there.
    if (encoded_) {
      files_.Write(path, *encoded_);
    } else {
      SaveStringTable(path, FileRecords, TrailerWords, LineOf(), progress, files_);
    }
  });
  // Not reached when the write throws, so the edits then still count as unsaved.
  MarkSaved();
}

void TOpenTranslation::MarkSaved() {
  WrittenOut();
  unsavedChanges_ = false;
  LastFindings.clear();
}

void TOpenTranslation::KeepUndo(bool keep) {
  keepUndo_ = keep;
  if (!keep) history_.Clear();
}

// Opens a change; Done must follow. It also discards what a change that threw before its Done left
// behind. The kept entries are copied only for a change of every line, since a change of single
// lines leaves them alone.
void TOpenTranslation::Begin(std::string what, bool every) {
  changing_ = true;
  touched_.clear();
  touchedEvery_ = every;
  step_.reset();
  if (!keepUndo_) return;
  step_.emplace();
  step_->name = std::move(what);
  step_->linesBefore = LineCount();
  step_->every = every;
  step_->fromCatalogBefore = linesFromCatalog_;
  if (every) step_->keptBefore = std::make_unique<TCatalogKept>(kept_);
}

// A copy of everything undo has to put back for one line. For a line that does not exist only
// `present` says so, and the rest stays at its defaults.
TLineState TOpenTranslation::StateNow(std::size_t i) const {
  TLineState state;
  state.present = i < LineCount();
  if (!state.present) return state;
  state.text = Line(i);
  state.marks = i < marks_.size() ? marks_[i] : 0;
  if (auto carried = carried_.find(i); carried != carried_.end()) {
    state.carried = std::make_unique<TCarried>(carried->second);
  }
  return state;
}

// Must be called before the line is altered. The line is noted even when no undo is kept, because
// the listeners are told from the same list; outside Begin and Done nothing is noted.
void TOpenTranslation::Touch(std::size_t i) {
  if (!changing_) return;
  touched_.push_back(static_cast<std::uint32_t>(i));
  if (step_) step_->changes.push_back({static_cast<std::uint32_t>(i), StateNow(i), {}});
}

void TOpenTranslation::Done() {
  changing_ = false;
  auto byLine = [](const TLineChange& a, const TLineChange& b) { return a.line < b.line; };
  auto sameLine = [](const TLineChange& a, const TLineChange& b) { return a.line == b.line; };
  if (step_ && (step_->every || !step_->changes.empty())) {
    // The first time a line was touched holds its state before the change.
    std::stable_sort(step_->changes.begin(), step_->changes.end(), byLine);
    // A line may be touched twice in one change: TakeEntry touches it and alters its notes, then
    // SetLine touches it again. The stable sort keeps the earlier state in front, and unique keeps
    // the front one.
    step_->changes.erase(std::unique(step_->changes.begin(), step_->changes.end(), sameLine),
                         step_->changes.end());
    // Filled in only now, when all the changes are made, so that Redo restores the final state of
    // the line.
    for (TLineChange& change : step_->changes) change.after = StateNow(change.line);
    step_->linesAfter = LineCount();
    step_->fromCatalogAfter = linesFromCatalog_;
    if (step_->every) step_->keptAfter = std::make_unique<TCatalogKept>(kept_);
    history_.Push(std::move(*step_));
  }
  step_.reset();
  TLinesChanged changed;
  changed.all = touchedEvery_;
  if (!changed.all) {
    std::sort(touched_.begin(), touched_.end());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    changed.lines = std::move(touched_);
  }
  // A vector that was moved from has no definite content, and a change of every line did not move
  // it at all. The listeners are told last, when the step is stored and a new change could begin.
  touched_.clear();
  linesChanged_.Emit(changed);
}

// Decides whether a restored line counts as an edit not yet written. Say "A" was edited to "B" and
// exported: undo brings back "A", which is not what was written, so the line gets kEdited; redo
// brings back "B", which is, so it does not. If the written state can no longer be known, the line
// counts as edited. The history must already stand at the step's other side.
std::uint8_t TOpenTranslation::MarksRestored(std::size_t i, const TLineState& state) const {
  const auto kept = static_cast<std::uint8_t>(state.marks & ~kEdited);
  const bool byHand = (state.marks & kEdited) != 0 || history_.WroteSinceClear();
  if (!byHand) return kept;
  bool lost = false;
  const TLineState* written = history_.WrittenStateOf(static_cast<std::uint32_t>(i), lost);
  // Undo and redo move every line together: a line no step since the write
  // changed is as written once the history stands there.
  const bool asWritten = !lost && (written == nullptr || (written->present == state.present &&
                                                          written->text == state.text &&
                                                          (written->marks & ~kEdited) == kept));
  return asWritten ? kept : static_cast<std::uint8_t>(kept | kEdited);
}

// Puts a saved state back without Touch, so that undoing is not itself recorded. The line must
// exist already; TakeStep sees to that.
void TOpenTranslation::Restore(std::size_t i, const TLineState& state) {
  const std::uint8_t marks = MarksRestored(i, state);
  lines_[i] = state.text;
  unsavedEdits_ += (marks & kEdited) != 0;
  unsavedEdits_ -= (marks_[i] & kEdited) != 0;
  marks_[i] = marks;
  if (state.carried) {
    carried_[i] = *state.carried;
  } else {
    carried_.erase(i);
  }
}

void TOpenTranslation::TakeStep(const TUndoStep& step, bool forward) {
  const std::size_t count = forward ? step.linesAfter : step.linesBefore;
  MakeLinesOwn();
  if (lines_.size() < count) {
    lines_.resize(count);
    marks_.resize(count, 0);
  }
  for (const TLineChange& change : step.changes) {
    const TLineState& state = forward ? change.after : change.before;
    if (state.present) Restore(change.line, state);
  }
  // Lines about to be cut off must leave the count of unsaved edits while their marks can still be
  // read.
  for (std::size_t i = count; i < lines_.size(); ++i) unsavedEdits_ -= (marks_[i] & kEdited) != 0;
  lines_.resize(count);
  marks_.resize(count);
  const std::unique_ptr<TCatalogKept>& kept = forward ? step.keptAfter : step.keptBefore;
  // Null for a step of single lines, which did not change the kept entries.
  if (kept) kept_ = *kept;
  linesFromCatalog_ = forward ? step.fromCatalogAfter : step.fromCatalogBefore;
  Changed();
  LastFindings.clear();
  TLinesChanged changed;
  changed.all = step.every;
  for (const TLineChange& change : step.changes) {
    // Done left the step's changes sorted and without duplicates, so this list is ascending, as
    // the binary search in TLinesChanged::Holds needs.
    if (!changed.all) changed.lines.push_back(change.line);
  }
  linesChanged_.Emit(changed);
}

// The history steps back first, because MarksRestored compares with the written state as seen from
// the new position. The step pointer is still used after that, so nothing may remove the step in
// between.
bool TOpenTranslation::Undo() {
  const TUndoStep* step = history_.ToUndo();
  if (step == nullptr) return false;
  history_.StepBack();
  TakeStep(*step, false);
  return true;
}

// The mirror of Undo: the history moves forward first, then the step's later states are put in
// place. Returns false when no undone step is left.
bool TOpenTranslation::Redo() {
  const TUndoStep* step = history_.ToRedo();
  if (step == nullptr) return false;
  history_.StepForward();
  TakeStep(*step, true);
  return true;
}
