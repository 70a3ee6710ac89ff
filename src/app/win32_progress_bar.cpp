// The progress bar's Win32 window: the system's smooth progress bar, told
// the range and position only when they changed.
#include "app/win32_control.h"

#include <commctrl.h>

namespace {

class TWin32ProgressBar final : public TWin32Control {
 public:
  TWin32ProgressBar(HWND hwnd, TProgressBar& bar) : TWin32Control(hwnd), bar_(bar) {}
  void Show() override {
    // Only what changed: setting the same position again would still repaint.
    if (static_cast<std::uint32_t>(SendMessageA(hwnd_, PBM_GETRANGE, FALSE, 0)) != bar_.Maximum()) {
      SendMessageA(hwnd_, PBM_SETRANGE32, 0, static_cast<LPARAM>(bar_.Maximum()));
    }
    if (static_cast<std::uint32_t>(SendMessageA(hwnd_, PBM_GETPOS, 0, 0)) != bar_.Position()) {
      SendMessageA(hwnd_, PBM_SETPOS, bar_.Position(), 0);
    }
  }

 private:
  TProgressBar& bar_;
};

}  // namespace

template <>
std::unique_ptr<TControlWindow> NewWindow(TUiBackend&, TProgressBar& bar) {
  return std::make_unique<TWin32ProgressBar>(
      NewChildWindow(bar, PROGRESS_CLASSW, PBS_SMOOTH, WS_EX_CLIENTEDGE), bar);
}
