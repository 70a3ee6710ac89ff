// kmcmp diff: two versions of a table, as a translator reads what changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/cmp_builder.h"
#include "support/kmcmp_runner.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

class KmcmpDiffTest : public testing::Test {
 protected:
  // The word before each text is the same throughout, so two tables made here differ in their
  // texts alone.
  std::string Table(const char* name, const std::vector<std::string>& texts) {
    CmpBuilder table;
    for (const std::string& text : texts) table.Word(7).Record(text);
    return dir.Write(name, table.Get());
  }

  // Must stay declared before `older` and `newer`: members are initialized in order of
  // declaration, and both initializers call Table, which writes into this folder.
  TempDir dir;
  // Windows-1251: "Меч of Dor".
  std::string older =
      Table("old.cmp", {"Leave", "Iron sword", "Sell it?", "OK", "Cancel", "Delete it?", "OK",
                        "Cancel", "Gold ring", "\xCC\xE5\xF7 of Dor"});
  // Sell it?, the first OK, the first Cancel and Gold ring keep their text but change number,
  // while Leave goes from first to last. That makes 2 changed, 1 added, 1 moved and 4 unchanged,
  // the 8 new records; with 3 removed in place of the added one, the 10 old ones.
  std::string newer = Table("new.cmp", {"Iron swords", "Sell it?", "OK", "Cancel", "Gold ring",
                                        "Silver key", "\xCC\xE5\xF7 of Doran", "Leave"});
};

TEST_F(KmcmpDiffTest, PrintsEachRecordAddedRemovedChangedAndMovedThenASummary) {
  Result r = Kmcmp({"diff", older, newer, "--kind", "any"});
  // Status 1 means that the tables differ, as with the diff program; it is no failure, and stderr
  // stays empty.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "");
  // Removed records are listed where they stood, between the new records 1 and 6, under their old
  // numbers; the others carry the new number. A changed word is marked whole, [-sword-]{+swords+},
  // not by its one added letter. The Windows-1251 bytes come out as UTF-8.
  EXPECT_EQ(r.out, "--- " + older + "\n+++ " + newer +
                       "\n"
                       "changed  record 1 (was 2): Iron [-sword-]{+swords+}\n"
                       "    old: Iron sword\n"
                       "    new: Iron swords\n"
                       "removed  old record 6: Delete it?\n"
                       "removed  old record 7: OK\n"
                       "removed  old record 8: Cancel\n"
                       "added    record 6: Silver key\n"
                       "changed  record 7 (was 10): Меч of [-Dor-]{+Doran+}\n"
                       "    old: Меч of Dor\n"
                       "    new: Меч of Doran\n"
                       "moved    record 8 (was 1): Leave\n" +
                       newer +
                       ": 2 changed, 1 added, 3 removed, 1 moved, 4 unchanged (4 at another "
                       "number); 10 records before, 8 after\n");
}

TEST_F(KmcmpDiffTest, GivesTheChangesAsCsvOrJsonData) {
  // From `small` to `later`, record 1 changes one letter, Errors goes, OK moves up from 3 to 2 and
  // counts as unchanged, and a text with quotes and a comma is added to exercise the escaping.
  std::string small = Table("small.cmp", {"Gold: %d", "Errors", "OK"});
  std::string later = Table("later.cmp", {"Gold: %s", "OK", "Say \"hi\", friend"});
  Result csv = Kmcmp({"diff", small, later, "--count", "3", "--format", "csv"});
  EXPECT_EQ(csv.status, 1) << csv.err;
  std::string t = later;
  // The similarity 0.875 agrees with 7 of the 8 characters of "Gold: %d" being kept. Fields that
  // do not apply stay empty, such as new_record for a removed text. Rows end in CR LF, and a field
  // holding a quote or a comma is quoted with its quotes doubled.
  EXPECT_EQ(csv.out, "table,change,old_record,new_record,similarity,old_text,new_text\r\n" + t +
                         ",removed,2,,,Errors,\r\n" + t +
                         ",changed,1,1,0.875,Gold: %d,Gold: %s\r\n" + t +
                         ",added,,3,,,\"Say \"\"hi\"\", friend\"\r\n");
  Result json = Kmcmp({"diff", small, later, "--count", "3", "--format", "json"});
  EXPECT_EQ(json.status, 1) << json.err;
  auto escaped = [](std::string path) {  // a Windows path's backslashes
    // The insertion pushes the backslash found to at + 1, so the search goes on from at + 2. A
    // smaller step would find the same backslash again and never end.
    for (std::size_t at = 0; (at = path.find('\\', at)) != std::string::npos; at += 2) {
      path.insert(at, 1, '\\');
    }
    return path;
  };
  // The same three changes in the same order as in the CSV, plus "words", where the percent sign
  // stays outside the marks because only the letter after it differs. "renumbered" is 1 for OK,
  // which is also the one unchanged record.
  EXPECT_EQ(
      json.out,
      "{\"old\": \"" + escaped(small) + "\", \"new\": \"" + escaped(t) +
          "\",\n \"changes\": [\n"
          "  {\"change\": \"removed\", \"oldRecord\": 2, \"old\": \"Errors\"},\n"
          "  {\"change\": \"changed\", \"oldRecord\": 1, \"newRecord\": 1, \"similarity\": "
          "0.875, \"old\": \"Gold: %d\", \"new\": \"Gold: %s\", \"words\": \"Gold: "
          "%[-d-]{+s+}\"},\n"
          "  {\"change\": \"added\", \"newRecord\": 3, \"new\": \"Say \\\"hi\\\", friend\"}],\n"
          " \"summary\": {\"changed\": 1, \"added\": 1, \"removed\": 1, \"moved\": 0, "
          "\"unchanged\": 1, \"renumbered\": 1, \"oldRecords\": 3, \"newRecords\": 3}}\n");
}

