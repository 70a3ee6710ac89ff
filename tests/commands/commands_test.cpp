// The four data commands, driven through the main window's buttons on the
// in-memory window system.
#include <gtest/gtest.h>

#include <sstream>

#include "commands/command_messages.h"
#include "platform/files.h"
#include "stringtable/reader.h"
#include "support/cmp_builder.h"
#include "support/gui_fixture.h"
#include "support/kmcmp_runner.h"
#include "support/sample_tables.h"
#include "textfile/codepage.h"

namespace {

using namespace std::string_literals;

// Puts a comparable snapshot of the window on top of the GUI fixture. The tests queue a dialog's
// answer with Pick or Cancel, then click the button or press the key that opens the dialog, so the
// answer is waiting when it is asked for. What follows is judged by the list, the recorded dialogs
// and boxes, and the bytes on disk. Now is taken before a command that should fail or be cancelled
// and compared with Now after it.
class CommandsTest : public GuiTest {
 protected:
  // Where the state of the opened file and the list stand.
  struct State {
    std::string openedFileName;
    // Can change even when an open is refused: a name of no known kind leaves 0xFFFFFFFF here, so
    // AnUnrecognisedNameKeepsTheOpenedFile checks it apart from the rest.
    std::uint32_t stringCount;
    tkmfile records;
    std::vector<std::uint32_t> trailer;
    std::vector<std::string> lines;
    std::uint32_t barPosition, barMaximum;
    // Compares all members, so one added to State joins the "nothing changed" checks without
    // further edits, provided its type has ==.
    bool operator==(const State&) const = default;
  };
  // The values below are matched to State's members by position alone. The two progress numbers
  // share a type, so swapping them would still compile.
  State Now() {
    const TOpenTranslation& t = main->Table();
    return {t.OpenedFileName,
            t.StringCount,
            t.FileRecords,
            WordsOf(t.TrailerWords),
            main->StringListBox->Lines(),
            main->ProgressBar->Position(),
            main->ProgressBar->Maximum()};
  }
};

// Takes one table through open, export, import and save. Filter 1 finds the kind from the name in
// either case, so MONO.CMP gives 842 records; filters 2, 3 and 4 fix 351, 5063 and 842 records for
// names that tell nothing.
TEST_F(CommandsTest, TranslatesAFileOpenedWithEachFilter) {
  struct Case {
    const char* name;
    std::int32_t filter;
    std::uint32_t count;
  } cases[] = {
      {"itemgen.cmp", 1, 351}, {"MONO.CMP", 1, 842},   {"treasure.cmp", 1, 5063},
      {"data1.cmp", 2, 351},   {"data2.cmp", 3, 5063}, {"data3.cmp", 4, 842},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second argument keeps tables of one size apart: itemgen.cmp gets 351 + 1 = 352 and
    // data1.cmp 351 + 2 = 353.
    SampleTable sample = MakeSampleTable(c.count, c.count + static_cast<std::uint32_t>(c.filter));
    std::string path = dir.Write(c.name, sample.bytes);

    Open(path, c.filter);
    EXPECT_EQ(main->Table().OpenedFileName, path);
    EXPECT_EQ(main->Table().StringCount, c.count);
    EXPECT_EQ(Shown(), sample.Texts());
    EXPECT_TRUE(ui.Screen(*main->StringListBox).selected[0]);
    EXPECT_EQ(main->ProgressBar->Position(), 0u);  // filled while reading, run down while listing

    Pick(path + ".txt");
    Click(main->ExportStringsButton);
    // The recorded fileName is what the dialog proposed, not what Pick answered. Here the two
    // happen to be equal; at the save below they must differ.
    EXPECT_EQ(ui.dialogs.back().fileName, path + ".txt");
    EXPECT_EQ(platform::ReadWholeFile(path + ".txt"), CrLfLines(sample.Texts()));

    std::vector<std::string> translated = sample.Texts();
    // Both ends of the table are changed, and the last text grows, so the save has to write a new
    // length and cannot patch the bytes in place.
    translated.front() = "\xCF\xE5\xF0\xE2\xFB\xE9";
    translated.back() = "the last one, much longer than it was";
    Pick(dir.Write("translated.txt", CrLfLines(translated)));
    Click(main->ImportStringsButton);
    EXPECT_EQ(Shown(), translated);

    Pick(path);  // over the opened file, chosen: the proposal is a name beside it
    Click(main->SaveFileButton);
    EXPECT_NE(ui.dialogs.back().fileName, path);
    // The save goes over the very file that was opened, so the whole new table must come from what
    // the window holds.
    EXPECT_EQ(platform::ReadWholeFile(path), sample.WithTexts(translated));
    // front() on an empty vector would be undefined, but the streamed part is evaluated only when
    // the expectation fails, that is when there is an error to show.
    EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
  }
}

// Saves twice in a row: the second copy shows that writing the first did not alter the records
// held in memory.
TEST_F(CommandsTest, SavingUnchangedWritesTheSameBytes) {
  SampleTable sample = MakeSampleTable(842, 5);
  Open(dir.Write("mono.cmp", sample.bytes));
  Pick(dir.File("copy.cmp"));
  Click(main->SaveFileButton);
  Pick(dir.File("copy2.cmp"));
  Click(main->SaveFileButton);
  EXPECT_EQ(platform::ReadWholeFile(dir.File("copy.cmp")), sample.bytes);
  EXPECT_EQ(platform::ReadWholeFile(dir.File("copy2.cmp")), sample.bytes);
  EXPECT_EQ(ui.dialogs.back().fileName, dir.File("copy.cmp"));  // the name saved last
}

// Each opened name is tried with the button and both keys. The extension keeps its case, a name
// without one gets .cmp, and a name already marked as translated is proposed unchanged.
TEST_F(CommandsTest, TheFirstSaveProposesATranslationBesideTheOpenedFile) {
  // The window knows no language: the name says what the file is. Save file,
  // Ctrl+S before any save and Ctrl+Shift+S all propose it.
  struct Case {
    const char* opened;
    std::int32_t filter;
    const char* proposed;
  } cases[] = {
      {"treasure.cmp", 1, "treasure.translated.cmp"},
      {"MONO.CMP", 1, "MONO.translated.CMP"},
      {"itemgen.ru.cmp", 1, "itemgen.ru.translated.cmp"},
      {"itemgen.translated.cmp", 1, "itemgen.translated.cmp"},  // a translation already
      {"ITEMGEN.TRANSLATED.CMP", 1, "ITEMGEN.TRANSLATED.CMP"},
      {"data", 2, "data.translated.cmp"},
      {"v1.2/data", 3, "v1.2/data.translated.cmp"},
  };
  // The folder must exist before the last case writes into it. Its name holds a dot, which must
  // not be taken for the start of the extension of "data".
  std::filesystem::create_directory(dir.File("v1.2"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened);
    const std::string table = MakeSampleTable(351, 30).bytes;
    Open(dir.Write(c.opened, table), c.filter);
    // The empty key, whose code is 0, means the Save file button; the other two are Ctrl+S and
    // Ctrl+Shift+S.
    for (TKey key : {TKey{}, TKey{'S', true}, TKey{'S', true, true}}) {
      const std::size_t dialogs = ui.dialogs.size();
      // Cancelling keeps this a window that has never saved. A completed save would give Ctrl+S a
      // file to write to, and the next round would see no dialog.
      Cancel();
      if (key.code == 0) {
        Click(main->SaveFileButton);
      } else {
        ui.Press(*main->Form, key);
      }
      // Checked first and fatally, since otherwise back() would read the dialog of an earlier
      // round and the next two checks could pass on it.
      ASSERT_EQ(ui.dialogs.size(), dialogs + 1);
      EXPECT_EQ(ui.dialogs.back().title, main->SaveDialog->Title);
      EXPECT_EQ(ui.dialogs.back().fileName, dir.File(c.proposed));
    }
    EXPECT_EQ(platform::ReadWholeFile(dir.File(c.opened)), table);
  }
  EXPECT_TRUE(ui.errors.empty());
}

// Import overwrites lines by position: a short file leaves the rest as they were, a long one
// lengthens the list, and a file without lines does nothing.
TEST_F(CommandsTest, ImportReplacesLinesFromTheTop) {
  SampleTable sample = MakeSampleTable(351, 9);
  Open(dir.Write("itemgen.cmp", sample.bytes));
  std::vector<std::string> texts = sample.Texts();

  // Mixes a CR LF, a bare LF and a last line with no ending; each must give one line without its
  // ending.
  Pick(dir.Write("three.txt", "a\r\nb\nc"));
  Click(main->ImportStringsButton);
  std::vector<std::string> expected = texts;
  expected[0] = "a", expected[1] = "b", expected[2] = "c";
  EXPECT_EQ(Shown(), expected);

  std::vector<std::string> more = texts;
  // Makes 352 lines for 351 records. The extra one is shown in the list but has no record to go
  // to.
  more.push_back("beyond the records");
  more[7] = "seventh";
  Pick(dir.Write("more.txt", CrLfLines(more)));
  Click(main->ImportStringsButton);
  EXPECT_EQ(Shown(), more);

  Pick(dir.File("saved.cmp"));
  Click(main->SaveFileButton);
  more.pop_back();  // lines beyond the records are not saved
  EXPECT_EQ(platform::ReadWholeFile(dir.File("saved.cmp")), sample.WithTexts(more));

  Pick(dir.Write("empty.txt", ""));
  Click(main->ImportStringsButton);
  // The byte 1A ends the text, so the "a" after it is not read. The literal is in two parts
  // because \x1Aa would be taken as one longer hex escape.
  Pick(dir.Write("ctrlz.txt",
                 "\x1A"
                 "a\r\n"));
  Click(main->ImportStringsButton);
  // The count is still 352, from the import of more.txt: the save dropped the extra line from the
  // file, not from the list.
  EXPECT_EQ(Shown().size(), 352u);  // nothing changed by either
}

// One text file carries several losses at once: a byte order mark, a 0 byte, an empty line, a
// missing line and a closing 1A byte. The box must tell them in the command line tool's words and
// order.
TEST_F(CommandsTest, ImportTellsInOneBoxWhatKmcmpImportPrints) {
  SampleTable sample = MakeSampleTable(351, 14);
  std::string table = dir.Write("itemgen.cmp", sample.bytes);
  Open(table);
  std::vector<std::string> lines = sample.Texts();
  // The s suffix makes a std::string that keeps the 0 byte; a plain literal would end at "first",
  // and there would be nothing to report.
  lines[0] = "first\0cut"s;
  lines[2] = "";  // its record will not be found again: the later ones shift
  lines.pop_back();
  std::string text = dir.Write("t.txt", "\xEF\xBB\xBF" + CrLfLines(lines) + "\x1A");
  Pick(text);
  Click(main->ImportStringsButton);

  // kmcmp import, the oracle: its warnings and errors, each a sentence, in one box.
  Result printed = Kmcmp({"import", table, text, "-o", dir.File("out.cmp")});
  std::string expected;
  std::istringstream said(printed.err);
  for (std::string line; std::getline(said, line);) {
    for (std::string kind : {"kmcmp: warning: ", "kmcmp: error: "}) {
      if (!line.starts_with(kind)) continue;
      line = line.substr(kind.size());
      // toupper is undefined for negative values, which a plain char can hold, hence the cast to
      // unsigned char first.
      line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
      expected += (expected.empty() ? "" : "\n") + line + ".";
    }
  }
  ASSERT_EQ(ui.notes.size(), 1u);
  EXPECT_EQ(ui.notes[0], expected);
  // Comparing with the tool alone would also pass if both left a finding out, so a piece of each
  // expected one is looked for by itself.
  for (const char* told : {"byte order mark", "Line 1 holds a 0 byte", "Line 3 is empty",
                           "has 350 lines for 351", "byte 26", "from line 4 on"}) {
    EXPECT_NE(ui.notes[0].find(told), std::string::npos) << told;
  }
  EXPECT_EQ(Shown()[0], "first");
  EXPECT_TRUE(ui.errors.empty());
}

// The lines of `text`.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final line break adds no line and an empty text gives none, but a blank line in the middle
  // is kept as "". Callers either erase those or expect them.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Makes more findings than a box may hold, then checks that the ones shown and the number in the
// last line add up to what was found. Save's question, which has two groups of findings, is held
// to the same limit.
TEST_F(CommandsTest, ABoxTellsTwentyFindingsAndHowManyMore) {
  SampleTable sample = MakeSampleTable(351, 19);
  Open(dir.Write("itemgen.cmp", sample.bytes));
  std::vector<std::string> lines = sample.Texts();
  for (std::size_t i = 100; i < 130; ++i) lines[i] = "%d " + lines[i];  // 30 check errors
  for (std::size_t i = 200; i < 230; ++i) lines[i] = "";                // 30 records lost
  Pick(dir.Write("t.txt", CrLfLines(lines)));
  Click(main->ImportStringsButton);
  ASSERT_EQ(ui.notes.size(), 1u);
  std::vector<std::string> told = LinesOf(ui.notes[0]);
  // The check's findings are taken from the table itself, as the sample texts may add some of
  // their own. The 30 emptied lines and the failed read-back are counted on top.
  const std::size_t found = main->Table().LastFindings.size() + 30 + 1;  // + losses, read-back
  ASSERT_GE(told.size(), 2u);
  ASSERT_LE(told.size(), 21u) << ui.notes[0];
  // The last line is not a finding, so told.size() - 1 are shown. With 21 lines told, 20 are
  // findings and the number must be found - 20.
  EXPECT_EQ(told.back(), "and " + std::to_string(found - (told.size() - 1)) + " more");
  for (std::size_t i = 0; i + 1 < told.size(); ++i) {
    EXPECT_TRUE(told[i].starts_with("t.txt:1") && told[i].ends_with(".")) << told[i];
  }

  // Save's question: twenty finding lines in all, beside what it asks.
  ui.replies = {TAnswer::No};
  Pick(dir.File("saved.cmp"));
  Click(main->SaveFileButton);
  std::vector<std::string> asked = LinesOf(ui.boxes.back().text);
  // Blank lines only part the groups, so they are dropped before counting. At most 2 headings, 20
  // findings, 2 counts of the rest and 1 question remain, 25 lines.
  std::erase(asked, "");
  EXPECT_LE(asked.size(), 2 + 20 + 2 + 1u) << ui.boxes.back().text;  // headings, "and N more"s
  // Both groups are cut short, and each says for itself how many more it has.
  EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                          [](const std::string& line) { return line.starts_with("and "); }),
            2);
  EXPECT_EQ(asked.back(), "Save it anyway?");
  EXPECT_FALSE(platform::FileExists(dir.File("saved.cmp")));
}

