/*
 * Checks the work done on a game's tables as a whole folder: finding the tables and their
 * translation files, naming and reporting what is written, writing every table or none, and
 * comparing or pairing tables. The folder tests put small files in a temporary folder and compare
 * what is found by name, so their contents hardly matter. The writing test drives the steps
 * through a job that logs each call, then compares that log with the order it builds itself. The
 * consistency test instead edits open translations in memory and hands them over by pointer.
 */
#include "translation/game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "platform/files.h"
#include "stringtable/progress.h"
#include "support/cmp_builder.h"
#include "support/temp_dir.h"

namespace {

TEST(GameTables, AreTheCmpFilesOfTheFolderInAnyCaseSortedByName) {
  TempDir dir;
  // The last three must be left out: another extension, an extension with no name before it, and
  // ".cmp" that is not at the end.
  for (const char* name : {"b.cmp", "A.CMP", "c.Cmp", "notes.txt", ".cmp", "x.cmp.bak"}) {
    dir.Write(name, "t");
  }
  // A folder may be named like a table; only files count, so this one must not appear in the list.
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
  // A separator already there, of either kind, is kept and not doubled. "C:" gets none, since
  // "C:/t.po" would be in the drive's root and not in its current folder; an empty folder gives
  // the bare name for the like reason.
  const std::pair<const char*, const char*> cases[] = {
      {"ru", "ru/t.po"}, {"ru/", "ru/t.po"}, {"ru\\", "ru\\t.po"}, {"C:", "C:t.po"}, {"", "t.po"}};
  for (const auto& [folder, path] : cases) EXPECT_EQ(PathIn(folder, "t.po"), path) << folder;
}

TEST(FileFor, TakesTheFirstExtensionTheFolderHoldsInAnyCase) {
  struct Case {
    std::vector<std::string> names;
    std::optional<std::string> found;
  };
  // The order of the extensions decides, not that of the names: .po wins though .csv is listed
  // first. The name comes back in the case the folder has. The base name must match whole, so
  // "xitemgen.po" and "itemgen.po.bak" are not found.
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
  // The flag tells whether a .cmp in the folder may serve as a table's translation. Without it For
  // gives an empty path for b.cmp, though TableFor still finds B.CMP.
  const TTranslationFolder texts(dir.Utf8(), false), withTables(dir.Utf8(), true);
  const std::string in = dir.Utf8() + "/";
  EXPECT_EQ(texts.For(tables[0]), in + "a.po");
  EXPECT_EQ(texts.For(tables[1]), "");
  EXPECT_EQ(withTables.For(tables[1]), in + "B.CMP");  // a translated table, in any case
  EXPECT_EQ(texts.For(tables[2]), in + "c.txt");
  EXPECT_EQ(texts.TableFor(tables[1]), in + "B.CMP");
  EXPECT_EQ(texts.TableFor(tables[0]), "");
  // Only typo.po is told: a.csv has a table even though a.po is preferred to it, c.po.bak has no
  // translation extension, and x.cmp is not told where tables are not taken as translations.
  EXPECT_EQ(texts.OfNoTable(tables), (std::vector<std::string>{in + "typo.po"}));
  EXPECT_EQ(texts.Named(tables[0]), "a.po, a.csv, a.tmx or a.txt in '" + dir.Utf8() + "'");
}

TEST(ReportData, QuotesWhatCsvAndJsonCannotHoldAsItIs) {
  const TTableCounts rows[] = {{"a,\"b\".cmp", 3, 1, 1, 1, 0, 2}};
  // The comma and the quotes make the name a quoted field with each quote doubled. Lines end in
  // CRLF, and the total of a single row repeats its counts.
  EXPECT_EQ(ReportData(rows, TReportFormat::Csv),
            "table,records,translated,fuzzy,untranslated,errors,warnings\r\n"
            "\"a,\"\"b\"\".cmp\",3,1,1,1,0,2\r\ntotal,3,1,1,1,0,2\r\n");
  // Only the start of the row's object is looked for, so the layout of the rest may change without
  // failing this.
  EXPECT_NE(ReportData(rows, TReportFormat::Json).find("{\"table\": \"a,\\\"b\\\".cmp\", "),
            std::string::npos);
  EXPECT_EQ(ReportFormatOfName("r.JSON"), TReportFormat::Json);
  EXPECT_EQ(ReportFormatOfName("r.csv"), TReportFormat::Csv);
  EXPECT_EQ(ReportFormatOfName("r.txt"), std::nullopt);
}

TEST(ExportPathIn, NamesEachTablesFileAndTellsTwoThatWouldBeOne) {
  EXPECT_EQ(ExportPathIn("ru", {"itemgen.CMP", ""}, ".po"), "ru/itemgen.po");
  // An empty extension stands for .txt.
  EXPECT_EQ(ExportPathIn("ru/", {"mono.cmp", ""}, ""), "ru/mono.txt");
  using TTwice = std::optional<std::pair<std::size_t, std::size_t>>;
  // The pair holds the places of the first path and of the later one that equals it but for case.
  // In the third case both a and b occur twice, and {0, 2} is told, not {1, 3}.
  const std::pair<std::vector<std::string>, TTwice> cases[] = {
      {{}, std::nullopt},
      {{"ru/a.po", "ru/b.po"}, std::nullopt},
      {{"ru/a.po", "ru/b.po", "ru/A.PO", "ru/B.po"}, TTwice({0, 2})},
      {{"ru/x.po", "ru/b.po", "ru/c.po", "ru/B.Po"}, TTwice({1, 3})},
  };
  for (const auto& [paths, twice] : cases) {
    EXPECT_EQ(OneFileTwice(paths), twice) << testing::PrintToString(paths);
  }
}

// A job whose tables pass or are refused as it is told, recording each step.
class TRecordedJob final : public TGameJob {
 public:
  TRecordedJob(std::vector<bool> passes, bool together) : passes_(passes), together_(together) {}
  std::size_t TableCount() const override { return passes_.size(); }
  bool Prepare(std::size_t k) override {
    steps.push_back("prepare " + std::to_string(k));
    // The index is not checked, so k must be below TableCount().
    return passes_[k];
  }
  bool PrepareTogether() override {
    steps.push_back("together");
    return together_;
  }
  void Write(std::size_t k) override { steps.push_back("write " + std::to_string(k)); }
  // The word comes from the caller: "read" after Prepare, "wrote" after Write.
  void Done(const char* did, std::size_t k) override {
    steps.push_back(std::string(did) + " " + std::to_string(k));
  }
  std::vector<std::string> steps;

