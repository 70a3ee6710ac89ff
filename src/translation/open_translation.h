// The translation a person has open: the .cmp table read last, the working
// text of each of its records, marks of what set them, and what the last
// operation found. The window and kmcmp are two views of it: each gathers an
// operation's arguments (from dialogs or the command line), calls it and
// shows its findings; neither does a step of its own.
//
// The working lines: after Open, line i is record i's text as read (its
// source). An import or an edit replaces lines; a file of more lines than
// the table has records adds lines past them, which Export writes and Save
// does not. Before any Open there are no records, and an import only adds lines.
//
// Each record's translation has a state: untranslated, translated (by an
// import or an edit, even as its own source), or fuzzy (a guess, used only
// when asked for, else kept aside), with what its catalog entry carried
// (comments, flags, a previous source); and the last catalog imported leaves
// what it keeps beside its entries (header fields, obsolete entries). The
// catalogs exported write all of it again.
//
// Every change tells the views connected to OnLinesChanged which lines it
// changed. With KeepUndo on (the window's), each change a person makes is
// one step of undo: an edit, an import, a Replace all, a fuzzy line approved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_access.h"
#include "stringtable/model.h"
#include "stringtable/progress.h"
#include "textfile/findings.h"
#include "textfile/text_formats.h"
#include "translation/checks.h"
#include "translation/lines_changed.h"
#include "translation/text_store.h"
#include "translation/undo.h"

// What an import did.
struct TImport {
  std::string report;  // a catalog's: "translated T of M records; ..."; empty for lines
  // What reading the file found, a line count that differs, and what the
  // checks found in the lines it set, each named by its place in the file.
  TFindings findings;
  // The lines it set: the first `linesFromTop` (a file of lines), or those
  // `records` hold (a catalog), counted from 0.
  std::size_t linesFromTop = 0;
  std::vector<std::uint32_t> records;
  // The line of the file on which each record's new text stands, 0 where it
  // has none: for the checks of several tables at once. In 32 bits, as no
  // text file of 4 GiB is read, so that a large table's import keeps half the room.
  std::vector<std::uint32_t> lineOf;
  // The question before hand edits are replaced was answered No: nothing changed.
  bool declined = false;
};

// Asked before an import replaces lines edited by hand that no Save or
// Export has written, with how many it would change: false keeps them all.
using TMayReplaceEdits = std::function<bool(std::size_t edited)>;

// A line's new text, given by hand.
struct TNewText {
  std::size_t line;
  std::string text;
};

class TOpenTranslation {
 public:
  explicit TOpenTranslation(platform::TFileAccess& files = platform::NamedFiles())
      : files_(files) {}

  // What Open read; nothing else sets them.
  std::string OpenedFileName;     // the path last opened; empty until then
  std::uint32_t StringCount = 0;  // the record count asked of the reader (kEveryRecord: all)
  tkmfile FileRecords;            // the table: its bytes and string records
  tkmendrec TrailerWords;         // the words after its last string record (a view of it)

  // What the last operation found.
  TFindings LastFindings;

  // Reads the table `path` (LoadStringTable), looking for up to `count`
  // string records; the working lines become its texts, unmarked. Throws
  // platform::FileError; then nothing has changed.
  void Open(const std::string& path, std::uint32_t count, TProgress& progress);
  // Notes an Open that found no kind for its file's name: StringCount is all
  // ones, everything else as it was.
  void NoteUnknownKind() { StringCount = 0xFFFFFFFF; }
  // The warning that the table has fewer records than were asked for
  // ("found 842 of the 5063 records of treasure: ..."), `askedFor` telling
  // what asked ("of treasure"); none when it has them all or all were asked.
  std::optional<TFinding> MissingRecords(const std::string& askedFor) const;

