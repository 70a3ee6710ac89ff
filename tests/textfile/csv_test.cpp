#include "textfile/csv.h"

#include <gtest/gtest.h>

#include "support/printers.h"

#include "textfile/text_error.h"

namespace {

using namespace std::string_literals;

TEST(WriteCsv, QuotesEveryFieldAfterAByteOrderMark) {
  TCatalog catalog{{"1", "a, \"b\"", "\xC0", {1}}, {"2", "c", "", {2}}};
  EXPECT_EQ(WriteCsv("t.cmp", catalog, TCodePage::Default()),
            "\xEF\xBB\xBF\"location\",\"source\",\"target\"\r\n"
            "\"t.cmp:1\",\"a, \"\"b\"\"\",\"\xD0\x90\"\r\n"
            "\"t.cmp:2\",\"c\",\"\"\r\n");
}

TEST(ReadCsv, TakesEitherSeparatorLineEndAndQuoting) {
  const TCatalog expected{{"1", "a, \"b\"", "\xC0", {}, false, 2},
                          {"2", "c;d", "x\r\ny", {}, false, 3}};
  for (
      std::string text : {
          "\xEF\xBB\xBF\"location\",\"source\",\"target\"\r\n\"t.cmp:1\",\"a, "
          "\"\"b\"\"\",\"\xD0\x90\"\r\n"
          "\"t.cmp:2\",\"c;d\",\"x\r\ny\"\r\n"s,
          "location;source;target\nt.cmp:1;\"a, \"\"b\"\"\";\xD0\x90\nt.cmp:2;\"c;d\";\"x\r\ny\"\n"s,
      }) {
    EXPECT_EQ(ReadCsv(text, "t.csv", TCodePage::Default()), expected)
        << testing::PrintToString(text);
  }
}

TEST(ReadCsv, NamesEveryPlaceItCannotRead) {
  try {
    ReadCsv("location,source,target\nt:1,a,\xC3\xA4x\xE2\x98\x83\nt:2,b\n", "t.csv",
            TCodePage::Default());
    FAIL();
  } catch (const TTextError& error) {
    EXPECT_EQ(error.Problems(),
              (std::vector<std::string>{
                  "t.csv:2:7: '\xC3\xA4' (U+00E4) cannot be written in Windows-1251",
                  "t.csv:2:9: '\xE2\x98\x83' (U+2603) cannot be written in Windows-1251",
                  "t.csv:3: a row needs three fields, location, source and "
                  "target; this has 2"}));
  }
}

}  // namespace
