// The report list, memo, drop-down, status bar, menus and a form beside the
// main window on the Win32 window system, under Wine on a display: what the
// system's windows show, and what the user's keys, clicks and drags on them
// tell the program. Asks for a screenshot of the form (win32-controls.png).
#include <windows.h>
// clang-format off
#include <commctrl.h>
// clang-format on

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/win32_control.h"
#include "app/win32_ui.h"
#include "platform/wide.h"
#include "support/win32_input.h"

namespace {

HWND Hwnd(const TForm& form) { return static_cast<HWND>(form.Handle); }
HWND Hwnd(const TControl& control) {
  return GetDlgItem(static_cast<HWND>(control.Form().Handle), control.Id());
}

std::wstring WindowText(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Serves the queue until `done`, or for at most five seconds.
template <class Done>
bool ServeUntil(Done done) {
  for (int i = 0; i < 500; ++i) {
    ServeWin32Messages();
    if (done()) return true;
    Sleep(10);
  }
  return false;
}
void Serve() {
  for (int i = 0; i < 10; ++i) {
    ServeWin32Messages();
    Sleep(10);
  }
}

// Keys as the user presses them: through the system's input queue.
void Press(WORD key, bool ctrl = false, bool shift = false) {
  SendKeyPress(key, ctrl, shift);
  Serve();
}

void Type(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT input[2]{};
    for (INPUT& i : input) {
      i.type = INPUT_KEYBOARD;
      i.ki.wScan = c;
      i.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
  }
  Serve();
}

// Two clicks at `at`, each press and release there, after the pointer has come.
void DoubleClickAt(POINT at) {
  SetCursorPos(at.x, at.y);
  ServeUntil([&] {
    POINT now{};
    GetCursorPos(&now);
    return now.x == at.x && now.y == at.y;
  });
  SendMouseClicks(at, 2);
  Serve();
}

// Asks the script that runs the tests for a screenshot of `hwnd`'s window,
// named `name`.png, and serves the queue (the window paints) until it is taken.
void Screenshot(HWND hwnd, const char* name) {
  RECT box;
  GetWindowRect(hwnd, &box);
  DeleteFileA("screenshot.done");
  if (FILE* request = std::fopen("screenshot.tmp", "w")) {
    std::fprintf(request, "%s %ldx%ld+%ld+%ld\n", name, box.right - box.left, box.bottom - box.top,
                 box.left, box.top);
    std::fclose(request);
    MoveFileA("screenshot.tmp", "screenshot");
  }
  ServeUntil([] { return GetFileAttributesA("screenshot.done") != INVALID_FILE_ATTRIBUTES; });
  DeleteFileA("screenshot");
}

// "Меч" and "Щит", UTF-8.
const std::string kSword = "\xD0\x9C\xD0\xB5\xD1\x87";
const std::wstring kSwordWide = L"\x041C\x0435\x0447";

// A main window and a form beside it with one control of each new kind.
class Win32ControlsTest : public testing::Test {
 protected:
  Win32ControlsTest() {
    SetUiBackend(&Win32Ui());
    Applet = std::make_unique<TForm>("main");
    Applet->ClientWidth = 300;
    Applet->ClientHeight = 200;
    Applet->CanMaximize = false;
    Applet->SystemMenu().Add("Translation view\tF2", [this] { events.push_back("system item"); });
    Applet->OnKey = [this](const TKey& key) {
      events.push_back("main key " + std::to_string(key.code));
      return key.code == kKeyF2;
    };

    view = std::make_unique<TForm>("view");
    view->ClientWidth = 600;
    view->ClientHeight = 400;
    view->MinClientWidth = 300;
    view->MinClientHeight = 200;
    list = &view->Add<TReportList>();
    list->AddColumn("#", 60, true);
    list->AddColumn("Original", 250);
    list->CellText = [this](std::size_t row, std::size_t column) {
      ++cellRequests;
      return column == 0 ? std::to_string(row + 1) : kSword + " " + std::to_string(row);
    };
    list->OnKey = [this](const TKey& key) {
      events.push_back("list key " + std::to_string(key.code));
      return key.code == kKeyReturn;
    };
    original = &view->Add<TMemo>();
    original->ReadOnly = true;
    memo = &view->Add<TMemo>();
    filter = &view->Add<TComboBox>();
    status = &view->Add<TStatusBar>();
    TMenu& file = view->AddMenu("&File");
    file.Add("&Save\tCtrl+S", [this] { events.push_back("save"); });
    file.AddSeparator();
    file.Add("&Close", [this] { view->PostClose(); });
    view->OnResize = [this](int width, int height) { Layout(width, height); };
    view->OnKey = [this](const TKey& key) {
      events.push_back("view key " + std::to_string(key.code) + (key.ctrl ? " ctrl" : ""));
      return key.ctrl;
    };
    view->OnClose = [this] { events.push_back("closed"); };
    view->Focused = list;
    Layout(view->ClientWidth, view->ClientHeight);

    Win32Ui().CreateWindows(*Applet);
    ShowWindow(Hwnd(*Applet), SW_SHOWNORMAL);
    Applet->Update(true);
  }
  ~Win32ControlsTest() override {
    view.reset();
    Applet.reset();
    SetUiBackend(nullptr);
  }

  void Layout(int width, int height) {
    filter->Place(4, 4, 160, 21);
    list->Place(4, 30, width - 8, height - 30 - 130);
    original->Place(4, height - 124, width / 2 - 6, 100);
    memo->Place(width / 2 + 2, height - 124, width / 2 - 6, 100);
    status->Place(0, height - 20, width, 20);
  }

  std::vector<std::string> events;
  std::unique_ptr<TForm> view;
  TReportList* list = nullptr;
  TMemo* original = nullptr;
  TMemo* memo = nullptr;
  TComboBox* filter = nullptr;
  TStatusBar* status = nullptr;
  std::size_t cellRequests = 0;
};

std::wstring CellOf(HWND list, int row, int column) {
  wchar_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

TEST_F(Win32ControlsTest, AReportListOfMillionsOfRowsAsksOnlyForTheRowsItPaints) {
  list->SetRowCount(1'500'000);
  view->ShowModeless();
  Serve();
  HWND hwnd = Hwnd(*list);
  EXPECT_EQ(SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0), 1'500'000);
  EXPECT_LT(cellRequests, 200u);
  EXPECT_EQ(CellOf(hwnd, 1'234'567, 1), kSwordWide + L" 1234567");  // Unicode, from CellText
  EXPECT_EQ(CellOf(hwnd, 9, 0), L"10");
  HWND header = reinterpret_cast<HWND>(SendMessageW(hwnd, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);

  list->SelectOnly(1'499'999);
  view->Update(true);
  EXPECT_EQ(SendMessageW(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 1'499'999);
  EXPECT_EQ(SendMessageW(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1'499'999);
  EXPECT_GT(SendMessageW(hwnd, LVM_GETTOPINDEX, 0, 0), 1'499'000);
  EXPECT_EQ(SendMessageW(hwnd, LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

TEST_F(Win32ControlsTest, TheUsersKeysClicksAndColumnEdgesReachTheProgram) {
  list->SetRowCount(100);
  list->OnSelectionChange = [this](TReportList& sender) {
    events.push_back("selection " + std::to_string(sender.Current()));
  };
  list->OnDoubleClick = [this](TReportList&, std::size_t row) {
    events.push_back("double-click " + std::to_string(row));
  };
  view->ShowModeless();
  ASSERT_TRUE(ServeUntil([&] { return GetForegroundWindow() == Hwnd(*view); }));
  list->SelectOnly(3);
  view->Update(true);
  Serve();
  EXPECT_TRUE(events.empty());  // the program's own selection: no handler runs

  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_RETURN);  // the list's handler takes it
  Press('1', true);  // the form's accelerator
  Press(VK_F2);      // not the view's: nothing
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(Hwnd(*list), LVM_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&row));
  POINT at{row.left + 80, (row.top + row.bottom) / 2};
  ClientToScreen(Hwnd(*list), &at);
  DoubleClickAt(at);
  // A key the list does not take goes on to the form's handler (Ctrl too, as it goes down).
  EXPECT_EQ(events, (std::vector<std::string>{"list key 40", "view key 40", "selection 4",
                                              "list key 40", "view key 40", "selection 5",
                                              "list key 13", "list key 17", "view key 17 ctrl",
                                              "list key 49", "view key 49 ctrl", "list key 113",
                                              "view key 113", "selection 7", "double-click 7"}));
  EXPECT_EQ(list->Selected(), (std::vector<std::size_t>{7}));

  // The header's divider dragged: the header tells the list-view the new width.
  HWND header = reinterpret_cast<HWND>(SendMessageW(Hwnd(*list), LVM_GETHEADER, 0, 0));
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  item.cxy = MulDiv(321, DpiOf(header), 96);
  SendMessageW(header, HDM_SETITEMW, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(list->Columns()[1].width, 321);
  list->SetColumnWidth(0, 77);
  view->Update(true);
  EXPECT_EQ(SendMessageW(Hwnd(*list), LVM_GETCOLUMNWIDTH, 0, 0), MulDiv(77, DpiOf(header), 96));
}

TEST_F(Win32ControlsTest, AMemoShowsTheStartWrapsAndLetsTheProgramSeeReturnFirst) {
  view->ShowModeless();
  std::string quest;
  for (int i = 0; i < 40; ++i) quest += kSword + " of the north, ";
  original->SetText(quest);
  memo->SetText("one\ntwo");
  view->Update(true);
  HWND box = Hwnd(*original);
  EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  DWORD from = 1, to = 1;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 0u);
  EXPECT_GT(SendMessageW(box, EM_GETLINECOUNT, 0, 0), 5);  // wrapped at the box's width
  EXPECT_EQ(WindowText(Hwnd(*memo)), L"one\r\ntwo");

  std::vector<std::string> typed;
  memo->OnChange = [&](TEdit& sender) { typed.push_back(sender.Text()); };
  bool takeReturn = true;
  memo->OnKey = [&](const TKey& key) { return key.code == kKeyReturn && takeReturn; };
  memo->Window->Focus();
  SendMessageW(Hwnd(*memo), EM_SETSEL, 3, 3);
  Press(VK_RETURN);  // the program's: no line break
  EXPECT_TRUE(typed.empty());
  Type(L"!");
  takeReturn = false;
  Press(VK_RETURN);  // nobody's: a line break, which the program sees
  Press(VK_TAB);     // to the next control, not into the text
  EXPECT_EQ(typed, (std::vector<std::string>{"one!\ntwo", "one!\n\ntwo"}));
  EXPECT_NE(GetFocus(), Hwnd(*memo));
  Press(VK_ESCAPE);  // the view has no Cancel: it stays
  EXPECT_TRUE(IsWindowVisible(Hwnd(*view)));
}

TEST_F(Win32ControlsTest, TabGoesToTheNextControlToTypeIntoInTheOrderTheyWereAdded) {
  view->ShowModeless();
  ASSERT_TRUE(ServeUntil([&] { return GetForegroundWindow() == Hwnd(*view); }));
  list->Window->Focus();
  std::vector<HWND> focused;
  for (bool back : {false, false, false, false, true}) {
    Press(VK_TAB, false, back);
    focused.push_back(GetFocus());
  }
  // The status bar takes no focus, nor the read-only memo; the list follows
  // the drop-down, as added.
  EXPECT_EQ(focused,
            (std::vector<HWND>{Hwnd(*memo), Hwnd(*filter), Hwnd(*list), Hwnd(*memo), Hwnd(*list)}));
}

TEST_F(Win32ControlsTest, ADropDownAndAStatusBarShowWhatTheProgramSets) {
  filter->SetItems({"All", "Untranslated", kSword});
  filter->SetItemIndex(0);
  status->SetParts({250, 120, -1});
  status->SetText(0, "1 234 of 5 063 translated");
  status->SetText(2, kSword);
  std::vector<std::size_t> chosen;
  filter->OnSelect = [&](TComboBox& sender) { chosen.push_back(sender.ItemIndex()); };
  view->ShowModeless();
  Serve();
  HWND box = Hwnd(*filter);
  EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 3);
  wchar_t text[64] = {};
  SendMessageW(box, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::wstring(text), kSwordWide);
  EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);
  filter->SetItemIndex(1);
  view->Update(true);
  EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 1);
  filter->Window->Focus();
  Press(VK_DOWN);  // the user's
  EXPECT_EQ(chosen, (std::vector<std::size_t>{2}));

  HWND bar = Hwnd(*status);
  int edges[8] = {};
  EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)), 3);
  const int dpi = DpiOf(bar);  // the layout's widths, at the screen's dots per inch
  EXPECT_EQ(edges[0], MulDiv(250, dpi, 96));
  EXPECT_EQ(edges[1], MulDiv(370, dpi, 96));
  SendMessageW(bar, SB_GETTEXTW, 2, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::wstring(text), kSwordWide);
  status->SetText(1, "48 of 60 bytes");
  view->Update(true);
  SendMessageW(bar, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::wstring(text), L"48 of 60 bytes");
}

