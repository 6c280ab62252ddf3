/*
 * Shows a source's rows in an owner-data list view below a search bar, and turns keys, clicks and
 * scrolling into the callbacks of VirtualListWindow. Nothing native exists until the first Show,
 * which makes the controls, loads columns and rows, and then applies a scroll asked for earlier.
 * From then on cell text is pulled from the source as the list draws, while Load brings columns
 * and count up to date. Parent messages come in through HandleMessage and the keys of the controls
 * through a subclass procedure; both hand the program's callbacks to Run. A count of program
 * scrolls in progress keeps those apart from the user's.
 */
#include "ui/win32/virtual_list_window.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "ui/application.h"
#include "ui/win32/message_window.h"
#include "ui/win32/scoped_handles.h"
#include "ui/win32/system_failure.h"
#include "ui/win32/text_encoding.h"
#include "ui/win32/win32_backend.h"

namespace ui::win32 {

namespace {

namespace ids = list_ids;

constexpr int kWidth = 720;
constexpr int kHeight = 520;
constexpr int kBarHeight = 32;
constexpr int kGap = 6;
constexpr UINT_PTR kSubclassId = 1;

// The clipboard, open for as long as it is in scope.
class ClipboardOpen {
 public:
  // Opening fails while another window holds the clipboard, so callers must check open() before
  // using it; the destructor closes only what was opened.
  explicit ClipboardOpen(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~ClipboardOpen() {
    if (open_) CloseClipboard();
  }
  ClipboardOpen(const ClipboardOpen&) = delete;
  ClipboardOpen& operator=(const ClipboardOpen&) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};

// Frees a global block that the clipboard did not take over.
struct GlobalFreeing {
  void operator()(void* memory) const { GlobalFree(memory); }
};

// Text on the clipboard is CR LF a line.
std::wstring WithCrLf(const std::wstring& text) {
  // A line feed gains a carriage return unless one is already before it: "a\nb" becomes "a\r\nb",
  // and "a\r\nb" stays as it is. The reserve is just a guess at the number of lines; the string
  // still grows if there are more.
  std::wstring out;
  out.reserve(text.size() + text.size() / 16);
  for (const wchar_t c : text) {
    if (c == L'\n' && (out.empty() || out.back() != L'\r')) out += L'\r';
    out += c;
  }
  return out;
}

// Keeps references to the backend and the source, so both must outlive it. The row count, titles
// and current row are kept here as well, so that changes can be told from what the list already
// shows.
class Win32VirtualListWindow final : public VirtualListWindow, private MessageTarget {
 public:
  Win32VirtualListWindow(Win32Backend& backend, VirtualListSource& source)
      : backend_(backend), source_(source) {}

  ~Win32VirtualListWindow() override {
    // The subclass procedure holds a raw pointer to this object, so it is taken off before the
    // members go. The status text is not in the list because it was never subclassed.
    for (HWND control : {list_, search_, previous_, next_, follow_}) {
      if (control != nullptr) RemoveWindowSubclass(control, &Win32VirtualListWindow::ControlProc,
                                                   kSubclassId);
    }
    DetachTarget(window_.get());
  }

  // Before the window is made the title is just kept; Make then creates the window with it.
  void SetTitle(const std::string& title) override {
    title_ = Utf8ToWide(title);
    if (window_) SetWindowTextW(window_.get(), title_.c_str());
  }

  void Show() override {
    if (!window_) {
      Make();
      Load();
      // Emptied before it is used, so that the early scroll happens once. It has to follow Load:
      // until then the row count is 0 and ScrollTo would ignore the row.
      if (pending_scroll_) ScrollTo(*std::exchange(pending_scroll_, std::nullopt));
    }
    // SW_SHOW would leave a minimized window minimized, so that case needs SW_RESTORE.
    if (IsIconic(window_.get()) != FALSE) {
      ShowWindow(window_.get(), SW_RESTORE);
    } else {
      ShowWindow(window_.get(), SW_SHOW);
    }
    BringWindowToTop(window_.get());
    SetForegroundWindow(window_.get());
  }

