// kmcmp where a careless or a hostile command line would lose a file or break
// a table: standard input that is the output, descriptors named as files,
// rights, interrupted saves, what a PO file may carry, and messages a person
// can act on. Mostly as the real program, where the system's own streams,
// users and signals matter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "platform/paths.h"
#include "support/kmcmp_runner.h"
#include "support/run_program.h"
#include "support/sample_tables.h"
#include "support/temp_dir.h"
#include "textfile/strings_text.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/wide.h"
#else
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Gives kmcmp command lines that could destroy an input, leave half a file or write something
// unusable, and checks that it refuses with an exact reason and leaves the files as they were. A
// test makes its files in a temporary folder, notes their contents or the number of entries, runs
// kmcmp and compares again. Kmcmp() runs in this process and so sees the environment variables set
// here; RunProgram(), RunShell() and bash are used where redirections, users, limits or signals
// matter. SOURCE_DATE_EPOCH belongs to the whole process, so the tests that set it take it away
// again.
class KmcmpSafetyTest : public testing::Test {
 protected:
  KmcmpSafetyTest() : mono(MakeSampleTable(842, 51)), cmp(dir.Write("mono.cmp", mono.bytes)) {}

  // cmp is built from dir and mono, and members are initialised in the order declared, so it stays
  // last.
  TempDir dir;
  SampleTable mono;
  std::string cmp;
};

