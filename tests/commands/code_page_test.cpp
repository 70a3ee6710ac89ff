// The table's code page is the document's, whatever the system's ANSI code
// page: the game's Windows-1251 unless the Open dialog's "Code page:" chose
// another, remembered for the next Open. Under a Western system
// (Windows-1252) a Windows-1251 table shows and takes Cyrillic, and a table of
// another language shows and takes its letters, in the list, the edit dialog,
// the translation view and the files, on the in-memory window system.
#include <gtest/gtest.h>

#include "app/translation_view.h"

#include "platform/files.h"
#include "support/gui_fixture.h"
#include "support/sample_tables.h"
#include "textfile/codepage.h"
#include "translation/glossary.h"

namespace {

const std::string kMech = "\xD0\x9C\xD0\xB5\xD1\x87";  // "Меч" in UTF-8, as the dialog takes it
const std::string kMechCp = "\xCC\xE5\xF7";            // and in Windows-1251, as the table holds it

template <class T>
T& Nth(TForm& form, std::size_t n) {
  for (const auto& control : form.Controls()) {
    if (auto* found = dynamic_cast<T*>(control.get()); found != nullptr && n-- == 0) return *found;
  }
  throw std::logic_error("no such control");
}

class CodePageTest : public GuiTest {
 protected:
  // The program started on a system of another ANSI code page.
  void RunOnASystemOf(int codePage) {
    Applet.reset();
    ui.ansiCodePage = codePage;
    main = &NewMainForm();
    ui.RunLoop(*main->Form);
  }
};

TEST_F(CodePageTest, AWindows1251TableShowsAndTakesCyrillicUnderAnyAnsiCodePage) {
  for (int system : {1251, 1252, 1250}) {
    SCOPED_TRACE("ANSI code page " + std::to_string(system));
    RunOnASystemOf(system);
    SampleTable sample = MakeSampleTable(351, 61);
    std::vector<std::string> texts = sample.Texts();
    texts[2] = kMechCp;
    const std::string table = dir.Write("itemgen.cmp", sample.WithTexts(texts));
    Open(table);
    // The list holds the table's bytes and shows them from the table's code page.
    EXPECT_EQ(main->StringListBox->CodePage, 1251);
    EXPECT_EQ(Shown()[2], kMechCp);

    std::string shownOriginal;
    ui.modalScripts.push_back([&](TForm& dialog) {
      shownOriginal = ui.Screen(Nth<TEdit>(dialog, 0));
      ui.Type(Nth<TEdit>(dialog, 1), kMech + " " + kMech);
      ui.Press(dialog, {kKeyReturn});
    });
    ui.DoubleClick(*main->StringListBox, 2);
    EXPECT_EQ(shownOriginal, kMech);
    EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
    EXPECT_EQ(Shown()[2], kMechCp + " " + kMechCp);

    // A text file is written in the table's code page too.
    Pick(dir.File("itemgen.txt"));
    Click(main->ExportStringsButton);
    const std::string exported(platform::ReadWholeFile(dir.File("itemgen.txt")).View());
    EXPECT_NE(exported.find(kMechCp + " " + kMechCp + "\r\n"), std::string::npos);
    ui.replies.push_back(TAnswer::No);  // the edit is not kept for the next system's run
  }
}

// Item i of the Open dialog's "Code page:" is kTableCodePages[i].
constexpr std::size_t kItem1250 = 0, kItem1251 = 1, kItem1252 = 2;

// `utf8` in the code page `number`, as a table of it holds it.
std::string In(int number, const std::string& utf8) {
  std::string bytes;
  std::vector<TCodePage::TBad> bad;
  TCodePage::Find(number)->FromUtf8(utf8, bytes, bad);
  EXPECT_TRUE(bad.empty()) << utf8;
  return bytes;
}

class ChosenCodePageTest : public CodePageTest {
 protected:
  // A table whose line 2 is `utf8` in the code page `number`.
  std::string TableWith(int number, const std::string& utf8, const char* name = "itemgen.cmp") {
    SampleTable sample = MakeSampleTable(351, 61);
    std::vector<std::string> texts = sample.Texts();
    texts[2] = In(number, utf8);
    return dir.Write(name, sample.WithTexts(texts));
  }
  // Opens `path` through the Open dialog, choosing its item `item` of "Code page:".
  void OpenIn(const std::string& path, std::size_t item) {
    ui.answers.push_back({true, path, 1, item});
    Click(main->OpenFileButton);
  }
  // Types `utf8` as line i's translation in its edit dialog.
  void TypeLine(std::size_t i, const std::string& utf8) {
    ui.modalScripts.push_back([this, utf8](TForm& dialog) {
      ui.Type(Nth<TEdit>(dialog, 1), utf8);
      ui.Press(dialog, {kKeyReturn});
    });
    ui.DoubleClick(*main->StringListBox, i);
  }
};

TEST_F(ChosenCodePageTest, ATableOfAnotherLanguageShowsAndTakesItsLettersInTheCodePageChosen) {
  struct Case {
    std::size_t item;
    int codePage;
    std::string text, typed;  // UTF-8
  };
  const Case cases[] = {
      {kItem1252, 1252, "Caf\xC3\xA9", "Caf\xC3\xA9 cr\xC3\xA8me"},  // Café, crème
      {kItem1250, 1250, "\xC5\xBB\xC3\xB3\xC5\x82w",
       "\xC5\xBB\xC3\xB3\xC5\x82w \xC4\x85"},                 // Żółw ą
      {kItem1251, 1251, kMech, kMech + " \xD0\xAE\xD0\xA9"},  // Меч ЮЩ
  };
  for (int system : {1251, 1252}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("ANSI code page " + std::to_string(system) + ", table's " +
                   std::to_string(c.codePage));
      RunOnASystemOf(system);
      const std::string table = TableWith(c.codePage, c.text);
      OpenIn(table, c.item);
      const THeadlessUi::Shown& dialog = ui.dialogs.back();
      EXPECT_EQ(dialog.choiceLabel, "&Code page:");
      EXPECT_EQ(dialog.choices, (std::vector<std::string>{"1250 Central European", "1251 Cyrillic",
                                                          "1252 Western"}));
      EXPECT_EQ(main->StringListBox->CodePage, c.codePage);
      EXPECT_EQ(main->TableCodePage().Number(), c.codePage);
      EXPECT_EQ(ui.fontCodePage, c.codePage);  // fonts of the table's script
      EXPECT_EQ(ui.ShownText(*main->StringListBox, 2), c.text);

      // The edit dialog shows the original in it and takes what is typed into it.
      std::string shownOriginal;
      ui.modalScripts.push_back(
          [&](TForm& edit) { shownOriginal = ui.Screen(Nth<TEdit>(edit, 0)); });
      ui.DoubleClick(*main->StringListBox, 2);
      EXPECT_EQ(shownOriginal, c.text);
      TypeLine(2, c.typed);
      EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
      EXPECT_EQ(main->StringListBox->Line(2), In(c.codePage, c.typed));
      EXPECT_EQ(ui.ShownText(*main->StringListBox, 2), c.typed);

      // The view shows the same, and finds it by its text.
      ui.Press(*main->Form, {kKeyF2});
      ASSERT_NE(main->View, nullptr);
      ui.Scroll(*main->View->List, 0);
      EXPECT_EQ(ui.Screen(*main->View->List).painted.at(2).at(2), c.text);
      EXPECT_EQ(ui.Screen(*main->View->List).painted.at(2).at(3), c.typed);
      ui.Type(*main->View->TextFilterBox, c.typed);
      EXPECT_EQ(main->View->Rows(), std::vector<std::uint32_t>{2});
      ui.Type(*main->View->TextFilterBox, "");

      // Export writes the code page's bytes, and an import of them reads them back.
      Pick(dir.File("itemgen.txt"));
      Click(main->ExportStringsButton);
      const std::string exported(platform::ReadWholeFile(dir.File("itemgen.txt")).View());
      EXPECT_NE(exported.find(In(c.codePage, c.typed) + "\r\n"), std::string::npos);
      Pick(dir.File("itemgen.po"));
      Click(main->ExportStringsButton);
      const std::string po(platform::ReadWholeFile(dir.File("itemgen.po")).View());
      EXPECT_NE(po.find("msgstr \"" + c.typed + "\""), std::string::npos);
      const std::string imported =
          dir.Write("imported.po",
                    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                    "msgid \"" +
                        c.text + "\"\nmsgstr \"" + c.text + " \xC2\xAB\"\n");  // «
      Pick(imported);
      Click(main->ImportStringsButton);
      EXPECT_EQ(ui.ShownText(*main->StringListBox, 2), c.text + " \xC2\xAB");
      TypeLine(2, c.typed);

      // Save writes the bytes typed.
      Pick(dir.File("saved.cmp"));
      Click(main->SaveFileButton);
      const std::string saved(platform::ReadWholeFile(dir.File("saved.cmp")).View());
      EXPECT_NE(saved.find(In(c.codePage, c.typed)), std::string::npos);
    }
  }
}

