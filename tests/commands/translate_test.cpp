// Translating inside the window, on the in-memory window system: the edit
// dialog, Next untranslated, Find, the question before unsaved edits are
// dropped, opening a file named at start or dropped, and the keys.
#include <gtest/gtest.h>

#include <map>

#include "platform/files.h"
#include "support/cmp_builder.h"
#include "support/gui_fixture.h"
#include "support/sample_tables.h"

namespace {

using namespace std::string_literals;

// The n-th control of kind T on `form`, from 0.
template <class T>
T& Nth(TForm& form, std::size_t n = 0) {
  for (const auto& control : form.Controls()) {
    if (auto* found = dynamic_cast<T*>(control.get()); found != nullptr && n-- == 0) return *found;
  }
  throw std::logic_error("no such control");
}

const std::string kMech = "\xD0\x9C\xD0\xB5\xD1\x87";  // "Меч" in UTF-8, as the dialog takes it
const std::string kMechCp = "\xCC\xE5\xF7";            // and in Windows-1251, as the table holds it

class TranslateTest : public GuiTest {
 protected:
  TranslateTest()
      : sample(MakeSampleTable(351, 61)), table(dir.Write("itemgen.cmp", sample.bytes)) {
    Open(table);
  }

  // The user's doings in the next edit dialog: types `text` and presses `key`.
  void TypeIntoTheNextDialog(const std::string& text, TKey key = {kKeyReturn}) {
    ui.modalScripts.push_back([this, text, key](TForm& dialog) {
      ui.Type(Nth<TEdit>(dialog, 1), text);
      ui.Press(dialog, key);
    });
  }
  TListBox& List() { return *main->StringListBox; }