// An import that cannot be done tells its problems in an error box, shortened as notes are. The
// long file name makes each line wrap, so the box's height is the limit before twenty findings are
// reached.
TEST_F(CommandsTest, AFileOfManyProblemsIsRefusedInABoxThatFits) {
  SampleTable sample = MakeSampleTable(351, 20);
  Open(dir.Write("itemgen.cmp", sample.bytes));
  std::string po;
  for (int i = 0; i < 40; ++i) {
    po += "msgctxt \"" + std::to_string(i) + "\"\nmsgid \"a\"\nmsgstr \"\xE2\x98\x83\"\n\n";
  }
  std::string path = dir.Write("itemgen translated by the team, second draft.po", po);
  Pick(path, 3);
  Click(main->ImportStringsButton);
  ASSERT_EQ(ui.errors.size(), 1u);
  std::vector<std::string> told = LinesOf(ui.errors[0]);
  ASSERT_GE(told.size(), 2u);
  ASSERT_LT(told.size(), 21u) << ui.errors[0];  // lines this long: fewer than twenty fit
  EXPECT_EQ(told[0], path + ":3:9: '\xE2\x98\x83' (U+2603) cannot be written in Windows-1251");
  // All 40 entries fail, so the shown ones and the number here must make 40.
  EXPECT_EQ(told.back(), "and " + std::to_string(40 - (told.size() - 1)) + " more");
  EXPECT_EQ(Shown(), sample.Texts());
}

