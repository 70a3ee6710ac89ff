#include "textfile/csv.h"

#include <algorithm>
#include <optional>

#include "textfile/text_error.h"

std::string CsvQuoted(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  return out + "\"";
}

std::string CsvField(std::string_view utf8) {
  if (utf8.find_first_of(",;\t\"\r\n") == std::string_view::npos) return std::string(utf8);
  return CsvQuoted(utf8);
}

namespace {

// A field as read, where each of its bytes stood in the file, and where its
// text began.
struct TField {
  std::string utf8;
  TTextPlaces places;
  std::size_t startByte = 0, startLine = 0, startColumn = 0;
};

std::string Lowered(std::string_view text) {
  std::string lowered;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    lowered.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return lowered;
}

class TCsvReader {
 public:
  // `pairs`: a table of two columns, source and target, whose first row may
  // name them or be a row already; both in the code page or refused.
  TCsvReader(std::string_view bytes, const std::string& path, const TCodePage& codePage,
             bool pairs = false)
      : bytes_(bytes), path_(path), codePage_(codePage), pairs_(pairs) {}

  TCatalog Read() {
    if (ByteOrderMarkOf(bytes_) == TByteOrderMark::Utf8) position_ = 3;
    separator_ = Separator();
    std::vector<TField> row;
    bool header = true;
    while (position_ < bytes_.size()) {
      std::size_t rowLine = line_;
      if (!ReadRow(row)) break;
      bool empty = true;
      for (const TField& field : row) empty = empty && field.utf8.empty();
      if (empty) continue;  // an empty line, or a row of empty fields
      if (header) {
        header = false;
        if (Columns(row)) continue;
        if (!pairs_) {
          Problem(rowLine,
                  "the first row must name the columns: location, source and target (location "
                  "may be left out; other columns are not read)");
          break;
        }
        source_ = 0, target_ = 1;  // no names: the first row is one of the table's
      }
      Entry(row, rowLine);
    }
    if (!problems_.Empty()) throw TTextError(problems_);
    return std::move(catalog_);
  }

 private:
  // Excel's "sep=;" line, or the first of ',', ';' and a tab outside quotes
  // in the first row.
  char Separator() {
    std::string_view rest = bytes_.substr(position_);
    if (rest.size() >= 5 && Lowered(rest.substr(0, 4)) == "sep=" &&
        (rest.size() == 5 || rest[5] == '\r' || rest[5] == '\n')) {
      char named = rest[4];
      position_ += rest.find('\n') == std::string_view::npos ? rest.size() : rest.find('\n') + 1;
      ++line_;
      return named;
    }
    bool quoted = false;
    for (std::size_t i = position_; i < bytes_.size() && bytes_[i] != '\n'; ++i) {
      if (bytes_[i] == '"') quoted = !quoted;
      if (!quoted && (bytes_[i] == ',' || bytes_[i] == ';' || bytes_[i] == '\t')) return bytes_[i];
    }
    return ',';
  }

  // The columns the first row names; false when it names no source and target.
  bool Columns(const std::vector<TField>& row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      std::string name = Lowered(row[i].utf8);
      if (name == "location" && !location_) location_ = i;
      if (name == "source" && !source_) source_ = i;
      if (name == "target" && !target_) target_ = i;
      if (name == "fuzzy" && !fuzzy_) fuzzy_ = i;
      if (name == "context" && !context_) context_ = i;
      if ((name == "translator_comments" || name == "translatorcomments") && !comments_) {
        comments_ = i;
      }
    }
    if (source_ && target_) return true;
    location_ = source_ = target_ = fuzzy_ = comments_ = std::nullopt;
    return false;
  }

  void Problem(std::size_t line, const std::string& message) {
    problems_.Add(path_, line, 0, [&] { return message; });
  }