  SampleTable sample;
  std::string table;
};

TEST_F(TranslateTest, EditsALineFromADoubleClickAndSavesOnlyThatRecord) {
  std::string shownOriginal, shownTranslation, caption;
  ui.modalScripts.push_back([&](TForm& dialog) {
    caption = dialog.Caption();
    shownOriginal = ui.Screen(Nth<TEdit>(dialog, 0));
    shownTranslation = ui.Screen(Nth<TEdit>(dialog, 1));
    EXPECT_EQ(ui.Focus(), &Nth<TEdit>(dialog, 1));
    EXPECT_TRUE(Nth<TEdit>(dialog, 0).ReadOnly);
    ui.Type(Nth<TEdit>(dialog, 1), kMech);
    ui.Press(dialog, {kKeyReturn});  // OK, the default button
  });
  ui.DoubleClick(List(), 2);
  EXPECT_EQ(caption, "Edit string 3 of 351");
  EXPECT_EQ(shownOriginal, TCodePage::Default().ToUtf8(sample.Texts()[2]));
  EXPECT_EQ(shownTranslation, shownOriginal);  // untranslated: its own text
  EXPECT_EQ(Shown()[2], kMechCp);
  EXPECT_TRUE(ui.Screen(List()).selected[2]);  // still selected, and in view
  EXPECT_EQ(ui.Screen(List()).inView, 2u);

  Pick(dir.File("saved.cmp"));
  Click(main->SaveFileButton);
  std::vector<std::string> texts = sample.Texts();
  texts[2] = kMechCp;
  EXPECT_EQ(TextsIn(platform::ReadWholeFile(dir.File("saved.cmp")), 351), texts);

  // Enter on the list opens the current line; Esc (Cancel) changes nothing.
  ui.Select(List(), 7);
  TypeIntoTheNextDialog("ignored", {kKeyEscape});
  ui.Press(*main->Form, {kKeyReturn});
  EXPECT_EQ(ui.modalCaptions.back(), "Edit string 8 of 351");
  EXPECT_EQ(Shown()[7], sample.Texts()[7]);
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(TranslateTest, RefusesWhatNoRecordCanHoldAndKeepsTheDialogOpen) {
  for (const std::string& typed : {"na\xC3\xAFve"s, "two\tcolumns"s, "%d gold"s}) {
    SCOPED_TRACE(typed);
    bool stillOpen = false;
    ui.modalScripts.push_back([&](TForm& dialog) {
      ui.Type(Nth<TEdit>(dialog, 1), typed);
      ui.Press(dialog, {kKeyReturn});
      stillOpen = !dialog.ModalEnded();
      ui.Press(dialog, {kKeyEscape});
    });
    ui.DoubleClick(List(), 4);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Shown()[4], sample.Texts()[4]);  // unchanged
  }
  ASSERT_EQ(ui.errors.size(), 3u);
  EXPECT_EQ(ui.errors[0],
            "The translation holds '\xC3\xAF' (U+00EF), which Windows-1251 cannot hold.");
  EXPECT_EQ(ui.errors[1], "The translation holds a tab (U+0009), which no string record can hold.");
  EXPECT_EQ(ui.errors[2].rfind("The translation of line 5 would break the game:\n\n[format] the "
                               "source has none; the translation has %d.",
                               0),
            0u)
      << ui.errors[2];
}

TEST_F(TranslateTest, RefusesAPasteOfSeveralLinesKeepingTheTextInTheBox) {
  const std::string kopyo =
      "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB1\xD1\x80\xD1\x8F\xD0\xBD"
      "\xD0\xBE\xD0\xB5 \xD0\xBA\xD0\xBE\xD0\xBF\xD1\x8C\xD1\x91";  // "Серебряное копьё"
  const std::string kelmarisa =
      "\xD0\x9A\xD0\xB5\xD0\xBB\xD1\x8C\xD0\xBC\xD0\xB0\xD1\x80"
      "\xD0\xB8\xD1\x81\xD0\xB0";  // "Кельмариса"
  struct Case {
    std::string pasted;
    const char* named;
  } cases[] = {
      {kopyo + "\r\n" + kelmarisa, "a line break (U+000D)"},
      {kopyo + "\n" + kelmarisa, "a line break (U+000A)"},
      {kopyo + "\r\n", "a line break (U+000D)"},
      {kopyo + "\t" + kelmarisa, "a tab (U+0009)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    std::string inTheBox;
    bool stillOpen = false;
    ui.modalScripts.push_back([&](TForm& dialog) {
      ui.Type(Nth<TEdit>(dialog, 1), kMech);
      ui.Paste(Nth<TEdit>(dialog, 1), c.pasted);
      stillOpen = !dialog.ModalEnded();
      inTheBox = ui.Screen(Nth<TEdit>(dialog, 1));
      ui.Press(dialog, {kKeyReturn});  // OK takes what the box holds
    });
    ui.DoubleClick(List(), 6);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(inTheBox, kMech);
    ASSERT_FALSE(ui.errors.empty());
    EXPECT_EQ(ui.errors.back(), "The pasted text holds " + std::string(c.named) +
                                    ", which no string record can hold: it is not pasted.");
    EXPECT_EQ(Shown()[6], kMechCp);
  }
  // One line pastes as typing does.
  ui.errors.clear();
  ui.modalScripts.push_back([&](TForm& dialog) {
    ui.Paste(Nth<TEdit>(dialog, 1), kopyo);
    ui.Press(dialog, {kKeyReturn});
  });
  ui.DoubleClick(List(), 7);
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_EQ(Shown()[7], "\xD1\xE5\xF0\xE5\xE1\xF0\xFF\xED\xEE\xE5 \xEA\xEE\xEF\xFC\xB8");
}

TEST_F(TranslateTest, AsksBeforeTakingALineItsRecordWouldBeLostBy) {
  ui.replies = {TAnswer::No, TAnswer::Yes};
  bool stillOpen = false;
  ui.modalScripts.push_back([&](TForm& dialog) {
    ui.Type(Nth<TEdit>(dialog, 1), "");
    ui.Press(dialog, {kKeyReturn});  // No: the dialog stays
    stillOpen = !dialog.ModalEnded();
    ui.Press(dialog, {kKeyReturn});  // Yes
  });
  ui.DoubleClick(List(), 9);
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text,
            "Line 10 is empty: its string record will not be found when the file is read again, "
            "so records 11 to 351 would shift.\n\nKeep it?");
  EXPECT_EQ(Shown()[9], "");
}

TEST_F(TranslateTest, NextUntranslatedWalksTheUntranslatedLinesInOrder) {
  // Every line translated but lines 5, 12 and 300.
  std::vector<std::string> lines = sample.Texts();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 4 && i != 11 && i != 299)
      lines[i] = (lines[i][0] == '\xCF' ? "\xD0" : "\xCF") + lines[i].substr(1);
  }
  Pick(dir.Write("t.txt", CrLfLines(lines)));
  Click(main->ImportStringsButton);
  ui.Select(List(), 20);

  std::vector<std::string> captions;
  ui.modalScripts.push_back([&](TForm& dialog) {
    for (int k = 0; k < 3; ++k) {
      captions.push_back(dialog.Caption());
      ui.Press(dialog, {kKeyReturn, true});  // Ctrl+Enter: this one as it is, then the next
    }
  });
  ui.Press(*main->Form, {'U', true});  // Ctrl+U
  EXPECT_EQ(captions, (std::vector<std::string>{"Edit string 300 of 351", "Edit string 5 of 351",
                                                "Edit string 12 of 351"}));
  EXPECT_EQ(ui.notes.back(), "Every line is translated.");
  ui.Press(*main->Form, {'U', true});
  EXPECT_EQ(ui.notes.back(), "Every line is translated.");
}