// Tests the box text alone, without a window. Two limits work together, twenty findings and the
// box lines left after wrapping, and whichever is reached first decides.
TEST(BoxMessage, TellsAsManyFindingsAsFitTwentyAtMostAndHowManyMore) {
  auto findings = [](std::size_t count, std::size_t length) {
    return TFindings(count, TFinding{TFindingKind::Told, 0, std::string(length, 'x')});
  };
  // With 46 lines and findings of three lines each, 15 take 45 and the count of the rest takes the
  // last. A report uses two, so 14 findings fit: 2 + 42 + 1 = 45, where a fifteenth would need 48.
  // The first finding is shown even when it alone is too tall.
  struct Case {
    std::string report;
    TFindings findings;
    std::size_t lines;  // the box lines it may take
    // How many findings must appear. It may not exceed the number given, or the unsigned
    // subtraction in the loop would wrap round.
    std::size_t shown;
  } cases[] = {
      {"", findings(30, 10), 46, 20},           // short: twenty
      {"", findings(20, 10), 46, 20},           // all of them: no "and 0 more"
      {"", findings(30, 100), 46, 15},          // three lines each, with the one for how many more
      {"a report", findings(30, 100), 46, 14},  // and the report's two
      {"", findings(3, 1000), 46, 1},           // one, however long
      {"", findings(10, 10), 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.findings.size()) + " of " +
                 std::to_string(c.findings[0].message.size()));
    std::vector<std::string> lines = LinesOf(BoxMessage(c.report, c.findings, c.lines));
    std::size_t more = c.findings.size() - c.shown;
    std::vector<std::string> expected;
    // The report becomes a sentence, with a capital and a full stop, and a blank line parts it
    // from the findings.
    if (!c.report.empty()) expected = {"A report.", ""};
    // Findings become sentences too: the first x turns into X, so one x fewer follows it, and a
    // full stop is added.
    for (std::size_t i = 0; i < c.shown; ++i)
      expected.push_back("X" + std::string(c.findings[i].message.size() - 1, 'x') + ".");
    if (more != 0) expected.push_back("and " + std::to_string(more) + " more");
    EXPECT_EQ(lines, expected);
  }
}

// One line differs and the count stays 351, so nothing is lost. boxes is checked rather than notes
// because it also holds questions and warnings.
TEST_F(CommandsTest, ImportOfAFileThatLosesNothingSaysNothing) {
  SampleTable sample = MakeSampleTable(351, 17);
  Open(dir.Write("itemgen.cmp", sample.bytes));
  std::vector<std::string> lines = sample.Texts();
  lines[5] = "\xCF\xE5\xF0\xE5\xE2\xEE\xE4";
  Pick(dir.Write("t.txt", CrLfLines(lines)));
  Click(main->ImportStringsButton);
  EXPECT_TRUE(ui.boxes.empty());
}