  // Reads one row up to its line end; false at the end of the file.
  bool ReadRow(std::vector<TField>& row) {
    row.assign(1, TField{});
    StartField(row.back());
    bool quoted = false, wasQuoted = false;
    while (position_ < bytes_.size()) {
      char c = bytes_[position_];
      TField& field = row.back();
      if (quoted) {
        if (c == '"') {
          if (position_ + 1 < bytes_.size() && bytes_[position_ + 1] == '"') {
            Put(field, '"');
            Advance();
          } else {
            quoted = false;
          }
          Advance();
          continue;
        }
        Put(field, c);
        Advance();
        continue;
      }
      if (c == '"' && field.utf8.empty() && !wasQuoted) {
        quoted = wasQuoted = true;
        Advance();
        StartField(field);
      } else if (c == separator_) {
        Advance();
        row.emplace_back();
        StartField(row.back());
        wasQuoted = false;
      } else if (c == '\r' && position_ + 1 < bytes_.size() && bytes_[position_ + 1] == '\n') {
        Advance();
      } else if (c == '\n') {
        Advance();
        return true;
      } else {
        Put(field, c);
        Advance();
      }
    }
    if (quoted) Problem(line_, "a quoted field is not closed before the end of the file");
    return !(row.size() == 1 && row[0].utf8.empty() && !wasQuoted);
  }

  void StartField(TField& field) {
    field.startByte = position_;
    field.startLine = line_;
    field.startColumn = column_;
  }

  void Put(TField& field, char c) {
    field.places.Add(field.utf8.size(), c, bytes_.data() + position_, [&] {
      return TPlace{line_, column_};
    });
    field.utf8.push_back(c);
  }

  void Advance() {
    TPlace next = TColumns(bytes_.substr(position_, 1), {line_, column_}).PlaceOf(1);
    line_ = next.line, column_ = next.column;
    ++position_;
  }

  // A field in the code page; `strict` reports what it cannot hold.
  std::string Converted(const TField& field, bool strict) {
    return ConvertNamingPlaces(
        field.utf8, codePage_, strict, path_, "a CSV table",
        [&](std::size_t i) { return field.places.PlaceOf(field.utf8, i); }, problems_);
  }

  void Entry(const std::vector<TField>& row, std::size_t line) {
    if (*source_ >= row.size() || *target_ >= row.size()) {
      Problem(line, "this row has " + Counted(row.size(), "field", "fields") +
                        ": it has no source or no target");
      return;
    }
    TEntry entry;
    if (location_ && *location_ < row.size()) {
      entry.locations = LocationsIn(row[*location_].utf8);
      for (const TLocation& place : entry.locations) entry.records.push_back(place.record);
    }
    const TField& target = row[*target_];
    entry.source = Converted(row[*source_], pairs_);
    entry.translation = Converted(target, true);
    entry.line = line;
    entry.translationByte = target.startByte;
    entry.translationLine = target.startLine;
    entry.translationColumn = target.startColumn;
    if (fuzzy_ && *fuzzy_ < row.size()) entry.fuzzy = IsFuzzy(row[*fuzzy_], line);
    if (comments_ && *comments_ < row.size()) entry.notes.comments = Lines(row[*comments_].utf8);
    if (context_ && *context_ < row.size() && !row[*context_].utf8.empty()) {
      entry.context = Converted(row[*context_], false);
    }
    catalog_.push_back(std::move(entry));
  }

  // A fuzzy cell: Translate Toolkit's True and False (and its 1, x, yes,
  // fuzzy), as a spreadsheet saves them (TRUE, ИСТИНА), or empty. Anything
  // else is refused: taken as approved, a guess would go into the game.
  bool IsFuzzy(const TField& cell, std::size_t line) {
    std::string value = Lowered(cell.utf8);
    for (const char* yes :
         {"true", "1", "x", "yes", "fuzzy", "\xD0\x98\xD0\xA1\xD0\xA2\xD0\x98\xD0\x9D\xD0\x90",
          "\xD0\xB8\xD1\x81\xD1\x82\xD0\xB8\xD0\xBD\xD0\xB0"}) {
      if (value == yes) return true;
    }
    for (const char* no : {"", "false", "0", "no", "\xD0\x9B\xD0\x9E\xD0\x96\xD0\xAC",
                           "\xD0\xBB\xD0\xBE\xD0\xB6\xD1\x8C"}) {
      if (value == no) return false;
    }
    Problem(line, "the fuzzy column holds '" + cell.utf8 +
                      "': write True (a guess, not used unless asked for) or False");
    return false;
  }

  static std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
      std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      if (line.ends_with('\r')) line.remove_suffix(1);
      lines.emplace_back(line);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
  }

  std::string_view bytes_;
  const std::string& path_;
  const TCodePage& codePage_;
  const bool pairs_;
  char separator_ = ',';
  std::size_t position_ = 0, line_ = 1, column_ = 1;
  std::optional<std::size_t> location_, source_, target_, fuzzy_, comments_, context_;
  TProblems problems_;
  TCatalog catalog_;
};

}  // namespace