TEST_F(TranslateTest, TheNextUntranslatedButtonTakesAClickAsCtrlEnterDoes) {
  std::vector<std::string> captions;
  ui.modalScripts.push_back([&](TForm& dialog) {
    TButton* next = nullptr;
    for (const auto& control : dialog.Controls()) {
      if (control->Caption() == "Next untranslated") next = dynamic_cast<TButton*>(control.get());
    }
    ASSERT_NE(next, nullptr);
    captions.push_back(dialog.Caption());
    ui.Type(Nth<TEdit>(dialog, 1), kMech);
    ui.Click(*next);  // the mouse
    captions.push_back(dialog.Caption());
    next->Window->Focus();  // Tab to it: the dialog gave the focus back to the translation
    ui.Press(dialog, {kKeySpace});
    captions.push_back(dialog.Caption());
    ui.Press(dialog, {kKeyEscape});
  });
  ui.DoubleClick(List(), 2);
  EXPECT_EQ(captions, (std::vector<std::string>{"Edit string 3 of 351", "Edit string 4 of 351",
                                                "Edit string 5 of 351"}));
  EXPECT_EQ(Shown()[2], kMechCp);  // taken as OK takes it
}

// One count everywhere: a PO entry translated as its own source ("007" for
// "007") is translated, and Next untranslated passes it by; a fuzzy one,
// not used, is not.
TEST_F(TranslateTest, NextUntranslatedPassesATranslationEqualToItsSource) {
  std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  const std::vector<std::string>& texts = sample.Texts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::string source;  // in UTF-8, escaped as PO strings are
    for (char c : TCodePage::Default().ToUtf8(texts[i])) {
      if (c == '"' || c == '\\') source.push_back('\\');
      source.push_back(c);
    }
    std::string translation = i == 4 ? source : i == 299 ? "" : "x" + std::to_string(i);
    po += "\nmsgctxt \"" + std::to_string(i + 1) + "\"\n" + (i == 11 ? "#, fuzzy\n" : "") +
          "msgid \"" + source + "\"\nmsgstr \"" + translation + "\"\n";
  }
  Pick(dir.Write("t.po", po));
  Click(main->ImportStringsButton);
  ui.Select(List(), 20);
  std::vector<std::string> captions;
  auto caption = [&](TForm& dialog) {
    captions.push_back(dialog.Caption());
    ui.Press(dialog, {kKeyEscape});
  };
  ui.modalScripts.push_back(caption);
  ui.Press(*main->Form, {'U', true});  // Ctrl+U
  ui.Select(List(), 299);
  ui.modalScripts.push_back(caption);
  ui.Press(*main->Form, {'U', true});
  EXPECT_EQ(captions,
            (std::vector<std::string>{"Edit string 300 of 351", "Edit string 12 of 351"}));
}