  std::size_t RecordCount() const { return FileRecords.Count(); }
  std::size_t LineCount() const { return lines_.empty() ? RecordCount() : lines_.size(); }
  // Precondition for both: i below the count.
  std::string_view Line(std::size_t i) const { return lines_.empty() ? Source(i) : lines_[i]; }
  std::string_view Source(std::size_t i) const { return FileRecords.Text(i); }
  // True when line i, a record's, holds its source as read.
  bool IsAsRead(std::size_t i) const {
    // A line equal to its source is always kept as a view of it: its place tells.
    return lines_.empty() ||
           lines_[i].data() == FileRecords.Bytes().data() + FileRecords.Records()[i].start + 4;
  }
  // True when an import or an edit gave line i a text.
  bool IsSet(std::size_t i) const { return !marks_.empty() && (marks_[i] & kSet) != 0; }
  // True when edits were made that no Save or Export has written since.
  bool HasUnsavedEdits() const { return unsavedEdits_ != 0; }
  // True when the working lines (or their states) changed since the Open or
  // the last Save: the table's file does not hold them. An Export does not
  // save them; an undo back to what was saved is a change still.
  bool HasUnsavedChanges() const { return unsavedChanges_; }
  // True when line i was given its text (or its state) by hand, and no Save
  // or Export has written it since.
  bool IsEdited(std::size_t i) const { return i < marks_.size() && (marks_[i] & kEdited) != 0; }

  // Line i, a record's, takes `text` by hand: a translation, approved (no
  // longer fuzzy). Precondition: i < RecordCount().
  void Edit(std::size_t i, std::string_view text);
  // Translations take texts by hand as one step (a Replace all), each
  // staying fuzzy when it was: only the texts change; a line without a
  // translation in use is left as it is. `what` names the step ("replace
  // all"). Precondition: each line below RecordCount(), each once.
  void EditKeepingState(std::span<const TNewText> texts, const std::string& what);
  // Line i's fuzzy translation (used or kept aside) becomes translated as it
  // stands, approved by hand; false, and nothing done, when it is not fuzzy.
  bool MarkTranslated(std::size_t i);

  // The views' signal: after each change, the lines it changed; after a
  // Save or an Export, the lines it marked written (edited no longer), their
  // texts as they were.
  [[nodiscard]] TConnection OnLinesChanged(TLinesChangedListener listener) {
    return linesChanged_.Connect(std::move(listener));
  }

  // Undo and redo of the changes made (off until asked, as kmcmp needs
  // none; turning it off forgets every step). Open forgets them too. A line
  // that undo or redo sets counts as edited and unsaved (IsEdited) when it
  // is left other than the last Save or Export wrote it (or Open read it),
  // and either a hand edit gave that state or a Save or Export was made.
  // Levels are as many as there is room for (undo.h).
  void KeepUndo(bool keep);
  bool CanUndo() const { return history_.ToUndo() != nullptr; }
  bool CanRedo() const { return history_.ToRedo() != nullptr; }
  // What an undo or a redo would take back or make again: "edit of line 5",
  // "import of 'a.po'", "replace all"; "" when there is none.
  std::string UndoName() const { return CanUndo() ? history_.ToUndo()->name : ""; }
  std::string RedoName() const { return CanRedo() ? history_.ToRedo()->name : ""; }
  // Changes with each step of undo done (not by an undo or a redo): for
  // the order of steps across several tables.
  std::size_t StepsMade() const { return history_.Made(); }
  // How many steps undo can take back now.
  std::size_t UndoCount() const { return history_.Done(); }
  // False, and nothing done, when there is no step to undo (redo).
  bool Undo();
  bool Redo();
  // True when line i is a record's that no edit or import has given a
  // translation in use. A translation equal to its source is one ("007" for
  // "007"); a fuzzy one not used is none.
  bool IsUntranslated(std::size_t i) const { return i < RecordCount() && !IsSet(i); }
  // The state of record i's translation, as a catalog written now holds it:
  // translated, fuzzy (used or kept aside, with what its entry carried), or
  // untranslated. Precondition: i < RecordCount().
  TRecordState StateOf(std::size_t i) const;
  // The first untranslated line after line `after`, going round past the
  // last (`after` itself last of all); none when every line is translated.
  std::optional<std::size_t> NextUntranslated(std::size_t after) const;
  // The first line after `after`, going round, whose text or source holds
  // `what` (in `codePage`); without `matchCase`, in either case of its letters.
  std::optional<std::size_t> Find(std::string_view what, bool matchCase, std::size_t after,
                                  const TCodePage& codePage) const;
  // Why line i with `text` would lose its record on the next Open ("line 3
  // is empty: its string record will not be found..."), or "" when it would not.
  std::string WouldBeLost(std::size_t i, std::string_view text) const;

