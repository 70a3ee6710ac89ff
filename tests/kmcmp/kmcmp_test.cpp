/*
 * Runs kmcmp's info, export and import commands on generated string tables and compares exit
 * status, both output streams and the bytes of the files written. The fixture puts a fresh
 * 351-record table in a temporary folder for each test, and imported results are parsed again to
 * see what a reader would get. Throughout, 0 means done, 1 a refused or failed job and 2 a wrong
 * command line. Tests of refused imports first fill the output file with "previous", so that a
 * partial or early write shows.
 */
#include "kmcmp/kmcmp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "stringtable/reader.h"
#include "support/cmp_builder.h"
#include "support/kmcmp_runner.h"
#include "support/run_program.h"
#include "support/sample_tables.h"
#include "support/temp_dir.h"
#include "version.h"

namespace {

using namespace std::string_literals;

// GoogleTest builds a new fixture for each test, so a test may overwrite its table without
// affecting the others. The name itemgen.cmp matters: it is how the commands given no --kind or
// --count learn to ask for 351 records.
class KmcmpTest : public testing::Test {
 protected:
  KmcmpTest() : sample(MakeSampleTable(351, 3)), cmp(dir.Write("itemgen.cmp", sample.bytes)) {}

  // Parses with an explicit count, so the result doesn't depend on the file's name; out.cmp would
  // not tell its kind.
  TableContents ReadBack(const std::string& path, std::uint32_t count = 351) {
    TNoProgress quiet;
    return ContentsOf(ParseStringTable(platform::ReadWholeFile(path), count, quiet, path));
  }

  // Members are initialised in this order, and cmp's initialiser uses both dir and sample, so it
  // has to stay last.
  TempDir dir;
  SampleTable sample;
  std::string cmp;
};

TEST_F(KmcmpTest, InfoTellsWhatTheReaderFound) {
  // Words are kept per record, so the total that info prints is the sum over the records' lists.
  std::size_t words = 0;
  for (const Words& before : sample.contents.words) words += before.size();
  auto info = [&](const char* kind, const char* asked) {
    return "file:                 " + cmp +
           "\nsize:                 " + std::to_string(sample.bytes.size()) +
           " bytes\nkind:                 " + kind + "\nrecords asked for:    " + asked +
           "\nrecords found:        351\nwords before records: " + std::to_string(words) +
           "\ntrailer words:        " + std::to_string(sample.contents.trailer.size()) + "\n";
  };
  Result r = Kmcmp({"info", cmp});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, info("itemgen (from the name)", "351"));
  EXPECT_EQ(r.err, "");
  // An explicit count changes only the line that names the kind; the figures stay the same because
  // 351 is also what the name implies.
  EXPECT_EQ(Kmcmp({"info", cmp, "--count", "351"}).out, info("given count", "351"));
}

TEST_F(KmcmpTest, ExportsBesideTheFileOrToStandardOutput) {
  ASSERT_EQ(Kmcmp({"export", cmp}).status, 0);
  EXPECT_EQ(platform::ReadWholeFile(cmp + ".txt"), CrLfLines(sample.Texts()));

  Result piped = Kmcmp({"export", cmp, "-o", "-"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out, CrLfLines(sample.Texts()));
}

TEST_F(KmcmpTest, ImportCarriesATranslationIntoTheSavedFile) {
  std::vector<std::string> lines = sample.Texts();
  lines[0] = "\xCC\xE5\xF7";  // Windows-1251
  // A longer text changes the record's stored length. Comparing the whole contents below then
  // shows that the words around the records and the trailer survive the move.
  lines[350] = "a longer translated text than before";
  std::string texts = dir.Write("t.txt", CrLfLines(lines));
  std::string out = dir.File("out.cmp");

  Result r = Kmcmp({"import", cmp, texts, "-o", out});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  TableContents expected = sample.contents;
  expected.texts = lines;
  EXPECT_EQ(ReadBack(out), expected);
}

// The table is both input and output here, so the bytes can match only if it was read in before
// being replaced.
TEST_F(KmcmpTest, ImportOverTheFileItselfWithUnchangedTextsChangesNoByte) {
  ASSERT_EQ(Kmcmp({"export", cmp}).status, 0);
  ASSERT_EQ(Kmcmp({"import", cmp, cmp + ".txt", "-o", cmp}).status, 0);
  EXPECT_EQ(platform::ReadWholeFile(cmp), sample.bytes);
}

TEST_F(KmcmpTest, WarnsWhenTheLineCountDiffers) {
  std::vector<std::string> lines = sample.Texts();
  std::string out = dir.File("out.cmp");

  // 351 records less 300 lines leaves the last 51 with their old texts. Changing the first line
  // shows that the lines given are still applied.
  std::vector<std::string> fewer(lines.begin(), lines.begin() + 300);
  fewer[0] = "changed";
  std::string fewerPath = dir.Write("fewer.txt", CrLfLines(fewer));
  Result r = Kmcmp({"import", cmp, fewerPath, "-o", out});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "kmcmp: warning: '" + fewerPath +
                       "' has 300 lines for 351 string records: the last 51 records keep their "
                       "texts\n");
  TableContents saved = ReadBack(out);
  EXPECT_EQ(saved.texts[0], "changed");
  EXPECT_EQ(saved.texts[350], lines[350]);

  // Two lines past the end: 351 + 2 = 353, and the surplus is reported, not written.
  lines.push_back("extra");
  lines.push_back("extra too");
  std::string morePath = dir.Write("more.txt", CrLfLines(lines));
  r = Kmcmp({"import", cmp, morePath, "-o", out});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "kmcmp: warning: '" + morePath +
                       "' has 353 lines for 351 string records: the last 2 lines are not saved\n");
}