// A line break inside a text can be kept in the list but stops the saved table from reading back
// the same. Import tells of it, and Save asks before it touches the target.
TEST_F(CommandsTest, SaveAsksBeforeWritingATableThatWouldNotReadBack) {
  SampleTable sample = MakeSampleTable(351, 18);
  Open(dir.Write("itemgen.cmp", sample.bytes));
  // A PO translation holding a line break, as Poedit writes Enter.
  std::string po =
      dir.Write("t.po", "msgid \"" + sample.Texts()[3] + "\"\nmsgstr \"two\\nlines\"\n");
  // The file holds a backslash and an n, which PO reads as a line break. Index 3 is record 4, the
  // number the note gives.
  Pick(po, 3);
  Click(main->ImportStringsButton);
  ASSERT_EQ(ui.notes.size(), 1u);
  EXPECT_NE(ui.notes[0].find("The translation of record 4 holds a control byte"), std::string::npos)
      << ui.notes[0];

  // The target exists beforehand, so that answering No can be shown to leave its contents alone.
  std::string target = dir.Write("saved.cmp", "the old file");
  Pick(target);
  ui.replies.push_back(TAnswer::No);
  Click(main->SaveFileButton);
  // boxes keeps the import's note as well, so the question is the second one.
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].buttons, TMessageButtons::YesNo);
  // rfind with position 0 tries the start of the text only; a result of 0 means the text begins
  // with this sentence.
  EXPECT_EQ(ui.boxes[1].text.rfind("The saved table would not read back as it is now.\n\n", 0), 0u)
      << ui.boxes[1].text;
  EXPECT_NE(ui.boxes[1].text.find("Reading the new table back gives other texts from record 5 on."),
            std::string::npos);
  EXPECT_EQ(platform::ReadWholeFile(target), "the old file");  // No: nothing written

  // The first answer was used up by the dialog before, so the target is picked again for the
  // second try.
  Pick(target);
  ui.replies.push_back(TAnswer::Yes);
  Click(main->SaveFileButton);
  std::vector<std::string> texts = sample.Texts();
  texts[3] = "two\nlines";
  EXPECT_EQ(platform::ReadWholeFile(target), sample.WithTexts(texts));  // Yes: as asked
  EXPECT_TRUE(ui.errors.empty());
}

// After one save, Ctrl+S writes to that file without a dialog, but the question about reading back
// still comes. The later part makes the write itself fail.
TEST_F(CommandsTest, CtrlSAsksAsSaveFileDoesAndAFailureTellsIt) {
  SampleTable sample = MakeSampleTable(351, 18);
  const std::string opened = dir.Write("itemgen.cmp", sample.bytes);
  Open(opened);
  const std::string saved = dir.File("itemgen_ru.cmp");
  Pick(saved);
  // Gives Ctrl+S its file. Without this save it would open the dialog, and the dialog counts below
  // would not hold.
  Click(main->SaveFileButton);
  ASSERT_EQ(platform::ReadWholeFile(saved), sample.bytes);

  // A translation holding a line break: the table would not read back.
  const std::string source = TCodePage::Default().ToUtf8(sample.Texts()[3]);
  Pick(dir.Write("t.po", "msgid \"" + source + "\"\nmsgstr \"two\\nlines\"\n"), 3);
  Click(main->ImportStringsButton);
  const std::size_t dialogs = ui.dialogs.size();
  std::vector<std::string> texts = sample.Texts();
  texts[3] = "two\nlines";
  // No has to come before Yes: the file must still hold the first save's bytes after No, and only
  // Yes may replace them.
  for (TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
    SCOPED_TRACE(answer == TAnswer::Yes ? "Yes" : "No");
    // Clears the import's note, and later the question of the round before, so that boxes[0] is
    // this round's question.
    ui.boxes.clear();
    ui.replies = {answer};
    ui.Press(*main->Form, {'S', true});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("The saved table would not read back as it is now.", 0), 0u);
    EXPECT_EQ(platform::ReadWholeFile(saved),
              answer == TAnswer::Yes ? sample.WithTexts(texts) : sample.bytes);
  }
  EXPECT_EQ(ui.dialogs.size(), dialogs);  // no Save dialog

  // The saved file cannot be written now: told, naming it; it and the state stay.
  std::filesystem::permissions(saved, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  // One line replaces the first record's text only. Record 4 keeps its line break, so the question
  // can come up again and needs a Yes before the write is tried.
  Pick(dir.Write("t.txt", "changed\r\n"));
  Click(main->ImportStringsButton);
  const std::vector<std::string> lines = Shown();
  ui.replies = {TAnswer::Yes, TAnswer::Yes};
  ui.Press(*main->Form, {'S', true});
  ASSERT_EQ(ui.errors.size(), 1u);
  // Only the beginning is compared, as what follows the colon is the reason for the failure, which
  // depends on the system.
  EXPECT_EQ(ui.errors[0].rfind("Cannot write '" + saved + "': ", 0), 0u) << ui.errors[0];
  EXPECT_EQ(platform::ReadWholeFile(saved), sample.WithTexts(texts));
  EXPECT_EQ(Shown(), lines);
  EXPECT_EQ(ui.dialogs.size(), dialogs + 1);  // the import's only
  EXPECT_EQ(platform::ReadWholeFile(opened), sample.bytes);
}

// Edits one line, exports it in each format, opens the table afresh and imports the file again.
// Getting the edited list back shows that the format carried the translation.
TEST_F(CommandsTest, ExportsAndImportsTheTranslatorsFormatsByTheirFilters) {
  SampleTable sample = MakeSampleTable(351, 15);
  std::string table = dir.Write("itemgen.cmp", sample.bytes);
  Open(table);
  std::vector<std::string> lines = sample.Texts();
  lines[0] = "\xCF\xE5\xF0\xE2\xFB\xE9";  // "Первый"
  Pick(dir.Write("t.txt", CrLfLines(lines)));
  Click(main->ImportStringsButton);

  // PO (the third filter): the opened texts as sources, changed lines as translations.
  std::string po = dir.File("itemgen.po");
  Pick(po, 3);
  Click(main->ExportStringsButton);
  std::string text(platform::ReadWholeFile(po).View());
  // The project's name is that of the opened table without its folder.
  EXPECT_NE(text.find("\"Project-Id-Version: itemgen.cmp\\n\"\n"), std::string::npos);
  // The list holds Windows-1251, one byte a letter, while PO files are written in UTF-8, two bytes
  // for each of these six letters.
  EXPECT_NE(text.find("msgstr \"\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB2\xD1\x8B\xD0\xB9\""),
            std::string::npos);
  // Stops before the version, so that a new version number does not break the test.
  EXPECT_NE(text.find("\"X-Generator: kmtools "), std::string::npos);

  // Opened afresh, the list has the file's texts; the PO file's translation fills its line.
  Open(table);
  Pick(po, 3);
  Click(main->ImportStringsButton);
  EXPECT_EQ(Shown(), lines);
  // The one edited line is the one translation, and the 350 others were exported without any: 1 +
  // 350 = 351.
  ASSERT_EQ(ui.notes.size(), 1u);
  EXPECT_EQ(ui.notes[0],
            "Translated 1 of 351 records; 350 untranslated; 0 fuzzy not used; 0 stale entries.");

  // UTF-8 (the second) and CSV (the fourth) the same way.
  for (auto [name, filter] : {std::pair{"t.utf8.txt", 2}, std::pair{"t.csv", 4}}) {
    SCOPED_TRACE(name);
    Pick(dir.File(name), filter);
    Click(main->ExportStringsButton);
    // Opening again throws the edit away, so a matching list can only come from the exported file.
    Open(table);
    Pick(dir.File(name), filter);
    Click(main->ImportStringsButton);
    EXPECT_EQ(Shown(), lines);
  }
  // The first line takes 14 bytes: six letters of two bytes and the CR LF.
  EXPECT_EQ(platform::ReadWholeFile(dir.File("t.utf8.txt")).View().substr(0, 14),
            "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB2\xD1\x8B\xD0\xB9\r\n");
  EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
}