TEST_F(TranslateTest, FindsInTextsAndOriginalsWhateverTheCaseOfTheirLetters) {
  CmpBuilder file;
  const char* texts[] = {"Shield", "\xCC\xE5\xF7 \xD1\xE5\xE2\xE5\xF0\xE0", "Ring",
                         "\xC1\xEE\xEB\xFC\xF8\xEE\xE9 \xEC\xE5\xF7", "\xA8\xEB\xEA\xE0"};
  for (const char* text : texts) file.Word(0x80000000u).Record(text);
  Open(dir.Write("mono.cmp", file.Get()), 4);
  ui.Select(List(), 0);

  ui.modalScripts.push_back([&](TForm& dialog) {
    ui.Type(Nth<TEdit>(dialog), "\xD0\xBC\xD0\xB5\xD1\x87");  // "меч"
    ui.Press(dialog, {kKeyReturn});                           // Find next
    EXPECT_EQ(ui.Screen(List()).inView, 1u);
    ui.Press(dialog, {kKeyReturn});
    EXPECT_EQ(ui.Screen(List()).inView, 3u);
    ui.Press(dialog, {kKeyEscape});
  });
  ui.Press(*main->Form, {'F', true});
  ASSERT_EQ(ui.modalCaptions.back(), "Find");
  ui.Press(*main->Form, {kKeyF3});  // the next match of the last search, round the end
  EXPECT_EQ(ui.Screen(List()).inView, 1u);
  EXPECT_TRUE(List().IsSelected(1));
  EXPECT_FALSE(List().IsSelected(0));

  // Ё and ё; and Match case.
  ui.modalScripts.push_back([&](TForm& dialog) {
    ui.Type(Nth<TEdit>(dialog), "\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0");  // "ёлка"
    ui.Toggle(Nth<TCheckBox>(dialog));
    ui.Press(dialog, {kKeyReturn});
    ui.Toggle(Nth<TCheckBox>(dialog));
    ui.Press(dialog, {kKeyReturn});
    ui.Press(dialog, {kKeyEscape});
  });
  ui.Press(*main->Form, {'F', true});
  EXPECT_EQ(ui.notes.back(), "Cannot find \"\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0\".");
  EXPECT_EQ(ui.Screen(List()).inView, 4u);
}