TEST_F(Win32ControlsTest, AControlHiddenBeforeItsFormShowsStaysHiddenTillShownAgain) {
  // Hidden while the form's window is made and brought up to date, unseen yet.
  original->SetVisible(false);
  Win32Ui().CreateWindows(*view);
  view->Update(true);
  view->ShowModeless();
  Serve();
  EXPECT_TRUE(IsWindowVisible(Hwnd(*memo)));
  EXPECT_FALSE(IsWindowVisible(Hwnd(*original)));
  original->SetVisible(true);
  view->Update(true);
  EXPECT_TRUE(IsWindowVisible(Hwnd(*original)));
  original->SetVisible(false);
  view->Update(true);
  EXPECT_FALSE(IsWindowVisible(Hwnd(*original)));
}

TEST_F(Win32ControlsTest, ADropDownsListIsAsWideAsItsWidestItem) {
  filter->SetItems({"All",
                    "Changed since \xD0\xB2\xD0\xB5\xD1\x80\xD1\x81\xD0\xB8\xD1\x8F "
                    "1.0\\a-table-of-a-long-name.cmp"});
  view->ShowModeless();
  Serve();
  HWND box = Hwnd(*filter);
  RECT frame{};
  GetWindowRect(box, &frame);
  const auto dropped = static_cast<int>(SendMessageW(box, CB_GETDROPPEDWIDTH, 0, 0));
  EXPECT_GT(dropped, frame.right - frame.left);
  // Items that fit: the list is the box's width.
  filter->SetItems({"All", "Fuzzy"});
  view->Update(true);
  EXPECT_EQ(static_cast<int>(SendMessageW(box, CB_GETDROPPEDWIDTH, 0, 0)),
            frame.right - frame.left);
}