// A catalog of an older version, every record one further down now: one line
// tells how many moved, and the stale entry after it stays in sight.
TEST_F(CommandsTest, ImportTellsTheRecordsThatMovedInOneLine) {
  SampleTable sample = MakeSampleTable(351, 18);
  std::string table = dir.Write("itemgen.cmp", sample.bytes);
  Open(table);
  std::vector<std::string> texts = sample.Texts();
  std::string csv = "location,source,target\n";
  // Each row gives a place one past where its text really is: the first says record 2 for the text
  // of record 1. The import has to find the record by the source text.
  for (std::size_t i = 0; i < 25; ++i) {
    std::string source = TCodePage::Default().ToUtf8(texts[i]);
    // Inside a quoted CSV field a quote is written twice. The search goes on two characters later,
    // past the pair just made, or it would find the second quote and never end.
    for (std::size_t q = source.find('"'); q != std::string::npos; q = source.find('"', q + 2)) {
      source.insert(q, 1, '"');
    }
    csv += "itemgen.cmp:" + std::to_string(i + 2) + ",\"" + source +
           "\",\"\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB2\xD1\x8B\xD0\xB9 " + std::to_string(i) + "\"\n";
  }
  csv += "itemgen.cmp:30,No such text,\xD0\x9D\xD0\xB5\xD1\x82\n";
  std::string path = dir.Write("old.csv", csv);
  Pick(path, 4);
  Click(main->ImportStringsButton);
  ASSERT_EQ(ui.notes.size(), 1u) << (ui.errors.empty() ? "" : ui.errors[0]);
  // kmcmp import, the oracle: its report, and the count of its note.
  Result printed = Kmcmp({"import", table, path, "-o", dir.File("out.cmp")});
  // Takes the first line of the tool's output without "kmcmp: ", which is 7 characters long. The
  // box shows the same report with a capital first letter.
  std::string report = printed.err.substr(7, printed.err.find('\n') - 7);
  report[0] = 'T';
  // The report's last part, after the final "; ", begins with the number of moved records; the
  // next step cuts it at the space.
  std::string moved = report.substr(report.rfind("; ") + 2);
  moved = moved.substr(0, moved.find(' '));
  EXPECT_NE(printed.err.find("kmcmp: note: " + moved + " records moved with their translations"),
            std::string::npos)
      << printed.err;
  // Then what the check of the whole table finds: two texts the file translates two ways,
  // a check's place named by the file's name.
  const std::string first = "\"\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB2\xD1\x8B\xD0\xB9 ";
  EXPECT_EQ(ui.notes[0],
            report + ".\n\n" + moved + " records moved with their translations.\n" + path +
                ":27: stale entry: its source text is in no record, so it is not used.\nold.csv"
                ":10: record 9: warning: [consistency] \"Amulet\" is translated 2 ways: " +
                first + "8\" (record 9), " + first +
                "14\" (records 15, 186, 277).\nold.csv"
                ":13: record 11: warning: [consistency] \"Healing\" is translated 2 ways: " +
                first + "11\" (record 11), " + first +
                "10\" (records 12, 112, 184, 223, 295, 323).");
}

// The exports come first because the imports below read the files they wrote. One edited line
// makes the encodings tell apart and gives the formats a translation to carry.
TEST_F(CommandsTest, ANameEndingPoPotOrCsvIsThatFormatWhateverTheFilter) {
  SampleTable sample = MakeSampleTable(351, 18);
  std::string table = dir.Write("itemgen.cmp", sample.bytes);
  Open(table);
  std::vector<std::string> lines = sample.Texts();
  lines[0] = "\xCF\xE5\xF0\xE2\xFB\xE9";  // "Первый"
  Pick(dir.Write("t.txt", CrLfLines(lines)));
  Click(main->ImportStringsButton);

  // Export: the name's extension, any case, over the filter (1 plain, 2 UTF-8, 3 PO, 4 CSV).
  struct Case {
    const char* name;
    std::int32_t filter;
    const char* begins;  // what the file written begins with
  } cases[] = {
      {"a.po", 1, "msgid \"\"\n"},
      {"b.PO", 4, "msgid \"\"\n"},
      {"c.csv", 1, "\xEF\xBB\xBF\"location\",\"source\",\"target\""},
      {"d.pot", 2, "msgid \"\"\n"},
      {"e.txt", 3, "\xCF\xE5\xF0\xE2\xFB\xE9\r\n"},      // .txt: the strings text,
      {"f.TXT", 2, "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB2"},  // or UTF-8 by its filter
      {"g.po.txt", 1, "\xCF\xE5\xF0\xE2\xFB\xE9\r\n"},
      {"h.xlf", 3, "msgid \"\"\n"},  // a name that tells no format: the filter's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pick(dir.File(c.name), c.filter);
    Click(main->ExportStringsButton);
    // The first bytes settle both questions: the format, by its header, and for plain text the
    // encoding, as Windows-1251 and UTF-8 write the edited first line differently.
    EXPECT_TRUE(platform::ReadWholeFile(dir.File(c.name)).View().starts_with(c.begins))
        << platform::ReadWholeFile(dir.File(c.name)).View().substr(0, 40);
  }
  EXPECT_EQ(platform::ReadWholeFile(dir.File("d.pot")).View().find("msgstr \"\xD0\x9F"),
            std::string::npos);  // a template: no translation

  // Import: a PO or CSV under the plain filter gives its translations, not its lines.
  for (auto [name, filter] : {std::pair{"a.po", 1}, std::pair{"b.PO", 2}, std::pair{"c.csv", 1}}) {
    SCOPED_TRACE(name);
    ui.notes.clear();
    Open(table);
    Pick(dir.File(name), filter);
    Click(main->ImportStringsButton);
    EXPECT_EQ(Shown(), lines);
    EXPECT_EQ(ui.notes, std::vector<std::string>{"Translated 1 of 351 records; 350 untranslated; "
                                                 "0 fuzzy not used; 0 stale entries."});
  }
  // A template holds no translations: refused, naming it, the list as it was.
  Open(table);
  // The table was opened afresh just before, so the final comparison with the sample's own texts
  // shows that the refused template filled nothing.
  Pick(dir.File("d.pot"), 1);
  Click(main->ImportStringsButton);
  EXPECT_EQ(ui.errors, std::vector<std::string>{"'" + dir.File("d.pot") +
                                                "' is a PO template (.pot), which holds no "
                                                "translations: translate it into a .po file "
                                                "first."});
  EXPECT_EQ(Shown(), sample.Texts());
}

