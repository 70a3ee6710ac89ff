// A game's folder at once: export writes a file per table, check and import
// take each table with its file of the same name, an import writes every
// table or none, and the counts of each table and their total are told as
// aligned lines and as CSV or JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/files.h"
#include "stringtable/reader.h"
#include "support/cmp_builder.h"
#include "support/kmcmp_runner.h"
#include "support/run_program.h"
#include "support/sample_tables.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// The folder's files and their bytes, to show that nothing changed.
std::map<std::string, std::string> FilesOf(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(Utf8Path(folder))) return files;
  for (const auto& entry : fs::directory_iterator(Utf8Path(folder))) {
    if (!entry.is_regular_file()) continue;
    files[Utf8Of(entry.path().filename())] = platform::ReadWholeFile(Utf8Of(entry.path()));
  }
  return files;
}

std::string Read(const std::string& path) {
  return std::string(platform::ReadWholeFile(path).View());
}

const std::string kMenu = "\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E";  // "Меню"

#ifndef _WIN32
// The PO file written into `out` for each of the game's three tables passes msgfmt --check.
void ExpectMsgfmtAcceptsEveryTablesPo(const std::string& out) {
  for (const std::string& base : {std::string("dialogs"), std::string("itemgen"), kMenu}) {
    ProgramResult check = MsgfmtCheck(out + "/" + base + ".po");
    EXPECT_EQ(check.status, 0) << base << ": " << check.err;
  }
}
#endif

// A game of three tables in a folder of a Cyrillic name: itemgen.cmp (of
// its kind by its name, 351 records), dialogs.cmp and Меню.CMP (of no
// kind: every record), beside a file and a folder that are no tables.
class KmcmpFolderTest : public testing::Test {
 protected:
  KmcmpFolderTest() {
    game = dir.File("\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0");  // "Игра"
    ru = dir.File("ru");
    fs::create_directories(Utf8Path(game + "/old.cmp"));  // a folder, not a table
    for (int i = 1; i <= 351; ++i) items.push_back("Item " + std::to_string(i));
    dir.Write(Name("itemgen.cmp"), TableOf(items));
    dir.Write(Name("dialogs.cmp"), TableOf({"Hello", "Cancel %d", "OK", "Quit", "Save"}));
    dir.Write(Name(kMenu + ".CMP"), TableOf({"Start", "Options", "Exit"}));
    dir.Write(Name("readme.txt"), "not a table");
    fs::create_directories(Utf8Path(ru));
  }
  std::string Name(const std::string& file) const {
    return "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0/" + file;
  }
  // Translations of dialogs.cmp (three translated, one fuzzy, one not) and
  // Меню.CMP (all three), as PO files in ru/; a CSV beside Меню.po, which
  // the PO file goes before, is not read.
  void Translate(
      const std::string& cancel = "\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB0 %d") {
    dir.Write("ru/dialogs.po",
              "msgid \"Hello\"\nmsgstr \"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\"\n\n"
              "#, c-format\nmsgid \"Cancel %d\"\nmsgstr \"" +
                  cancel +
                  "\"\n\n"
                  "#, fuzzy\nmsgid \"OK\"\nmsgstr \"\xD0\x9B\xD0\xB0\xD0\xB4\xD0\xBD\xD0\xBE\"\n\n"
                  "msgid \"Quit\"\nmsgstr \"\xD0\x92\xD1\x8B\xD1\x85\xD0\xBE\xD0\xB4\"\n");
    dir.Write("ru/" + kMenu + ".po",
              "msgid \"Start\"\nmsgstr \"Go\"\n\nmsgid \"Options\"\nmsgstr \"Set\"\n\n"
              "msgid \"Exit\"\nmsgstr \"Out\"\n");
    dir.Write("ru/" + kMenu + ".csv", "not,a\n\"broken");
  }

  TempDir dir;
  std::string game, ru;
  Texts items;
};