 private:
  std::vector<bool> passes_;
  bool together_;
};

// Every table is read even after one is refused, so that all is told; then
// every one is written, or none and no folder made.
TEST(WriteEveryTableOrNone, WritesNoneUnlessEveryTablePasses) {
  struct Case {
    std::vector<bool> passes;
    bool together;
    bool written;
  };
  // The fourth case has every table pass alone and fail together, which must also stop the
  // writing. No tables at all counts as success, and the folder is still made.
  const Case cases[] = {
      {{true, true}, true, true},
      {{false, true}, true, false},
      {{true, false}, true, false},
      {{true, true}, false, false},
      {{}, true, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string output = dir.Utf8() + "/out";
    TRecordedJob job(c.passes, c.together);
    EXPECT_EQ(WriteEveryTableOrNone(job, output), c.written);
    std::vector<std::string> steps;
    for (std::size_t k = 0; k < c.passes.size(); ++k) {
      steps.insert(steps.end(), {"prepare " + std::to_string(k), "read " + std::to_string(k)});
    }
    // Expected once, after the last table, even when a table was refused before it.
    steps.push_back("together");
    // With c.written false the loop adds nothing, so a single write step in the log would fail the
    // comparison.
    for (std::size_t k = 0; c.written && k < c.passes.size(); ++k) {
      steps.insert(steps.end(), {"write " + std::to_string(k), "wrote " + std::to_string(k)});
    }
    EXPECT_EQ(job.steps, steps);
    EXPECT_EQ(platform::IsFolder(output), c.written);
    TRecordedJob checked(c.passes, c.together);
    EXPECT_EQ(PrepareEveryTable(checked), c.written);
  }
}

// One text translated two ways in two tables is told once, at the first
// record it names, on that record's line of its table's texts; a table
// whose texts were not read is left out.
TEST(GameConsistency, TellsATextTranslatedTwoWaysAcrossTables) {
  TempDir dir;
  TNoProgress quiet;
  TOpenTranslation a, b, unread;
  a.Open(dir.Write("a.cmp", TableOf({"Bow", "Sword"})), 2, quiet);
  b.Open(dir.Write("b.cmp", TableOf({"Sword", "Shield"})), 2, quiet);
  unread.Open(dir.Write("c.cmp", TableOf({"Sword"})), 1, quiet);
  a.Edit(1, "Blade");
  b.Edit(0, "Brand");
  unread.Edit(0, "Edge");
  const std::vector<std::uint32_t> aLines{0, 7}, bLines{3, 0};
  const TGameTranslation tables[] = {
      {"a.cmp", &a, "ru/a.po", aLines},
      {"c.cmp", nullptr, "", {}},
      {"b.cmp", &b, "ru/b.po", bLines},
  };
  std::vector<TGameFinding> found = GameConsistency(tables, *TCodePage::Find(1251));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].table, 0u);
  const TFinding& finding = found[0].finding;
  EXPECT_EQ(finding.kind, TFindingKind::Check);
  EXPECT_EQ(finding.severity, TSeverity::Warning);
  EXPECT_EQ(finding.key, "consistency");
  // Records are told counting from 1, so index 1 is record 2, while the table above is an index
  // into the array from 0.
  EXPECT_EQ(finding.record, 2u);
  EXPECT_EQ(finding.file, "ru/a.po");
  EXPECT_EQ(finding.line, 7u);
  EXPECT_NE(finding.message.find("b.cmp"), std::string::npos) << finding.message;
  EXPECT_EQ(finding.message.find("c.cmp"), std::string::npos) << finding.message;

