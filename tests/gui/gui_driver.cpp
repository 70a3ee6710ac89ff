// Drives the real kmtools.exe through its window and the system's file dialogs,
// as a translator would: finds windows by caption and title, clicks buttons,
// types file names, reads the list. Run under Wine with a virtual desktop:
//   kmtools_gui_driver PATH\kmtools.exe WORKDIR SCREENSHOT-REQUEST
// Prints one line per check and exits with the number of failed checks.
#include <windows.h>
// clang-format off
#include <aclapi.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/wide.h"
#include "stringtable/reader.h"
#include "support/cmp_builder.h"
#include "support/game_strings.h"
#include "support/game_table.h"
#include "support/planted_faults.h"
#include "support/sample_tables.h"
#include "support/win32_input.h"
#include "translation/view_lines.h"

namespace {

const char* const kCaption = "Orlent's Kelmaris Translation Tool";
const char* const kOpenTitle = "\xCE\xF2\xEA\xF0\xFB\xF2\xFC \xF4\xE0\xE9\xEB...";
const char* const kSaveTitle = "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xF4\xE0\xE9\xEB...";
const char* const kImportTitle =
    "\xC8\xEC\xEF\xEE\xF0\xF2\xE8\xF0\xEE\xE2\xE0\xF2\xFC \xF1\xF2\xF0\xEE\xEA\xE8 \xE8\xE7...";
const char* const kExportTitle =
    "\xDD\xEA\xF1\xEF\xEE\xF0\xF2\xE8\xF0\xEE\xE2\xE0\xF2\xFC \xF1\xF2\xF0\xEE\xEA\xE8 \xE2...";
// λέξεις-itemgen.cmp and café.cmp: neither can be spelt in the ANSI code page.
const char* const kGreekName = "\xCE\xBB\xCE\xAD\xCE\xBE\xCE\xB5\xCE\xB9\xCF\x82-itemgen.cmp";
const char* const kAccentedName = "caf\xC3\xA9.cmp";
constexpr int kFileNameCombo = 0x47C;
constexpr int kFilterCombo = 0x470;
constexpr int kFileNameEdit = 0x480;

int failures = 0;
int passes = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what.c_str());
  std::fflush(stdout);
  (ok ? passes : failures)++;
}

// Polls `found` every 50 ms for up to `seconds`.
template <class T>
T WaitFor(const std::function<T()>& found, double seconds = 30) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (T value = found()) return value;
    Sleep(50);
  }
  return T{};
}

// A window's text as UTF-8: names outside the ANSI code page come through whole.
std::string TextOf(HWND hwnd) {
  wchar_t text[16384] = {};
  SendMessageW(hwnd, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  return platform::Utf8(text);
}

// One of the program's ANSI texts as UTF-8, as the system shows it.
std::string Shown(const char* ansi) { return platform::Utf8(platform::Wide(ansi, CP_ACP)); }

struct Search {
  DWORD process;
  std::string title;
  HWND exclude;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND hwnd, LPARAM data) {
  auto& s = *reinterpret_cast<Search*>(data);
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == s.process && hwnd != s.exclude && std::string(cls) == "#32770" &&
      IsWindowVisible(hwnd) && TextOf(hwnd) == s.title) {
    s.found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// A visible dialog-class window of the program with this title (ANSI).
HWND FindDialog(DWORD process, const std::string& title, HWND exclude = nullptr) {
  Search search{process, Shown(title.c_str()), exclude, nullptr};
  EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Clicks the left mouse button `count` times at `at`, over `hwnd`, as a user
// does: the pointer moves there first, and every press and release is there.
void MouseClicks(HWND hwnd, POINT at, int count) {
  SetForegroundWindow(GetAncestor(hwnd, GA_ROOT));
  SetCursorPos(at.x, at.y);
  WaitFor<bool>(
      [&] {
        POINT now{};
        GetCursorPos(&now);
        return now.x == at.x && now.y == at.y && WindowFromPoint(at) == hwnd;
      },
      5);
  SendMouseClicks(at, count);
}

// Waits until `hwnd` is gone or hidden.
void WaitGone(HWND hwnd) {
  WaitFor<bool>([&] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); });
}

class Program {
 public:
  // Starts `exe`, with `argument` on its command line when given.
  explicit Program(const std::string& exe, const std::string& argument = "")
      : Program(exe, argument.empty() ? std::vector<std::string>{}
                                      : std::vector<std::string>{argument}) {}
  // Starts `exe` with `arguments` on its command line, each quoted.
  Program(const std::string& exe, const std::vector<std::string>& arguments) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + platform::Wide(exe) + L"\"";
    for (const std::string& argument : arguments) {
      command += L" \"" + platform::Wide(argument) + L"\"";
    }
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
      std::printf("cannot start %s: system error %lu\n", exe.c_str(), GetLastError());
      return;
    }
    // The window exists, hidden, while it is being built; it shows when the run loop starts.
    window_ = WaitFor<HWND>(
        [] {
          HWND found = FindWindowA("KmtoolsForm", kCaption);
          return found != nullptr && IsWindowVisible(found) ? found : nullptr;
        },
        60);
    if (window_ != nullptr) {
      Idle();
    } else {
      DWORD code = 0;
      GetExitCodeProcess(process_.hProcess, &code);
      std::printf("%s shows no window: %s\n", exe.c_str(),
                  code == STILL_ACTIVE ? "it still runs"
                                       : ("it ended with " + std::to_string(code)).c_str());
    }
  }
  ~Program() {
    if (process_.hProcess == nullptr) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);  // only the process this driver started
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  HWND Window() const { return window_; }
  DWORD Id() const { return process_.dwProcessId; }
  HWND Control(const char* cls, const char* caption) const {
    return FindWindowExA(window_, nullptr, cls, caption);
  }
  HWND List() const { return Control("ListBox", nullptr); }
  HWND Progress() const { return Control("msctls_progress32", nullptr); }

  void Click(const char* button) const { PostMessageA(Control("Button", button), BM_CLICK, 0, 0); }
  // Returns once the program takes messages again: its command has ended, or
  // it waits in a modal dialog.
  bool Idle(UINT milliseconds = 60000) const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, milliseconds, &result) != 0;
  }
  // Waits for the process to end and returns its exit code, or -1.
  long Exit(DWORD milliseconds = 20000) const {
    if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<long>(code);
  }

  // The list's lines, in the ANSI code page. Across processes Wine passes the
  // text as UTF-16 whatever the call, so ask for that and convert.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    LRESULT count = SendMessageA(List(), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      auto length = static_cast<int>(SendMessageW(List(), LB_GETTEXTLEN, i, 0));
      std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
      length = static_cast<int>(
          SendMessageW(List(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide.data())));
      std::string text(static_cast<std::size_t>(length) * 2, '\0');
      int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, text.data(),
                                      static_cast<int>(text.size()), nullptr, nullptr);
      text.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
      lines.push_back(text);
    }
    return lines;
  }

  // Answers the file dialog titled `title`: optionally picks a filter (0-based),
  // types `path` and confirms. Returns the name the dialog proposed.
  // `confirmedAt`, when given, receives the moment OK was pressed.
  std::string AnswerFileDialog(const char* title, const std::string& path, int filter = -1,
                               LARGE_INTEGER* confirmedAt = nullptr) const {
    HWND dialog = WaitFor<HWND>([&] { return FindDialog(Id(), title); });
    if (dialog == nullptr) return "(no dialog)";
    // The name is typed in a drop-down, or, in a dialog with controls of the
    // program's own (the Open dialog's code page), in a box.
    HWND combo = GetDlgItem(dialog, kFileNameCombo);
    HWND edit = combo != nullptr ? FindWindowExA(combo, nullptr, "Edit", nullptr)
                                 : GetDlgItem(dialog, kFileNameEdit);
    if (edit == nullptr) edit = combo;
    std::string proposed = TextOf(edit);
    if (filter >= 0) {
      HWND filters = GetDlgItem(dialog, kFilterCombo);
      SendMessageA(filters, CB_SETCURSEL, filter, 0);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kFilterCombo, CBN_SELENDOK),
                   reinterpret_cast<LPARAM>(filters));
    }
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(platform::Wide(path).c_str()));
    if (confirmedAt != nullptr) QueryPerformanceCounter(confirmedAt);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    WaitFor<bool>([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    return proposed;
  }

  // A dialog of the program's own, a form with this caption, once it shows.
  HWND WaitForForm(const std::string& caption, double seconds = 30) const {
    return WaitFor<HWND>(
        [&] {
          HWND found = FindWindowA("KmtoolsForm", caption.c_str());
          return found != nullptr && IsWindowVisible(found) ? found : nullptr;
        },
        seconds);
  }
  // The n-th child of `parent` of class `cls`, from 0.
  static HWND Child(HWND parent, const char* cls, int n = 0) {
    HWND child = nullptr;
    do child = FindWindowExA(parent, child, cls, nullptr);
    while (child != nullptr && n-- > 0);
    return child;
  }
  // Double-clicks line `line` of the list with the mouse, as a user does.
  void DoubleClickLine(int line) const {
    SendMessageA(List(), LB_SETTOPINDEX, line, 0);
    Idle();
    RECT item{};
    SendMessageA(List(), LB_GETITEMRECT, line, reinterpret_cast<LPARAM>(&item));
    POINT at{item.left + 20, (item.top + item.bottom) / 2};
    ClientToScreen(List(), &at);
    MouseClicks(List(), at, 2);
  }
  // Double-clicks line `line`, gives its edit dialog (`caption`) the text
  // `text` and takes it with Enter: false when no such dialog came.
  bool EditLine(int line, const std::string& caption, const wchar_t* text) const {
    DoubleClickLine(line);
    HWND dialog = WaitForForm(caption);
    if (dialog == nullptr) return false;
    SendMessageW(Child(dialog, "Edit", 1), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    Press(dialog, VK_RETURN);
    WaitGone(dialog);
    Idle();
    return true;
  }
  // Presses `key` on the keyboard, with Ctrl, Shift or Alt held when asked,
  // in the window `to`, brought to the front first.
  static void Press(HWND to, WORD key, bool ctrl = false, bool shift = false, bool alt = false) {
    SetForegroundWindow(to);
    // The window comes to the front when the X server says so: on a loaded
    // machine keys sent at once would go to the window before it.
    const HWND top = GetAncestor(to, GA_ROOT);
    WaitFor<bool>([&] { return GetForegroundWindow() == top; }, 5);
    SendKeyPress(key, ctrl, shift, alt);
  }
  // The window of the program's that has the keyboard focus.
  HWND Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info);
    return info.hwndFocus;
  }
  // The list's current line and whether it alone is selected.
  int Current() const { return static_cast<int>(SendMessageA(List(), LB_GETCARETINDEX, 0, 0)); }
  int SelectedCount() const { return static_cast<int>(SendMessageA(List(), LB_GETSELCOUNT, 0, 0)); }

  // Closes the program's message box (titled with its caption) and returns its text, UTF-8.
  std::string AnswerMessageBox(int button = IDOK) const {
    HWND box = WaitFor<HWND>([&] { return FindDialog(Id(), kCaption); });
    if (box == nullptr) return "(no message box)";
    std::string text = TextOf(GetDlgItem(box, 0xFFFF));
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    WaitFor<bool>([&] { return !IsWindow(box); });
    return text;
  }

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// Asks the script that started the driver for a screenshot NAME.png of the
// window, as the X server shows it, frame included: writes the name and the
// window's rectangle to REQUEST and waits until REQUEST.done appears.
bool Screenshot(HWND window, const std::string& request, const std::string& name) {
  RECT r;
  GetWindowRect(window, &r);
  std::string geometry = name + " " + std::to_string(r.right - r.left) + "x" +
                         std::to_string(r.bottom - r.top) + "+" + std::to_string(r.left) + "+" +
                         std::to_string(r.top) + "\n";
  try {
    platform::ReplaceFileContents(request, geometry);
  } catch (const platform::FileError&) {
    return false;
  }
  bool done = WaitFor<bool>([&] { return platform::FileExists(request + ".done"); });
  DeleteFileW(platform::Wide(request).c_str());
  DeleteFileW(platform::Wide(request + ".done").c_str());
  return done;
}

// The window as laid out: fixed size, centred, controls in place.
void CheckWindowShape(const Program& program) {
  HWND window = program.Window();
  LONG style = GetWindowLongA(window, GWL_STYLE);
  Check((style & (WS_MAXIMIZEBOX | WS_THICKFRAME)) == 0 &&
            (style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX)) ==
                (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
        "caption, system menu and minimise box; no maximise box, no sizing border");
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  Check(r.left == (GetSystemMetrics(SM_CXSCREEN) - w) >> 1 &&
            r.top == (GetSystemMetrics(SM_CYSCREEN) - h) >> 1,
        "the window is centred on the screen");

  RECT client;
  GetClientRect(window, &client);
  Check(client.right >= 417 && client.bottom >= 304, "the client area is at least 417 by 304");
  RECT list;
  GetWindowRect(program.List(), &list);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&list), 2);
  Check(list.left == 8 && list.top == 16 && list.right - list.left == 401 &&
            list.bottom - list.top == 208,
        "the list stands at 8,16 and is 401 by 208");

  auto hit = [&](int x, int y) { return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
  Check(hit(r.right - 1, (r.top + r.bottom) / 2) == HTBORDER &&
            hit(r.right - 1, r.bottom - 1) == HTBORDER && hit(r.left, r.top) == HTBORDER,
        "edges and corners offer no sizing");
  SendMessageA(window, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(r.left + 50, r.top + 5));
  program.Idle();
  Check(!IsZoomed(window), "a double click on the caption does not maximise");
  ShowWindow(window, SW_MINIMIZE);
  program.Idle();
  bool minimised = IsIconic(window) != 0;
  ShowWindow(window, SW_RESTORE);
  program.Idle();
  RECT restored;
  GetWindowRect(window, &restored);
  Check(minimised && !IsIconic(window) && EqualRect(&r, &restored) != 0,
        "it minimises and comes back as it was");
}

// "the lines" or what differs, for the check's message.
std::string Compare(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  if (got.size() != want.size()) {
    return std::to_string(got.size()) + " lines for " + std::to_string(want.size());
  }
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] != want[i]) return "line " + std::to_string(i + 1) + " is '" + got[i] + "'";
  }
  return "the lines";
}

std::vector<std::string> TextsIn(const std::string& path, std::uint32_t count) {
  return ::TextsIn(platform::ReadWholeFile(path), count);
}

// Times Open and Save of a treasure-sized table, from the dialog's OK to the
// command's end, and prints the figures.
int Bench(const std::string& exe, const std::string& work) {
  SampleTable treasure = MakeSampleTable(5063, 23);
  platform::ReplaceFileContents(work + "treasure.cmp", treasure.bytes);
  Program program(exe);
  if (program.Window() == nullptr) return 1;
  auto timed = [&](const char* button, const char* title, const std::string& path) {
    LARGE_INTEGER start{}, end{}, frequency{};
    QueryPerformanceFrequency(&frequency);
    program.Click(button);
    program.AnswerFileDialog(title, path, -1, &start);
    program.Idle(900000);
    QueryPerformanceCounter(&end);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
  };
  double open = timed("Open file", kOpenTitle, work + "treasure.cmp");
  bool listed = program.Lines() == treasure.Texts();
  double save = timed("Save file", kSaveTitle, work + "saved.cmp");
  std::printf("open treasure.cmp (5063 lines%s): %.0f ms\nsave: %.0f ms\n",
              listed ? "" : ", LIST WRONG", open, save);
  program.Click("Exit");
  program.Exit();
  return listed ? 0 : 1;
}

