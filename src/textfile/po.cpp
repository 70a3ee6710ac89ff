#include "textfile/po.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "platform/paths.h"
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
  if (ByteOrderMarkOf(bytes) == TByteOrderMark::Utf8) bytes.remove_prefix(3);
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

// "2026-12-23 18:33+0000", as gettext dates its files. The civil date is
// reckoned in 64 bits here, not by the C library, whose time_t and gmtime
// end in 2038 or 3000 on some systems.
std::string PoDate(std::int64_t since1970) {
  using namespace std::chrono;
  const sys_seconds moment{since1970 * 1s};
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{moment - day};
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d+0000", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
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
    if (ByteOrderMarkOf(bytes_) == TByteOrderMark::Utf8) bytes_.remove_prefix(3);
    while (NextLine()) {
      std::string_view line = Trimmed(line_);
      if (line.empty()) {
        FinishEntry();
      } else if (line.starts_with("#~|")) {
        if (seen_ != 0) FinishEntry();
        Previous(Trimmed(line.substr(3)));
      } else if (line.starts_with("#~")) {
        EntryLine(Trimmed(line.substr(2)), true);  // an obsolete entry: kept, not used
      } else if (line.starts_with("#")) {
        if (seen_ != 0) FinishEntry();  // comments begin the next entry
        Comment(line);
      } else {
        EntryLine(line, false);
      }
    }
    FinishEntry();
    if (!problems_.Empty()) throw TTextError(problems_);
    return std::move(catalog_);
  }

 private:
  // Text of the file, with the places of its bytes.
  struct TPiece {
    std::string utf8;
    TTextPlaces places;
  };

  bool NextLine() {
    if (position_ >= bytes_.size()) return false;
    std::size_t end = bytes_.find('\n', position_);
    if (end == std::string_view::npos) end = bytes_.size();
    line_ = bytes_.substr(position_, end - position_);
    if (line_.ends_with('\r')) line_.remove_suffix(1);
    columns_ = TColumns(line_);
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
  std::size_t ColumnOf(const char* at) {
    return columns_.PlaceOf(static_cast<std::size_t>(at - line_.data())).column;
  }

  // A problem at `line`, and at the column of `at` in the current line when given.
  // Problems are kept in the file's order: an entry's characters are looked at
  // once it is complete, after its later lines.
  void Problem(std::size_t line, const std::string& message, const char* at = nullptr) {
    std::size_t column = at != nullptr ? ColumnOf(at) : 0;
    problems_.Add(path_, line, column, [&] { return message; });
  }

  enum Part { kContext = 1, kId = 2, kPlural = 4, kString = 8 };

  // A keyword's line or a string's, of an obsolete entry or not: one kind
  // ends an entry of the other.
  void EntryLine(std::string_view line, bool obsolete) {
    if (seen_ != 0 && obsolete != obsolete_) FinishEntry();
    obsolete_ = obsolete;
    if (!line.starts_with("\"")) {
      Keyword(line);
    } else if (target_ == nullptr) {
      Problem(lineNumber_, "a string belongs to no keyword", line.data());
    } else {
      AppendString(line, *target_);
    }
  }

  // A comment line: a translator's ("# text"), flags ("#, fuzzy"), the
  // previous source of a fuzzy entry ("#| msgid"). Extracted comments (#.)
  // and references (#:) are a table's own: they are written anew; the tables
  // the references name tell which table of several an entry is for.
  void Comment(std::string_view line) {
    if (line.starts_with("#:")) {
      // One place per table named is enough to tell the tables, and keeps
      // an entry of a thousand records small: its records are its context's.
      for (TLocation& place : LocationsIn(Trimmed(line.substr(2)))) {
        auto same = [&](const TLocation& kept) { return kept.table == place.table; };
        if (std::none_of(locations_.begin(), locations_.end(), same)) {
          locations_.push_back(std::move(place));
        }
      }
      return;
    }
    if (line.starts_with("#.")) return;
    if (line.starts_with("#,")) {
      Flags(line.substr(2));
    } else if (line.starts_with("#|")) {
      Previous(Trimmed(line.substr(2)));
    } else {
      std::string_view text = line.substr(1);
      if (text.starts_with(' ')) text.remove_prefix(1);
      notes_.comments.emplace_back(text);
    }
  }

  void Flags(std::string_view flags) {
    while (!flags.empty()) {
      std::size_t comma = flags.find(',');
      std::string_view flag = Trimmed(flags.substr(0, comma));
      flags = comma == std::string_view::npos ? std::string_view() : flags.substr(comma + 1);
      if (flag == "fuzzy") {
        fuzzy_ = true;
      } else if (!flag.empty() && flag != "c-format" && flag != "no-c-format") {
        notes_.flags.emplace_back(flag);
      }
    }
  }

  // "msgctxt \"...\"", "msgid \"...\"" or a string continuing one of them.
  void Previous(std::string_view text) {
    std::string_view word = text.substr(0, text.find_first_of(" \t\""));
    if (word == "msgctxt" || word == "msgid") {
      previousTarget_ = word == "msgctxt" ? &previousContext_ : &previousId_;
      (word == "msgctxt" ? hasPreviousContext_ : hasPreviousId_) = true;
      text = Trimmed(text.substr(word.size()));
    } else if (!word.empty()) {
      previousTarget_ = nullptr;  // msgid_plural: no table text has one
      return;
    }
    if (previousTarget_ == nullptr) return;
    if (!text.starts_with("\"")) {
      Problem(lineNumber_, "'#|' is not followed by a string in quotes", text.data());
      return;
    }
    AppendString(text, *previousTarget_);
  }

  // A line that begins with a keyword: msgctxt, msgid, msgid_plural, msgstr[N].
  void Keyword(std::string_view line) {
    std::size_t space = line.find_first_of(" \t");
    std::string_view word = line.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? "" : Trimmed(line.substr(space));
    const std::string quoted = "'" + std::string(word) + "'";
    target_ = nullptr;
    if (!KeywordInPlace(word, quoted)) return;
    if (seen_ == 0) entryLine_ = lineNumber_;
    TakeKeyword(word, rest);
    if (!rest.starts_with("\"")) {
      Problem(lineNumber_, quoted + " is not followed by a string in quotes",
              rest.empty() ? word.data() + word.size() : rest.data());
      return;
    }
    AppendString(rest, *target_);
  }

  // Tells a keyword out of its place in the entry (a msgid ends the entry
  // before it once that has its msgstr); false for a word that is no keyword.
  bool KeywordInPlace(std::string_view word, const std::string& quoted) {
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
      return false;
    }
    return true;
  }

  // The piece the keyword's strings go into; the translation's place in the
  // file, where its string begins.
  void TakeKeyword(std::string_view word, std::string_view rest) {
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
  }

  // Appends the string in quotes that `text` (part of the current line) holds.
  void AppendString(std::string_view text, TPiece& piece) {
    if (text.size() < 2 || !text.ends_with('"')) {
      Problem(lineNumber_, "a string is not closed by '\"' at the end of its line", text.data());
      return;
    }
    const char* p = text.data() + 1;
    const char* end = text.data() + text.size() - 1;
    auto put = [&](char c, const char* from) {
      piece.places.Add(piece.utf8.size(), c, from, [&] {
        return TPlace{lineNumber_, ColumnOf(from)};
      });
      piece.utf8.push_back(c);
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
      if (std::optional<char> c = Unescaped(p, end, at)) put(*c, at);
    }
  }

  // The byte the escape at `at` stands for (`p` just past its '\', and left
  // past the escape); none, told, for one that PO strings do not have.
  std::optional<char> Unescaped(const char*& p, const char* end, const char* at) {
    static constexpr std::pair<char, char> kSimple[] = {
        {'n', '\n'}, {'t', '\t'},  {'r', '\r'}, {'a', '\a'},  {'b', '\b'}, {'f', '\f'},
        {'v', '\v'}, {'\\', '\\'}, {'"', '"'},  {'\'', '\''}, {'?', '?'}};
    const char c = *p++;
    for (const auto& [escape, meant] : kSimple) {
      if (c == escape) return meant;
    }
    if (c == 'x') {
      int value = 0, digits = 0;
      for (; p < end && std::isxdigit(static_cast<unsigned char>(*p)) && digits < 2; ++p) {
        value = value * 16 +
                (std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (*p | 0x20) - 'a' + 10);
        ++digits;
      }
      if (digits == 0) Problem(lineNumber_, "'\\x' is not followed by a hexadecimal digit", at);
      return static_cast<char>(value);
    }
    if (c >= '0' && c <= '7') {
      int value = c - '0', digits = 1;
      for (; p < end && *p >= '0' && *p <= '7' && digits < 3; ++p, ++digits) {
        value = value * 8 + (*p - '0');
      }
      return static_cast<char>(value);
    }
    Problem(lineNumber_, std::string("'\\") + c + "' is no escape of a PO string", at);
    return std::nullopt;
  }

  // A piece in the code page; `strict` reports what it cannot hold.
  std::string Converted(const TPiece& piece, bool strict) {
    return ConvertNamingPlaces(
        piece.utf8, codePage_, strict, path_, "a PO file",
        [&](std::size_t i) { return piece.places.PlaceOf(piece.utf8, i); }, problems_);
  }

  // Ends the entry being read; comments and flags not yet followed by one
  // stay for the next.
  void FinishEntry() {
    if (seen_ == 0) return;
    if ((seen_ & kId) == 0) {
      // told where its msgstr or msgid_plural came
    } else if ((seen_ & kString) == 0) {
      Problem(entryLine_, "an entry needs a 'msgstr' after its 'msgid'");
    } else if (obsolete_) {
      catalog_.kept.obsolete.push_back(Obsolete());
    } else if ((seen_ & kPlural) != 0) {
      findings_.push_back({TFindingKind::Told, entryLine_,
                           path_ + ":" + std::to_string(entryLine_) +
                               ": a plural entry (msgid_plural) is skipped: a table's texts "
                               "have no plural forms"});
    } else if (id_.utf8.empty() && (seen_ & kContext) == 0) {
      Header();
    } else {
      catalog_.push_back(Active());
      if (catalog_.back().source.empty()) {
        // A source no text of the code page is: for no record, kept as the file has it.
        TEntry kept = catalog_.back();
        if (kept.context) kept.context = context_.utf8;
        kept.source = id_.utf8;
        kept.translation = string_.utf8;
        catalog_.kept.obsolete.push_back(std::move(kept));
      }
    }
    seen_ = 0;
    translations_.clear();
    fuzzy_ = obsolete_ = false;
    target_ = previousTarget_ = nullptr;
    context_ = id_ = plural_ = string_ = ignored_ = previousContext_ = previousId_ = {};
    hasPreviousContext_ = hasPreviousId_ = false;
    notes_ = {};
    locations_.clear();
  }

  // An entry for records: its texts in the code page.
  TEntry Active() {
    TEntry entry;
    if ((seen_ & kContext) != 0) entry.context = Converted(context_, false);
    entry.source = Converted(id_, false);
    entry.translation = Converted(string_, true);
    entry.fuzzy = fuzzy_;
    entry.line = entryLine_;
    entry.translationByte = translationByte_;
    entry.translationLine = translationLine_;
    entry.translationColumn = translationColumn_;
    entry.notes = TakenNotes();
    entry.locations = std::move(locations_);
    return entry;
  }

  // The notes read since the last entry, with its previous source.
  TEntryNotes TakenNotes() {
    TEntryNotes notes = std::move(notes_);
    if (hasPreviousContext_) notes.previousContext = previousContext_.utf8;
    if (hasPreviousId_) notes.previousSource = previousId_.utf8;
    return notes;
  }

  // An obsolete entry, kept as the file has it (in UTF-8): it is for no record.
  TEntry Obsolete() {
    TEntry entry;
    if ((seen_ & kContext) != 0) entry.context = context_.utf8;
    entry.source = id_.utf8;
    entry.translation = string_.utf8;
    entry.fuzzy = fuzzy_;
    entry.line = entryLine_;
    entry.notes = TakenNotes();
    return entry;
  }

  // The header: its fields and comments, which a carry keeps (its charset
  // was read before the file, by ReadPoFile).
  void Header() {
    if (headerRead_) return;
    headerRead_ = true;
    catalog_.kept.headerComments = TakenNotes().comments;
    std::string_view fields = string_.utf8;
    while (!fields.empty()) {
      std::size_t end = fields.find('\n');
      std::string_view field = fields.substr(0, end);
      fields = end == std::string_view::npos ? std::string_view() : fields.substr(end + 1);
      std::size_t colon = field.find(':');
      if (colon == std::string_view::npos || colon == 0) continue;
      catalog_.kept.headerFields.emplace_back(field.substr(0, colon),
                                              Trimmed(field.substr(colon + 1)));
    }
  }

  std::string_view bytes_;
  const char* origin_;  // the file's first byte, a byte order mark's if it has one
  const std::string& path_;
  const TCodePage& codePage_;
  TFindings& findings_;
  std::size_t position_ = 0, lineNumber_ = 0;
  std::string_view line_;
  TColumns columns_;  // of the current line
  TProblems problems_;
  TCatalog catalog_;

  int seen_ = 0;                        // the parts of the entry read so far
  std::set<std::string> translations_;  // its msgid_plural, msgstr, msgstr[N] keywords
  bool fuzzy_ = false, obsolete_ = false, headerRead_ = false;
  TEntryNotes notes_;                 // of the entry being read: its comments and flags
  std::vector<TLocation> locations_;  // and its references, one per table
  TPiece previousContext_, previousId_;
  bool hasPreviousContext_ = false, hasPreviousId_ = false;
  TPiece* previousTarget_ = nullptr;  // where a continued "#|" string goes
  std::size_t entryLine_ = 0;
  std::size_t translationByte_ = 0, translationLine_ = 0, translationColumn_ = 0;
  TPiece context_, id_, plural_, string_, ignored_;
  TPiece* target_ = nullptr;  // where a continued string goes
};

}  // namespace