TEST_F(TranslateTest, AsksBeforeEditsNoSaveHasWrittenAreDropped) {
  // Lines changed only by Import are in the file they came from: no question.
  Pick(dir.Write("t.txt", CrLfLines(sample.Texts())));
  Click(main->ImportStringsButton);
  Cancel();
  Click(main->OpenFileButton);
  EXPECT_TRUE(ui.boxes.empty());

  TypeIntoTheNextDialog(kMech);
  ui.DoubleClick(List(), 1);
  // Cancel stays; No goes on without the edit.
  ui.replies = {TAnswer::Cancel};
  std::size_t dialogs = ui.dialogs.size();
  Click(main->OpenFileButton);
  EXPECT_EQ(ui.boxes.back().text, "Save changes to itemgen.translated.cmp?");
  EXPECT_EQ(ui.boxes.back().buttons, TMessageButtons::YesNoCancel);
  EXPECT_EQ(ui.dialogs.size(), dialogs);  // no Open dialog after Cancel
  ui.replies = {TAnswer::Cancel};
  ui.CloseBox(*main->Form);
  EXPECT_EQ(ui.closeRequests, 0);
  ui.replies = {TAnswer::Cancel};
  Click(main->ExitButton);
  EXPECT_EQ(ui.closeRequests, 0);

  // Yes saves as Save file does, and goes on only once it saved.
  ui.replies = {TAnswer::Yes};
  Cancel();  // the Save dialog
  Click(main->ExitButton);
  EXPECT_EQ(ui.closeRequests, 0);
  ui.replies = {TAnswer::Yes};
  Pick(table);
  Click(main->ExitButton);
  EXPECT_EQ(ui.closeRequests, 1);
  EXPECT_EQ(TextsIn(platform::ReadWholeFile(table), 351)[1], kMechCp);

  // Saved: nothing more to ask. Exported counts as written too.
  TypeIntoTheNextDialog("\xD0\xA9\xD0\xB8\xD1\x82");
  ui.DoubleClick(List(), 2);
  Pick(dir.File("out.txt"));
  Click(main->ExportStringsButton);
  std::size_t boxes = ui.boxes.size();
  ui.CloseBox(*main->Form);
  EXPECT_EQ(ui.boxes.size(), boxes);
  EXPECT_EQ(ui.closeRequests, 2);

  // No drops the edit.
  TypeIntoTheNextDialog(kMech);
  ui.DoubleClick(List(), 3);
  ui.replies = {TAnswer::No};
  Open(table);
  EXPECT_EQ(Shown()[3], TextsIn(platform::ReadWholeFile(table), 351)[3]);
}

TEST_F(TranslateTest, SaveChangesNamesTheFileYesProposesTheLastSavedOnce) {
  // Before any save Yes, as Save file, proposes a translation beside the
  // opened file, and the question names it: Enter, Enter writes that one,
  // and the English original stays as it was.
  const std::string beside = dir.File("itemgen.translated.cmp");
  TypeIntoTheNextDialog(kMech);
  ui.DoubleClick(List(), 1);
  ui.replies = {TAnswer::Yes};
  Pick(beside);
  ui.CloseBox(*main->Form);
  EXPECT_EQ(ui.boxes.back().text, "Save changes to itemgen.translated.cmp?");
  EXPECT_EQ(ui.dialogs.back().fileName, beside);
  EXPECT_EQ(TextsIn(platform::ReadWholeFile(beside), 351)[1], kMechCp);
  const std::string original = sample.bytes;
  EXPECT_EQ(platform::ReadWholeFile(table), original);

  // Saved as another name: the question names it, and Yes and Save file propose it.
  const std::string russian = dir.File("itemgen_ru.cmp");
  Pick(russian);
  Click(main->SaveFileButton);
  EXPECT_EQ(ui.dialogs.back().fileName, beside);
  TypeIntoTheNextDialog("\xD0\xA9\xD0\xB8\xD1\x82");
  ui.DoubleClick(List(), 2);
  ui.replies = {TAnswer::Yes};
  Cancel();
  Click(main->ExitButton);
  EXPECT_EQ(ui.boxes.back().text, "Save changes to itemgen_ru.cmp?");
  EXPECT_EQ(ui.dialogs.back().fileName, russian);
  Cancel();
  Click(main->SaveFileButton);
  EXPECT_EQ(ui.dialogs.back().fileName, russian);
  EXPECT_EQ(platform::ReadWholeFile(table), original);  // the English original, untouched

  // Opened again: the name beside the opened file, until the next Save.
  ui.replies = {TAnswer::No};
  Open(table);
  TypeIntoTheNextDialog(kMech);
  ui.DoubleClick(List(), 1);
  ui.replies = {TAnswer::Cancel};
  Click(main->ExitButton);
  EXPECT_EQ(ui.boxes.back().text, "Save changes to itemgen.translated.cmp?");
}