// A TMX memory is read by its name whatever the filter; the window, which
// knows no language for the translations, writes none, and says so.
TEST_F(CommandsTest, ReadsATmxMemoryAndRefusesToWriteOne) {
  SampleTable sample = MakeSampleTable(351, 18);
  std::string table = dir.Write("itemgen.cmp", sample.bytes);
  Open(table);
  std::vector<std::string> lines = sample.Texts();
  // The memory names a source text but no record. Its one translation is U+041F, which is the
  // single byte CF in Windows-1251.
  Pick(dir.Write("m.tmx",
                 "<tmx version=\"1.4\"><header srclang=\"en\"/><body><tu><tuv "
                 "xml:lang=\"en\"><seg>" +
                     TCodePage::Default().ToUtf8(lines[0]) +
                     "</seg></tuv><tuv xml:lang=\"ru\"><seg>\xD0\x9F</seg></tuv></tu>"
                     "</body></tmx>"),
       1);
  Click(main->ImportStringsButton);
  EXPECT_TRUE(ui.errors.empty());
  // With no place given, the translation goes to each record holding that source, so repeats of
  // the first text are expected to change too.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Compares with a fresh copy of the texts: lines[0] is overwritten in the first round, and
    // later repeats would no longer match it.
    if (lines[i] == sample.Texts()[0]) lines[i] = "\xCF";
  }
  EXPECT_EQ(Shown(), lines);
  const State before = Now();
  // The name decides here as well: filter 3 alone would have written a PO file.
  Pick(dir.File("out.tmx"), 3);
  Click(main->ExportStringsButton);
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], "Cannot write '" + dir.File("out.tmx") +
                              "': a TMX memory names the language of its translations, and none "
                              "is known here: kmcmp export --language writes one");
  EXPECT_FALSE(platform::FileExists(dir.File("out.tmx")));
  EXPECT_EQ(Now(), before);
}

// One unusable character refuses the whole file, and the message gives its line and column. No
// translation is taken over.
TEST_F(CommandsTest, AFileItsFormatCannotReadLeavesTheList) {
  SampleTable sample = MakeSampleTable(351, 16);
  Open(dir.Write("itemgen.cmp", sample.bytes));
  std::string po =
      dir.Write("bad.po", "msgid \"" + sample.Texts()[0] + "\"\nmsgstr \"\xE2\x98\x83\"\n");
  Pick(po, 3);
  Click(main->ImportStringsButton);
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], po + ":2:9: '\xE2\x98\x83' (U+2603) cannot be written in Windows-1251");
  EXPECT_EQ(Shown(), sample.Texts());
}

// Makes a catalog and a translated table from one original, then imports the catalog into that
// translated table. The sources are gone there, so the import must say so instead of reporting
// stale entries.
TEST_F(CommandsTest, ImportRefusesATableThatHoldsTheTranslationAlready) {
  CmpBuilder file;
  std::vector<std::string> lines;
  for (int i = 1; i <= 10; ++i) {
    lines.push_back("Item " + std::to_string(i));
    file.Word(7).Record(lines.back());
  }
  std::string table = dir.Write("dialogs.cmp", file.Get());
  // "dialogs" is a name of no known kind, so filter 5 is used to read the ten records.
  Open(table, 5);  // every record
  // Three of the ten lines are translated, which are the "3 of its 3" in the message; the seven
  // others have no translation in the catalog.
  for (std::size_t i = 0; i < 3; ++i) lines[i] = "\xCF\xE5\xF0\xE2\xFB\xE9 " + std::to_string(i);
  Pick(dir.Write("t.txt", CrLfLines(lines)));
  Click(main->ImportStringsButton);
  std::string po = dir.File("dialogs.po"), translated = dir.File("dialogs-ru.cmp");
  Pick(po, 3);
  Click(main->ExportStringsButton);
  Pick(translated);
  Click(main->SaveFileButton);

  // The translated table opened, the catalog it was made from imported again.
  Open(translated, 5);
  ASSERT_EQ(Shown(), lines);
  const State before = Now();
  Pick(po, 3);
  Click(main->ImportStringsButton);
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(
      ui.errors[0],
      "'" + po +
          "': the table already holds 3 of its 3 translations in place of "
          "their sources: it is translated already, and a translation changed "
          "since would not reach it; import into the original table 'dialogs.cmp', the one '" +
          po + "' was made from");
  // The refusal must leave the list as it was and must not mark the table as edited.
  EXPECT_TRUE(Now() == before);
  EXPECT_FALSE(main->Table().HasUnsavedEdits());
}

// Tried with a table that exists and with a new name in capitals: the ending is what refuses the
// export, whichever filter is chosen.
TEST_F(CommandsTest, ExportRefusesANameEndingAsATables) {
  SampleTable sample = MakeSampleTable(351, 18);
  std::string table = dir.Write("itemgen.cmp", sample.bytes);
  Open(table);
  for (auto [name, filter] : {std::pair{"itemgen.cmp", 1}, std::pair{"new.CMP", 3}}) {
    SCOPED_TRACE(name);
    ui.errors.clear();
    Pick(dir.File(name), filter);
    Click(main->ExportStringsButton);
    ASSERT_EQ(ui.errors.size(), 1u);
    // The suggested ending follows the filter, .txt for plain text and .po for PO.
    EXPECT_EQ(ui.errors[0], "Cannot write '" + dir.File(name) +
                                "': a name ending .cmp is a table's, and export writes text: "
                                "choose another name, such as one ending " +
                                (filter == 1 ? ".txt" : ".po"));
  }
  EXPECT_EQ(platform::ReadWholeFile(table), sample.bytes);
  EXPECT_FALSE(platform::FileExists(dir.File("new.CMP")));
}