TEST_F(KmcmpTest, RefusesATableThatWouldNotReadBackUnlessForced) {
  std::vector<std::string> lines = sample.Texts();
  lines[1] = "";
  lines[4] = "x";  // "In" translated "В": one letter
  std::string texts = dir.Write("t.txt", CrLfLines(lines));
  std::string out = dir.Write("out.cmp", "previous");
  Result r = Kmcmp({"import", cmp, texts, "-o", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "kmcmp: warning: line 2 is empty: its string record will not be found when the file "
            "is read again, so records 3 to 351 would shift\n"
            "kmcmp: warning: line 5 is a single byte: its string record will not be found when "
            "the file is read again, so records 6 to 351 would shift\n"
            "kmcmp: error: reading the new table back gives other texts from line 3 on\n"
            "kmcmp: nothing written: 1 error (--force writes a table that would not read back)\n");
  EXPECT_EQ(platform::ReadWholeFile(out), "previous");

  r = Kmcmp({"import", cmp, texts, "-o", out, "--force"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(platform::ReadWholeFile(out), "previous");
  // --force lifts the read-back error but not the two warnings, and --strict still refuses to
  // write because of those.
  EXPECT_EQ(Kmcmp({"import", cmp, texts, "-o", out, "--force", "--strict"}).status, 1);
}

TEST_F(KmcmpTest, RefusesAControlByteNamingItsPlaceInEachFormat) {
  // Poedit writes \n when the translator presses Enter; a spreadsheet cell may hold a line break.
  ASSERT_EQ(sample.Texts()[3].find_first_of("\"\\"), std::string::npos);
  // Pasted without escaping between quotes in the PO and CSV cases, hence the check above for
  // quotes and backslashes.
  const std::string source = sample.Texts()[3];
  struct Case {
    const char* name;
    std::string text;
    // Line and column, both from 1, of the control byte in the translation file. In "ta\tb" the
    // tab is byte 3; in the PO and CSV cases the opening quote is column 1 and "two" fills 2 to 4,
    // so the break is at 5. The PO place is where the backslash of the escape stands.
    std::string place;
  } cases[] = {
      {"t.txt",
       [&] {
         std::vector<std::string> lines = sample.Texts();
         lines[3] = "ta\tb";
         return CrLfLines(lines);
       }(),
       ":4:3: record 4"},
      {"t.po", "msgid \"" + source + "\"\nmsgstr \"\"\n\"two\\nlines\"\n", ":3:5: record 4"},
      {"t.csv", "target,location,source\n\"two\nlines\",itemgen.cmp:4,\"" + source + "\"\n",
       ":2:5: record 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The output is reset for each format, so one case can't hide a write made by another.
    std::string texts = dir.Write(c.name, c.text), out = dir.Write("out.cmp", "previous");
    Result r = Kmcmp({"import", cmp, texts, "-o", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("kmcmp: " + texts + c.place + ": error: [control] "), std::string::npos)
        << r.err;
    EXPECT_EQ(platform::ReadWholeFile(out), "previous");
  }
}

TEST_F(KmcmpTest, StrictRefusesToWriteWhenThereAreWarnings) {
  std::string out = dir.Write("out.cmp", "previous");
  std::vector<std::string> lines = sample.Texts();
  // One line short is enough for a single warning, which without --strict would still leave status
  // 0.
  lines.pop_back();
  Result r = Kmcmp({"import", cmp, dir.Write("t.txt", CrLfLines(lines)), "-o", out, "--strict"});
  EXPECT_EQ(r.status, 1);
  // Compares only the end of the messages; the leading newline requires the warning to come first.
  // If the text is missing, substr throws and the test fails.
  EXPECT_EQ(r.err.substr(r.err.find("\nkmcmp: nothing")),
            "\nkmcmp: nothing written: --strict and 1 warning\n");
  EXPECT_EQ(platform::ReadWholeFile(out), "previous");
}

TEST_F(KmcmpTest, AFailedImportLeavesTheOutputUntouched) {
  std::string out = dir.Write("out.cmp", "previous");
  // The two stray bytes after the record are too few for a 32-bit word, so the table itself fails
  // to read.
  std::string broken = dir.Write("mono.cmp", CmpBuilder().Record("one").Bytes("\x01\x02").Get());
  Result r = Kmcmp({"import", broken, dir.Write("t.txt", "x\r\n"), "-o", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: cannot read '" + broken +
                       "': it ends in 2 bytes that do not make a whole 32-bit word; the file does "
                       "not fit the chosen kind\n");
  r = Kmcmp({"import", cmp, dir.File("missing.txt"), "-o", out});
  EXPECT_EQ(r.status, 1);
  // rfind with position 0 tests for a prefix; the reason after the colon is left unchecked.
  EXPECT_EQ(r.err.rfind("kmcmp: cannot open '" + dir.File("missing.txt") + "': ", 0), 0u) << r.err;
  EXPECT_EQ(platform::ReadWholeFile(out), "previous");
}

TEST_F(KmcmpTest, AnUnknownNameUnderAutoListsTheKinds) {
  // The same bytes as the itemgen table under another name: the kind is taken from the name, not
  // guessed from the contents.
  std::string other = dir.Write("dialogs.cmp", sample.bytes);
  Result r = Kmcmp({"info", other});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: cannot tell the kind of '" + other +
                       "' from its name; choose one with --kind: itemgen (351 records), mono (842 "
                       "records), treasure (5063 records), or any (every record, to the end of "
                       "the file); or give --count\n");
  EXPECT_EQ(Kmcmp({"info", other, "--kind", "itemgen"}).status, 0);
}

// A table of no known kind, whose records hold padding of each shape the reader accepts.
std::string PaddedTable(std::vector<std::string>& texts) {
  CmpBuilder file;
  // The s suffix keeps the embedded zero bytes; as plain literals these would end at the first
  // one.
  const std::string paddings[] = {""s, "\0"s, "\0\0"s, "\0pad"s, "\0p\0"s};
  for (std::size_t i = 0; i < 1000; ++i) {
    std::string text = "text " + std::to_string(i);
    const std::string& padding = paddings[i % 5];
    // The length covers text, padding and the closing zero byte. For i = 3 that is "text 3" (6) +
    // "\0pad" (4) + 1 = 11. The word in front gives each record one word before it, hence 1000 in
    // the info output.
    file.Word(static_cast<std::uint32_t>(0x80000000u + i))
        .Raw(static_cast<std::uint32_t>(text.size() + padding.size() + 1), text + padding + '\0');
    texts.push_back(text);
  }
  // One last word with no record after it, which info counts as the trailer.
  return file.Word(5).Get();
}

TEST_F(KmcmpTest, ReadsATableOfNoKnownKindToItsEndAndKeepsItsBytes) {
  std::vector<std::string> texts;
  std::string bytes = PaddedTable(texts);
  std::string dialogs = dir.Write("dialogs.cmp", bytes);
  Result r = Kmcmp({"info", dialogs, "--kind", "any"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "file:                 " + dialogs +
                       "\nsize:                 " + std::to_string(bytes.size()) +
                       " bytes\nkind:                 any (every record to the end of the file)\n"
                       "records asked for:    all\nrecords found:        1000\n"
                       "words before records: 1000\ntrailer words:        1\n");
  r = Kmcmp({"export", dialogs, "--kind", "any", "-o", "-"});
  EXPECT_EQ(r.out, CrLfLines(texts));
  EXPECT_EQ(r.err, "");
  // Importing every text as it was changes no byte, padding included.
  std::string same = dir.File("same.cmp");
  // r.out still holds the exported texts here, since the arguments are evaluated before r is
  // assigned.
  r = Kmcmp({"import", dialogs, dir.Write("t.txt", r.out), "--kind", "any", "-o", same});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(platform::ReadWholeFile(same), bytes);
}

// No a.cmp is created, so status 2 rather than 1 shows that the command line is refused before any
// file matters. --kind and --count exclude each other.
TEST(Kmcmp, RefusesWrongCommandLinesWithStatusTwo) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {},
           {"frobnicate"},
           {"info"},
           {"info", "a.cmp", "--kind", "dialogs"},
           {"info", "a.cmp", "--kind", "mono", "--count", "3"},
           {"import", "a.cmp", "t.txt"},  // no -o
       }) {
    Result r = Kmcmp(args);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
    EXPECT_NE(r.err.find("kmcmp: "), std::string::npos);
  }
}

TEST(KmcmpProgram, ExportsToStandardOutputByteForByte) {
  TempDir dir;
  // 842 is the record count that the name mono.cmp stands for, so no --kind is needed.
  SampleTable sample = MakeSampleTable(842, 13);
  ProgramResult r =
      RunProgram(KmcmpProgram(), {"export", dir.Write("mono.cmp", sample.bytes), "-o", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  // No CR added before the LFs: standard output is binary.
  EXPECT_EQ(r.out, CrLfLines(sample.Texts()));
}

TEST(Kmcmp, ShowsItsVersionAndHelp) {
  Result version = Kmcmp({"--version"});
  EXPECT_EQ(version.status, 0);
  // Relies on KMTOOLS_VERSION being a string literal, joined to its neighbours at compile time.
  EXPECT_EQ(version.out, "kmcmp " KMTOOLS_VERSION "\n");
  Result help = Kmcmp({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("import"), std::string::npos);
}

}  // namespace
