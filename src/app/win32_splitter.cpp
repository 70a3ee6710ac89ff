// The splitter's Win32 window: a bar of the form's colour with a sizing
// cursor; while the left button is held on it, each move of the mouse tells
// the splitter where the bar's edge would be.
#include "app/win32_control.h"

namespace {

constexpr const wchar_t* kSplitterClass = L"KmtoolsSplitter";

class TWin32Splitter final : public TWin32Control {
 public:
  TWin32Splitter(HWND hwnd, TSplitter& splitter) : TWin32Control(hwnd), splitter_(splitter) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~TWin32Splitter() override { SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0); }

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TWin32Splitter*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr && self->Take(message)) return message == WM_SETCURSOR ? TRUE : 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

 private:
  bool Take(UINT message) {
    switch (message) {
      case WM_SETCURSOR:
        SetCursor(LoadCursorA(nullptr, splitter_.Vertical ? IDC_SIZEWE : IDC_SIZENS));
        return true;
      case WM_LBUTTONDOWN:
        grab_ = MouseAlong() - Edge();  // where on the bar it was taken
        SetCapture(hwnd_);
        return true;
      case WM_MOUSEMOVE:
        if (GetCapture() == hwnd_ && MouseAlong() - grab_ != Edge()) {
          // In the layout's measures, as the form places its controls.
          splitter_.Dragged(Unscaled(MouseAlong() - grab_, DpiOf(GetParent(hwnd_))));
        }
        return true;
      case WM_LBUTTONUP:
        if (GetCapture() == hwnd_) ReleaseCapture();
        return true;
      default:
        return false;
    }
  }

  // The mouse's place, and the bar's edge, along the way the bar moves, in
  // the form's client area.
  int MouseAlong() const {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(GetParent(hwnd_), &at);
    return splitter_.Vertical ? at.x : at.y;
  }
  int Edge() const {
    RECT box;
    GetWindowRect(hwnd_, &box);
    MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&box), 2);
    return splitter_.Vertical ? box.left : box.top;
  }

  TSplitter& splitter_;
  int grab_ = 0;
};

void RegisterSplitterClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW bar{};
  bar.cbSize = sizeof bar;
  bar.lpfnWndProc = TWin32Splitter::Proc;
  bar.hInstance = GetModuleHandleW(nullptr);
  bar.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  bar.lpszClassName = kSplitterClass;
  RegisterClassExW(&bar);
  registered = true;
}

}  // namespace

std::unique_ptr<TWin32Control> NewWin32Splitter(TSplitter& splitter) {
  RegisterSplitterClass();
  return std::make_unique<TWin32Splitter>(NewChildWindow(splitter, kSplitterClass, 0, 0), splitter);
}
