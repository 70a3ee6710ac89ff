// The table's code page is the game's, whatever the system's ANSI code page:
// under a Western system (Windows-1252) a Windows-1251 table shows and takes
// Cyrillic, in the list, the edit dialog and a text file, on the in-memory
// window system.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/gui_fixture.h"
#include "support/sample_tables.h"
#include "textfile/codepage.h"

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

}  // namespace
