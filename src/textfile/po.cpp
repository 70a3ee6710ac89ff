#include "textfile/po.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "textfile/text_error.h"

namespace {

std::string Quoted(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

// "2026-12-23 18:33+0000", as gettext dates its files.
std::string PoDate(std::int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &time);
#else
  gmtime_r(&time, &utc);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
  return text;
}

// "#: " lines listing the references, wrapped before 80 columns as gettext does.
void AppendReferences(std::string& out, const std::string& table,
                      const std::vector<std::uint32_t>& records) {
  std::string line = "#:";
  for (std::uint32_t n : records) {
    std::string reference = " " + table + ":" + std::to_string(n);
    if (line.size() > 2 && line.size() + reference.size() > 79) {
      out += line + "\n";
      line = "#:";
    }
    line += reference;
  }
  out += line + "\n";
}

// Reads a PO file line by line. Strings are unescaped as they come, and each
// of their bytes remembers the column it came from, so that a character that
// cannot be converted can be named where it stands.
class TPoReader {
 public:
  TPoReader(std::string_view bytes, const std::string& path, const TCodePage& codePage,
            TFindings& findings)
      : bytes_(bytes), path_(path), codePage_(codePage), findings_(findings) {}

  TCatalog Read() {
    if (bytes_.starts_with("\xEF\xBB\xBF")) bytes_.remove_prefix(3);
    while (NextLine()) {
      std::string_view line = Trimmed(line_);
      if (line.empty()) {
        FinishEntry();
      } else if (line.starts_with("#~")) {
        FinishEntry();  // an obsolete entry: not used
      } else if (line.starts_with("#")) {
        if (seen_ != 0) FinishEntry();  // comments begin the next entry
        if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) fuzzy_ = true;
      } else if (line.starts_with("\"")) {
        if (target_ == nullptr) {
          Problem(lineNumber_, "a string belongs to no keyword");
        } else {
          AppendString(line, *target_);
        }
      } else {
        Keyword(line);
      }
    }
    FinishEntry();
    if (!problems_.empty()) throw TTextError(InFileOrder(problems_));
    return std::move(catalog_);
  }

 private:
  // Text of the file, with the columns of its bytes.
  struct TPiece {
    std::string utf8;
    std::vector<std::size_t> lines, columns;  // of each byte
  };

  bool NextLine() {
    if (position_ >= bytes_.size()) return false;
    std::size_t end = bytes_.find('\n', position_);
    if (end == std::string_view::npos) end = bytes_.size();
    line_ = bytes_.substr(position_, end - position_);
    if (line_.ends_with('\r')) line_.remove_suffix(1);
    position_ = end + 1;
    ++lineNumber_;
    return true;
  }