TEST_F(ChosenCodePageTest, TheViewOpenBeforeFollowsTheCodePageOfTheTableOpened) {
  RunOnASystemOf(1251);
  OpenIn(TableWith(1251, kMech), kItem1251);
  ui.Press(*main->Form, {kKeyF2});
  ASSERT_NE(main->View, nullptr);
  OpenIn(TableWith(1252, "Caf\xC3\xA9"), kItem1252);  // over the first
  EXPECT_EQ(main->View->Lines().CheckOptions().codePage->Number(), 1252);
  ui.Scroll(*main->View->List, 0);
  EXPECT_EQ(ui.Screen(*main->View->List).painted.at(2).at(2), "Caf\xC3\xA9");
  ui.Select(*main->View->List, 2);
  ui.Press(main->View->Form(), {kKeyReturn});  // to the translation box
  ui.Type(*main->View->TranslationBox, "Caf\xC3\xA9 \xC3\xA0 la carte");
  ui.Press(main->View->Form(), {kKeyReturn, true});  // Ctrl+Enter takes it
  EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
  EXPECT_EQ(main->Table().Line(2), In(1252, "Caf\xC3\xA9 \xC3\xA0 la carte"));
}

TEST_F(ChosenCodePageTest, ACharacterTheChosenCodePageCannotHoldIsRefusedNamingIt) {
  RunOnASystemOf(1251);
  OpenIn(TableWith(1252, "Caf\xC3\xA9"), kItem1252);
  const std::string before = main->StringListBox->Line(2);
  TypeLine(2, kMech);
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_NE(ui.errors[0].find("Windows-1252"), std::string::npos) << ui.errors[0];
  EXPECT_EQ(main->StringListBox->Line(2), before);
}