namespace {

// `keyword` and `utf8` quoted, each line of it begun with `prefix` ("#~ ").
std::string Keyworded(std::string_view prefix, std::string_view keyword, std::string_view utf8) {
  std::string quoted = Quoted(utf8), out = std::string(prefix) + std::string(keyword) + " ";
  for (char c : quoted) {
    out.push_back(c);
    if (c == '\n') out += prefix;
  }
  return out + "\n";
}

// Comment lines: "# text" for each line of each text ("#." with `mark` ".").
void AppendComments(std::string& out, std::string_view mark,
                    const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    std::string_view rest = text;
    do {
      std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      out += "#" + std::string(mark) + (line.empty() ? "" : " ") + Named(line) + "\n";
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    } while (!rest.empty());
  }
}

// gettext's flags: fuzzy, c-format where the source is a format string,
// then the entry's own.
void AppendFlags(std::string& out, bool fuzzy, bool cFormat,
                 const std::vector<std::string>& others) {
  std::vector<std::string> flags;
  if (fuzzy) flags.emplace_back("fuzzy");
  if (cFormat) flags.emplace_back("c-format");
  flags.insert(flags.end(), others.begin(), others.end());
  if (flags.empty()) return;
  out += "#,";
  for (std::size_t i = 0; i < flags.size(); ++i) out += (i == 0 ? " " : ", ") + Named(flags[i]);
  out += "\n";
}