  bool visible() const override { return window_ && IsWindowVisible(window_.get()) != FALSE; }

  // Before the window is first shown there is nothing to reload: it reads
  // the source when it is made.
  void Reload() override {
    if (window_) Load();
  }

  // Redraws just the old and the new row, whose background differs. A row set before the window
  // exists is remembered and coloured at the first drawing; the old row may lie past the end after
  // a reload, hence the range check.
  void SetCurrentRow(std::optional<size_t> row) override {
    if (row == current_) return;
    const std::optional<size_t> old = current_;
    current_ = row;
    if (!list_) return;
    for (const std::optional<size_t>& changed : {old, row}) {
      if (changed && *changed < row_count_) {
        SendMessageW(list_, LVM_REDRAWITEMS, *changed, static_cast<LPARAM>(*changed));
      }
    }
  }

  // Before the list exists the latest request is stored for Show. Afterwards a row past the end is
  // ignored, and a row already in full view does not move the list.
  void ScrollTo(size_t row) override {
    if (!list_) {
      pending_scroll_ = row;
      return;
    }
    if (row >= row_count_) return;
    const ScrollByProgram quiet(*this);
    // Both answers are clamped, the top to at least 0 and the page to at least 1, so that a very
    // low window still gives a usable range.
    const auto top = static_cast<size_t>(std::max<LRESULT>(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 0));
    const auto page = static_cast<size_t>(std::max<LRESULT>(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0), 1));
    // With 20 rows a page, top 0 and row 100, row 110 is brought in first, which leaves about 91
    // to 110 in view with 100 near the middle. Going up from top 500 to row 100, row 90 comes in
    // first, as the new top.
    if (row < top || row >= top + page) {
      // Out of view: brought to about the middle, rows before and after it seen.
      const size_t beyond = row > top ? std::min(row + page / 2, row_count_ - 1)
                                      : (row >= page / 2 ? row - page / 2 : 0);
      SendMessageW(list_, LVM_ENSUREVISIBLE, beyond, FALSE);
    }
    // Makes sure of the row itself, whichever way the first step went; FALSE means that a partly
    // visible row does not count as visible.
    SendMessageW(list_, LVM_ENSUREVISIBLE, row, FALSE);
  }

  // Replaces the whole selection with this row. Unlike ScrollTo, a call before the list exists is
  // dropped and not remembered.
  void SelectRow(size_t row) override {
    if (!list_ || row >= row_count_) return;
    ClearSelection();
    LVITEMW chosen{};
    chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
    chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&chosen));
    // The selection mark is where a Shift+click range starts; without moving it the next range
    // would run from an older row.
    SendMessageW(list_, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(row));
    ScrollTo(row);
  }

