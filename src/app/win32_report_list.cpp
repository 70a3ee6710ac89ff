// The report list's Win32 window: a list-view of its own data (LVS_OWNERDATA)
// in report mode, which holds no text: it asks for the texts of the rows it
// paints (LVN_GETDISPINFOW), and the list's CellText answers. Selection and
// the current row are read from the window once a user's change has settled;
// the program's own changes are carried to it without telling the program.
#include "app/win32_control.h"
#include "platform/wide.h"

// clang-format off: the common-control headers need windows.h first
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <vector>

namespace {

class TWin32ReportList final : public TWin32Control {
 public:
  TWin32ReportList(HWND hwnd, TReportList& list) : TWin32Control(hwnd), list_(list) {
    SendMessageW(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    viewProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HeaderWatch)));
  }
  ~TWin32ReportList() override {
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(viewProc_));
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  }

  void Show() override {
    TReportList::Changes changes = list_.TakeChanges();
    applying_ = true;  // what the program sets is no change of the user's
    ShowColumns(changes);
    if (changes.rowCount) {
      SendMessageW(hwnd_, LVM_SETITEMCOUNT, list_.RowCount(), LVSICF_NOSCROLL);
    } else if (changes.allRows) {
      InvalidateRect(hwnd_, nullptr, FALSE);
    } else {
      for (auto [first, last] : changes.rows) {
        SendMessageW(hwnd_, LVM_REDRAWITEMS, first, static_cast<LPARAM>(last));
      }
    }
    if (changes.selection) ShowSelection();
    if (changes.ensureVisible < list_.RowCount()) {
      SendMessageW(hwnd_, LVM_ENSUREVISIBLE, changes.ensureVisible, FALSE);
    }
    applying_ = false;
  }

  bool Notified(NMHDR& header, LRESULT& result) override {
    result = 0;
    switch (header.code) {
      case LVN_GETDISPINFOW:
        GiveText(reinterpret_cast<NMLVDISPINFOW&>(header).item);
        return true;
      case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
        if ((change.uChanged & LVIF_STATE) != 0 &&
            ((change.uOldState ^ change.uNewState) & (LVIS_SELECTED | LVIS_FOCUSED)) != 0) {
          SelectionMoved();
        }
        return true;
      }
      case LVN_ODSTATECHANGED:
        SelectionMoved();
        return true;
      case NM_DBLCLK: {
        int row = reinterpret_cast<NMITEMACTIVATE&>(header).iItem;
        Settle();  // the click's selection first, as the program is told of it
        if (row >= 0) list_.DoubleClicked(static_cast<std::size_t>(row));
        return true;
      }
      default:
        return false;
    }
  }

  void Notify(UINT code) override {
    if (code == kSettledNotice) Settle();
  }

 private:
  void ShowColumns(const TReportList::Changes& changes) {
    const std::vector<TColumn>& columns = list_.Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i < changes.shownColumns && !changes.columnsChanged) continue;
      std::wstring caption = platform::Wide(columns[i].caption);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
      column.fmt = columns[i].alignRight ? LVCFMT_RIGHT : LVCFMT_LEFT;
      column.cx = Scaled(columns[i].width, DpiOf(hwnd_));
      column.pszText = caption.data();
      column.iSubItem = static_cast<int>(i);
      UINT message = i < changes.shownColumns ? LVM_SETCOLUMNW : LVM_INSERTCOLUMNW;
      SendMessageW(hwnd_, message, i, reinterpret_cast<LPARAM>(&column));
    }
  }

  // The program's selection and current row, on a window whose own are dropped.
  void ShowSelection() {
    SetState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (std::size_t row : list_.Selected())
      SetState(static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
    if (list_.Current() < list_.RowCount()) {
      auto current = static_cast<int>(list_.Current());
      SetState(current, LVIS_FOCUSED, LVIS_FOCUSED);
      SendMessageW(hwnd_, LVM_SETSELECTIONMARK, 0, current);
    }
  }

  void SetState(int row, UINT state, UINT mask) {
    LVITEMW item{};
    item.stateMask = mask;
    item.state = state;
    SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  }

  void GiveText(LVITEMW& item) {
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return;
    std::wstring text = platform::Wide(list_.TextOf(static_cast<std::size_t>(item.iItem),
                                                    static_cast<std::size_t>(item.iSubItem)));
    std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
    std::size_t length = text.copy(item.pszText, std::min(room, text.size()));
    item.pszText[length] = L'\0';
  }

  // One change of the user's may come as several notifications: the program
  // hears of it once they are over.
  void SelectionMoved() {
    if (applying_ || settling_) return;
    settling_ = true;
    PostMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), kSettledNotice),
                 reinterpret_cast<LPARAM>(hwnd_));
  }

  void Settle() {
    settling_ = false;
    std::vector<std::size_t> selected;
    for (LRESULT row = -1; (row = SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                               LVNI_SELECTED)) >= 0;) {
      selected.push_back(static_cast<std::size_t>(row));
    }
    LRESULT focused = SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    std::size_t current = focused >= 0 ? static_cast<std::size_t>(focused) : list_.RowCount();
    if (selected == list_.Selected() && current == list_.Current()) return;
    list_.SelectionChanged(std::move(selected), current);
  }

  // The header tells the list-view of a column's new width; the list learns it too.
  void ReadWidths() {
    // Widths the program sets come back through the header too, one column
    // at a time: only the user's own are news to the list.
    if (applying_) return;
    for (std::size_t i = 0; i < list_.Columns().size(); ++i) {
      const int width =
          Unscaled(static_cast<int>(SendMessageW(hwnd_, LVM_GETCOLUMNWIDTH, i, 0)), DpiOf(hwnd_));
      if (width != list_.Columns()[i].width) list_.ColumnResized(i, width);
    }
  }

  static LRESULT CALLBACK HeaderWatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TWin32ReportList*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    LRESULT result = CallWindowProcW(self->viewProc_, hwnd, message, wParam, lParam);
    if (message == WM_NOTIFY) {
      UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
      if (code == HDN_ITEMCHANGEDW || code == HDN_ITEMCHANGEDA || code == HDN_ENDTRACKW ||
          code == HDN_ENDTRACKA) {
        self->ReadWidths();
      }
    }
    return result;
  }

  TReportList& list_;
  WNDPROC viewProc_ = nullptr;
  bool applying_ = false;
  bool settling_ = false;
};

}  // namespace

std::unique_ptr<TWin32Control> NewWin32ReportList(TReportList& list) {
  DWORD style = WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS |
                (list.MultiSelect ? 0 : LVS_SINGLESEL);
  HWND hwnd = NewChildWindow(list, WC_LISTVIEWW, style, WS_EX_CLIENTEDGE);
  return std::make_unique<TWin32ReportList>(hwnd, list);
}