TEST_F(KmcmpFolderTest, ExportsAFilePerTableIntoAFolderItMakes) {
  const std::string out = dir.File("ru-new");
  for (const char* format : {"po", "csv"}) {
    Result r = Kmcmp({"export", game + "/", "-o", out, "--language", "ru", "--format", format});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.out,
        "dialogs.cmp    5 records  0 translated  0 fuzzy    5 untranslated  0 errors  0 warnings\n"
        "itemgen.cmp  351 records  0 translated  0 fuzzy  351 untranslated  0 errors  0 "
        "warnings\n" +
            kMenu +
            ".CMP       3 records  0 translated  0 fuzzy    3 untranslated  0 errors  0 warnings\n"
            "total        359 records  0 translated  0 fuzzy  359 untranslated  0 errors  0 "
            "warnings\n");
  }
  // --count (as --kind) is for every table: dialogs.cmp, read as 2 records,
  // leaves bytes no record takes, which is told; no table is written.
  Result counted = Kmcmp({"export", game, "-o", dir.File("two"), "--count", "2"});
  EXPECT_EQ(counted.status, 1);
  EXPECT_NE(counted.err.find("kmcmp: cannot read '" + dir.File(Name("dialogs.cmp")) + "'"),
            std::string::npos)
      << counted.err;
  EXPECT_FALSE(fs::exists(Utf8Path(dir.File("two"))));
  // The program itself, its folder names from the command line as the system gives them.
  const std::string byProgram = dir.File("\xD0\xBF\xD0\xBE");  // "по"
  ProgramResult program = RunProgram(KmcmpProgram(), {"export", game, "-o", byProgram});
  EXPECT_EQ(program.status, 0) << program.err;
  EXPECT_EQ(FilesOf(byProgram).size(), 3u);
  EXPECT_NE(Read(byProgram + "/" + kMenu + ".po").find("msgid \"Options\""), std::string::npos);
  const std::string ext[] = {".csv", ".po"};
  std::map<std::string, std::string> written = FilesOf(out);
  ASSERT_EQ(written.size(), 6u);
  for (const std::string& base : {std::string("dialogs"), std::string("itemgen"), kMenu}) {
    for (const std::string& e : ext) EXPECT_EQ(written.count(base + e), 1u) << base + e;
  }
  EXPECT_NE(written["itemgen.po"].find("msgid \"Item 351\""), std::string::npos);
  EXPECT_NE(written[kMenu + ".csv"].find("Options"), std::string::npos);
#ifndef _WIN32
  ExpectMsgfmtAcceptsEveryTablesPo(out);
#endif
}

TEST_F(KmcmpFolderTest, ImportsEveryTableWithItsTranslationAndCopiesOneWithout) {
  Translate();
  dir.Write("ru/itemgem.po", "msgid \"Item 1\"\nmsgstr \"x\"\n");  // a name mistyped
  const std::string out = dir.File("\xD1\x80\xD1\x83\xD1\x81");    // "рус", made by the import
  Result r = Kmcmp({"import", game, ru, "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "dialogs.cmp    5 records  3 translated  1 fuzzy    1 untranslated  0 errors  0 warnings\n"
      "itemgen.cmp  351 records  0 translated  0 fuzzy  351 untranslated  0 errors  0 warnings\n" +
          kMenu +
          ".CMP       3 records  3 translated  0 fuzzy    0 untranslated  0 errors  0 warnings\n"
          "total        359 records  6 translated  1 fuzzy  352 untranslated  0 errors  0 "
          "warnings\n");
  EXPECT_NE(r.err.find("kmcmp: itemgen.cmp: note: no translation (itemgen.po, itemgen.csv, "
                       "itemgen.tmx or itemgen.txt in '" +
                       ru + "'): copied unchanged"),
            std::string::npos)
      << r.err;
  // Told of the file no table takes; not of Меню.csv, which Меню.po goes before.
  EXPECT_NE(r.err.find("kmcmp: note: '" + ru + "/itemgem.po' is the translation of no table of '" +
                       game + "', and is not read"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find(kMenu + ".csv"), std::string::npos) << r.err;
  std::map<std::string, std::string> written = FilesOf(out);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written["itemgen.cmp"], platform::ReadWholeFile(dir.File(Name("itemgen.cmp"))));
  EXPECT_EQ(TextsIn(written["dialogs.cmp"], kEveryRecord),
            (Texts{"\xCF\xF0\xE8\xE2\xE5\xF2", "\xCE\xF2\xEC\xE5\xED\xE0 %d", "OK",
                   "\xC2\xFB\xF5\xEE\xE4", "Save"}));
  EXPECT_EQ(TextsIn(written[kMenu + ".CMP"], kEveryRecord), (Texts{"Go", "Set", "Out"}));
  // Checked the same way, table by table.
  Result check = Kmcmp({"check", game, ru + "/"});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, r.out);
  EXPECT_NE(check.err.find("kmcmp: itemgen.cmp: note: no translation"), std::string::npos);
}