TEST_F(ChosenCodePageTest, TheCodePageChosenIsRememberedForTheNextOpenAndTheNextRun) {
  RunOnASystemOf(1252);
  const std::string polish = TableWith(1250, "\xC5\xBB\xC3\xB3\xC5\x82w");
  OpenIn(polish, kItem1250);
  EXPECT_EQ(ui.dialogs.back().choice, kItem1251);  // the game's at first
  EXPECT_EQ(ui.settings.Values.at("CodePage"), (std::variant<std::string, std::int32_t>{1250}));

  // The next Open shows it, and opens in it when it is kept; a recent file too.
  Open(polish);
  EXPECT_EQ(ui.dialogs.back().choice, kItem1250);
  EXPECT_EQ(main->TableCodePage().Number(), 1250);

  // And so in the next run, for a table named at start.
  RunOnASystemOf(1252);
  EXPECT_EQ(main->NextCodePage().Number(), 1250);
  main->Commands().Open.OpenPath(polish, 1);
  main->Form->Update(true);
  EXPECT_EQ(ui.ShownText(*main->StringListBox, 2), "\xC5\xBB\xC3\xB3\xC5\x82w");
  OpenIn(TableWith(1251, kMech), kItem1251);
  EXPECT_EQ(ui.ShownText(*main->StringListBox, 2), kMech);
  EXPECT_EQ(ui.settings.Values.at("CodePage"), (std::variant<std::string, std::int32_t>{1251}));

  // Settings that cannot be written keep the choice for this run alone.
  ui.settings.Writable = false;
  OpenIn(polish, kItem1250);
  EXPECT_EQ(main->TableCodePage().Number(), 1250);
  Open(polish);
  EXPECT_EQ(ui.dialogs.back().choice, kItem1250);
  RunOnASystemOf(1252);
  EXPECT_EQ(main->NextCodePage().Number(), 1251);
}

