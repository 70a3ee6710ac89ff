#include "textfile/po.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <optional>
#include <set>
#include <stdexcept>

#include "textfile/printf_format.h"
#include "textfile/text_error.h"

namespace {

// The value of "charset=" in a header's fields, lower-cased.
std::optional<std::string> CharsetIn(std::string_view fields) {
  std::size_t at = fields.find("charset=");
  if (at == std::string_view::npos) return std::nullopt;
  std::string charset(fields.substr(at + 8, fields.find_first_of(" ;\n\\\"", at + 8) - at - 8));
  for (char& c : charset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return charset;
}

// UTF-8, or ASCII (a part of it). A UTF-16 file is read only with its
// byte order mark, and is UTF-8 by the time its header is looked at.
bool IsUtf8Charset(std::string_view charset) {
  return charset == "utf-8" || charset == "utf8" || charset == "ascii" || charset == "us-ascii" ||
         charset.starts_with("utf-16");
}

// A header's charset, and the line it is named on.
struct THeaderCharset {
  std::string charset;
  std::size_t line = 0;
};

// The charset the header names, read before the file is: its entries are in
// it. The header is the first entry, of msgid "" and no context; comments
// (an obsolete "#~ msgid" too) are none. A template straight from xgettext
// names "CHARSET", nothing chosen yet: none.
std::optional<THeaderCharset> HeaderCharset(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  enum { kBefore, kId, kString } part = kBefore;
  std::size_t number = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    std::string_view line = bytes.substr(at, end - at);
    at = end + 1, ++number;
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (part == kBefore && (line.empty() || line.starts_with('#'))) continue;
    std::string_view word = line.substr(0, line.find_first_of(" \t\""));
    std::string_view rest = line.substr(word.size());
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    if (part == kBefore && word == "msgid" && rest == "\"\"") {
      part = kId;
    } else if (part == kId && word.empty() && line.starts_with('"')) {
      if (line != "\"\"") return std::nullopt;  // msgid "" "text": a text's entry
    } else if (part == kId && word == "msgstr" && rest.starts_with('"')) {
      part = kString;
    } else if (part != kString || !word.empty() || !line.starts_with('"')) {
      return std::nullopt;  // no header, or one that names no charset
    }
    std::optional<std::string> charset = CharsetIn(rest);
    if (part == kString && charset && *charset != "charset") {
      return THeaderCharset{*charset, number};
    }
  }
  return std::nullopt;
}

// A string in quotes, escaped as the C language does; a line break inside
// it also ends the file's line, as gettext writes them. Byte 4 separates a
// context in the files msgfmt makes, so no PO string may hold it: throws
// std::invalid_argument for it.
std::string Quoted(std::string_view utf8) {
  std::string out = "\"";
  bool broken = false;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    char c = utf8[i];
    switch (c) {
      case '"':
      case '\\':
        out += {'\\', c};
        break;
      case '\n':
        out += "\\n";
        if (i + 1 < utf8.size()) out += "\"\n\"", broken = true;
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\v':
        out += "\\v";
        break;
      case '\x04':
        throw std::invalid_argument("byte 0x04, which a PO file cannot carry");
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char octal[8];
          std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(c));
          out += octal;
        } else {
          out.push_back(c);
        }
    }
  }
  out += '"';
  // Several lines begin with an empty one, as gettext writes them.
  return broken ? std::string("\"\"\n").append(out) : out;
}