  static std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  }

  // The 1-based column, in characters, of `at` in the current line.
  std::size_t ColumnOf(const char* at) const {
    std::size_t column = 1;
    for (const char* p = line_.data(); p < at; ++p) {
      if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++column;
    }
    return column;
  }

  // "FILE:LINE[:COLUMN]: ..." sorted by line and column; an entry's
  // characters are looked at once it is complete, after its later lines.
  std::vector<std::string> InFileOrder(std::vector<std::string> problems) const {
    auto place = [this](const std::string& problem) {
      std::size_t line = 0, column = 0;
      std::sscanf(problem.c_str() + path_.size(), ":%zu:%zu", &line, &column);
      return std::pair(line, column);
    };
    std::stable_sort(
        problems.begin(), problems.end(),
        [&](const std::string& a, const std::string& b) { return place(a) < place(b); });
    return problems;
  }

  void Problem(std::size_t line, const std::string& message) {
    problems_.push_back(path_ + ":" + std::to_string(line) + ": " + message);
  }

  enum Part { kContext = 1, kId = 2, kPlural = 4, kString = 8 };

  // A line that begins with a keyword: msgctxt, msgid, msgid_plural, msgstr[N].
  void Keyword(std::string_view line) {
    std::size_t space = line.find_first_of(" \t");
    std::string_view word = line.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? "" : Trimmed(line.substr(space));
    const std::string quoted = "'" + std::string(word) + "'";
    target_ = nullptr;
    if (word == "msgctxt" || word == "msgid") {
      if ((seen_ & kString) != 0) {
        FinishEntry();  // the next entry begins
      } else if (word == "msgctxt" ? seen_ != 0 : (seen_ & kId) != 0) {
        Problem(lineNumber_, quoted + " comes out of its place in an entry");
      }
    } else if (word == "msgid_plural" || word.starts_with("msgstr")) {
      if ((seen_ & kId) == 0) Problem(lineNumber_, quoted + " without a 'msgid' before it");
    } else {
      Problem(lineNumber_, quoted + " is no keyword of a PO file");
      return;
    }
    if (seen_ == 0) entryLine_ = lineNumber_;
    if (word == "msgctxt") {
      seen_ |= kContext;
      target_ = &context_;
    } else if (word == "msgid") {
      seen_ |= kId;
      target_ = &id_;
    } else if (word == "msgid_plural") {
      seen_ |= kPlural;
      target_ = &plural_;
    } else {
      seen_ |= kString;
      target_ = word == "msgstr" || word == "msgstr[0]" ? &string_ : &ignored_;
    }
    if (!rest.starts_with("\"")) {
      Problem(lineNumber_, quoted + " is not followed by a string in quotes");
      return;
    }
    AppendString(rest, *target_);
  }

  // Appends the string in quotes that `text` (part of the current line) holds.
  void AppendString(std::string_view text, TPiece& piece) {
    if (text.size() < 2 || !text.ends_with('"')) {
      Problem(lineNumber_, "a string is not closed by '\"' at the end of its line");
      return;
    }
    const char* p = text.data() + 1;
    const char* end = text.data() + text.size() - 1;
    auto put = [&](char c, const char* from) {
      piece.utf8.push_back(c);
      piece.lines.push_back(lineNumber_);
      piece.columns.push_back(ColumnOf(from));
    };
    while (p < end) {
      const char* at = p;
      if (*p == '"') {
        Problem(lineNumber_, "a '\"' inside a string must be written \\\"");
        return;
      }
      if (*p != '\\') {
        put(*p++, at);
        continue;
      }
      if (++p == end) {
        Problem(lineNumber_, "a string ends in a lone '\\'");
        return;
      }
      char c = *p++;
      switch (c) {
        case 'n':
          put('\n', at);
          break;
        case 't':
          put('\t', at);
          break;
        case 'r':
          put('\r', at);
          break;
        case 'a':
          put('\a', at);
          break;
        case 'b':
          put('\b', at);
          break;
        case 'f':
          put('\f', at);
          break;
        case 'v':
          put('\v', at);
          break;
        case '\\':
        case '"':
        case '\'':
        case '?':
          put(c, at);
          break;
        case 'x': {
          int value = 0, digits = 0;
          while (p < end && std::isxdigit(static_cast<unsigned char>(*p)) && digits < 2) {
            value =
                value * 16 +
                (std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (*p | 0x20) - 'a' + 10);
            ++p, ++digits;
          }
          if (digits == 0) Problem(lineNumber_, "'\\x' is not followed by a hexadecimal digit");
          put(static_cast<char>(value), at);
          break;
        }
        default:
          if (c >= '0' && c <= '7') {
            int value = c - '0', digits = 1;
            while (p < end && *p >= '0' && *p <= '7' && digits < 3)
              value = value * 8 + (*p++ - '0'), ++digits;
            put(static_cast<char>(value), at);
          } else {
            Problem(lineNumber_, std::string("'\\") + c + "' is no escape of a PO string");
          }
      }
    }
  }

  // A piece in the code page; `strict` reports what it cannot hold.
  std::string Converted(const TPiece& piece, bool strict) {
    return ConvertNamingPlaces(
        piece.utf8, codePage_, strict, path_, "a PO file",
        [&](std::size_t i) {
          return TPlace{piece.lines[i], piece.columns[i]};
        },
        problems_);
  }

  void FinishEntry() {
    if (seen_ != 0) {
      if ((seen_ & kId) == 0) {
        // told where its msgstr or msgid_plural came
      } else if ((seen_ & kString) == 0) {
        Problem(entryLine_, "an entry needs a 'msgstr' after its 'msgid'");
      } else if ((seen_ & kPlural) != 0) {
        findings_.push_back({TFindingKind::Skipped, entryLine_,
                             path_ + ":" + std::to_string(entryLine_) +
                                 ": a plural entry (msgid_plural) is skipped: a table's texts "
                                 "have no plural forms"});
      } else if (id_.utf8.empty() && (seen_ & kContext) == 0) {
        Header();
      } else {
        TEntry entry;
        if ((seen_ & kContext) != 0) entry.context = Converted(context_, false);
        entry.source = Converted(id_, false);
        entry.translation = Converted(string_, true);
        entry.fuzzy = fuzzy_;
        entry.line = entryLine_;
        catalog_.push_back(std::move(entry));
      }
    }
    seen_ = 0;
    fuzzy_ = false;
    target_ = nullptr;
    context_ = id_ = plural_ = string_ = ignored_ = {};
  }

  // The header: only its character set matters, which must be UTF-8.
  void Header() {
    const std::string& fields = string_.utf8;
    std::size_t at = fields.find("charset=");
    if (at == std::string::npos) return;
    std::string charset = fields.substr(at + 8, fields.find_first_of(" ;\n", at + 8) - at - 8);
    for (char& c : charset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A template straight from xgettext says CHARSET: nothing was chosen yet.
    if (charset != "utf-8" && charset != "utf8" && charset != "charset") {
      Problem(entryLine_, "the catalog is in " + charset +
                              "; PO files are read as UTF-8 only (msgconv --to-code=UTF-8 "
                              "converts one)");
    }
  }

  std::string_view bytes_;
  const std::string& path_;
  const TCodePage& codePage_;
  TFindings& findings_;
  std::size_t position_ = 0, lineNumber_ = 0;
  std::string_view line_;
  std::vector<std::string> problems_;
  TCatalog catalog_;

  int seen_ = 0;  // the parts of the entry read so far
  bool fuzzy_ = false;
  std::size_t entryLine_ = 0;
  TPiece context_, id_, plural_, string_, ignored_;
  TPiece* target_ = nullptr;  // where a continued string goes
};

}  // namespace