// "#| msgctxt" and "#| msgid" (with `prefix` "#~| " for an obsolete entry).
void AppendPrevious(std::string& out, std::string_view prefix, const TEntryNotes& notes) {
  if (notes.previousContext) out += Keyworded(prefix, "msgctxt", *notes.previousContext);
  if (notes.previousSource) out += Keyworded(prefix, "msgid", *notes.previousSource);
}

// The header: kmcmp's fields, with the kept translator's ones where it has
// none of its own (Last-Translator, Language-Team, Language when none was
// given), and the other kept fields before X-Generator.
std::string HeaderOf(const TPoHeader& header, const TCatalogKept& kept) {
  std::string out;
  AppendComments(out, "", kept.headerComments);
  out += "msgid \"\"\nmsgstr \"\"\n";
  auto keptField = [&](std::string_view name) {
    for (const auto& [field, value] : kept.headerFields) {
      if (AsciiLowered(field) == AsciiLowered(name)) return value;
    }
    return std::string();
  };
  auto field = [&](std::string_view name, const std::string& value) {
    out += Quoted(std::string(name) + ": " + Named(value) + "\n") + "\n";
  };
  const std::string date = PoDate(header.created);
  const std::pair<std::string_view, std::string> own[] = {
      {"Project-Id-Version", header.project},
      {"POT-Creation-Date", date},
      {"PO-Revision-Date", date},
      {"Last-Translator", keptField("Last-Translator")},
      {"Language-Team", keptField("Language-Team")},
      {"Language", header.language.empty() ? keptField("Language") : header.language},
      {"MIME-Version", "1.0"},
      {"Content-Type", "text/plain; charset=UTF-8"},
      {"Content-Transfer-Encoding", "8bit"},
  };
  for (const auto& [name, value] : own) field(name, value);
  for (const auto& [name, value] : kept.headerFields) {
    bool ours = AsciiLowered(name) == "x-generator";
    for (const auto& [own_name, unused] : own)
      ours = ours || AsciiLowered(name) == AsciiLowered(own_name);
    if (!ours) field(name, value);
  }
  field("X-Generator", header.generator);
  return out;
}

