/*
 * Tests translation memories in TMX: a catalog is written as XML and read back, memories in the
 * shapes of other tools are read, and broken ones are refused. Texts are Windows-1251 bytes in a
 * catalog and UTF-8 in the memory, so the expected bytes differ on the two sides. Refusals arrive
 * as a TTextError whose problems carry a line and column. The same positions are then tested for
 * single bytes of a translation, which are traced back into the memory's raw bytes.
 */
#include "textfile/tmx.h"

#include <gtest/gtest.h>

#include "support/printers.h"
#include "textfile/text_error.h"

namespace {

// The code page that catalog texts are held in; the expected bytes, such as CC E5 F7 for "Меч",
// are its encoding.
const TCodePage& Page() { return TCodePage::Default(); }

// Findings are dropped here, so a test sees only the catalog or the exception. An empty language
// leaves the choice to the memory, which works while it holds translations into just one.
TCatalog Read(std::string_view bytes, const std::string& language = "ru") {
  TFindings findings;
  return ReadTmx(bytes, "m.tmx", Page(), language, findings);
}

// The problems ReadTmx refuses `bytes` with.
std::vector<std::string> Refusal(std::string_view bytes, const std::string& language = "ru") {
  try {
    Read(bytes, language);
  } catch (const TTextError& error) {
    return error.Problems();
  }
  // Reached when the memory was read after all; the empty list then fails a comparison with an
  // expected problem.
  return {};
}

// A memory of `units` after a header of source language `srclang`.
std::string Memory(const std::string& units, const std::string& srclang = "en") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n"
         "<header creationtool=\"t\" creationtoolversion=\"1\" segtype=\"sentence\" "
         "o-tmf=\"t\" adminlang=\"en\" srclang=\"" +
         srclang + "\" datatype=\"plaintext\"/>\n<body>\n" + units + "</body>\n</tmx>\n";
}

