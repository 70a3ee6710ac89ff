// The Win32 window system: creates the windows of a TForm and its controls,
// one window class of ours per kind of control, each carrying its control's
// in-memory state to the screen and handing it the notifications its window
// receives, routed to it by its control id (a menu's command by its item's
// id). It runs the system dialogs, the program's own modal dialogs, the forms
// shown beside the main window and the message loop. The windows take the
// program's texts, which are in the system's ANSI code page, through the ANSI
// entry points; file names (in the file dialogs), messages (which may name
// files), edit boxes, menus and the controls of win32_control.h are Unicode,
// and the message loops are Unicode so that what is typed arrives whole.
#include "app/win32_ui.h"

#include "app/settings.h"
#include "app/win32_control.h"
#include "platform/wide.h"

#include <windows.h>
// clang-format off: the common-control headers need windows.h first
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shobjidl.h>
// clang-format on

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

static_assert(kOfnHideReadOnly == OFN_HIDEREADONLY && kOfnOverwritePrompt == OFN_OVERWRITEPROMPT &&
              kOfnPathMustExist == OFN_PATHMUSTEXIST && kOfnFileMustExist == OFN_FILEMUSTEXIST);
static_assert(kKeyTab == VK_TAB && kKeyReturn == VK_RETURN && kKeyEscape == VK_ESCAPE &&
              kKeySpace == VK_SPACE && kKeyF3 == VK_F3);
// The request without its three trailing fields, as every Windows version takes it.
static_assert(offsetof(OPENFILENAMEW, lpTemplateName) + sizeof(LPCWSTR) == 76);

namespace {

// Room for the longest path the system takes (32767 characters in the \\?\ form).
constexpr std::size_t kPathRoom = 32768;

constexpr const char* kFormClass = "KmtoolsForm";
constexpr const wchar_t* kFormClassWide = L"KmtoolsForm";
constexpr const char* kLabelClass = "KmtoolsLabel";

HWND Hwnd(void* handle) { return static_cast<HWND>(handle); }

// What the window system keeps for one form besides the form itself.
struct TWin32Window {
  TForm* form = nullptr;
  HFONT font = nullptr;
  HFONT boldFont = nullptr;
  bool fixedSize = false;
  SIZE outerSize{};
  HWND lastFocus = nullptr;  // the control to give the focus back to when activated
  int systemMenuAdded = 0;   // entries of ours at the end of the system menu
  bool made = false;         // created and sized: its sizes are the user's from now on
  bool modeless = false;     // shown beside the main window: its close box hides it
  int dpi = 96;              // of the screen the window is on: the layout is for 96
};

// Puts the form's items at the end of its system menu, after a separator,
// in place of those shown before; each has its item's id as its command (a
// multiple of 16: the system keeps a WM_SYSCOMMAND's low four bits).
void ShowSystemMenu(HWND hwnd, TWin32Window& window) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (menu == nullptr) return;
  for (; window.systemMenuAdded > 0; --window.systemMenuAdded) {
    DeleteMenu(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), MF_BYPOSITION);
  }
  const auto& items = window.form->SystemMenu().Items();
  if (items.empty()) return;
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  window.systemMenuAdded = 1;
  for (const auto& item : items) {
    UINT flags = item->IsSeparator() ? MF_SEPARATOR : MF_STRING;
    flags |= (item->Checked() ? MF_CHECKED : 0) | (item->Enabled() ? 0 : MF_GRAYED);
    AppendMenuW(menu, flags, static_cast<UINT_PTR>(item->Id()),
                platform::Wide(item->Caption()).c_str());
    ++window.systemMenuAdded;
  }
}

TWin32Window* WindowOf(HWND hwnd) {
  return reinterpret_cast<TWin32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// The form of a top-level window of any program's, or nullptr for one not ours.
TWin32Window* FormWindowOf(HWND hwnd) {
  char cls[32] = {};
  if (hwnd == nullptr || GetClassNameA(hwnd, cls, sizeof cls) == 0 ||
      std::string_view(cls) != kFormClass) {
    return nullptr;
  }
  return WindowOf(hwnd);
}

TWin32Control* ControlWindowOf(TForm& form, int id) {
  TControl* control = form.ControlOf(id);
  return control != nullptr ? static_cast<TWin32Control*>(control->Window.get()) : nullptr;
}

// Nothing may unwind through the system: say so with what needs no memory.
template <class Work>
void Guarded(HWND hwnd, TForm& form, Work&& work) {
  try {
    work();
  } catch (...) {
    MessageBoxA(hwnd, "The command failed, and so did showing why.", form.Caption().c_str(),
                MB_OK | MB_ICONERROR);
  }
}

std::vector<std::string> DroppedFiles(HDROP drop) {
  std::vector<std::string> paths;
  UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    paths.push_back(platform::Utf8(path));
  }
  DragFinish(drop);
  return paths;
}