// Puts `text` on the clipboard, as a copy in another program does.
bool CopyToClipboard(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  bool copied = false;
  if (memory != nullptr) {
    auto* to = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, to);
    GlobalUnlock(memory);
    copied = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!copied) GlobalFree(memory);
  }
  CloseClipboard();
  return copied;
}

// Clicks the middle of `hwnd` with the left mouse button, as a user does.
void ClickWithTheMouse(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  MouseClicks(hwnd, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, 1);
}

std::string CaptionOf(HWND hwnd) {
  char text[256] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// Its Cyrillic letters lower-cased, as Windows-1251 has them.
std::string Lowered(std::string text) {
  for (char& c : text) {
    auto b = static_cast<unsigned char>(c);
    if ((b >= 0xC0 && b <= 0xDF) || (b >= 'A' && b <= 'Z')) c = static_cast<char>(b + 0x20);
    if (b == 0xA8) c = '\xB8';
  }
  return text;
}

// The whole file at `path`, or nothing when there is none.
std::string FileBytes(const std::string& path) {
  return platform::FileExists(path) ? std::string(platform::ReadWholeFile(path).View()) : "";
}

// Once a table is saved as `saved`, holding `expected`: an edit of line 4,
// then Ctrl+S writes that file again with no dialog; Ctrl+Shift+S is Save as,
// its dialog proposing the file saved last.
void CheckCtrlSWritesTheSavedFile(const Program& program, const std::string& saved,
                                  const SampleTable& table, std::vector<std::string>& expected) {
  if (!program.EditLine(3, "Edit string 4 of 351", L"\u0429\u0438\u0442")) return;
  expected[3] = "\xD9\xE8\xF2";  // "Щит" in Windows-1251
  Program::Press(program.Window(), 'S', true);
  bool written = WaitFor<bool>([&] { return FileBytes(saved) == table.WithTexts(expected); }, 10);
  program.Idle();
  Check(written && FindDialog(program.Id(), kSaveTitle) == nullptr &&
            FindDialog(program.Id(), kCaption) == nullptr,
        "after a save and an edit, Ctrl+S writes the saved file again, with no dialog: "
        "records 3 and 4 translated");

  Program::Press(program.Window(), 'S', true, true);
  HWND save = WaitFor<HWND>([&] { return FindDialog(program.Id(), kSaveTitle); }, 10);
  HWND combo = save != nullptr ? GetDlgItem(save, kFileNameCombo) : nullptr;
  HWND edit = combo != nullptr ? FindWindowExA(combo, nullptr, "Edit", nullptr) : nullptr;
  std::string proposed = edit != nullptr ? TextOf(edit) : combo != nullptr ? TextOf(combo) : "";
  if (save != nullptr) PostMessageA(save, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  WaitGone(save);
  program.Idle();
  Check(
      save != nullptr && proposed == "edited.cmp" && FileBytes(saved) == table.WithTexts(expected),
      "Ctrl+Shift+S is Save as: the Save dialog, proposing the file saved last: " + proposed);
}

// Translating in the window itself: a file named on the command line, the edit
// dialog, a refused character, Next untranslated, Find, Tab, and the question
// before unsaved edits are dropped, with each of its answers.
void CheckTranslating(const std::string& exe, const std::string& work, const std::string& request) {
  SampleTable table = MakeSampleTable(351, 71);
  const std::string path = work + "edit-itemgen.cmp";
  platform::ReplaceFileContents(path, table.bytes);
  const std::string perevod = "\xCF\xE5\xF0\xE5\xE2\xEE\xE4";  // "Перевод" in Windows-1251
  {
    Program program(exe, path);
    Check(program.Lines() == table.Texts(), "kmtools.exe PATH opens PATH as Open file does: " +
                                                Compare(program.Lines(), table.Texts()));

    program.DoubleClickLine(2);
    HWND dialog = program.WaitForForm("Edit string 3 of 351");
    Check(dialog != nullptr, "a double click on line 3 opens \"Edit string 3 of 351\"");
    if (dialog == nullptr) return;
    HWND original = Program::Child(dialog, "Edit", 0),
         translation = Program::Child(dialog, "Edit", 1);
    auto selection = static_cast<DWORD>(SendMessageW(translation, EM_GETSEL, 0, 0));
    DWORD from = LOWORD(selection), to = HIWORD(selection);
    Check(TextOf(original) == Shown(table.Texts()[2].c_str()) &&
              TextOf(translation) == TextOf(original) && program.Focus() == translation &&
              from == 0 &&
              to == static_cast<DWORD>(SendMessageW(translation, WM_GETTEXTLENGTH, 0, 0)),
          "it shows the original over the translation, focused, all of it selected");
    RECT main, box;
    GetWindowRect(program.Window(), &main);
    GetWindowRect(dialog, &box);
    Check(std::abs((main.left + main.right) - (box.left + box.right)) <= 1 &&
              std::abs((main.top + main.bottom) - (box.top + box.bottom)) <= 1 &&
              !IsWindowEnabled(program.Window()),
          "the dialog is modal, centred on the main window");
    SendMessageW(translation, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"\u041F\u0435\u0440\u0435\u0432\u043E\u0434"));
    Check(Screenshot(dialog, request, "kmtools-edit"),
          "a screenshot of the edit dialog is written");
    Program::Press(dialog, VK_RETURN);
    WaitGone(dialog);
    program.Idle();
    Check(program.Lines()[2] == perevod && program.Current() == 2 && program.SelectedCount() == 1,
          "Enter takes the Cyrillic translation into line 3, which stays selected");

    program.DoubleClickLine(3);
    dialog = program.WaitForForm("Edit string 4 of 351");
    SendMessageW(Program::Child(dialog, "Edit", 1), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"snow \u2603"));
    Program::Press(dialog, VK_RETURN);
    std::string message = program.AnswerMessageBox();
    Check(
        message == "The translation holds '\xE2\x98\x83' (U+2603), which Windows-1251 cannot hold.",
        "a character the code page cannot hold is refused, naming it: " + message);
    Check(IsWindowVisible(dialog) != 0, "and the dialog stays open");
    // Ctrl+A, Ctrl+V of two lines: refused, naming the line break, the box as it was.
    HWND typed = Program::Child(dialog, "Edit", 1);
    std::string boxText = TextOf(typed);
    Check(CopyToClipboard(L"\u0421\u0435\u0440\u0435\u0431\u0440\u044F\u043D\u043E\u0435 "
                          L"\u043A\u043E\u043F\u044C\u0451\r\n"
                          L"\u041A\u0435\u043B\u044C\u043C\u0430\u0440\u0438\u0441\u0430"),
          "two lines are copied to the clipboard");
    Program::Press(typed, 'A', true);
    Program::Press(typed, 'V', true);
    HWND refusal = WaitFor<HWND>([&] { return FindDialog(program.Id(), kCaption); }, 10);
    Check(refusal != nullptr && Screenshot(refusal, request, "kmtools-paste-refused"),
          "a screenshot of the refused paste is written");
    message = program.AnswerMessageBox();
    Check(message ==
              "The pasted text holds a line break (U+000D), which no string record can hold: it "
              "is not pasted.",
          "a pasted line break is refused, naming it: " + message);
    Check(IsWindowVisible(dialog) != 0 && TextOf(typed) == boxText,
          "and the dialog stays open, the text in the box as it was: " + TextOf(typed));
    Program::Press(dialog, VK_ESCAPE);
    WaitGone(dialog);
    program.Idle();
    Check(program.Lines()[3] == table.Texts()[3], "Esc leaves the line unchanged");

    Program::Press(program.Window(), 'S', true);
    std::string proposed = program.AnswerFileDialog(kSaveTitle, work + "edited.cmp");
    program.Idle();
    Check(proposed == "edit-itemgen.translated.cmp",
          "Ctrl+S before any save is Save file, its dialog proposing a translation beside the "
          "opened file: " +
              proposed);
    std::vector<std::string> expected = table.Texts();
    expected[2] = perevod;
    Check(FileBytes(work + "edited.cmp") == table.WithTexts(expected),
          "Ctrl+S saves a table that differs from the original in record 3 alone");
    CheckCtrlSWritesTheSavedFile(program, work + "edited.cmp", table, expected);

    // Next untranslated: Ctrl+U from line 4, then Ctrl+Enter line by line.
    // Line 4 is the current one (the one saved with Ctrl+S): the next untranslated are 5, 6, 7.
    Program::Press(program.Window(), 'U', true);
    dialog = program.WaitForForm("Edit string 5 of 351");
    Check(dialog != nullptr, "Ctrl+U opens the next untranslated line after the current one");
    if (dialog == nullptr) return;
    std::vector<std::string> captions{CaptionOf(dialog)};
    for (int k = 0; k < 2; ++k) {
      Program::Press(dialog, VK_RETURN, true);
      WaitFor<bool>([&] { return CaptionOf(dialog) != captions.back(); }, 10);
      captions.push_back(CaptionOf(dialog));
    }
    Check(captions == std::vector<std::string>{"Edit string 5 of 351", "Edit string 6 of 351",
                                               "Edit string 7 of 351"},
          "and Ctrl+Enter walks the untranslated lines in order: " + captions.back());
    // The button itself: a click with the mouse, and Space once Tab has reached it.
    HWND next = FindWindowExA(dialog, nullptr, "Button", "Next untranslated");
    ClickWithTheMouse(next);
    WaitFor<bool>([&] { return CaptionOf(dialog) != captions.back(); }, 10);
    captions.push_back(CaptionOf(dialog));
    Check(captions.back() == "Edit string 8 of 351",
          "a mouse click on Next untranslated goes on to the next: " + captions.back());
    Program::Press(dialog, VK_TAB);
    WaitFor<bool>([&] { return program.Focus() == next; }, 5);
    Program::Press(dialog, VK_SPACE);
    WaitFor<bool>([&] { return CaptionOf(dialog) != captions.back(); }, 10);
    captions.push_back(CaptionOf(dialog));
    Check(captions.back() == "Edit string 9 of 351", "and so does Space on it: " + captions.back());
    Program::Press(dialog, VK_ESCAPE);
    WaitGone(dialog);
    program.Idle();

    // Find a Cyrillic word in the other case: the first line after the current one.
    const std::string mech = "\xEC\xE5\xF7";  // "меч"
    std::vector<std::string> lines = program.Lines();
    int want = -1;
    for (std::size_t k = 1; k <= lines.size() && want < 0; ++k) {
      std::size_t i = (static_cast<std::size_t>(program.Current()) + k) % lines.size();
      if (Lowered(lines[i]).find(mech) != std::string::npos ||
          Lowered(table.Texts()[i]).find(mech) != std::string::npos) {
        want = static_cast<int>(i);
      }
    }
    Program::Press(program.Window(), 'F', true);
    HWND find = program.WaitForForm("Find");
    Check(find != nullptr, "Ctrl+F opens \"Find\"");
    if (find == nullptr) return;
    Check(Screenshot(find, request, "kmtools-find"), "a screenshot of the Find dialog is written");
    SendMessageW(Program::Child(find, "Edit"), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"\u043C\u0435\u0447"));
    Program::Press(find, VK_RETURN);
    WaitFor<bool>([&] { return program.Current() == want; }, 10);
    Check(want >= 0 && program.Current() == want && program.SelectedCount() == 1,
          "Find next selects the next line holding \"\xD0\x9C\xD0\xB5\xD1\x87\" in either case, "
          "alone: line " +
              std::to_string(program.Current() + 1));
    Program::Press(find, VK_ESCAPE);
    WaitGone(find);
    program.Idle();

    // Tab moves the focus from the list to the buttons, Shift+Tab back.
    HWND before = program.Focus();
    Program::Press(program.Window(), VK_TAB);
    program.Idle();
    HWND after =
        WaitFor<HWND>([&] { return program.Focus() != before ? program.Focus() : nullptr; }, 5);
    Program::Press(program.Window(), VK_TAB, false, true);
    program.Idle();
    WaitFor<bool>([&] { return program.Focus() == before; }, 5);
    char cls[32] = {};
    GetClassNameA(after, cls, sizeof cls);
    Check(before == program.List() && lstrcmpiA(cls, "Button") == 0 && program.Focus() == before,
          "Tab and Shift+Tab move the focus between the list and the buttons: " + std::string(cls));

    // Edits no Save has written: Cancel stays, No goes on.
    // Saved as edited.cmp above: the question names it, as Yes would propose it.
    program.Click("Open file");
    message = program.AnswerMessageBox(IDCANCEL);
    Check(message == "Save changes to edited.cmp?", "Open file first asks: " + message);
    Check(WaitFor<HWND>([&] { return FindDialog(program.Id(), kOpenTitle); }, 2) == nullptr,
          "and Cancel stays, with no Open dialog");
    program.Click("Exit");
    message = program.AnswerMessageBox(IDNO);
    Check(message == "Save changes to edited.cmp?" && program.Exit() == 0,
          "Exit asks too, and No ends the program without saving");
  }
  {
    // Yes saves as Save file does, then the close box goes on.
    Program program(exe, path);
    if (!program.EditLine(0, "Edit string 1 of 351",
                          L"\u041F\u0435\u0440\u0435\u0432\u043E\u0434")) {
      return;
    }
    // An import that would replace the edit asks first; No changes nothing.
    platform::ReplaceFileContents(work + "edit-lines.txt", CrLfLines(table.Texts()));
    program.Click("Import strings");
    program.AnswerFileDialog(kImportTitle, work + "edit-lines.txt", 0);
    std::string question = program.AnswerMessageBox(IDNO);
    program.Idle();
    Check(question == "Import replaces 1 line you edited. Go on?" && program.Lines()[0] == perevod,
          "Import asks before it replaces an edit, and No keeps it: " + question);
    PostMessageA(program.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    std::string message = program.AnswerMessageBox(IDYES);
    program.AnswerFileDialog(kSaveTitle, work + "yes.cmp");
    Check(program.Exit() == 0 && platform::FileExists(work + "yes.cmp") &&
              TextsIn(work + "yes.cmp", 351)[0] == perevod,
          "the close box asks, and Yes saves before the program ends: " + message);
  }
}