TEST_F(KmcmpSafetyTest, RefusesAnOutputThatIsItsOwnStandardInput) {
  // kmcmp export - -o t.cmp < t.cmp
  ProgramResult r =
      RunProgram(KmcmpProgram(), {"export", "-", "--kind", "mono", "-o", cmp}, "", "", cmp);
  // The command line has "-" for the table and a path for the output, so comparing names cannot
  // show that they are one file. The refusal depends on what standard input is open on.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: will not write over '" + cmp +
                       "': it is the table the texts come from; choose another output with -o\n");
  EXPECT_EQ(platform::ReadWholeFile(cmp), mono.bytes);

  // kmcmp import orig.cmp - -o ru.txt < ru.txt
  std::string texts = dir.Write("ru.txt", CrLfLines(mono.Texts()));
  // The last argument of RunProgram is the file opened as standard input. Here it is the texts, so
  // the reason in the message changes with the part the stream plays.
  r = RunProgram(KmcmpProgram(), {"import", cmp, "-", "-o", texts}, "", "", texts);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: will not write over '" + texts +
                       "': it is the texts being imported; choose another output with -o\n");
  EXPECT_EQ(platform::ReadWholeFile(texts), CrLfLines(mono.Texts()));

  // Standard input that is another file is no reason to refuse.
  r = RunProgram(KmcmpProgram(), {"export", "-", "--kind", "mono", "-o", dir.File("out.txt")}, "",
                 "", cmp);
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(KmcmpSafetyTest, RefusesAStandardStreamOpenOnAnInput) {
  if (!HasShell()) GTEST_SKIP() << "no shell here to open files onto standard streams";
  // Under Wine, a file that a Unix shell opened onto a standard stream has no
  // volume, only an index: the cases that name no descriptor are run there too.
  std::string texts = dir.Write("t.txt", CrLfLines(mono.Texts()));
  ASSERT_EQ(Kmcmp({"export", cmp, "-o", dir.File("t.po")}).status, 0);
  // The catalog as exported, kept so that each case below can be checked against it.
  const std::string po = std::string(platform::ReadWholeFile(dir.File("t.po")).View());
  // kmcmp is given the names as the program takes them; the shell, as it does.
  auto arg = [](const std::string& path) { return "'" + path + "'"; };
  // Each file has two spellings: a quoted path for kmcmp's own arguments and, below, the shell's
  // form for redirections. The shell may know the same file by a different path from the
  // program's.
  const std::string k = ShellKmcmp(), table = arg(cmp), text = arg(texts),
                    catalog = arg(dir.File("t.po"));
  const std::string toTable = ShellPath(cmp), toText = ShellPath(texts),
                    toCatalog = ShellPath(dir.File("t.po"));
  const std::string fromTable = "it is the table the texts come from";
  const std::string intoTable = "it is the table the texts go into";
  const std::string imported = "it is the texts being imported";
  // output is the name the message quotes: "standard output" for -o -, otherwise the argument as
  // typed. why is the reason, followed by the input's path in the cases where that input was named
  // and the output is a stream.
  struct TCase {
    std::string script, output, why;
  };
  // The redirections are >> and 1<> because a plain > would empty the file before kmcmp started,
  // and there would be nothing left to protect. Importing into standard output that is open on the
  // table is refused as well: with >> the new table would land after the old one in the same file.
  std::vector<TCase> cases{
      {k + " export " + table + " -o - >> " + toTable, "standard output",
       fromTable + ", '" + cmp + "'"},
      {k + " import " + table + " " + catalog + " -o - 1<> " + toCatalog, "standard output",
       imported + ", '" + dir.File("t.po") + "'"},
      {k + " import " + table + " " + text + " -o - >> " + toTable, "standard output",
       intoTable + ", '" + cmp + "'"},
      {k + " export - --kind mono -o - < " + toTable + " >> " + toTable, "standard output",
       fromTable},
      {k + " export - --kind mono -o " + table + " < " + toTable, cmp, fromTable},
      {k + " import " + table + " - -o " + text + " < " + toText, texts, imported},
  };
#ifndef _WIN32
  // Three names for descriptor 0. The <> opens it for reading and writing, so a write to it would
  // reach the file, and the name alone does not say which file that is.
  for (const char* descriptor : {"/dev/stdin", "/dev/fd/0", "/proc/self/fd/0"}) {
    cases.push_back({k + " import " + table + " " + text + " -o " + descriptor + " <> " + toTable,
                     descriptor, intoTable});
    cases.push_back(
        {k + " import " + table + " " + catalog + " -o " + descriptor + " <> " + toCatalog,
         descriptor, imported});
  }
  cases.push_back(
      {k + " export " + table + " -o /dev/fd/1 1<> " + toTable, "/dev/fd/1", fromTable});
#endif
  // Counted once, after the last input is made. The refused cases add nothing, so the number holds
  // for the whole loop.
  const std::size_t entries = dir.EntryCount();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.script);
    ProgramResult r = RunShell(c.script);
    EXPECT_EQ(r.status, 1);
    // The message is searched for, so other text on the error stream does not matter.
    EXPECT_NE(r.err.find("kmcmp: will not write over '" + c.output + "': " + c.why +
                         "; choose another output with -o\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(platform::ReadWholeFile(cmp), mono.bytes);
    EXPECT_EQ(platform::ReadWholeFile(texts), CrLfLines(mono.Texts()));
    EXPECT_EQ(platform::ReadWholeFile(dir.File("t.po")), po);
    EXPECT_EQ(dir.EntryCount(), entries);
  }
  // Standard output on another file is written.
  ProgramResult r = RunShell(k + " export " + table + " -o - >> " + ShellPath(dir.File("o.txt")));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(platform::ReadWholeFile(dir.File("o.txt")), CrLfLines(mono.Texts()));
}

TEST_F(KmcmpSafetyTest, ReadsStandardInputOnce) {
  std::string po = dir.File("t.po"), out = dir.File("out.cmp");
  ASSERT_EQ(Kmcmp({"export", cmp, "-o", po}).status, 0);
  // Each case gives "-" to two inputs, and message names the two in the order the refusal does.
  // Between them they pair the table, the texts, the charset, the translation and its source.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"import", "-", "-", "-o", out}, "FILE or TEXTS"},
      {{"import", "-", po, "-o", out, "--charset", "-"}, "FILE or --charset"},
      {{"import", cmp, "-", "-o", out, "--charset", "-"}, "TEXTS or --charset"},
      {{"check", "-", po, "--kind", "mono", "--charset", "-"}, "FILE or --charset"},
      {{"export", "-", "--kind", "mono", "-o", out + ".po", "--translation", "-"},
       "FILE or --translation"},
      {{"export", cmp, "-o", out + ".po", "--translation", "-", "--translation-source", "-"},
       "--translation or --translation-source"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A whole table is supplied as standard input, so a refusal cannot come from the stream being
    // empty.
    Result r = Kmcmp(c.args, mono.bytes);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              "kmcmp: standard input can be " + c.message + ", not both");
    // Some cases write to out and others to out + ".po", so both names are checked each time.
    EXPECT_FALSE(platform::FileExists(out));
    EXPECT_FALSE(platform::FileExists(out + ".po"));
  }
  // The real program, which a second read would find at its end: a 0-byte table once.
  ProgramResult r =
      RunProgram(KmcmpProgram(), {"import", "-", po, "-o", out, "--kind", "mono", "--charset", "-"},
                 mono.bytes);
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(platform::FileExists(out));
}