TEST_F(ChosenCodePageTest, AnOpenThatFailsKeepsTheCodePageOfTheTableShown) {
  RunOnASystemOf(1251);
  OpenIn(TableWith(1251, kMech), kItem1251);
  const std::string damaged = dir.Write("treasure.cmp", std::string(7, '\x01'));
  OpenIn(damaged, kItem1252);
  EXPECT_FALSE(ui.errors.empty());
  EXPECT_EQ(main->TableCodePage().Number(), 1251);
  EXPECT_EQ(main->StringListBox->CodePage, 1251);
  EXPECT_EQ(ui.fontCodePage, 1251);
  EXPECT_EQ(ui.ShownText(*main->StringListBox, 2), kMech);
  EXPECT_EQ(main->NextCodePage().Number(), 1252);  // what was chosen, for the next Open
}

// The glossary's terms are held in the table's code page: a table of another
// is checked by the glossary read again in its code page; one the code page
// cannot hold is told of, naming its line, and the checks go on without it.
TEST_F(ChosenCodePageTest, TheGlossaryIsReadAgainInTheCodePageOfATableOpened) {
  RunOnASystemOf(1252);
  const std::string polish = TableWith(1250, "\xC5\xBB\xC3\xB3\xC5\x82w");
  const std::string russian = TableWith(1251, kMech, "mono.cmp");
  const std::string latin = dir.Write("latin.csv", "sword,miecz*\n");
  const std::string bows = dir.Write("bows.csv", "sword,miecz*\nbow,\xC5\x82uk*\n");  // łuk*
  OpenIn(polish, kItem1250);
  ASSERT_TRUE(main->Commands().Glossary.Use(bows, *main->Form));
  EXPECT_TRUE(main->CheckOptions().glossary->Misses("bow", "\xB3uk").empty());  // łuk, in 1250

  const std::size_t errors = ui.errors.size();
  OpenIn(russian, kItem1251);  // 1251 has no ł
  ASSERT_EQ(ui.errors.size(), errors + 1);
  EXPECT_NE(ui.errors.back().find("bows.csv:2"), std::string::npos) << ui.errors.back();
  EXPECT_EQ(main->CheckOptions().glossary, nullptr);
  EXPECT_FALSE(ui.settings.Text("Glossary"));

  ASSERT_TRUE(main->Commands().Glossary.Use(latin, *main->Form));
  OpenIn(polish, kItem1250);
  EXPECT_EQ(ui.errors.size(), errors + 1);
  ASSERT_NE(main->CheckOptions().glossary, nullptr);
  EXPECT_EQ(main->CheckOptions().codePage->Number(), 1250);
  EXPECT_EQ(main->CheckOptions().glossary->Misses("sword", "no").size(), 1u);
  EXPECT_EQ(ui.settings.Text("Glossary"), latin);
}

}  // namespace