// Save file, Ctrl+S and Ctrl+Shift+S with no table open, before anything and after an
// import into the empty window: a message, no Save dialog, nothing written.
void CheckSaveWithNothingOpen(const std::string& exe, const std::string& work) {
  const std::string target = work + "itemgen.cmp";
  const std::string bytes(platform::ReadWholeFile(target).View());
  Program program(exe);
  const char* const ways[] = {"Save file", "Ctrl+S", "Ctrl+Shift+S"};
  for (int attempt = 0; attempt < 6; ++attempt) {
    const bool imported = attempt >= 3;
    const int way = attempt % 3;
    if (attempt == 3) {
      program.Click("Import strings");
      program.AnswerFileDialog(kImportTitle, work + "translated.txt", 0);
      program.AnswerMessageBox();  // "... has 351 lines for 0 string records ..."
      program.Idle();
    }
    if (way == 0) {
      program.Click("Save file");
    } else {
      Program::Press(program.Window(), 'S', true, way == 2);
    }
    HWND box = WaitFor<HWND>([&] { return FindDialog(program.Id(), kCaption); }, 10);
    bool noDialog = FindDialog(program.Id(), kSaveTitle) == nullptr;
    std::string message = box != nullptr ? program.AnswerMessageBox() : "(no message box)";
    program.Idle();
    Check(message ==
                  "A .cmp file must be opened first: Save file writes the opened table with the "
                  "list's lines as its texts." &&
              noDialog && platform::ReadWholeFile(target) == bytes,
          std::string(ways[way]) + (imported ? " after an import" : "") +
              " with no table open says so, shows no Save dialog and writes nothing: " + message);
  }
  program.Click("Exit");
  program.Exit();
}

// Checks that the program's message box, once it shows, fits the screen
// with its button `button` on it, has it photographed as `shot`, and answers
// it with that button: returns its text.
std::string AnswerABoxThatFits(const Program& program, const std::string& what, const char* shot,
                               int button, const std::string& request) {
  HWND box = WaitFor<HWND>([&] { return FindDialog(program.Id(), kCaption); });
  if (box == nullptr) return "(no message box)";
  RECT r, pressed;
  GetWindowRect(box, &r);
  GetWindowRect(GetDlgItem(box, button), &pressed);
  Check(r.top >= 0 && r.bottom <= GetSystemMetrics(SM_CYSCREEN) && pressed.top >= r.top &&
            pressed.bottom <= r.bottom,
        what + " fits the screen, its buttons on it: " + std::to_string(r.bottom - r.top) +
            " px tall at " + std::to_string(r.top));
  Check(Screenshot(box, request, shot), "a screenshot of " + what + " is written");
  return program.AnswerMessageBox(button);
}

// Boxes of many findings fit the 1024 by 768 screen, their buttons on it:
// at most twenty finding lines and how many more, for the import, for a file
// that cannot be read and for Save's question, with long names, as a
// translator's folders have.
void CheckTheFindingsBoxFits(const std::string& exe, const std::string& work,
                             const std::string& request) {
  const std::string folder = work + "Kelmaris translation into Russian, work in progress\\";
  CreateDirectoryW(platform::Wide(folder).c_str(), nullptr);
  SampleTable table = MakeSampleTable(351, 73);
  platform::ReplaceFileContents(folder + "itemgen.cmp", table.bytes);
  std::vector<std::string> lines = table.Texts();
  for (std::size_t i = 100; i < 160; ++i) lines[i] = "%d " + lines[i];  // check errors
  for (std::size_t i = 200; i < 230; ++i) lines[i] = "";                // lost records
  const std::string faults = folder + "itemgen translated by the team, second draft.txt";
  platform::ReplaceFileContents(faults, CrLfLines(lines));
  std::string po;  // characters the code page cannot hold
  for (int i = 0; i < 40; ++i) {
    po += "msgctxt \"" + std::to_string(i) + "\"\nmsgid \"a\"\nmsgstr \"\xE2\x98\x83\"\n\n";
  }
  platform::ReplaceFileContents(folder + "itemgen translated by the team.po", po);

  Program program(exe, folder + "itemgen.cmp");
  program.Click("Import strings");
  program.AnswerFileDialog(kImportTitle, faults, 0);
  std::string text =
      AnswerABoxThatFits(program, "the findings box", "kmtools-findings", IDOK, request);
  program.Idle();
  std::size_t told = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  std::string last = text.substr(text.rfind('\n') + 1);
  Check(told >= 2 && told <= 21 && last.rfind("and ", 0) == 0 && last.ends_with(" more"),
        "it tells at most twenty findings, a line each, and how many more: " +
            std::to_string(told) + " lines, the last '" + last + "'");

  program.Click("Import strings");
  program.AnswerFileDialog(kImportTitle, folder + "itemgen translated by the team.po", 2);
  text = AnswerABoxThatFits(program, "the box of a file that cannot be read",
                            "kmtools-refused-file", IDOK, request);
  program.Idle();
  Check(text.find(" more") != std::string::npos && program.Lines()[100] == lines[100],
        "and it tells how many more problems, the list as it was");

  program.Click("Save file");
  program.AnswerFileDialog(kSaveTitle, folder + "itemgen-saved.cmp");
  AnswerABoxThatFits(program, "Save's question", "kmtools-save-question", IDNO, request);
  program.Idle();
  Check(!platform::FileExists(folder + "itemgen-saved.cmp"), "and No writes nothing");
  program.Click("Exit");  // the imported lines are in their file: no question
  Check(program.Exit() == 0, "Exit after an import ends the program without a question");
}

// What an import finds, checks included, in one box: the planted faults the
// checks need no option for, exactly; and Save asking before a table that
// would not read back, or whose texts the checks find fault with.
void CheckFindingsAndTheSaveQuestion(const std::string& exe, const std::string& work) {
  platform::ReplaceFileContents(work + "checks.cmp", PlantedTable());
  platform::ReplaceFileContents(work + "faulty.po", PlantedPo());
  platform::ReplaceFileContents(work + "checks-saved.cmp", "the old file");
  Program program(exe);
  program.Click("Open file");
  program.AnswerFileDialog(kOpenTitle, work + "checks.cmp", 4);  // every record
  program.Idle();
  program.Click("Import strings");
  program.AnswerFileDialog(kImportTitle, work + "faulty.po", 2);
  std::string box = program.AnswerMessageBox();
  program.Idle();
  // Without --max-length the length check warns of what passes the longest
  // text; without --charset there is no charset check.
  std::multiset<std::string> found, planted;
  for (std::size_t at = 0; (at = box.find(": record ", at)) != std::string::npos; ++at) {
    std::size_t number = at + 9, colon = box.find(": ", number), key = box.find('[', colon);
    found.insert(box.substr(number, colon - number) + " " +
                 box.substr(key + 1, box.find(']', key) - key - 1) + " " +
                 box.substr(colon + 2, box.find(':', colon + 2) - colon - 2));
  }
  for (std::size_t i = 0; i < kPlantedRecords; ++i) {
    std::string want = kPlanted[i].found;
    if (want == "length error") want = "length warning";
    if (!want.empty() && want != "charset warning")
      planted.insert(std::to_string(i + 1) + " " + want);
  }
  Check(box.rfind("Translated 11 of 12 records;", 0) == 0 && found == planted &&
            box.find("faulty.po:5: record 1: error: [format] the source has %s; the translation "
                     "has none") != std::string::npos &&
            box.find("Reading the new table back") != std::string::npos,
        "Import tells in one box what kmcmp import would, the planted faults exactly: " + box);

  for (int answer : {IDNO, IDYES}) {
    program.Click("Save file");
    program.AnswerFileDialog(kSaveTitle, work + "checks-saved.cmp");
    HWND save = WaitFor<HWND>([&] { return FindDialog(program.Id(), kSaveTitle); }, 3);
    if (save != nullptr) PostMessageA(save, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    std::string question = program.AnswerMessageBox(answer);
    program.Idle();
    bool written = platform::ReadWholeFile(work + "checks-saved.cmp") != "the old file";
    Check(
        question.rfind("The saved table would not read back as it is now.", 0) == 0 &&
            question.find("The checks find errors that may break the game.") != std::string::npos &&
            written == (answer == IDYES),
        std::string("Save asks first; ") + (answer == IDYES ? "Yes writes" : "No writes nothing"));
  }
  program.Click("Exit");
  program.Exit();
}

// Memory in the program's process, for the messages whose answers Wine does
// not carry from one process to another (a list-view's cells, a status bar's texts).
class RemoteMemory {
 public:
  RemoteMemory(DWORD process, std::size_t size)
      : process_(
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process)),
        at_(process_ != nullptr
                ? VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE)
                : nullptr) {}
  ~RemoteMemory() {
    if (at_ != nullptr) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  char* At() const { return static_cast<char*>(at_); }
  void Write(const void* data, std::size_t size) const {
    WriteProcessMemory(process_, at_, data, size, nullptr);
  }
  void Read(void* data, std::size_t size) const {
    ReadProcessMemory(process_, at_, data, size, nullptr);
  }
  std::wstring ReadWide(std::size_t offset, std::size_t characters) const {
    std::wstring text(characters, L'\0');
    ReadProcessMemory(process_, At() + offset, text.data(), characters * sizeof(wchar_t), nullptr);
    return text.substr(0, text.find(L'\0'));
  }

 private:
  HANDLE process_;
  void* at_;
};

// The text of a cell of the program's list-view, UTF-8.
std::string CellText(const Program& program, HWND list, int row, int column) {
  constexpr std::size_t kRoom = 4096;
  RemoteMemory remote(program.Id(), sizeof(LVITEMW) + kRoom * sizeof(wchar_t));
  if (remote.At() == nullptr) return "(no memory in the program)";
  LVITEMW item{};
  item.iSubItem = column;
  item.cchTextMax = kRoom;
  item.pszText = reinterpret_cast<LPWSTR>(remote.At() + sizeof(LVITEMW));
  remote.Write(&item, sizeof item);
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(remote.At()));
  return platform::Utf8(remote.ReadWide(sizeof(LVITEMW), kRoom));
}

// The text of part `part` of the program's status bar, UTF-8.
std::string StatusText(const Program& program, HWND bar, int part) {
  constexpr std::size_t kRoom = 1024;
  RemoteMemory remote(program.Id(), kRoom * sizeof(wchar_t));
  if (remote.At() == nullptr) return "(no memory in the program)";
  SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(remote.At()));
  return platform::Utf8(remote.ReadWide(0, kRoom));
}

int RowCount(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

// Types `text` on the keyboard, a character a key, into the window with the focus.
void TypeText(HWND window, const std::wstring& text) {
  SetForegroundWindow(window);
  std::vector<INPUT> keys;
  for (wchar_t c : text) {
    for (bool up : {false, true}) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = c;
      input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
      keys.push_back(input);
    }
  }
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

// A UTF-8 text in the ANSI code page, as the table holds it.
std::string Ansi(const std::string& utf8) {
  std::wstring wide = platform::Wide(utf8);
  std::string text(wide.size() * 2 + 1, '\0');
  int bytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()),
                                  text.data(), static_cast<int>(text.size()), nullptr, nullptr);
  text.resize(static_cast<std::size_t>(std::max(bytes, 0)));
  return text;
}

struct SeenWindows {
  DWORD process;
  std::string titles;
};

BOOL CALLBACK AddVisible(HWND hwnd, LPARAM data) {
  auto& seen = *reinterpret_cast<SeenWindows*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == seen.process && IsWindowVisible(hwnd)) seen.titles += "[" + TextOf(hwnd) + "] ";
  return TRUE;
}

// The titles of the process's visible top-level windows, to tell what it shows instead.
std::string VisibleWindows(DWORD process) {
  SeenWindows seen{process, ""};
  EnumWindows(AddVisible, reinterpret_cast<LPARAM>(&seen));
  return seen.titles;
}

// The view's controls, found in the order the screen has them.
struct ViewWindows {
  HWND form = nullptr, filter = nullptr, textFilter = nullptr, list = nullptr, original = nullptr,
       translation = nullptr, status = nullptr;
};

ViewWindows FindView(const Program& program, const std::string& caption) {
  ViewWindows view;
  view.form = program.WaitForForm(caption);
  if (view.form == nullptr) return view;
  view.filter = Program::Child(view.form, "ComboBox");
  view.textFilter = Program::Child(view.form, "Edit", 0);
  view.list = Program::Child(view.form, "SysListView32");
  view.original = Program::Child(view.form, "Edit", 1);
  view.translation = Program::Child(view.form, "Edit", 2);
  view.status = Program::Child(view.form, "msctls_statusbar32");
  return view;
}

// Tab from the view's list goes to the translation box, past the read-only
// original; Alt and a label's letter goes to its box; a second Esc in the
// translation box, with nothing typed, back to the list.
void CheckTheViewsKeyboardPath(const Program& program, const ViewWindows& view) {
  Program::Press(view.form, VK_TAB);
  Check(WaitFor<bool>([&] { return program.Focus() == view.translation; }, 10),
        "Tab in the list goes to the translation box, past the read-only original");
  const struct {
    WORD key;
    HWND box;
    const char* name;
  } labels[] = {{'H', view.textFilter, "the Holding box"},
                {'S', view.filter, "the Show drop-down"},
                {'T', view.translation, "the translation box"}};  // each from the one before
  for (const auto& label : labels) {
    Program::Press(view.form, label.key, false, false, true);
    Check(WaitFor<bool>([&] { return program.Focus() == label.box; }, 10),
          std::string("Alt+") + static_cast<char>(label.key) + " goes to " + label.name);
  }
  Program::Press(view.form, VK_ESCAPE);
  Check(WaitFor<bool>([&] { return program.Focus() == view.list; }, 10),
        "and Esc there, nothing typed, back to the list");
}

// Alt+`menu`, then `item`: the form's menu of that key, and its item of that key.
bool ChooseFromMenu(HWND form, WORD menu, WORD item) {
  SetForegroundWindow(form);
  WaitFor<bool>([&] { return GetForegroundWindow() == form; }, 5);
  INPUT keys[4] = {};
  const WORD codes[4] = {VK_MENU, menu, menu, VK_MENU};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, keys, sizeof(INPUT));
  HWND popup = WaitFor<HWND>(
      [] {
        HWND found = FindWindowA("#32768", nullptr);
        return found != nullptr && IsWindowVisible(found) ? found : nullptr;
      },
      10);
  if (popup == nullptr) return false;
  Program::Press(popup, item);
  WaitGone(popup);
  return true;
}

// Chooses an item of the view's File menu by keys, as a user does: Alt+F,
// then the item's letter; false when the menu did not open.
bool ChooseFromFileMenu(const ViewWindows& view, WORD key) {
  return ChooseFromMenu(view.form, 'F', key);
}

// "Glossary..." in the view's File menu takes a CSV of terms chosen in its
// dialog: the line whose translation lacks a term's is marked and counted
// as warned of; "Clear the glossary" takes it away again.
void CheckTheViewsGlossary(const Program& program, const ViewWindows& view,
                           const std::string& work) {
  const std::string terms = work + "view-terms.csv";
  platform::ReplaceFileContents(
      terms, "amulet,\xD0\xBE\xD0\xB1\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB3*\n");  // оберег*
  const std::string before = StatusText(program, view.status, 0);
  Check(ChooseFromFileMenu(view, 'G'), "Alt+F, G: the view's File menu's \"Glossary...\"");
  program.AnswerFileDialog("Glossary", terms);
  program.Idle();
  const bool marked =
      WaitFor<bool>([&] { return CellText(program, view.list, 1, 1) == "! translated"; }, 10);
  const std::string counted = StatusText(program, view.status, 0);
  Check(marked && before.find(", 1 with problems") != std::string::npos &&
            counted.find(", 2 with problems") != std::string::npos,
        "a glossary chosen there marks the line that lacks its term and counts it: " + counted);
  ChooseFromFileMenu(view, 'Y');  // "Clear the glossar&y"
  program.Idle();
  Check(WaitFor<bool>([&] { return CellText(program, view.list, 1, 1) == "translated"; }, 10) &&
            StatusText(program, view.status, 0) == before,
        "and \"Clear the glossary\" takes it away: " + StatusText(program, view.status, 0));
}

