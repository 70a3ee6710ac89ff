// The Win32 window system: creates the windows of a TForm and its controls,
// carries the controls' in-memory state to them, runs the system dialogs and
// the message loop. The windows take the program's texts, which are in the
// system's ANSI code page, through the ANSI entry points; file names (in the
// file dialogs) and messages, which may name files, are Unicode.
#include "app/win32_ui.h"

#include "platform/wide.h"

#include <windows.h>
// clang-format off: the common-control headers need windows.h first
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

static_assert(kOfnHideReadOnly == OFN_HIDEREADONLY && kOfnOverwritePrompt == OFN_OVERWRITEPROMPT &&
              kOfnPathMustExist == OFN_PATHMUSTEXIST && kOfnFileMustExist == OFN_FILEMUSTEXIST);
// The request without its three trailing fields, as every Windows version takes it.
static_assert(offsetof(OPENFILENAMEW, lpTemplateName) + sizeof(LPCWSTR) == 76);

namespace {

// Room for the longest path the system takes (32767 characters in the \\?\ form).
constexpr std::size_t kPathRoom = 32768;

constexpr const char* kFormClass = "KmtoolsForm";
constexpr const char* kLabelClass = "KmtoolsLabel";

HWND Hwnd(void* handle) { return static_cast<HWND>(handle); }

// What the window system keeps for one form besides the form itself.
struct TWin32Window {
  TForm* form = nullptr;
  HFONT font = nullptr;
  HFONT boldFont = nullptr;
  bool fixedSize = false;
  SIZE outerSize{};
};

TWin32Window* WindowOf(HWND hwnd) {
  return reinterpret_cast<TWin32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* window =
        static_cast<TWin32Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  TWin32Window* window = WindowOf(hwnd);
  if (message == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  if (window == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);

  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        for (const auto& control : window->form->Controls()) {
          if (Hwnd(control->Handle) == reinterpret_cast<HWND>(lParam)) {
            try {
              window->form->Click(*control);  // shows what its handler throws
            } catch (...) {
              // Nothing may unwind through the system: say so with what needs no memory.
              MessageBoxA(hwnd, "The command failed, and so did showing why.",
                          window->form->Caption().c_str(), MB_OK | MB_ICONERROR);
            }
            return 0;
          }
        }
      }
      break;
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    case WM_GETMINMAXINFO:
      if (window->fixedSize) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {window->outerSize.cx, window->outerSize.cy};
        info->ptMaxTrackSize = info->ptMinTrackSize;
        return 0;
      }
      break;
    case WM_NCHITTEST:
      if (window->fixedSize) {
        LRESULT hit = DefWindowProcA(hwnd, message, wParam, lParam);
        return hit >= HTLEFT && hit <= HTBOTTOMRIGHT ? HTBORDER : hit;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A label that paints its own text, centred both ways, on the parent's background.
LRESULT CALLBACK LabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
      if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      char text[256] = {};
      GetWindowTextA(hwnd, text, sizeof text);
      RECT box;
      GetClientRect(hwnd, &box);
      HGDIOBJ oldFont =
          SelectObject(dc, reinterpret_cast<HFONT>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      DrawTextA(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(dc, oldFont);
      EndPaint(hwnd, &paint);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void RegisterClasses(HINSTANCE instance) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXA form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = FormProc;
  form.hInstance = instance;
  form.hIcon = LoadIconA(instance, "MAINICON");
  form.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form.lpszClassName = kFormClass;
  RegisterClassExA(&form);

  WNDCLASSEXA label = form;
  label.lpfnWndProc = LabelProc;
  label.hIcon = nullptr;
  label.lpszClassName = kLabelClass;
  RegisterClassExA(&label);
  registered = true;
}

HFONT NewFont(int height, int weight) {
  return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                     "MS Sans Serif");
}

SIZE OuterSize(HWND hwnd) {
  RECT outer;
  GetWindowRect(hwnd, &outer);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void ChangeStyle(HWND hwnd, LONG remove) {
  SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) & ~remove);
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND CreateChild(TControl& control, const char* windowClass, DWORD style, DWORD exStyle, int id) {
  const TBounds& b = control.Bounds();
  return CreateWindowExA(
      exStyle, windowClass, control.Caption().c_str(), WS_CHILD | WS_VISIBLE | style, b.left, b.top,
      b.width, b.height, Hwnd(control.Form().Handle),
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

bool literalUpdates = false;

void ShowList(TListBox& list) {
  TListBox::Changes changes = list.TakeChanges();
  HWND hwnd = Hwnd(list.Handle);
  bool appended = list.Count() > changes.shown;
  if (!changes.cleared && changes.replaced.empty() && !appended && changes.selected.empty()) return;
  // Redrawing after every line would cost milliseconds each; after the batch, once.
  if (!literalUpdates) SendMessageA(hwnd, WM_SETREDRAW, FALSE, 0);
  if (changes.cleared) SendMessageA(hwnd, LB_RESETCONTENT, 0, 0);
  for (std::size_t i : changes.replaced) {
    SendMessageA(hwnd, LB_DELETESTRING, i, 0);
    SendMessageA(hwnd, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(list.Line(i).c_str()));
  }
  for (std::size_t i = changes.shown; i < list.Count(); ++i) {
    SendMessageA(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list.Line(i).c_str()));
  }
  for (std::size_t i : changes.selected) {
    if (i < list.Count() && list.IsSelected(i))
      SendMessageA(hwnd, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
  }
  if (!literalUpdates) {
    SendMessageA(hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

class TWin32Ui final : public TUiBackend {
 public:
  void CreateWindows(TForm& form) override {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterClasses(instance);
    auto window = std::make_unique<TWin32Window>();
    window->form = &form;
    HWND hwnd =
        CreateWindowExA(0, kFormClass, form.Caption().c_str(), WS_OVERLAPPEDWINDOW, form.Left,
                        form.Top, 200, 200, nullptr, nullptr, instance, window.get());
    form.Handle = hwnd;

    // The outer size is the client size asked for plus what the frame takes now.
    RECT client;
    GetClientRect(hwnd, &client);
    SIZE outer = OuterSize(hwnd);
    SetWindowPos(hwnd, nullptr, 0, 0, form.ClientWidth + outer.cx - client.right,
                 form.ClientHeight + outer.cy - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!form.CanMaximize) ChangeStyle(hwnd, WS_MAXIMIZEBOX);

    window->font = NewFont(form.FontHeight, FW_DONTCARE);
    window->boldFont = NewFont(form.FontHeight, FW_BOLD);
    InitCommonControls();
    building_ = window.get();
    nextId_ = 100;
    for (const auto& control : form.Controls()) control->CreateOn(*this);
    building_ = nullptr;

    // Centred on the primary screen, halves rounded towards minus infinity.
    outer = OuterSize(hwnd);
    SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - outer.cx) >> 1,
                 (GetSystemMetrics(SM_CYSCREEN) - outer.cy) >> 1, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!form.CanResize) {
      ChangeStyle(hwnd, WS_THICKFRAME);
      window->outerSize = OuterSize(hwnd);
      window->fixedSize = true;
    }
    windows_[&form] = std::move(window);
  }

  void DestroyWindows(TForm& form) override {
    DestroyWindow(Hwnd(form.Handle));
    form.Handle = nullptr;
    for (const auto& control : form.Controls()) control->Handle = nullptr;
    auto found = windows_.find(&form);
    if (found != windows_.end()) {
      DeleteObject(found->second->font);
      DeleteObject(found->second->boldFont);
      windows_.erase(found);
    }
  }

  void Show(TForm& form) override {
    for (const auto& control : form.Controls()) control->ShowOn(*this);
    UpdateWindow(Hwnd(form.Handle));
    for (const auto& control : form.Controls()) UpdateWindow(Hwnd(control->Handle));
  }

  void CreateControl(TLabel& label) override {
    Created(label, CreateChild(label, kLabelClass, 0, 0, nextId_++), label.Bold);
  }
  void CreateControl(TButton& button) override {
    Created(button, CreateChild(button, "BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, nextId_++));
  }
  void CreateControl(TListBox& list) override {
    Created(list, CreateChild(list, "LISTBOX",
                              WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS |
                                  LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL,
                              WS_EX_CLIENTEDGE, nextId_++));
  }
  void CreateControl(TProgressBar& bar) override {
    Created(bar, CreateChild(bar, PROGRESS_CLASSA, PBS_SMOOTH, WS_EX_CLIENTEDGE, nextId_++));
  }

  // Captions and bounds are set once, at creation.
  void ShowControl(TLabel&) override {}
  void ShowControl(TButton&) override {}
  void ShowControl(TListBox& list) override { ShowList(list); }
  void ShowControl(TProgressBar& bar) override {
    // Only what changed: setting the same position again would still repaint.
    HWND hwnd = Hwnd(bar.Handle);
    if (static_cast<std::uint32_t>(SendMessageA(hwnd, PBM_GETRANGE, FALSE, 0)) != bar.Maximum()) {
      SendMessageA(hwnd, PBM_SETRANGE32, 0, static_cast<LPARAM>(bar.Maximum()));
    }
    if (static_cast<std::uint32_t>(SendMessageA(hwnd, PBM_GETPOS, 0, 0)) != bar.Position()) {
      SendMessageA(hwnd, PBM_SETPOS, bar.Position(), 0);
    }
  }

  std::uint64_t Milliseconds() override { return GetTickCount64(); }
  int TextCodePage() override { return static_cast<int>(GetACP()); }

  bool ShowFileDialog(const TFileDialog& dialog, void* owner, std::string& path,
                      std::int32_t& filterIndex) override {
    // File names are Unicode from end to end; the dialog's own texts are the
    // program's ANSI texts, taken as the A dialog would take them.
    std::wstring proposal = platform::Wide(dialog.FileName);
    std::vector<wchar_t> buffer(std::max<std::size_t>(kPathRoom, proposal.size() + 1), L'\0');
    proposal.copy(buffer.data(), buffer.size() - 1);

    // "a|b|c|d" becomes "a\0b\0c\0d\0\0".
    std::wstring filter = platform::Wide(dialog.Filter, CP_ACP);
    if (!filter.empty()) {
      filter.push_back(L'\0');
      for (wchar_t& c : filter) {
        if (c == L'|') c = L'\0';
      }
    }
    std::wstring title = platform::Wide(dialog.Title, CP_ACP);
    std::wstring initialDir = platform::Wide(dialog.InitialDir);
    std::wstring extension = platform::Wide(dialog.DefaultExtension, CP_ACP);

    OPENFILENAMEW request{};
    request.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    request.hwndOwner = Hwnd(owner);
    request.hInstance = GetModuleHandleW(nullptr);
    request.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    request.nFilterIndex = static_cast<DWORD>(dialog.FilterIndex);
    request.lpstrFile = buffer.data();
    request.nMaxFile = static_cast<DWORD>(buffer.size());
    request.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    request.lpstrTitle = title.empty() ? nullptr : title.c_str();
    request.Flags = OFN_EXPLORER | OFN_LONGNAMES | OFN_ENABLESIZING | dialog.Options;
    request.lpstrDefExt = extension.c_str();
    // A name typed without an extension takes the chosen filter's ("*.po"), as the
    // system's dialog does whenever a default extension is given.

    BOOL confirmed = dialog.IsOpenDialog ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
    if (!confirmed) return false;
    filterIndex = static_cast<std::int32_t>(request.nFilterIndex);
    path = platform::Utf8(buffer.data());
    return true;
  }

  void ShowMessage(TForm& owner, const std::string& text, TMessageIcon icon) override {
    UINT style = icon == TMessageIcon::Error     ? MB_ICONERROR
                 : icon == TMessageIcon::Warning ? MB_ICONWARNING
                                                 : MB_ICONINFORMATION;
    MessageBoxW(Hwnd(owner.Handle), platform::Wide(text).c_str(),
                platform::Wide(owner.Caption(), CP_ACP).c_str(), MB_OK | style);
  }

  void PostClose(TForm& form) override { PostMessageA(Hwnd(form.Handle), WM_CLOSE, 0, 0); }

  void OpenLink(TForm& owner, const std::string& link) override {
    ShellExecuteA(Hwnd(owner.Handle), nullptr, link.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
  }

  void RunLoop(TForm& form) override {
    ShowWindow(Hwnd(form.Handle), SW_SHOWNORMAL);
    Show(form);
    bool terminated = false;
    while (!terminated) {
      WaitMessage();
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
          terminated = true;
          continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
  }

 private:
  // A new control's window, with the form's font.
  void Created(TControl& control, HWND hwnd, bool bold = false) {
    control.Handle = hwnd;
    SendMessageA(hwnd, WM_SETFONT,
                 reinterpret_cast<WPARAM>(bold ? building_->boldFont : building_->font), FALSE);
  }

  std::map<TForm*, std::unique_ptr<TWin32Window>> windows_;
  TWin32Window* building_ = nullptr;  // the form whose controls are being created
  int nextId_ = 100;
};

}  // namespace

void UseLiteralUpdates() {
  literalUpdates = true;
  SetFrameMilliseconds(0);
}

TUiBackend& Win32Ui() {
  static TWin32Ui ui;
  return ui;
}