TEST_F(KmcmpSafetyTest, TellsWhatIsWrongWithTheCommandLine) {
  // An empty name must not count as no -o at all. That would fall back to the table's name with
  // .txt added, the file looked for two lines below.
  Result r = Kmcmp({"export", cmp, "-o", ""});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "kmcmp: -o names no file");
  EXPECT_FALSE(platform::FileExists(cmp + ".txt"));

  r = Kmcmp({"info", "-itemgen.cmp"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("'-itemgen.cmp' was taken as an option: to name a file so, write "
                       "./-itemgen.cmp or put -- before it"),
            std::string::npos)
      << r.err;
  std::string dashed = dir.Write("-itemgen.cmp", MakeSampleTable(351, 2).bytes);
  EXPECT_EQ(Kmcmp({"info", "--", dashed}).status, 0);

  // A mistyped name is a file that is not there, before it is a name of no kind.
  std::string typo = dir.File("itemgne.cmp");
  r = Kmcmp({"info", typo});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("kmcmp: cannot open '" + typo + "': ", 0), 0u) << r.err;

  // The language goes into the catalog's header, which is a quoted string, and a quote inside the
  // tag would end that string early.
  r = Kmcmp({"export", cmp, "-o", dir.File("t.po"), "--language", "pt\"BR"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "kmcmp: --language 'pt\"BR' is no language tag, such as ru, pt_BR or sr@latin");
  EXPECT_FALSE(platform::FileExists(dir.File("t.po")));
}