TEST_F(TranslateTest, CtrlSWritesTheFileSavedLastAgainWithoutADialog) {
  const std::string saved = dir.File("itemgen_ru.cmp");
  const std::string shchit = "\xD0\xA9\xD0\xB8\xD1\x82", shchitCp = "\xD9\xE8\xF2";
  // Saved by Save file, or by Yes to "Save changes to NAME?"; each round
  // opens the table again first, which forgets the name saved.
  for (bool byQuestion : {false, true}) {
    SCOPED_TRACE(byQuestion ? "saved by Yes" : "saved by Save file");
    ui.replies = {TAnswer::No};
    Open(table);
    // Before a save Ctrl+S is Save file: its dialog, proposing a name beside the table.
    Cancel();
    ui.Press(*main->Form, {'S', true});
    EXPECT_EQ(ui.dialogs.back().fileName, dir.File("itemgen.translated.cmp"));

    TypeIntoTheNextDialog(kMech);
    ui.DoubleClick(List(), 1);
    Pick(saved);
    if (byQuestion) {
      ui.replies = {TAnswer::Yes};
      ui.CloseBox(*main->Form);
    } else {
      Click(main->SaveFileButton);
    }
    std::vector<std::string> texts = sample.Texts();
    texts[1] = kMechCp;
    ASSERT_EQ(platform::ReadWholeFile(saved), sample.WithTexts(texts));

    // An edit, then Ctrl+S: that file again, with no dialog and no question.
    TypeIntoTheNextDialog(shchit);
    ui.DoubleClick(List(), 2);
    const std::size_t dialogs = ui.dialogs.size(), boxes = ui.boxes.size();
    ui.Press(*main->Form, {'S', true});
    texts[2] = shchitCp;
    EXPECT_EQ(platform::ReadWholeFile(saved), sample.WithTexts(texts));
    EXPECT_EQ(ui.dialogs.size(), dialogs);
    EXPECT_EQ(ui.boxes.size(), boxes);
    EXPECT_FALSE(main->Table().HasUnsavedEdits());

    // Ctrl+Shift+S is Save as: the dialog, proposing the file saved last.
    Cancel();
    ui.Press(*main->Form, {'S', true, true});
    ASSERT_EQ(ui.dialogs.size(), dialogs + 1);
    EXPECT_EQ(ui.dialogs.back().title, main->SaveDialog->Title);
    EXPECT_EQ(ui.dialogs.back().fileName, saved);
    EXPECT_EQ(platform::ReadWholeFile(saved), sample.WithTexts(texts));  // cancelled
  }
  EXPECT_EQ(platform::ReadWholeFile(table), sample.bytes);
  EXPECT_TRUE(ui.errors.empty());
}

// Import over hand edits: an edit of a line, a text file of the first
// lines, and the questions the import asked.
class ImportOverEditsTest : public TranslateTest {
 protected:
  const std::string shchitCp = "\xD9\xE8\xF2";  // "Щит" in Windows-1251

  void EditLine(std::size_t line, const std::string& text) {
    TypeIntoTheNextDialog(text);
    ui.DoubleClick(List(), line);
  }
  // Imports a text file of the first `count` lines: the sources, `changed` in their place.
  void Import(std::size_t count, const std::map<std::size_t, std::string>& changed = {}) {
    std::vector<std::string> lines(sample.Texts().begin(), sample.Texts().begin() + count);
    for (const auto& [line, text] : changed) lines[line] = text;
    ui.boxes.clear();
    Pick(dir.Write("t.txt", CrLfLines(lines)));
    Click(main->ImportStringsButton);
  }
  std::vector<std::string> Questions() const {
    std::vector<std::string> asked;
    for (const auto& box : ui.boxes) {
      if (box.buttons == TMessageButtons::YesNo) asked.push_back(box.text);
    }
    return asked;
  }
  // Alt+F4, answered Cancel: whether "Save changes" was asked.
  bool ClosingAsks() {
    std::size_t boxes = ui.boxes.size(), closed = ui.closeRequests;
    ui.replies = {TAnswer::Cancel};
    ui.CloseBox(*main->Form);
    bool asked = ui.boxes.size() > boxes &&
                 ui.boxes.back().text == "Save changes to itemgen.translated.cmp?";
    EXPECT_EQ(ui.closeRequests, closed + (asked ? 0 : 1));
    return asked;
  }
};

