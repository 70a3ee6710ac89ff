// kmcmp update: a translation made for one version of a table carried onto
// the next, with gettext's msgfmt and msgmerge --previous (read by polib) as
// the judges of what its fuzzy, previous and obsolete entries mean (natively:
// a Windows program cannot wait for them under Wine).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/cmp_builder.h"
#include "support/game_strings.h"
#include "support/kmcmp_runner.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using Texts = std::vector<std::string>;

// Version 1: two dialogs whose Cancel is translated two ways, a line of
// damage and a quest. Version 2: the delete dialog and the quest gone, the
// damage changed, a new line.
class KmcmpUpdateTest : public testing::Test {
 protected:
  KmcmpUpdateTest() {
    oldTable =
        dir.Write("dialogs1.cmp", TableOf({"Sell the sword?", "OK", "Cancel", "Delete the save?",
                                           "OK", "Cancel", "Deals 45 damage.", "The old quest"}));
    newTable = dir.Write("dialogs.cmp", TableOf({"Sell the sword?", "OK", "Cancel",
                                                 "Deals 4512 damage.", "Mirrors of the deep"}));
    po = dir.Write("ru.po", std::string(kHeader) +
                                "# asked by the editor\n"
                                "msgid \"Sell the sword?\"\nmsgstr \"Продать меч?\"\n\n"
                                "msgid \"OK\"\nmsgstr \"ОК\"\n\n"
                                "msgctxt \"#1\"\nmsgid \"Cancel\"\nmsgstr \"Отмена\"\n\n"
                                "msgctxt \"#2\"\nmsgid \"Cancel\"\nmsgstr \"Не удалять\"\n\n"
                                "msgid \"Delete the save?\"\nmsgstr \"Удалить запись?\"\n\n"
                                "msgid \"Deals 45 damage.\"\nmsgstr \"Наносит 45 урона.\"\n\n"
                                "msgid \"The old quest\"\nmsgstr \"Старое задание\"\n");
  }

#ifndef _WIN32
  // "msgctxt|msgid|msgstr|fuzzy|previous msgid" of each entry polib reads, obsolete ones after "~".
  static std::string Entries(const std::string& file) {
    ProgramResult read = RunProgram(
        "/usr/bin/python3",
        {"-c",
         "import polib, sys\n"
         "for e in polib.pofile(sys.argv[1]):\n"
         "    print(('~' if e.obsolete else '') + (e.msgctxt or '') + '|' + e.msgid + '|' +\n"
         "          e.msgstr + '|' + str('fuzzy' in e.flags) + '|' + (e.previous_msgid or ''))\n",
         file});
    EXPECT_EQ(read.status, 0) << read.err;
    return read.out;
  }
  static void ExpectMsgfmtTakes(const std::string& file) {
    ProgramResult check = MsgfmtCheck(file);
    EXPECT_EQ(check.status, 0) << check.err;
  }
#endif

  static constexpr const char* kHeader =
      "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Last-Translator: Ivan <ivan@example.org>\\n\"\n\n";
  TempDir dir;
  std::string oldTable, newTable, po;
};