// An entry for records; a template's with no translation and nothing a
// translator added.
void AppendEntry(std::string& out, const TPoHeader& header, const TEntry& entry,
                 const TCodePage& codePage, bool templateOnly,
                 std::optional<std::size_t> maxLength) {
  out += "\n";
  if (!templateOnly) AppendComments(out, "", entry.notes.comments);
  if (maxLength) out += "#. at most " + std::to_string(*maxLength) + " bytes\n";
  if (!templateOnly) AppendComments(out, ".", entry.findings);
  AppendReferences(out, header.project, entry.records);
  AppendFlags(out, entry.fuzzy && !templateOnly, IsFormatString(entry.source),
              templateOnly ? std::vector<std::string>() : entry.notes.flags);
  try {
    if (!templateOnly) AppendPrevious(out, "#| ", entry.notes);
    if (entry.context) out += Keyworded("", "msgctxt", codePage.ToUtf8(*entry.context));
    out += Keyworded("", "msgid", codePage.ToUtf8(entry.source));
    out += Keyworded("", "msgstr", templateOnly ? "" : codePage.ToUtf8(entry.translation));
  } catch (const std::invalid_argument& what) {
    throw TTextError(
        TextProblem("", 0, 0,
                    "the text or translation of record " +
                        std::to_string(entry.records.empty() ? 0 : entry.records.front()) +
                        " holds " + what.what()));
  }
}