TEST(WriteTmx, WritesAUnitPerTranslatedRecordWithItsStatus) {
  // "Меч" for record 1, a fuzzy "Щит" for records 2 and 4, record 3 untranslated.
  TCatalog catalog{{std::nullopt, "Sword", "\xCC\xE5\xF7", {1}},
                   {"#1", "Shield", "\xD9\xE8\xF2", {2, 4}},
                   {std::nullopt, "Bow", "", {3}}};
  // The second entry carries each kind of note at once, so its unit shows the order in which
  // status, previous source, check and comment are written.
  catalog[1].fuzzy = true;
  catalog[1].notes.comments = {"ask the writer"};
  catalog[1].notes.previousSource = "Shields";
  catalog[1].findings = {"not checked"};
  catalog.kept.headerFields = {{"Last-Translator", "Ivan"}, {"POT-Creation-Date", "2026"}};
  // An obsolete translation is held in UTF-8, unlike those of the live entries, and must reach the
  // memory without a conversion from the code page.
  catalog.kept.obsolete = {{"#2", "Axe", "\xD0\xA2\xD0\xBE\xD0\xBF\xD0\xBE\xD1\x80", {}}};
  const std::string written = WriteTmx({"t.cmp", "pt_BR", "kmcmp 1.2.3"}, catalog, Page());
  // The unit of the fuzzy entry, with N in place of the record number: an entry for records 2 and
  // 4 is written as two units that differ only in their tuid.
  const std::string unit =
      "    <tu tuid=\"t.cmp:N\">\n"
      "      <prop type=\"x-status\">fuzzy</prop>\n"
      "      <prop type=\"x-previous-source\">Shields</prop>\n"
      "      <prop type=\"x-check\">not checked</prop>\n"
      "      <note>ask the writer</note>\n"
      "      <tuv xml:lang=\"en\">\n        <seg>Shield</seg>\n      </tuv>\n"
      "      <tuv xml:lang=\"pt-BR\">\n        <seg>\xD0\xA9\xD0\xB8\xD1\x82</seg>\n"
      "      </tuv>\n    </tu>\n";
  auto numbered = [&](char n) {
    std::string text = unit;
    text[text.find(":N")] = ':', text[text.find(":N") + 1] = n;
    return text;
  };
  // Two things given above are absent here: "Bow", which has no translation, and the
  // POT-Creation-Date field. The obsolete unit has no tuid, as it belongs to no record, and keeps
  // its context in a prop.
  EXPECT_EQ(written,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n"
            "<tmx version=\"1.4\">\n"
            "  <header creationtool=\"kmcmp\" creationtoolversion=\"1.2.3\" segtype=\"block\" "
            "o-tmf=\"kmcmp\" adminlang=\"en\" srclang=\"en\" datatype=\"plaintext\">\n"
            "    <prop type=\"x-po-header\">Last-Translator: Ivan</prop>\n"
            "  </header>\n"
            "  <body>\n"
            "    <tu tuid=\"t.cmp:1\">\n"
            "      <prop type=\"x-status\">translated</prop>\n"
            "      <tuv xml:lang=\"en\">\n        <seg>Sword</seg>\n      </tuv>\n"
            "      <tuv xml:lang=\"pt-BR\">\n        <seg>\xD0\x9C\xD0\xB5\xD1\x87</seg>\n"
            "      </tuv>\n    </tu>\n" +
                numbered('2') + numbered('4') +
                "    <tu>\n"
                "      <prop type=\"x-status\">obsolete</prop>\n"
                "      <prop type=\"x-context\">#2</prop>\n"
                "      <tuv xml:lang=\"en\">\n        <seg>Axe</seg>\n      </tuv>\n"
                "      <tuv xml:lang=\"pt-BR\">\n"
                "        <seg>\xD0\xA2\xD0\xBE\xD0\xBF\xD0\xBE\xD1\x80</seg>\n"
                "      </tuv>\n    </tu>\n"
                "  </body>\n</tmx>\n");

  // Read again: the same entries for the same records, and what was kept
  // (an obsolete unit among the obsolete entries, in UTF-8, as a PO file's).
  TCatalog read = Read(written, "pt_BR");
  // Three again, but not the same three: "Shield" comes back as one entry per record, and "Bow"
  // was never written.
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].source, "Sword");
  EXPECT_EQ(read[0].translation, "\xCC\xE5\xF7");
  EXPECT_EQ(read[0].records, std::vector<std::uint32_t>{1});
  EXPECT_FALSE(read[0].fuzzy);
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(read[i].records, std::vector<std::uint32_t>{i == 1 ? 2u : 4u});
    EXPECT_TRUE(read[i].fuzzy);
    EXPECT_EQ(read[i].notes.comments, catalog[1].notes.comments);
    EXPECT_EQ(read[i].notes.previousSource, "Shields");
    EXPECT_EQ(read[i].translation, "\xD9\xE8\xF2");
  }
  ASSERT_EQ(read.kept.obsolete.size(), 1u);
  EXPECT_EQ(read.kept.obsolete[0].context, "#2");
  EXPECT_EQ(read.kept.obsolete[0].source, "Axe");
  EXPECT_EQ(read.kept.obsolete[0].translation, catalog.kept.obsolete[0].translation);
  EXPECT_EQ(read.kept.headerFields,
            (std::vector<std::pair<std::string, std::string>>{{"Last-Translator", "Ivan"}}));
  // Written again, the same but for what the checks found, which is found anew.
  std::string checked = WriteTmx({"t.cmp", "pt_BR", "kmcmp 1.2.3"}, read, Page());
  // Puts the x-check lines back into the second writing, each copied from the first at the same
  // offset. This works only from front to back: once a line is inserted, both texts agree up to
  // its end, so the next offset found in `written` fits `checked` too.
  for (std::size_t at = written.find("      <prop type=\"x-check\">"); at != std::string::npos;
       at = written.find("      <prop type=\"x-check\">", at)) {
    checked.insert(at, written.substr(at, written.find('\n', at) + 1 - at));
    at = written.find('\n', at);
  }
  EXPECT_EQ(checked, written);

  // Without a language for the translations there is no memory to write.
  EXPECT_THROW(WriteTmx({"t.cmp", "", "kmcmp 1"}, catalog, Page()), TTextError);
}

