#include "textfile/printf_format.h"

#include <gtest/gtest.h>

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
      {"100%", {}},                 // at the end: text
      {"50% off, 100% of it", {}},  // before a space: text, not the space flag
      {"100%% sure", {}},           // the sign itself
      {"%y %0$d %", {}},            // no conversion; no position 0
      {"%c%p%n%e%E%g%G%F%i%X", {"%c", "%p", "%n", "%e", "%E", "%g", "%G", "%F", "%i", "%X"}},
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
      {"%1$s %2$d", "%1$s %3$d",
       "the source has %1$s then %2$d; the translation has %1$s then %3$d"},
      {"100%", "100 %", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareConversions(c.source, c.translation), c.differs)
        << c.source << " / " << c.translation;
  }
}

}  // namespace
