// The glossary: which terms a source holds, which translations of them a
// translation holds, and the file it is read from.
#include "translation/glossary.h"

#include <gtest/gtest.h>

#include "textfile/text_error.h"

namespace {

// `utf8` in Windows-1251, as the table's texts are.
std::string Cp1251(std::string_view utf8) {
  std::string out;
  std::vector<TCodePage::TBad> bad;
  TCodePage::Default().FromUtf8(utf8, out, bad);
  EXPECT_TRUE(bad.empty()) << utf8;
  return out;
}

TGlossary Read(std::string_view utf8, const TCodePage& codePage = TCodePage::Default()) {
  return TGlossary::Read(utf8, "terms.csv", codePage);
}

// The terms of `source` that `translation` lacks, as "term=translation|translation ...".
std::string Missed(const TGlossary& glossary, std::string_view source,
                   std::string_view translation) {
  std::string missed;
  for (const TGlossary::TMiss& miss : glossary.Misses(Cp1251(source), Cp1251(translation))) {
    missed += (missed.empty() ? "" : " ") + miss.term + "=";
    for (std::size_t i = 0; i < miss.translations.size(); ++i) {
      missed += (i == 0 ? "" : "|") + miss.translations[i];
    }
  }
  return missed;
}

TEST(Glossary, FindsATermOnlyAsWholeWordsInEitherCase) {
  const TGlossary glossary = Read("sword,меч*\nКольцо,кольц*\nore,руда\n");
  struct Case {
    const char* source;
    const char* missed;  // of the translation "Щит"
  } cases[] = {
      {"Sword", "sword=меч*"},
      {"A SWORD of fire", "sword=меч*"},
      {"sword, shield", "sword=меч*"},
      {"(sword)", "sword=меч*"},
      {"Swords", ""},      // another word
      {"Swordfish", ""},   // another word
      {"Broadsword", ""},  // another word
      {"sword2", ""},      // digits are of the word
      {"Gold ore", "ore=руда"},
      {"Store", ""},
      {"Кольцо", "Кольцо=кольц*"},  // a Cyrillic term
      {"КОЛЬЦО силы", "Кольцо=кольц*"},
      {"кольцом", ""},  // the source's term has no ending
      {"Sword and ore", "sword=меч* ore=руда"},
      {"ore and sword, sword", "sword=меч* ore=руда"},  // in the glossary's order, once each
  };
  for (const Case& c : cases) EXPECT_EQ(Missed(glossary, c.source, "Щит"), c.missed) << c.source;
}

TEST(Glossary, TakesAStarForAnyEndingOfTheTranslationsWord) {
  const TGlossary glossary = Read("sword,меч*\nore,руда\nfire sword,огненн* меч*\n");
  struct Case {
    const char* source;
    const char* translation;
    const char* missed;
  } cases[] = {
      {"Sword", "Меч", ""},
      {"Sword", "Нет меча", ""},
      {"Sword", "с мечом", ""},
      {"Sword", "МЕЧОМ", ""},  // Cyrillic in either case
      {"Sword", "Мечи!", ""},
      {"Sword", "Замечание", "sword=меч*"},  // the ending, not the beginning
      {"Sword", "Ме ч", "sword=меч*"},
      {"Sword", "Клинок", "sword=меч*"},
      {"Ore", "Руда", ""},
      {"Ore", "Руды", "ore=руда"},  // no star: the word as it stands
      {"Ore", "Рудами", "ore=руда"},
      {"Fire sword", "Огненный меч", ""},
      {"Fire sword", "огненным мечом", ""},
      {"Fire sword", "меч огненный", "fire sword=огненн* меч*"},  // words in the term's order
      {"Fire sword", "Огненный, меч", "fire sword=огненн* меч*"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Missed(glossary, c.source, c.translation), c.missed)
        << c.source << " / " << c.translation;
  }
}

TEST(Glossary, MatchesATermOfTwoWordsWithWhatStandsBetweenThem) {
  const TGlossary glossary =
      Read("health potion,зелье здоровья\nzweihander*,двуруч*\nfire-ball,огненн* шар*\n");
  struct Case {
    const char* source;
    const char* missed;  // of the translation "Щит"
  } cases[] = {
      {"Health potion", "health potion=зелье здоровья"},
      {"A HEALTH  POTION", "health potion=зелье здоровья"},  // spaces count as one
      {"Health potions", ""},
      {"Health, potion", ""},
      {"Potion of health", ""},
      {"Zweihanders", "zweihander*=двуруч*"},  // a star in the source's term too
      {"Fire-ball", "fire-ball=огненн* шар*"},
      {"Fire ball", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Missed(glossary, c.source, "Щит"), c.missed) << c.source;
  EXPECT_EQ(Missed(glossary, "Drink a health potion", "Выпей зелье  здоровья"), "");
  EXPECT_EQ(Missed(glossary, "Drink a health potion", "Выпей зелье"),
            "health potion=зелье здоровья");
}

TEST(Glossary, ReadsItsTableWithOrWithoutAHeaderRow) {
  struct Case {
    const char* file;
    const char* missed;  // "Sword" as "Щит"
  } cases[] = {
      {"sword,меч*\n", "sword=меч*"},
      {"source,target\nsword,меч*\n", "sword=меч*"},
      {"Target;Source;Note\r\nмеч*;sword;оружие\r\n", "sword=меч*"},
      {"\xEF\xBB\xBFsword\tмеч*\n", "sword=меч*"},  // a mark, tabs
      {"sword,меч*,a note\n\n", "sword=меч*"},      // other columns are not read
      {"\" sword \",\" меч* \"\n", "sword=меч*"},   // spaces round a term are not its
      // Rows of one term: any of their translations will do.
      {"sword,меч*\nSword,клин*\nsword,меч*\n", "sword=меч*|клин*"},
  };
  for (const Case& c : cases) EXPECT_EQ(Missed(Read(c.file), "Sword", "Щит"), c.missed) << c.file;
  EXPECT_EQ(Missed(Read("sword,меч*\nSword,клин*\n"), "Sword", "Клинок"), "");
  // UTF-16, as Notepad saves "Unicode".
  const std::string wide(
      "\xFF\xFE"
      "a\0,\0\x31\x04\r\0\n\0",
      12);  // "a,б"
  EXPECT_EQ(Read(wide).TermCount(), 1u);
  // In another code page: its own letters, in either case.
  const TGlossary latin = TGlossary::Read("Épée,épée\n", "terms.csv", *TCodePage::Find(1252));
  std::string source, translation;
  std::vector<TCodePage::TBad> bad;
  TCodePage::Find(1252)->FromUtf8("ÉPÉE", source, bad);
  TCodePage::Find(1252)->FromUtf8("Sabre", translation, bad);
  ASSERT_EQ(latin.Misses(source, translation).size(), 1u);
}

TEST(Glossary, RefusesARowItCannotTakeNamingItsLine) {
  struct Case {
    const char* file;
    std::vector<std::string> problems;
  } cases[] = {
      {"sword,меч*\nshield\n",
       {"terms.csv:2: this row has 1 field: it has no source or no target"}},
      {"source,target\nsword\nore,руда\n",
       {"terms.csv:2: this row has 1 field: it has no source or no target"}},
      {"sword,\n,меч\n",
       {"terms.csv:1: the translation is empty: a row is a term and its translation",
        "terms.csv:2: the source term is empty: a row is a term and its translation"}},
      {"sword,*\n...,меч\n",
       {"terms.csv:1: \"*\" holds no letter or digit: a term is made of words",
        "terms.csv:2: \"...\" holds no letter or digit: a term is made of words"}},
      {"sword,\xE4\xB8\xAD\n\xE4\xB8\xAD,x\n",
       {"terms.csv:1:7: '\xE4\xB8\xAD' (U+4E2D) cannot be written in Windows-1251",
        "terms.csv:2:1: '\xE4\xB8\xAD' (U+4E2D) cannot be written in Windows-1251"}},
      {"sword,\"меч\n", {"terms.csv:2: a quoted field is not closed before the end of the file"}},
      {"sword,\xFF\n", {}},  // no UTF-8: told as the other text files tell it
  };
  for (const Case& c : cases) {
    try {
      Read(c.file);
      ADD_FAILURE() << c.file;
    } catch (const TTextError& error) {
      if (c.problems.empty()) {
        EXPECT_TRUE(error.Problems().front().starts_with("terms.csv:1:7: this is no UTF-8"))
            << error.what();
      } else {
        EXPECT_EQ(error.Problems(), c.problems) << c.file;
      }
    }
  }
}

}  // namespace