// The left button pressed at `from`, the mouse moved to `to` in steps, and released.
void DragFromTo(POINT from, POINT to) {
  auto send = [](POINT at, DWORD button) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = at.x * 65536 / GetSystemMetrics(SM_CXSCREEN) + 1;
    input.mi.dy = at.y * 65536 / GetSystemMetrics(SM_CYSCREEN) + 1;
    input.mi.dwFlags = button | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    Serve();
  };
  send(from, 0);
  send(from, MOUSEEVENTF_LEFTDOWN);
  for (int step = 1; step <= 4; ++step) {
    send({from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4}, 0);
  }
  send(to, MOUSEEVENTF_LEFTUP);
}

TEST_F(Win32ControlsTest, ASplitterFollowsTheMouseThatDragsIt) {
  TSplitter& bar = view->Add<TSplitter>();
  bar.Place(4, 270, 400, 6);  // between the list and the pane
  std::vector<int> dragged;
  bar.OnDrag = [&](TSplitter&, int position) {
    dragged.push_back(position);
    bar.Place(4, position, 400, 6);
  };
  view->ShowModeless();
  ASSERT_TRUE(ServeUntil([&] { return GetForegroundWindow() == Hwnd(*view); }));
  const int dpi = DpiOf(Hwnd(*view));
  POINT from{100, MulDiv(273, dpi, 96)}, to{100, MulDiv(233, dpi, 96)};  // taken inside the bar
  ClientToScreen(Hwnd(*view), &from);
  ClientToScreen(Hwnd(*view), &to);
  DragFromTo(from, to);
  ASSERT_FALSE(dragged.empty());
  EXPECT_EQ(dragged.back(), 230);
  RECT box;
  GetWindowRect(Hwnd(bar), &box);
  MapWindowPoints(nullptr, Hwnd(*view), reinterpret_cast<POINT*>(&box), 2);
  EXPECT_EQ(box.top, MulDiv(230, dpi, 96));
  EXPECT_EQ(GetCapture(), nullptr);  // let go
}