TEST_F(ImportOverEditsTest, AsksFirstAndNoChangesNothing) {
  EditLine(6, kMech);
  Import(351, {{6, shchitCp}, {0, shchitCp}});
  EXPECT_EQ(Questions(), std::vector<std::string>{"Import replaces 1 line you edited. Go on?"});
  EXPECT_EQ(Shown()[6], kMechCp);
  EXPECT_EQ(Shown()[0], sample.Texts()[0]);
  EXPECT_EQ(ui.boxes.size(), 1u);  // no findings either
  EXPECT_TRUE(ClosingAsks());      // the edit is still to be saved

  // A file giving an edited line the text it has already replaces nothing;
  // a line as read that the file changes is no edit.
  Import(351, {{6, kMechCp}, {0, shchitCp}});
  EXPECT_TRUE(Questions().empty());
  EXPECT_EQ(Shown()[0], shchitCp);

  // Saved edits are in the table: replaced without a question.
  EditLine(7, kMech);
  Pick(dir.File("saved.cmp"));
  Click(main->SaveFileButton);
  Import(351);
  EXPECT_TRUE(Questions().empty());
  EXPECT_EQ(Shown(), sample.Texts());
}

TEST_F(ImportOverEditsTest, YesTakesTheFileAndAnEditItDoesNotReachStaysToSave) {
  for (std::size_t line : {6, 7, 8}) EditLine(line, kMech);
  ui.replies = {TAnswer::Yes};
  Import(351);
  EXPECT_EQ(Questions(), std::vector<std::string>{"Import replaces 3 lines you edited. Go on?"});
  EXPECT_EQ(Shown(), sample.Texts());
  EXPECT_FALSE(ClosingAsks());  // every edit replaced: the file holds every line

  for (std::size_t line : {6, 7, 8}) EditLine(line, kMech);
  ui.replies = {TAnswer::Yes};
  Import(8, {{6, shchitCp}});
  EXPECT_EQ(Questions(), std::vector<std::string>{"Import replaces 2 lines you edited. Go on?"});
  EXPECT_EQ(Shown()[6], shchitCp);
  EXPECT_EQ(Shown()[7], sample.Texts()[7]);
  EXPECT_EQ(Shown()[8], kMechCp);
  EXPECT_TRUE(ClosingAsks());
}

TEST_F(TranslateTest, OpensAFileNamedAtStartOrDroppedOntoTheWindow) {
  SampleTable mono = MakeSampleTable(842, 62);
  std::string dropped = dir.Write("mono.cmp", mono.bytes);
  ui.Drop(*main->Form, {dropped, table});  // the first of several
  EXPECT_EQ(Shown(), mono.Texts());
  EXPECT_EQ(main->Table().OpenedFileName, dropped);

  ui.Drop(*main->Form, {dir.Write("dialogs.cmp", mono.bytes)});
  EXPECT_EQ(ui.errors.back(), "Dont't auto recognize filetype!");

  main->Form->OnShown = [this] {
    main->Commands().Open.OpenPath(table, 1);
  };  // as kmtools.exe PATH sets it
  ui.RunLoop(*main->Form);
  EXPECT_EQ(Shown(), sample.Texts());
}