// A table's name in a header field or a reference, where a control byte
// would end the field or the line: each is a '?'.
std::string Named(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return out;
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
    std::string reference = " " + Named(table) + ":" + std::to_string(n);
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
      : bytes_(bytes),
        origin_(bytes.data()),
        path_(path),
        codePage_(codePage),
        findings_(findings) {}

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
          Problem(lineNumber_, "a string belongs to no keyword", line.data());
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

  // A problem at `line`, and at the column of `at` in the current line when given.
  void Problem(std::size_t line, const std::string& message, const char* at = nullptr) {
    problems_.push_back(path_ + ":" + std::to_string(line) +
                        (at != nullptr ? ":" + std::to_string(ColumnOf(at)) : std::string()) +
                        ": " + message);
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
        Problem(lineNumber_, quoted + " comes out of its place in an entry", word.data());
      }
    } else if (word == "msgid_plural" || word.starts_with("msgstr")) {
      if ((seen_ & kId) == 0) {
        Problem(lineNumber_, quoted + " without a 'msgid' before it", word.data());
      } else if (!translations_.insert(std::string(word)).second) {
        // msgfmt's syntax error: the strings would join into one translation.
        Problem(lineNumber_, "a second " + quoted + " in one entry: an entry has one", word.data());
      } else if (word.starts_with("msgstr[") && (seen_ & kPlural) == 0) {
        Problem(lineNumber_, quoted + " without a 'msgid_plural' before it: write 'msgstr'",
                word.data());
      }
    } else {
      Problem(lineNumber_, quoted + " is no keyword of a PO file", word.data());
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
      if (target_ == &string_ && rest.starts_with("\"")) {
        translationByte_ = static_cast<std::size_t>(rest.data() + 1 - origin_);
        translationLine_ = lineNumber_;
        translationColumn_ = ColumnOf(rest.data() + 1);
      }
    }
    if (!rest.starts_with("\"")) {
      Problem(lineNumber_, quoted + " is not followed by a string in quotes",
              rest.empty() ? word.data() + word.size() : rest.data());
      return;
    }
    AppendString(rest, *target_);
  }

  // Appends the string in quotes that `text` (part of the current line) holds.
  void AppendString(std::string_view text, TPiece& piece) {
    if (text.size() < 2 || !text.ends_with('"')) {
      Problem(lineNumber_, "a string is not closed by '\"' at the end of its line", text.data());
      return;
    }
    const char* p = text.data() + 1;
    const char* end = text.data() + text.size() - 1;
    // Columns counted on from the string's start, once for the whole line.
    const char* counted = p;
    std::size_t column = ColumnOf(p);
    auto put = [&](char c, const char* from) {
      for (; counted < from; ++counted) {
        if ((static_cast<unsigned char>(*counted) & 0xC0) != 0x80) ++column;
      }
      piece.utf8.push_back(c);
      piece.lines.push_back(lineNumber_);
      piece.columns.push_back(column);
    };
    while (p < end) {
      const char* at = p;
      if (*p == '"') {
        Problem(lineNumber_, "a '\"' inside a string must be written \\\"", p);
        return;
      }
      if (*p != '\\') {
        put(*p++, at);
        continue;
      }
      if (++p == end) {
        Problem(lineNumber_, "a string ends in a lone '\\'", at);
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
          if (digits == 0) {
            Problem(lineNumber_, "'\\x' is not followed by a hexadecimal digit", at);
          }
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
            Problem(lineNumber_, std::string("'\\") + c + "' is no escape of a PO string", at);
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
        findings_.push_back({TFindingKind::Told, entryLine_,
                             path_ + ":" + std::to_string(entryLine_) +
                                 ": a plural entry (msgid_plural) is skipped: a table's texts "
                                 "have no plural forms"});
      } else if (id_.utf8.empty() && (seen_ & kContext) == 0) {
        // The header: its charset was read before the file (ReadPoFile).
      } else {
        TEntry entry;
        if ((seen_ & kContext) != 0) entry.context = Converted(context_, false);
        entry.source = Converted(id_, false);
        entry.translation = Converted(string_, true);
        entry.fuzzy = fuzzy_;
        entry.line = entryLine_;
        entry.translationByte = translationByte_;
        entry.translationLine = translationLine_;
        entry.translationColumn = translationColumn_;
        catalog_.push_back(std::move(entry));
      }
    }
    seen_ = 0;
    translations_.clear();
    fuzzy_ = false;
    target_ = nullptr;
    context_ = id_ = plural_ = string_ = ignored_ = {};
  }

  std::string_view bytes_;
  const char* origin_;  // the file's first byte, a byte order mark's if it has one
  const std::string& path_;
  const TCodePage& codePage_;
  TFindings& findings_;
  std::size_t position_ = 0, lineNumber_ = 0;
  std::string_view line_;
  std::vector<std::string> problems_;
  TCatalog catalog_;

  int seen_ = 0;                        // the parts of the entry read so far
  std::set<std::string> translations_;  // its msgid_plural, msgstr, msgstr[N] keywords
  bool fuzzy_ = false;
  std::size_t entryLine_ = 0;
  std::size_t translationByte_ = 0, translationLine_ = 0, translationColumn_ = 0;
  TPiece context_, id_, plural_, string_, ignored_;
  TPiece* target_ = nullptr;  // where a continued string goes
};

}  // namespace

std::string WritePo(const TPoHeader& header, const TCatalog& catalog, const TCodePage& codePage,
                    bool templateOnly, std::optional<std::size_t> maxLength) {
  const std::string date = PoDate(header.created);
  std::string out = "msgid \"\"\nmsgstr \"\"\n";
  auto field = [&](const char* name, const std::string& value) {
    out += Quoted(std::string(name) + ": " + Named(value) + "\n") + "\n";
  };
  field("Project-Id-Version", header.project);
  field("POT-Creation-Date", date);
  field("PO-Revision-Date", date);
  field("Last-Translator", "");
  field("Language-Team", "");
  field("Language", header.language);
  field("MIME-Version", "1.0");
  field("Content-Type", "text/plain; charset=UTF-8");
  field("Content-Transfer-Encoding", "8bit");
  field("X-Generator", header.generator);
  for (const TEntry& entry : catalog) {
    out += "\n";
    if (maxLength) out += "#. at most " + std::to_string(*maxLength) + " bytes\n";
    AppendReferences(out, header.project, entry.records);
    // gettext's flags: fuzzy, and c-format where the source holds a printf conversion.
    bool cFormat = !ParseConversions(entry.source).empty();
    if (entry.fuzzy || cFormat) {
      out += std::string("#,") + (entry.fuzzy ? " fuzzy" : "") +
             (entry.fuzzy && cFormat ? "," : "") + (cFormat ? " c-format" : "") + "\n";
    }
    try {
      if (entry.context) out += "msgctxt " + Quoted(codePage.ToUtf8(*entry.context)) + "\n";
      out += "msgid " + Quoted(codePage.ToUtf8(entry.source)) + "\n";
      out += "msgstr " + Quoted(templateOnly ? "" : codePage.ToUtf8(entry.translation)) + "\n";
    } catch (const std::invalid_argument& what) {
      throw TTextError({"the text or translation of record " +
                        std::to_string(entry.records.empty() ? 0 : entry.records.front()) +
                        " holds " + what.what()});
    }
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
  return WritePo(header, catalog, *options.codePage, templateOnly, options.maxLength);
}

}  // namespace