TEST_F(KmcmpDiffTest, ExitsAsDiffDoes) {
  // The texts of `older` once more in a file of another name, so that equality is judged by
  // contents and not by path.
  std::string copy =
      Table("copy.cmp", {"Leave", "Iron sword", "Sell it?", "OK", "Cancel", "Delete it?", "OK",
                         "Cancel", "Gold ring", "\xCC\xE5\xF7 of Dor"});
  // The convention of diff: 0 for the same, 1 for different, 2 for trouble, whether a bad command
  // line or a table that cannot be read.
  struct ExitCase {
    const char* name;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"the same texts", {"diff", older, copy, "--kind", "any"}, 0},
      {"texts that differ", {"diff", older, newer, "--kind", "any"}, 1},
      {"a table that is not there", {"diff", older, dir.File("none.cmp"), "--kind", "any"}, 2},
      {"a kind that the names do not tell", {"diff", older, newer}, 2},
      {"one table only", {"diff", older}, 2},
      {"a format of no diff", {"diff", older, newer, "--kind", "any", "--format", "po"}, 2},
  };
  for (const ExitCase& c : cases) {
    ProgramResult r = RunProgram(KmcmpProgram(), c.args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    // Status 2 has to come with a reason on stderr.
    if (c.status == 2) {
      EXPECT_NE(r.err, "") << c.name;
    }
  }
  // Names outside the ANSI code page, under Wine too.
  std::filesystem::create_directories(Utf8Path(dir.File("версии")));
  // The bytes of `newer` under a name mixing Cyrillic and an accented Latin letter, so the result
  // has to be the same as for `newer` itself. The folder must exist before this write.
  std::string unicode = dir.Write("версии/новый café.cmp", platform::ReadWholeFile(newer));
  ProgramResult named = RunProgram(KmcmpProgram(), {"diff", older, unicode, "--kind", "any"});
  EXPECT_EQ(named.status, 1) << named.err;
  EXPECT_NE(named.out.find("+++ " + unicode + "\n"), std::string::npos) << named.out;
  EXPECT_NE(named.out.find("changed  record 7 (was 10): Меч of [-Dor-]{+Doran+}\n"),
            std::string::npos)
      << named.out;
  ProgramResult same = RunProgram(KmcmpProgram(), {"diff", older, copy, "--kind", "any"});
  // Equal tables still print their heading and summary. The note on records at another number is
  // left out when there are none.
  EXPECT_EQ(same.out, "--- " + older + "\n+++ " + copy + "\n" + copy +
                          ": 0 changed, 0 added, 0 removed, 0 moved, 10 unchanged; 10 records "
                          "before, 10 after\n");
}

// Two versions of a game's folder, Cyrillic-named: a table changed, one the
// same, one gone, one new.
class KmcmpGameDiffTest : public testing::Test {
 protected:
  // The folder names are members declared below, but they are initialized before this body runs.
  // The folders are created first because the tables are written into them.
  KmcmpGameDiffTest() {
    for (const std::string& folder : {older, newer}) {
      std::filesystem::create_directories(Utf8Path(dir.File(folder)));
    }
    Table(older + "/dialogs.cmp", {"OK", "Cancel", "Delete it?"});
    Table(newer + "/dialogs.cmp", {"OK", "Cancel", "Delete them?"});
    Table(older + "/menu.cmp", {"Start", "Exit"});
    Table(newer + "/menu.cmp", {"Start", "Exit"});
    Table(older + "/gone.cmp", {"Old"});
    // The extension is in capitals, so this table is found only if the case of the extension does
    // not matter.
    Table(newer + "/" + kNew + ".CMP", {"Fresh", "Two"});
  }
  // `name` is a path below the temporary folder, with the version's folder in front.
  void Table(const std::string& name, const std::vector<std::string>& texts) {
    CmpBuilder table;
    for (const std::string& text : texts) table.Word(7).Record(text);
    dir.Write(name, table.Get());
  }
  std::string Old(const std::string& table) const { return dir.File(older + "/" + table); }
  std::string New(const std::string& table) const { return dir.File(newer + "/" + table); }

