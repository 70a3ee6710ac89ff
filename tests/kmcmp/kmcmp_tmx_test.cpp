// kmcmp's TMX memories: export writes one of the translated records, every
// command that reads a translation reads one (import, check, export's and
// update's --translation, a game's folder), and an export of what was read
// gives the same memory again. Translate Toolkit's TMX reader and po2tmx,
// where they are at hand, read what kmcmp writes and write what it reads.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/cmp_builder.h"
#include "support/kmcmp_runner.h"
#include "support/run_program.h"
#include "support/sample_tables.h"
#include "support/temp_dir.h"

namespace {

using Texts = std::vector<std::string>;

std::string Read(const std::string& path) {
  return std::string(platform::ReadWholeFile(path).View());
}

const std::string kGame = "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0";  // "Игра"
const std::string kSword = "\xD0\x9C\xD0\xB5\xD1\x87";         // "Меч"
const std::string kShield = "\xD0\xA9\xD0\xB8\xD1\x82";        // "Щит"
const std::string kBow = "\xD0\x9B\xD1\x83\xD0\xBA %d";        // "Лук %d"
// The same in the tables' Windows-1251.
const std::string kSword1251 = "\xCC\xE5\xF7", kBow1251 = "\xCB\xF3\xEA %d";

// A table of five records in a folder of a Cyrillic name, and its PO
// translation: Sword (twice) and Bow translated, Shield a fuzzy guess with
// a translator's comment, Axe untranslated, an obsolete entry for Gone.
class KmcmpTmxTest : public testing::Test {
 protected:
  KmcmpTmxTest() {
    std::filesystem::create_directories(Utf8Path(dir.File(kGame)));
    table = dir.Write(kGame + "/dialogs.cmp", TableOf(sources));
    po = dir.Write(kGame + "/ru.po",
                   "msgid \"\"\nmsgstr \"Language: ru\\n\"\n\nmsgid \"Sword\"\nmsgstr \"" + kSword +
                       "\"\n\n# ask the writer\n#, fuzzy\nmsgid \"Shield\"\nmsgstr \"" + kShield +
                       "\"\n\n#, c-format\nmsgid \"Bow %d\"\nmsgstr \"" + kBow +
                       "\"\n\n#~ msgid \"Gone\"\n#~ msgstr \"X\"\n");
  }
  Result Export(std::vector<std::string> args) {
    args.insert(args.begin(), {"export", table, "--kind", "any"});
    return Kmcmp(args);
  }
  Texts TextsOf(const std::string& path) {
    return TextsIn(platform::ReadWholeFile(path), static_cast<std::uint32_t>(sources.size()));
  }

