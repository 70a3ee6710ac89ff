// What the Win32 window system's files share: the window of one control, as
// the form's window routes notifications to it by control id, and the Win32
// windows of the report list, memo, drop-down, status bar and splitter (in
// files of their own, as each control's NewWindow is). Windows only.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <memory>
#include <optional>
#include <string>

#include "app/gui.h"

// The layout's lengths (places, sizes, column widths) are for a screen of 96
// dots per inch; a window shows them at the dots per inch of its screen.
int DpiOf(HWND hwnd);
inline int Scaled(int length, int dpi) { return MulDiv(length, dpi, 96); }
inline int Unscaled(int pixels, int dpi) { return MulDiv(pixels, 96, dpi); }
// Where `b` goes at `dpi`: edges scaled, so that what lines up at 96 lines up at any.
RECT ScaledBox(const TBounds& b, int dpi);

// A control's window; the form's window hands it the notifications of its id.
class TWin32Control : public TControlWindow {
 public:
  explicit TWin32Control(HWND hwnd) : hwnd_(hwnd) {}
  ~TWin32Control() override {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }
  HWND Hwnd() const { return hwnd_; }
  void Show() override {}
  void Focus() override { SetFocus(hwnd_); }
  // A WM_COMMAND or WM_NOTIFY notification code for this control.
  virtual void Notify(UINT) {}
  // A WM_NOTIFY whose answer matters: true when taken, with the answer in `result`.
  virtual bool Notified(NMHDR&, LRESULT&) { return false; }
  // Puts the window at the control's place; it paints itself anew there
  // (the pixels of its old place may be the form's by now).
  virtual void Move(const TBounds& b) {
    const RECT r = ScaledBox(b, DpiOf(GetParent(hwnd_)));
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
  }

 protected:
  HWND hwnd_;
};

// A notification code of our own, posted as WM_COMMAND to the form: a
// control's window tells its control of what the user did once the system's
// notifications of it are over (a click that deselects one row and selects
// another is one change of selection).
inline constexpr UINT kSettledNotice = 0x7F00;

// A Unicode child window of the control's form, with the control's id and at its place.
HWND NewChildWindow(TControl& control, const wchar_t* windowClass, DWORD style, DWORD exStyle,
                    const std::wstring& text = L"");

// The text on the clipboard, UTF-8; nullopt when it holds none.
std::optional<std::string> ClipboardText(HWND hwnd);

// The windows of the kinds of control that have a file of their own.
std::unique_ptr<TWin32Control> NewWin32ReportList(TReportList& list);
std::unique_ptr<TWin32Control> NewWin32Memo(TMemo& memo);
std::unique_ptr<TWin32Control> NewWin32ComboBox(TComboBox& box);
std::unique_ptr<TWin32Control> NewWin32StatusBar(TStatusBar& bar);
std::unique_ptr<TWin32Control> NewWin32Splitter(TSplitter& splitter);

// The drop-down a file dialog adds below the file's type (TFileDialog's
// ChoiceLabel and Choices): a template of our own shown inside the system's
// dialog, and a hook that fills it and keeps the item chosen.
class TFileDialogChoice {
 public:
  explicit TFileDialogChoice(const TFileDialog& dialog);
  ~TFileDialogChoice();
  TFileDialogChoice(const TFileDialogChoice&) = delete;
  TFileDialogChoice& operator=(const TFileDialogChoice&) = delete;
  // Asks `request`, explorer style, for the drop-down; nothing for a dialog without one.
  void AddTo(OPENFILENAMEW& request);
  // The item chosen when a file was confirmed; before, the one shown.
  std::size_t Chosen() const { return chosen_; }

 private:
  static UINT_PTR CALLBACK Hook(HWND child, UINT message, WPARAM, LPARAM lParam);

  const TFileDialog& dialog_;
  std::size_t chosen_;
  HGLOBAL template_ = nullptr;  // the dialog template; none for a dialog without a drop-down
};