// An obsolete entry, "#~", its texts in UTF-8 as they were read.
void AppendObsolete(std::string& out, const TEntry& entry) {
  out += "\n";
  AppendComments(out, "", entry.notes.comments);
  AppendFlags(out, entry.fuzzy, IsFormatString(entry.source), entry.notes.flags);
  try {
    AppendPrevious(out, "#~| ", entry.notes);
    if (entry.context) out += Keyworded("#~ ", "msgctxt", *entry.context);
    out += Keyworded("#~ ", "msgid", entry.source);
    out += Keyworded("#~ ", "msgstr", entry.translation);
  } catch (const std::invalid_argument& what) {
    throw TTextError(TextProblem(
        "", 0, 0,
        "the obsolete entry of line " + std::to_string(entry.line) + " holds " + what.what()));
  }
}

}  // namespace

std::string WritePo(const TPoHeader& header, const TCatalog& catalog, const TCodePage& codePage,
                    bool templateOnly, std::optional<std::size_t> maxLength) {
  static const TCatalogKept kNothingKept;
  std::string out = HeaderOf(header, templateOnly ? kNothingKept : catalog.kept);
  for (const TEntry& entry : catalog) {
    // An empty source is for no record (its entry was read as obsolete too):
    // written, it would be a second header.
    if (!entry.source.empty()) AppendEntry(out, header, entry, codePage, templateOnly, maxLength);
  }
  if (templateOnly) return out;
  // msgfmt refuses an obsolete entry of the context and source of another
  // entry: the one for records is the translation, the other an old copy.
  std::set<std::pair<std::optional<std::string>, std::string>> keys;
  for (const TEntry& entry : catalog) {
    keys.emplace(entry.context ? std::optional(codePage.ToUtf8(*entry.context)) : std::nullopt,
                 codePage.ToUtf8(entry.source));
  }
  for (const TEntry& entry : catalog.kept.obsolete) {
    if (keys.emplace(entry.context, entry.source).second) AppendObsolete(out, entry);
  }
  return out;
}