// Alt keys in Find and replace, as real keys: Alt+P, L and N to its fields
// (their labels' keys); Esc closes it.
void CheckTheAltKeysOfFindAndReplace(const Program& program, HWND dialog) {
  program.Idle();
  const struct {
    WORD key;
    HWND field;
    const char* name;
  } fields[] = {{'P', Program::Child(dialog, "Edit", 1), "Replace with"},
                {'L', Program::Child(dialog, "ComboBox"), "Look in"},
                {'N', Program::Child(dialog, "Edit", 0), "Find what"}};  // each from the one before
  for (const auto& field : fields) {
    Program::Press(dialog, field.key, false, false, true);
    Check(WaitFor<bool>([&] { return program.Focus() == field.field; }, 10),
          std::string("Alt+") + static_cast<char>(field.key) + " goes to \"" + field.name + "\"");
  }
  Program::Press(dialog, VK_ESCAPE);
  Check(WaitFor<bool>([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10),
        "Esc closes the dialog");
}

// The translation view on a table of game texts, some translated to Russian:
// F2, the filter of untranslated lines, three lines translated with
// Ctrl+Enter, one taken back with Ctrl+Z, Ctrl+S, and the same lines after
// the saved table is opened again with --view.
void CheckTheTranslationView(const std::string& exe, const std::string& work,
                             const std::string& request) {
  const std::string table = work + "view-treasure.cmp", saved = work + "view-treasure.ru.cmp";
  platform::ReplaceFileContents(table, GameTableBytes());
  platform::ReplaceFileContents(work + "view-treasure.po", GamePo());
  std::vector<std::string> expected;
  for (const TGameLine& line : GameLines()) {
    expected.push_back(Ansi(line.russian != nullptr && !line.fuzzy ? line.russian : line.english));
  }
  {
    Program program(exe, table);
    std::string missing = program.AnswerMessageBox();
    program.Idle();
    Check(missing.find("24 of the 5063 records of treasure") != std::string::npos,
          "a table smaller than its kind's is opened, with a warning: " + missing);
    program.Click("Import strings");
    program.AnswerFileDialog(kImportTitle, work + "view-treasure.po", 2);
    program.AnswerMessageBox();
    program.Idle();
    Program::Press(program.Window(), VK_F2);
    ViewWindows view = FindView(program, "view-treasure.cmp - Translation view");
    Check(
        view.form != nullptr && view.list != nullptr && view.translation != nullptr &&
            view.status != nullptr,
        "F2 opens \"view-treasure.cmp - Translation view\" with its list, boxes and status bar: " +
            std::string(view.form == nullptr     ? "no window"
                        : view.list == nullptr   ? "no list"
                        : view.status == nullptr ? "no status bar"
                                                 : "its boxes"));
    if (view.form == nullptr) {
      // What the program shows instead, to tell why.
      std::printf("the program shows: %s\n", VisibleWindows(program.Id()).c_str());
    }
    if (view.form == nullptr || view.list == nullptr || view.status == nullptr) return;
    program.Idle();
    LONG style = GetWindowLongA(view.form, GWL_STYLE);
    Check((style & (WS_THICKFRAME | WS_MAXIMIZEBOX)) == (WS_THICKFRAME | WS_MAXIMIZEBOX),
          "the view can be resized and maximised");
    Check(RowCount(view.list) == 24 && CellText(program, view.list, 0, 0) == "1" &&
              CellText(program, view.list, 0, 1) == "translated" &&
              CellText(program, view.list, 0, 2) == "Iron sword" &&
              CellText(program, view.list, 0, 3) == GameLines()[0].russian &&
              CellText(program, view.list, 4, 1) == "fuzzy" &&
              CellText(program, view.list, 9, 1) == "!! translated",
          "the list shows #, status, original and translation: " +
              CellText(program, view.list, 0, 3) + ", " + CellText(program, view.list, 9, 1));
    std::string counts = StatusText(program, view.status, 0);
    Check(counts == "12 of 24 translated, 2 fuzzy, 1 with problems",
          "the status bar counts the lines: " + counts);

    Program::Press(view.form, '2', true);
    // The key reaches the program through the X server: wait for what it does.
    WaitFor<bool>([&] { return RowCount(view.list) == 10; }, 10);
    Check(SendMessageW(view.filter, CB_GETCURSEL, 0, 0) == 1 && RowCount(view.list) == 10,
          "Ctrl+2 shows the 10 untranslated lines: " + std::to_string(RowCount(view.list)));
    Program::Press(view.form, VK_RETURN);  // the list has the focus since the view opened
    Check(WaitFor<bool>([&] { return program.Focus() == view.translation; }, 10),
          "Enter in the list goes to the translation box");
    const std::wstring typed[] = {L"\u0421\u0432\u0438\u0442\u043E\u043A \u043E\u0433\u043D\u044F",
                                  L"\u0421\u0442\u0430\u0440\u044B\u0439 \u043C\u0430\u044F\u043A",
                                  L"\u0420\u044B\u043D\u043E\u043A"};
    const std::size_t lines[] = {3, 5, 8};
    for (std::size_t k = 0; k < 3; ++k) {
      TypeText(view.form, typed[k]);
      program.Idle();
      Program::Press(view.form, VK_RETURN, true);
      program.Idle();
      expected[lines[k]] = Ansi(platform::Utf8(typed[k]));
    }
    Check(program.Lines() == expected && CellText(program, view.list, 0, 1) == "edited" &&
              TextOf(view.original) == GameLines()[11].english,
          "three lines translated with Ctrl+Enter, the main window showing them: " +
              Compare(program.Lines(), expected));
    counts = StatusText(program, view.status, 0);
    Check(counts == "15 of 24 translated, 2 fuzzy, 1 with problems",
          "and counted in the status bar: " + counts);

    // Typed without its %s: the checks tell it under the pane as it is typed.
    TypeText(view.form,
             L"\u0417\u0430\u0434\u0430\u043D\u0438\u0435 \u0432\u044B\u043F\u043E"
             L"\u043B\u043D\u0435\u043D\u043E");
    program.Idle();
    const std::string found = TextOf(Program::Child(view.form, "Edit", 3));
    Check(found == "record 12: error: [format] the source has %s; the translation has none",
          "the checks run as the text is typed: " + found);
    // Every line again, the text typed kept in the pane, for the screenshot.
    Program::Press(view.form, '1', true);
    MoveWindow(view.form, 20, 20, 960, 680, TRUE);
    program.Idle();
    Check(WaitFor<bool>([&] { return RowCount(view.list) == 24; }, 10) &&
              TextOf(Program::Child(view.form, "Edit", 3)) == found,
          "Ctrl+1 lists every line again, keeping the text typed");
    RECT client{};
    GetClientRect(view.list, &client);
    int columns[4] = {};
    for (int i = 0; i < 4; ++i) {
      columns[i] = static_cast<int>(SendMessageW(view.list, LVM_GETCOLUMNWIDTH, i, 0));
    }
    const int used = columns[0] + columns[1] + columns[2] + columns[3];
    Check(columns[2] == columns[3] && used <= client.right && used >= client.right - 40,
          "the two text columns share the list's width as the window grows: " +
              std::to_string(columns[2]) + " and " + std::to_string(columns[3]) + " of " +
              std::to_string(client.right));
    Check(Screenshot(view.form, request, "kmtools-view"), "a screenshot of the view is written");

    Program::Press(view.form, VK_ESCAPE);  // the text typed, restored
    Check(WaitFor<bool>([&] { return TextOf(view.translation).empty(); }, 10),
          "Esc restores the text: " + TextOf(view.translation));
    Program::Press(view.form, VK_ESCAPE);  // back to the list
    Check(WaitFor<bool>([&] { return program.Focus() == view.list; }, 10),
          "a second Esc goes back to the list");
    Program::Press(view.form, 'Z', true);
    program.Idle();
    expected[8] = GameLines()[8].english;
    Check(program.Lines() == expected,
          "Ctrl+Z takes back the last line in both windows: " + Compare(program.Lines(), expected));

    CheckTheViewsKeyboardPath(program, view);
    CheckTheViewsGlossary(program, view, work);
    // Ctrl+H: Find and replace over the view, driven by its Alt keys.
    Program::Press(view.form, 'H', true);
    HWND replace = program.WaitForForm("Find and replace", 10);
    Check(replace != nullptr && Screenshot(replace, request, "kmtools-replace"),
          "Ctrl+H opens \"Find and replace\" over the view; a screenshot of it is written");
    if (replace != nullptr) CheckTheAltKeysOfFindAndReplace(program, replace);
    WaitGone(replace);
    program.Idle();

    Program::Press(view.form, 'S', true);
    program.AnswerFileDialog(kSaveTitle, saved);
    program.AnswerMessageBox(IDYES);  // the gate's line lost its %s: saved all the same
    program.Idle();
    Check(platform::FileExists(saved) && TextsIn(saved, 24) == expected,
          "Ctrl+S in the view saves the table with its lines");
    PostMessageA(program.Window(), WM_CLOSE, 0, 0);
    Check(program.Exit() == 0, "and the program ends with no question: nothing is unsaved");
  }
  Program program(exe, std::vector<std::string>{"--view", saved});
  program.AnswerMessageBox();  // 24 of the 5063 records of treasure
  ViewWindows view = FindView(program, "view-treasure.ru.cmp - Translation view");
  program.Idle();
  Check(view.list != nullptr, "kmtools.exe --view PATH opens PATH in the view");
  if (view.list == nullptr) return;
  Check(program.Lines() == expected && RowCount(view.list) == 24 &&
            CellText(program, view.list, 3, 2) ==
                std::string("\xD0\xA1\xD0\xB2\xD0\xB8\xD1\x82\xD0\xBE\xD0\xBA "
                            "\xD0\xBE\xD0\xB3\xD0\xBD\xD1\x8F"),
        "and finds the lines as they were saved: " + Compare(program.Lines(), expected) + ", " +
            CellText(program, view.list, 3, 2));
  PostMessageA(view.form, WM_CLOSE, 0, 0);
  Check(WaitFor<bool>([&] { return !IsWindowVisible(view.form); }, 10) &&
            IsWindowVisible(program.Window()),
        "the view's close box hides it, the main window stays");
  PostMessageA(program.Window(), WM_SYSCOMMAND, 0x8000, 0);  // "Translation view\tF2"
  Check(WaitFor<bool>([&] { return IsWindowVisible(view.form) != 0; }, 10),
        "the system menu's item shows it again");
  PostMessageA(program.Window(), WM_CLOSE, 0, 0);
  program.Exit();
}

// The translator's path on a table of the treasure kind: 5063 game texts,
// every third translated by a PO file, each translation with the word
// "Золото" that the Replace all below changes.
struct TPathTable {
  std::vector<std::string> english, shown;  // shown: as the main window lists it, ANSI
  std::string po;
};

const char* const kOldWord = "\xD0\x97\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x82\xD0\xBE";  // Золото
const char* const kNewWord = "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB1\xD1\x80\xD0\xBE";  // Серебро
constexpr std::size_t kTreasureRecords = 5063, kTyped = 30;

// Three Cyrillic letters told by `n`, to tell the translations apart.
std::string Letters(std::size_t n) {
  std::wstring letters;
  for (int i = 0; i < 3; ++i, n /= 32) letters += static_cast<wchar_t>(L'\u0430' + n % 32);
  return platform::Utf8(letters);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// Texts with no number, format code or quote, each once: the PO file's
// msgids stand for one record each and the checks find nothing in them.
TPathTable MakePathTable() {
  TPathTable table;
  std::set<std::string> seen;
  for (const std::string& text : MakeGameVersions(20000, 7).olds) {
    if (table.english.size() == kTreasureRecords) break;
    if (text.find_first_of("0123456789%\\\"") == std::string::npos && seen.insert(text).second) {
      table.english.push_back(text);
    }
  }
  table.po =
      "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Language: ru\\n\"\n\n";
  for (std::size_t i = 0; i < table.english.size(); ++i) {
    table.shown.push_back(table.english[i]);
    if (i % 3 != 0) continue;
    const std::string russian = std::string(kOldWord) + " " + Letters(i);
    table.po += "msgid \"" + table.english[i] + "\"\nmsgstr \"" + russian + "\"\n\n";
    table.shown[i] = Ansi(russian);
  }
  return table;
}

// The untranslated lines' records, in order: those the filter lists.
std::vector<std::size_t> Untranslated(const TPathTable& table) {
  std::vector<std::size_t> records;
  for (std::size_t i = 0; i < table.english.size(); ++i) {
    if (i % 3 != 0) records.push_back(i);
  }
  return records;
}

// Esc until the view's list has the keyboard (a first Esc restores a text typed).
bool BackToTheList(const Program& program, const ViewWindows& view) {
  for (int i = 0; i < 3 && program.Focus() != view.list; ++i) {
    Program::Press(view.form, VK_ESCAPE);
    WaitFor<bool>([&] { return program.Focus() == view.list; }, 5);
  }
  return program.Focus() == view.list;
}

// Ctrl+2, then kTyped lines typed and taken with Ctrl+Enter, each going on
// to the next untranslated line.
void TranslateByKeyboard(const Program& program, const ViewWindows& view, TPathTable& table) {
  const std::size_t untranslated = kTreasureRecords - (kTreasureRecords + 2) / 3;
  Program::Press(view.form, '2', true);
  program.Idle();
  const bool filtered =
      WaitFor<bool>([&] { return RowCount(view.list) == static_cast<int>(untranslated); }, 30);
  Check(filtered, "Ctrl+2 lists the " + std::to_string(untranslated) +
                      " untranslated lines: " + std::to_string(RowCount(view.list)));
  Program::Press(view.form, VK_RETURN);
  Check(WaitFor<bool>([&] { return program.Focus() == view.translation; }, 10),
        "Enter in the list goes to the translation box");
  const std::vector<std::size_t> records = Untranslated(table);
  for (std::size_t k = 0; k < kTyped; ++k) {
    const std::string russian = std::string(kOldWord) + " " + Letters(10000 + k);
    TypeText(view.form, platform::Wide(russian));
    program.Idle();
    Program::Press(view.form, VK_RETURN, true);
    program.Idle();
    table.shown[records[k]] = Ansi(russian);
  }
  Check(program.Lines() == table.shown,
        std::to_string(kTyped) + " lines typed and taken with Ctrl+Enter, in the main window: " +
            Compare(program.Lines(), table.shown));
  const std::string counts = StatusText(program, view.status, 0);
  const std::size_t translated = kTreasureRecords - untranslated + kTyped;
  const std::string shown = std::to_string(translated / 1000) + " " +
                            std::to_string(translated % 1000) + " of 5 063 translated";
  Check(counts.rfind(shown, 0) == 0, "and counted in the status bar: " + counts);
}

// Ctrl+H, the word typed in "Find what", Tab, its new one in "Replace with",
// Tab to "Replace all" and Space; the dialog tells what it did.
void ReplaceAllByKeyboard(const Program& program, const ViewWindows& view,
                          const std::string& request) {
  Program::Press(view.form, 'H', true);
  HWND dialog = program.WaitForForm("Find and replace", 10);
  Check(dialog != nullptr, "Ctrl+H opens \"Find and replace\" over the view");
  if (dialog == nullptr) return;
  program.Idle();
  HWND what = Program::Child(dialog, "Edit", 0), with = Program::Child(dialog, "Edit", 1);
  HWND replaceAll = FindWindowExA(dialog, nullptr, "Button", "Replace all");
  Check(WaitFor<bool>([&] { return program.Focus() == what; }, 10),
        "the dialog opens with the keyboard in \"Find what\"");
  TypeText(dialog, platform::Wide(kOldWord));
  program.Idle();
  Program::Press(dialog, VK_TAB);
  Check(WaitFor<bool>([&] { return program.Focus() == with; }, 10),
        "Tab goes on to \"Replace with\"");
  TypeText(dialog, platform::Wide(kNewWord));
  program.Idle();
  // Each Tab waits for the focus to move: a key is taken after Idle returns.
  for (int i = 0; i < 12 && program.Focus() != replaceAll; ++i) {
    const HWND before = program.Focus();
    Program::Press(dialog, VK_TAB);
    WaitFor<bool>([&] { return program.Focus() != before; }, 5);
  }
  Check(program.Focus() == replaceAll && TextOf(what) == kOldWord && TextOf(with) == kNewWord,
        "Tab reaches \"Replace all\", the two words typed in their boxes: " + TextOf(what) + " / " +
            TextOf(with));
  Program::Press(dialog, VK_SPACE);
  program.Idle();
  HWND told = Program::Child(dialog, "Edit", 2);
  // "Replaced 1 718 matches in 1 718 lines.", grouped as the view's status bar is.
  const std::string expected = "Replaced " + GroupedCount((kTreasureRecords + 2) / 3 + kTyped) +
                               " matches in " + GroupedCount((kTreasureRecords + 2) / 3 + kTyped) +
                               " lines.";
  const bool replaced = WaitFor<bool>([&] { return TextOf(told) == expected; }, 30);
  Check(replaced,
        "Space on \"Replace all\" replaces the word in every translation: " + TextOf(told));
  Check(Screenshot(view.form, request, "kmtools-replace-all"),
        "a screenshot of the view with the dialog after Replace all is written");
  Program::Press(dialog, VK_ESCAPE);
  WaitGone(dialog);
  program.Idle();
}

// The view's cells of record `record` while every line is listed.
bool ViewShows(const Program& program, const ViewWindows& view, const TPathTable& table,
               std::size_t record) {
  const int row = static_cast<int>(record);
  return CellText(program, view.list, row, 2) == table.english[record] &&
         Ansi(CellText(program, view.list, row, 3)) == table.shown[record];
}

// The main window's and the view's lines are `table`'s, checked on the first
// and last typed ones and the first and last translated by the PO file.
bool BothWindowsShow(const Program& program, const ViewWindows& view, const TPathTable& table) {
  const std::vector<std::size_t> records = Untranslated(table);
  return program.Lines() == table.shown && ViewShows(program, view, table, records[0]) &&
         ViewShows(program, view, table, records[kTyped - 1]) &&
         ViewShows(program, view, table, 0) && ViewShows(program, view, table, 5061);
}

void CheckReplaceUndoRedo(const Program& program, const ViewWindows& view, TPathTable& table,
                          const std::string& request) {
  const TPathTable before = table;
  ReplaceAllByKeyboard(program, view, request);
  for (std::string& line : table.shown) line = Replaced(line, Ansi(kOldWord), Ansi(kNewWord));
  Check(BackToTheList(program, view), "Esc closes the dialog; Esc again goes back to the list");
  Program::Press(view.form, '1', true);
  program.Idle();
  Check(WaitFor<bool>([&] { return RowCount(view.list) == 5063; }, 30) &&
            BothWindowsShow(program, view, table),
        "Ctrl+1: the word is replaced in the view's lines and the main window's: " +
            Compare(program.Lines(), table.shown));
  Program::Press(view.form, 'Z', true);
  WaitFor<bool>([&] { return BothWindowsShow(program, view, before); }, 30);
  Check(BothWindowsShow(program, view, before),
        "Ctrl+Z takes back the whole Replace all, one step, and no more: " +
            Compare(program.Lines(), before.shown));
  Program::Press(view.form, 'Y', true);
  WaitFor<bool>([&] { return BothWindowsShow(program, view, table); }, 30);
  Check(BothWindowsShow(program, view, table),
        "Ctrl+Y makes it again: " + Compare(program.Lines(), table.shown));
}

// Opens a 5063-line table, imports its translations, and walks the path by
// keyboard: F2, Ctrl+2, 30 lines typed with Ctrl+Enter, Ctrl+H and Replace
// all, Ctrl+Z and Ctrl+Y, Ctrl+S; then --view on the saved file.
void CheckTheTranslatorsPath(const std::string& exe, const std::string& work,
                             const std::string& request) {
  TPathTable table = MakePathTable();
  Check(table.english.size() == kTreasureRecords, "the table has 5063 different texts");
  const std::string path = work + "path-treasure.cmp", saved = work + "path-treasure.ru.cmp";
  platform::ReplaceFileContents(path, TableOf(table.english));
  platform::ReplaceFileContents(work + "path-treasure.po", table.po);
  {
    Program program(exe, path);
    program.Idle();
    Check(program.Lines().size() == kTreasureRecords, "the table opens with its 5063 lines");
    program.Click("Import strings");
    program.AnswerFileDialog(kImportTitle, work + "path-treasure.po", 2);
    program.AnswerMessageBox();
    program.Idle();
    Program::Press(program.Window(), VK_F2);
    ViewWindows view = FindView(program, "path-treasure.cmp - Translation view");
    Check(view.list != nullptr && view.translation != nullptr && view.status != nullptr,
          "F2 opens the view of the 5063 lines");
    if (view.list == nullptr || view.translation == nullptr) return;
    program.Idle();
    TranslateByKeyboard(program, view, table);
    CheckReplaceUndoRedo(program, view, table, request);
    Program::Press(view.form, 'S', true);
    program.AnswerFileDialog(kSaveTitle, saved);
    program.Idle();
    Check(platform::FileExists(saved) && TextsIn(saved, 5063) == table.shown,
          "Ctrl+S in the view saves the table with its lines");
    PostMessageA(program.Window(), WM_CLOSE, 0, 0);
    Check(program.Exit() == 0, "and the program ends with no question: nothing is unsaved");
  }
  Program program(exe, std::vector<std::string>{"--view", saved});
  ViewWindows view = FindView(program, "path-treasure.ru.cmp - Translation view");
  program.Idle();
  // The saved table holds the translations as its texts: the view's originals now.
  const std::vector<std::size_t> records = Untranslated(table);
  bool viewShows = view.list != nullptr && RowCount(view.list) == 5063;
  for (std::size_t record : {records[0], records[kTyped - 1], std::size_t{0}, std::size_t{5061}}) {
    viewShows = viewShows && Ansi(CellText(program, view.list, static_cast<int>(record), 2)) ==
                                 table.shown[record];
  }
  Check(viewShows && program.Lines() == table.shown,
        "kmtools.exe --view on the saved file finds the 30 lines typed and the word replaced: " +
            Compare(program.Lines(), table.shown) +
            ", line 2 in the view: " + CellText(program, view.list, 1, 2));
  PostMessageA(program.Window(), WM_CLOSE, 0, 0);
  program.Exit();
}
}  // namespace

// The item `index` of a drop-down of the program's, UTF-8.
std::string ComboItem(HWND combo, int index) {
  wchar_t item[256] = {};
  if (SendMessageW(combo, CB_GETLBTEXTLEN, index, 0) >= 255) return "(too long)";
  SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item));
  return platform::Utf8(item);
}