// Whatever a text holds comes back: markup characters, spaces alone or at
// the ends, line ends, and what XML cannot hold as text at all.
TEST(WriteTmx, CarriesEveryTextThroughXml) {
  const std::vector<std::string> texts = {
      "<b> & \"c\" 'd' ]]> &amp;", "  ",       " lead and trail ", "two\nlines", "cr\r\nlf",
      "bell\x07 and\x01",          "\x01\x02", "tab\there"};
  TCatalog catalog;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The added "!" makes each translation differ from its source, so a mix-up of the two would
    // show.
    catalog.push_back(
        {std::nullopt, texts[i], texts[i] + "!", {static_cast<std::uint32_t>(i + 1)}});
  }
  const std::string written = WriteTmx({"t.cmp", "ru", "kmcmp 1"}, catalog, Page());
  // An XML parser turns a CR LF into a single LF, so the CR must travel as an inline code while
  // the LF can stand as it is. Control characters such as U+0007 need the same, since XML 1.0
  // forbids them even as references.
  EXPECT_NE(written.find("cr<ph type=\"x-char\">U+000D</ph>\nlf"), std::string::npos) << written;
  EXPECT_NE(written.find("bell<ph type=\"x-char\">U+0007</ph> and<ph type=\"x-char\">U+0001</ph>"),
            std::string::npos);
  TCatalog read = Read(written);
  ASSERT_EQ(read.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(read[i].source, texts[i]);
    EXPECT_EQ(read[i].translation, texts[i] + "!");
  }
}

// Memories other tools write: Translate Toolkit's po2tmx (no tuid), regional
// language tags, TMX 1.1's lang, inline codes, CDATA and references, the
// translation before its source, a unit of another language only.
// A unit's tuid places it in its table, whose name it keeps.
TEST(ReadTmx, KeepsTheTableItsUnitNames) {
  TCatalog catalog =
      Read(Memory("<tu tuid=\"dialogs.cmp:3\"><tuv xml:lang=\"en\"><seg>Ok</seg></tuv>"
                  "<tuv xml:lang=\"ru\"><seg>Da</seg></tuv></tu>\n"));
  ASSERT_EQ(catalog.size(), 1u);
  // The table's name comes from the tuid and not from the file read, which is called m.tmx.
  EXPECT_EQ(catalog[0].locations, (std::vector<TLocation>{{"dialogs.cmp", 3}}));
  EXPECT_EQ(catalog[0].records, (std::vector<std::uint32_t>{3}));
}

// Each case must give exactly one entry. Tags match without regard to case, and "ru" accepts
// "ru-RU"; under "*all*" the source is the variant that is not in the language asked for, here the
// German one.
TEST(ReadTmx, ReadsTheMemoriesOfOtherTools) {
  struct Case {
    const char* what;
    std::string units, srclang, language;
    std::string source, translation;
  } cases[] = {
      {"po2tmx",
       "<tu><tuv xml:lang=\"en\"><seg>Sword</seg></tuv>"
       "<tuv xml:lang=\"ru\"><seg>\xD0\x9C\xD0\xB5\xD1\x87</seg></tuv></tu>",
       "en", "ru", "Sword", "\xCC\xE5\xF7"},
      {"regional tags",
       "<tu><tuv xml:lang=\"EN-US\"><seg>Sword</seg></tuv>"
       "<tuv xml:lang=\"ru-RU\"><seg>M</seg></tuv></tu>",
       "en-US", "ru", "Sword", "M"},
      {"TMX 1.1",
       "<tu><tuv lang=\"en\"><seg>Sword</seg></tuv><tuv lang=\"ru\"><seg>M</seg>"
       "</tuv></tu>",
       "en", "", "Sword", "M"},
      {"inline codes",
       "<tu><tuv xml:lang=\"en\"><seg><bpt i=\"1\">&lt;b&gt;</bpt>Hit<ept i=\"1\">&lt;/b&gt;"
       "</ept> %d<ph x=\"2\">{x}</ph></seg></tuv><tuv xml:lang=\"ru\"><seg><hi>Y</hi></seg>"
       "</tuv></tu>",
       "en", "ru", "<b>Hit</b> %d{x}", "Y"},
      {"CDATA and references",
       "<tu><tuv xml:lang=\"en\"><seg><![CDATA[a<b]]>&#x41;&#66;</seg></tuv><tuv "
       "xml:lang=\"ru\"><seg>&#x439;</seg></tuv></tu>",
       "en", "ru", "a<bAB", "\xE9"},
      {"translation first",
       "<tu><tuv xml:lang=\"ru\"><seg>M</seg></tuv>"
       "<tuv xml:lang=\"en\"><seg>Sword</seg></tuv></tu>",
       "en", "ru", "Sword", "M"},
      {"source language *all*",
       "<tu><tuv xml:lang=\"de\"><seg>Schwert</seg></tuv>"
       "<tuv xml:lang=\"ru\"><seg>M</seg></tuv></tu>",
       "*all*", "ru", "Schwert", "M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string other =
        "<tu><tuv xml:lang=\"en\"><seg>Bow</seg></tuv><tuv "
        "xml:lang=\"" +
        std::string(c.what == std::string("TMX 1.1") ? "ru" : "de") +
        "\"><seg>Bogen</seg></tuv></tu>";
    // With no language given, the extra unit would add a second target language and the memory
    // would be refused, so it is left out. Elsewhere it has no Russian variant and must be
    // skipped.
    const bool languageOnly = c.language.empty();
    TCatalog read = Read(Memory(c.units + (languageOnly ? "" : other), c.srclang), c.language);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].source, c.source);
    EXPECT_EQ(read[0].translation, c.translation);
    // These units have no tuid, so nothing ties them to a record.
    EXPECT_TRUE(read[0].records.empty());
  }
}

