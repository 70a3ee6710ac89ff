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
  std::string Table(const char* name, const std::vector<std::string>& texts) {
    CmpBuilder table;
    for (const std::string& text : texts) table.Word(7).Record(text);
    return dir.Write(name, table.Get());
  }

  TempDir dir;
  // Windows-1251: "Меч of Dor".
  std::string older =
      Table("old.cmp", {"Leave", "Iron sword", "Sell it?", "OK", "Cancel", "Delete it?", "OK",
                        "Cancel", "Gold ring", "\xCC\xE5\xF7 of Dor"});
  std::string newer = Table("new.cmp", {"Iron swords", "Sell it?", "OK", "Cancel", "Gold ring",
                                        "Silver key", "\xCC\xE5\xF7 of Doran", "Leave"});
};

TEST_F(KmcmpDiffTest, PrintsEachRecordAddedRemovedChangedAndMovedThenASummary) {
  Result r = Kmcmp({"diff", older, newer, "--kind", "any"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "");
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
  std::string small = Table("small.cmp", {"Gold: %d", "Errors", "OK"});
  std::string later = Table("later.cmp", {"Gold: %s", "OK", "Say \"hi\", friend"});
  Result csv = Kmcmp({"diff", small, later, "--count", "3", "--format", "csv"});
  EXPECT_EQ(csv.status, 1) << csv.err;
  std::string t = later;
  EXPECT_EQ(csv.out, "table,change,old_record,new_record,similarity,old_text,new_text\r\n" + t +
                         ",removed,2,,,Errors,\r\n" + t +
                         ",changed,1,1,0.875,Gold: %d,Gold: %s\r\n" + t +
                         ",added,,3,,,\"Say \"\"hi\"\", friend\"\r\n");
  Result json = Kmcmp({"diff", small, later, "--count", "3", "--format", "json"});
  EXPECT_EQ(json.status, 1) << json.err;
  auto escaped = [](std::string path) {  // a Windows path's backslashes
    for (std::size_t at = 0; (at = path.find('\\', at)) != std::string::npos; at += 2) {
      path.insert(at, 1, '\\');
    }
    return path;
  };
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
  std::string copy =
      Table("copy.cmp", {"Leave", "Iron sword", "Sell it?", "OK", "Cancel", "Delete it?", "OK",
                         "Cancel", "Gold ring", "\xCC\xE5\xF7 of Dor"});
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
    if (c.status == 2) {
      EXPECT_NE(r.err, "") << c.name;
    }
  }
  // Names outside the ANSI code page, under Wine too.
  std::filesystem::create_directories(Utf8Path(dir.File("версии")));
  std::string unicode = dir.Write("версии/новый café.cmp", platform::ReadWholeFile(newer));
  ProgramResult named = RunProgram(KmcmpProgram(), {"diff", older, unicode, "--kind", "any"});
  EXPECT_EQ(named.status, 1) << named.err;
  EXPECT_NE(named.out.find("+++ " + unicode + "\n"), std::string::npos) << named.out;
  EXPECT_NE(named.out.find("changed  record 7 (was 10): Меч of [-Dor-]{+Doran+}\n"),
            std::string::npos)
      << named.out;
  ProgramResult same = RunProgram(KmcmpProgram(), {"diff", older, copy, "--kind", "any"});
  EXPECT_EQ(same.out, "--- " + older + "\n+++ " + copy + "\n" + copy +
                          ": 0 changed, 0 added, 0 removed, 0 moved, 10 unchanged; 10 records "
                          "before, 10 after\n");
}

}  // namespace