// Two versions of a table of game texts in folders of Cyrillic names: the
// later one open in the view, File > "Compare with version..." by its keys
// (Alt+F, V), the earlier one's path typed into the system's dialog and
// Enter; the filter "Changed since" lists the line changed and the one
// added, not the one moved, and the pane shows what the changed one was.
void CheckChangedSinceAVersion(const std::string& exe, const std::string& work,
                               const std::string& request) {
  // "версия 1.0", "версия 2.0"
  const std::string v1 = work + "\xD0\xB2\xD0\xB5\xD1\x80\xD1\x81\xD0\xB8\xD1\x8F 1.0",
                    v2 = work + "\xD0\xB2\xD0\xB5\xD1\x80\xD1\x81\xD0\xB8\xD1\x8F 2.0";
  CreateDirectoryW(platform::Wide(v1).c_str(), nullptr);
  CreateDirectoryW(platform::Wide(v2).c_str(), nullptr);
  const std::string older = v1 + "\\dialogs.cmp", newer = v2 + "\\dialogs.cmp";
  // "Iron sword" changed, "Old map of the coast" removed, "Silver key" added,
  // "Leave the tavern" moved to the end.
  platform::ReplaceFileContents(
      older, TableOf({"Leave the tavern", "Iron sword", "Sell it?", "OK", "Cancel", "Gold ring",
                      "Old map of the coast", "Ask about the war", "Scroll of fire",
                      "Thank you, traveller."}));
  platform::ReplaceFileContents(
      newer, TableOf({"Iron swords", "Sell it?", "OK", "Cancel", "Gold ring", "Silver key",
                      "Ask about the war", "Scroll of fire", "Thank you, traveller.",
                      "Leave the tavern"}));
  Program program(exe);
  program.Click("Open file");
  program.AnswerFileDialog(kOpenTitle, newer, 4);  // every string: a name of no known kind
  program.Idle();
  Program::Press(program.Window(), VK_F2);
  ViewWindows view = FindView(program, "dialogs.cmp - Translation view");
  Check(view.form != nullptr && RowCount(view.list) == 10, "F2 shows the later version's lines");
  if (view.form == nullptr) return;
  program.Idle();

  Check(ChooseFromMenu(view.form, 'F', 'V'), "Alt+F, V chooses File > Compare with version...");
  HWND dialog = WaitFor<HWND>(
      [&] { return FindDialog(program.Id(), "Compare with another version of the table"); });
  Check(dialog != nullptr, "which opens the system's Open dialog, titled for the comparison");
  if (dialog == nullptr) return;
  WaitFor<bool>([&] { return GetForegroundWindow() == dialog; }, 5);
  TypeText(dialog, platform::Wide(older));
  Program::Press(dialog, VK_RETURN);
  WaitGone(dialog);
  program.Idle();

  const std::string name = "\xD0\xB2\xD0\xB5\xD1\x80\xD1\x81\xD0\xB8\xD1\x8F 1.0\\dialogs.cmp";
  RECT box{};
  GetWindowRect(view.filter, &box);
  Check(SendMessageW(view.filter, CB_GETCURSEL, 0, 0) == 5 &&
            ComboItem(view.filter, 5) == "Changed since " + name &&
            SendMessageW(view.filter, CB_GETDROPPEDWIDTH, 0, 0) > box.right - box.left,
        "the filter becomes \"Changed since " + name +
            "\", its list wider than the box to show the name whole: " + ComboItem(view.filter, 5));
  Check(RowCount(view.list) == 2 && CellText(program, view.list, 0, 0) == "1" &&
            CellText(program, view.list, 0, 2) == "Iron swords" &&
            CellText(program, view.list, 1, 0) == "6" &&
            CellText(program, view.list, 1, 2) == "Silver key",
        "it lists the line changed and the line added, not the moved one: " +
            std::to_string(RowCount(view.list)) + " rows");
  const std::string counts = StatusText(program, view.status, 0);
  Check(counts == "2 listed: 1 changed, 1 added, 1 removed, 1 moved since " + name,
        "the status bar tells how many it lists: " + counts);
  const std::string was = TextOf(Program::Child(view.form, "Edit", 4));
  Check(was == "Changed from record 2: Iron [-sword-]{+swords+}\r\nWas: Iron sword",
        "the pane shows what the changed line was, the words that differ marked: " + was);

  Program::Press(view.form, '1', true);
  program.Idle();
  Check(WaitFor<bool>([&] { return RowCount(view.list) == 10; }, 10), "Ctrl+1 lists every line");
  Program::Press(view.form, '6', true);
  program.Idle();
  Check(WaitFor<bool>([&] { return RowCount(view.list) == 2; }, 10) &&
            SendMessageW(view.filter, CB_GETCURSEL, 0, 0) == 5,
        "and Ctrl+6 the changed ones again");
  MoveWindow(view.form, 20, 20, 900, 600, TRUE);
  program.Idle();
  Check(Screenshot(view.form, request, "kmtools-changed-since"),
        "a screenshot of the view's lines changed since the version is written");
  SendMessageW(view.filter, CB_SHOWDROPDOWN, TRUE, 0);
  program.Idle();
  Check(Screenshot(view.form, request, "kmtools-changed-since-filters"),
        "a screenshot of the filters dropped down is written");
  SendMessageW(view.filter, CB_SHOWDROPDOWN, FALSE, 0);
  program.Idle();
  PostMessageA(program.Window(), WM_CLOSE, 0, 0);
  Check(program.Exit() == 0, "the program ends with no question: nothing was edited");
}

// The program's settings, as the registry holds them for this user.
const wchar_t* const kSettingsKey = L"Software\\kmtools";
const wchar_t* const kSettingsKeys[] = {L"Software\\kmtools", L"Software\\kmtools\\Folders"};

// Every value of the program's settings, a line each: key, name, type and bytes.
std::string SettingsNow() {
  std::string all;
  for (const wchar_t* path : kSettingsKeys) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    for (DWORD i = 0;; ++i) {
      wchar_t name[256] = {};
      BYTE data[8192] = {};
      DWORD nameLength = std::size(name), type = 0, size = sizeof data;
      if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) {
        break;
      }
      all += platform::Utf8(path) + "\\" + platform::Utf8(name) + " " + std::to_string(type) + " " +
             std::string(reinterpret_cast<const char*>(data), size) + "\n";
    }
    RegCloseKey(key);
  }
  return all;
}

// Lets everyone read the program's settings keys and, unless `writable`, no
// one write them, as a locked-down account's are.
bool LockSettings(bool writable) {
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)) {
    return false;
  }
  EXPLICIT_ACCESSW access{};
  access.grfAccessPermissions = writable ? KEY_ALL_ACCESS : KEY_READ;
  access.grfAccessMode = SET_ACCESS;
  access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  access.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
  PACL acl = nullptr;
  bool locked = SetEntriesInAclW(1, &access, nullptr, &acl) == ERROR_SUCCESS;
  for (const wchar_t* path : kSettingsKeys) {
    HKEY key = nullptr;
    locked = locked && RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, READ_CONTROL | WRITE_DAC, &key) ==
                           ERROR_SUCCESS;
    if (key == nullptr) continue;
    locked =
        locked && SetSecurityInfo(key, SE_REGISTRY_KEY,
                                  DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, acl, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  LocalFree(acl);
  FreeSid(everyone);
  return locked;
}

// Alt+Space, then `key`: the window's system menu, and its item of that key.
bool ChooseFromSystemMenu(HWND window, WORD key) { return ChooseFromMenu(window, VK_SPACE, key); }