  // Reads the text file `path` as `format` and sets the lines it gives: line
  // i from the top for a file of lines, the lines of the records a catalog
  // translates; then runs the checks on those it changed. Throws
  // platform::FileError or TTextError; then nothing has changed. When it
  // would change hand edits, `mayReplace` (when given) is asked first.
  TImport Import(const std::string& path, TTextFormat format, const TTextOptions& options,
                 const TCheckOptions& checks = {}, const TMayReplaceEdits& mayReplace = {});
  // Takes the translation a translated table `path` holds, read with up to
  // `count` records. With `original`, the table it was translated from,
  // record i of the one is the translation of record i of the other, carried
  // to this table by text as a catalog is; the two must have one record
  // count. Without, `path` must have this table's record count, and each of
  // its texts is for the record of its number. Throws platform::FileError
  // for counts that differ; then nothing has changed.
  TImport ImportTable(const std::string& path, std::uint32_t count,
                      const std::string& original = "");

  // The longest text of the table as read: the length check's limit when
  // the check options give none.
  std::size_t LongestSource() const;
  // What the checks find in `text` as the translation of record i, the
  // length check against the table's longest text unless `checks` give one.
  std::vector<TProblem> CheckText(std::size_t i, std::string_view text,
                                  const TCheckOptions& checks) const;
  // What the checks find in the working lines that differ from their sources
  // (of `records`, or of every record and then across the whole table), without places.
  TFindings Check(const TCheckOptions& checks,
                  const std::vector<std::size_t>* records = nullptr) const;
  // The number of records untranslated (IsUntranslated).
  std::size_t UntranslatedCount() const;
  // Makes fuzzy each translation in which a check finds an error, the
  // findings written beside it, so that no catalog written holds it as
  // approved; a warning for each. The translations stay.
  TFindings FuzzyWhereChecksFail(const TCheckOptions& checks);
  // What a catalog written now holds: "translated T of M records; U
  // untranslated; F fuzzy; O obsolete entries".
  std::string CatalogReport() const;
  // What the last catalog imported keeps beside its entries for records.
  const TCatalogKept& Kept() const { return kept_; }

  // Writes the working lines to `path` as `format`: a format of lines writes
  // every line, a catalog the records' sources with their lines as
  // translations. A name ending .cmp, a table's, is refused (FileError).
  void Export(const std::string& path, TTextFormat format, const TTextOptions& options);

  // What a Save would lose: each line whose record the reader would not find
  // again, and which records it would shift (warnings), and, as an error,
  // when reading the new table back gives other records or texts than those.
  TFindings SaveLosses(TProgress& progress);
  // Writes the table with the working lines as its records' texts
  // (SaveStringTable): every word and every unchanged record as read.
  void Save(const std::string& path, TProgress& progress);
  // What a Save writes now, encoded once per change (for writing several
  // tables all or none), and the marks a Save leaves, for bytes written so.
  const std::string& SaveBytes(TProgress& progress) { return Encoded(progress); }
  void MarkSaved();

 private:
  // kFuzzy: its translation is fuzzy, used (with kSet) or kept aside for
  // the catalogs written (in carried_).
  enum : std::uint8_t { kSet = 1, kEdited = 2, kFuzzy = 4 };