// What a dialog's own window does when the dialog manager asks for another
// control (a label's Alt key asks for the label, then the control after it):
// the control given (lParam's low word set), or the next (wParam 0) or
// previous control to type into after the focused one, gets the focus, an
// edit box's text all selected.
void NextControl(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  HWND to = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
  if (to == nullptr || !IsChild(hwnd, to)) return;
  SetFocus(to);
  if ((SendMessageW(to, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    SendMessageW(to, EM_SETSEL, 0, -1);
  }
}

// The messages of a form's own, besides its controls' and its close box's:
// menu commands, its size and place, the kind of notifications it takes.
std::optional<LRESULT> FormMessage(TWin32Window& window, HWND hwnd, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  TForm& form = *window.form;
  switch (message) {
    case WM_COMMAND: {
      // A command of the menu bar comes with lParam 0 (an accelerator's with 1 above).
      if (lParam != 0 || HIWORD(wParam) > 1) return std::nullopt;
      TMenuItem* item = form.MenuItemOf(LOWORD(wParam));
      if (item == nullptr) return std::nullopt;
      Guarded(hwnd, form, [&] { item->Click(); });
      return 0;
    }
    case WM_NOTIFYFORMAT:
      // The common controls are to send their notifications in Unicode.
      return lParam == NF_QUERY ? NFR_UNICODE : 0;
    case WM_SIZE:
      if (window.made && wParam != SIZE_MINIMIZED) {
        Guarded(hwnd, form, [&] {
          form.Resized(Unscaled(LOWORD(lParam), window.dpi), Unscaled(HIWORD(lParam), window.dpi),
                       wParam == SIZE_MAXIMIZED);
        });
      }
      return std::nullopt;
    case WM_MOVE:
      if (window.made && !IsZoomed(hwnd) && !IsIconic(hwnd)) {
        RECT outer;
        GetWindowRect(hwnd, &outer);
        form.Moved(outer.left, outer.top);
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// WM_DPICHANGED, which headers for older systems lack.
constexpr UINT kWmDpiChanged = 0x02E0;

// The character set of the fonts: the system's unless TUiBackend::UseFontsFor chose one.
BYTE fontCharset = DEFAULT_CHARSET;

HFONT NewFontOf(int height, int weight) {
  return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, fontCharset, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
}

// MS Sans Serif of `height` pixels at 96 dots per inch, a bitmap font whose
// cells of that height are 13 pixels tall there. At another density its
// cells are asked for that height scaled, so that the text grows with the
// layout: a bitmap font comes in a few sizes, and the one nearest `height`
// scaled has cells of 16 pixels at 144 dots per inch, where the layout is
// half as large again. Where the system has no such bitmap font of the
// script asked for, it gives a scalable one instead, made as tall as the
// bitmap font's cells.
HFONT NewFont(int height, int dpi, int weight) {
  const int cells = Scaled(MulDiv(height, 13, 8), dpi);
  HFONT font = NewFontOf(dpi == 96 ? height : cells, weight);
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  if ((metrics.tmPitchAndFamily & TMPF_VECTOR) == 0) return font;  // the bitmap font
  DeleteObject(font);
  return NewFontOf(cells, weight);
}

// The form's fonts made anew at the window's dpi; the old ones, once no
// control takes them, deleted.
void MakeFonts(TWin32Window& window) {
  HFONT font = window.font, boldFont = window.boldFont;
  window.font = NewFont(window.form->FontHeight, window.dpi, FW_DONTCARE);
  window.boldFont = NewFont(window.form->FontHeight, window.dpi, FW_BOLD);
  if (font == nullptr) return;
  for (const auto& control : window.form->Controls()) {
    if (!control->Window) continue;
    const auto* label = dynamic_cast<const TLabel*>(control.get());
    SendMessageA(
        static_cast<TWin32Control&>(*control->Window).Hwnd(), WM_SETFONT,
        reinterpret_cast<WPARAM>(label != nullptr && label->Bold ? window.boldFont : window.font),
        TRUE);
  }
  DeleteObject(font);
  DeleteObject(boldFont);
}

// The window laid out anew at its dpi, in the place the system proposes.
void Rescale(HWND hwnd, TWin32Window& window, const RECT& proposed) {
  MakeFonts(window);
  for (const auto& control : window.form->Controls()) {
    if (!control->Window) continue;
    static_cast<TWin32Control&>(*control->Window).Move(control->Bounds());
  }
  window.outerSize = {proposed.right - proposed.left, proposed.bottom - proposed.top};
  SetWindowPos(hwnd, nullptr, proposed.left, proposed.top, window.outerSize.cx, window.outerSize.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The close box, Alt+F4 or PostClose: a dialog's Cancel; the main window
// ends the run; a form beside it is hidden, and the program goes on.
void Close(TWin32Window& window, HWND hwnd) {
  TForm& form = *window.form;
  if (form.IsDialog) {
    if (TWin32Control* cancel = ControlWindowOf(form, IDCANCEL)) {
      cancel->Notify(BN_CLICKED);
    } else {
      form.EndModal();
    }
  } else if (form.CloseRequested()) {
    if (!window.modeless) {
      PostQuitMessage(0);
      return;
    }
    ShowWindow(hwnd, SW_HIDE);
    form.Closed();
  }
}

// The sizes the user may give the window: a fixed one, or no less than the
// form's least client size (in outer measures: what the frame takes now
// added). False when the system's are to stand.
bool LimitSize(const TWin32Window& window, HWND hwnd, MINMAXINFO& info) {
  if (window.fixedSize) {
    info.ptMinTrackSize = {window.outerSize.cx, window.outerSize.cy};
    info.ptMaxTrackSize = info.ptMinTrackSize;
    return true;
  }
  if (!window.made) return false;
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  info.ptMinTrackSize = {
      Scaled(window.form->MinClientWidth, window.dpi) + (outer.right - outer.left) - client.right,
      Scaled(window.form->MinClientHeight, window.dpi) + (outer.bottom - outer.top) -
          client.bottom};
  return true;
}

// The window a form's message is for, kept with its handle from the first
// message to the last; null before and after.
TWin32Window* AttachedWindow(HWND hwnd, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* window =
        static_cast<TWin32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  TWin32Window* window = WindowOf(hwnd);
  if (message == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  return window;
}

// A control's command or notification, routed by control id to the control
// that owns it.
std::optional<LRESULT> ControlMessage(TForm& form, HWND hwnd, UINT message, WPARAM wParam,
                                      LPARAM lParam) {
  if (message != WM_COMMAND && message != WM_NOTIFY) return std::nullopt;
  int id = message == WM_COMMAND ? LOWORD(wParam)
                                 : static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->idFrom);
  UINT code = message == WM_COMMAND ? HIWORD(wParam) : reinterpret_cast<NMHDR*>(lParam)->code;
  TWin32Control* control = ControlWindowOf(form, id);
  if (control == nullptr) return std::nullopt;
  LRESULT result = 0;
  Guarded(hwnd, form, [&] {
    if (message != WM_NOTIFY || !control->Notified(*reinterpret_cast<NMHDR*>(lParam), result))
      control->Notify(code);
  });
  return result;
}

// Keeps the focused control while the window is inactive and gives the focus
// back to it when the window is active again.
std::optional<LRESULT> Activated(TWin32Window& window, HWND hwnd, WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(hwnd, focus)) window.lastFocus = focus;
  } else if (window.lastFocus != nullptr && IsWindow(window.lastFocus)) {
    SetFocus(window.lastFocus);
    return 0;
  }
  return std::nullopt;
}

// The messages of the window's frame: its close box, activation, system
// menu, screen density, dropped files and the sizes it may take.
std::optional<LRESULT> FrameMessage(TWin32Window& window, HWND hwnd, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  TForm& form = *window.form;
  switch (message) {
    case WM_CLOSE:
      Guarded(hwnd, form, [&] { Close(window, hwnd); });
      return 0;
    case WM_ACTIVATE:
      return Activated(window, hwnd, wParam);
    case WM_SYSCOMMAND: {
      TMenuItem* item = form.SystemMenu().ItemOf(static_cast<int>(wParam & 0xFFF0));
      if (item == nullptr) return std::nullopt;
      Guarded(hwnd, form, [&] { item->Click(); });
      return 0;
    }
    case kWmDpiChanged:
      // Moved to a screen of another density: the layout and fonts follow it.
      window.dpi = HIWORD(wParam);
      Rescale(hwnd, window, *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_DROPFILES: {
      std::vector<std::string> paths = DroppedFiles(reinterpret_cast<HDROP>(wParam));
      if (form.OnDropFiles) {
        Guarded(hwnd, form, [&] { form.Dispatch([&] { form.OnDropFiles(paths); }); });
      }
      return 0;
    }
    case WM_GETMINMAXINFO:
      if (LimitSize(window, hwnd, *reinterpret_cast<MINMAXINFO*>(lParam))) return 0;
      return std::nullopt;
    case WM_NEXTDLGCTL:
      NextControl(hwnd, wParam, lParam);
      return 0;
    case WM_NCHITTEST: {
      if (!window.fixedSize) return std::nullopt;
      LRESULT hit = DefWindowProcW(hwnd, message, wParam, lParam);
      return hit >= HTLEFT && hit <= HTBOTTOMRIGHT ? HTBORDER : hit;
    }
    default:
      return std::nullopt;
  }
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TWin32Window* window = AttachedWindow(hwnd, message, lParam);
  if (window == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (std::optional<LRESULT> taken = FormMessage(*window, hwnd, message, wParam, lParam)) {
    return *taken;
  }
  if (std::optional<LRESULT> taken = ControlMessage(*window->form, hwnd, message, wParam, lParam)) {
    return *taken;
  }
  if (std::optional<LRESULT> taken = FrameMessage(*window, hwnd, message, wParam, lParam)) {
    return *taken;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A label that paints its own text, centred both ways (or left and centred
// vertically), on the parent's background, its Alt key's letter underlined;
// to the dialog manager it is a static text, whose Alt key goes to the
// control after it.
LRESULT CALLBACK LabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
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
      UINT across = (GetWindowLongA(hwnd, GWL_STYLE) & SS_CENTER) != 0 ? DT_CENTER : DT_LEFT;
      DrawTextA(dc, text, -1, &box, across | DT_VCENTER | DT_SINGLELINE);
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
  // A Unicode window, so that a caption of any characters shows whole.
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = FormProc;
  form.hInstance = instance;
  form.hIcon = LoadIconA(instance, "MAINICON");
  form.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form.lpszClassName = kFormClassWide;
  RegisterClassExW(&form);

  WNDCLASSEXA label{};
  label.cbSize = sizeof label;
  label.lpfnWndProc = LabelProc;
  label.hInstance = instance;
  label.hCursor = form.hCursor;
  label.hbrBackground = form.hbrBackground;
  label.lpszClassName = kLabelClass;
  RegisterClassExA(&label);
  INITCOMMONCONTROLSEX common{sizeof common,
                              ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&common);
  registered = true;
}

// A form's caption: the program's ANSI text, or UTF-8 (Utf8Caption).
std::wstring CaptionOf(const TForm& form) {
  return platform::Wide(form.Caption(), form.Utf8Caption ? CP_UTF8 : CP_ACP);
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

bool literalUpdates = false;

class TWin32Label final : public TWin32Control {
 public:
  using TWin32Control::TWin32Control;
};

class TWin32Button final : public TWin32Control {
 public:
  TWin32Button(HWND hwnd, TButton& button) : TWin32Control(hwnd), button_(button) {}
  void Notify(UINT code) override {
    if (code == BN_CLICKED) button_.Click();
  }

 private:
  TButton& button_;
};

// The system's folder dialog (its file dialog choosing folders), owned by
// `owner`, in `dialog`'s initial folder and with its title: the folder
// chosen, or none when the user cancelled (or the system has no such dialog).
std::optional<std::wstring> ChooseFolder(HWND owner, const TFileDialog& dialog) {
  auto ok = [](HRESULT result) { return result >= 0; };
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::optional<std::wstring> chosen;
  IFileOpenDialog* picker = nullptr;
  if (ok(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                          reinterpret_cast<void**>(&picker)))) {
    FILEOPENDIALOGOPTIONS options = 0;
    picker->GetOptions(&options);
    picker->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    if (!dialog.Title.empty()) picker->SetTitle(platform::Wide(dialog.Title, CP_ACP).c_str());
    IShellItem* folder = nullptr;
    if (!dialog.InitialDir.empty() &&
        ok(SHCreateItemFromParsingName(platform::Wide(dialog.InitialDir).c_str(), nullptr,
                                       IID_IShellItem, reinterpret_cast<void**>(&folder)))) {
      picker->SetFolder(folder);
      folder->Release();
    }
    IShellItem* item = nullptr;
    if (ok(picker->Show(owner)) && ok(picker->GetResult(&item))) {
      wchar_t* path = nullptr;
      if (ok(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) chosen = path;
      CoTaskMemFree(path);
      item->Release();
    }
    picker->Release();
  }
  if (ok(com)) CoUninitialize();
  return chosen;
}

class TWin32CheckBox final : public TWin32Control {
 public:
  TWin32CheckBox(HWND hwnd, TCheckBox& box) : TWin32Control(hwnd), box_(box) {}
  void Show() override {
    if (box_.TakeChange()) {
      SendMessageA(hwnd_, BM_SETCHECK, box_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  void Notify(UINT code) override {
    if (code == BN_CLICKED) box_.Toggled(SendMessageA(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED);
  }

 private:
  TCheckBox& box_;
};

}  // namespace

std::optional<std::string> ClipboardText(HWND hwnd) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(hwnd)) return std::nullopt;
  std::optional<std::string> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = platform::Utf8(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// The dots per inch of the screen `hwnd` is on: the window's own where the
// system knows it per screen (Windows 10), the system's otherwise.
int DpiOf(HWND hwnd) {
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<TGetDpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow != nullptr && hwnd != nullptr) {
    if (UINT dpi = getDpiForWindow(hwnd); dpi != 0) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

RECT ScaledBox(const TBounds& b, int dpi) {
  return {Scaled(b.left, dpi), Scaled(b.top, dpi), Scaled(b.left + b.width, dpi),
          Scaled(b.top + b.height, dpi)};
}

HWND NewChildWindow(TControl& control, const wchar_t* windowClass, DWORD style, DWORD exStyle,
                    const std::wstring& text) {
  const RECT b = ScaledBox(control.Bounds(), DpiOf(Hwnd(control.Form().Handle)));
  return CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, b.left,
                         b.top, b.right - b.left, b.bottom - b.top, Hwnd(control.Form().Handle),
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.Id())),
                         GetModuleHandleW(nullptr), nullptr);
}

namespace {

// A Unicode edit box: it shows and takes any character; the control holds UTF-8.
// Its window procedure is ours first, so that the control sees a paste
// before the box cuts it at its first line break.
class TWin32Edit final : public TWin32Control {
 public:
  TWin32Edit(HWND hwnd, TEdit& edit) : TWin32Control(hwnd), edit_(edit) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    boxProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PasteGuard)));
  }
  ~TWin32Edit() override {
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(boxProc_));
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  }
  void Show() override {
    if (!edit_.TakeChange()) return;
    settingText_ = true;
    SetWindowTextW(hwnd_, platform::Wide(edit_.Text()).c_str());
    settingText_ = false;
    SendMessageW(hwnd_, EM_SETSEL, 0, -1);
  }
  void Focus() override {
    SetFocus(hwnd_);
    SendMessageW(hwnd_, EM_SETSEL, 0, -1);
  }
  void Notify(UINT code) override {
    if (code != EN_CHANGE || settingText_) return;
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    edit_.Typed(platform::Utf8(text));
  }

 private:
  static LRESULT CALLBACK PasteGuard(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TWin32Edit*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_PASTE) {
      std::optional<std::string> pasted = ClipboardText(hwnd);
      if (pasted && !self->edit_.Pasting(*pasted)) return 0;
    }
    return CallWindowProcW(self->boxProc_, hwnd, message, wParam, lParam);
  }

  TEdit& edit_;
  WNDPROC boxProc_ = nullptr;
  bool settingText_ = false;
};

class TWin32ListBox final : public TWin32Control {
 public:
  TWin32ListBox(HWND hwnd, TListBox& list) : TWin32Control(hwnd), list_(list) {}

  void Show() override {
    TListBox::Changes changes = list_.TakeChanges();
    bool appended = list_.Count() > changes.shown;
    if (!changes.cleared && changes.replaced.empty() && !appended && changes.selected.empty() &&
        changes.selectOnly == SIZE_MAX) {
      return;
    }
    // Redrawing after every line would cost milliseconds each; after the batch, once.
    if (!literalUpdates) SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0);
    if (changes.cleared) SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0);
    for (std::size_t i : changes.replaced) {
      SendMessageA(hwnd_, LB_DELETESTRING, i, 0);
      SendMessageW(hwnd_, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(Shown(i).c_str()));
    }
    for (std::size_t i = changes.shown; i < list_.Count(); ++i) {
      SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Shown(i).c_str()));
    }
    for (std::size_t i : changes.selected) {
      if (i < list_.Count() && list_.IsSelected(i))
        SendMessageA(hwnd_, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    }
    if (changes.selectOnly < list_.Count()) {
      SendMessageA(hwnd_, LB_SETSEL, FALSE, -1);
      SendMessageA(hwnd_, LB_SETSEL, TRUE, static_cast<LPARAM>(changes.selectOnly));
      SendMessageA(hwnd_, LB_SETCARETINDEX, changes.selectOnly, FALSE);  // scrolls it into view
    }
    if (!literalUpdates) {
      SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(hwnd_, nullptr, TRUE);
    }
  }

  void Notify(UINT code) override {
    if (code == LBN_SELCHANGE) {
      std::vector<int> selected(static_cast<std::size_t>(
          std::max<LRESULT>(SendMessageA(hwnd_, LB_GETSELCOUNT, 0, 0), 0)));
      if (!selected.empty()) {
        SendMessageA(hwnd_, LB_GETSELITEMS, selected.size(),
                     reinterpret_cast<LPARAM>(selected.data()));
      }
      list_.SelectionChanged({selected.begin(), selected.end()}, Caret());
    } else if (code == LBN_DBLCLK) {
      // Only on a line: below the last one there is nothing to open.
      DWORD at = GetMessagePos();
      POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
      ScreenToClient(hwnd_, &point);
      LRESULT hit = SendMessageA(hwnd_, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
      if (HIWORD(hit) == 0) list_.DoubleClicked(LOWORD(hit));
    }
  }

 private:
  // Line i in Unicode, from the code page of its bytes.
  std::wstring Shown(std::size_t i) const {
    return platform::Wide(list_.Line(i), list_.CodePage != 0 ? list_.CodePage : CP_ACP);
  }
  std::size_t Caret() const {
    LRESULT caret = SendMessageA(hwnd_, LB_GETCARETINDEX, 0, 0);
    return caret < 0 ? list_.Count() : static_cast<std::size_t>(caret);
  }
  TListBox& list_;
};

// The key a keyboard message carries, with the modifiers held.
TKey KeyOf(const MSG& message) {
  return {static_cast<int>(message.wParam), GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0,
          message.message == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0};
}

class TWin32Ui final : public TUiBackend {
 public:
  void CreateWindows(TForm& form) override {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterClasses(instance);
    auto window = std::make_unique<TWin32Window>();
    window->form = &form;
    HWND owner = form.IsDialog && Applet != nullptr ? Hwnd(Applet->Handle) : nullptr;
    // A form that lays out its controls as it is resized paints around them.
    DWORD style = form.IsDialog   ? WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN
                  : form.OnResize ? WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN
                                  : WS_OVERLAPPEDWINDOW;
    HWND hwnd = CreateWindowExW(
        form.IsDialog ? WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT : WS_EX_CONTROLPARENT,
        kFormClassWide, CaptionOf(form).c_str(), style, form.Left, form.Top, 200, 200, owner,
        nullptr, instance, window.get());
    form.Handle = hwnd;
    if (!form.Menus().empty()) SetMenu(hwnd, NewMenuBar(form));
    window->dpi = DpiOf(hwnd);

    // The outer size is the client size asked for plus what the frame takes now.
    RECT client;
    GetClientRect(hwnd, &client);
    SIZE outer = OuterSize(hwnd);
    SetWindowPos(hwnd, nullptr, 0, 0,
                 Scaled(form.ClientWidth, window->dpi) + outer.cx - client.right,
                 Scaled(form.ClientHeight, window->dpi) + outer.cy - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!form.CanMaximize) ChangeStyle(hwnd, WS_MAXIMIZEBOX);

    MakeFonts(*window);
    building_ = window.get();
    for (const auto& control : form.Controls()) control->CreateOn(*this);
    building_ = nullptr;

    if (!form.IsDialog && !form.AtGivenPlace) {
      // Centred on the primary screen, halves rounded towards minus infinity.
      outer = OuterSize(hwnd);
      SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - outer.cx) >> 1,
                   (GetSystemMetrics(SM_CYSCREEN) - outer.cy) >> 1, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!form.CanResize) {
      ChangeStyle(hwnd, WS_THICKFRAME);
      window->outerSize = OuterSize(hwnd);
      window->fixedSize = true;
    }
    if (form.AcceptsFiles) DragAcceptFiles(hwnd, TRUE);
    window->made = true;
    windows_[&form] = std::move(window);
  }

  void DestroyWindows(TForm& form) override {
    for (const auto& control : form.Controls()) control->Window.reset();
    DestroyWindow(Hwnd(form.Handle));
    form.Handle = nullptr;
    auto found = windows_.find(&form);
    if (found != windows_.end()) {
      DeleteObject(found->second->font);
      DeleteObject(found->second->boldFont);
      windows_.erase(found);
    }
  }

  void Show(TForm& form) override {
    if (form.TakeCaptionChange()) SetWindowTextW(Hwnd(form.Handle), CaptionOf(form).c_str());
    ShowMenus(form);
    for (const auto& control : form.Controls()) {
      if (control->Window && control->TakeFrameChange()) ShowFrame(*control);
    }
    for (const auto& control : form.Controls()) {
      if (control->Window) control->Window->Show();
    }
    UpdateWindow(Hwnd(form.Handle));
    for (const auto& control : form.Controls()) {
      if (control->Window) UpdateWindow(static_cast<TWin32Control&>(*control->Window).Hwnd());
    }
  }

  std::unique_ptr<TControlWindow> WindowFor(TLabel& label) override {
    HWND hwnd = Child(label, kLabelClass, label.Centred ? SS_CENTER : 0, 0);
    SetFont(hwnd, label.Bold);
    return std::make_unique<TWin32Label>(hwnd);
  }
  std::unique_ptr<TControlWindow> WindowFor(TButton& button) override {
    HWND hwnd = Child(button, "BUTTON",
                      WS_TABSTOP | (button.IsDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0);
    SetFont(hwnd);
    return std::make_unique<TWin32Button>(hwnd, button);
  }
  std::unique_ptr<TControlWindow> WindowFor(TCheckBox& box) override {
    HWND hwnd = Child(box, "BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0);
    SetFont(hwnd);
    return std::make_unique<TWin32CheckBox>(hwnd, box);
  }
  std::unique_ptr<TControlWindow> WindowFor(TEdit& edit) override {
    const RECT b = Placed(edit);
    HWND hwnd = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        // A read-only box is no Tab stop: there is nothing in it to type.
        WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | (edit.ReadOnly ? ES_READONLY : WS_TABSTOP), b.left,
        b.top, b.right - b.left, b.bottom - b.top, Hwnd(edit.Form().Handle),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(edit.Id())), GetModuleHandleW(nullptr),
        nullptr);
    SetFont(hwnd);
    return std::make_unique<TWin32Edit>(hwnd, edit);
  }
  std::unique_ptr<TControlWindow> WindowFor(TListBox& list) override {
    // Unicode, so that it shows its lines in their own code page, not the system's.
    HWND hwnd = NewChildWindow(list, L"LISTBOX",
                               WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS |
                                   LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL,
                               WS_EX_CLIENTEDGE);
    SetFont(hwnd);
    return std::make_unique<TWin32ListBox>(hwnd, list);
  }
  std::unique_ptr<TControlWindow> Adopt(std::unique_ptr<TControlWindow> window) override {
    SetFont(static_cast<TWin32Control&>(*window).Hwnd());
    return window;
  }

  std::unique_ptr<TControlWindow> WindowFor(TMemo& memo) override {
    return WithFont(NewWin32Memo(memo));
  }
  std::unique_ptr<TControlWindow> WindowFor(TReportList& list) override {
    return WithFont(NewWin32ReportList(list));
  }
  std::unique_ptr<TControlWindow> WindowFor(TComboBox& box) override {
    return WithFont(NewWin32ComboBox(box));
  }
  std::unique_ptr<TControlWindow> WindowFor(TStatusBar& bar) override {
    return WithFont(NewWin32StatusBar(bar));
  }
  std::unique_ptr<TControlWindow> WindowFor(TSplitter& splitter) override {
    return NewWin32Splitter(splitter);
  }

  void ShowModeless(TForm& form) override {
    HWND hwnd = Hwnd(form.Handle);
    windows_.at(&form)->modeless = true;
    if (IsWindowVisible(hwnd)) {
      if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
      SetForegroundWindow(hwnd);
      return;
    }
    KeepOnWorkArea(hwnd);
    if (!form.AtGivenPlace) PlaceBeside(hwnd, Applet != nullptr ? Hwnd(Applet->Handle) : nullptr);
    ShowWindow(hwnd, form.Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    // The form lays out its controls for the size it opens at.
    RECT client;
    GetClientRect(hwnd, &client);
    const int dpi = DpiOf(hwnd);
    form.Resized(Unscaled(client.right, dpi), Unscaled(client.bottom, dpi),
                 IsZoomed(hwnd) != FALSE);
    if (form.Focused != nullptr && form.Focused->Window) form.Focused->Window->Focus();
  }

  void UseFontsFor(int codePage) override {
    CHARSETINFO info{};
    // The system names the character set of a code page it knows.
    if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<std::uintptr_t>(codePage)),
                              &info, TCI_SRCCODEPAGE) ||
        fontCharset == static_cast<BYTE>(info.ciCharset)) {
      return;
    }
    fontCharset = static_cast<BYTE>(info.ciCharset);
    for (const auto& [form, window] : windows_) {
      if (window->font != nullptr) MakeFonts(*window);
    }
  }

  std::uint64_t Milliseconds() override { return GetTickCount64(); }
  int TextCodePage() override { return static_cast<int>(GetACP()); }
  TSettings& Settings() override { return RegistrySettings(); }

  bool ShowFileDialog(const TFileDialog& dialog, void* owner, std::string& path,
                      std::int32_t& filterIndex, std::size_t& choice) override {
    if (dialog.PickFolder) return ShowFolderDialog(dialog, owner, path);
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

    TFileDialogChoice dropDown(dialog);
    dropDown.AddTo(request);

    std::vector<HWND> others = DisableForms(Hwnd(owner));
    BOOL confirmed = dialog.IsOpenDialog ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
    EnableForms(others);
    if (!confirmed) return false;
    filterIndex = static_cast<std::int32_t>(request.nFilterIndex);
    choice = dropDown.Chosen();
    path = platform::Utf8(buffer.data());
    return true;
  }

  bool ShowFolderDialog(const TFileDialog& dialog, void* owner, std::string& path) {
    std::vector<HWND> others = DisableForms(Hwnd(owner));
    std::optional<std::wstring> chosen = ChooseFolder(Hwnd(owner), dialog);
    EnableForms(others);
    if (chosen) path = platform::Utf8(chosen->c_str());
    return chosen.has_value();
  }

  TAnswer ShowMessage(TForm& owner, const std::string& text, TMessageIcon icon,
                      TMessageButtons buttons) override {
    UINT style = icon == TMessageIcon::Error      ? MB_ICONERROR
                 : icon == TMessageIcon::Warning  ? MB_ICONWARNING
                 : icon == TMessageIcon::Question ? MB_ICONQUESTION
                                                  : MB_ICONINFORMATION;
    style |= buttons == TMessageButtons::YesNo         ? MB_YESNO
             : buttons == TMessageButtons::YesNoCancel ? MB_YESNOCANCEL
                                                       : MB_OK;
    // Owned by the window open (a dialog's box by the dialog), titled as the program.
    const std::string& title = Applet != nullptr ? Applet->Caption() : owner.Caption();
    std::vector<HWND> others = DisableForms(Hwnd(owner.Handle));
    int pressed = MessageBoxW(Hwnd(owner.Handle), platform::Wide(text).c_str(),
                              platform::Wide(title, CP_ACP).c_str(), style);
    EnableForms(others);
    switch (pressed) {
      case IDYES:
        return TAnswer::Yes;
      case IDNO:
        return TAnswer::No;
      case IDCANCEL:
        return TAnswer::Cancel;
      default:
        return TAnswer::Ok;
    }
  }

  void RunModal(TForm& dialog, TForm& owner) override {
    HWND hwnd = Hwnd(dialog.Handle);
    HWND ownerHwnd = Hwnd(owner.Handle);
    // Centred on the owner.
    RECT of;
    GetWindowRect(ownerHwnd, &of);
    SIZE outer = OuterSize(hwnd);
    SetWindowPos(hwnd, nullptr, of.left + ((of.right - of.left - outer.cx) >> 1),
                 of.top + ((of.bottom - of.top - outer.cy) >> 1), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Owned by the form it is shown over (the main window, or one beside it).
    SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(ownerHwnd));
    std::vector<HWND> others = DisableForms(hwnd);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    dialog.Update(true);
    if (dialog.Focused != nullptr && dialog.Focused->Window) dialog.Focused->Window->Focus();
    bool quit = false;
    while (!dialog.ModalEnded()) {
      MSG message;
      if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
        quit = true;  // the run ends: pass it on to the main loop
        break;
      }
      Take(message);
    }
    // The owner comes back first, so that the system activates it and not another window.
    EnableWindow(ownerHwnd, TRUE);
    EnableForms(others);
    SetActiveWindow(ownerHwnd);
    ShowWindow(hwnd, SW_HIDE);
    if (quit) PostQuitMessage(0);
  }

  void PostClose(TForm& form) override { PostMessageA(Hwnd(form.Handle), WM_CLOSE, 0, 0); }

  void OpenLink(TForm& owner, const std::string& link) override {
    ShellExecuteA(Hwnd(owner.Handle), nullptr, link.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
  }

  // The messages waiting, each as the run loop takes it.
  void Serve() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));  // for the run loop
        return;
      }
      Take(message);
    }
  }

  void RunLoop(TForm& form) override {
    ShowWindow(Hwnd(form.Handle), SW_SHOWNORMAL);
    Show(form);
    if (form.Focused != nullptr && form.Focused->Window) form.Focused->Window->Focus();
    if (form.OnShown) form.Dispatch(form.OnShown);
    bool terminated = false;
    while (!terminated) {
      WaitMessage();
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
          terminated = true;
          continue;
        }
        Take(message);
      }
    }
  }

 private:
  // A message from the queue: a key goes first to the focused control and
  // the form's accelerators, then to the dialog manager (Tab, Enter, Esc).
  void Take(MSG& message) {
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    TWin32Window* window = FormWindowOf(root);
    if (window != nullptr && (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)) {
      TForm& form = *window->form;
      TControl* focused =
          message.hwnd != root ? form.ControlOf(GetDlgCtrlID(message.hwnd)) : nullptr;
      bool handled = false;
      Guarded(root, form, [&] { handled = form.Key(focused, KeyOf(message)); });
      if (handled) return;
    }
    if (window != nullptr && IsDialogMessageW(root, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  // A child window of the control's form, with its id.
  static HWND Child(TControl& control, const char* windowClass, DWORD style, DWORD exStyle) {
    const RECT b = Placed(control);
    return CreateWindowExA(exStyle, windowClass, control.Caption().c_str(),
                           WS_CHILD | WS_VISIBLE | style, b.left, b.top, b.right - b.left,
                           b.bottom - b.top, Hwnd(control.Form().Handle),
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.Id())),
                           GetModuleHandleA(nullptr), nullptr);
  }

  std::unique_ptr<TControlWindow> WithFont(std::unique_ptr<TWin32Control> window) {
    SetFont(window->Hwnd());
    return window;
  }

  // A control moved, shown or hidden, enabled or disabled by the program.
  static void ShowFrame(TControl& control) {
    auto& window = static_cast<TWin32Control&>(*control.Window);
    window.Move(control.Bounds());
    // Its own style, not IsWindowVisible: a form not shown yet shows none of its children.
    const bool shown = (GetWindowLongW(window.Hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != control.Visible()) {
      ShowWindow(window.Hwnd(), control.Visible() ? SW_SHOWNA : SW_HIDE);
    }
    EnableWindow(window.Hwnd(), control.Enabled());
  }

  // The menu bar, with a menu for each of the form's, their items to come.
  static HMENU NewMenuBar(TForm& form) {
    HMENU bar = CreateMenu();
    for (const auto& menu : form.Menus()) {
      AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()),
                  platform::Wide(menu->Caption()).c_str());
    }
    return bar;
  }

  static void AppendItems(HMENU menu, const TMenu& items) {
    for (const auto& item : items.Items()) {
      if (item->IsSeparator()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      UINT flags =
          MF_STRING | (item->Checked() ? MF_CHECKED : 0) | (item->Enabled() ? 0 : MF_GRAYED);
      AppendMenuW(menu, flags, static_cast<UINT_PTR>(item->Id()),
                  platform::Wide(item->Caption()).c_str());
    }
  }

  static void RemoveItemsFrom(HMENU menu, int first) {
    while (GetMenuItemCount(menu) > first)
      DeleteMenu(menu, static_cast<UINT>(first), MF_BYPOSITION);
  }

  // The items of the menus that changed, the system menu's among them.
  void ShowMenus(TForm& form) {
    HWND hwnd = Hwnd(form.Handle);
    HMENU bar = GetMenu(hwnd);
    for (std::size_t i = 0; i < form.Menus().size(); ++i) {
      if (!form.Menus()[i]->TakeChange() || bar == nullptr) continue;
      HMENU menu = GetSubMenu(bar, static_cast<int>(i));
      RemoveItemsFrom(menu, 0);
      AppendItems(menu, *form.Menus()[i]);
    }
    auto found = windows_.find(&form);
    if (form.SystemMenu().TakeChange() && found != windows_.end()) {
      ShowSystemMenu(hwnd, *found->second);
    }
  }

  // Disables the program's forms but `keep` while a modal window is up, so
  // that none takes input; returns those it disabled.
  std::vector<HWND> DisableForms(HWND keep) {
    std::vector<HWND> disabled;
    for (const auto& [form, window] : windows_) {
      HWND hwnd = Hwnd(form->Handle);
      if (hwnd != keep && hwnd != nullptr && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
        EnableWindow(hwnd, FALSE);
        disabled.push_back(hwnd);
      }
    }
    return disabled;
  }
  static void EnableForms(const std::vector<HWND>& forms) {
    for (HWND hwnd : forms) {
      if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
    }
  }

  // A new window beside `other`: to its right, or else its left, within the
  // work area; at the work area's edge when neither fits.
  // A window larger than the screen's work area (its size given for 96 dots
  // per inch, on a small screen of 144) is made to fit it, and one placed
  // off it (a place remembered from a larger screen) is moved onto it.
  static void KeepOnWorkArea(HWND hwnd) {
    RECT area, now;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(hwnd, &now);
    const LONG width = std::min(now.right - now.left, area.right - area.left);
    const LONG height = std::min(now.bottom - now.top, area.bottom - area.top);
    SetWindowPos(hwnd, nullptr, std::clamp(now.left, area.left, area.right - width),
                 std::clamp(now.top, area.top, area.bottom - height), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  static void PlaceBeside(HWND hwnd, HWND other) {
    RECT area, of{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    if (other != nullptr) GetWindowRect(other, &of);
    SIZE size = OuterSize(hwnd);
    LONG left = of.right + size.cx <= area.right ? of.right
                : of.left - size.cx >= area.left ? of.left - size.cx
                                                 : area.right - size.cx;
    LONG top = std::min(of.top, area.bottom - size.cy);
    SetWindowPos(hwnd, nullptr, std::max(left, area.left), std::max(top, area.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // Where the control's window goes on its form, at the form's dpi.
  static RECT Placed(const TControl& control) {
    return ScaledBox(control.Bounds(), DpiOf(Hwnd(control.Form().Handle)));
  }

  // The form's font, taken by every control.
  void SetFont(HWND hwnd, bool bold = false) {
    SendMessageA(hwnd, WM_SETFONT,
                 reinterpret_cast<WPARAM>(bold ? building_->boldFont : building_->font), FALSE);
  }

  std::map<TForm*, std::unique_ptr<TWin32Window>> windows_;
  TWin32Window* building_ = nullptr;  // the form whose controls are being created
};

}  // namespace

void UseLiteralUpdates() {
  literalUpdates = true;
  SetFrameMilliseconds(0);
}

namespace {

TWin32Ui& TheWin32Ui() {
  static TWin32Ui ui;
  return ui;
}

}  // namespace

TUiBackend& Win32Ui() { return TheWin32Ui(); }

void ServeWin32Messages() { TheWin32Ui().Serve(); }