std::string WritePo(const TPoHeader& header, const TCatalog& catalog, const TCodePage& codePage,
                    bool templateOnly) {
  const std::string date = PoDate(header.created);
  std::string out =
      "msgid \"\"\nmsgstr \"\"\n"
      "\"Project-Id-Version: " +
      header.project +
      "\\n\"\n"
      "\"POT-Creation-Date: " +
      date +
      "\\n\"\n"
      "\"PO-Revision-Date: " +
      date +
      "\\n\"\n"
      "\"Last-Translator: \\n\"\n"
      "\"Language-Team: \\n\"\n"
      "\"Language: " +
      header.language +
      "\\n\"\n"
      "\"MIME-Version: 1.0\\n\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Content-Transfer-Encoding: 8bit\\n\"\n"
      "\"X-Generator: " +
      header.generator + "\\n\"\n";
  for (const TEntry& entry : catalog) {
    out += "\n";
    AppendReferences(out, header.project, entry.records);
    if (entry.fuzzy) out += "#, fuzzy\n";
    if (entry.context) out += "msgctxt " + Quoted(codePage.ToUtf8(*entry.context)) + "\n";
    out += "msgid " + Quoted(codePage.ToUtf8(entry.source)) + "\n";
    out += "msgstr " + Quoted(templateOnly ? "" : codePage.ToUtf8(entry.translation)) + "\n";
  }
  return out;
}

TCatalog ReadPo(std::string_view bytes, const std::string& path, const TCodePage& codePage,
                TFindings& findings) {
  return TPoReader(bytes, path, codePage, findings).Read();
}

namespace {

std::string WritePoOf(const TExportTexts& texts, const TTextOptions& options, bool templateOnly) {
  TCatalog catalog = BuildCatalog(texts.count, texts.sourceOf,
                                  templateOnly ? texts.sourceOf : texts.lineOf, options.perRecord);
  TPoHeader header{texts.tableName, options.language, options.generator, options.created};
  return WritePo(header, catalog, *options.codePage, templateOnly);
}

}  // namespace

std::string WritePoFile(const TExportTexts& texts, const TTextOptions& options) {
  return WritePoOf(texts, options, false);
}

std::string WritePotFile(const TExportTexts& texts, const TTextOptions& options) {
  return WritePoOf(texts, options, true);
}

TCatalog ReadPoFile(std::string_view bytes, const std::string& path, const TTextOptions& options,
                    TFindings& findings) {
  return ReadPo(bytes, path, *options.codePage, findings);
}