TEST(KmcmpSourceDateEpoch, RefusesADateNoPoFileCanCarry) {
  TempDir dir;
  std::string cmp = dir.Write("mono.cmp", MakeSampleTable(842, 52).bytes);
  // The second value is the first second of the year 10000, one more than the 253402300799 that
  // the next test accepts. The first is far beyond it but still fits 64 bits, -1 lies before 1970,
  // and "soon" is no number.
  for (const char* epoch : {"99999999999999999", "253402300800", "-1", "soon"}) {
    SCOPED_TRACE(epoch);
#ifdef _WIN32
    _putenv_s("SOURCE_DATE_EPOCH", epoch);
#else
    ::setenv("SOURCE_DATE_EPOCH", epoch, 1);
#endif
    // kmcmp runs in this process, so it reads the variable just set. The refusal quotes the value
    // as it was given.
    Result r = Kmcmp({"export", cmp, "-o", dir.File("t.po")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kmcmp: SOURCE_DATE_EPOCH is '" + std::string(epoch) +
                         "': it must be the seconds since 1970 of a moment before the year "
                         "10000\n");
  }
#ifdef _WIN32
  // The variable would otherwise stay for later tests in this process, whose exports to PO would
  // then be refused.
  _putenv_s("SOURCE_DATE_EPOCH", "");
#else
  ::unsetenv("SOURCE_DATE_EPOCH");
#endif
  EXPECT_FALSE(platform::FileExists(dir.File("t.po")));
}

// Sets SOURCE_DATE_EPOCH to `epoch`, or takes it away for nullptr.
void SetSourceDateEpoch(const char* epoch) {
#ifdef _WIN32
  // On Windows giving a variable an empty value removes it, so "" stands in for the unsetenv used
  // elsewhere.
  _putenv_s("SOURCE_DATE_EPOCH", epoch != nullptr ? epoch : "");
#else
  if (epoch != nullptr) {
    ::setenv("SOURCE_DATE_EPOCH", epoch, 1);
  } else {
    ::unsetenv("SOURCE_DATE_EPOCH");
  }
#endif
}

TEST(KmcmpSourceDateEpoch, DatesAPoTheSameInEveryBuild) {
  TempDir dir;
  std::string cmp = dir.Write("mono.cmp", MakeSampleTable(842, 53).bytes);
  // Beyond 32 bits of seconds, and past the C library's year 3000.
  const struct {
    // 2147483647 is the last second a signed 32-bit count holds. 4354967296 is 2^32 + 60000000, so
    // a count cut to 32 bits would give a date in 1971. 32535215999 and 253402300799 are the last
    // seconds of the years 3000 and 9999.
    const char* epoch;
    // Hours and minutes, in UTC, with the seconds dropped: 2147483647 falls at 03:14:07 and is
    // written 03:14.
    const char* date;
  } cases[] = {
      {"0", "1970-01-01 00:00"},           {"2147483647", "2038-01-19 03:14"},
      {"4354967296", "2108-01-02 17:08"},  {"32503680000", "3000-01-01 00:00"},
      {"32535215999", "3000-12-31 23:59"}, {"253402300799", "9999-12-31 23:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.epoch);
    SetSourceDateEpoch(c.epoch);
    Result r = Kmcmp({"export", cmp, "--format", "po", "-o", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* field : {"POT-Creation-Date", "PO-Revision-Date"}) {
      // The \\n is a backslash and an n, as a PO header spells its line ends, and not a line
      // break. Both fields must show the same moment, so two exports under one value agree in
      // their dates.
      EXPECT_NE(r.out.find("\"" + std::string(field) + ": " + c.date + "+0000\\n\""),
                std::string::npos)
          << r.out.substr(0, 600);
    }
  }
  SetSourceDateEpoch(nullptr);
}

TEST(KmcmpSourceDateEpoch, IsReadOnlyByWhatWritesADate) {
  TempDir dir;
  SampleTable mono = MakeSampleTable(842, 54);
  std::string cmp = dir.Write("mono.cmp", mono.bytes);
  std::string texts = dir.Write("t.txt", CrLfLines(mono.Texts()));
  // Taken away first, because the catalog made next carries a date and would be refused under a
  // value that is no date.
  SetSourceDateEpoch(nullptr);
  ASSERT_EQ(Kmcmp({"export", cmp, "-o", dir.File("t.po")}).status, 0);
  // Windows keeps no empty variable: setting one "" takes it away.
  std::vector<const char*> epochs{"abc"};
#ifndef _WIN32
  // Elsewhere a variable can be set and yet empty. That is not the same as unset: the exports that
  // write a date are expected to refuse it, quoting ''.
  epochs.push_back("");
#endif
  for (const char* epoch : epochs) {
    SCOPED_TRACE(std::string("SOURCE_DATE_EPOCH='") + epoch + "'");
    SetSourceDateEpoch(epoch);
    // None of these writes a PO file, although three of them read one, so a value that is no date
    // must not stop them.
    const std::vector<std::vector<std::string>> dateless{
        {"import", cmp, texts, "-o", dir.File("o.cmp")},
        {"import", cmp, dir.File("t.po"), "-o", dir.File("o.cmp")},
        {"check", cmp, dir.File("t.po")},
        {"export", cmp, "-o", dir.File("o.txt")},
        {"export", cmp, "-o", dir.File("o.csv"), "--translation", dir.File("t.po")},
        {"export", cmp, "--format", "utf8", "-o", "-"},
    };
    for (const std::vector<std::string>& args : dateless) {
      Result r = Kmcmp(args);
      EXPECT_EQ(r.status, 0) << args[0] << " " << args.back() << ": " << r.err;
    }
    // A template carries a date as a catalog does, so both endings are refused, and before the
    // output exists.
    for (const char* dated : {"o.po", "o.pot"}) {
      Result r = Kmcmp({"export", cmp, "-o", dir.File(dated)});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err.rfind("kmcmp: SOURCE_DATE_EPOCH is '" + std::string(epoch) + "'", 0), 0u)
          << r.err;
      EXPECT_FALSE(platform::FileExists(dir.File(dated)));
    }
  }
  SetSourceDateEpoch(nullptr);
}

TEST(KmcmpCommandLine, RefusesANumberItCannotHold) {
  TempDir dir;
  SampleTable mono = MakeSampleTable(842, 55);
  std::string cmp = dir.Write("mono.cmp", mono.bytes);
  std::string texts = dir.Write("t.txt", CrLfLines(mono.Texts()));
  // An output that exists already: its contents at the end show that no refused import touched it.
  std::string out = dir.Write("out.cmp", "previous");
  const std::vector<std::vector<std::string>> commands{
      {"export", cmp, "-o", dir.File("t.po")},
      {"import", cmp, texts, "-o", out},
      {"check", cmp, texts},
  };
  // -1 would wrap round to no limit, 2^64 be cut to the largest, '' be no option.
  for (const char* number : {"-1", "18446744073709551616", "99999999999999999999999", "", "+5",
                             " 5", "5 ", "1e3", "0x10", "five"}) {
    for (const char* option : {"--max-length", "--count"}) {
      // args is a copy on purpose. The option is added to it, and the command must start afresh
      // for the next number.
      for (std::vector<std::string> args : commands) {
        SCOPED_TRACE(args[0] + " " + option + " '" + number + "'");
        args.insert(args.end(), {option, number});
        Result r = Kmcmp(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
                  "kmcmp: " + std::string(option) + ": '" + number +
                      "' is no whole number from 0 to " +
                      (option == std::string("--count") ? "4294967295" : std::to_string(SIZE_MAX)));
      }
    }
  }
  // 2^32, the first number too large for --count. It is made of digits alone, so the range refuses
  // it and not the spelling.
  EXPECT_EQ(Kmcmp({"info", cmp, "--count", "4294967296"}).status, 2);
  EXPECT_FALSE(platform::FileExists(dir.File("t.po")));
  EXPECT_EQ(platform::ReadWholeFile(out), "previous");
  EXPECT_EQ(dir.EntryCount(), 3u);  // mono.cmp, t.txt, out.cmp
  // What it can hold, it takes.
  EXPECT_EQ(Kmcmp({"check", cmp, texts, "--max-length", "000100000", "--count", "842"}).status, 0);
  // The limit itself is allowed; the refusals begin one above it.
  EXPECT_EQ(Kmcmp({"check", cmp, texts, "--max-length", std::to_string(SIZE_MAX)}).status, 0);
}

TEST(StringsText, RefusesAFileOf4GiBOrMoreNamingIt) {
  // With a 32-bit size_t the cast below would cut 2^32 + 6 down to 6, and the test would be about
  // a tiny buffer.
  if constexpr (sizeof(std::size_t) == 4) GTEST_SKIP() << "a 32-bit program cannot hold one";
  // Room that is never touched costs no memory: the size alone is refused.
  const auto size = static_cast<std::size_t>((std::uint64_t{1} << 32) + 6);
  TBytes huge;
  huge.Reserve(size);
  huge.Resize(size);
  TFindings findings;
  try {
    DecodeStringsText(std::move(huge), "huge.txt", findings);
    // Reached if nothing was thrown, so a buffer that is quietly accepted fails the test.
    FAIL();
  } catch (const platform::FileError& error) {
    // The exception is caught here directly, so the text has no "kmcmp: " before it, unlike the
    // messages the command prints.
    EXPECT_EQ(std::string(error.what()),
              "cannot read 'huge.txt': it is 4 GiB or larger, more than the texts of a table can "
              "be");
  }
}

#ifndef _WIN32
TEST_F(KmcmpSafetyTest, WritesADescriptorNamedAsAFileWhereItStands) {
  // The earlier line shows where writing begins. On Linux, opening /dev/stdout on a regular file
  // afresh starts at offset 0, so the log could be overwritten from its beginning; what is wanted
  // is that both exports follow the line.
  std::string log = dir.Write("log", "earlier lines\n");
  const std::string kmcmp = "'" + KmcmpProgram() + "'";
  ProgramResult r = RunProgram(
      "/bin/bash", {"-c", kmcmp + " export '" + cmp + "' -o /dev/stdout >> '" + log + "' && " +
                              kmcmp + " export '" + cmp + "' -o /proc/self/fd/1 >> '" + log +
                              "' && " + kmcmp + " export '" + cmp + "' -o /dev/stdout | cat"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Two exports were appended, one through each name for descriptor 1, so the texts stand twice
  // after the first line.
  EXPECT_EQ(platform::ReadWholeFile(log),
            "earlier lines\n" + CrLfLines(mono.Texts()) + CrLfLines(mono.Texts()));
  // The status of a pipeline is that of its last command, here cat, so the third export is judged
  // by the text that came through.
  EXPECT_EQ(r.out, CrLfLines(mono.Texts()));  // through the pipe
}

TEST_F(KmcmpSafetyTest, RefusesLinksThatLeadRoundInALoop) {
  // A folder apart from dir, so that the count at the end covers the three links and nothing else.
  TempDir links;
  const std::string a = links.File("a"), b = links.File("b"), self = links.File("self");
  // A relative target is looked up from the link's own folder, so "b" means the neighbour. The way
  // back is an absolute path, and self leads to itself, so the loop is met in both spellings and
  // at both lengths.
  std::filesystem::create_symlink("b", Utf8Path(a));
  std::filesystem::create_symlink(a, Utf8Path(b));  // a -> b -> a
  std::filesystem::create_symlink("self", Utf8Path(self));
  std::string texts = dir.Write("t.txt", CrLfLines(mono.Texts()));
  for (const std::string& looped : {a, b, self}) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", cmp, "-o", looped},
          std::vector<std::string>{"import", cmp, texts, "-o", looped}}) {
      SCOPED_TRACE(args[0] + " -o " + looped);
      ProgramResult r = RunProgram(KmcmpProgram(), args);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "kmcmp: cannot write '" + looped + "': Too many levels of symbolic links\n");
      // Still a link: following it failed, and it was not replaced by a file of the same name.
      EXPECT_TRUE(std::filesystem::is_symlink(Utf8Path(looped)));
    }
  }
  EXPECT_EQ(std::filesystem::read_symlink(Utf8Path(a)), "b");
  EXPECT_EQ(links.EntryCount(), 3u);  // the links alone, and no new file beside them
}

