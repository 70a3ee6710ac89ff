// kmcmp with standard input and output, the wrong kind, outputs that are
// inputs, and what reading a text file drops: in this process, and as the real
// program where the system's own streams, devices, names and sizes matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "stringtable/reader.h"
#include "support/cmp_builder.h"
#include "support/kmcmp_runner.h"
#include "support/run_program.h"
#include "support/sample_tables.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;

// Runs kmcmp on a sample table of 842 records and compares its exit status, its messages and the
// files it leaves with what was put in. Kmcmp() takes the arguments and a string for standard
// input and hands back status, out and err, while RunProgram() starts the real program. Expected
// output is derived from the sample: its texts as CR LF lines for an export, its own bytes for an
// import of unchanged texts. Refusals are checked twice, by the message and by the files still
// being as they were.
class KmcmpIoTest : public testing::Test {
 protected:
  // The path that dir.Write returns is kept in cmp, which the tests pass as the table argument.
  // 842 is also the default count of TextsIn below, so the two must change together.
  KmcmpIoTest() : mono(MakeSampleTable(842, 31)), cmp(dir.Write("mono.cmp", mono.bytes)) {}

  // The leading :: is needed: this member hides the function of the same name, and without it the
  // call would come back here for ever.
  std::vector<std::string> TextsIn(std::string_view bytes, std::uint32_t count = 842) {
    return ::TextsIn(bytes, count);
  }

  // Members are initialised in the order declared here, not in the order of the constructor's
  // list. cmp is made from dir and mono.bytes, so it has to stay last.
  TempDir dir;
  SampleTable mono;
  std::string cmp;
};

TEST_F(KmcmpIoTest, ReadsAndWritesStandardInputAndOutput) {
  // A table read from "-" has no file name to take a kind from, so --kind says it.
  Result exported = Kmcmp({"export", "-", "--kind", "mono"}, mono.bytes);
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, CrLfLines(mono.Texts()));  // "-" in: standard output by default

  std::vector<std::string> lines = mono.Texts();
  lines[3] = "translated";
  // The table comes from a file and the texts from standard input, so one stream serves one input.
  // The new table then goes to standard output, where TextsIn can read the changed fourth text
  // back.
  Result imported = Kmcmp({"import", cmp, "-", "-o", "-"}, CrLfLines(lines));
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(TextsIn(imported.out), lines);
  EXPECT_FALSE(platform::FileExists(dir.File("-")));

  // One stream cannot be both inputs. The refusal has status 2, which these tests expect for a
  // command line that cannot be used; status 1 is for a command that was understood and failed.
  // The first line of the message is compared and what follows it is left open.
  Result both = Kmcmp({"import", "-", "-", "-o", dir.File("out.cmp")});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err.substr(0, both.err.find('\n')),
            "kmcmp: standard input can be FILE or TEXTS, not both");
}

