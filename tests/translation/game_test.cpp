#include "translation/game.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

TEST(GameTables, AreTheCmpFilesOfTheFolderInAnyCaseSortedByName) {
  TempDir dir;
  for (const char* name : {"b.cmp", "A.CMP", "c.Cmp", "notes.txt", ".cmp", "x.cmp.bak"}) {
    dir.Write(name, "t");
  }
  std::filesystem::create_directories(dir.Path() / "folder.cmp");
  std::vector<std::string> names, paths;
  for (const TGameTable& table : GameTables(dir.Utf8())) {
    names.push_back(table.name);
    paths.push_back(table.path);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A.CMP", "b.cmp", "c.Cmp"}));
  EXPECT_EQ(paths.front(), dir.Utf8() + "/A.CMP");
  EXPECT_EQ(TGameTable({"itemgen.CMP", ""}).BaseName(), "itemgen");
}

TEST(PathIn, JoinsByOneSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"ru", "ru/t.po"}, {"ru/", "ru/t.po"}, {"ru\\", "ru\\t.po"}, {"C:", "C:t.po"}, {"", "t.po"}};
  for (const auto& [folder, path] : cases) EXPECT_EQ(PathIn(folder, "t.po"), path) << folder;
}

TEST(FileFor, TakesTheFirstExtensionTheFolderHoldsInAnyCase) {
  struct Case {
    std::vector<std::string> names;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {{"itemgen.csv", "itemgen.po"}, "itemgen.po"},
      {{"itemgen.CSV", "itemgen.txt"}, "itemgen.CSV"},
      {{"itemgen.TXT"}, "itemgen.TXT"},
      {{"ITEMGEN.Po", "mono.po"}, "ITEMGEN.Po"},
      {{"itemgen.po.bak", "itemgen", "mono.po", "xitemgen.po"}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileFor("itemgen", kTranslationExtensions, c.names), c.found)
        << testing::PrintToString(c.names);
  }
}

TEST(TTranslationFolder, FindsEachTablesFileAndTellsTheFilesOfNoTable) {
  TempDir dir;
  for (const char* name : {"a.csv", "a.po", "B.CMP", "c.txt", "c.po.bak", "typo.po", "x.cmp"}) {
    dir.Write(name, "t");
  }
  const std::vector<TGameTable> tables{{"a.cmp", ""}, {"b.cmp", ""}, {"C.cmp", ""}};
  const TTranslationFolder texts(dir.Utf8(), false), withTables(dir.Utf8(), true);
  const std::string in = dir.Utf8() + "/";
  EXPECT_EQ(texts.For(tables[0]), in + "a.po");
  EXPECT_EQ(texts.For(tables[1]), "");
  EXPECT_EQ(withTables.For(tables[1]), in + "B.CMP");  // a translated table, in any case
  EXPECT_EQ(texts.For(tables[2]), in + "c.txt");
  EXPECT_EQ(texts.TableFor(tables[1]), in + "B.CMP");
  EXPECT_EQ(texts.TableFor(tables[0]), "");
  EXPECT_EQ(texts.OfNoTable(tables), (std::vector<std::string>{in + "typo.po"}));
  EXPECT_EQ(texts.Named(tables[0]), "a.po, a.csv or a.txt in '" + dir.Utf8() + "'");
}

TEST(ReportData, QuotesWhatCsvAndJsonCannotHoldAsItIs) {
  const TTableCounts rows[] = {{"a,\"b\".cmp", 3, 1, 1, 1, 0, 2}};
  EXPECT_EQ(ReportData(rows, TReportFormat::Csv),
            "table,records,translated,fuzzy,untranslated,errors,warnings\r\n"
            "\"a,\"\"b\"\".cmp\",3,1,1,1,0,2\r\ntotal,3,1,1,1,0,2\r\n");
  EXPECT_NE(ReportData(rows, TReportFormat::Json).find("{\"table\": \"a,\\\"b\\\".cmp\", "),
            std::string::npos);
  EXPECT_EQ(ReportFormatOfName("r.JSON"), TReportFormat::Json);
  EXPECT_EQ(ReportFormatOfName("r.csv"), TReportFormat::Csv);
  EXPECT_EQ(ReportFormatOfName("r.txt"), std::nullopt);
}

}  // namespace