TCatalog ReadPo(std::string_view bytes, const std::string& path, const TCodePage& codePage,
                TFindings& findings) {
  return TPoReader(bytes, path, codePage, findings).Read();
}

namespace {

std::string WritePoOf(const TExportTexts& texts, const TTextOptions& options, bool templateOnly) {
  // A template's entries are of the texts alone, whatever was translated.
  TCatalog catalog =
      templateOnly ? BuildCatalog(texts.count, texts.sourceOf, texts.sourceOf, options.perRecord)
                   : texts.Catalog(options.perRecord);
  TPoHeader header{texts.tableName, options.language, options.generator, options.created};
  return WritePo(header, catalog, *options.codePage, templateOnly, options.maxLength);
}

}  // namespace

TWritten WritePoFile(const TExportTexts& texts, const TTextOptions& options) {
  return WritePoOf(texts, options, false);
}

TWritten WritePotFile(const TExportTexts& texts, const TTextOptions& options) {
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
    throw TTextError(
        TextProblem(path, header->line, 0,
                    "its header says the file is in " + header->charset +
                        ", which is not read here: PO files are read in UTF-8, Windows-1250, "
                        "Windows-1251, Windows-1252, KOI8-R and ISO-8859-5; convert it to UTF-8 "
                        "(msgconv --to-code=UTF-8), or give the code page it is in "
                        "(kmcmp: --input-codepage 1251)"));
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

TPlace PoPlaceOf(std::string_view bytes, const TEntry& entry, std::size_t offset,
                 TPlaceCursor& cursor) {
  // The translation's strings from the first on, unescaped as they were read:
  // each escape and each character of the file (a letter with a combining
  // mark that composes with it, too) is one character of the code page.
  cursor.StartFor(entry, offset);
  std::size_t& i = cursor.byte;
  TPlace& place = cursor.place;
  auto advance = [&](std::size_t n) {
    n = std::min(n, bytes.size() - i);
    place = TColumns(bytes.substr(i, n), place).PlaceOf(n);
    i += n;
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
    if (cursor.produced == offset) return place;
    std::size_t at = i;
    if (c == '\\' && i + 1 < bytes.size()) {
      char escape = bytes[i + 1];
      at += 2;
      auto digit = [&](std::size_t k) {
        unsigned char d = static_cast<unsigned char>(bytes[k]);
        return escape == 'x' ? std::isxdigit(d) != 0 : d >= '0' && d <= '7';
      };
      if (escape == 'x' || (escape >= '0' && escape <= '7')) {
        while (at - i < 4 && at < bytes.size() && digit(at)) ++at;
      }
    } else {
      NextComposed(bytes, at);
    }
    advance(at - i);
    ++cursor.produced;
  }
  return place;
}

TPlace PoPlaceOf(std::string_view bytes, const TEntry& entry, std::size_t offset) {
  TPlaceCursor cursor;
  return PoPlaceOf(bytes, entry, offset, cursor);
}