TEST_F(CommandsTest, TheFifthFilterReadsATableOfNoKnownKindToItsEnd) {
  // Padded records of each shape, and a name no kind is found in.
  CmpBuilder file;
  std::vector<std::string> texts;
  // What may stand between a text and its closing 0 byte: nothing, one or two 0 bytes, or a 0 byte
  // with other bytes after it. The s suffixes keep the 0 bytes in the strings.
  const std::string paddings[] = {""s, "\0"s, "\0\0"s, "\0xy"s, "\0x\0"s};
  for (std::size_t i = 0; i < 600; ++i) {
    texts.push_back("line " + std::to_string(i));
    const std::string& padding = paddings[i % 5];
    file.Word(0xF0000000u + static_cast<std::uint32_t>(i))
        .Raw(static_cast<std::uint32_t>(texts.back().size() + padding.size() + 1),
             texts.back() + padding + '\0');
  }
  // Two words follow the last record. They are no record, and the unchanged save below must still
  // write them back.
  std::string bytes = file.Word(1).Word(2).Get();
  std::string path = dir.Write("dialogs.cmp", bytes);
  Open(path, 5);
  EXPECT_TRUE(ui.errors.empty());
  // This filter has no number of records to expect, which the count shows as 0xFFFFFFFF, not as
  // the 600 that were read.
  EXPECT_EQ(main->Table().StringCount, 0xFFFFFFFFu);
  // A text ends at its first 0 byte, so none of the padding shows in the list.
  EXPECT_EQ(Shown(), texts);

  Pick(dir.File("saved.cmp"));
  Click(main->SaveFileButton);
  EXPECT_EQ(platform::ReadWholeFile(dir.File("saved.cmp")), bytes);  // padding and all
  texts[3] = "changed";
  Pick(dir.Write("t.txt", CrLfLines(texts)));
  Click(main->ImportStringsButton);
  Pick(dir.File("edited.cmp"));
  Click(main->SaveFileButton);
  // After an edit only the texts are compared, read back from the saved file; the byte comparison
  // above was for the unchanged table.
  EXPECT_EQ(ContentsOf([&] {
              TNoProgress quiet;
              return ParseStringTable(platform::ReadWholeFile(dir.File("edited.cmp")), 600, quiet,
                                      "edited.cmp");
            }())
                .texts,
            texts);
}

// A table of fewer records than its kind has is opened and listed, and a
// warning box says so as kmcmp does; a whole table, or every record asked
// for, says nothing.
TEST_F(CommandsTest, OpenWarnsOfATableOfFewerRecordsThanItsKind) {
  struct Case {
    const char* name;
    std::int32_t filter;
    // How many records the file really has; the kind, from the name or the filter, may expect
    // more.
    std::uint32_t records;
    const char* warning;  // "" for none
  } cases[] = {
      {"treasure.cmp", 1, 842,
       "Found 842 of the 5063 records of treasure: is this file of another kind?"},
      {"data.cmp", 4, 351, "Found 351 of the 842 records of mono: is this file of another kind?"},
      {"itemgen.cmp", 1, 351, ""},
      {"treasure2.cmp", 5, 842, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleTable sample = MakeSampleTable(c.records, c.records);
    // Boxes pile up over the cases, so they are cleared for the checks to see this case's alone.
    ui.boxes.clear();
    Open(dir.Write(c.name, sample.bytes), c.filter);
    // A short table is still opened in full: the warning comes beside the list, not in place of
    // it.
    EXPECT_EQ(Shown(), sample.Texts());
    EXPECT_TRUE(ui.errors.empty());
    if (*c.warning == '\0') {
      EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
      continue;
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].icon, TMessageIcon::Warning);
    EXPECT_EQ(ui.boxes[0].buttons, TMessageButtons::Ok);
    EXPECT_EQ(ui.boxes[0].text, c.warning);
  }
}

// Export and import need no table. With no opened name the proposal is the bare ".txt", the file
// written is empty, and imported lines fill the empty list.
TEST_F(CommandsTest, BeforeAnyOpen) {
  Pick(dir.File("out.txt"));
  Click(main->ExportStringsButton);
  EXPECT_EQ(ui.dialogs.back().fileName, ".txt");
  EXPECT_EQ(platform::ReadWholeFile(dir.File("out.txt")), "");

  Pick(dir.Write("t.txt", "x\r\ny\r\n"));
  Click(main->ImportStringsButton);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"x", "y"}));
}

// Saving needs a table, however the save is started and whatever the list shows. The message comes
// before any dialog, so the file that was picked stays as it was.
TEST_F(CommandsTest, SaveWithNoTableOpenSaysSoAndWritesNothing) {
  const std::string table = MakeSampleTable(351, 3).bytes;
  const std::string existing = dir.Write("itemgen.cmp", table);
  // Save file, Ctrl+S and Ctrl+Shift+S, before any Open and after an Import
  // into the empty window.
  for (bool imported : {false, true}) {
    if (imported) {
      // As many lines as the treasure kind has records, so even a list long enough for a table
      // must not pass for one.
      Pick(dir.Write("t.txt", CrLfLines(std::vector<std::string>(5063, "x"))));
      Click(main->ImportStringsButton);
    }
    // -1 means the button, 0 Ctrl+S and 1 Ctrl+Shift+S.
    for (int shift : {-1, 0, 1}) {
      SCOPED_TRACE(std::string(imported ? "after an import, " : "") + (shift < 0 ? "Save"
                                                                       : shift == 0
                                                                           ? "Ctrl+S"
                                                                           : "Ctrl+Shift+S"));
      ui.notes.clear();
      std::size_t dialogs = ui.dialogs.size();
      Pick(existing);  // what a Save dialog would be answered with
      if (shift >= 0) {
        ui.Press(*main->Form, {'S', true, shift == 1});
      } else {
        Click(main->SaveFileButton);
      }
      EXPECT_EQ(ui.dialogs.size(), dialogs);  // no Save dialog
      EXPECT_EQ(ui.notes, std::vector<std::string>{kOpenFirstMessage});
      EXPECT_EQ(platform::ReadWholeFile(existing), table);
      // No dialog took the picked answer, so it is removed here; left waiting, it would be taken
      // by the import's dialog in the second half.
      ui.answers.clear();
    }
  }
  EXPECT_EQ(dir.EntryCount(), 2u);  // the table and the text file: no temporary file
}