// One table's translation breaks the game: no table is written, the folder
// written into (an earlier import's, or the game's own) stays as it was,
// byte for byte, with no new file in it.
TEST_F(KmcmpFolderTest, ImportsNoTableWhenOneFailsItsCheck) {
  Translate("\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB0 %s");  // %s for %d
  const std::string out = dir.File("out");
  fs::create_directories(Utf8Path(out));
  dir.Write("out/dialogs.cmp", "an earlier import");
  for (const std::string& into : {out, game}) {
    std::map<std::string, std::string> before = FilesOf(into), gameBefore = FilesOf(game);
    Result r = Kmcmp({"import", game, ru, "-o", into});
    EXPECT_EQ(r.status, 1) << r.err;
    // A count of one is told in the singular, the columns aligned still.
    EXPECT_EQ(
        r.out,
        "dialogs.cmp    5 records  3 translated  1 fuzzy    1 untranslated  1 error   0 warnings\n"
        "itemgen.cmp  351 records  0 translated  0 fuzzy  351 untranslated  0 errors  0 "
        "warnings\n" +
            kMenu +
            ".CMP       3 records  3 translated  0 fuzzy    0 untranslated  0 errors  0 warnings\n"
            "total        359 records  6 translated  1 fuzzy  352 untranslated  1 error   0 "
            "warnings\n");
    EXPECT_NE(r.err.find("kmcmp: dialogs.cmp: nothing written: 1 error"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("nothing written: every table of '" + game + "' must pass"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(FilesOf(into), before);
    EXPECT_EQ(FilesOf(game), gameBefore);
  }
  EXPECT_FALSE(fs::exists(Utf8Path(dir.File("never"))));
  Result r = Kmcmp({"import", game, ru, "-o", dir.File("never")});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(Utf8Path(dir.File("never"))));  // not even the folder is made
  Result check = Kmcmp({"check", game, ru});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("record 2: error: [format]"), std::string::npos) << check.out;
}

// A table that cannot be written once every one passed: the tables written
// before it are put back, the folder as it was, byte for byte.
TEST_F(KmcmpFolderTest, PutsBackTheTablesWrittenWhenOneCannotBe) {
  Translate();
  const std::string out = dir.File("out");
  fs::create_directories(Utf8Path(out + "/itemgen.cmp"));  // written after dialogs.cmp
  dir.Write("out/dialogs.cmp", "an earlier import");
  const std::map<std::string, std::string> before = FilesOf(out);
  Result r = Kmcmp({"import", game, ru, "-o", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("kmcmp: cannot write '" + out + "/itemgen.cmp'"), std::string::npos)
      << r.err;
  EXPECT_EQ(FilesOf(out), before);
  EXPECT_TRUE(fs::is_directory(Utf8Path(out + "/itemgen.cmp")));
  // Without the earlier file, the one written is removed again.
  fs::remove(Utf8Path(out + "/dialogs.cmp"));
  EXPECT_EQ(Kmcmp({"import", game, ru, "-o", out}).status, 1);
  EXPECT_TRUE(FilesOf(out).empty());
}

TEST_F(KmcmpFolderTest, WritesTheReportAsCsvAndJson) {
  Translate();
  const std::string csv = dir.File("report.csv"), json = dir.File("report.JSON");
  ASSERT_EQ(Kmcmp({"check", game, ru, "--report", csv}).status, 0);
  EXPECT_EQ(platform::ReadWholeFile(csv),
            "table,records,translated,fuzzy,untranslated,errors,warnings\r\n"
            "dialogs.cmp,5,3,1,1,0,0\r\n"
            "itemgen.cmp,351,0,0,351,0,0\r\n" +
                kMenu +
                ".CMP,3,3,0,0,0,0\r\n"
                "total,359,6,1,352,0,0\r\n");
  Result r = Kmcmp({"import", game, ru, "-o", dir.File("out"), "--report", json});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string data(platform::ReadWholeFile(json).View());
  EXPECT_NE(data.find("{\"table\": \"itemgen.cmp\", \"records\": 351, \"translated\": 0, "
                      "\"fuzzy\": 0, \"untranslated\": 351, \"errors\": 0, \"warnings\": 0}"),
            std::string::npos)
      << data;
#ifndef _WIN32
  ProgramResult parsed = RunProgram(
      "/usr/bin/python3",
      {"-c",
       "import json, sys\n"
       "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
       "for t in d['tables'] + [d['total']]:\n"
       "  print(t['table'], t['records'], t['translated'], t['fuzzy'], t['untranslated'],"
       " t['errors'], t['warnings'])\n",
       json});
  EXPECT_EQ(parsed.status, 0) << parsed.err;
  EXPECT_EQ(parsed.out, "dialogs.cmp 5 3 1 1 0 0\nitemgen.cmp 351 0 0 351 0 0\n" + kMenu +
                            ".CMP 3 3 0 0 0 0\ntotal 359 6 1 352 0 0\n");
#endif
  // A table alone has its report too, the same data of one row.
  ASSERT_EQ(Kmcmp({"check", dir.File(Name("dialogs.cmp")), ru + "/dialogs.po", "--kind", "any",
                   "--report", csv})
                .status,
            0);
  EXPECT_EQ(platform::ReadWholeFile(csv),
            "table,records,translated,fuzzy,untranslated,errors,warnings\r\n"
            "dialogs.cmp,5,3,1,1,0,0\r\ntotal,5,3,1,1,0,0\r\n");
}

TEST_F(KmcmpFolderTest, CarriesAFolderOfTranslationsIntoTheExport) {
  Translate();
  const std::string out = dir.File("ru2");
  Result r = Kmcmp({"export", game, "-o", out, "--translation", ru, "--language", "ru"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("kmcmp: itemgen.cmp: note: no translation (itemgen.po, itemgen.csv, "
                       "itemgen.tmx or itemgen.txt in '" +
                       ru + "'): written untranslated"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("total        359 records  6 translated  1 fuzzy  352 untranslated"),
            std::string::npos)
      << r.out;
#ifndef _WIN32
  ExpectMsgfmtAcceptsEveryTablesPo(out);
#endif
  EXPECT_NE(Read(out + "/dialogs.po").find("msgstr \"\xD0\x92\xD1\x8B\xD1\x85"), std::string::npos);
  // One table, its translation from the folder by its name.
  const std::string po = dir.File("one.po");
  r = Kmcmp({"export", dir.File(Name(kMenu + ".CMP")), "-o", po, "--kind", "any", "--translation",
             ru + "/"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Read(po).find("msgstr \"Set\""), std::string::npos);
}

// Translated tables of one version carried to the tables of the next,
// each with the table of its name it was translated from.
TEST_F(KmcmpFolderTest, CarriesAFolderOfTranslatedTablesMadeFromAnotherVersion) {
  Translate();
  const std::string translated = dir.File("translated");
  ASSERT_EQ(Kmcmp({"import", game, ru, "-o", translated}).status, 0);
  const std::string next = dir.File("next"), po = dir.File("po");
  fs::create_directories(Utf8Path(next));
  dir.Write("next/dialogs.cmp", TableOf({"New", "Hello", "Cancel %d", "OK", "Quit", "Save"}));
  dir.Write("next/" + kMenu + ".cmp", TableOf({"Start", "Exit"}));
  const std::vector<std::string> args{
      "export", next, "-o", po, "--translation", translated, "--translation-source", game};
  Result r = Kmcmp(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(
      Read(po + "/dialogs.po")
          .find("msgid \"Hello\"\nmsgstr \"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\""),
      std::string::npos);
  EXPECT_NE(Read(po + "/" + kMenu + ".po").find("msgid \"Exit\"\nmsgstr \"Out\""),
            std::string::npos);
  // A translated table whose original the folder does not hold is refused.
  dir.Write("next/extra.cmp", TableOf({"X"}));
  dir.Write("translated/extra.cmp", TableOf({"Y"}));
  r = Kmcmp(args);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the folder '" + game + "' holds no table extra.cmp"), std::string::npos)
      << r.err;
}

// What is wrong is told, naming the folder, and nothing is written.
TEST_F(KmcmpFolderTest, RefusesWhatIsNoGameFolder) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;
  };
  const std::string missing = dir.File("missing") + "/";
  const std::string empty = dir.File("empty");
  fs::create_directories(Utf8Path(empty));
  const Case cases[] = {
      {{"export", missing, "-o", dir.File("x")}, 1, "cannot read the folder '" + missing + "'"},
      {{"export", empty, "-o", dir.File("x")}, 1, "the folder '" + empty + "' holds no table"},
      {{"check", game, missing}, 1, "cannot read the folder '" + missing + "'"},
      {{"export", game}, 2, "-o names the folder"},
      {{"export", game, "-o", "-"}, 2, "-o names the folder"},
      {{"import", game, ru + "/dialogs.txt", "-o", dir.File("x")}, 2, "a folder of them"},
      {{"export", game, "-o", dir.File("x"), "--translation", ru + "/dialogs.txt"},
       2,
       "a folder of translations"},
      {{"check", game, ru, "--report", dir.File("r.txt")}, 2, "ends neither .csv nor .json"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
#ifndef _WIN32
  // Two tables named apart only by case would write one file: neither is written.
  const std::string twice = dir.File("twice");
  fs::create_directories(Utf8Path(twice));
  dir.Write("twice/a.cmp", TableOf({"One"}));
  dir.Write("twice/A.CMP", TableOf({"Two"}));
  all.push_back({{"export", twice, "-o", dir.File("x")},
                 1,
                 "'A.CMP' and 'a.cmp' would both be written to '" + dir.File("x") + "/a.po'"});
  // They would take one translation: import and check refuse them too.
  for (const char* command : {"import", "check"}) {
    std::vector<std::string> args{command, twice, ru};
    if (std::string(command) == "import") args.insert(args.end(), {"-o", dir.File("x")});
    all.push_back({args, 1, "'A.CMP' and 'a.cmp' are one table's name in any case: rename one"});
  }
#endif
  for (const Case& c : all) {
    Result r = Kmcmp(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1] << ": " << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(Utf8Path(dir.File("x"))));
}

// Consistency across a game: "Sword" translated one way in a.cmp and
// another in b.cmp, "Меч" given to texts of both, and "Cancel" two ways in
// a.cmp alone, each told once, for the game, not table by table.
TEST(KmcmpGameConsistency, TellsEachTextOnceForTheWholeGame) {
  TempDir dir;
  const std::string game = dir.File("game"), ru = dir.File("ru"), out = dir.File("out");
  fs::create_directories(Utf8Path(game));
  fs::create_directories(Utf8Path(ru));
  dir.Write("game/a.cmp", TableOf({"Sword", "Cancel", "Cancel"}));
  dir.Write("game/b.cmp", TableOf({"Sword", "Blade", "Shield"}));
  dir.Write("ru/a.csv",
            "location,source,target\na.cmp:1,Sword,Меч\na.cmp:2,Cancel,Отмена\n"
            "a.cmp:3,Cancel,Не удалять\n");
  dir.Write(
      "ru/b.csv",
      "location,source,target\nb.cmp:1,Sword,Клинок\nb.cmp:2,Blade,Меч\nb.cmp:3,Shield,Щит\n");
  const std::string said[] = {
      "a.csv:2: record 1: warning: [consistency] \"Sword\" is translated 2 ways: \"Меч\" (a.cmp: "
      "record 1), \"Клинок\" (b.cmp: record 1)",
      "a.csv:2: record 1: warning: [consistency] \"Меч\" is the translation of 2 texts: \"Sword\" "
      "(a.cmp: record 1), \"Blade\" (b.cmp: record 2)",
      "a.csv:3: record 2: warning: [consistency] \"Cancel\" is translated 2 ways: \"Отмена\" "
      "(a.cmp: record 2), \"Не удалять\" (a.cmp: record 3)",
  };
  Result r = Kmcmp({"check", game + "/", ru + "/", "--max-length", "40"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(r.out.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 3u + 3u) << r.out;  // then a row per table and the total
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(lines[i].ends_with(said[i])) << lines[i];
  EXPECT_TRUE(lines[3].starts_with("a.cmp ") && lines[3].ends_with(" 0 errors  3 warnings"))
      << lines[3];
  EXPECT_TRUE(lines[5].ends_with(" 0 errors  3 warnings")) << lines[5];
  // --strict refuses the game on them; --skip-check consistency lets it through.
  r = Kmcmp({"import", game + "/", ru + "/", "-o", out + "/", "--max-length", "40", "--strict"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("kmcmp: nothing written: --strict and 3 warnings of the whole game\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(Utf8Path(out)));
  r = Kmcmp({"import", game + "/", ru + "/", "-o", out + "/", "--max-length", "40", "--strict",
             "--skip-check", "consistency"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("[consistency]"), std::string::npos) << r.err;
  EXPECT_EQ(FilesOf(out).size(), 2u);
}

}  // namespace