  TempDir dir;
  Texts sources{"Sword", "Shield", "Sword", "Bow %d", "Axe"};
  std::string table, po;
};

TEST_F(KmcmpTmxTest, WritesTheTranslatedRecordsAndTheSameMemoryAgain) {
  const std::string tmx = dir.File(kGame + "/ru.tmx"), again = dir.File(kGame + "/again.tmx");
  Result r = Export({"-o", tmx, "--translation", po, "--language", "ru"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string memory = Read(tmx);
  EXPECT_NE(memory.find("<header creationtool=\"kmcmp\" creationtoolversion=\""), std::string::npos)
      << memory;
  EXPECT_NE(memory.find("\" segtype=\"block\" o-tmf=\"kmcmp\" adminlang=\"en\" srclang=\"en\" "
                        "datatype=\"plaintext\""),
            std::string::npos);
  EXPECT_NE(memory.find("<tu tuid=\"dialogs.cmp:2\">\n      <prop type=\"x-status\">fuzzy</prop>\n"
                        "      <note>ask the writer</note>\n"),
            std::string::npos);
  for (const char* tuid : {"dialogs.cmp:1", "dialogs.cmp:3", "dialogs.cmp:4"}) {
    EXPECT_NE(memory.find("<tu tuid=\"" + std::string(tuid) +
                          "\">\n      <prop type=\"x-status\">translated</prop>"),
              std::string::npos)
        << tuid;
  }
  EXPECT_EQ(memory.find("dialogs.cmp:5"), std::string::npos);  // untranslated
  EXPECT_NE(memory.find("<tuv xml:lang=\"ru\">\n        <seg>" + kBow + "</seg>"),
            std::string::npos);

  // Export, import, export again: the same memory, whether the translation
  // comes back from the memory or from the table it was imported into.
  ASSERT_EQ(Export({"-o", again, "--translation", tmx, "--language", "ru"}).status, 0);
  EXPECT_EQ(Read(again), memory);
  const std::string out = dir.File(kGame + "/out.cmp");
  r = Kmcmp({"import", table, tmx, "--kind", "any", "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "kmcmp: translated 3 of 5 records; 2 untranslated; 1 fuzzy not used; 0 stale "
            "entries\n");
  EXPECT_EQ(TextsOf(out), (Texts{kSword1251, "Shield", kSword1251, kBow1251, "Axe"}));
  const std::string approved = dir.File(kGame + "/approved.tmx");
  ASSERT_EQ(
      Export({"-o", approved, "--translation", out, "--format", "tmx", "--language", "ru"}).status,
      0);
  ASSERT_EQ(Kmcmp({"import", table, approved, "--kind", "any", "-o", out}).status, 0);
  ASSERT_EQ(
      Export({"-o", again, "--translation", out, "--format", "tmx", "--language", "ru"}).status, 0);
  EXPECT_EQ(Read(again), Read(approved));
  // A new version: the memory's translations follow their texts to other records.
  const std::string next = dir.Write(kGame + "/next.cmp", TableOf({"New", "Bow %d", "Sword"}));
  r = Kmcmp({"export", next, "--kind", "any", "-o", "-", "--format", "utf8", "--translation", tmx});
  EXPECT_EQ(r.out, "New\r\n" + kBow + "\r\n" + kSword + "\r\n") << r.err;
}

TEST_F(KmcmpTmxTest, NamesTheLanguageOfTheTranslations) {
  const std::string tmx = dir.File("ru.tmx");
  // None given: a wrong command line, nothing written.
  Result r = Export({"-o", tmx, "--translation", po});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("kmcmp: a TMX memory names the language of its translations: give "
                        "--language, such as ru\n",
                        0),
            0u)
      << r.err;
  EXPECT_FALSE(platform::FileExists(tmx));
  // pt_BR as XML names it; a memory of two languages is read in the one asked for.
  ASSERT_EQ(Export({"-o", tmx, "--translation", po, "--language", "pt_BR"}).status, 0);
  EXPECT_NE(Read(tmx).find("<tuv xml:lang=\"pt-BR\">"), std::string::npos);
  std::string two = Read(tmx);
  const std::string variant =
      "<tuv xml:lang=\"pt-BR\">\n        <seg>" + kBow + "</seg>\n      </tuv>";
  two.replace(two.find(variant), variant.size(),
              variant + "\n      <tuv xml:lang=\"de\">\n        <seg>Bogen %d</seg>\n      </tuv>");
  const std::string both = dir.Write("both.tmx", two), out = dir.File("out.cmp");
  r = Kmcmp({"import", table, both, "--kind", "any", "-o", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: " + both +
                       ": the memory holds translations into de, pt-BR: choose one with "
                       "--language\n");
  EXPECT_FALSE(platform::FileExists(out));
  ASSERT_EQ(Kmcmp({"import", table, both, "--kind", "any", "-o", out, "--language", "de"}).status,
            0);
  EXPECT_EQ(TextsOf(out), (Texts{"Sword", "Shield", "Sword", "Bogen %d", "Axe"}));
}

TEST_F(KmcmpTmxTest, RefusesAMemoryItCannotTakeNamingThePlace) {
  const std::string tmx = dir.Write(
      "bad.tmx",
      "<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n<tu>\n"
      "<tuv xml:lang=\"en\"><seg>Axe</seg></tuv>\n<tuv xml:lang=\"ru\"><seg>na\xC3\xAFve</seg>"
      "</tuv></tu>\n<tu><tuv xml:lang=\"en\"><seg>Bow %d</seg></tuv><tuv xml:lang=\"ru\">"
      "<seg>%s</seg></tuv></tu></body></tmx>\n");
  const std::string out = dir.Write("out.cmp", "previous");
  Result r = Kmcmp({"import", table, tmx, "--kind", "any", "-o", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: " + tmx +
                       ":4:27: '\xC3\xAF' (U+00EF) cannot be written in "
                       "Windows-1251\n");
  EXPECT_EQ(Read(out), "previous");
  // A check's finding names its place in the memory.
  const std::string fixed = dir.Write("fixed.tmx", [&] {
    std::string text = Read(tmx);
    text.replace(text.find("na\xC3\xAFve"), 6, "naive");
    return text;
  }());
  r = Kmcmp({"check", table, fixed, "--kind", "any"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(fixed + ":5: record 4: error: [format]"), std::string::npos) << r.out;
  EXPECT_FALSE(platform::FileExists(dir.File("bad.cmp")));
}

// Some tools save memories in UTF-16, with a byte order mark and a declaration
// that says so; they read as any other.
TEST_F(KmcmpTmxTest, ReadsAMemorySavedInUtf16) {
  const std::string utf8 =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<tmx version=\"1.4\"><header "
      "srclang=\"EN-US\"/><body><tu><tuv xml:lang=\"EN-US\"><seg>Axe</seg></tuv><tuv "
      "xml:lang=\"RU-RU\"><seg>\xD0\xA2\xD0\xBE\xD0\xBF\xD0\xBE\xD1\x80</seg></tuv></tu>"
      "</body></tmx>\n";
  std::string utf16 = "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // ASCII and two-byte letters only, as this memory holds.
    const char16_t unit =
        c < 0x80 ? c : static_cast<char16_t>(((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
    i += c < 0x80 ? 1 : 2;
    utf16 += static_cast<char>(unit & 0xFF);
    utf16 += static_cast<char>(unit >> 8);
  }
  const std::string tmx = dir.Write("utf16.tmx", utf16), out = dir.File("out.cmp");
  Result r = Kmcmp({"import", table, tmx, "--kind", "any", "-o", out, "--language", "ru"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TextsOf(out), (Texts{"Sword", "Shield", "Sword", "Bow %d", "\xD2\xEE\xEF\xEE\xF0"}));
}

// A game's folder as memories, a file per table, its folder names Cyrillic;
// through the program itself too, whose names come from the system's
// command line.
TEST_F(KmcmpTmxTest, ExportsAndImportsAGamesFolderAsMemories) {
  dir.Write(kGame + "/menu.cmp", TableOf({"Start", "Sword"}));
  const std::string poFolder = dir.File("po"), tmxFolder = dir.File("\xD0\xBF\xD0\xBC");  // "пм"
  std::filesystem::create_directories(Utf8Path(poFolder));
  std::filesystem::copy_file(Utf8Path(po), Utf8Path(poFolder + "/dialogs.po"));
  dir.Write("po/menu.po", "msgid \"Start\"\nmsgstr \"Go\"\n");
  ProgramResult program =
      RunProgram(KmcmpProgram(), {"export", dir.File(kGame), "-o", tmxFolder, "--format", "tmx",
                                  "--language", "ru", "--translation", poFolder});
  ASSERT_EQ(program.status, 0) << program.err;
  EXPECT_NE(Read(tmxFolder + "/menu.tmx").find("<tu tuid=\"menu.cmp:1\">"), std::string::npos);
  const std::string out = dir.File("\xD0\xBD\xD0\xBE\xD0\xB2");  // "нов"
  program = RunProgram(KmcmpProgram(), {"import", dir.File(kGame), tmxFolder, "-o", out});
  ASSERT_EQ(program.status, 0) << program.err;
  EXPECT_NE(program.out.find("dialogs.cmp  5 records  3 translated  1 fuzzy  1 untranslated"),
            std::string::npos)
      << program.out;
  EXPECT_EQ(TextsIn(platform::ReadWholeFile(out + "/menu.cmp"), 2), (Texts{"Go", "Sword"}));
  EXPECT_EQ(TextsOf(out + "/dialogs.cmp"),
            (Texts{kSword1251, "Shield", kSword1251, kBow1251, "Axe"}));
}

TEST_F(KmcmpTmxTest, UpdatesAMemoryOntoANewVersion) {
  const std::string tmx = dir.File("ru.tmx"), updated = dir.File("new.tmx");
  ASSERT_EQ(Export({"-o", tmx, "--translation", po, "--language", "ru"}).status, 0);
  const std::string next = dir.Write("next.cmp", TableOf({"Swords", "Bow %d", "Axe", "Shield"}));
  Result r =
      Kmcmp({"update", table, next, tmx, "-o", updated, "--kind", "any", "--language", "ru"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string memory = Read(updated);
  EXPECT_NE(memory.find("<tu tuid=\"next.cmp:1\">\n      <prop type=\"x-status\">fuzzy</prop>\n"
                        "      <prop type=\"x-previous-source\">Sword</prop>"),
            std::string::npos)
      << memory;
  EXPECT_NE(memory.find("<tu tuid=\"next.cmp:2\">\n      <prop type=\"x-status\">translated"),
            std::string::npos);
  EXPECT_EQ(Kmcmp({"update", table, next, tmx, "-o", updated, "--kind", "any"}).status, 2);
}

#ifndef _WIN32
// Translate Toolkit's TMX reader (the one its converters and tools use):
// each unit's tuid, source and translation, a line each.
ProgramResult ToolkitUnits(const std::string& tmx) {
  return RunProgram("/usr/bin/python3",
                    {"-c",
                     "import sys\nfrom translate.storage import tmx\n"
                     "for u in tmx.tmxfile.parsefile(sys.argv[1]).units:\n"
                     "    sys.stdout.buffer.write(('%s|%s|%s\\n' % (u.getid(), u.source, "
                     "u.target)).encode())\n",
                     tmx});
}

TEST_F(KmcmpTmxTest, TranslateToolkitReadsWhatItWritesAndWritesWhatItReads) {
  const std::string tmx = dir.File("ru.tmx");
  ASSERT_EQ(Export({"-o", tmx, "--translation", po, "--language", "ru"}).status, 0);
  ProgramResult units = ToolkitUnits(tmx);
  ASSERT_EQ(units.status, 0) << units.err;
  EXPECT_EQ(units.out, "dialogs.cmp:1|Sword|" + kSword + "\ndialogs.cmp:2|Shield|" + kShield +
                           "\ndialogs.cmp:3|Sword|" + kSword + "\ndialogs.cmp:4|Bow %d|" + kBow +
                           "\nGone|Gone|X\n");  // an obsolete unit: its id is its source
  // po2tmx's memory of the PO file (its approved entries) gives what the PO file does.
  const std::string fromPo = dir.File("po2tmx.tmx"), out = dir.File("out.cmp");
  ProgramResult converted = RunProgram("/usr/bin/po2tmx", {"-l", "ru", po, fromPo});
  ASSERT_EQ(converted.status, 0) << converted.err;
  Result r = Kmcmp({"import", table, fromPo, "--kind", "any", "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "kmcmp: translated 3 of 5 records; 2 untranslated; 0 fuzzy not used; 0 stale "
            "entries\n");
  EXPECT_EQ(TextsOf(out), (Texts{kSword1251, "Shield", kSword1251, kBow1251, "Axe"}));
}
#endif

}  // namespace
