#include "textfile/po.h"

#include <gtest/gtest.h>

#include "support/printers.h"

#include "textfile/text_error.h"

namespace {

TEST(WritePo, WritesTheHeaderAndEscapesOnlyQuotesAndBackslashes) {
  TCatalog catalog{{std::nullopt, "Say \"hi\" \\ bye", "\xCF\xF0\xE8", {1, 3}},
                   {"2", "Ring", "", {2}}};
  TPoHeader header{"mono.cmp", "ru", "kmcmp 9.9", 1766514780};  // 2025-12-23 18:33 UTC
  EXPECT_EQ(WritePo(header, catalog, TCodePage::Default(), false),
            "msgid \"\"\nmsgstr \"\"\n"
            "\"Project-Id-Version: mono.cmp\\n\"\n"
            "\"POT-Creation-Date: 2025-12-23 18:33+0000\\n\"\n"
            "\"PO-Revision-Date: 2025-12-23 18:33+0000\\n\"\n"
            "\"Last-Translator: \\n\"\n"
            "\"Language-Team: \\n\"\n"
            "\"Language: ru\\n\"\n"
            "\"MIME-Version: 1.0\\n\"\n"
            "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
            "\"Content-Transfer-Encoding: 8bit\\n\"\n"
            "\"X-Generator: kmcmp 9.9\\n\"\n"
            "\n#: mono.cmp:1 mono.cmp:3\n"
            "msgid \"Say \\\"hi\\\" \\\\ bye\"\n"
            "msgstr \"\xD0\x9F\xD1\x80\xD0\xB8\"\n"
            "\n#: mono.cmp:2\nmsgctxt \"2\"\nmsgid \"Ring\"\nmsgstr \"\"\n");
  std::string templateOnly = WritePo(header, catalog, TCodePage::Default(), true);
  EXPECT_NE(templateOnly.find("msgid \"Say \\\"hi\\\" \\\\ bye\"\nmsgstr \"\"\n"),
            std::string::npos);
}

TEST(ReadPo, ReadsWhatTranslatorsToolsWrite) {
  const char* po =
      "# translator's comment\n"
      "msgid \"\"\n"
      "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "#: t.cmp:1\n"
      "#, c-format, fuzzy\n"
      "msgid \"Sword\"\n"
      "msgstr \"\"\n"
      "\"\xD0\x9C\xD0\xB5\xD1\x87 \"\n"  // continued on the next line
      "\"\\\"\\\\\\t\\n\"\n"
      "\r\n"
      "#. extracted\n"
      "msgctxt \"2\"\n"
      "msgid \"Ring\"\n"
      "msgstr \"R\"\n"
      "#~ msgid \"Old\"\n"
      "#~ msgstr \"Obsolete\"\n"
      "msgid \"One\"\n"
      "msgid_plural \"Many\"\n"
      "msgstr[0] \"x\"\n"
      "msgstr[1] \"y\"\n";
  TFindings findings;
  TCatalog catalog = ReadPo(po, "t.po", TCodePage::Default(), findings);
  EXPECT_EQ(catalog, (TCatalog{
                         {std::nullopt, "Sword", "\xCC\xE5\xF7 \"\\\t\n", {}, true, 7},
                         {"2", "Ring", "R", {}, false, 13},
                     }));
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].message,
            "t.po:18: a plural entry (msgid_plural) is skipped: a table's texts have no plural "
            "forms");
}

TEST(ReadPo, NamesEveryPlaceItCannotRead) {
  const char* po =
      "msgid \"a\"\n"
      "msgstr \"\xC3\xA4 and \xE2\x98\x83\"\n"  // ä and a snowman: not in Windows-1251
      "\n"
      "msgid \"b\" junk\n"
      "msgstr \"\\q\"\n"
      "msgstr \"twice\"\n"
      "\n"
      "msgstr \"alone\"\n"
      "msgid \"c\"\n"
      "msgstr \"\xFF\"\n"
      "frobnicate \"x\"\n"
      "\n"
      "\"stray\"\n";
  TFindings findings;
  try {
    ReadPo(po, "t.po", TCodePage::Default(), findings);
    FAIL();
  } catch (const TTextError& error) {
    EXPECT_EQ(error.Problems(),
              (std::vector<std::string>{
                  "t.po:2:9: '\xC3\xA4' (U+00E4) cannot be written in Windows-1251",
                  "t.po:2:15: '\xE2\x98\x83' (U+2603) cannot be written in Windows-1251",
                  "t.po:4: a string is not closed by '\"' at the end of its line",
                  "t.po:5: '\\q' is no escape of a PO string",
                  "t.po:8: 'msgstr' without a 'msgid' before it",
                  "t.po:10:9: this is no UTF-8, as a PO file must be",
                  "t.po:11: 'frobnicate' is no keyword of a PO file",
                  "t.po:13: a string belongs to no keyword",
              }));
  }
}

TEST(ReadPo, RefusesACatalogInAnotherCharacterSet) {
  TFindings findings;
  EXPECT_THROW(ReadPo("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=KOI8-R\\n\"\n",
                      "t.po", TCodePage::Default(), findings),
               TTextError);
}

}  // namespace