namespace {

std::string CommentsCell(const TEntry& entry) {
  std::string comments;
  for (const std::string& comment : entry.notes.comments) {
    comments += (comments.empty() ? "" : "\n") + comment;
  }
  return comments;
}

// The kept obsolete entries a CSV can carry: those whose texts the code page
// holds, as a CSV is read in it.
std::vector<const TEntry*> ObsoleteRows(const TCatalog& catalog, const TCodePage& codePage) {
  std::vector<const TEntry*> rows;
  for (const TEntry& entry : catalog.kept.obsolete) {
    std::string bytes;
    std::vector<TCodePage::TBad> bad;
    codePage.FromUtf8(entry.source, bytes, bad);
    codePage.FromUtf8(entry.translation, bytes, bad);
    if (entry.context) codePage.FromUtf8(*entry.context, bytes, bad);
    if (bad.empty() && !entry.source.empty()) rows.push_back(&entry);
  }
  return rows;
}

}  // namespace

std::string WriteCsv(const std::string& table, const TCatalog& catalog, const TCodePage& codePage) {
  const std::vector<const TEntry*> obsolete = ObsoleteRows(catalog, codePage);
  const bool contexts = std::any_of(obsolete.begin(), obsolete.end(),
                                    [](const TEntry* entry) { return entry->context.has_value(); });
  std::string out =
      "\xEF\xBB\xBF\"location\",\"source\",\"target\",\"fuzzy\",\"translator_comments\"" +
      std::string(contexts ? ",\"context\"" : "") + "\r\n";
  const std::string noContext = contexts ? ",\"\"" : "";
  for (const TEntry& entry : catalog) {
    const std::string comments = CommentsCell(entry);
    for (std::uint32_t n : entry.records) {
      out += CsvQuoted(table + ":" + std::to_string(n)) + "," +
             CsvQuoted(codePage.ToUtf8(entry.source)) + "," +
             CsvQuoted(codePage.ToUtf8(entry.translation)) + "," +
             CsvQuoted(entry.fuzzy ? "True" : "False") + "," + CsvQuoted(comments) + noContext +
             "\r\n";
    }
  }
  // Rows for no record, so that a carry keeps them: a guess at most, should
  // their text come back.
  for (const TEntry* entry : obsolete) {
    out += "\"\"," + CsvQuoted(entry->source) + "," + CsvQuoted(entry->translation) + ",\"True\"," +
           CsvQuoted(CommentsCell(*entry)) +
           (contexts ? "," + CsvQuoted(entry->context.value_or("")) : std::string()) + "\r\n";
  }
  return out;
}

TCatalog ReadCsv(std::string_view bytes, const std::string& path, const TCodePage& codePage) {
  return TCsvReader(bytes, path, codePage).Read();
}

TCatalog ReadCsvPairs(std::string_view bytes, const std::string& path, const TCodePage& codePage) {
  return TCsvReader(bytes, path, codePage, true).Read();
}

TPlace CsvPlaceOf(std::string_view bytes, const TEntry& entry, std::size_t offset,
                  TPlaceCursor& cursor) {
  // The cell from its first character on: "" is one quote, a character of the
  // file (a letter with a combining mark that composes with it, too) is one
  // character of the code page.
  cursor.StartFor(entry, offset);
  TPlace& place = cursor.place;
  std::size_t& produced = cursor.produced;
  const bool quoted = entry.translationByte > 0 && bytes[entry.translationByte - 1] == '"';
  for (std::size_t& i = cursor.byte; i < bytes.size() && produced < offset;) {
    if (quoted && bytes[i] == '"') {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '"') break;
      i += 2;
      place.column += 2;
    } else if (bytes[i] == '\n') {
      ++i;
      ++place.line;
      place.column = 1;
    } else {
      std::size_t at = i;
      NextComposed(bytes, at);
      place = TColumns(bytes.substr(i, at - i), place).PlaceOf(at - i);
      i = at;
    }
    ++produced;
  }
  return place;
}

TWritten WriteCsvFile(const TExportTexts& texts, const TTextOptions& options) {
  return WriteCsv(texts.tableName, texts.Catalog(true), *options.codePage);
}

TCatalog ReadCsvFile(TBytes& bytes, const std::string& path, const TTextOptions& options,
                     TFindings&) {
  bytes = InUtf8(std::move(bytes), options.inputCodePage, path, "a CSV table");
  return ReadCsv(bytes, path, *options.codePage);
}