  TempDir dir;
  const std::string older = "\xD1\x81\xD1\x82\xD0\xB0\xD1\x80\xD0\xB0\xD1\x8F";  // "старая"
  const std::string newer = "\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F";          // "новая"
  // The same word as the new folder's name, used here as a file name, so that both a folder and a
  // table have Cyrillic names.
  const std::string kNew = "\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F";           // "новая"
};

TEST_F(KmcmpGameDiffTest, TellsEachTableThenTheWholeGame) {
  // The new folder is given with a slash at its end, and the paths expected below must not show it
  // doubled. No --kind is needed for folders, unlike the pair of tables in the tests above.
  ProgramResult r = RunProgram(KmcmpProgram(), {"diff", dir.File(older), dir.File(newer) + "/"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string added = dir.File(newer + "/") + kNew + ".CMP";
  // Tables come in order of name, whichever folder holds them. The total adds up the records of
  // unpaired tables too: 1 changed in dialogs, 2 added with the new table, 1 removed with gone, 2
  // + 2 unchanged, so 3 + 1 + 2 = 6 before and 3 + 2 + 2 = 7 after.
  EXPECT_EQ(r.out, "--- " + Old("dialogs.cmp") + "\n+++ " + New("dialogs.cmp") +
                       "\n"
                       "changed  record 3: Delete [-it-]{+them+}?\n"
                       "    old: Delete it?\n"
                       "    new: Delete them?\n" +
                       New("dialogs.cmp") +
                       ": 1 changed, 0 added, 0 removed, 0 moved, 2 unchanged; 3 records "
                       "before, 3 after\n"
                       "removed  table " +
                       Old("gone.cmp") +
                       ": 1 record\n"
                       "--- " +
                       Old("menu.cmp") + "\n+++ " + New("menu.cmp") + "\n" + New("menu.cmp") +
                       ": 0 changed, 0 added, 0 removed, 0 moved, 2 unchanged; 2 records "
                       "before, 2 after\n"
                       "added    table " +
                       added +
                       ": 2 records\n"
                       "total: 4 tables, 1 added, 1 removed, 1 changed, 1 the same; 1 changed, "
                       "2 added, 1 removed, 0 moved, 4 unchanged; 6 records before, 7 after\n");

  // As data: CSV, every record of a table in one folder only among the rows.
  Result csv = Kmcmp({"diff", dir.File(older), dir.File(newer), "--format", "csv"});
  EXPECT_EQ(csv.status, 1) << csv.err;
  // The table column gives the new path, or the old one for a table that is gone. The unchanged
  // menu gives no row. The similarity 0.818 agrees with 18/22: the texts share 9 characters,
  // "Delete ", "t" and "?", counted in both, over lengths of 10 and 12.
  EXPECT_EQ(csv.out, "table,change,old_record,new_record,similarity,old_text,new_text\r\n" +
                         New("dialogs.cmp") + ",changed,3,3,0.818,Delete it?,Delete them?\r\n" +
                         Old("gone.cmp") + ",removed,1,,,Old,\r\n" + added +
                         ",added,,1,,,Fresh\r\n" + added + ",added,,2,,,Two\r\n");
  Result json = Kmcmp({"diff", dir.File(older), dir.File(newer), "--format", "json"});
  EXPECT_EQ(json.status, 1) << json.err;
  // rfind from position 0 tests the beginning of the output alone, so this is a prefix check.
  EXPECT_EQ(json.out.rfind("{\"tables\": [\n {\"old\": \"", 0), 0u) << json.out;
  // A table found in one folder only has null for the path on the other side.
  EXPECT_NE(json.out.find("{\"old\": null, \"new\": \""), std::string::npos);
  EXPECT_NE(json.out.find("\", \"new\": null,\n \"changes\": [\n  {\"change\": \"removed\", "
                          "\"oldRecord\": 1, \"old\": \"Old\"}],"),
            std::string::npos);
  EXPECT_NE(json.out.find("\n \"summary\": {\"tables\": 4, \"addedTables\": 1, \"removedTables\": "
                          "1, \"changedTables\": 1, \"sameTables\": 1, \"changed\": 1, \"added\": "
                          "2, \"removed\": 1, \"moved\": 0, \"unchanged\": 4, \"renumbered\": 0, "
                          "\"oldRecords\": 6, \"newRecords\": 7}}\n"),
            std::string::npos)
      << json.out;
}

TEST_F(KmcmpGameDiffTest, ExitsAsDiffDoes) {
  struct ExitCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    // The beginning of stderr that is expected. An empty string compares nothing, so the first
    // case does not test stderr.
    std::string err;
  } cases[] = {
      {"the same folder", {"diff", dir.File(older), dir.File(older)}, 0, ""},
      {"a folder and a table",
       {"diff", dir.File(older), New("menu.cmp")},
       2,
       "kmcmp: diff of a game's folder takes the folders of both versions\n"},
      {"a folder that is not there",
       {"diff", dir.File(older), dir.File("none/")},
       2,
       "kmcmp: cannot "},
      {"two folders of no table",
       {"diff", dir.File(older + "/x/"), dir.File(older + "/x/")},
       2,
       "kmcmp: neither '"},
  };
  // The cases above only name this folder; it has to exist before the loop runs them. It stays
  // empty, so comparing it with itself finds no table on either side.
  std::filesystem::create_directories(Utf8Path(dir.File(older + "/x")));
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = Kmcmp(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    if (c.status == 0) {
      // The three tables are dialogs, gone and menu of the old folder; the empty subfolder x adds
      // none.
      EXPECT_NE(r.out.find("total: 3 tables, 0 added, 0 removed, 0 changed, 3 the same;"),
                std::string::npos)
          << r.out;
    }
  }
}

// --similarity on diff and update: above 0 and at most 1, digits and a point
// alone; below it a changed text is a removed one and an added one.
TEST_F(KmcmpGameDiffTest, PairsChangedTextsFromTheSimilarityGiven) {
  // The translation belongs to the old text, so update can carry it over only if it pairs "Delete
  // it?" with "Delete them?".
  const std::string po = dir.Write("d.po", "msgid \"Delete it?\"\nmsgstr \"Udalit?\"\n");
  const std::vector<std::string> diff = {"diff", Old("dialogs.cmp"), New("dialogs.cmp"), "--kind",
                                         "any"};
  // Update writes the new catalog to stdout through "-o -", which lets the test read it from
  // r.out.
  const std::vector<std::string> update = {
      "update", Old("dialogs.cmp"), New("dialogs.cmp"), po, "--kind", "any", "-o", "-"};
  // Zero itself is outside the range. Signs, spaces, exponents, nan and inf are refused even
  // though the C library's number parsing would take them.
  for (const char* bad : {"0", "0.0", "1.5", "-0.5", "+0.5", "", " 0.5", "0.5 ", "1e-1", "nan",
                          "inf", "0.5.1", ".", "abc"}) {
    // The arguments are copied for each run, so the option added below does not pile up in `diff`
    // and `update`.
    for (std::vector<std::string> args : {diff, update}) {
      SCOPED_TRACE(args[0] + " --similarity '" + bad + "'");
      args.insert(args.end(), {"--similarity", bad});
      Result r = Kmcmp(args);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err.rfind("kmcmp: --similarity: '" + std::string(bad) +
                                "' is no similarity above 0 and at most 1, such as 0.6",
                            0),
                0u)
          << r.err;
      // The value is refused before anything is compared, for update as well, so no part of a
      // catalog gets out.
      EXPECT_EQ(r.out, "");
    }
  }
  struct Case {
    const char* similarity;
    bool paired;
  } cases[] = {{"1", false}, {"0.95", false}, {"0.8", true}, {".5", true}, {"0.000001", true}};
  // The two texts have a similarity of 0.818, as the CSV test shows. 0.8, .5 and 0.000001 lie
  // below it and pair them; 0.95 and 1 lie above and leave one text removed and another added.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.similarity);
    std::vector<std::string> args = diff;
    args.insert(args.end(), {"--similarity", c.similarity});
    Result r = Kmcmp(args);
    // Paired or not, the tables differ, so the status is the same; only the way the change is told
    // depends on the threshold.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out.find("changed  record 3: Delete [-it-]{+them+}?") != std::string::npos,
              c.paired)
        << r.out;
    args = update;
    args.insert(args.end(), {"--similarity", c.similarity});
    r = Kmcmp(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // A paired text keeps its translation and names the old source in a "#| msgid" line, gettext's
    // mark for the previous msgid. Without the pairing this sequence must not appear.
    EXPECT_EQ(r.out.find("#| msgid \"Delete it?\"\nmsgid \"Delete them?\"\nmsgstr \"Udalit?\"") !=
                  std::string::npos,
              c.paired)
        << r.out;
  }
}

}  // namespace