TEST_F(Win32ControlsTest, MenuItemsAndTheSystemMenusItemAreTheSystemsMenus) {
  view->ShowModeless();
  Serve();
  HMENU bar = GetMenu(Hwnd(*view));
  ASSERT_NE(bar, nullptr);
  wchar_t text[64] = {};
  GetMenuStringW(bar, 0, text, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"&File");
  HMENU file = GetSubMenu(bar, 0);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  GetMenuStringW(file, 0, text, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"&Save\tCtrl+S");
  HMENU system = GetSystemMenu(Hwnd(*Applet), FALSE);
  int last = GetMenuItemCount(system) - 1;
  GetMenuStringW(system, static_cast<UINT>(last), text, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"Translation view\tF2");

  // What the menus send when an item is chosen.
  PostMessageW(Hwnd(*view), WM_COMMAND, GetMenuItemID(file, 0), 0);
  PostMessageW(Hwnd(*Applet), WM_SYSCOMMAND, GetMenuItemID(system, last), 0);
  Serve();
  EXPECT_EQ(events, (std::vector<std::string>{"save", "system item"}));

  TMenuItem& recent = view->Menus()[0]->Add("&1 " + kSword + ".cmp", nullptr);
  recent.SetChecked(true);
  view->Update(true);
  EXPECT_EQ(GetMenuItemCount(file), 4);
  GetMenuStringW(file, 3, text, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"&1 " + kSwordWide + L".cmp");
  EXPECT_NE(GetMenuState(file, 3, MF_BYPOSITION) & MF_CHECKED, 0u);
}