// What the program remembers between runs: the Open dialog's folder and the
// recent files, chosen from the system menu; a recent file that has gone is
// taken off with a message; and settings that cannot be written change
// nothing and fail nothing.
void CheckMemoryBetweenRuns(const std::string& exe, const std::string& work) {
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);  // as on a first run
  const std::string folder = work + "memory\\", gone = work + "memory\\gone\\";
  CreateDirectoryW(platform::Wide(folder).c_str(), nullptr);
  CreateDirectoryW(platform::Wide(gone).c_str(), nullptr);
  SampleTable remembered = MakeSampleTable(351, 81), mono = MakeSampleTable(842, 82);
  platform::ReplaceFileContents(folder + "itemgen.cmp", remembered.bytes);
  platform::ReplaceFileContents(gone + "mono.cmp", mono.bytes);
  {
    Program program(exe);
    program.Click("Open file");
    program.AnswerFileDialog(kOpenTitle, gone + "mono.cmp", 0);
    program.Idle();
    program.Click("Open file");
    program.AnswerFileDialog(kOpenTitle, folder + "itemgen.cmp", 0);
    program.Idle();
    program.Click("Exit");
    program.Exit();
  }
  {
    Program program(exe);
    program.Click("Open file");
    program.AnswerFileDialog(kOpenTitle, "itemgen.cmp", 0);  // no folder: the dialog's
    program.Idle();
    Check(program.Lines() == remembered.Texts(),
          "the next run's Open dialog opens in the folder confirmed in the run before");
    bool chosen = ChooseFromSystemMenu(program.Window(), '2');
    program.Idle();
    Check(chosen && program.Lines() == mono.Texts(),
          "the system menu's second recent file, chosen with Alt+Space, 2, opens it");
    DeleteFileW(platform::Wide(gone + "mono.cmp").c_str());
    ChooseFromSystemMenu(program.Window(), '1');  // the file just opened, gone since
    std::string message = program.AnswerMessageBox();
    program.Idle();
    Check(message.rfind("Cannot open '" + gone + "mono.cmp': there is no such file", 0) == 0 &&
              program.Lines() == mono.Texts(),
          "a recent file that has gone is told of, naming it, the list as it was: " + message);
    ChooseFromSystemMenu(program.Window(), '1');
    program.Idle();
    Check(program.Lines() == remembered.Texts(),
          "and taken off the menu: its first item is now the file before it");
    program.Click("Exit");
    program.Exit();
  }
  const std::string before = SettingsNow();
  Check(LockSettings(false), "the settings are made read-only");
  {
    Program program(exe);
    ChooseFromSystemMenu(program.Window(), '1');
    program.Idle();
    Check(program.Lines() == remembered.Texts(), "settings that cannot be written are still read");
    program.Click("Open file");
    program.AnswerFileDialog(kOpenTitle, work + "itemgen.cmp", 0);
    program.Idle();
    Check(program.Lines().size() == 351 && FindDialog(program.Id(), kCaption) == nullptr,
          "a file opened elsewhere with them read-only: opened, and no message");
    program.Click("Exit");
    Check(program.Exit() == 0, "and the program ends as ever");
  }
  Check(!before.empty() && SettingsNow() == before,
        "settings that cannot be written are left as they were");
  LockSettings(true);
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
}

// The windows of `parent`'s children that are shown, each with its rectangle
// in `parent`'s client area.
struct TShownChild {
  HWND hwnd;
  std::string cls;
  RECT at;
};
std::vector<TShownChild> ShownChildren(HWND parent) {
  std::vector<TShownChild> shown;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    char cls[64] = {};
    GetClassNameA(child, cls, sizeof cls);
    RECT at{};
    GetWindowRect(child, &at);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&at), 2);
    shown.push_back({child, cls, at});
  }
  return shown;
}

// The size of `text` in the program's font of cells `height` pixels tall (MS
// Sans Serif, or the scalable font the system gives in its place, as the
// program asks for them), as the driver measures it: its width and the height of a line.
SIZE TextSize(int height, const std::string& text) {
  HDC dc = GetDC(nullptr);
  auto fontOf = [](int cells) {
    return CreateFontA(cells, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                       "MS Sans Serif");
  };
  HFONT font = fontOf(height);
  HGDIOBJ old = SelectObject(dc, font);
  const std::wstring wide = platform::Wide(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  size.cy = metrics.tmHeight;
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return size;
}

// The rectangle of row `row` of the program's list-view.
RECT RowRect(const Program& program, HWND list, int row) {
  RemoteMemory remote(program.Id(), sizeof(RECT));
  RECT rect{LVIR_BOUNDS, 0, 0, 0};
  if (remote.At() == nullptr) return rect;
  remote.Write(&rect, sizeof rect);
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(remote.At()));
  remote.Read(&rect, sizeof rect);
  return rect;
}

// Whether any two of the form's controls as shown overlap, naming them.
std::string Overlapping(HWND form) {
  const std::vector<TShownChild> shown = ShownChildren(form);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      RECT both{};
      if (IntersectRect(&both, &shown[i].at, &shown[j].at)) {
        return shown[i].cls + " \"" + TextOf(shown[i].hwnd) + "\" and " + shown[j].cls + " \"" +
               TextOf(shown[j].hwnd) + "\"";
      }
    }
  }
  return "";
}

// The first of the form's controls as shown that is not inside its client area.
std::string OutsideTheClientArea(HWND form) {
  RECT client{};
  GetClientRect(form, &client);
  for (const TShownChild& child : ShownChildren(form)) {
    RECT inside{};
    if (!IntersectRect(&inside, &child.at, &client) || !EqualRect(&inside, &child.at)) {
      return child.cls + " \"" + TextOf(child.hwnd) + "\"";
    }
  }
  return "";
}

// The translation view at the screen's `dpi` (the table of game texts open
// and partly translated): on the screen, its controls inside its client area
// and clear of each other; its boxes, columns and status bar as the layout's
// measures of 96 dots per inch scaled; its font's lines, and so the list's
// rows, half as large again as the 13 pixels of 96, each label's text and
// each status word fitting its place.
void CheckTheViewAtHighDpi(const Program& program, const std::string& request, int dpi) {
  auto scaled = [dpi](int length) { return MulDiv(length, dpi, 96); };
  Program::Press(program.Window(), VK_F2);
  ViewWindows view = FindView(program, "view-treasure.cmp - Translation view");
  Check(view.form != nullptr && view.list != nullptr && view.status != nullptr,
        "F2 opens the view at " + std::to_string(dpi) + " dpi");
  if (view.form == nullptr || view.list == nullptr || view.status == nullptr) return;
  program.Idle();
  RECT frame{}, area{}, inside{};
  GetWindowRect(view.form, &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  Check(IntersectRect(&inside, &frame, &area) && EqualRect(&inside, &frame),
        "the view, 900 x 600 at 96 dpi, fits the screen's " + std::to_string(area.right) + " x " +
            std::to_string(area.bottom) + ": " + std::to_string(frame.right - frame.left) + " x " +
            std::to_string(frame.bottom - frame.top) + " at " + std::to_string(frame.left) + "," +
            std::to_string(frame.top));
  const std::string outside = OutsideTheClientArea(view.form), overlap = Overlapping(view.form);
  Check(outside.empty() && overlap.empty(),
        "its controls lie inside its client area, none over another: " + outside + overlap);

  RECT box{}, bar{}, client{};
  GetWindowRect(view.textFilter, &box);
  GetWindowRect(view.status, &bar);
  GetClientRect(view.form, &client);
  MapWindowPoints(nullptr, view.form, reinterpret_cast<POINT*>(&bar), 2);
  const int boxHeight = box.bottom - box.top, barHeight = bar.bottom - bar.top;
  Check(boxHeight == scaled(8 + 21) - scaled(8) && std::abs(barHeight - scaled(22)) <= 1 &&
            bar.bottom == client.bottom,
        "the text filter box is 21 px scaled, the status bar 22 scaled, at the bottom: " +
            std::to_string(boxHeight) + " and " + std::to_string(barHeight));
  const int widths[] = {56, 104};  // the number and status columns', at 96 dpi
  std::string columns;
  bool scaledColumns = true;
  for (int i = 0; i < 2; ++i) {
    const auto width = static_cast<int>(SendMessageW(view.list, LVM_GETCOLUMNWIDTH, i, 0));
    scaledColumns = scaledColumns && width == scaled(widths[i]);
    columns += std::to_string(width) + " ";
  }
  Check(scaledColumns, "the # and status columns are 56 and 104 px scaled: " + columns);

  const int line = TextSize(scaled(13), "x").cy;
  const RECT row = RowRect(program, view.list, 0);
  Check(line == scaled(13) && row.bottom - row.top >= line,
        "the font's lines are the 13 px of 96 dpi scaled, and the list's rows as tall: " +
            std::to_string(line) + " and " + std::to_string(row.bottom - row.top));
  std::string unfit;
  for (const TShownChild& child : ShownChildren(view.form)) {
    if (child.cls != "KmtoolsLabel") continue;
    const int width = TextSize(scaled(13), TextOf(child.hwnd)).cx;
    if (width > child.at.right - child.at.left) unfit += TextOf(child.hwnd) + " ";
  }
  const int statusColumn = static_cast<int>(SendMessageW(view.list, LVM_GETCOLUMNWIDTH, 1, 0));
  for (const char* word : {"untranslated", "!! translated", "! translated", "fuzzy", "edited"}) {
    // Cells are painted with a few pixels of margin each side.
    if (TextSize(scaled(13), word).cx + scaled(12) > statusColumn) unfit += word + std::string(" ");
  }
  const std::string counts = StatusText(program, view.status, 0);
  if (TextSize(scaled(13), counts).cx + scaled(8) > scaled(360)) unfit += counts;
  Check(unfit.empty(), "every label's text, status word and the counts fit their places: " + unfit);
  Check(Screenshot(view.form, request, "kmtools-view-144dpi"),
        "a screenshot of the view at 144 dpi is written");
}

// At 144 dots per inch (the prefix's LogPixels) the program is aware of the
// screen's density: the main window and its controls are half as large again
// in each direction, in the same places, their font too, and so is the edit
// dialog. The driver itself measures in the screen's own pixels.
int CheckHighDpi(const std::string& exe, const std::string& work, const std::string& request) {
  SetProcessDPIAware();
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  Check(dpi == 144, "the screen has 144 dots per inch: " + std::to_string(dpi));
  auto scaled = [dpi](int length) { return MulDiv(length, dpi, 96); };
  SampleTable table = MakeSampleTable(351, 91);
  platform::ReplaceFileContents(work + "itemgen.cmp", table.bytes);
  Program program(exe, work + "itemgen.cmp");
  if (program.Window() == nullptr) return failures + 1;
  program.Idle();
  RECT client{};
  GetClientRect(program.Window(), &client);
  // As at 96: the size asked for, and the few pixels the sizing border left
  // to it when it was taken away, the same both ways.
  const int wider = client.right - scaled(417), taller = client.bottom - scaled(304);
  Check(wider >= 0 && wider == taller && wider <= 8,
        "the main window's client area is 417 x 304 scaled: " + std::to_string(client.right) +
            " x " + std::to_string(client.bottom));
  struct Placed {
    const char* cls;
    const char* caption;
    RECT at96;  // left, top, right, bottom
  } controls[] = {
      {"Button", "Open file", {8, 232, 137, 254}},
      {"Button", "Save file", {8, 256, 137, 278}},
      {"Button", "Import strings", {144, 232, 273, 254}},
      {"Button", "Exit", {280, 256, 409, 278}},
      {"ListBox", nullptr, {8, 16, 409, 224}},
      {"msctls_progress32", nullptr, {8, 280, 409, 300}},
  };
  for (const Placed& c : controls) {
    RECT r{};
    HWND control = program.Control(c.cls, c.caption);
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, program.Window(), reinterpret_cast<POINT*>(&r), 2);
    const RECT want{scaled(c.at96.left), scaled(c.at96.top), scaled(c.at96.right),
                    scaled(c.at96.bottom)};
    Check(control != nullptr && EqualRect(&r, &want),
          std::string(c.caption != nullptr ? c.caption : c.cls) +
              " is in its place, scaled: " + std::to_string(r.left) + "," + std::to_string(r.top) +
              " to " + std::to_string(r.right) + "," + std::to_string(r.bottom));
  }
  // A list line is as tall as the font: the 8-pixel font of 96 dpi, whose
  // cells are 13 pixels tall there, asked for with cells of 13 scaled (MS
  // Sans Serif is a bitmap font: the system picks its nearest size), so that
  // the list shows as many lines as at 96.
  auto lineOf = [](int height) {
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return static_cast<int>(metrics.tmHeight);
  };
  const int line = static_cast<int>(SendMessageA(program.List(), LB_GETITEMHEIGHT, 0, 0));
  Check(line == lineOf(scaled(13)) && line >= scaled(13) - 1,
        "the list's font is scaled: lines of " + std::to_string(line) + " px");
  Check(Screenshot(program.Window(), request, "kmtools-window-144dpi"),
        "a screenshot of the window at 144 dpi is written");

  Program::Press(program.List(), VK_RETURN);
  HWND dialog = program.WaitForForm("Edit string 1 of 351");
  RECT box{};
  GetWindowRect(Program::Child(dialog, "Edit", 1), &box);
  Check(dialog != nullptr && box.bottom - box.top == scaled(21),
        "the edit dialog's boxes are scaled: " + std::to_string(box.bottom - box.top) + " px tall");
  if (dialog != nullptr) {
    Check(Screenshot(dialog, request, "kmtools-edit-144dpi"),
          "a screenshot of the edit dialog at 144 dpi is written");
    Program::Press(dialog, VK_ESCAPE);
    WaitGone(dialog);
  }
  program.Click("Exit");
  Check(program.Exit() == 0, "and the program ends as ever");
  {
    platform::ReplaceFileContents(work + "view-treasure.cmp", GameTableBytes());
    platform::ReplaceFileContents(work + "view-treasure.po", GamePo());
    Program viewed(exe, work + "view-treasure.cmp");
    viewed.AnswerMessageBox();  // 24 of the 5063 records of treasure
    viewed.Idle();
    viewed.Click("Import strings");
    viewed.AnswerFileDialog(kImportTitle, work + "view-treasure.po", 2);
    viewed.AnswerMessageBox();
    viewed.Idle();
    CheckTheViewAtHighDpi(viewed, request, dpi);
    PostMessageA(viewed.Window(), WM_CLOSE, 0, 0);
    viewed.Exit();
  }
  std::printf("%d passed, %d failed\n", passes, failures);
  return failures;
}

// The Open dialog's "Code page:" drop-down (in the dialog's child of our own), or nullptr.
HWND CodePageBox(HWND dialog) {
  HWND own = FindWindowExA(dialog, nullptr, "#32770", nullptr);
  return own != nullptr ? GetDlgItem(own, 1201) : nullptr;
}