TEST(ReadTmx, RefusesWhatIsNoMemoryNamingThePlace) {
  struct Case {
    const char* what;
    std::string bytes, language, problem;
  } cases[] = {
      {"not well-formed", "<tmx version=\"1.4\">\n<body>\n<tu>\n</body>", "ru",
       "m.tmx:4:3: this is no well-formed XML: Start-end tags mismatch"},
      {"empty", "", "ru", "m.tmx:1:1: this is no well-formed XML: No document element found"},
      {"another root", "<?xml version=\"1.0\"?>\n<xliff/>", "ru",
       "m.tmx:2:1: this is no TMX memory: its root element is <xliff>, not <tmx>"},
      {"no body", "<tmx>\n  <header/>\n</tmx>", "ru", "m.tmx:1:1: this TMX memory has no <body>"},
      {"two languages",
       Memory("<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv><tuv xml:lang=\"ru\"><seg>b</seg>"
              "</tuv><tuv xml:lang=\"de\"><seg>c</seg></tuv></tu>"),
       "", "m.tmx: the memory holds translations into de, ru: choose one with --language"},
      {"a letter Windows-1251 lacks",
       Memory("<tu>\n<tuv xml:lang=\"en\"><seg>a</seg></tuv>\n<tuv xml:lang=\"ru\">"
              "<seg>&lt;\r\nna\xC3\xAFve</seg></tuv></tu>\n"),
       "ru", "m.tmx:8:3: '\xC3\xAF' (U+00EF) cannot be written in Windows-1251"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Refusal(c.bytes, c.language), std::vector<std::string>{c.problem});
  }
}

// A translation's bytes, asked one after another, stand where each asked
// afresh does: past references, a CR LF, inline markup.
TEST(TmxPlaceOf, WalksATranslationAsItWasRead) {
  const std::string bytes = Memory(
      "<tu><tuv xml:lang=\"en\"><seg>s</seg></tuv><tuv xml:lang=\"ru\">"
      "<seg>a&amp;b\r\nc<g>d</g>\xD0\xB9</seg></tuv></tu>");
  TCatalog read = Read(bytes);
  ASSERT_EQ(read.size(), 1u);
  ASSERT_EQ(read[0].translation, "a&b\ncd\xE9");
  const TPlace expected[] = {{5, 66}, {5, 67}, {5, 72}, {5, 73}, {6, 1}, {6, 5}, {6, 10}};
  // Carried from one offset to the next, while `fresh` starts anew each time; both must give the
  // same place, or going on from the last position would lose count.
  TPlaceCursor cursor;
  for (std::size_t offset = 0; offset < std::size(expected); ++offset) {
    SCOPED_TRACE(offset);
    TPlaceCursor fresh;
    TPlace walked = TmxPlaceOf(bytes, read[0], offset, cursor);
    TPlace alone = TmxPlaceOf(bytes, read[0], offset, fresh);
    EXPECT_EQ(walked.line, expected[offset].line);
    EXPECT_EQ(walked.column, expected[offset].column);
    EXPECT_EQ(alone.line, walked.line);
    EXPECT_EQ(alone.column, walked.column);
  }
}

TEST(XmlLanguageOf, NamesAPoLanguageAsXmlDoes) {
  // A PO modifier has no single counterpart: "@latin" becomes the script subtag Latn, while
  // "@tarask" goes behind "x-", the prefix for private use.
  const std::pair<const char*, const char*> cases[] = {
      {"ru", "ru"}, {"pt_BR", "pt-BR"}, {"sr@latin", "sr-Latn"}, {"be@tarask", "be-x-tarask"}};
  for (const auto& [po, xml] : cases) EXPECT_EQ(XmlLanguageOf(po), xml) << po;
}

}  // namespace