  std::vector<size_t> SelectedRows() const override {
    std::vector<size_t> rows;
    if (!list_) return rows;
    // The search starts after the given index, so -1 includes row 0, and passing each hit back in
    // gives the rows in ascending order.
    LRESULT at = -1;
    while ((at = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(at), LVNI_SELECTED)) >= 0) {
      rows.push_back(static_cast<size_t>(at));
    }
    return rows;
  }

  void SetSearchStatus(const std::string& text) override {
    status_text_ = Utf8ToWide(text);
    if (status_ != nullptr) SetWindowTextW(status_, status_text_.c_str());
  }

 private:
  // Scrolls the program asks for are not the user's.
  class ScrollByProgram {
   public:
    // Counted rather than flagged, so that one scope inside another does not end the quiet early.
    explicit ScrollByProgram(Win32VirtualListWindow& owner) : owner_(owner) { ++owner_.program_scrolls_; }
    ~ScrollByProgram() { --owner_.program_scrolls_; }
    ScrollByProgram(const ScrollByProgram&) = delete;
    ScrollByProgram& operator=(const ScrollByProgram&) = delete;

   private:
    Win32VirtualListWindow& owner_;
  };

  // A list view's column, width and count changes cost in proportion to
  // the rows it holds (Wine's does): only what changed is done, and new
  // columns are made while it holds none.
  void Load() {
    // At least one column even if the source reports none, since column 0 stays in the list. It
    // also means the titles are never empty, so the first Load finds them different from the empty
    // titles_ and sets the columns up.
    const int columns = std::max(source_.ColumnCount(), 1);
    std::vector<std::wstring> titles;
    for (int column = 0; column < columns; ++column) {
      titles.push_back(Utf8ToWide(source_.ColumnTitle(column)));
    }
    // A list view counts its rows in a signed 32-bit number, so a longer source is cut off there.
    const size_t rows = std::min<size_t>(source_.RowCount(), 0x7FFFFFFF);
    const ScrollByProgram quiet(*this);
    // An owner-data list keeps its selection by index, so after a reload the old indexes could
    // stand for other rows.
    ClearSelection();
    if (titles != titles_) {
      if (row_count_ > 0) SetRowCount(0);
      // Column 0 stays (a list view keeps its first column); the rest are made again.
      while (SendMessageW(list_, LVM_DELETECOLUMN, 1, 0) != FALSE) {
      }
      for (int column = 0; column < columns; ++column) {
        LVCOLUMNW entry{};
        entry.mask = LVCF_TEXT | LVCF_SUBITEM;
        entry.pszText = titles[static_cast<size_t>(column)].data();
        entry.iSubItem = column;
        // Column 0 already exists, so it is renamed instead of inserted. The two messages also
        // report failure differently: FALSE for setting, -1 for inserting.
        const UINT message = column == 0 ? LVM_SETCOLUMNW : LVM_INSERTCOLUMNW;
        if (SendMessageW(list_, message, static_cast<WPARAM>(column),
                         reinterpret_cast<LPARAM>(&entry)) == (column == 0 ? FALSE : -1)) {
          throw base::Failure("The transcript's columns cannot be made");
        }
      }
      // Stored only after the columns are made: if one fails, the old titles remain and the next
      // Load tries again.
      titles_ = std::move(titles);
      column_count_ = columns;
      SizeColumns();
    }
    if (rows != row_count_) SetRowCount(rows);
    // The cells may have changed even where the count and titles did not, so the visible rows are
    // asked for again.
    InvalidateRect(list_, nullptr, TRUE);
  }

  // row_count_ is set before the message, so whatever the list sends back meanwhile is checked
  // against the new count. LVSICF_NOSCROLL keeps the scroll position where it is.
  void SetRowCount(size_t rows) {
    row_count_ = rows;
    SendMessageW(list_, LVM_SETITEMCOUNT, rows, LVSICF_NOSCROLL);
  }

  // The order matters: the font comes before the children that are given it, the window before its
  // children, and the list last, because WM_SIZE takes list_ as the sign that all the controls
  // exist.
  void Make() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    if (InitCommonControlsEx(&controls) == FALSE) {
      throw base::Failure("The system's list control cannot be loaded");
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) != FALSE) {
      font_.reset(CreateFontIndirectW(&metrics.lfMessageFont));
    }
    RegisterTargetClass(kVirtualListClass, CS_HREDRAW | CS_VREDRAW);
    // On the primary screen's middle, its own size.
    const int left = std::max((GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, 0);
    const int top = std::max((GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2, 0);
    window_.reset(CreateTargetWindow(*this, kVirtualListClass, WideToUtf8(title_),
                                     {0, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                      {left, top, left + kWidth, top + kHeight},
                                      backend_.application_window()}));
    search_ = Child(WC_EDITW, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, ids::kSearch, L"");
    SendMessageW(search_, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"Search (Ctrl+F)"));
    previous_ = Child(WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, ids::kPrevious, L"Previous");
    next_ = Child(WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, ids::kNext, L"Next");
    status_ = Child(WC_STATICW, SS_LEFT | SS_CENTERIMAGE, ids::kStatus, status_text_.c_str());
    follow_ = Child(WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, ids::kFollow, L"Follow");
    // LVS_OWNERDATA makes the list hold no text and ask through LVN_GETDISPINFOW instead;
    // LVS_SHOWSELALWAYS keeps the selection visible while the search box has the focus.
    list_ = Child(WC_LISTVIEWW,
                  WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                  ids::kList, L"");
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    // A first column to measure and lay out with; Load gives it the source's title.
    LVCOLUMNW time{};
    time.mask = LVCF_TEXT | LVCF_WIDTH;
    wchar_t time_title[] = L"Time";
    time.pszText = time_title;
    time.cx = 100;
    if (SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&time)) == -1) {
      throw base::Failure("The transcript's columns cannot be made");
    }
    for (HWND control : {list_, search_, previous_, next_, follow_}) {
      if (SetWindowSubclass(control, &Win32VirtualListWindow::ControlProc, kSubclassId,
                            reinterpret_cast<DWORD_PTR>(this)) == FALSE) {
        throw base::Failure("The transcript's keys cannot be taken");
      }
    }
    // The first activation puts the focus on the list, as no child has had it yet.
    focus_ = list_;
    Layout();
  }

  // Made 10 by 10 at the corner, since Layout places it later. For a child window the menu
  // argument carries the id that comes back in WM_COMMAND.
  HWND Child(const wchar_t* system_class, DWORD style, int id, const wchar_t* text) {
    HWND child = CreateWindowExW(0, system_class, text, style | WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                 window_.get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (child == nullptr) RaiseLastError("Cannot create the transcript's controls");
    if (font_) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return child;
  }

  // Measured in the font the controls use, or the system's default one if that could not be made;
  // 80 is the answer when there is no device context.
  int TextWidth(const wchar_t* text) const {
    ScopedWindowDc dc(list_);
    if (dc.get() == nullptr) return 80;
    const ScopedSelection font(dc.get(), font_ ? font_.get() : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text, static_cast<int>(wcslen(text)), &size);
    return size.cx;
  }

  // Places the bar from left to right, with Follow at the right edge and the status text taking
  // what is between. In a client 700 wide with buttons of 72, the search box is 233 wide, Previous
  // starts at 245, Next at 323, the status at 401 and Follow at 622.
  void Layout() {
    RECT client{};
    GetClientRect(window_.get(), &client);
    const int width = client.right;
    const int height = client.bottom;
    const int button = std::max(TextWidth(L"Previous") + 24, 72);
    const int control_height = kBarHeight - 2 * kGap;
    int x = kGap;
    const int search_width = std::clamp(width / 3, 120, 320);
    MoveWindow(search_, x, kGap, search_width, control_height, TRUE);
    x += search_width + kGap;
    MoveWindow(previous_, x, kGap - 1, button, control_height + 2, TRUE);
    x += button + kGap;
    MoveWindow(next_, x, kGap - 1, button, control_height + 2, TRUE);
    x += button + kGap;
    // In a narrow window Follow stops at the end of Next instead of covering it, and the status
    // text shrinks to nothing.
    const int follow_left = std::max(width - kGap - button, x);
    MoveWindow(status_, x, kGap, std::max(follow_left - kGap - x, 0), control_height, TRUE);
    MoveWindow(follow_, follow_left, kGap - 1, button, control_height + 2, TRUE);
    MoveWindow(list_, 0, kBarHeight, width, std::max(height - kBarHeight, 0), TRUE);
    SizeColumns();
  }

  // The time's column as wide as a time, the texts sharing the rest: no
  // column is sized to its contents, which would read every row.
  void SizeColumns() {
    RECT client{};
    GetClientRect(list_, &client);
    const int time_width = TextWidth(L"0:00:00.000") + 16;
    // Widths are compared first, because setting one is costly even when it stays the same.
    if (SendMessageW(list_, LVM_GETCOLUMNWIDTH, 0, 0) != time_width) {
      SendMessageW(list_, LVM_SETCOLUMNWIDTH, 0, time_width);
    }
    const int texts = column_count_ - 1;
    if (texts <= 0) return;
    // Room for the vertical bar even before the rows bring it, so the
    // columns never need a horizontal one.
    int width = static_cast<int>(client.right);
    if ((GetWindowLongW(list_, GWL_STYLE) & WS_VSCROLL) == 0) width -= GetSystemMetrics(SM_CXVSCROLL);
    // With a client 700 wide, a bar of 20, a time column of 80 and two texts, each gets (700 - 20
    // - 80) / 2 = 300. Below 60 they stop shrinking.
    const int each = std::max((width - time_width) / texts, 60);
    for (int column = 1; column <= texts; ++column) {
      if (SendMessageW(list_, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0) == each) continue;
      SendMessageW(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), each);
    }
  }

  // Row by row: the one message for all rows visits every row (in Wine).
  void ClearSelection() {
    LVITEMW none{};
    // Only the selected bit is in the mask, so the focused row keeps its focus.
    none.stateMask = LVIS_SELECTED;
    LRESULT at = -1;
    // Starts from -1 each time: the row just found is no longer selected, so the search moves on
    // to the next one.
    while ((at = SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) >= 0) {
      SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&none));
    }
  }

  // A handler's failure is reported as any other of the program's.
  void Run(const std::function<void()>& handler) {
    // An unset callback is simply skipped, so callers can pass theirs without checking.
    if (!handler) return;
    if (Application* app = backend_.application()) {
      app->Dispatch(handler);
    } else {
      handler();
    }
  }

  void Activate(LRESULT row) {
    // -1 comes in when no row has the focus or a double-click lands below the last row.
    if (row < 0 || static_cast<size_t>(row) >= row_count_ || !OnRowActivated) return;
    Run([this, row] { OnRowActivated(static_cast<size_t>(row)); });
  }

  void FindSearchBox() {
    SetFocus(search_);
    // Selects the whole old query, so that typing replaces it.
    SendMessageW(search_, EM_SETSEL, 0, -1);
  }

  void Copy() {
    if (!CopyText) return;
    Run([this] {
      const std::wstring text = WithCrLf(Utf8ToWide(CopyText()));
      const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
      // The text is fully prepared before the clipboard is opened, so a lack of memory leaves its
      // old contents alone. The clipboard wants a movable block, and the size includes the
      // terminating zero.
      std::unique_ptr<void, GlobalFreeing> memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
      if (!memory) throw base::Failure("No memory for the copied lines");
      void* into = GlobalLock(memory.get());
      if (into == nullptr) throw base::Failure("No memory for the copied lines");
      std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(into));
      GlobalUnlock(memory.get());
      // Declared after the memory, so on a failure the clipboard is closed before the block is
      // freed.
      const ClipboardOpen clipboard(window_.get());
      if (!clipboard.open()) RaiseLastError("Cannot open the clipboard");
      EmptyClipboard();
      if (SetClipboardData(CF_UNICODETEXT, memory.get()) == nullptr) {
        RaiseLastError("Cannot put the lines on the clipboard");
      }
      (void)memory.release();  // the clipboard's now
    });
  }

  // Tab and Shift+Tab go round the controls (there is no dialog manager here).
  void MoveFocus(HWND from, bool back) {
    const std::array<HWND, 5> order{search_, previous_, next_, follow_, list_};
    const auto at = std::find(order.begin(), order.end(), from);
    // Going back adds 4 instead of subtracting 1, which keeps the index from going below zero:
    // from the search box, (0 + 4) % 5 is 4, the list. A window not in the order counts as the
    // search box.
    const size_t index = at == order.end() ? 0 : static_cast<size_t>(at - order.begin());
    SetFocus(order[(index + (back ? order.size() - 1 : 1)) % order.size()]);
  }

  static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                      DWORD_PTR data) {
    auto* self = reinterpret_cast<Win32VirtualListWindow*>(data);
    try {
      if (std::optional<LRESULT> handled = self->ControlMessage(control, message, w)) return *handled;
    } catch (...) {
      // Failures are reported by Run; nothing unwinds through the system's frames.
    }
    // Messages that were not handled go on to the control's own procedure, and so does one whose
    // handling threw.
    return DefSubclassProc(control, message, w, l);
  }

  // A value means the key is used up; nullopt lets the control act on the message as well.
  std::optional<LRESULT> ControlMessage(HWND control, UINT message, WPARAM w) {
    if (control == list_ && (message == WM_VSCROLL || message == WM_MOUSEWHEEL) &&
        program_scrolls_ == 0 && OnScrolledByHand) {
      Run(OnScrolledByHand);
      // The callback only hears of the scroll; the list must still get the message to move.
      return std::nullopt;
    }
    if (message == WM_CHAR) {
      // The characters of keys handled on their way down, which would beep.
      if (w == L'\r' || w == L'\t' || w == 0x06 /* Ctrl+F */) return 0;
      if (w == 0x03 /* Ctrl+C */ && control == list_) return 0;
      return std::nullopt;
    }
    if (message != WM_KEYDOWN) return std::nullopt;
    const bool control_held = GetKeyState(VK_CONTROL) < 0;
    const bool shift_held = GetKeyState(VK_SHIFT) < 0;
    if (w == 'F' && control_held) {
      FindSearchBox();
      return 0;
    }
    if (w == VK_F3) {
      Run(shift_held ? OnFindPrevious : OnFindNext);
      return 0;
    }
    if (w == VK_TAB) {
      MoveFocus(control, shift_held);
      return 0;
    }
    if (control == list_ && w == 'C' && control_held) {
      Copy();
      return 0;
    }
    if (w == VK_RETURN) {
      if (control == list_) {
        Activate(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
      } else if (control == search_) {
        Run(shift_held ? OnFindPrevious : OnFindNext);
      } else {
        // Without a dialog manager Enter does not press a button, so it is clicked here and comes
        // back to Command as BN_CLICKED.
        SendMessageW(control, BM_CLICK, 0, 0);
      }
      return 0;
    }
    if (control == search_ && w == VK_ESCAPE) {
      SetFocus(list_);
      return 0;
    }
    return std::nullopt;
  }

  LRESULT Notify(const NMHDR& header, LPARAM l) {
    switch (header.code) {
      case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(l)->item;
        if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
          const std::wstring cell =
              item.iItem >= 0 ? Utf8ToWide(source_.Cell(static_cast<size_t>(item.iItem), item.iSubItem))
                              : std::wstring();
          // One place of the list's buffer is kept for the terminating zero, so a longer cell is
          // cut: a buffer of 260 takes 259 characters.
          const size_t length = std::min(cell.size(), static_cast<size_t>(item.cchTextMax - 1));
          std::copy_n(cell.c_str(), length, item.pszText);
          item.pszText[length] = L'\0';
        }
        return 0;
      }
      case LVN_ODFINDITEMW:
        return -1;  // typing a letter does not jump to a row
      case NM_CUSTOMDRAW: {
        auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(l);
        // Item stages are sent only if asked for at this first stage; without this answer the
        // current row would never be coloured.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && current_ &&
            draw.nmcd.dwItemSpec == *current_) {
          draw.clrTextBk = RGB(kCurrentRowColour.r, kCurrentRowColour.g, kCurrentRowColour.b);
          draw.clrText = RGB(0, 0, 0);
        }
        return CDRF_DODEFAULT;
      }
      case NM_DBLCLK:
        Activate(reinterpret_cast<const NMITEMACTIVATE*>(l)->iItem);
        return 0;
      default:
        return 0;
    }
  }

  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l) override {
    switch (message) {
      case WM_SIZE:
        // The window can get a size while it is being made, before there are controls to place.
        if (list_ != nullptr) Layout();
        return 0;
      case WM_ERASEBKGND: {
        // The bar's ground, as a dialog's (the class has no brush of its own).
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(w), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
      }
      case WM_CTLCOLORSTATIC: {
        const auto dc = reinterpret_cast<HDC>(w);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        // The status control paints its background with the returned brush; system colour brushes
        // are shared and must not be deleted.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {420, 200};
        return 0;
      case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(l);
        if (header.hwndFrom == list_ && list_ != nullptr) return Notify(header, l);
        break;
      }
      case WM_COMMAND:
        Command(LOWORD(w), HIWORD(w));
        return 0;
      case WM_ACTIVATE:
        if (LOWORD(w) == WA_INACTIVE) {
          // The hot keys are given back as soon as the window is inactive, and the focused child
          // is remembered for the next activation.
          keys_taken_.reset();
          HWND focused = GetFocus();
          if (focused != nullptr && IsChild(window, focused) != FALSE) focus_ = focused;
        } else {
          // What is typed here is the window's own, never a hot key.
          if (Application* app = backend_.application(); app != nullptr && !keys_taken_) {
            keys_taken_.emplace(*app);
          }
          if (focus_ != nullptr) SetFocus(focus_);
        }
        return 0;
      case WM_CLOSE:
        // Hidden and not destroyed: returning 0 keeps the default handling from destroying it, so
        // a later Show finds the same window with its rows.
        ShowWindow(window, SW_HIDE);
        keys_taken_.reset();
        Run(OnClosed);
        return 0;
      case WM_DESTROY:
        keys_taken_.reset();
        return 0;
      default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
  }

  void Command(int id, int code) {
    if (id == ids::kSearch && code == EN_CHANGE) {
      const int length = GetWindowTextLengthW(search_);
      // One character more than the text, for the zero that GetWindowTextW writes; the resize then
      // takes it off, so it does not end up in the query.
      std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
      GetWindowTextW(search_, text.data(), length + 1);
      text.resize(static_cast<size_t>(std::max(length, 0)));
      const std::string query = WideToUtf8(text);
      if (OnSearchChanged) Run([this, &query] { OnSearchChanged(query); });
      return;
    }
    // The search box also sends other codes, such as for focus changes; just clicks go on to the
    // buttons below.
    if (code != BN_CLICKED) return;
    if (id == ids::kPrevious) Run(OnFindPrevious);
    if (id == ids::kNext) Run(OnFindNext);
    if (id == ids::kFollow) Run(OnFollowPressed);
  }

  Win32Backend& backend_;
  VirtualListSource& source_;
  std::wstring title_;
  std::wstring status_text_;
  ScopedFont font_;
  HWND list_ = nullptr;
  HWND search_ = nullptr;
  HWND previous_ = nullptr;
  HWND next_ = nullptr;
  HWND status_ = nullptr;
  HWND follow_ = nullptr;
  // The child that gets the focus when the window is activated again.
  HWND focus_ = nullptr;
  std::vector<std::wstring> titles_;
  // Stays 1 until the first Load, so the layout done in Make sizes the time column alone.
  int column_count_ = 1;
  size_t row_count_ = 0;
  // Kept apart from the selection: it is the row drawn with its own background, and it may lie
  // past the last row.
  std::optional<size_t> current_;
  std::optional<size_t> pending_scroll_;
  int program_scrolls_ = 0;
  // Holds a value while the window is active; letting it go gives the keys back to the
  // application.
  std::optional<Application::KeysTakenScope> keys_taken_;
  // Last: destroyed first, its children with it, while the rest still stands.
  ScopedWindow window_;
};

}  // namespace

std::unique_ptr<VirtualListWindow> CreateWin32VirtualListWindow(Win32Backend& backend,
                                                                VirtualListSource& source) {
  return std::make_unique<Win32VirtualListWindow>(backend, source);
}

std::unique_ptr<VirtualListWindow> Win32Backend::CreateVirtualListWindow(VirtualListSource& source) {
  return CreateWin32VirtualListWindow(*this, source);
}

}  // namespace ui::win32