// Opens the Open dialog and chooses a code page in its "Code page:" by keys:
// Alt+C, then `key` (an arrow) `times` times. Returns the dialog, or nullptr.
HWND ChooseCodePageByKeys(const Program& program, WORD key, int times) {
  program.Click("Open file");
  HWND dialog = WaitFor<HWND>([&] { return FindDialog(program.Id(), kOpenTitle); });
  if (dialog == nullptr) return nullptr;
  Program::Press(dialog, 'C', false, false, true);
  WaitFor<bool>([&] { return program.Focus() == CodePageBox(dialog); }, 5);
  // Each arrow reaches the drop-down through the X server: wait for it to
  // move before the next, and before the dialog is answered.
  const HWND box = CodePageBox(dialog);
  for (int i = 0; i < times; ++i) {
    const LRESULT before = SendMessageW(box, CB_GETCURSEL, 0, 0);
    Program::Press(dialog, key);
    WaitFor<bool>([&] { return SendMessageW(box, CB_GETCURSEL, 0, 0) != before; }, 5);
  }
  return dialog;
}

// The list's line i as it shows it, UTF-8.
std::string ShownLine(const Program& program, int i) {
  wchar_t line[1024] = {};
  SendMessageW(program.List(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
  return platform::Utf8(line);
}

// Tables of other languages: the Open dialog's "Code page:" chosen by keys
// (1252, then 1250), each table's letters shown and typed in it, Save
// writing its bytes, and the choice remembered for the next run.
void CheckChosenCodePage(const std::string& exe, const std::string& work,
                         const std::string& request) {
  SampleTable table = MakeSampleTable(351, 61);
  std::vector<std::string> texts = table.Texts();
  texts[1] = "Caf\xE9";  // "Café" in Windows-1252
  platform::ReplaceFileContents(work + "western.cmp", table.WithTexts(texts));
  std::vector<std::string> polish = table.Texts();
  polish[1] = "\xAF\xF3\xB3w";  // "Żółw" in Windows-1250
  platform::ReplaceFileContents(work + "polish.cmp", table.WithTexts(polish));
  {
    Program program(exe);
    if (program.Window() == nullptr) return;
    HWND dialog = ChooseCodePageByKeys(program, VK_DOWN, 1);
    HWND box = dialog != nullptr ? CodePageBox(dialog) : nullptr;
    Check(box != nullptr && SendMessageW(box, CB_GETCURSEL, 0, 0) == 2 &&
              TextOf(box) == "1252 Western",
          "Alt+C and Down in the Open dialog choose \"1252 Western\" in its Code page: " +
              (box != nullptr ? TextOf(box) : std::string("(no drop-down)")));
    Check(dialog != nullptr && Screenshot(dialog, request, "kmtools-open-codepage"),
          "a screenshot of the Open dialog with its Code page is written");
    program.AnswerFileDialog(kOpenTitle, work + "western.cmp", 4);  // every record
    program.Idle();
    Check(ShownLine(program, 1) == "Caf\xC3\xA9",
          "the list shows the table's Windows-1252 text: " + ShownLine(program, 1));
    Check(program.EditLine(1, "Edit string 2 of 351", L"Caf\u00E9 cr\u00E8me") &&
              FindDialog(program.Id(), kCaption) == nullptr &&
              ShownLine(program, 1) == "Caf\xC3\xA9 cr\xC3\xA8me",
          "\"Caf\xC3\xA9 cr\xC3\xA8me\" typed is taken, no refusal: " + ShownLine(program, 1));
    Check(Screenshot(program.Window(), request, "kmtools-window-codepage-1252"),
          "a screenshot of the window with the Windows-1252 table is written");
    program.Click("Save file");
    program.AnswerFileDialog(kSaveTitle, work + "western-saved.cmp");
    program.Idle();
    texts[1] = "Caf\xE9 cr\xE8me";
    Check(FileBytes(work + "western-saved.cmp") == table.WithTexts(texts),
          "Save writes it in Windows-1252");
    program.Click("Exit");
    Check(program.Exit() == 0, "and the program ends");
  }
  Program program(exe);
  if (program.Window() == nullptr) return;
  program.Click("Open file");
  HWND dialog = WaitFor<HWND>([&] { return FindDialog(program.Id(), kOpenTitle); });
  HWND box = dialog != nullptr ? CodePageBox(dialog) : nullptr;
  Check(box != nullptr && TextOf(box) == "1252 Western",
        "the next run's Open dialog shows the code page chosen last: " +
            (box != nullptr ? TextOf(box) : std::string("(no drop-down)")));
  if (dialog != nullptr) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    WaitFor<bool>([&] { return !IsWindow(dialog); });
  }
  program.Idle();
  dialog = ChooseCodePageByKeys(program, VK_UP, 2);
  program.AnswerFileDialog(kOpenTitle, work + "polish.cmp", 4);
  program.Idle();
  Check(ShownLine(program, 1) == "\xC5\xBB\xC3\xB3\xC5\x82w",
        "chosen by Alt+C and Up twice, Windows-1250 shows the table's text: " +
            ShownLine(program, 1));
  program.Click("Exit");
  Check(program.Exit() == 0, "and the program ends");
}

// Under a Western system (ANSI code page 1252) a Windows-1251 table shows
// its Cyrillic whole in the list and the edit dialog, takes Cyrillic typed,
// and saves it as the table's bytes.
int CheckWesternSystem(const std::string& exe, const std::string& work,
                       const std::string& request) {
  Check(GetACP() == 1252, "the system's ANSI code page is 1252: " + std::to_string(GetACP()));
  auto fromTable = [](const std::string& bytes) {
    return platform::Utf8(platform::Wide(bytes, 1251));
  };
  SampleTable table = MakeSampleTable(351, 61);
  std::vector<std::string> texts = table.Texts();
  texts[1] = "\xC7\xE5\xEB\xFC\xE5 \xF1\xE5\xE2\xE5\xF0\xE0";  // "Зелье севера" in Windows-1251
  const std::string path = work + "itemgen.cmp";
  platform::ReplaceFileContents(path, table.WithTexts(texts));
  Program program(exe, path);
  if (program.Window() == nullptr) return failures + 1;
  program.Idle();
  std::vector<std::string> shown, want;
  for (int i = 0; i < static_cast<int>(SendMessageW(program.List(), LB_GETCOUNT, 0, 0)); ++i) {
    wchar_t line[1024] = {};
    SendMessageW(program.List(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
    shown.push_back(platform::Utf8(line));
  }
  for (const std::string& text : texts) want.push_back(fromTable(text));
  Check(shown == want, "the list shows the table's Cyrillic, from Windows-1251: " +
                           (shown.size() > 1 ? shown[1] : std::string("(no line)")));
  Check(Screenshot(program.Window(), request, "kmtools-window-1252"),
        "a screenshot of the window under code page 1252 is written");

  program.DoubleClickLine(1);
  HWND dialog = program.WaitForForm("Edit string 2 of 351");
  const std::string original = dialog != nullptr ? TextOf(Program::Child(dialog, "Edit", 0)) : "";
  Check(original == fromTable(texts[1]), "the edit dialog shows the original whole: " + original);
  if (dialog == nullptr) return failures;
  SendMessageW(
      Program::Child(dialog, "Edit", 1), WM_SETTEXT, 0,
      reinterpret_cast<LPARAM>(L"\u041C\u0435\u0447 \u0441\u0435\u0432\u0435\u0440\u0430"));
  Check(Screenshot(dialog, request, "kmtools-edit-1252"),
        "a screenshot of the edit dialog under code page 1252 is written");
  Program::Press(dialog, VK_RETURN);
  WaitGone(dialog);
  program.Idle();
  wchar_t line[256] = {};
  SendMessageW(program.List(), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
  Check(FindDialog(program.Id(), kCaption) == nullptr &&
            std::wstring(line) == L"\u041C\u0435\u0447 \u0441\u0435\u0432\u0435\u0440\u0430",
        "Cyrillic typed is taken, no refusal, and the list shows it: " + platform::Utf8(line));

  program.Click("Save file");
  program.AnswerFileDialog(kSaveTitle, work + "saved.cmp");
  program.Idle();
  texts[1] = "\xCC\xE5\xF7 \xF1\xE5\xE2\xE5\xF0\xE0";  // "Меч севера" in Windows-1251
  Check(FileBytes(work + "saved.cmp") == table.WithTexts(texts),
        "and Save writes it as the table's Windows-1251 bytes");
  program.Click("Exit");
  Check(program.Exit() == 0, "and the program ends as ever");
  CheckChosenCodePage(exe, work, request);
  std::printf("%d passed, %d failed\n", passes, failures);
  return failures;
}

namespace {

// Times the translation view on the dense table (1.6 million records): F2
// until the view is shown with every line, and Ctrl+End in its list until the
// last row is in view; prints the figures. The table is opened first, as Open
// file opens it (every record), and that is not timed here.
// The children of `parent`, each as class, id and text: what a dialog of the system holds.
BOOL CALLBACK AddChild(HWND hwnd, LPARAM data) {
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  *reinterpret_cast<std::string*>(data) +=
      std::string(cls) + "#" + std::to_string(GetDlgCtrlID(hwnd)) + "[" + TextOf(hwnd) + "] ";
  return TRUE;
}
std::string ChildrenOf(HWND parent) {
  std::string children;
  EnumChildWindows(parent, AddChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

// The system's folder dialog titled `title`: the folder's path typed as its
// name and confirmed, as often as the dialog takes to open the folder and then
// choose it. False when no such dialog came or it stayed.
bool AnswerFolderDialog(const Program& program, const char* title, const std::string& folder) {
  constexpr int kFolderName = 1152;  // the dialog's box for the name
  HWND dialog = WaitFor<HWND>([&] { return FindDialog(program.Id(), title); });
  if (dialog == nullptr) return false;
  HWND name = GetDlgItem(dialog, kFolderName);
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(platform::Wide(folder).c_str()));
  for (int press = 0; press < 3 && IsWindow(dialog) && IsWindowVisible(dialog); ++press) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    WaitFor<bool>([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 3);
  }
  if (IsWindow(dialog) && IsWindowVisible(dialog)) {
    std::printf("the folder dialog stays, holding: %s\n", ChildrenOf(dialog).c_str());
  }
  return !IsWindow(dialog) || !IsWindowVisible(dialog);
}

// A game's folder in the view: three tables in a folder of a Cyrillic name,
// opened by Ctrl+Shift+O through the system's folder dialog, one table
// chosen in the table drop-down, a line of it translated, Ctrl+S writing
// that table alone over its file.
void CheckTheGameFolder(const std::string& exe, const std::string& work,
                        const std::string& request) {
  const std::string game = work + "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0";  // "Игра"
  const std::string menu = "\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E.cmp";     // "Меню.cmp"
  CreateDirectoryW(platform::Wide(game).c_str(), nullptr);
  const std::vector<std::pair<std::string, std::vector<std::string>>> tables = {
      {"items.cmp", {"Sword", "Shield", "Ring"}},
      {"quests.cmp", {"Find the ring", "Bring the sword"}},
      {menu, {"New game", "Load game", "Quit"}}};
  for (const auto& [name, texts] : tables) {
    platform::ReplaceFileContents(game + "\\" + name, TableOf(texts));
  }
  Program program(exe);
  if (program.Window() == nullptr) return;
  Program::Press(program.Window(), VK_F2);
  ViewWindows view = FindView(program, "Translation view");
  Check(view.form != nullptr, "F2 opens the view on no table");
  if (view.form == nullptr) return;
  program.Idle();
  Program::Press(view.form, 'O', true, true);
  Check(AnswerFolderDialog(program, "Open a game's folder", game),
        "Ctrl+Shift+O in the view opens the folder dialog and takes the game's folder: " +
            VisibleWindows(program.Id()));
  program.Idle();
  view = FindView(program, Ansi("\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 - Translation view"));
  Check(view.list != nullptr && RowCount(view.list) == 8,
        "the view, named after the folder, lists the 8 lines of its 3 tables: " +
            VisibleWindows(program.Id()));
  if (view.list == nullptr) return;
  Check(CellText(program, view.list, 0, 4) == "items.cmp" &&
            CellText(program, view.list, 5, 4) == menu &&
            CellText(program, view.list, 5, 0) == "1" &&
            CellText(program, view.list, 5, 2) == "New game",
        "each line shows its table and its record in it: " + CellText(program, view.list, 5, 4) +
            " " + CellText(program, view.list, 5, 0));
  std::string counts = StatusText(program, view.status, 0);
  Check(counts == "0 of 8 translated, 0 fuzzy, 0 with problems",
        "the status bar counts the whole game: " + counts);

  // The table drop-down stands before the text filter: Shift+Tab twice from
  // the list, and the arrow down to the third table.
  HWND tableBox = Program::Child(view.form, "ComboBox", 1);
  Program::Press(view.form, VK_TAB, false, true);
  Program::Press(view.form, VK_TAB, false, true);
  Check(WaitFor<bool>([&] { return program.Focus() == tableBox; }, 10),
        "Shift+Tab from the list reaches the table drop-down");
  for (int k = 0; k < 3; ++k) Program::Press(view.form, VK_DOWN);
  program.Idle();
  Check(WaitFor<bool>([&] { return RowCount(view.list) == 3; }, 10) &&
            CellText(program, view.list, 0, 2) == "New game",
        "choosing " + menu + " lists its 3 lines alone: " + std::to_string(RowCount(view.list)));
  counts = StatusText(program, view.status, 0);
  Check(counts == "0 of 3 translated, 0 fuzzy, 0 with problems",
        "and the status bar counts that table: " + counts);

  // Its first line typed, taken with Ctrl+Enter, and Ctrl+S: that table alone written.
  Program::Press(view.form, VK_TAB);  // the text filter
  Program::Press(view.form, VK_TAB);  // the list
  Program::Press(view.form, VK_RETURN);
  Check(WaitFor<bool>([&] { return program.Focus() == view.translation; }, 10),
        "Enter in the list goes to the translation box");
  const std::wstring typed = L"\u041D\u043E\u0432\u0430\u044F";  // "Новая"
  TypeText(view.form, typed);
  program.Idle();
  Program::Press(view.form, VK_RETURN, true);
  program.Idle();
  const std::vector<std::string> menuLines{Ansi(platform::Utf8(typed)), "Load game", "Quit"};
  Check(WaitFor<bool>(
            [&] {
              return CellText(program, view.list, 0, 1) == "edited" && program.Lines() == menuLines;
            },
            10),
        "the line goes to its table, which the main window shows: " +
            Compare(program.Lines(), menuLines));
  Program::Press(view.form, 'S', true);
  program.Idle();
  const std::string written = TableOf(menuLines);
  const bool saved = WaitFor<bool>([&] { return FileBytes(game + "\\" + menu) == written; }, 10);
  bool others = true;
  for (const auto& [name, texts] : tables) {
    if (name != menu) others = others && FileBytes(game + "\\" + name) == TableOf(texts);
  }
  Check(saved && others,
        "Ctrl+S writes the changed table over its file without a dialog, the others as they were");

  // Every table again, for the screenshot: Esc to the list, back to the drop-down, Home.
  Program::Press(view.form, VK_ESCAPE);
  Program::Press(view.form, VK_TAB, false, true);
  Program::Press(view.form, VK_TAB, false, true);
  WaitFor<bool>([&] { return program.Focus() == tableBox; }, 10);
  Program::Press(view.form, VK_HOME);
  program.Idle();
  MoveWindow(view.form, 20, 20, 960, 560, TRUE);
  program.Idle();
  Check(WaitFor<bool>([&] { return RowCount(view.list) == 8; }, 10) &&
            Screenshot(view.form, request, "kmtools-view-folder"),
        "a screenshot of the view on the game's folder is written");
  PostMessageA(program.Window(), WM_CLOSE, 0, 0);
  Check(program.Exit() == 0, "and the program ends with no question: every table is saved");
}

int BenchView(const std::string& exe, const std::string& work) {
  SampleTable dense = MakeSampleTable(kDenseRecordCount, 24, 2);
  platform::ReplaceFileContents(work + "dense.cmp", dense.bytes);
  Program program(exe);
  if (program.Window() == nullptr) return 1;
  program.Click("Open file");
  program.AnswerFileDialog(kOpenTitle, work + "dense.cmp", 4);
  program.Idle(1800000);
  LARGE_INTEGER frequency{}, start{}, shown{}, end{};
  QueryPerformanceFrequency(&frequency);
  auto ms = [&](const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
  };
  QueryPerformanceCounter(&start);
  Program::Press(program.Window(), VK_F2);
  HWND view = program.WaitForForm("dense.cmp - Translation view", 600);
  program.Idle(600000);
  QueryPerformanceCounter(&shown);
  HWND list = view != nullptr ? Program::Child(view, "SysListView32") : nullptr;
  const int rows = list != nullptr ? RowCount(list) : 0;
  Program::Press(list, VK_END, true);
  WaitFor<bool>(
      [&] {
        return SendMessageW(list, LVM_GETTOPINDEX, 0, 0) +
                   SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0) >=
               rows;
      },
      600);
  program.Idle(600000);
  QueryPerformanceCounter(&end);
  std::printf("view of dense.cmp (%d rows): shown in %.0f ms, scrolled to the end in %.0f ms\n",
              rows, ms(start, shown), ms(shown, end));
  PostMessageA(program.Window(), WM_CLOSE, 0, 0);
  program.Exit(60000);
  return rows == static_cast<int>(kDenseRecordCount) ? 0 : 1;
}

}  // namespace

int main(int argc, char** rawArgv) {
  // UTF-8, from the wide command line: paths outside the ANSI code page arrive whole.
  const std::vector<std::string> args = platform::Arguments(argc, rawArgv);
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  if (argc == 4 && args[1] == "--bench") return Bench(args[2], args[3] + "\\");
  if (argc == 4 && args[1] == "--bench-view") return BenchView(args[2], args[3] + "\\");
  if (argc == 2 && args[1] == "--close-the-window") {
    // The program, started by someone else, shows its window; Exit closes it.
    HWND window = WaitFor<HWND>(
        [] {
          HWND found = FindWindowA("KmtoolsForm", kCaption);
          return found != nullptr && IsWindowVisible(found) ? found : nullptr;
        },
        60);
    Check(window != nullptr, "the main window appears");
    PostMessageA(FindWindowExA(window, nullptr, "Button", "Exit"), BM_CLICK, 0, 0);
    return failures;
  }
  if (argc == 5 && args[1] == "--western")
    return CheckWesternSystem(args[2], args[3] + "\\", args[4]);
  if (argc == 5 && args[1] == "--high-dpi") return CheckHighDpi(args[2], args[3] + "\\", args[4]);
  if (argc != 4) {
    std::fprintf(stderr, "usage: kmtools_gui_driver KMTOOLS.EXE WORKDIR SCREENSHOT-REQUEST\n");
    return 100;
  }
  const std::string exe = argv[1], work = std::string(argv[2]) + "\\";
  SampleTable itemgen = MakeSampleTable(351, 21);
  SampleTable mono = MakeSampleTable(842, 22);
  platform::ReplaceFileContents(work + "itemgen.cmp", itemgen.bytes);
  platform::ReplaceFileContents(work + "data.cmp", mono.bytes);
  platform::ReplaceFileContents(work + "dialogs.cmp", mono.bytes);
  std::vector<std::string> translated = itemgen.Texts();
  translated[0] = "\xCF\xE5\xF0\xE5\xE2\xEE\xE4";  // Windows-1251
  translated[350] = "The last line, translated";
  platform::ReplaceFileContents(work + "translated.txt", CrLfLines(translated));
  platform::ReplaceFileContents(work + "locked.cmp", "the old file");
  platform::ReplaceFileContents(work + kGreekName, itemgen.bytes);
  platform::ReplaceFileContents(work + "cafe.cmp", "not this one");
  platform::ReplaceFileContents(work + "bom.txt",
                                "\xEF\xBB\xBF"
                                "first\r\n");
  {
    // Sparse: no disk is taken, and it is refused before a byte of it is read.
    HANDLE huge = CreateFileA((work + "huge-mono.cmp").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
    LARGE_INTEGER size{};
    size.QuadPart = 1500LL << 20;
    SetFilePointerEx(huge, size, nullptr, FILE_BEGIN);
    SetEndOfFile(huge);
    CloseHandle(huge);
  }
  SetFileAttributesA((work + "locked.cmp").c_str(), FILE_ATTRIBUTE_READONLY);

  {
    Program program(exe);
    Check(program.Window() != nullptr, "the main window appears with its caption");
    if (program.Window() == nullptr) return failures;
    CheckWindowShape(program);

    program.Click("Open file");
    program.AnswerFileDialog(kOpenTitle, work + "itemgen.cmp");
    program.Idle();
    Check(program.Lines() == itemgen.Texts(), "Open lists the 351 texts of itemgen.cmp in order: " +
                                                  Compare(program.Lines(), itemgen.Texts()));
    Check(SendMessageA(program.List(), LB_GETSEL, 0, 0) > 0, "the first line is selected");
    Check(SendMessageA(program.Progress(), PBM_GETPOS, 0, 0) == 0, "the bar has run back down");
    Check(Screenshot(program.Window(), argv[3], "kmtools-window"),
          "a screenshot of the window is written");

    program.Click("Export strings");
    std::string proposed = program.AnswerFileDialog(kExportTitle, work + "exported.txt");
    program.Idle();
    // The dialog opens in the proposal's folder and shows its name.
    Check(proposed == "itemgen.cmp.txt", "Export proposes the opened file + .txt: " + proposed);
    Check(platform::FileExists(work + "exported.txt") &&
              platform::ReadWholeFile(work + "exported.txt") == CrLfLines(itemgen.Texts()),
          "Export writes one line per string with CR LF");

    program.Click("Import strings");
    program.AnswerFileDialog(kImportTitle, work + "translated.txt");
    program.Idle();
    Check(program.Lines() == translated, "Import puts the translated lines into the list");

    // The translators' formats: PO is the third filter, and a name typed
    // without an extension takes the filter's.
    program.Click("Export strings");
    program.AnswerFileDialog(kExportTitle, work + "named", 2);
    program.Idle();
    std::string po = platform::FileExists(work + "named.po")
                         ? std::string(platform::ReadWholeFile(work + "named.po").View())
                         : "";
    Check(po.find("msgstr \"" + platform::Utf8(platform::Wide(translated[0], CP_ACP)) + "\"") !=
              std::string::npos,
          "Export with the PO filter writes named.po, the translation in UTF-8");
    program.Click("Open file");
    program.AnswerFileDialog(kOpenTitle, work + "itemgen.cmp", 0);
    program.Idle();
    program.Click("Import strings");
    program.AnswerFileDialog(kImportTitle, work + "named.po", 2);
    std::string report = program.AnswerMessageBox();
    program.Idle();
    Check(report ==
              "Translated 2 of 351 records; 349 untranslated; 0 fuzzy not used; 0 stale "
              "entries.",
          "Import with the PO filter reports what it translated: " + report);
    Check(program.Lines() == translated, "and the list has the translations");
    program.Click("Open file");
    program.AnswerFileDialog(kOpenTitle, work + "itemgen.cmp", 0);
    program.Idle();
    program.Click("Import strings");
    program.AnswerFileDialog(kImportTitle, work + "named.po", 0);
    report = program.AnswerMessageBox();
    program.Idle();
    Check(report.rfind("Translated 2 of 351 records;", 0) == 0 && program.Lines() == translated,
          "a name ending .po is read as PO under the plain text filter too: " + report);

    program.Click("Save file");
    proposed = program.AnswerFileDialog(kSaveTitle, work + "saved.cmp");
    program.Idle();
    Check(proposed == "itemgen.translated.cmp",
          "the first Save proposes a translation beside the opened file: " + proposed);
    Check(
        platform::FileExists(work + "saved.cmp") && TextsIn(work + "saved.cmp", 351) == translated,
        "Save writes the translated texts");

    program.Click("Open file");
    program.AnswerFileDialog(kOpenTitle, work + "data.cmp", 3);
    program.Idle();
    Check(program.Lines() == mono.Texts(), "the fourth filter reads data.cmp as mono: 842 lines");

    // As treasure it has too few records: it is listed, and a box says so as kmcmp does.
    program.Click("Open file");
    program.AnswerFileDialog(kOpenTitle, work + "data.cmp", 2);
    std::string missing = AnswerABoxThatFits(program, "the warning of missing records",
                                             "kmtools-missing-records", IDOK, argv[3]);
    program.Idle();
    Check(missing == "Found 842 of the 5063 records of treasure: is this file of another kind?",
          "Open as treasure warns of the records it did not find: " + missing);
    Check(program.Lines() == mono.Texts(), "and lists the 842 it found");

    program.Click("Open file");
    program.AnswerFileDialog(kOpenTitle, work + "dialogs.cmp", 0);
    std::string message = program.AnswerMessageBox();
    program.Idle();
    Check(message == "Dont't auto recognize filetype!", "an unknown name is reported: " + message);
    Check(program.Lines() == mono.Texts(), "and the list keeps the file opened before");

    program.Click("Save file");
    HWND save = WaitFor<HWND>([&] { return FindDialog(program.Id(), kSaveTitle); });
    proposed = program.AnswerFileDialog(kSaveTitle, work + "locked.cmp");
    Check(proposed == "data.translated.cmp",
          "after it Save still proposes beside the file read, the Open before forgot the name "
          "saved: " +
              proposed);
    // The dialog asks before replacing an existing file: yes.
    HWND ask = WaitFor<HWND>([&] { return FindDialog(program.Id(), kSaveTitle, save); }, 5);
    if (ask != nullptr) PostMessageA(ask, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    message = program.AnswerMessageBox();
    program.Idle();
    Check(message.rfind("Cannot write '" + work + "locked.cmp': ", 0) == 0,
          "a read-only target is reported, naming it: " + message);
    Check(platform::ReadWholeFile(work + "locked.cmp") == "the old file", "and it is untouched");
    Check(IsWindow(program.Window()) && program.Lines() == mono.Texts(),
          "the program goes on with its list");

    // Another program holds the text file open and lets nobody else in.
    HANDLE held = CreateFileA((work + "translated.txt").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    program.Click("Import strings");
    program.AnswerFileDialog(kImportTitle, work + "translated.txt", 0);
    message = program.AnswerMessageBox();
    program.Idle();
    CloseHandle(held);
    Check(message.rfind("Cannot open '" + work + "translated.txt': ", 0) == 0,
          "a text file that cannot be opened is reported, naming it: " + message);
    Check(program.Lines() == mono.Texts(), "and the list is as it was");

    // Names outside the ANSI code page open and save the very file they name.
    program.Click("Open file");
    program.AnswerFileDialog(kOpenTitle, work + kGreekName, 0);
    program.Idle();
    Check(program.Lines() == itemgen.Texts(),
          "a Greek file name opens that file: " + Compare(program.Lines(), itemgen.Texts()));
    program.Click("Save file");
    program.AnswerFileDialog(kSaveTitle, work + kAccentedName);
    program.Idle();
    Check(platform::FileExists(work + kAccentedName) &&
              platform::ReadWholeFile(work + "cafe.cmp") == "not this one" &&
              TextsIn(work + kAccentedName, 351) == itemgen.Texts(),
          "Save writes caf\xC3\xA9.cmp itself, not cafe.cmp");

    // A file too large for memory is refused, naming it; nothing changes.
    program.Click("Open file");
    program.AnswerFileDialog(kOpenTitle, work + "huge-mono.cmp", 0);
    message = program.AnswerMessageBox();
    program.Idle();
    Check(message.rfind("Cannot read '" + work + "huge-mono.cmp': it is too large for memory (",
                        0) == 0,
          "a file too large for memory is refused, naming it: " + message);
    Check(program.Lines() == itemgen.Texts(), "and the list is as it was");

    // What reading a text file drops is told in one box; the list takes the lines.
    program.Click("Import strings");
    program.AnswerFileDialog(kImportTitle, work + "bom.txt", 0);
    message = program.AnswerMessageBox();
    program.Idle();
    Check(message.rfind("'" + work + "bom.txt' begins with a UTF-8 byte order mark", 0) == 0,
          "Import tells of a byte order mark it dropped: " + message);
    Check(!program.Lines().empty() && program.Lines()[0] == "first",
          "and imports the lines without it");

    // The fifth filter reads a table of no known kind to its end; saved
    // unedited, it is the same file.
    program.Click("Open file");
    HWND open = WaitFor<HWND>([&] { return FindDialog(program.Id(), kOpenTitle); });
    HWND filters = GetDlgItem(open, kFilterCombo);
    wchar_t fifth[64] = {};
    SendMessageW(filters, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(fifth));
    Check(SendMessageW(filters, CB_GETCOUNT, 0, 0) == 5 &&
              platform::Utf8(fifth) ==
                  Shown("Kelmaris: \xE2\xF1\xE5 \xF1\xF2\xF0\xEE\xEA\xE8 (*.cmp)"),
          "the Open dialog offers a fifth filter, for every string: " + platform::Utf8(fifth));
    program.AnswerFileDialog(kOpenTitle, work + "dialogs.cmp", 4);
    program.Idle();
    Check(program.Lines() == mono.Texts(),
          "which reads dialogs.cmp to its end: " + Compare(program.Lines(), mono.Texts()));
    program.Click("Save file");
    program.AnswerFileDialog(kSaveTitle, work + "dialogs-saved.cmp");
    program.Idle();
    Check(platform::FileExists(work + "dialogs-saved.cmp") &&
              platform::ReadWholeFile(work + "dialogs-saved.cmp") == mono.bytes,
          "and saves it unedited as the same bytes");

    program.Click("Exit");
    Check(program.Exit() == 0, "Exit ends the program with exit code 0");
  }
  {
    Program program(exe);
    PostMessageA(program.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Check(program.Exit() == 0, "the close box ends the program with exit code 0");
  }
  CheckSaveWithNothingOpen(exe, work);
  CheckFindingsAndTheSaveQuestion(exe, work);
  CheckTranslating(exe, work, argv[3]);
  CheckTheFindingsBoxFits(exe, work, argv[3]);
  CheckTheTranslationView(exe, work, argv[3]);
  CheckTheTranslatorsPath(exe, work, argv[3]);
  CheckChangedSinceAVersion(exe, work, argv[3]);
  CheckTheGameFolder(exe, work, argv[3]);
  CheckMemoryBetweenRuns(exe, work);  // last: it leaves the settings read-only
  std::printf("%d passed, %d failed\n", passes, failures);
  return failures;
}