// A size given for a larger screen (or the layout's for 96 dots per inch, on
// a small screen of more), at a place remembered from another screen: the
// form shows within the screen's work area, laid out for the size it has.
TEST_F(Win32ControlsTest, AFormLargerThanTheScreenOrPlacedOffItShowsWithinTheWorkArea) {
  view->ClientWidth = 4000;
  view->ClientHeight = 3000;
  view->Left = -5000;
  view->Top = 9000;
  view->AtGivenPlace = true;
  view->ShowModeless();
  Serve();
  HWND hwnd = Hwnd(*view);
  RECT area{}, frame{}, client{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  GetWindowRect(hwnd, &frame);
  EXPECT_EQ(frame.left, area.left);
  EXPECT_EQ(frame.top, area.top);
  EXPECT_EQ(frame.right, area.right);
  EXPECT_EQ(frame.bottom, area.bottom);
  GetClientRect(hwnd, &client);
  const int dpi = DpiOf(hwnd);
  EXPECT_EQ(view->ClientWidth, MulDiv(client.right, 96, dpi));
  RECT bar;
  GetWindowRect(Hwnd(*status), &bar);
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_NEAR(bar.bottom, client.bottom, 1);

  // One that fits, placed partly off the screen's right edge, moves onto it whole.
  ShowWindow(hwnd, SW_HIDE);
  SetWindowPos(hwnd, nullptr, area.right - 100, area.top + 10, 600, 400, SWP_NOZORDER);
  RECT before{};
  GetWindowRect(hwnd, &before);
  view->ShowModeless();
  Serve();
  GetWindowRect(hwnd, &frame);
  EXPECT_EQ(frame.right, area.right);
  EXPECT_EQ(frame.right - frame.left, before.right - before.left);
  EXPECT_EQ(frame.top, area.top + 10);
  EXPECT_EQ(frame.bottom - frame.top, before.bottom - before.top);
}

TEST_F(Win32ControlsTest, AFormBesideTheMainWindowResizesClosesAndLeavesTheMainWindow) {
  int shown = 0;
  view->OnShown = [&] { ++shown; };
  list->SetRowCount(5063);
  list->SelectOnly(2);
  original->SetText("The blade of the northern kings, " + kSword + ", forged in the old days");
  memo->SetText(kSword +
                " \xD1\x81\xD0\xB5\xD0\xB2\xD0\xB5\xD1\x80\xD0\xBD\xD1\x8B\xD1\x85 "
                "\xD0\xBA\xD0\xBE\xD1\x80\xD0\xBE\xD0\xBB\xD0\xB5\xD0\xB9");
  filter->SetItems({"All", "Untranslated", "Fuzzy"});
  filter->SetItemIndex(1);
  status->SetParts({250, 120, -1});
  status->SetText(0, "1 234 of 5 063 translated");
  status->SetText(1, "48 of 60 bytes");
  view->ShowModeless();
  Serve();
  HWND hwnd = Hwnd(*view);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(IsWindowEnabled(Hwnd(*Applet)));
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), nullptr);  // a top-level window of its own
  EXPECT_EQ(GetFocus(), Hwnd(*list));
  EXPECT_EQ(shown, 1);
  view->Utf8Caption = true;  // a file's name, which the ANSI code page cannot spell
  view->SetCaption("\xCE\xBB\xCE\xAD\xCE\xBE\xCE\xB5\xCE\xB9\xCF\x82.cmp - " + kSword);
  view->Update(true);
  EXPECT_EQ(WindowText(hwnd), L"\x03BB\x03AD\x03BE\x03B5\x03B9\x03C2.cmp - " + kSwordWide);
  EXPECT_EQ(WindowText(Hwnd(*Applet)), L"main");

  Screenshot(hwnd, "win32-controls-first");
  SetWindowPos(hwnd, nullptr, 0, 0, 900, 640, SWP_NOZORDER);
  Serve();
  RECT client;
  GetClientRect(hwnd, &client);
  const int dpi = DpiOf(hwnd);  // the layout's lengths, shown at the screen's dots per inch
  EXPECT_EQ(view->ClientWidth, MulDiv(client.right, 96, dpi));
  EXPECT_EQ(view->ClientHeight, MulDiv(client.bottom, 96, dpi));
  RECT bar;
  GetWindowRect(Hwnd(*status), &bar);
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&bar), 2);
  // Laid out by the form for its new size (to a pixel: the layout's lengths are rounded).
  EXPECT_NEAR(bar.bottom, client.bottom, 1);
  EXPECT_NEAR(bar.right, client.right, 1);
  Screenshot(hwnd, "win32-controls");

  int restoredWidth = view->ClientWidth;
  ShowWindow(hwnd, SW_MAXIMIZE);
  Serve();
  EXPECT_TRUE(view->Maximized);
  EXPECT_EQ(view->ClientWidth, restoredWidth);  // what is remembered: the restored size
  ShowWindow(hwnd, SW_RESTORE);
  Serve();
  EXPECT_FALSE(view->Maximized);

  SetWindowPos(hwnd, nullptr, 10, 10, 50, 50, SWP_NOZORDER);  // below its least size
  Serve();
  GetClientRect(hwnd, &client);
  EXPECT_GE(client.right, MulDiv(300, dpi, 96));
  EXPECT_EQ(view->Left, 10);

  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  Serve();
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_FALSE(view->Visible());
  EXPECT_TRUE(IsWindowVisible(Hwnd(*Applet)));
  MSG quit;
  EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));  // the run goes on
  EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
  view->ShowModeless();
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(shown, 1);
}