  // The array points to the open translations, so this edit is seen without building it again;
  // both tables now say "Blade" and nothing is left to tell.
  b.Edit(0, "Blade");
  EXPECT_TRUE(GameConsistency(tables, *TCodePage::Find(1251)).empty());
}

// A table whose name tells no kind is read to its end, where the kind comes
// from the name; a kind chosen, or every record, stays as chosen.
TEST(GameTableKindRow, ReadsATableOfNoKnownNameToItsEnd) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"auto", "itemgen.cmp", "auto"},
      {"auto", "dialogs.cmp", "any"},
      {"mono", "dialogs.cmp", "mono"},
      {"any", "itemgen.cmp", "any"},
  };
  for (const auto& [chosen, name, read] : cases) {
    EXPECT_EQ(GameTableKindRow(*FindKindRow(chosen), name).key, read) << chosen << " " << name;
  }
}

// Each new table with the old table of its name and that one's catalog; a
// new table, or one without a catalog, carries nothing; an old table gone
// from the new version is told apart.
TEST(UpdatePairings, PairsEachNewTableWithItsOldOneAndItsCatalog) {
  TempDir dir;
  for (const char* name : {"old/a.cmp", "old/b.cmp", "old/c.cmp", "old/gone.cmp", "new/a.cmp",
                           "new/b.cmp", "new/c.cmp", "new/fresh.cmp", "ru/A.po", "ru/b.txt"}) {
    std::filesystem::create_directories((dir.Path() / name).parent_path());
    dir.Write(name, "t");
  }
  const std::string in = dir.Utf8() + "/";
  const TTranslationFolder translations(in + "ru", false);
  std::vector<std::string> got;
  for (const TUpdatePairing& p : UpdatePairings(in + "old", in + "new", translations)) {
    // A translation file is not enough to carry: b.cmp has ru/b.txt, whose path is given, yet it
    // counts as no catalog.
    const char* carry = p.carry == TUpdatePairing::Carried    ? "carried"
                        : p.carry == TUpdatePairing::NewTable ? "new"
                                                              : "no catalog";
    // The temporary folder's path is cut off so that the expected texts are fixed. An empty
    // translation must be tested first, as substr throws when it starts past the end.
    got.push_back(p.newer.path.substr(in.size()) + " " + p.older.path.substr(in.size()) + " " +
                  (p.translation.empty() ? "-" : p.translation.substr(in.size())) + " " + carry);
  }
  // The older path is filled in even for a new table: old/fresh.cmp names a file that does not
  // exist, so carry must be looked at before that path is opened.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "new/a.cmp old/a.cmp ru/A.po carried",
                     "new/b.cmp old/b.cmp ru/b.txt no catalog",
                     "new/c.cmp old/c.cmp - no catalog",
                     "new/fresh.cmp old/fresh.cmp - new",
                 }));
  std::vector<std::string> gone;
  for (const TGameTable& table : TablesGone(in + "old", in + "new")) gone.push_back(table.name);
  EXPECT_EQ(gone, (std::vector<std::string>{"gone.cmp"}));
}

}  // namespace