TEST_F(CommandsTest, CancelledDialogsChangeNothing) {
  SampleTable sample = MakeSampleTable(351, 2);
  std::string path = dir.Write("itemgen.cmp", sample.bytes);
  Open(path);
  State before = Now();
  // Each of the four commands gets its own Cancel and is compared with the same snapshot, so a
  // change made by one would show in the rounds after it too.
  for (TButton* button : {main->OpenFileButton, main->SaveFileButton, main->ExportStringsButton,
                          main->ImportStringsButton}) {
    Cancel();
    Click(button);
    EXPECT_EQ(Now(), before);
  }
  EXPECT_EQ(platform::ReadWholeFile(path), sample.bytes);
  // Only the table itself is there: no export, saved copy or temporary file was left behind.
  EXPECT_EQ(dir.EntryCount(), 1u);
  EXPECT_TRUE(ui.errors.empty());
  Cancel();
  Click(main->SaveFileButton);
  // The cancelled saves did not count as a save: the proposal is still the first one.
  EXPECT_EQ(ui.dialogs.back().fileName, dir.File("itemgen.translated.cmp"));
}

// Tries a missing table, the folder itself and a missing text file. All three are passed over
// without an error box, and no file counts as opened.
TEST_F(CommandsTest, OpeningAFileThatVanishedOrAFolderDoesNothing) {
  Open(dir.File("gone.cmp"));
  Open(dir.Utf8());
  Pick(dir.File("gone.txt"));
  Click(main->ImportStringsButton);
  EXPECT_EQ(main->Table().OpenedFileName, "");
  EXPECT_TRUE(ui.errors.empty());
}

// The bytes are a good table; only the name is of no known kind. The opened file, its records and
// the list must survive, and later proposals must still come from it.
TEST_F(CommandsTest, AnUnrecognisedNameKeepsTheOpenedFile) {
  SampleTable sample = MakeSampleTable(351, 4);
  std::string path = dir.Write("itemgen.cmp", sample.bytes);
  Open(path);
  State before = Now();

  Open(dir.Write("dialogs.cmp", sample.bytes));
  // Compared letter for letter, so the message must keep this exact spelling.
  ASSERT_EQ(ui.errors, (std::vector<std::string>{"Dont't auto recognize filetype!"}));
  State after = Now();
  EXPECT_EQ(after.stringCount, 0xFFFFFFFFu);
  // The count is the one value that may change, so it is set back to let a single comparison cover
  // the rest.
  after.stringCount = before.stringCount;
  EXPECT_EQ(after, before);

  Cancel();
  Click(main->SaveFileButton);
  // Beside the opened file, not the file that was not read.
  EXPECT_EQ(ui.dialogs.back().fileName, dir.File("itemgen.translated.cmp"));
  Cancel();
  Click(main->ExportStringsButton);
  EXPECT_EQ(ui.dialogs.back().fileName, path + ".txt");
}

// The name is recognised this time, and the failure comes while reading. Nothing may change then,
// not even the count or the progress bar.
TEST_F(CommandsTest, AFileThatFailsToReadChangesNothing) {
  SampleTable sample = MakeSampleTable(351, 6);
  Open(dir.Write("itemgen.cmp", sample.bytes));
  State before = Now();

  // After one whole record 2 bytes are left, too few for a 4-byte word, and far fewer records than
  // the 842 of mono were found.
  std::string broken = dir.Write("mono.cmp", CmpBuilder().Record("abc").Bytes("\x01\x02").Get());
  Open(broken);
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], "Cannot read '" + broken +
                              "': it ends in 2 bytes that do not make a whole 32-bit word; the "
                              "file does not fit the chosen kind");
  EXPECT_EQ(Now(), before);
}

TEST_F(CommandsTest, AFailedSaveOrExportLeavesTheTargetAndTheState) {
  SampleTable sample = MakeSampleTable(351, 8);
  Open(dir.Write("itemgen.cmp", sample.bytes));
  // Gives the window an edit that is not yet saved, so the comparison at the end would show it
  // being lost.
  Pick(dir.Write("t.txt", "changed\r\n"));
  Click(main->ImportStringsButton);
  State before = Now();

  std::string target = dir.Write("target.cmp", "old contents");
  std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  Pick(target);
  Click(main->SaveFileButton);
  // This write fails for another reason than the save did: the folder it names does not exist.
  Pick(dir.File("no folder/x.txt"));
  Click(main->ExportStringsButton);

  ASSERT_EQ(ui.errors.size(), 2u);
  EXPECT_EQ(ui.errors[0].rfind("Cannot write '" + target + "': ", 0), 0u) << ui.errors[0];
  EXPECT_EQ(ui.errors[1].rfind("Cannot write '" + dir.File("no folder/x.txt") + "': ", 0), 0u);
  EXPECT_EQ(platform::ReadWholeFile(target), "old contents");
  EXPECT_EQ(Now(), before);
}

// Opens the same file twice, which would double the list if lines were added, and then a smaller
// one, where leftovers of the 842 records would show past the 351st.
TEST_F(CommandsTest, OpeningAgainReplacesEverything) {
  SampleTable first = MakeSampleTable(842, 10);
  SampleTable second = MakeSampleTable(351, 11);
  std::string path = dir.Write("mono.cmp", first.bytes);
  Open(path);
  Open(path);
  EXPECT_EQ(Shown(), first.Texts());
  Open(dir.Write("itemgen.cmp", second.bytes));
  EXPECT_EQ(Shown(), second.Texts());
  // The list could be right while the records behind it are not, and a save relies on them, so
  // both the records and the trailing words are compared.
  EXPECT_EQ(ContentsOf(main->Table().FileRecords), second.contents);
  EXPECT_EQ(WordsOf(main->Table().TrailerWords), second.contents.trailer);
}

// The fixture's clock moves on by tick at each reading, so the test decides how much time seems to
// pass between two steps of the bar.
TEST_F(CommandsTest, ShowsProgressAtMostOncePerFrameAndOnceAtTheEnd) {
  SampleTable sample = MakeSampleTable(5063, 12);
  std::string path = dir.Write("treasure.cmp", sample.bytes);
  ui.tick = 0;  // the clock stands still: only the first and the final showing
  Open(path);
  EXPECT_EQ(ui.shows, 2);

  // The counter runs on from the first open, so it starts again at 0 for the second.
  ui.shows = 0;
  ui.tick = 20;  // every reading is a frame later
  Open(path);
  // With a frame passing at each reading, the bar is shown more often than there are records; with
  // the clock still, it was shown twice.
  EXPECT_GT(ui.shows, 5063);
}

}  // namespace