TEST_F(KmcmpIoTest, WarnsWhenTheKindFindsFewerRecordsThanItHas) {
  std::string out = dir.File("out.txt");
  const char* warning =
      "kmcmp: warning: found 842 of the 5063 records of treasure: is this file of another kind?\n";
  // mono.cmp holds 842 records and treasure asks for 5063. Without --strict the shortfall is a
  // warning: the status stays 0 and the records that were found are written.
  Result r = Kmcmp({"export", cmp, "--kind", "treasure", "-o", out});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, warning);
  EXPECT_EQ(platform::ReadWholeFile(out), CrLfLines(mono.Texts()));

  std::string refused = dir.File("refused.txt");
  // The same export under --strict gives the same warning, then stops with status 1 before there
  // is a file at the new name.
  r = Kmcmp({"export", cmp, "--kind", "treasure", "-o", refused, "--strict"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, std::string(warning) + "kmcmp: nothing written: --strict and 1 warning\n");
  EXPECT_FALSE(platform::FileExists(refused));

  // With --count the wording changes from the kind's number to the number asked for, since 900
  // comes from the command line and not from a kind.
  r = Kmcmp({"info", cmp, "--count", "900"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "kmcmp: warning: found 842 of the 900 records asked for: is this file of another "
            "kind?\n");

  // A run of one repeated byte in which no record is found. The name itemgen.cmp still gives the
  // kind, and with it the 351 in the warning.
  std::string noise = dir.Write("itemgen.cmp", std::string(4000, '\xEE'));
  r = Kmcmp({"export", noise, "-o", "-"});
  EXPECT_EQ(r.err,
            "kmcmp: warning: found 0 of the 351 records of itemgen: is this file of another "
            "kind?\n");
}

TEST_F(KmcmpIoTest, RefusesAnOutputThatIsOneOfItsInputs) {
  std::string texts = dir.Write("t.txt", CrLfLines(mono.Texts()));
  // One file for each part an input can play. The texts imported into ru.cmp are the table's own,
  // so it comes out equal to mono.bytes, which the loop relies on when it checks that file.
  std::string po = dir.File("ru.po"), table = dir.File("ru.cmp");
  ASSERT_EQ(Kmcmp({"export", cmp, "-o", po}).status, 0);
  ASSERT_EQ(Kmcmp({"import", cmp, texts, "-o", table}).status, 0);
  std::string original = dir.Write("original.bin", mono.bytes);
  std::string chars = dir.Write("chars.txt", "abc");
  // The catalog's contents are not derived from the sample here, so a copy taken before the loop
  // is what the later comparison uses.
  const TBytes exported = platform::ReadWholeFile(po);
  // The same file by another name is the same file.
  auto other = [&](const char* name) { return dir.Utf8() + "/./" + name; };
  // args leaves out -o, which the loop adds from output. The refusal quotes output as it was
  // typed, even in the /./ spelling, and what is the part of the message that says which input it
  // is.
  struct Case {
    std::vector<std::string> args;
    std::string output, what;
  } cases[] = {
      {{"export", cmp}, cmp, "the table the texts come from"},
      {{"export", cmp}, other("mono.cmp"), "the table the texts come from"},
      // A catalog may be updated in place, but not written over in another format.
      {{"export", cmp, "--translation", po, "--format", "csv"},
       po,
       "the translation being carried"},
      {{"export", cmp, "--translation", po, "--format", "utf8"},
       other("ru.po"),
       "the translation being carried"},
      {{"export", cmp, "--translation", table}, table, "the translation being carried"},
      {{"export", cmp, "--translation", table, "--translation-source", original},
       other("original.bin"),
       "the table the translation was made from"},
      {{"import", cmp, texts}, texts, "the texts being imported"},
      {{"import", cmp, texts, "--charset", chars}, other("chars.txt"), "the --charset file"},
  };
  for (const Case& c : cases) {
    // The two plain export cases have two arguments and no args[2] to show, hence the test of the
    // size.
    SCOPED_TRACE(c.args.size() > 2 ? c.args[2] + " " + c.output : c.output);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", c.output});
    // Counted after the setup and before the run, so a temporary file left beside the output would
    // show as one entry more.
    const std::size_t entries = dir.EntryCount();
    Result r = Kmcmp(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kmcmp: will not write over '" + c.output + "': it is " + c.what +
                         "; choose another output with -o\n");
    // Each input is compared after each case, not just the one named as output, so damage to a
    // file the case never mentions is noticed too.
    EXPECT_EQ(platform::ReadWholeFile(cmp), mono.bytes);
    EXPECT_EQ(platform::ReadWholeFile(texts), CrLfLines(mono.Texts()));
    EXPECT_EQ(platform::ReadWholeFile(table), mono.bytes);
    EXPECT_EQ(platform::ReadWholeFile(original), mono.bytes);
    EXPECT_EQ(platform::ReadWholeFile(chars), "abc");
    EXPECT_EQ(platform::ReadWholeFile(po), exported);
    EXPECT_EQ(dir.EntryCount(), entries);
  }
  EXPECT_EQ(Kmcmp({"import", cmp, texts, "-o", cmp}).status, 0);  // over the table itself: fine
}

TEST_F(KmcmpIoTest, ExportRefusesAnOutputNamedAsATable) {
  std::string table = dir.Write("ru4.cmp", mono.bytes);
  // The name suggested follows the format: .txt with no --format or with utf8, .po for po and .csv
  // for csv. NEW.Cmp shows that the ending is matched whatever its case, and ru4.cmp that an
  // existing table is refused like a new name.
  struct Case {
    std::string output;
    std::vector<std::string> more;
    const char* ending;
  } cases[] = {
      {table, {}, ".txt"},
      {dir.File("new.cmp"), {}, ".txt"},
      {dir.File("NEW.Cmp"), {"--format", "po"}, ".po"},
      {dir.File("new.cmp"), {"--format", "csv"}, ".csv"},
      {dir.File("new.cmp"), {"--format", "utf8"}, ".txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::vector<std::string> args{"export", cmp, "-o", c.output};
    // The options in more come after -o, so the output name has been given before the format that
    // decides the suggestion.
    args.insert(args.end(), c.more.begin(), c.more.end());
    const std::size_t entries = dir.EntryCount();
    Result r = Kmcmp(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kmcmp: cannot write '" + c.output +
                         "': a name ending .cmp is a table's, and export writes text: choose "
                         "another name, such as one ending " +
                         c.ending + "\n");
    EXPECT_EQ(platform::ReadWholeFile(table), mono.bytes);
    EXPECT_EQ(dir.EntryCount(), entries);
  }
}

TEST_F(KmcmpIoTest, WarnsOfWhatReadingTheTextsDropped) {
  std::vector<std::string> lines = mono.Texts();
  std::string text = "\xEF\xBB\xBF" + CrLfLines(lines);
  text.insert(text.find("\r\n"), "\0tail"s);
  text +=
      "\x1A"
      "after\r\n";
  std::string texts = dir.Write("t.txt", text);
  // The output exists beforehand, so the last check can tell a file left alone from one emptied or
  // replaced.
  std::string out = dir.Write("out.cmp", "previous");
  Result r = Kmcmp({"import", cmp, texts, "-o", out, "--strict"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: warning: '" + texts +
                       "' begins with a UTF-8 byte order mark, so it is a UTF-8 file: the mark "
                       "was dropped and the texts were taken as they stand; import it as UTF-8 "
                       "text to have them converted\n"
                       "kmcmp: warning: line 1 holds a 0 byte, which no text can hold: the line "
                       "is cut there, and 4 bytes after it are not imported\n"
                       "kmcmp: warning: the text ends at byte 26 at the start of line 843: 7 "
                       "bytes after it are not read\n"
                       "kmcmp: nothing written: --strict and 3 warnings\n");
  EXPECT_EQ(platform::ReadWholeFile(out), "previous");
}

TEST_F(KmcmpIoTest, TakesTheKindFromTheFileNameOnly) {
  // The folder's name begins with mono and the file's with itemgen. A search of the whole path
  // could settle on the folder; the expected kind is itemgen, with its 351 records.
  std::filesystem::create_directories(Utf8Path(dir.File("monolith")));
  std::string path = dir.Write("monolith/itemgen.cmp", MakeSampleTable(351, 2).bytes);
  Result r = Kmcmp({"info", path});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(
      r.out.find("kind:                 itemgen (from the name)\nrecords asked for:    351\n"),
      std::string::npos)
      << r.out;
}

TEST(KmcmpCommandLine, NamesAnUnknownCommandAndTakesSlashesForPaths) {
  Result r = Kmcmp({"frobnicate"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "kmcmp: unknown command 'frobnicate'; the commands are info, export, import, check, "
            "diff and update");
  r = Kmcmp({"info", "/no/such/dir/mono.cmp"});  // a path, on Windows too, not an option
  EXPECT_EQ(r.status, 1);
  // rfind with position 0 tests how the message begins. The reason after the colon is the system's
  // own and differs between platforms, so it is not compared.
  EXPECT_EQ(r.err.rfind("kmcmp: cannot open '/no/such/dir/mono.cmp': ", 0), 0u) << r.err;
}

// The real program: names outside any code page, long paths, sizes beyond memory.
class KmcmpProgramTest : public KmcmpIoTest {};

TEST_F(KmcmpProgramTest, OpensTheFileItsUnicodeNameNamesAndNoOther) {
  // The unaccented name lies beside the accented one because a conversion to a code page may turn
  // é into a plain e, and so lead to the wrong file.
  std::string cafe = dir.Write("cafe-mono.cmp", mono.bytes);
  std::string accented = dir.Write("caf\xC3\xA9-mono.cmp", mono.bytes);  // café
  std::string greek = dir.Write("\xCE\xBB\xCE\xAD\xCE\xBE\xCE\xB5\xCE\xB9\xCF\x82-mono.cmp",
                                mono.bytes);                        // λέξεις
  std::string cjk = dir.File("\xE6\x96\x87\xE5\xAD\x97-mono.cmp");  // 文字
  for (const std::string& path : {accented, greek}) {
    ProgramResult r = RunProgram(KmcmpProgram(), {"export", path, "-o", "-"});
    EXPECT_EQ(r.status, 0) << path << ": " << r.err;
    EXPECT_EQ(r.out, CrLfLines(mono.Texts())) << path;
  }
  // The table opens, but cmp + ".none" does not exist. The output must not have been created by
  // the time that is found out.
  ProgramResult r = RunProgram(KmcmpProgram(), {"import", cafe, cmp + ".none", "-o", cjk});
  EXPECT_EQ(r.status, 1);  // names the missing texts file; writes nothing
  EXPECT_FALSE(platform::FileExists(cjk));
  std::vector<std::string> lines = mono.Texts();
  // Seven bytes above 0x7F that are not valid UTF-8. They must come back from the table byte for
  // byte, though the file names around them are UTF-8.
  lines[0] = "\xCF\xE5\xF0\xE5\xE2\xEE\xE4";
  std::string texts = dir.Write("t.txt", CrLfLines(lines));
  r = RunProgram(KmcmpProgram(), {"import", cafe, texts, "-o", cjk});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TextsIn(platform::ReadWholeFile(cjk)), lines);
  EXPECT_EQ(platform::ReadWholeFile(accented), mono.bytes);  // café untouched
  r = RunProgram(KmcmpProgram(), {"info", cjk});
  EXPECT_EQ(r.out.rfind("file:                 " + cjk + "\n", 0), 0u) << r.out;  // as UTF-8
}

TEST_F(KmcmpProgramTest, WorksInAFolderWhosePathPassesTwoHundredAndSixtyCharacters) {
  std::string folder = dir.Utf8();
  while (folder.size() < 300) folder += "/a-rather-long-folder-name";
  // Each step of the loop above adds 26 characters, so a start below 300 ends between 300 and 325,
  // past the 260 that Windows paths are traditionally held to.
  std::filesystem::create_directories(Utf8Path(folder));
  std::string table = folder + "/mono.cmp";
  platform::ReplaceFileContents(table, mono.bytes);
  // Without -o the texts go to the table's name with .txt added, which the next lines read and
  // then import.
  ProgramResult r = RunProgram(KmcmpProgram(), {"export", table});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(platform::ReadWholeFile(table + ".txt"), CrLfLines(mono.Texts()));
  r = RunProgram(KmcmpProgram(), {"import", table, table + ".txt", "-o", folder + "/new.cmp"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(platform::ReadWholeFile(folder + "/new.cmp"), mono.bytes);
#ifdef _WIN32
  // The file system library reaches so deep only in the \\?\ form.
  std::string deep = dir.Utf8() + "/a-rather-long-folder-name";
  std::replace(deep.begin(), deep.end(), '/', '\\');
  // With an error code remove_all does not throw, so trouble in clearing up does not fail the
  // test.
  std::error_code ignored;
  std::filesystem::remove_all(Utf8Path("\\\\?\\" + deep), ignored);
#endif
}

TEST_F(KmcmpProgramTest, RefusesAFileTooLargeForMemoryNamingIt) {
  // Sparse: it takes no disk, and it is refused before a byte of it is read.
#ifdef _WIN32
  const std::uintmax_t size = std::uintmax_t{1500} << 20;  // beyond a 32-bit process's 2 GB
#else
  const std::uintmax_t size = std::uintmax_t{1} << 40;  // beyond this machine's memory
#endif
  std::string huge = dir.Write("huge-mono.cmp", "");
  // Growing an empty file sets its length without writing data, so the system reports the full
  // size though nothing has been stored.
  std::filesystem::resize_file(Utf8Path(huge), size);
  ProgramResult r = RunProgram(KmcmpProgram(), {"info", huge});
  EXPECT_EQ(r.status, 1);
  // The comparison stops at the opening bracket, so the figures after it may differ from one
  // machine to another.
  EXPECT_EQ(r.err.rfind("kmcmp: cannot read '" + huge + "': it is too large for memory (", 0), 0u)
      << r.err;
  // Now the texts are the large input. The table is an ordinary one, so the refusal has to name
  // the second file, and no output may appear.
  std::string hugeTexts = dir.Write("huge.txt", "");
  std::filesystem::resize_file(Utf8Path(hugeTexts), size);
  r = RunProgram(KmcmpProgram(), {"import", cmp, hugeTexts, "-o", dir.File("out.cmp")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read '" + hugeTexts + "': it is too large for memory"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(platform::FileExists(dir.File("out.cmp")));
}

TEST_F(KmcmpProgramTest, ChoosesTheFormatByTheNameTheSystemOpens) {
  // Windows drops the dots and spaces that end a name: "m.po." opens m.po, a
  // catalog. Elsewhere such a name is a file of its own, of lines.
#ifdef _WIN32
  const bool dropped = true;
#else
  const bool dropped = false;
#endif
  std::vector<std::string> lines = mono.Texts();
  lines[2] = "translated";
  std::string po = dir.File("m.po");
  // m.po carries "translated" for the third record. An import that gives that text back has
  // therefore read the file as a catalog.
  ASSERT_EQ(Kmcmp({"export", cmp, "-o", po, "--translation", dir.Write("t.txt", CrLfLines(lines))})
                .status,
            0);
  for (const char* name : {"m.po.", "m.po ", "m.po. .", "M.PO.."}) {
    SCOPED_TRACE(std::string("'") + name + "'");
    // Where the endings are kept, each name needs a file of its own, or the import would fail for
    // want of one and not for its format.
    if (!dropped) std::filesystem::copy_file(Utf8Path(po), Utf8Path(dir.File(name)));
    Result r = Kmcmp({"import", cmp, dir.File(name), "-o", dir.File("o.cmp")});
    if (dropped) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(TextsIn(platform::ReadWholeFile(dir.File("o.cmp"))), lines);
    } else {
      EXPECT_NE(r.status, 0);  // a PO read as lines is refused, a line a text no table holds
    }
  }
  // name is what kmcmp is given, opened is what Windows makes of it, and begins is text looked for
  // in the output there. Elsewhere the file keeps its full name and is expected to hold plain
  // lines.
  const struct {
    const char* name;
    const char* opened;
    const char* begins;
  } outputs[] = {
      {"x.po.", "x.po", "msgid \"\"\n"},
      {"x.csv ", "x.csv", "\xEF\xBB\xBF\"location\",\"source\",\"target\",\"fuzzy\","},
      {"x.pot . ", "x.pot", "msgid \"\"\n"},
  };
  for (const auto& out : outputs) {
    SCOPED_TRACE(std::string("'") + out.name + "'");
    Result r = Kmcmp({"export", cmp, "-o", dir.File(out.name)});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string written(
        platform::ReadWholeFile(dir.File(dropped ? out.opened : out.name)).View());
    if (dropped) {
      EXPECT_NE(written.find(out.begins), std::string::npos) << written.substr(0, 200);
    } else {
      EXPECT_EQ(written, CrLfLines(mono.Texts()));
    }
  }
  // A table's name, so ended, is a table still.
  Result r = Kmcmp({"import", cmp, dir.File("x.cmp."), "-o", dir.File("o.cmp")});
  // No file x.cmp exists here, so status 2 on Windows shows that the name was judged before
  // anything was opened.
  if (dropped) {
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is a table, not a text file"), std::string::npos) << r.err;
  }
}

TEST_F(KmcmpProgramTest, RefusesANameWindowsTakesForADevice) {
  std::string texts = dir.Write("t.txt", CrLfLines(mono.Texts()));
  // The names vary what may surround a device: upper or lower case, several extensions, a space
  // before the dot, a dot at the end. device is the spelling the message uses.
  const struct {
    const char* name;
    const char* device;
  } names[] = {
      {"aux.po", "AUX"},  {"com1.po", "COM1"},  {"nul.po", "NUL"},    {"NUL.txt", "NUL"},
      {"prn.csv", "PRN"}, {"Con.x.y", "CON"},   {"lpt9.cmp", "LPT9"}, {"nul .txt", "NUL"},
      {"aux.po.", "AUX"}, {"COM9.cmp", "COM9"}, {"lpt1.txt", "LPT1"},
  };
  for (const auto& n : names) {
    const std::string path = dir.File(n.name);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", cmp, "-o", path},
          std::vector<std::string>{"import", cmp, texts, "-o", path}}) {
      // Export refuses a name ending .cmp for another reason and with another message, so lpt9.cmp
      // and COM9.cmp are tried with import alone.
      if (args[0] == "export" && std::string_view(n.name).ends_with(".cmp")) continue;  // a table's
      SCOPED_TRACE(args[0] + " -o '" + n.name + "'");
      const std::size_t entries = dir.EntryCount();
      ProgramResult r = RunProgram(KmcmpProgram(), args);
#ifdef _WIN32
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "kmcmp: cannot write '" + path + "': Windows takes the name " + n.device +
                           " with any extension for a device, not a file; choose another name\n");
      EXPECT_EQ(dir.EntryCount(), entries);
#else
      EXPECT_EQ(r.status, 0) << r.err;  // a file like any other
      EXPECT_TRUE(platform::FileExists(path));
      (void)entries;
#endif
    }
  }
  // Names that only begin so are files.
  for (const char* name : {"auxiliary.po", "com10.po", "com0.txt", "nul_.txt", "lpt.txt"}) {
    SCOPED_TRACE(name);
    ProgramResult r = RunProgram(KmcmpProgram(), {"export", cmp, "-o", dir.File(name)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(platform::FileExists(dir.File(name)));
  }
}

#ifdef _WIN32
TEST_F(KmcmpProgramTest, WritesToTheNullDevice) {
  // The bare name has no folder and no extension, so it means the device itself. It is accepted,
  // and without a warning.
  ProgramResult r = RunProgram(KmcmpProgram(), {"export", cmp, "-o", "NUL"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}
#else
TEST_F(KmcmpProgramTest, FailsWhenStandardOutputCannotBeWritten) {
  // The fourth argument names the file that standard output is opened on. On Linux each write to
  // /dev/full fails as if the disk were full, and that failure must reach the exit status.
  ProgramResult r = RunProgram(KmcmpProgram(), {"export", cmp, "-o", "-"}, "", "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: cannot write 'standard output': No space left on device\n");
  // info writes its report to the same stream, so it too must notice the failure and not end with
  // 0.
  r = RunProgram(KmcmpProgram(), {"info", cmp}, "", "/dev/full");
  EXPECT_EQ(r.status, 1);
}

TEST_F(KmcmpProgramTest, ReadsPipesToTheirEnd) {
  std::vector<std::string> lines = mono.Texts();
  lines[0] = "piped";
  std::string texts = dir.Write("t.txt", CrLfLines(lines));
  std::string out = dir.File("out.cmp");
  const std::string kmcmp = "'" + KmcmpProgram() + "'";
  // A pipe has no size to ask for beforehand, so both inputs must be read until they end. The <( )
  // form is bash's own, which is why plain sh is not used. The import runs if the export
  // succeeded, and it writes to a file, so r.out holds the export alone.
  ProgramResult r = RunProgram(
      "/bin/bash",
      {"-c", "cat '" + cmp + "' | " + kmcmp + " export /dev/stdin --kind mono -o - && " + kmcmp +
                 " import '" + cmp + "' <(cat '" + texts + "') -o '" + out + "'"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, CrLfLines(mono.Texts()));
  EXPECT_EQ(TextsIn(platform::ReadWholeFile(out)), lines);
}
#endif

}  // namespace