TEST_F(KmcmpSafetyTest, ToldAndCleanedUpAWritePastTheFileSizeLimit) {
  // ulimit -f counts 1024-byte blocks: the table and its texts pass 20 of them.
  SampleTable big = MakeSampleTable(5063, 56);
  std::string table = dir.Write("treasure.cmp", big.bytes);
  std::string texts = dir.Write("t.txt", CrLfLines(big.Texts()));
  // The limit is 20 blocks of 1024, 20480 bytes. Texts of more than 30720 are certain to pass it,
  // or the export would succeed and prove nothing.
  ASSERT_GT(CrLfLines(big.Texts()).size(), 30u * 1024);
  const std::string kmcmp = "'" + KmcmpProgram() + "'";
  // shown is the name the message uses and target the file behind it. They differ for standard
  // output, which kmcmp knows only as a stream.
  const struct {
    std::string command, shown, target;
  } cases[] = {
      {"export '" + table + "' -o '" + dir.File("out.txt") + "'", dir.File("out.txt"),
       dir.File("out.txt")},
      {"import '" + table + "' '" + texts + "' -o '" + dir.File("out.cmp") + "'",
       dir.File("out.cmp"), dir.File("out.cmp")},
      {"export '" + table + "' -o - > '" + dir.File("piped.txt") + "'", "standard output",
       dir.File("piped.txt")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // The previous file is written before the entries are counted, so the count includes it.
    // Standard output is left out: the shell opens and empties that file itself, and part of the
    // texts may already be in it.
    if (c.shown != "standard output") dir.Write(FileNameOf(c.target), "previous");
    const std::size_t entries = dir.EntryCount();
    // The limit is set in a shell of its own, so it ends with that shell. Passing it raises a
    // signal that by default kills the process, so status 1 with a message means that kmcmp
    // outlived it.
    ProgramResult r = RunProgram("/bin/bash", {"-c", "ulimit -f 20; " + kmcmp + " " + c.command});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kmcmp: cannot write '" + c.shown + "': File too large\n");
    if (c.shown != "standard output") {
      EXPECT_EQ(platform::ReadWholeFile(c.target), "previous");
      EXPECT_EQ(dir.EntryCount(), entries);  // no new file left beside it
    }
  }
}

// Runs kmcmp as the user nobody, from a copy of it nobody can reach.
ProgramResult AsNobody(const TempDir& dir, const std::vector<std::string>& args) {
  // The copy lies in dir, so the caller must first open that folder to other users. It is made
  // anew on each call, which is why an existing copy may be overwritten.
  std::string kmcmp = dir.File("kmcmp");
  std::filesystem::copy_file(KmcmpProgram(), kmcmp,
                             std::filesystem::copy_options::overwrite_existing);
  // The user and the group both become 65534, and the supplementary groups are dropped: root's
  // groups, if kept, could still grant access to a file.
  std::vector<std::string> all{"--reuid=65534", "--regid=65534", "--clear-groups", kmcmp};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram("/usr/bin/setpriv", all);
}

TEST_F(KmcmpSafetyTest, RefusesAFileTheUserMayNotWriteWhereverItsFolderLets) {
  // Changing to another user and giving files away both need root, so without it the test is
  // skipped.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as another user";
  // A root-owned 0644 file in a folder that nobody may write.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  // Anyone may make files in this folder, so a new file could be renamed over the target although
  // the target itself is closed to this user. The refusal has to come from the file's own rights.
  std::string target = dir.Write("target.txt", "root's file");
  ::chmod(target.c_str(), 0644);
  ::chmod(cmp.c_str(), 0644);
  ProgramResult r = AsNobody(dir, {"export", cmp, "-o", target});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: cannot write '" + target + "': Permission denied\n");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // A file replaced through a rename would belong to user 65534, so the owner is checked as well
  // as the contents.
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(platform::ReadWholeFile(target), "root's file");

  // nobody's own file in root's folder, which nobody may not make files in.
  TempDir closed;
  ::chmod(closed.Utf8().c_str(), 0755);
  // The opposite case: the user owns the file but cannot make another beside it. Saving goes
  // through a new file, so the message names the folder as the obstacle and not the target.
  std::string own = closed.Write("own.txt", "nobody's file");
  ::chown(own.c_str(), 65534, 65534);
  ::chmod(cmp.c_str(), 0644);
  r = AsNobody(dir, {"export", cmp, "-o", own});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: cannot write '" + own + "': its folder '" + closed.Utf8() +
                       "' takes no new file from this user (Permission denied), and a file is "
                       "replaced through a new one\n");
  EXPECT_EQ(platform::ReadWholeFile(own), "nobody's file");
}

