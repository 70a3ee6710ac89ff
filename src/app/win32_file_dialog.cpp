// The drop-down a file dialog adds below the file's type: a small dialog
// template of our own, made in memory, that the system's dialog shows as a
// child of its own (explorer style), and a hook that fills the drop-down,
// lines it up with the dialog's "Files of type" row and keeps the item
// chosen when a file is confirmed.
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/win32_control.h"
#include "platform/wide.h"

namespace {

constexpr WORD kLabelId = 1200;
constexpr WORD kComboId = 1201;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kComboClass = 0x0085;

// The words of an in-memory dialog template, each item on a DWORD boundary.
class TTemplateWords {
 public:
  void Add(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void Add(WORD value) { words_.push_back(value); }
  void Add(short value) { words_.push_back(static_cast<WORD>(value)); }
  void Add(const std::wstring& text) {
    for (wchar_t c : text) words_.push_back(static_cast<WORD>(c));
    words_.push_back(0);
  }
  void AlignToDword() {
    if (words_.size() % 2 != 0) words_.push_back(0);
  }
  void AddItem(DWORD style, const RECT& box, WORD id, WORD windowClass, const std::wstring& text) {
    AlignToDword();
    Add(style | WS_CHILD | WS_VISIBLE);
    Add(DWORD{0});  // extended style
    for (LONG edge : {box.left, box.top, box.right, box.bottom}) Add(static_cast<short>(edge));
    Add(id);
    Add(WORD{0xFFFF});
    Add(windowClass);
    Add(text);
    Add(WORD{0});  // no creation data
  }
  std::vector<WORD>& Words() { return words_; }

 private:
  std::vector<WORD> words_;
};

// The control `id` of the system's dialog `dialog`, in the client
// coordinates of our child `child`; false when the dialog has none.
bool PlaceOf(HWND dialog, int id, HWND child, RECT& place) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return false;
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, child, reinterpret_cast<POINT*>(&place), 2);
  return true;
}

// Our label and drop-down under the dialog's "Files of type" label and
// drop-down, as wide as they are, and our child as wide as the dialog.
void LineUp(HWND child) {
  HWND dialog = GetParent(child);
  RECT typeLabel, typeBox, client, label, combo;
  if (!PlaceOf(dialog, stc2, child, typeLabel) || !PlaceOf(dialog, cmb1, child, typeBox)) return;
  GetClientRect(dialog, &client);
  RECT own;
  GetWindowRect(child, &own);
  SetWindowPos(child, nullptr, 0, 0, client.right, own.bottom - own.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceOf(child, kLabelId, child, label);
  PlaceOf(child, kComboId, child, combo);
  SetWindowPos(GetDlgItem(child, kLabelId), nullptr, typeLabel.left, label.top,
               typeLabel.right - typeLabel.left, label.bottom - label.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(GetDlgItem(child, kComboId), nullptr, typeBox.left, combo.top,
               typeBox.right - typeBox.left, combo.bottom - combo.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

TFileDialogChoice::TFileDialogChoice(const TFileDialog& dialog)
    : dialog_(dialog), chosen_(dialog.Choice) {
  if (dialog.ChoiceLabel.empty()) return;
  TTemplateWords words;
  words.Add(DWORD{WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL | DS_SETFONT});
  words.Add(DWORD{0});  // extended style
  words.Add(WORD{2});   // items
  for (short length : {0, 0, 280, 18}) words.Add(length);
  words.Add(WORD{0});  // no menu
  words.Add(WORD{0});  // the dialog class
  words.Add(std::wstring());
  words.Add(WORD{8});
  words.Add(std::wstring(L"MS Shell Dlg"));
  // In dialog units; LineUp puts them under the row above once the dialog is laid out.
  words.AddItem(SS_LEFT, {5, 5, 60, 8}, kLabelId, kStaticClass,
                platform::Wide(dialog.ChoiceLabel, CP_ACP));
  words.AddItem(WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, {70, 3, 150, 80}, kComboId, kComboClass,
                std::wstring());
  // Fixed global memory: its handle is its address, as the system takes a
  // template's handle, whether it locks it or reads it where it points.
  const std::vector<WORD>& made = words.Words();
  template_ = GlobalAlloc(GMEM_FIXED, made.size() * sizeof(WORD));
  if (template_ != nullptr) std::copy(made.begin(), made.end(), static_cast<WORD*>(template_));
}

TFileDialogChoice::~TFileDialogChoice() {
  if (template_ != nullptr) GlobalFree(template_);
}

void TFileDialogChoice::AddTo(OPENFILENAMEW& request) {
  if (template_ == nullptr) return;
  request.Flags |= OFN_ENABLETEMPLATEHANDLE | OFN_ENABLEHOOK;
  // With OFN_ENABLETEMPLATEHANDLE the "instance" is the template itself.
  request.hInstance = static_cast<HINSTANCE>(template_);
  request.lpfnHook = &TFileDialogChoice::Hook;
  request.lCustData = reinterpret_cast<LPARAM>(this);
}

UINT_PTR CALLBACK TFileDialogChoice::Hook(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<TFileDialogChoice*>(
        reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData);
    SetWindowLongPtrW(child, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    HWND combo = GetDlgItem(child, kComboId);
    for (const std::string& item : self->dialog_.Choices) {
      SendMessageW(combo, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(platform::Wide(item, CP_ACP).c_str()));
    }
    SendMessageW(combo, CB_SETCURSEL, self->chosen_, 0);
    return 0;
  }
  auto* self = reinterpret_cast<TFileDialogChoice*>(GetWindowLongPtrW(child, DWLP_USER));
  if (self == nullptr) return 0;
  if (message == WM_SIZE) LineUp(child);
  if (message != WM_NOTIFY) return 0;
  const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
  if (code == CDN_INITDONE) LineUp(child);
  if (code == CDN_FILEOK) {
    LRESULT chosen = SendDlgItemMessageW(child, kComboId, CB_GETCURSEL, 0, 0);
    if (chosen >= 0) self->chosen_ = static_cast<std::size_t>(chosen);
  }
  return 0;
}