// The main window, the view and a dialog shown modally over the view; and
// whether the first two took input while it was up.
std::vector<HWND> modalWindows;
std::vector<bool> enabledInModal;

void CALLBACK LookDuringModal(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  enabledInModal = {IsWindowEnabled(modalWindows[0]) != FALSE,
                    IsWindowEnabled(modalWindows[1]) != FALSE};
  PostMessageW(modalWindows[2], WM_CLOSE, 0, 0);
}

TEST_F(Win32ControlsTest, AModalDialogDisablesEveryOtherWindowOfTheProgram) {
  view->ShowModeless();
  Serve();
  TForm dialog("dialog");
  dialog.IsDialog = true;
  dialog.ClientWidth = 200;
  dialog.ClientHeight = 100;
  Win32Ui().CreateWindows(dialog);
  modalWindows = {Hwnd(*Applet), Hwnd(*view), Hwnd(dialog)};
  enabledInModal.clear();
  SetTimer(nullptr, 0, 50, LookDuringModal);
  dialog.ShowModal(*view);
  EXPECT_EQ(enabledInModal, (std::vector<bool>{false, false}));
  EXPECT_EQ(GetWindow(Hwnd(dialog), GW_OWNER), Hwnd(*view));
  EXPECT_TRUE(IsWindowEnabled(Hwnd(*Applet)));
  EXPECT_TRUE(IsWindowEnabled(Hwnd(*view)));
}

}  // namespace
