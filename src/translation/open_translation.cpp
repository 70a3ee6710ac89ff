#include "translation/open_translation.h"

#include <algorithm>

#include "stringtable/reader.h"
#include "stringtable/record.h"
#include "stringtable/writer.h"

namespace {

// The record found first whose text is not the one meant for it, counted
// from 0, or `count` when every record carries its text.
std::size_t FirstDifferentRecord(std::string_view encoded, std::size_t count,
                                 const TTextOf& textOf) {
  std::size_t same = 0;
  bool differs = false;
  TNoProgress quiet;
  ScanStringTable(encoded, static_cast<std::uint32_t>(count), quiet, "the new table",
                  [&](const tkmrec& record) {
                    if (differs) return;
                    if (TextOf(encoded, record) != textOf(same)) {
                      differs = true;
                    } else {
                      ++same;
                    }
                  });
  return same;
}

}  // namespace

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
  store_.Clear();
  unsavedEdits_ = 0;
  linesFromCatalog_ = false;
  Changed();
  LastFindings.clear();
}

std::optional<TFinding> TOpenTranslation::MissingRecords(const std::string& askedFor) const {
  if (StringCount == kEveryRecord || RecordCount() >= StringCount) return std::nullopt;
  return TFinding{TFindingKind::RecordCount, 0,
                  "found " + std::to_string(RecordCount()) + " of the " +
                      Counted(StringCount, "record", "records") + " " + askedFor +
                      ": is this file of another kind?"};
}

void TOpenTranslation::MakeLinesOwn() {
  if (!lines_.empty() || RecordCount() == 0) return;
  lines_.reserve(RecordCount());
  for (std::size_t i = 0; i < RecordCount(); ++i) lines_.push_back(Source(i));
  marks_.assign(RecordCount(), 0);
}

void TOpenTranslation::SetLine(std::size_t i, std::string_view text, std::uint8_t marks,
                               bool kept) {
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
  unsavedEdits_ -= (marks_[i] & kEdited) != 0;
  marks_[i] = marks;
  Changed();
}

void TOpenTranslation::Edit(std::size_t i, std::string_view text) {
  SetLine(i, text, kSet | kEdited);
  LastFindings.clear();
}

TTextOf TOpenTranslation::LineOf() const {
  return [this](std::size_t i) { return Line(i); };
}

TImport TOpenTranslation::Import(const std::string& path, TTextFormat format,
                                 const TTextOptions& options) {
  const std::string shown = files_.Shown(path, true);
  TImportedTexts imported = platform::NamingTheFile("read", shown, [&] {
    return ImportTexts(
        format, files_.Read(path), shown, RecordCount(),
        [this](std::size_t i) { return Source(i); }, options);
  });
  TImport result;
  result.report = std::move(imported.report);
  result.findings = std::move(imported.findings);
  if (imported.positional) {
    const TLines& lines = imported.lines;
    const std::size_t records = RecordCount();
    std::string counted = "'" + shown + "' has " + Counted(lines.size(), "line", "lines") +
                          " for " + Counted(records, "string record", "string records") + ": ";
    if (lines.size() < records) {
      std::size_t kept = records - lines.size();
      result.findings.push_back({TFindingKind::LineCount, 0,
                                 counted + (kept == 1 ? "the last record keeps its text"
                                                      : "the last " + std::to_string(kept) +
                                                            " records keep their texts")});
    } else if (lines.size() > records) {
      std::size_t extra = lines.size() - records;
      result.findings.push_back(
          {TFindingKind::LineCount, 0,
           counted + (extra == 1 ? "the last line is not saved"
                                 : "the last " + std::to_string(extra) + " lines are not saved")});
    }
    // A line as it was read is no translation: it stays unmarked. The lines
    // are kept where the file was read, not copied.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      bool asRead = i < records && lines[i] == Source(i);
      if (!asRead || !lines_.empty()) SetLine(i, lines[i], asRead ? 0 : kSet, true);
    }
    result.linesFromTop = lines.size();
    store_.Adopt(std::move(imported.lines).ReleaseBytes());
    linesFromCatalog_ = false;
  } else {
    for (std::size_t i = 0; i < imported.translations.size(); ++i) {
      if (!imported.translations[i]) continue;
      SetLine(i, *imported.translations[i], kSet);
      result.records.push_back(static_cast<std::uint32_t>(i));
    }
    linesFromCatalog_ = true;
  }
  LastFindings = result.findings;
  return result;
}

