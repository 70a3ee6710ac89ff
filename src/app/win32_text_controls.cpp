// The Win32 windows of the memo (a multi-line, word-wrapped EDIT), the
// drop-down list (COMBOBOX) and the status bar: Unicode windows, their texts
// UTF-8 in the controls.
#include "app/win32_control.h"
#include "platform/wide.h"

// clang-format off: the common-control headers need windows.h first
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// The window holds a line break as "\r\n", the memo as "\n".
std::wstring WindowLines(std::string_view utf8) {
  std::wstring wide = platform::Wide(utf8), text;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] == L'\r' || wide[i] == L'\n') {
      text += L"\r\n";
      if (wide[i] == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n') ++i;
    } else {
      text.push_back(wide[i]);
    }
  }
  return text;
}

std::string MemoLines(std::wstring_view wide) {
  std::wstring text;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n') continue;
    text.push_back(wide[i] == L'\r' ? L'\n' : wide[i]);
  }
  return platform::Utf8(text);
}

std::wstring WindowText(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A multi-line edit box that wraps its lines. Its window procedure is ours
// first: the control sees a paste before the box takes it, and Tab and Esc go
// to the dialog manager (the next control; the form's Cancel) rather than
// into the text. Return reaches the box only when no handler took it.
class TWin32Memo final : public TWin32Control {
 public:
  TWin32Memo(HWND hwnd, TMemo& memo) : TWin32Control(hwnd), memo_(memo) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    boxProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Guard)));
  }
  ~TWin32Memo() override {
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(boxProc_));
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  }
  void Show() override {
    if (readOnly_ != memo_.ReadOnly) {
      readOnly_ = memo_.ReadOnly;
      SendMessageW(hwnd_, EM_SETREADONLY, readOnly_, 0);
      const LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
      SetWindowLongW(hwnd_, GWL_STYLE, readOnly_ ? style & ~WS_TABSTOP : style | WS_TABSTOP);
    }
    if (!memo_.TakeChange()) return;
    settingText_ = true;
    SetWindowTextW(hwnd_, WindowLines(memo_.Text()).c_str());
    settingText_ = false;
    SendMessageW(hwnd_, EM_SETSEL, 0, 0);  // the start in view, the caret before it
    SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
  }
  void Notify(UINT code) override {
    if (code == EN_CHANGE && !settingText_) memo_.Typed(MemoLines(WindowText(hwnd_)));
  }

 private:
  static LRESULT CALLBACK Guard(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TWin32Memo*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_PASTE) {
      std::optional<std::string> pasted = ClipboardText(hwnd);
      if (pasted && !self->memo_.Pasting(*pasted)) return 0;
    }
    LRESULT result = CallWindowProcW(self->boxProc_, hwnd, message, wParam, lParam);
    if (message == WM_GETDLGCODE && lParam != 0) {
      const MSG& key = *reinterpret_cast<const MSG*>(lParam);
      if (key.message == WM_KEYDOWN && (key.wParam == VK_TAB || key.wParam == VK_ESCAPE)) {
        result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
      }
    }
    return result;
  }

  TMemo& memo_;
  WNDPROC boxProc_ = nullptr;
  bool settingText_ = false;
  bool readOnly_ = memo_.ReadOnly;
};

// The drop-down's list opens below it this high.
constexpr int kDroppedHeight = 200;

class TWin32ComboBox final : public TWin32Control {
 public:
  TWin32ComboBox(HWND hwnd, TComboBox& box) : TWin32Control(hwnd), box_(box) {}
  void Show() override {
    bool items = box_.TakeItemsChange();
    if (items) {
      SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
      for (const std::string& item : box_.Items()) {
        SendMessageW(hwnd_, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(platform::Wide(item).c_str()));
      }
      FitDroppedWidth();
    }
    if (box_.TakeIndexChange() || items) {
      std::size_t index = box_.ItemIndex();
      SendMessageW(hwnd_, CB_SETCURSEL, index == TComboBox::kNone ? static_cast<WPARAM>(-1) : index,
                   0);
    }
  }
  void Notify(UINT code) override {
    if (code != CBN_SELCHANGE) return;
    LRESULT index = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
    if (index >= 0) box_.Chosen(static_cast<std::size_t>(index));
  }
  // The window's height is the box's and its dropped list's.
  void Move(const TBounds& b) override {
    TWin32Control::Move({b.left, b.top, b.width, b.height + kDroppedHeight});
  }

 private:
  // The dropped list as wide as its widest item (an item naming a file can
  // be wider than the box); never narrower than the box.
  void FitDroppedWidth() {
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::string& item : box_.Items()) {
      const std::wstring wide = platform::Wide(item);
      SIZE size{};
      GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
      widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    SendMessageW(hwnd_, CB_SETDROPPEDWIDTH, widest + 4 * GetSystemMetrics(SM_CXEDGE) + 8, 0);
  }

  TComboBox& box_;
};

class TWin32StatusBar final : public TWin32Control {
 public:
  TWin32StatusBar(HWND hwnd, TStatusBar& bar) : TWin32Control(hwnd), bar_(bar) {}
  // A bar at a place of the form's own measures its parts again only when they are set.
  void Move(const TBounds& b) override {
    TWin32Control::Move(b);
    ShowParts();
  }
  void Show() override {
    std::vector<std::size_t> texts = bar_.TakeTextChanges();
    if (bar_.TakePartsChange() || shownParts_ != bar_.PartCount()) {
      ShowParts();
      texts.clear();
      for (std::size_t i = 0; i < bar_.PartCount(); ++i) texts.push_back(i);
    }
    for (std::size_t part : texts) {
      SendMessageW(hwnd_, SB_SETTEXTW, part,
                   reinterpret_cast<LPARAM>(platform::Wide(bar_.Text(part)).c_str()));
    }
  }

 private:
  // The parts' right edges, as the window takes them; a part past those
  // given, or given -1, reaches the bar's right edge. The widths are the
  // layout's, shown at the screen's dots per inch.
  void ShowParts() {
    std::vector<int> edges;
    int edge = 0;
    const int dpi = DpiOf(GetParent(hwnd_));
    for (std::size_t i = 0; i < bar_.PartCount(); ++i) {
      int width = i < bar_.Parts().size() ? bar_.Parts()[i] : -1;
      edge = width < 0 || edge < 0 ? -1 : edge + width;
      edges.push_back(edge < 0 ? -1 : Scaled(edge, dpi));
    }
    SendMessageW(hwnd_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    shownParts_ = bar_.PartCount();
  }

  TStatusBar& bar_;
  std::size_t shownParts_ = 0;
};

}  // namespace

std::unique_ptr<TWin32Control> NewWin32Memo(TMemo& memo) {
  // A read-only box is no Tab stop: there is nothing in it to type.
  DWORD style = WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                (memo.ReadOnly ? ES_READONLY : WS_TABSTOP);
  return std::make_unique<TWin32Memo>(NewChildWindow(memo, L"EDIT", style, WS_EX_CLIENTEDGE), memo);
}

std::unique_ptr<TWin32Control> NewWin32ComboBox(TComboBox& box) {
  HWND hwnd = NewChildWindow(box, L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0);
  auto window = std::make_unique<TWin32ComboBox>(hwnd, box);
  window->Move(box.Bounds());
  return window;
}

std::unique_ptr<TWin32Control> NewWin32StatusBar(TStatusBar& bar) {
  // At the place the form gives it, not the system's bottom edge: the form lays it out.
  HWND hwnd =
      NewChildWindow(bar, STATUSCLASSNAMEW, SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN, 0);
  return std::make_unique<TWin32StatusBar>(hwnd, bar);
}