  // The lines as views of their own (of the sources, and then of store_),
  // with a mark each, from the first change on.
  void MakeLinesOwn();
  // `kept`: the text lies in store_ already. A translation not marked fuzzy
  // ends what made the record fuzzy.
  void SetLine(std::size_t i, std::string_view text, std::uint8_t marks, bool kept = false);
  // Record i takes the state of the entry it took in a catalog import.
  void TakeEntry(std::size_t i, const TImportedTexts& imported, TImport& result,
                 const TCheckOptions& checks, const std::string& shown);
  void ImportLines(TImportedTexts& imported, TImport& result, const TCheckOptions& checks,
                   const std::string& shown);
  void ImportCatalog(TImportedTexts& imported, TImport& result, const TCheckOptions& checks,
                     const std::string& shown);
  // The first `count` kept obsolete entries (the file's own) whose text a
  // record without an entry holds again: their translations become those
  // records' fuzzy ones (never used in a table, as obsolete ones are not),
  // and they obsolete no longer.
  void ReviveObsolete(const std::vector<std::int32_t>& entryOf, const TCodePage& codePage,
                      std::size_t count);
  // False when no free record holds `entry`'s text, or the code page cannot hold it.
  bool Revive(const TEntry& entry,
              std::unordered_map<std::string_view, std::vector<std::size_t>>& freeRecordsOf,
              const TCodePage& codePage);
  void Changed() {
    encoded_.reset();
    unsavedChanges_ = true;
  }
  // A change begins: its lines are remembered as they were, for undo and for
  // the views, until Done tells them. `every`: the views are told all lines.
  void Begin(std::string what, bool every = false);
  // Line i is about to change (once or more in a change).
  void Touch(std::size_t i);
  void Done();
  TLineState StateNow(std::size_t i) const;
  // Line i takes `state`, left by an undo or a redo.
  void Restore(std::size_t i, const TLineState& state);
  // The marks line i takes with `state`: edited when it stays unwritten.
  std::uint8_t MarksRestored(std::size_t i, const TLineState& state) const;
  void TakeStep(const TUndoStep& step, bool forward);
  TTextOf LineOf() const;
  // The table's bytes with the working lines, encoded once per change.
  const std::string& Encoded(TProgress& progress);
  void WrittenOut();
  // How many lines edited by hand and not written since `imported` would change.
  std::size_t EditsReplacedBy(const TImportedTexts& imported) const;
  // "line 5" or "the translation of record 5", as the last import gave lines.
  std::string LineName(std::size_t i) const;
  // What the checks find in line i, placed by `placeOf` in `file` when given.
  void CheckLine(std::size_t i, const TCheckOptions& checks, TFindings& findings,
                 const TImportedTexts* placed = nullptr, const std::string& file = "") const;
  // What the checks of the whole table find among the records given a
  // translation, each told at the first record it names, placed on its line
  // of `placed` when given.
  void CheckWholeTable(const TCheckOptions& checks, TFindings& findings,
                       const TImportedTexts* placed = nullptr, const std::string& file = "") const;
  // The checks of the whole table after a catalog's import, and its lines in result.lineOf.
  void FinishImport(const TImportedTexts& imported, TImport& result, const TCheckOptions& checks,
                    const std::string& shown) const;
  // The longest source, for the length check: worked out once a check needs it.
  mutable std::optional<std::size_t> longestSource_;

  platform::TFileAccess& files_;
  std::vector<std::string_view> lines_;                // empty: every line is its source
  std::vector<std::uint8_t> marks_;                    // as lines_
  std::unordered_map<std::size_t, TCarried> carried_;  // of the records whose entries carried some
  TCatalogKept kept_;  // what the last catalog imported keeps beside its entries for records
  TTextStore store_;
  std::size_t unsavedEdits_ = 0;
  bool unsavedChanges_ = false;
  bool linesFromCatalog_ = false;  // the last import was of a catalog
  std::optional<std::string> encoded_;
  TLinesChangedSignal linesChanged_;
  bool keepUndo_ = false;
  TUndoHistory history_;
  // The change being made: its lines, and with undo kept, its step.
  std::vector<std::uint32_t> touched_;
  std::optional<TUndoStep> step_;
  bool touchedEvery_ = false;
  bool changing_ = false;
};