TEST_F(TranslateTest, KeysPressTheButtons) {
  struct Case {
    int key;
    const char* title;  // the dialog the button shows, in Windows-1251
  } cases[] = {
      {'O', "\xCE\xF2\xEA\xF0\xFB\xF2\xFC \xF4\xE0\xE9\xEB..."},
      {'S', "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xF4\xE0\xE9\xEB..."},
      {'E',
       "\xDD\xEA\xF1\xEF\xEE\xF0\xF2\xE8\xF0\xEE\xE2\xE0\xF2\xFC \xF1\xF2\xF0\xEE\xEA\xE8 \xE2..."},
      {'I',
       "\xC8\xEC\xEF\xEE\xF0\xF2\xE8\xF0\xEE\xE2\xE0\xF2\xFC \xF1\xF2\xF0\xEE\xEA\xE8 \xE8\xE7..."},
  };
  for (const Case& c : cases) {
    Cancel();
    ui.Press(*main->Form, {c.key, true});
    EXPECT_EQ(ui.dialogs.back().title, c.title);
  }
}

TEST_F(TranslateTest, SaveAsksWhenTheChecksFindErrorsLeft) {
  std::vector<std::string> lines = sample.Texts();
  lines[6] = "%s " + lines[6];  // a conversion the source has not
  Pick(dir.Write("t.txt", CrLfLines(lines)));
  Click(main->ImportStringsButton);
  ASSERT_FALSE(ui.notes.empty());
  EXPECT_NE(ui.notes.back().find("record 7: error: [format]"), std::string::npos)
      << ui.notes.back();

  std::string target = dir.Write("out.cmp", "old");
  Pick(target);
  ui.replies = {TAnswer::No};
  Click(main->SaveFileButton);
  EXPECT_NE(ui.boxes.back().text.find("The checks find errors that may break the game."),
            std::string::npos);
  EXPECT_EQ(platform::ReadWholeFile(target), "old");
}

// Find and replace tells its counts and line numbers with the thousands set
// apart, as the view's status bar does ("1 234 of 5 063 translated").
TEST_F(GuiTest, FindAndReplaceGroupsTheThousandsOfItsCountsAndLines) {
  std::vector<std::string> texts, translated;
  for (int i = 0; i < 2500; ++i) {
    texts.push_back("Coin " + std::to_string(i));
    // A format code the source lacks in the last 1100: the checks keep those from a replace.
    translated.push_back("Gold " + std::to_string(i) + (i >= 1400 ? " %s" : ""));
  }
  Open(dir.Write("treasure.cmp", TableOf(texts)));
  Pick(dir.Write("t.txt", CrLfLines(translated)));
  Click(main->ImportStringsButton);
  struct Case {
    const char* what;
    const char* with;
    bool all;
    std::string told;
  } cases[] = {
      {"Gold 1233", "", false, "found in the translation of line 1 234."},
      {"Gold", "Brass", true, "Replaced 1 400 matches in 1 400 lines."},
  };
  std::vector<std::string> told;
  ui.modalScripts.push_back([&](TForm& dialog) {
    for (const Case& c : cases) {
      ui.Type(Nth<TEdit>(dialog, 0), c.what);
      ui.Type(Nth<TEdit>(dialog, 1), c.with);
      if (c.all) {
        // "Replace all": the third button, after Find next and Replace.
        ui.Click(Nth<TButton>(dialog, 2));
      } else {
        ui.Press(dialog, {kKeyReturn});
      }
      told.push_back(Nth<TEdit>(dialog, 2).Text());
    }
  });
  ui.Press(*main->Form, {'H', true});
  ASSERT_EQ(told.size(), std::size(cases));
  for (std::size_t i = 0; i < told.size(); ++i) EXPECT_EQ(told[i], cases[i].told) << i;
  // The lines the checks kept from the replace, told in a box, counted so too.
  ASSERT_FALSE(ui.notes.empty());
  EXPECT_EQ(ui.notes.back().rfind(
                "Replaced 1 400 matches in 1 400 lines; 1 100 lines are not changed", 0),
            0u)
      << ui.notes.back();
}

}  // namespace
