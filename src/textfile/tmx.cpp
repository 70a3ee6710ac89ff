/*
 * Turns a catalog of entries into a TMX document and such a document back into a catalog. Writing
 * converts the texts to UTF-8, builds a pugixml tree with one unit per record, and saves it into a
 * string. Reading parses the bytes into a tree, takes the header first, settles the translation's
 * language, then makes an entry of each usable unit, gathering conversion problems to throw
 * together at the end. The tree holds decoded text without places within it, so a second walk over
 * the raw bytes finds the line and column of a character, both while reading and later from the
 * byte an entry remembers.
 */
#include "textfile/tmx.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "platform/paths.h"
#include "textfile/text_error.h"

namespace {

// Stands both in the header's srclang and on each source variant, so the reader, which picks the
// source by srclang, finds what the writer wrote.
constexpr const char* kSourceLanguage = "en";

// The prop types of our own (TMX leaves those beginning "x-" to tools).
constexpr const char* kStatus = "x-status";
constexpr const char* kContext = "x-context";
constexpr const char* kFlag = "x-flag";
constexpr const char* kPreviousContext = "x-previous-context";
constexpr const char* kPreviousSource = "x-previous-source";
constexpr const char* kCheck = "x-check";  // written only: worked out anew
constexpr const char* kHeaderField = "x-po-header";
constexpr const char* kCharacter = "x-char";  // a ph standing for one character

constexpr const char* kTranslated = "translated";
constexpr const char* kFuzzy = "fuzzy";
constexpr const char* kObsolete = "obsolete";

// XML 1.0 text holds a tab and LF of the control characters; a CR it holds
// only as a reference, which a reader would otherwise make LF.
bool XmlCarries(char32_t c) {
  // A CR (0x0D) fails every test here, so within a seg it is written as a ph holding U+000D and is
  // read back as a CR.
  return c == '\t' || c == '\n' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

// At least four upper-case hexadecimal digits: 0x1 gives "U+1", three characters, so three zeros
// go in at index 2 and the result is "U+0001". CharacterOf reads this form back.
std::string CodeOf(char32_t c) {
  char code[12] = "U+";
  // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
  // The buffer has room for "U+" and the eight digits a 32-bit value can need.
  char* end = std::to_chars(code + 2, code + sizeof code, static_cast<std::uint32_t>(c), 16).ptr;
  std::string text(code, end);
  std::transform(text.begin() + 2, text.end(), text.begin() + 2,
                 [](char d) { return d >= 'a' ? static_cast<char>(d - 'a' + 'A') : d; });
  text.insert(2, text.size() < 6 ? 6 - text.size() : 0, '0');
  return text;
}

// ---- Writing

class TStringWriter final : public pugi::xml_writer {
 public:
  // Keeps a reference, so the string must outlive the writer. pugixml may hand over the document
  // in several pieces, hence the append in write.
  explicit TStringWriter(std::string& out) : out_(out) {}
  void write(const void* data, std::size_t size) override {
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

// `utf8` as an element's content: its text, and `withCodes` (in a seg) a ph
// for each character XML cannot carry as text (elsewhere U+FFFD).
void AppendText(pugi::xml_node parent, std::string_view utf8, bool withCodes = true) {
  // Text, even none, on both sides of each ph: the writer indents none
  // of an element's content that text stands beside.
  std::string run;
  // Set once a ph has been added. The last flush then writes a text node even for an empty run,
  // while content without a ph gets none when it is empty: "a" followed by U+0001 becomes the text
  // "a", the ph and an empty text.
  bool any = false;
  auto flush = [&](bool always) {
    if (always || !run.empty()) parent.append_child(pugi::node_pcdata).set_value(run.c_str());
    run.clear();
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t from = i;
    const char32_t c = NextUtf8(utf8, i);
    if (c != TCodePage::kNotUtf8 && XmlCarries(c)) {
      run.append(utf8.substr(from, i - from));
    } else if (c == TCodePage::kNotUtf8 || !withCodes) {
      // U+FFFD in UTF-8. A byte sequence that is not UTF-8 ends here even in a seg, since there is
      // no character whose code a ph could hold.
      run += "\xEF\xBF\xBD";
    } else {
      flush(true);
      any = true;
      pugi::xml_node ph = parent.append_child("ph");
      ph.append_attribute("type") = kCharacter;
      ph.append_child(pugi::node_pcdata).set_value(CodeOf(c).c_str());
    }
  }
  flush(any);
}

// A prop gets plain text without ph elements, so its value is one text node, which the reader
// fetches whole with text().get(). The price is that a control character in it becomes U+FFFD and
// does not come back.
void AddProp(pugi::xml_node parent, const char* type, std::string_view value) {
  pugi::xml_node prop = parent.append_child("prop");
  prop.append_attribute("type") = type;
  AppendText(prop, value, false);
}

void AddNote(pugi::xml_node parent, std::string_view value) {
  AppendText(parent.append_child("note"), value, false);
}

void AddVariant(pugi::xml_node tu, const std::string& language, std::string_view utf8) {
  pugi::xml_node tuv = tu.append_child("tuv");
  tuv.append_attribute("xml:lang") = language.c_str();
  AppendText(tuv.append_child("seg"), utf8);
}

// One unit of `entry`, whose texts are UTF-8.
void AddUnit(pugi::xml_node body, const TEntry& entry, const char* status, const std::string& tuid,
             const std::string& language) {
  pugi::xml_node tu = body.append_child("tu");
  if (!tuid.empty()) tu.append_attribute("tuid") = tuid.c_str();
  AddProp(tu, kStatus, status);
  // The context is written just for a unit without a tuid, which here is an obsolete one; a
  // record's unit is identified by its tuid.
  if (entry.context && tuid.empty()) AddProp(tu, kContext, *entry.context);
  for (const std::string& flag : entry.notes.flags) AddProp(tu, kFlag, flag);
  if (entry.notes.previousContext) AddProp(tu, kPreviousContext, *entry.notes.previousContext);
  if (entry.notes.previousSource) AddProp(tu, kPreviousSource, *entry.notes.previousSource);
  for (const std::string& finding : entry.findings) AddProp(tu, kCheck, finding);
  for (const std::string& comment : entry.notes.comments) AddNote(tu, comment);
  // The source goes before the translation because VariantsOf takes the first tuv that fits the
  // source language. With a translation into en-GB both variants fit "en", and the order alone
  // tells them apart.
  AddVariant(tu, kSourceLanguage, entry.source);
  AddVariant(tu, language, entry.translation);
}

// A PO header's field that tells of the file itself (its dates, charset,
// tool), not of the translation: a PO file written from the memory has its own.
bool IsPoFileOwn(std::string_view field) {
  // Written in lower case, since the field's name is lowered before the search; a new name added
  // in mixed case would never match.
  constexpr std::string_view kOwn[] = {
      "project-id-version", "pot-creation-date",         "po-revision-date", "language",
      "mime-version",       "content-transfer-encoding", "content-type",     "x-generator"};
  const std::string name = AsciiLowered(field);
  return std::find(std::begin(kOwn), std::end(kOwn), name) != std::end(kOwn);
}

void AddHeader(pugi::xml_node tmx, const TTmxHeader& header, const TCatalogKept& kept) {
  const std::string& generator = header.generator;
  // The generator is split at its first space: "tool 1.2" gives the tool "tool" and the version
  // "1.2". Without a space the whole is the tool's name and the version is "0"; an empty generator
  // gives "kmtools" and "0".
  const std::size_t space = generator.find(' ');
  const std::string tool = generator.empty() ? "kmtools" : generator.substr(0, space);
  const std::string version = space == std::string::npos ? "0" : generator.substr(space + 1);
  pugi::xml_node node = tmx.append_child("header");
  node.append_attribute("creationtool") = tool.c_str();
  node.append_attribute("creationtoolversion") = version.c_str();
  node.append_attribute("segtype") = "block";  // a record, whatever its sentences
  node.append_attribute("o-tmf") = tool.c_str();
  node.append_attribute("adminlang") = "en";
  node.append_attribute("srclang") = kSourceLanguage;
  node.append_attribute("datatype") = "plaintext";
  // Each field becomes one prop of the form "Name: value", which ReadHeader splits again at the
  // first ": ". Fields with an empty value are left out.
  for (const auto& [name, value] : kept.headerFields) {
    if (!IsPoFileOwn(name) && !value.empty()) AddProp(node, kHeaderField, name + ": " + value);
  }
  for (const std::string& comment : kept.headerComments) AddNote(node, comment);
}

// Converts the source, translation and context from the code page. The notes and findings are
// copied unchanged and later written as UTF-8, so they must be in it already.
TEntry EntryInUtf8(const TEntry& entry, const TCodePage& codePage) {
  TEntry utf8 = entry;
  utf8.source = codePage.ToUtf8(entry.source);
  utf8.translation = codePage.ToUtf8(entry.translation);
  if (entry.context) utf8.context = codePage.ToUtf8(*entry.context);
  return utf8;
}

}  // namespace

// Turns a locale name into a language tag: "pt_BR" gives "pt-BR", "sr@latin" gives "sr-Latn", and
// a modifier without a script of its own becomes a private part, so that "ca_ES@valencia" gives
// "ca-ES-x-valencia".
std::string XmlLanguageOf(std::string_view language) {
  std::string tag;
  for (char c : language.substr(0, language.find('@'))) tag.push_back(c == '_' ? '-' : c);
  const std::string_view modifier =
      language.find('@') == std::string_view::npos ? "" : language.substr(language.find('@') + 1);
  if (modifier == "latin") return tag + "-Latn";
  if (modifier == "cyrillic") return tag + "-Cyrl";
  return modifier.empty() ? tag : tag + "-x-" + std::string(modifier);
}

std::string WriteTmx(const TTmxHeader& header, const TCatalog& catalog, const TCodePage& codePage) {
  // Refused before anything is built: each translation's tuv needs an xml:lang.
  if (header.language.empty()) {
    throw TTextError(TextProblem(
        "", 0, 0, "a TMX memory names the language of its translations, and none was given"));
  }
  const std::string language = XmlLanguageOf(header.language);
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  document.append_child(pugi::node_doctype).set_value("tmx SYSTEM \"tmx14.dtd\"");
  pugi::xml_node tmx = document.append_child("tmx");
  tmx.append_attribute("version") = "1.4";
  AddHeader(tmx, header, catalog.kept);
  pugi::xml_node body = tmx.append_child("body");
  for (const TEntry& entry : catalog) {
    if (entry.source.empty() || entry.translation.empty()) continue;
    const TEntry utf8 = EntryInUtf8(entry, codePage);
    // An entry shared by records 3 and 7 gives two units with the same texts, their tuids ending
    // ":3" and ":7". An entry with no records gives none.
    for (std::uint32_t record : entry.records) {
      AddUnit(body, utf8, entry.fuzzy ? kFuzzy : kTranslated,
              header.table + ":" + std::to_string(record), language);
    }
  }
  // Obsolete entries are kept in UTF-8, so they skip EntryInUtf8; converting them as code page
  // bytes would garble them. They belong to no record and so get an empty tuid.
  for (const TEntry& entry : catalog.kept.obsolete) {
    if (!entry.source.empty() && !entry.translation.empty()) {
      AddUnit(body, entry, kObsolete, "", language);
    }
  }
  std::string out;
  TStringWriter writer(out);
  document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out;
}

namespace {

// ---- Reading

// Where markup that begins `rest` ("<...") ends: past its '>' (outside
// quotes), or a comment's "-->", or a processing instruction's "?>".
std::size_t MarkupLength(std::string_view rest) {
  // Markup that never closes runs to the end of `rest`, so a walk that skips this length still
  // ends.
  std::size_t end = std::string_view::npos;
  if (rest.starts_with("<!--")) {
    end = rest.find("-->");
    return end == std::string_view::npos ? rest.size() : end + 3;
  }
  if (rest.starts_with("<?")) {
    end = rest.find("?>");
    return end == std::string_view::npos ? rest.size() : end + 2;
  }
  // Holds the quote that is open, or 0. In <ph x="a>b"> the '>' at index 8 lies within quotes and
  // is passed over; the one at index 11 ends the tag, and the length is 12.
  char quote = 0;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    if (quote != 0) {
      quote = rest[i] == quote ? 0 : quote;
    } else if (rest[i] == '"' || rest[i] == '\'') {
      quote = rest[i];
    } else if (rest[i] == '>') {
      return i + 1;
    }
  }
  return rest.size();
}

// The character an entity or character reference at the start of `rest`
// ("&lt;", "&#x439;") stands for, and its length in the file.
struct TReference {
  char32_t character;
  std::size_t length;
};
std::optional<TReference> ReferenceAt(std::string_view rest) {
  // The longest plain form, "&#x10FFFF;", takes 10 bytes, so a ';' beyond the first 12 belongs to
  // other text. With no reference found, Step counts the '&' as a character of its own.
  const std::size_t semicolon = rest.substr(0, 12).find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const std::string_view name = rest.substr(1, semicolon - 1);
  constexpr std::pair<std::string_view, char32_t> kNamed[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
  for (const auto& [named, c] : kNamed) {
    if (name == named) return TReference{c, semicolon + 1};
  }
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x';
  std::uint32_t code = 0;
  const std::string_view digits = name.substr(hex ? 2 : 1);
  auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  // Every digit must be used up: "&#x4g;" stops at 'g' and is no reference. "&#x439;" has its ';'
  // at index 6, and so gives 0x439 and the length 7.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return TReference{code, semicolon + 1};
}

// A walk through a seg's text as it stands in the file, one character of
// the text a step: a reference, a line end (CR LF being one), a character;
// markup within is passed over.
struct TSegWalk {
  // The whole file's bytes, not the seg's alone. `at` and `place` describe the same point and move
  // together in Skip, so a walk must be started with the place that belongs to its byte.
  std::string_view bytes;
  std::size_t at = 0;
  TPlace place;

  // Moves past the next character; returns its length in UTF-8, or with
  // `composed` 1 (a letter and a combining mark that composes with it
  // being one); 0 at the seg's end.
  std::size_t Step(bool composed) {
    // Markup goes first, because a tag or comment may stand between the last character and the
    // seg's end; testing for the end before it would miss that.
    SkipMarkup();
    if (AtEnd()) return 0;
    const std::string_view rest = bytes.substr(at);
    if (std::optional<TReference> reference = rest[0] == '&' ? ReferenceAt(rest) : std::nullopt) {
      // The file and the text differ in length here: "&amp;" moves 5 bytes on but counts 1, and
      // "&#x439;" moves 7 bytes on and counts the 2 bytes of its UTF-8 form.
      Skip(reference->length);
      std::string utf8;
      AppendUtf8(utf8, reference->character);
      return composed ? 1 : utf8.size();
    }
    std::size_t next = at;
    if (rest.starts_with("\r\n")) {
      next += 2;
    } else if (composed) {
      NextComposed(bytes, next);
    } else {
      NextUtf8(bytes, next);
    }
    // The parser has made each CR LF or lone CR one LF in the text, so either counts 1, although
    // CR LF moves two bytes on.
    const std::size_t length = rest[0] == '\r' ? 1 : next - at;
    Skip(next - at);
    return composed ? 1 : length;
  }

  // Passes over the markup before the next character.
  void SkipMarkup() {
    while (!AtEnd()) {
      const std::string_view rest = bytes.substr(at);
      if (rest.starts_with("<![CDATA[") || rest.starts_with("]]>")) {
        // Just the CDATA brackets are passed over, 9 bytes to open and 3 to close, since what
        // stands between them is text to be counted. MarkupLength would not stop at the opening
        // bracket.
        Skip(rest[0] == '<' ? 9 : 3);
      } else if (rest[0] == '<') {
        Skip(MarkupLength(rest));
      } else {
        return;
      }
    }
  }

  // Tested before '<' is taken for markup, so SkipMarkup stops at the seg's own end tag, while the
  // end tags of elements within it are passed over.
  bool AtEnd() const { return at >= bytes.size() || bytes.substr(at).starts_with("</seg"); }

  void Skip(std::size_t n) {
    n = std::min(n, bytes.size() - at);
    // Columns are worked out over the skipped bytes alone, starting from the current place, so a
    // step need not scan from the start of the file.
    place = TColumns(bytes.substr(at, n), place).PlaceOf(n);
    at += n;
  }
};

std::string Normalized(std::string_view language) {
  std::string tag;
  for (char c : language) {
    tag.push_back(c == '_' ? '-' : c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return tag;
}

// "ru" is "ru-RU" and "RU_ru"; "pt-BR" is not "pt-PT".
bool LanguagesMatch(std::string_view a, std::string_view b) {
  // Case and '_' are evened out first. The added "-" makes a prefix end at a whole part, so "en"
  // fits "en-GB" but not "eng". An empty language fits nothing, not even another empty one.
  const std::string x = Normalized(a), y = Normalized(b);
  if (x.empty() || y.empty()) return false;
  return x == y || x.starts_with(y + "-") || y.starts_with(x + "-");
}

std::string LanguageOf(pugi::xml_node tuv) {
  pugi::xml_attribute lang = tuv.attribute("xml:lang");
  return lang ? lang.value() : tuv.attribute("lang").value();  // TMX 1.1 named it so
}

// The character a ph of ours stands for; none for any other element.
std::optional<char32_t> CharacterOf(pugi::xml_node element) {
  // Another tool's ph gives none, and TextOf then goes into it and takes its text as part of the
  // segment.
  if (std::string_view(element.attribute("type").value()) != kCharacter) return std::nullopt;
  const std::string_view code = element.text().get();
  std::uint32_t c = 0;
  if (!code.starts_with("U+")) return std::nullopt;
  auto [end, error] = std::from_chars(code.data() + 2, code.data() + code.size(), c, 16);
  if (error != std::errc() || end != code.data() + code.size()) return std::nullopt;
  return c;
}

// All the text within `seg`, in the order it stands, without recursion (a
// document may nest deeper than a stack holds).
std::string TextOf(pugi::xml_node seg) {
  // A missing seg has no first child, so the loop does not run and the text is "".
  std::string text;
  pugi::xml_node node = seg.first_child();
  while (node && node != seg) {
    bool descend = false;
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      text += node.value();
    } else if (node.type() == pugi::node_element) {
      std::optional<char32_t> character = CharacterOf(node);
      if (character) AppendUtf8(text, *character);
      // A ph of ours is not entered, or its code, such as "U+000D", would be added to the text
      // after the character itself.
      descend = !character && node.first_child();
    }
    if (descend) {
      node = node.first_child();
      continue;
    }
    while (node != seg && !node.next_sibling()) node = node.parent();
    // The climb has stopped at a node with a next sibling or at the seg itself; the seg's own
    // sibling must not be taken, as it lies outside the text.
    if (node != seg) node = node.next_sibling();
  }
  return text;
}

// "a\nb\n" gives "a" and "b": a final LF adds no empty line. An empty text gives no lines, and
// "\n" gives one empty line.
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

class TTmxReader {
 public:
  // The bytes, path, code page and findings are held by view or reference and must outlive the
  // reader. The language is copied, since Read may fill in an empty one.
  TTmxReader(std::string_view bytes, const std::string& path, const TCodePage& codePage,
             const std::string& language, TFindings& findings)
      : bytes_(bytes),
        path_(path),
        codePage_(codePage),
        targetLanguage_(language),
        findings_(findings),
        columns_(bytes) {}

  TCatalog Read() {
    // load_buffer parses a copy, so bytes_ stays as it was and the tree's offsets can index it.
    // parse_ws_pcdata keeps text made of white space alone, such as a seg of one space, which the
    // default drops.
    const pugi::xml_parse_result parsed =
        document_.load_buffer(bytes_.data(), bytes_.size(),
                              pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
      Fail(static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0)),
           std::string("this is no well-formed XML: ") + parsed.description());
    }
    const pugi::xml_node tmx = document_.document_element();
    if (std::string_view(tmx.name()) != "tmx") {
      Fail(OffsetOf(tmx), "this is no TMX memory: its root element is <" + std::string(tmx.name()) +
                              ">, not <tmx>");
    }
    const pugi::xml_node body = tmx.child("body");
    if (!body) Fail(OffsetOf(tmx), "this TMX memory has no <body>");
    // The header comes first: both OnlyLanguage and Unit ask for the source language it sets.
    ReadHeader(tmx.child("header"));
    if (targetLanguage_.empty()) targetLanguage_ = OnlyLanguage(body);
    for (pugi::xml_node tu : body.children("tu")) Unit(tu);
    // Thrown after the last unit, so that one error carries the problems of all of them.
    if (!problems_.Empty()) throw TTextError(problems_);
    TellUnitsWithoutSource();
    // Moves the catalog out, so a reader serves for one Read.
    return std::move(catalog_);
  }

 private:
  [[noreturn]] void Fail(std::size_t offset, const std::string& message) const {
    TPlace place = TColumns(bytes_).PlaceOf(std::min(offset, bytes_.size()));
    throw TTextError(TextProblem(path_, place.line, place.column, message));
  }

  // Where an element's start tag begins (its name follows the '<').
  std::size_t OffsetOf(pugi::xml_node node) const {
    // pugixml gives the offset of the element's name, one past its '<': a name at 101 means a tag
    // at 100. An unknown offset is negative and becomes 0.
    const std::ptrdiff_t offset = node.offset_debug();
    return offset > 0 ? static_cast<std::size_t>(offset - 1) : 0;
  }

  void ReadHeader(pugi::xml_node header) {
    sourceLanguage_ = header.attribute("srclang").value();
    // "*all*" is treated as no source language: in a unit that names none itself, the first tuv is
    // then the source.
    if (sourceLanguage_ == "*all*") sourceLanguage_.clear();
    for (pugi::xml_node prop : header.children("prop")) {
      if (std::string_view(prop.attribute("type").value()) != kHeaderField) continue;
      const std::string field = prop.text().get();
      // The first ": " parts name from value, so "X: a: b" gives "X" and "a: b". A prop without
      // one is ignored.
      const std::size_t colon = field.find(": ");
      if (colon != std::string::npos) {
        catalog_.kept.headerFields.emplace_back(field.substr(0, colon), field.substr(colon + 2));
      }
    }
    for (pugi::xml_node note : header.children("note")) {
      for (std::string& line : LinesOf(TextOf(note))) {
        catalog_.kept.headerComments.push_back(std::move(line));
      }
    }
  }

  // The language of a unit's source: its own srclang, else the header's.
  std::string SourceLanguageOf(pugi::xml_node tu) const {
    const std::string_view own = tu.attribute("srclang").value();
    return own.empty() || own == "*all*" ? sourceLanguage_ : std::string(own);
  }

  // The tuvs of a unit's source and of its translation; either may be none.
  std::pair<pugi::xml_node, pugi::xml_node> VariantsOf(pugi::xml_node tu) const {
    const std::string source = SourceLanguageOf(tu);
    pugi::xml_node from, to;
    for (pugi::xml_node tuv : tu.children("tuv")) {
      const std::string language = LanguageOf(tuv);
      // Once the source is found, a later tuv in the same language may still be the translation if
      // it fits the target. An empty target fits no tuv, and the unit then has no translation.
      if (!from && (source.empty() || LanguagesMatch(language, source))) {
        from = tuv;
      } else if (!to && LanguagesMatch(language, targetLanguage_)) {
        to = tuv;
      }
    }
    return {from, to};
  }

  // The one language of the memory's translations; several are refused.
  std::string OnlyLanguage(pugi::xml_node body) {
    std::vector<std::string> languages;
    for (pugi::xml_node tu : body.children("tu")) {
      const std::string source = SourceLanguageOf(tu);
      bool sourceSeen = false;
      for (pugi::xml_node tuv : tu.children("tuv")) {
        const std::string language = LanguageOf(tuv);
        // One source tuv per unit is left out and each other language is gathered. "ru-RU" and
        // "ru_ru" count as one, but "ru" and "ru-RU" as two, which are refused.
        if (!sourceSeen && (source.empty() || LanguagesMatch(language, source))) {
          sourceSeen = true;
        } else if (std::none_of(languages.begin(), languages.end(), [&](const std::string& l) {
                     return Normalized(l) == Normalized(language);
                   })) {
          languages.push_back(language);
        }
      }
    }
    if (languages.size() <= 1) return languages.empty() ? std::string() : languages[0];
    // Sorted so that the message does not depend on the order of the units.
    std::sort(languages.begin(), languages.end());
    std::string list;
    for (const std::string& language : languages) list += (list.empty() ? "" : ", ") + language;
    throw TTextError(
        TextProblem(path_, 0, 0,
                    "the memory holds translations into " + list + ": choose one with --language"));
  }

  // A unit's entry for records; an obsolete one is kept as a PO file's
  // obsolete entries are, in UTF-8.
  void Unit(pugi::xml_node tu) {
    const auto [from, to] = VariantsOf(tu);
    // A unit without a source is counted for a later finding; one that has a source but no
    // translation is dropped without a word.
    if (!from) ++withoutSource_;
    if (!from || !to) return;
    TEntry entry;
    entry.locations = LocationsIn(tu.attribute("tuid").value());
    for (const TLocation& place : entry.locations) entry.records.push_back(place.record);
    // columns_ is asked in ascending order: the unit's tag here, then its seg in Translation, then
    // the next unit. Asking for the seg first would break that order.
    entry.line = columns_.PlaceOf(OffsetOf(tu)).line;
    const bool obsolete = Props(tu, entry);
    for (pugi::xml_node note : tu.children("note")) {
      for (std::string& line : LinesOf(TextOf(note))) entry.notes.comments.push_back(line);
    }
    if (obsolete) {
      // An obsolete entry bypasses the code page altogether, so characters it cannot hold raise no
      // problem here, and the entry is tied to no record even if its unit has a tuid.
      entry.records.clear();
      entry.source = TextOf(from.child("seg"));
      entry.translation = TextOf(to.child("seg"));
      catalog_.kept.obsolete.push_back(std::move(entry));
      return;
    }
    if (entry.context) entry.context = FromUtf8(*entry.context);
    // Problems in the source are placed at the unit's line with column 0, without a walk to the
    // character itself.
    const TPlace unitPlace{entry.line, 0};
    entry.source = ConvertNamingPlaces(
        TextOf(from.child("seg")), codePage_, false, path_, "a TMX memory",
        [&](std::size_t) { return unitPlace; }, problems_);
    Translation(to.child("seg"), entry);
    catalog_.push_back(std::move(entry));
  }

  // What the unit's props of ours say of it; true for an obsolete one.
  static bool Props(pugi::xml_node tu, TEntry& entry) {
    bool obsolete = false;
    for (pugi::xml_node prop : tu.children("prop")) {
      const std::string_view type = prop.attribute("type").value();
      std::string value = prop.text().get();
      // A later status prop overrides an earlier one, as do the context and previous texts, while
      // flags add up. A unit without a status is not obsolete.
      if (type == kStatus) {
        entry.fuzzy = value == kFuzzy;
        obsolete = value == kObsolete;
      }
      if (type == kContext) entry.context = value;
      if (type == kFlag) entry.notes.flags.push_back(value);
      if (type == kPreviousContext) entry.notes.previousContext = value;
      if (type == kPreviousSource) entry.notes.previousSource = value;
    }
    return obsolete;
  }

  // The code page's bytes of `utf8`; "" (no context of a record) when it cannot hold them.
  std::string FromUtf8(std::string_view utf8) const {
    std::string bytes;
    std::vector<TCodePage::TBad> bad;
    codePage_.FromUtf8(utf8, bytes, bad);
    return bad.empty() ? bytes : std::string();
  }

  // The translation's text in the code page, its place that of the seg's
  // first character, and each character the code page cannot hold a problem.
  void Translation(pugi::xml_node seg, TEntry& entry) {
    // The text begins right after the start tag: a plain <seg> at byte 200 gives 205. TmxPlaceOf
    // later starts from this byte.
    const std::size_t start =
        std::min(OffsetOf(seg) + MarkupLength(bytes_.substr(OffsetOf(seg))), bytes_.size());
    const TPlace place = columns_.PlaceOf(start);
    entry.translationByte = start;
    entry.translationLine = place.line;
    entry.translationColumn = place.column;
    TSegWalk walk{bytes_, start, place};
    std::size_t walked = 0;
    entry.translation = ConvertNamingPlaces(
        TextOf(seg), codePage_, true, path_, "a TMX memory",
        [&](std::size_t offset) {
          // `offset` counts UTF-8 bytes of the decoded text. Ascending offsets continue the last
          // walk, a lower one restarts it. For "a&amp;b" and offset 2, two steps count 1 each and
          // stop at the file's byte 6 of the seg, the 'b'.
          if (offset < walked) walk = {bytes_, start, place}, walked = 0;
          while (walked < offset) {
            const std::size_t step = walk.Step(false);
            if (step == 0) break;
            walked += step;
          }
          // Moves past a tag before the character, so the place named is the character's own.
          walk.SkipMarkup();
          return walk.place;
        },
        problems_);
  }

  void TellUnitsWithoutSource() {
    if (withoutSource_ == 0) return;
    // One finding for the whole memory with the number of such units, rather than one for each.
    findings_.push_back(
        {TFindingKind::Told, 0,
         path_ + ": " + Counted(withoutSource_, "translation unit has", "translation units have") +
             " no text in the source language " +
             (sourceLanguage_.empty() ? std::string(kSourceLanguage) : sourceLanguage_) +
             ", and so nothing to translate"});
  }

  std::string_view bytes_;
  const std::string& path_;
  const TCodePage& codePage_;
  std::string targetLanguage_, sourceLanguage_;
  TFindings& findings_;
  pugi::xml_document document_;
  TColumns columns_;  // asked in the file's order
  TProblems problems_;
  TCatalog catalog_;
  std::size_t withoutSource_ = 0;
};

}  // namespace

TCatalog ReadTmx(std::string_view bytes, const std::string& path, const TCodePage& codePage,
                 const std::string& language, TFindings& findings) {
  return TTmxReader(bytes, path, codePage, language, findings).Read();
}

TPlace TmxPlaceOf(std::string_view bytes, const TEntry& entry, std::size_t offset,
                  TPlaceCursor& cursor) {
  cursor.StartFor(entry, offset);
  TSegWalk walk{bytes, std::min(cursor.byte, bytes.size()), cursor.place};
  // Counts with `composed`, 1 per character, because `offset` is into the translation in the code
  // page, not in UTF-8. Translation's own walk counts UTF-8 bytes instead.
  while (cursor.produced < offset) {
    const std::size_t step = walk.Step(true);
    if (step == 0) break;
    cursor.produced += step;
  }
  walk.SkipMarkup();
  // Byte, place and count are kept together after the markup is passed, so that the next walk can
  // go on from this character.
  cursor.byte = walk.at;
  cursor.place = walk.place;
  return cursor.place;
}

// options.codePage must be set, as it is dereferenced here; an empty options.language makes
// WriteTmx throw.
TWritten WriteTmxFile(const TExportTexts& texts, const TTextOptions& options) {
  return WriteTmx({texts.tableName, options.language, options.generator}, texts.Catalog(true),
                  *options.codePage);
}

TCatalog ReadTmxFile(TBytes& bytes, const std::string& path, const TTextOptions& options,
                     TFindings& findings) {
  // Replaces the caller's bytes before they are read, because the entries' translationByte indexes
  // the UTF-8 form. TmxPlaceOf must be given these same bytes, not the file's original ones.
  bytes = InUtf8(std::move(bytes), options.inputCodePage, path, "a TMX memory");
  return ReadTmx(bytes, path, *options.codePage, options.language, findings);
}
