#include "textfile/csv.h"

#include <cctype>

#include "textfile/text_error.h"

namespace {

std::string Field(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  return out + "\"";
}

// A field as read, and where each of its bytes stood in the file.
struct TField {
  std::string utf8;
  std::vector<std::size_t> lines, columns;
};

class TCsvReader {
 public:
  TCsvReader(std::string_view bytes, const std::string& path, const TCodePage& codePage)
      : bytes_(bytes), path_(path), codePage_(codePage) {}

  TCatalog Read() {
    if (bytes_.starts_with("\xEF\xBB\xBF")) position_ = 3;
    separator_ = Separator();
    std::vector<TField> row;
    bool header = true;
    while (position_ < bytes_.size()) {
      std::size_t rowLine = line_;
      if (!ReadRow(row)) break;
      if (row.size() == 1 && row[0].utf8.empty()) continue;  // an empty line
      if (row.size() != 3) {
        Problem(rowLine, "a row needs three fields, location, source and target; this has " +
                             std::to_string(row.size()));
      } else if (header) {
        std::string first = row[0].utf8;
        for (char& c : first) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (first != "location")
          Problem(rowLine, "the first row must name the columns: location,source,target");
      } else {
        Entry(row, rowLine);
      }
      header = false;
    }
    if (!problems_.empty()) throw TTextError(problems_);
    return std::move(catalog_);
  }

 private:
  // The character after the first field of the first row: ',' or ';'.
  char Separator() const {
    bool quoted = false;
    for (std::size_t i = position_; i < bytes_.size() && bytes_[i] != '\n'; ++i) {
      if (bytes_[i] == '"') quoted = !quoted;
      if (!quoted && (bytes_[i] == ',' || bytes_[i] == ';')) return bytes_[i];
    }
    return ',';
  }

  void Problem(std::size_t line, const std::string& message) {
    problems_.push_back(path_ + ":" + std::to_string(line) + ": " + message);
  }

  // Reads one row up to its line end; false at the end of the file.
  bool ReadRow(std::vector<TField>& row) {
    row.assign(1, TField{});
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
      } else if (c == separator_) {
        row.emplace_back();
        wasQuoted = false;
        Advance();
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

  void Put(TField& field, char c) {
    field.utf8.push_back(c);
    field.lines.push_back(line_);
    field.columns.push_back(column_);
  }

  void Advance() {
    char c = bytes_[position_++];
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column_;
    }
  }

  // A field in the code page; `strict` reports what it cannot hold.
  std::string Converted(const TField& field, bool strict) {
    return ConvertNamingPlaces(
        field.utf8, codePage_, strict, path_, "a CSV table",
        [&](std::size_t i) {
          return TPlace{field.lines[i], field.columns[i]};
        },
        problems_);
  }

  void Entry(const std::vector<TField>& row, std::size_t line) {
    const std::string& location = row[0].utf8;
    TEntry entry;
    entry.context = location.substr(location.rfind(':') + 1);
    entry.source = Converted(row[1], false);
    entry.translation = Converted(row[2], true);
    entry.line = line;
    catalog_.push_back(std::move(entry));
  }

  std::string_view bytes_;
  const std::string& path_;
  const TCodePage& codePage_;
  char separator_ = ',';
  std::size_t position_ = 0, line_ = 1, column_ = 1;
  std::vector<std::string> problems_;
  TCatalog catalog_;
};

}  // namespace

std::string WriteCsv(const std::string& table, const TCatalog& catalog, const TCodePage& codePage) {
  std::string out = "\xEF\xBB\xBF\"location\",\"source\",\"target\"\r\n";
  for (const TEntry& entry : catalog) {
    for (std::uint32_t n : entry.records) {
      out += Field(table + ":" + std::to_string(n)) + "," + Field(codePage.ToUtf8(entry.source)) +
             "," + Field(codePage.ToUtf8(entry.translation)) + "\r\n";
    }
  }
  return out;
}

TCatalog ReadCsv(std::string_view bytes, const std::string& path, const TCodePage& codePage) {
  return TCsvReader(bytes, path, codePage).Read();
}

std::string WriteCsvFile(const TExportTexts& texts, const TTextOptions& options) {
  return WriteCsv(texts.tableName, BuildCatalog(texts.count, texts.sourceOf, texts.lineOf, true),
                  *options.codePage);
}

TCatalog ReadCsvFile(std::string_view bytes, const std::string& path, const TTextOptions& options,
                     TFindings&) {
  return ReadCsv(bytes, path, *options.codePage);
}