std::string WritePoFile(const TExportTexts& texts, const TTextOptions& options) {
  return WritePoOf(texts, options, false);
}

std::string WritePotFile(const TExportTexts& texts, const TTextOptions& options) {
  return WritePoOf(texts, options, true);
}

namespace {

// The code page a PO file is read in: the one the reader was told, which
// wins over its header (said, when the header names another), else the
// header's, else UTF-8 (nullptr). Throws TTextError for a header charset of
// no code page known here, before a byte is read in it.
const TCodePage* CodePageOfPo(std::string_view bytes, const std::string& path,
                              const TTextOptions& options, TFindings& findings) {
  std::optional<THeaderCharset> header = HeaderCharset(bytes);
  const TCodePage* named = header ? TCodePage::OfCharset(header->charset) : nullptr;
  const bool utf8 = !header || IsUtf8Charset(header->charset);
  const std::string at = header ? path + ":" + std::to_string(header->line) + ": " : "";
  if (options.inputCodePage != nullptr) {
    if (header && named != options.inputCodePage) {
      findings.push_back({TFindingKind::Told, header->line,
                          at + "its header says charset=" + header->charset + "; it is read in " +
                              options.inputCodePage->Name() +
                              ", as told (--input-codepage): correct the header"});
    }
    return options.inputCodePage;
  }
  if (named == nullptr && !utf8) {
    throw TTextError({at + "its header says the file is in " + header->charset +
                      ", which is not read here: PO files are read in UTF-8, Windows-1250, "
                      "Windows-1251, Windows-1252, KOI8-R and ISO-8859-5; convert it to UTF-8 "
                      "(msgconv --to-code=UTF-8), or give the code page it is in "
                      "(kmcmp: --input-codepage 1251)"});
  }
  return named;
}

}  // namespace

TCatalog ReadPoFile(TBytes& bytes, const std::string& path, const TTextOptions& options,
                    TFindings& findings) {
  const TCodePage* from = CodePageOfPo(bytes, path, options, findings);
  bytes = InUtf8(std::move(bytes), from, path, "a PO file");
  return ReadPo(bytes, path, *options.codePage, findings);
}

TPlace PoPlaceOf(std::string_view bytes, const TEntry& entry, std::size_t offset) {
  // The translation's strings from the first on, unescaped as they were read:
  // each escape and each UTF-8 character is one character of the code page.
  TPlace place{entry.translationLine, entry.translationColumn};
  std::size_t i = entry.translationByte, produced = 0;
  auto advance = [&](std::size_t n) {
    for (std::size_t k = 0; k < n && i < bytes.size(); ++k, ++i) {
      if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) ++place.column;
    }
  };
  while (i < bytes.size()) {
    char c = bytes[i];
    if (c == '"') {
      // The string ends; the next continues it when its line begins with a quote.
      std::size_t next = bytes.find('\n', i);
      if (next == std::string_view::npos) break;
      std::size_t quote = bytes.find_first_not_of(" \t\r", next + 1);
      if (quote == std::string_view::npos || bytes[quote] != '"') break;
      ++place.line;
      place.column = 1 + (quote - next - 1) + 1;
      i = quote + 1;
      continue;
    }
    if (produced == offset) return place;
    if (c == '\\' && i + 1 < bytes.size()) {
      char escape = bytes[i + 1];
      std::size_t length = 2;
      if (escape == 'x') {
        while (length < 4 && i + length < bytes.size() &&
               std::isxdigit(static_cast<unsigned char>(bytes[i + length])))
          ++length;
      } else if (escape >= '0' && escape <= '7') {
        while (length < 4 && i + length < bytes.size() && bytes[i + length] >= '0' &&
               bytes[i + length] <= '7')
          ++length;
      }
      advance(length);
    } else {
      std::size_t at = i;
      NextUtf8(bytes, at);
      advance(at - i);
    }
    ++produced;
  }
  return place;
}