TEST_F(KmcmpSafetyTest, LeavesNoNewFileBehindWhenASaveIsInterrupted) {
  // strace holds the save at its flush for 4 s, long enough for the signal to come
  // before the new file is renamed into place even on a loaded machine.
  if (!platform::FileExists("/usr/bin/strace") ||
      RunProgram("/usr/bin/strace", {"-qq", "-o", "/dev/null", "/bin/true"}).status != 0) {
    GTEST_SKIP() << "strace cannot trace here";
  }
  // An empty folder of its own, so one entry means that the save has begun and none means that
  // nothing was left.
  TempDir out;
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // The child becomes strace, which starts kmcmp in turn. If the exec fails, _exit ends the
    // child at once, without running this test's destructors, which would remove folders the
    // parent still uses.
    pid_t tracer = ::fork();
    if (tracer == 0) {
      ::execl("/usr/bin/strace", "strace", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
              "inject=fsync:delay_enter=4000000", KmcmpProgram().c_str(), "export", cmp.c_str(),
              "-o", out.File("t.txt").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // kmcmp is the tracer's child; it has begun its save when its new file is there.
    bool begun = false;
    // Looks up to 400 times, 25 ms apart, so it gives up after about 10 s. Within the 4 s hold,
    // one step more or less makes no difference.
    for (int i = 0; i < 400 && !begun; ++i) {
      begun = out.EntryCount() != 0;
      if (!begun) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(begun);
    // The kernel lists a task's children here as process numbers with spaces between them. stol
    // reads the first and stops at the space.
    std::string children(platform::ReadWholeFile("/proc/" + std::to_string(tracer) + "/task/" +
                                                 std::to_string(tracer) + "/children")
                             .View());
    // The signal must go to kmcmp itself. Sent to the tracer, it would test how strace ends and
    // not how kmcmp clears up.
    pid_t kmcmp = static_cast<pid_t>(std::stol(children));
    ::kill(kmcmp, signal);
    // Waiting for strace also means waiting for kmcmp, which it follows, so the folder is looked
    // at after the clearing up and no process is left over.
    int status = 0;
    ::waitpid(tracer, &status, 0);
    EXPECT_EQ(out.EntryCount(), 0u);  // neither the new file nor a target
  }
}

TEST_F(KmcmpSafetyTest, WritesOnlyPoFilesMsgfmtAccepts) {
  // A translation holding control bytes, escaped; a table's name holding a line break.
  std::vector<std::string> lines = mono.Texts();
  // Index 2 is record 3 in the messages, which count from 1; index 3, changed next, is record 4.
  lines[2] = "with\ta tab";
  lines[3] = "and \x01 more";
  // The line break is in the file's name, so wherever the catalog mentions the table, a raw copy
  // of the name would start a new line and spoil the syntax.
  std::string table = dir.Write("bad\nname-mono.cmp", mono.bytes);
  std::string po = dir.File("t.po");
  Result r = Kmcmp({"export", table, "-o", po, "--language", "ru", "--translation",
                    dir.Write("t.txt", CrLfLines(lines))});
  ASSERT_EQ(r.status, 0) << r.err;
  ProgramResult check = MsgfmtCheck(po);
  EXPECT_EQ(check.status, 0) << check.err;
  // An empty error stream as well as status 0, so a catalog accepted with complaints does not
  // pass.
  EXPECT_EQ(check.err, "");
  // No record can hold them: they are written fuzzy, and kmcmp reads them back as they were.
  EXPECT_NE(r.err.find("the translation of record 3 is written fuzzy: [control] "),
            std::string::npos)
      << r.err;
  // The entries with control bytes are marked fuzzy, so --use-fuzzy is what brings them back. The
  // result equals the lines given, tab and 0x01 included.
  EXPECT_EQ(
      Kmcmp({"export", table, "-o", "-", "--translation", po, "--format", "txt", "--use-fuzzy"})
          .out,
      CrLfLines(lines));

  // Byte 4 no PO file can carry: nothing is written.
  lines[3] = "and \x04 more";
  // gettext itself uses byte 0x04, to part a context from its text in compiled catalogs. The other
  // control bytes were let through as fuzzy, but here the whole export fails and writes no file.
  r = Kmcmp({"export", cmp, "-o", dir.File("refused.po"), "--translation",
             dir.Write("t4.txt", CrLfLines(lines))});
  EXPECT_EQ(r.status, 1);
  // After the checks' word that it would be fuzzy.
  EXPECT_TRUE(
      r.err.ends_with("\nkmcmp: the text or translation of record 4 holds byte 0x04, "
                      "which a PO file cannot carry\n"))
      << r.err;
  EXPECT_FALSE(platform::FileExists(dir.File("refused.po")));
}
#endif

#ifdef _WIN32
TEST_F(KmcmpSafetyTest, SaysWhatTheSystemsRefusalsMean) {
  std::string held = dir.Write("held.txt", "held");
  // The third argument, 0, shares nothing: while this handle is open, other attempts to open the
  // file for reading or writing fail. That stands in for another program that has it open.
  HANDLE holder = CreateFileW(platform::Wide(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
  ProgramResult r = RunProgram(KmcmpProgram(), {"export", cmp, "-o", held});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write '" + held + "': it is open in another program"),
            std::string::npos)
      << r.err;
  // The same file as an input. The verb changes from write to open, and the explanation stays the
  // same.
  r = RunProgram(KmcmpProgram(), {"import", cmp, held, "-o", dir.File("out.cmp")});
  EXPECT_NE(r.err.find("cannot open '" + held + "': it is open in another program"),
            std::string::npos)
      << r.err;
  // Closed before the test ends, because Windows does not delete a file held open without sharing,
  // and the temporary folder has to go.
  CloseHandle(holder);

  // The name ends .txt like a text file, so its ending gives no hint. What is there on the disk
  // has to be looked at.
  std::filesystem::create_directories(Utf8Path(dir.File("folder.txt")));
  r = RunProgram(KmcmpProgram(), {"export", cmp, "-o", dir.File("folder.txt")});
  EXPECT_EQ(r.err, "kmcmp: cannot write '" + dir.File("folder.txt") + "': it is a folder\n");
}
#endif

}  // namespace
