// The settings of a translation: the options each operation takes come from
// one value, and the checks' files are read only when the checks are asked for.
#include "translation/translation_settings.h"

#include <gtest/gtest.h>

#include <map>

#include "translation/glossary.h"

namespace {

// Files in memory, counting the reads of each.
class TCountedFiles final : public platform::TFileAccess {
 public:
  // The read is counted before the lookup, so one that throws counts too; the missing-file test
  // relies on this.
  TBytes Read(const std::string& path) override {
    ++reads[path];
    auto found = files.find(path);
    if (found == files.end()) throw std::runtime_error("no " + path);
    return found->second;
  }
  std::map<std::string, std::string> files;
  std::map<std::string, int> reads;
};

TEST(TranslationSettings, GivesTheTextAndCheckOptionsTheSameCodePageAndLimit) {
  struct Case {
    int codePage;
    std::optional<std::size_t> maxLength;
  };
  for (const Case& c : {Case{1250, 40}, Case{1251, std::nullopt}, Case{1252, 7}}) {
    TTranslationSettings settings;
    settings.codePage = TCodePage::Find(c.codePage);
    // Differs from the table's code page in the first two cases, so options that mixed up the two
    // would fail there.
    settings.inputCodePage = TCodePage::Find(1252);
    settings.maxLength = c.maxLength;
    settings.language = "pl";
    settings.perRecord = true;
    settings.useFuzzy = true;
    settings.generator = "kmtools 1.0";
    settings.skipChecks = {"spaces", "length"};
    const TTextOptions text = settings.TextOptions();
    const TCheckOptions checks = settings.CheckOptions();
    EXPECT_EQ(text.codePage->Number(), c.codePage);
    EXPECT_EQ(checks.codePage->Number(), c.codePage);
    EXPECT_EQ(text.maxLength, c.maxLength);
    EXPECT_EQ(checks.maxLength, c.maxLength);
    EXPECT_EQ(text.inputCodePage->Number(), 1252);
    EXPECT_EQ(text.language, "pl");
    EXPECT_TRUE(text.perRecord && text.useFuzzy);
    EXPECT_EQ(text.generator, "kmtools 1.0");
    EXPECT_EQ(text.created, 0);  // dated by the write
    // Compared as a set: the order in which the checks were named does not matter.
    EXPECT_EQ(checks.skip, (std::set<std::string>{"length", "spaces"}));
    EXPECT_FALSE(checks.charset);
    EXPECT_EQ(checks.glossary, nullptr);
  }
}

TEST(TranslationSettings, ReadsTheChecksFilesOnceForEachCodePage) {
  TCountedFiles files;
  // C3 A9 is the UTF-8 form of U+00E9, so the five bytes of the font file give a charset of four
  // characters.
  files.files = {{"font.txt", "abc\xC3\xA9"}, {"terms.csv", "sword,miecz\n"}};
  TTranslationSettings settings;
  settings.charsetFile = "font.txt";
  settings.glossaryFile = "terms.csv";
  EXPECT_FALSE(settings.CheckOptions().charset);  // nothing read until asked
  EXPECT_TRUE(files.reads.empty());

  settings.ReadCheckFiles(files);
  // Nothing changed since the first call, so this one must read neither file; the counts of 1
  // below show it.
  settings.ReadCheckFiles(files);
  TCheckOptions checks = settings.CheckOptions();
  EXPECT_EQ(checks.charset, (std::set<char32_t>{U'a', U'b', U'c', U'\xE9'}));
  EXPECT_EQ(checks.charsetName, "font.txt");
  ASSERT_NE(checks.glossary, nullptr);
  EXPECT_EQ(files.reads, (std::map<std::string, int>{{"font.txt", 1}, {"terms.csv", 1}}));

  // The glossary's terms are held in the table's code page: another reads it again.
  settings.codePage = TCodePage::Find(1250);
  settings.ReadCheckFiles(files);
  EXPECT_EQ(files.reads, (std::map<std::string, int>{{"font.txt", 2}, {"terms.csv", 2}}));
  EXPECT_EQ(settings.CheckOptions().glossary->Misses("sword", "miecz").size(), 0u);
  // "sword" is a term and "no" lacks its translation "miecz", which makes one miss; the line above
  // has it and makes none.
  EXPECT_EQ(settings.CheckOptions().glossary->Misses("sword", "no").size(), 1u);

  // Another glossary chosen (the window's "Glossary..."), or none: read again, or dropped.
  files.files["other.csv"] = "shield,tarcza\n";
  settings.glossaryFile = "other.csv";
  settings.ReadCheckFiles(files);
  EXPECT_EQ(files.reads["other.csv"], 1);
  // The new glossary replaces the old one instead of adding to it: "sword" is no longer a term.
  EXPECT_EQ(settings.CheckOptions().glossary->Misses("sword", "no").size(), 0u);
  EXPECT_EQ(settings.CheckOptions().glossary->Misses("shield", "no").size(), 1u);
  settings.glossaryFile.clear();
  settings.ReadCheckFiles(files);
  EXPECT_EQ(settings.CheckOptions().glossary, nullptr);
  // A change of any one setting reads the charset file again too: first read 1, code page 2, other
  // glossary 3, glossary cleared 4.
  EXPECT_EQ(files.reads["font.txt"], 4);
}

TEST(TranslationSettings, AFileThatCannotBeReadLeavesTheChecksAsTheyWere) {
  TCountedFiles files;
  TTranslationSettings settings;
  settings.glossaryFile = "missing.csv";
  EXPECT_THROW(settings.ReadCheckFiles(files), std::runtime_error);
  EXPECT_EQ(settings.CheckOptions().glossary, nullptr);
  // A failed read is not remembered as done. Were it remembered, this second call would return
  // quietly and the checks would run without the glossary that was asked for.
  EXPECT_THROW(settings.ReadCheckFiles(files), std::runtime_error);  // asked again, read again
  EXPECT_EQ(files.reads["missing.csv"], 2);
}

}  // namespace
