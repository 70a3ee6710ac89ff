#include "textfile/printf_format.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "textfile/po.h"

namespace {

std::vector<std::string> Written(std::string_view text) {
  std::vector<std::string> written;
  for (const TConversion& c : ParseConversions(text)) written.push_back(c.text);
  return written;
}

TEST(ParseConversions, TakesWhatCWritesAndLeavesThePercentOfProse) {
  struct Case {
    const char* text;
    std::vector<std::string> conversions;
  } cases[] = {
      {"%d of %s", {"%d", "%s"}},
      {"%-5.2f%% %+08x %#o %'d", {"%-5.2f", "%+08x", "%#o", "%'d"}},
      {"%lld %hhu %zu %Lf %jd %td %qd", {"%lld", "%hhu", "%zu", "%Lf", "%jd", "%td", "%qd"}},
      {"%2$s has %1$d", {"%2$s", "%1$d"}},
      {"%*d %.*s %1$*2$d", {"%*d", "%.*s", "%1$*2$d"}},
      {"100%", {}},                             // at the end: text
      {"50% off, 100% of it", {"% o", "% o"}},  // the space flag, as C reads it
      {"100%% sure", {}},                       // the sign itself
      {"%y %0$d %", {}},                        // no conversion; no position 0
      {"%c%p%n%e%E%g%G%F%i%X", {"%c", "%p", "%n", "%e", "%E", "%g", "%G", "%F", "%i", "%X"}},
      {"%a %A %S %C %Zd %m %5%", {"%a", "%A", "%S", "%C", "%Zd"}},  // %m, %5% take no value
      {"%I64d %I32u %Id %-I64x", {"%I64d", "%I32u", "%Id", "%-I64x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.text), c.conversions) << c.text;
  EXPECT_EQ(ParseConversions("a %s")[0].offset, 2u);
}

TEST(CompareConversions, WantsTheSameArgumentsInOrderOrAtTheSamePositions) {
  struct Case {
    const char* source;
    const char* translation;
    const char* differs;  // "" when they fit
  } cases[] = {
      {"%d of %s", "%d из %s", ""},
      {"%d of %s", "%i из %s", ""},  // the same argument, written another way
      {"%5.2f", "%f", ""},           // width and precision take no argument
      {"%x", "%u", ""},
      {"%1$s has %2$d", "%2$d y %1$s", ""},
      {"%s has %d", "%2$d y %1$s", ""},  // positions resolve to the same order
      {"%d of %s", "%s of %d", "the source has %d then %s; the translation has %s then %d"},
      {"You have %s", "none", "the source has %s; the translation has none"},
      {"%d gold", "%d %d", "the source has %d; the translation has %d then %d"},
      {"%*d", "%d", "the source has %*d; the translation has %d"},  // the star is an argument
      {"%ld", "%d", "the source has %ld; the translation has %d"},
      {"%1$s %2$d", "%1$s %3$d", "the translation holds argument 3 but no argument 2"},
      {"%d%%", "%d%",
       "the translation holds a '%' that starts no conversion (the sign itself is "
       "written %%)"},
      {"100%", "100 %", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareConversions(c.source, c.translation), c.differs)
        << c.source << " / " << c.translation;
  }
}

// The format check's verdict on a translation, and msgfmt -c's on the PO file
// that holds it, where the source is a format string msgfmt reads.
struct TFormatCase {
  const char* source;
  const char* translation;  // Windows-1251
  bool error;
  bool msgfmtReadsSource = true;  // false: msgfmt takes the source for no format, checks nothing
};

const TFormatCase kFormatCases[] = {
    // a star's position counts
    {"Gold %s dmg %d", "%2$*1$d %1$s", true},
    {"%d", "%1$*2$d", true},
    {"%s", "%1$.*9$s", true},
    {"%d", "%.*d", true},
    {"%d", "%1$.*2$d", true},
    {"%*d", "%1$*2$d", false},
    {"%*d", "%2$*1$d", false},
    {"%*d", "%2$d %1$d", false},
    // positions
    {"%d %s", "%2$s %1$d", false},
    {"%d", "%1$d %1$d", false},
    {"%d %s", "%1$d %1$s", true},
    {"%d %d", "%1$d %d", true},  // numbered beside unnumbered
    {"%d", "%0$d", true},
    {"%d of %s", "%s of %d", true},
    {"You have %s", "none", true},
    {"%d %s", "%d", true},
    // conversions added
    {"%d", "%d %a", true},
    {"%d", "%d %A", true},
    {"%d", "%d %S", true},
    {"%d", "%d %C", true},
    {"%d", "%d %Z", true},
    {"%d", "%d %Zd", true},
    {"%d", "%m", true},
    {"%d", "%m %d", false},
    {"%d", "%d%m", false},
    // kinds and lengths
    {"%f", "%lf", false},
    {"%f", "%Lf", true},
    {"%f", "%a", false},
    {"%f", "%A", false},
    {"%d", "%zd", true},
    {"%d", "%hd", true},
    {"%d", "%hld", true},
    {"%ld", "%hld", false},
    {"%lld", "%qd", false},
    {"%lld", "%Ld", false},
    {"%lld", "%llld", false},
    {"%hhd", "%hhhd", false},
    {"%u", "%x", false},
    {"%d", "%u", true},
    {"%c", "%C", true},
    {"%lc", "%C", false},
    {"%s", "%S", true},
    {"%ls", "%S", false},
    {"%c", "%hc", false},
    {"%s", "%hs", false},
    {"%p", "%lp", false},
    {"%n", "%hn", true},
    {"%d", "%'d", false},
    {"%d", "%<PRId64>", true},
    // the game's sizes, which msgfmt reads as a flag 'I' and a width
    {"%d", "%I64d", false},  // a warning of its own
    {"%d", "%Id", false},
    {"%d", "%I32d %Id", true},
    {"%d", "%-I64d", false},
    {"%s", "%Is", false},
    {"%I64d", "%s", true, false},
    {"%I64d", "%I64d", false, false},
    // a lone '%', and '%' followed by a space, where the source is a format
    {"%5.2f%%", "%5.2f%", true},
    {"%d çàäàíèÿ", "%d% çàäàíèÿ", true},
    {"Strike %d%%", "Óäàð %d%", true},
    {"100%%", "100%", true},
    {"100%%", "100%%", false},
    {"%d%% sure", "%d%% óâåðåí", false},
    {"50% off", "Ñêèäêà 50%", true},
    {"50% off", "Ñêèäêà 50% îò", true},
    {"50% off", "%o", false},
    {"%d", "%d 50% off", true},
    // where the source is no format string, a '%' that starts no conversion is text
    {"100%", "%s", true, false},
    {"Sale", "\xD1\xEA\xE8\xE4\xEA\xE0 50% \xEE\xF2 100%", false},
    {"100%", "100 %", false},
    {"Strike %d%", "Óäàð %d%", false},
    {"Strike %d%", "Óäàð %s%", true, false},
};

TEST(CompareFormats, FindsFaultAsMsgfmtReadsTheGamesPrintf) {
  for (const TFormatCase& c : kFormatCases) {
    EXPECT_EQ(!CompareConversions(c.source, c.translation).empty(), c.error)
        << c.source << " / " << c.translation << ": "
        << CompareConversions(c.source, c.translation);
  }
  EXPECT_EQ(CompareFormats("%d%%", "%d%!").offset, 2u);  // the lone '%'
}

TEST(CompareSizes, WarnsOfA64BitSizeOnOneSideOnly) {
  struct Case {
    const char* source;
    const char* translation;
    bool warned;
  } cases[] = {
      {"%d", "%I64d", true}, {"%I64u %s", "%u %s", true}, {"%d", "%I32d", false},
      {"%d", "%Id", false},  {"%I64d", "%I64d", false},   {"%lld", "%I64d", false},  // an error
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!CompareSizes(c.source, c.translation).empty(), c.warned)
        << c.source << " / " << c.translation;
  }
  EXPECT_EQ(
      CompareSizes("%d", "%I64d"),
      "the game reads %I64d as a 64-bit number: the source has %d; the translation has %I64d");
}

#ifndef _WIN32
// The line of each entry's msgctxt in `po`, by its context.
std::map<std::size_t, std::size_t> CaseLines(const std::string& po) {
  std::map<std::size_t, std::size_t> caseAt;
  std::istringstream lines(po);
  std::size_t number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (line.starts_with("msgctxt \"")) caseAt[number] = std::stoul(line.substr(9));
  }
  return caseAt;
}

using TPairs = std::vector<std::pair<std::string, std::string>>;

// The pairs (source, translation) whose entries msgfmt -c refuses in the PO
// file kmcmp writes of them, c-format flags and all.
std::set<std::size_t> RefusedByMsgfmt(const TPairs& pairs) {
  TCatalog catalog;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    catalog.push_back({std::to_string(i), pairs[i].first, pairs[i].second, {std::uint32_t(i + 1)}});
  }
  std::string po = WritePo({"t.cmp", "ru", "kmcmp", 0}, catalog, TCodePage::Default(), false);
  TempDir dir;
  std::string path = dir.Write("cases.po", po);
  ProgramResult msgfmt = RunProgram("/usr/bin/msgfmt", {"-c", "-o", "/dev/null", path});
  std::map<std::size_t, std::size_t> caseAt = CaseLines(po);
  std::set<std::size_t> refused;
  std::istringstream said(msgfmt.err);
  for (std::string line; std::getline(said, line);) {
    if (!line.starts_with(path + ":")) continue;
    auto at = caseAt.upper_bound(std::stoul(line.substr(path.size() + 1)));
    if (at != caseAt.begin()) refused.insert(std::prev(at)->second);
  }
  return refused;
}

TEST(CompareFormats, AgreesWithMsgfmtEntryByEntry) {
  TPairs pairs;
  for (const TFormatCase& c : kFormatCases) pairs.emplace_back(c.source, c.translation);
  std::set<std::size_t> refused = RefusedByMsgfmt(pairs);
  for (std::size_t i = 0; i < std::size(kFormatCases); ++i) {
    const TFormatCase& c = kFormatCases[i];
    EXPECT_EQ(refused.contains(i), c.error && c.msgfmtReadsSource)
        << c.source << " / " << c.translation;
  }
  EXPECT_EQ(IsFormatString("%I64d"), true);  // flagged c-format, which msgfmt then leaves
}

// Texts made of directives and text at random (the same every run): wherever
// kmcmp flags the source c-format and msgfmt reads it so (the game's sizes
// aside), the two find fault with the same translations.
TEST(CompareFormats, AgreesWithMsgfmtOnTextsOfDirectivesAtRandom) {
  const char* pieces[] = {
      "%d",   "%s",   "%i",    "%u",      "%x",      "%o",       "%f",    "%lf",  "%Lf",  "%c",
      "%lc",  "%C",   "%S",    "%ls",     "%p",      "%n",       "%hn",   "%ld",  "%lld", "%qd",
      "%hd",  "%hhd", "%zd",   "%Zd",     "%jd",     "%td",      "%a",    "%g",   "%m",   "%%",
      "%",    "% ",   "% d",   "%5d",     "%-5.2f",  "%*d",      "%.*s",  "%1$d", "%2$s", "%1$s",
      "%2$d", "%3$d", "%0$d",  "%1$*2$d", "%2$*1$d", "%1$.*2$s", "%*1$d", "%y",   "%5%",  "%+d",
      "%#x",  "%'d",  "%lu",   "%llx",    "% s",     "%hs",      "%Lc",   "%lls", "x",    " ",
      "%Id",  "%Is",  "%-I5d", "%5I64d",  "%1$*d",
  };
  std::mt19937 random(19);
  auto text = [&] {
    std::string made;
    for (int n = std::uniform_int_distribution(1, 4)(random); n > 0; --n) {
      made += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    }
    return made;
  };
  TPairs pairs;
  while (pairs.size() < 2000) {
    std::string source = text(), translation = random() % 4 == 0 ? source : text();
    if (IsFormatString(source) && source.find('I') == std::string::npos) {
      pairs.emplace_back(source, translation);
    }
  }
  std::set<std::size_t> refused = RefusedByMsgfmt(pairs);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(!CompareConversions(pairs[i].first, pairs[i].second).empty(), refused.contains(i))
        << pairs[i].first << " / " << pairs[i].second;
  }
}
#endif

}  // namespace