TEST_F(KmcmpUpdateTest, CarriesEachTranslationToItsRecordAndKeepsTheRestAsGettextDoes) {
  std::string out = dir.File("new.po");
  Result update = Kmcmp({"update", oldTable, newTable, po, "--kind", "any", "-o", out});
  ASSERT_EQ(update.status, 0) << update.err;
  EXPECT_EQ(update.err,
            "kmcmp: kept 3, realigned 0, suggested 1 (lowest similarity 0.94), new 1, obsolete 3\n"
            "kmcmp: translated 3 of 5 records; 1 untranslated; 1 fuzzy; 3 obsolete entries\n");
  std::string written(platform::ReadWholeFile(out).View());
  EXPECT_NE(written.find("# asked by the editor\n"), std::string::npos);
  EXPECT_NE(written.find("Last-Translator: Ivan <ivan@example.org>"), std::string::npos);
  EXPECT_NE(written.find("#. the source's numbers not in this translation: 4512\n"),
            std::string::npos);
  EXPECT_NE(written.find("#, fuzzy\n#| msgid \"Deals 45 damage.\"\nmsgid \"Deals 4512 "
                         "damage.\"\nmsgstr \"Наносит 45 урона.\"\n"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("#~ msgctxt \"#2\"\n#~ msgid \"Cancel\"\n#~ msgstr \"Не удалять\"\n"),
            std::string::npos);
#ifndef _WIN32
  ExpectMsgfmtTakes(out);
  EXPECT_EQ(Entries(out),
            "|Sell the sword?|Продать меч?|False|\n"
            "|OK|ОК|False|\n"
            "|Cancel|Отмена|False|\n"
            "|Deals 4512 damage.|Наносит 45 урона.|True|Deals 45 damage.\n"
            "|Mirrors of the deep||False|\n"
            "~|Delete the save?|Удалить запись?|False|\n"
            "~#2|Cancel|Не удалять|False|\n"
            "~|The old quest|Старое задание|False|\n");

  // msgmerge --previous on the same: the changed text is a guess with the old
  // one as its previous msgid, the removed ones obsolete, as ours are.
  std::string pot = dir.File("new.pot"), merged = dir.File("merged.po");
  ASSERT_EQ(Kmcmp({"export", newTable, "--kind", "any", "-o", pot}).status, 0);
  ASSERT_EQ(
      RunProgram("/usr/bin/msgmerge", {"--quiet", "--previous", "-o", merged, po, pot}).status, 0);
  std::string theirs = Entries(merged);
  EXPECT_NE(theirs.find("|Deals 4512 damage.|Наносит 45 урона.|True|Deals 45 damage.\n"),
            std::string::npos)
      << theirs;
  EXPECT_NE(theirs.find("~|The old quest|Старое задание|False|\n"), std::string::npos) << theirs;
#endif
}

TEST_F(KmcmpUpdateTest, UpdatesTheTranslationInPlaceByDefaultAndACsvAsACsv) {
  const std::size_t files = dir.EntryCount();
  std::string csv = dir.File("ru.csv"), csvOut = dir.File("ru-new.csv");
  ASSERT_EQ(Kmcmp({"export", oldTable, "--kind", "any", "-o", csv, "--translation", po}).status, 0);
  Result update = Kmcmp({"update", oldTable, newTable, po, "--kind", "any"});
  ASSERT_EQ(update.status, 0) << update.err;
  EXPECT_EQ(dir.EntryCount(), files + 1);  // the CSV alone: no file left beside ru.po
  EXPECT_NE(platform::ReadWholeFile(po).View().find("#| msgid \"Deals 45 damage.\"\n"),
            std::string::npos);
#ifndef _WIN32
  ExpectMsgfmtTakes(po);
  EXPECT_NE(Entries(po).find("|Deals 4512 damage.|Наносит 45 урона.|True|Deals 45 damage.\n"),
            std::string::npos);
#endif

  ASSERT_EQ(Kmcmp({"update", oldTable, newTable, csv, "--kind", "any", "-o", csvOut}).status, 0);
  EXPECT_NE(platform::ReadWholeFile(csvOut).View().find(
                "\"dialogs.cmp:4\",\"Deals 4512 damage.\",\"Наносит 45 урона.\",\"True\""),
            std::string::npos)
      << platform::ReadWholeFile(csvOut).View();
}

// A guess carried onto a changed text keeps the text it was made for, as
// msgmerge --previous keeps it; an unchanged one stays a guess.
TEST_F(KmcmpUpdateTest, KeepsTheTextAGuessWasMadeForAsMsgmergeDoes) {
  const std::string old = dir.Write("fuzzy1.cmp", TableOf({"Deals 45 damage.", "Open the gate"}));
  const std::string fresh = dir.Write("fuzzy.cmp", TableOf({"Deals 46 damage.", "Open the gate"}));
  const std::string guesses =
      dir.Write("fuzzy.po", std::string(kHeader) +
                                "#, fuzzy\n#| msgid \"Deals 40 damage.\"\nmsgid \"Deals 45 "
                                "damage.\"\nmsgstr \"Наносит 40 урона.\"\n\n"
                                "#, fuzzy\n#| msgid \"Open the door\"\nmsgid \"Open the "
                                "gate\"\nmsgstr \"Открыть дверь\"\n");
  std::string out = dir.File("fuzzy-new.po");
  ASSERT_EQ(Kmcmp({"update", old, fresh, guesses, "--kind", "any", "-o", out}).status, 0);
  std::string written(platform::ReadWholeFile(out).View());
  EXPECT_NE(written.find("#, fuzzy\n#| msgid \"Deals 40 damage.\"\nmsgid \"Deals 46 damage.\""),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("#, fuzzy\n#| msgid \"Open the door\"\nmsgid \"Open the gate\""),
            std::string::npos);
#ifndef _WIN32
  std::string pot = dir.File("fuzzy.pot"), merged = dir.File("fuzzy-merged.po");
  ASSERT_EQ(Kmcmp({"export", fresh, "--kind", "any", "-o", pot}).status, 0);
  ASSERT_EQ(
      RunProgram("/usr/bin/msgmerge", {"--quiet", "--previous", "-o", merged, guesses, pot}).status,
      0);
  EXPECT_EQ(Entries(out), Entries(merged));
  ExpectMsgfmtTakes(out);
#endif
}

// An obsolete entry of the old catalog whose text the new version holds
// again: that record's guess, and no longer obsolete.
TEST_F(KmcmpUpdateTest, GivesAnObsoleteEntryBackToItsTextAsAGuess) {
  platform::ReplaceFileContents(po, std::string(platform::ReadWholeFile(po).View()) +
                                        "\n# kept from before\n#~ msgid \"Mirrors of the deep\"\n"
                                        "#~ msgstr \"Зеркала глубин\"\n");
  std::string out = dir.File("revived.po");
  ASSERT_EQ(Kmcmp({"update", oldTable, newTable, po, "--kind", "any", "-o", out}).status, 0);
  std::string written(platform::ReadWholeFile(out).View());
  EXPECT_NE(written.find("# kept from before\n#: dialogs.cmp:5\n#, fuzzy\nmsgid \"Mirrors of "
                         "the deep\"\nmsgstr \"Зеркала глубин\"\n"),
            std::string::npos)
      << written;
  EXPECT_EQ(written.find("#~ msgid \"Mirrors"), std::string::npos);
#ifndef _WIN32
  ExpectMsgfmtTakes(out);
#endif
}

// --similarity: below it a changed text is new, and its old translation obsolete.
TEST_F(KmcmpUpdateTest, PairsChangedTextsFromTheSimilarityGiven) {
  std::string out = dir.File("strict.po");
  Result update =
      Kmcmp({"update", oldTable, newTable, po, "--kind", "any", "-o", out, "--similarity", "0.99"});
  ASSERT_EQ(update.status, 0) << update.err;
  EXPECT_NE(update.err.find("suggested 0, new 2"), std::string::npos) << update.err;
  EXPECT_NE(platform::ReadWholeFile(out).View().find(
                "#~ msgid \"Deals 45 damage.\"\n#~ msgstr \"Наносит 45 урона.\"\n"),
            std::string::npos);
  EXPECT_EQ(Kmcmp({"update", oldTable, newTable, po, "--similarity", "1.5"}).status, 2);
}

#ifndef _WIN32
// The synthetic game strings through kmcmp: every record of the old table
// translated, the PO file written for the new one is one msgfmt takes, its
// obsolete entries among it, each edited text a guess.
TEST_F(KmcmpUpdateTest, WritesAGameTablesUpdateMsgfmtTakes) {
  TGameVersions v = MakeGameVersions(3000, 5);
  const std::string old = dir.Write("game1.cmp", TableOf(v.olds));
  const std::string fresh = dir.Write("game.cmp", TableOf(v.news));
  std::string entries = kHeader;
  for (std::size_t o = 0; o < v.olds.size(); ++o) {
    entries += "\nmsgctxt \"#" + std::to_string(o + 1) + "\"\nmsgid \"" + v.olds[o] +
               "\"\nmsgstr \"ru " + std::to_string(o) + "\"\n";
  }
  const std::string translation = dir.Write("game.po", entries);
  std::string out = dir.File("game-new.po");
  Result update = Kmcmp({"update", old, fresh, translation, "--kind", "any", "-o", out});
  ASSERT_EQ(update.status, 0) << update.err;
  ExpectMsgfmtTakes(out);
  std::string read = Entries(out);
  std::size_t edited = 0, guessed = 0;
  for (std::size_t n = 0; n < v.news.size(); ++n) {
    if (v.origin[n] != TGameOrigin::Edited) continue;
    ++edited;
    guessed += read.find("|" + v.news[n] + "|ru " + std::to_string(v.source[n]) + "|True|" +
                         v.olds[v.source[n]] + "\n") != std::string::npos;
  }
  EXPECT_GE(guessed * 100, edited * 96) << guessed << " of " << edited;
  EXPECT_NE(read.find("\n~"), std::string::npos);  // obsolete entries, read as such
}
#endif

TEST_F(KmcmpUpdateTest, RefusesAnOutputThatIsATableAndATranslationThatIsNoCatalog) {
  const std::string before(platform::ReadWholeFile(po).View());
  const std::size_t files = dir.EntryCount();
  Result table = Kmcmp({"update", oldTable, newTable, po, "--kind", "any", "-o", oldTable});
  EXPECT_EQ(table.status, 1);
  EXPECT_NE(table.err.find("a name ending .cmp is a table's"), std::string::npos) << table.err;
  Result lines =
      Kmcmp({"update", oldTable, newTable, dir.Write("ru.txt", "a\r\n"), "--kind", "any"});
  EXPECT_EQ(lines.status, 2);
  EXPECT_NE(lines.err.find("update carries a PO, CSV or TMX translation"), std::string::npos);
  EXPECT_EQ(platform::ReadWholeFile(po).View(), before);
  EXPECT_EQ(dir.EntryCount(), files + 1);  // ru.txt alone
}

// A game's folders: each table of the new version with the table of its
// name in the old one and that one's translation, none written unless all pass.
TEST_F(KmcmpUpdateTest, UpdatesAGamesFolderTableByTable) {
  for (const char* folder : {"старая", "новая", "ру"}) {
    std::filesystem::create_directories(dir.Path() / Utf8Path(folder));
  }
  dir.Write("старая/dialogs.cmp", platform::ReadWholeFile(oldTable).View());
  dir.Write("новая/dialogs.cmp", platform::ReadWholeFile(newTable).View());
  dir.Write("старая/quests.cmp", TableOf({"Find the key", "Find the door"}));
  dir.Write("новая/quests.cmp", TableOf({"Find the key", "Find the doors"}));
  dir.Write("новая/extra.cmp", TableOf({"Extra"}));
  dir.Write("старая/gone.cmp", TableOf({"Gone"}));
  dir.Write("ру/dialogs.po", platform::ReadWholeFile(po).View());
  const std::string quests =
      dir.Write("ру/quests.po", std::string(kHeader) +
                                    "msgid \"Find the key\"\nmsgstr \"Найти ключ\"\n\n"
                                    "msgid \"Find the door\"\nmsgstr \"Найти дверь\"\n");
  const std::string old = dir.File("старая/"), fresh = dir.File("новая/"), ru = dir.File("ру/"),
                    out = dir.File("ру-новая/");

  // One table that cannot be read: nothing written.
  dir.Write("ру/quests.po", "msgid \"Find\"\nmsgstr\n");
  Result refused = Kmcmp({"update", old, fresh, ru, "-o", out});
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_FALSE(platform::FileExists(out));

  dir.Write("ру/quests.po", std::string(kHeader) +
                                "msgid \"Find the key\"\nmsgstr \"Найти ключ\"\n\n"
                                "msgid \"Find the door\"\nmsgstr \"Найти дверь\"\n");
  Result update = Kmcmp({"update", old, fresh, ru, "-o", out});
  ASSERT_EQ(update.status, 0) << update.err;
  EXPECT_NE(update.err.find("kmcmp: extra.cmp: note: a new table"), std::string::npos)
      << update.err;
  EXPECT_NE(update.err.find("kmcmp: gone.cmp: note: not in"), std::string::npos) << update.err;
  EXPECT_NE(update.err.find("kmcmp: quests.cmp: kept 1, realigned 0, suggested 1"),
            std::string::npos)
      << update.err;
  std::string dialogs(platform::ReadWholeFile(dir.File("ру-новая/dialogs.po")).View());
  EXPECT_NE(dialogs.find("#| msgid \"Deals 45 damage.\"\nmsgid \"Deals 4512 damage.\""),
            std::string::npos);
  std::string carried(platform::ReadWholeFile(dir.File("ру-новая/quests.po")).View());
  EXPECT_NE(carried.find("msgid \"Find the key\"\nmsgstr \"Найти ключ\""), std::string::npos);
  EXPECT_NE(carried.find("#| msgid \"Find the door\""), std::string::npos) << carried;
#ifndef _WIN32
  ExpectMsgfmtTakes(dir.File("ру-новая/dialogs.po"));
  ExpectMsgfmtTakes(dir.File("ру-новая/quests.po"));
#endif

  // A new version's folder without a table is refused.
  Result empty = Kmcmp({"update", old, ru, ru});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("holds no table"), std::string::npos) << empty.err;

  // Without -o, each translation in its folder is updated in place.
  ASSERT_EQ(Kmcmp({"update", old, fresh, ru}).status, 0);
  EXPECT_EQ(platform::ReadWholeFile(quests).View(),
            platform::ReadWholeFile(dir.File("ру-новая/quests.po")).View());
}

}  // namespace