TImport TOpenTranslation::ImportTable(const std::string& path, std::uint32_t count) {
  tkmfile table;
  tkmendrec trailer;
  TNoProgress quiet;
  LoadStringTable(path, count, table, trailer, quiet, files_);
  TImport result;
  for (std::size_t i = 0; i < std::min(table.Count(), RecordCount()); ++i) {
    if (table.Text(i) == Source(i)) continue;
    SetLine(i, table.Text(i), kSet);
    result.records.push_back(static_cast<std::uint32_t>(i));
  }
  linesFromCatalog_ = false;
  LastFindings.clear();
  return result;
}

void TOpenTranslation::Export(const std::string& path, TTextFormat format,
                              const TTextOptions& options) {
  const std::string shown = files_.Shown(path, false);
  TExportTexts texts;
  texts.tableName = files_.TableName(OpenedFileName);
  texts.count = RowOf(format).ByText() ? RecordCount() : LineCount();
  texts.sourceOf = [this](std::size_t i) { return Source(i); };
  texts.lineOf = LineOf();
  // A text and its line end never take more room than its string record.
  texts.sizeBound = lines_.empty() ? FileRecords.Bytes().size() : 0;
  platform::NamingTheFile("write", shown,
                          [&] { files_.Write(path, ExportTexts(format, texts, options)); });
  WrittenOut();
  LastFindings.clear();
}

void TOpenTranslation::WrittenOut() {
  for (std::uint8_t& mark : marks_) mark &= static_cast<std::uint8_t>(~kEdited);
  unsavedEdits_ = 0;
}

const std::string& TOpenTranslation::Encoded(TProgress& progress) {
  if (!encoded_) {
    encoded_ = platform::NamingTheFile("write", "the new table", [&] {
      return EncodeStringTable(FileRecords, TrailerWords, LineOf(), progress);
    });
  }
  return *encoded_;
}

std::string TOpenTranslation::LineName(std::size_t i) const {
  return (linesFromCatalog_ ? "the translation of record " : "line ") + std::to_string(i + 1);
}

TFindings TOpenTranslation::SaveLosses(TProgress& progress) {
  TFindings findings;
  if (lines_.empty()) return findings;  // every record as read: nothing can be lost
  bool changed = false;
  for (std::size_t i = 0; i < RecordCount(); ++i) {
    if (Line(i).data() == Source(i).data()) continue;  // as read, so as readable
    changed = true;
    std::string_view reason = UnreadableTextReason(Line(i));
    if (!reason.empty()) {
      findings.push_back({TFindingKind::Unreadable, i + 1,
                          LineName(i) + " " + std::string(reason) +
                              ": its string record will not be found when the file is read "
                              "again"});
    }
  }
  if (!changed) return findings;

  // The last word: read the new table back exactly as the file will be read.
  const std::string& encoded = Encoded(progress);
  try {
    std::size_t same = FirstDifferentRecord(encoded, RecordCount(), LineOf());
    if (same < RecordCount()) {
      findings.push_back({TFindingKind::ReadBack, same + 1,
                          std::string("reading the new table back gives other texts from ") +
                              (linesFromCatalog_ ? "record " : "line ") + std::to_string(same + 1) +
                              " on"});
    }
  } catch (const platform::FileError& error) {
    findings.push_back(
        {TFindingKind::ReadBack, 0, "reading the new table back fails: " + error.Reason()});
  }
  return findings;
}

void TOpenTranslation::Save(const std::string& path, TProgress& progress) {
  const std::string shown = files_.Shown(path, false);
  platform::NamingTheFile("write", shown, [&] {
    if (encoded_) {
      files_.Write(path, *encoded_);
    } else {
      SaveStringTable(path, FileRecords, TrailerWords, LineOf(), progress, files_);
    }
  });
  WrittenOut();
  LastFindings.clear();
}
