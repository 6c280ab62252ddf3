#include "ui/win32/form_peer.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/application.h"
#include "ui/hand_off.h"
#include "ui/win32/dib_section.h"
#include "ui/win32/gdi_canvas.h"
#include "ui/win32/gdi_convert.h"
#include "ui/win32/single_copy.h"
#include "ui/win32/system_failure.h"
#include "ui/win32/text_encoding.h"
#include "ui/win32/win32_backend.h"
#include "ui/win32/window_dpi.h"

namespace ui::win32 {

namespace {

void PlaceTopmost(HWND window, bool topmost) {
  SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The union of the rectangles as one region; each piece is freed as soon as
// it is merged.
ScopedRegion MakeRegion(const std::vector<Rect>& rects) {
  ScopedRegion region(CreateRectRgn(0, 0, 0, 0));
  if (!region) return {};
  for (const Rect& r : rects) {
    ScopedRegion piece(CreateRectRgn(r.left, r.top, r.Right(), r.Bottom()));
    if (!piece || CombineRgn(region.get(), region.get(), piece.get(), RGN_OR) == ERROR) return {};
  }
  return region;
}

void SetExStyle(HWND window, LONG ex_style) {
  // 0 is also a previous style; only the last error tells a failure.
  SetLastError(0);
  if (SetWindowLongW(window, GWL_EXSTYLE, ex_style) == 0 && GetLastError() != 0) {
    RaiseLastError("SetWindowLong");
  }
}

}  // namespace

Win32FormPeer::Win32FormPeer(Win32Backend& backend, Form& form) : backend_(backend), form_(form) {
  const std::string class_name = "T" + form.name();
  RegisterTargetClass(class_name, CS_DBLCLKS);
  const RECT bounds = ToRect(form.bounds());
  window_.reset(CreateTargetWindow(*this, class_name, form.caption(),
                                   {0, WS_POPUP | WS_CLIPCHILDREN, bounds,
                                    backend.application_window()}));
  ready_ = true;
}

Win32FormPeer::~Win32FormPeer() {
  // Whatever the system sends while the window goes (deactivation, loss of
  // the mouse) must not reach a form that is being destroyed.
  DetachTarget(window_.get());
  window_.reset();
  backend_.SyncApplicationWindow();
}

void Win32FormPeer::SetBounds(Rect screen_rect) {
  if (taking_bounds_ || !window_) return;
  RECT current{};
  GetWindowRect(window_.get(), &current);
  const bool resized = FromRect(current).width != screen_rect.width ||
                       FromRect(current).height != screen_rect.height;
  SetWindowPos(window_.get(), nullptr, screen_rect.left, screen_rect.top, screen_rect.width,
               screen_rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The buffer is painted whole; a new size changes what every part shows.
  if (resized) InvalidateRect(window_.get(), nullptr, FALSE);
}

void Win32FormPeer::SetVisible(bool visible) {
  int command = visible ? SW_SHOW : SW_HIDE;
  // The show state the program was started with (maximized, minimized)
  // applies to the main window's first showing.
  if (visible && !shown_before_ && form_.app().main_form() == &form_) command = SW_SHOWDEFAULT;
  if (visible) shown_before_ = true;
  ShowWindow(window_.get(), command);
  backend_.SyncApplicationWindow();
}

void Win32FormPeer::SetCaption(const std::string& caption) {
  SetWindowTextW(window_.get(), Utf8ToWide(caption).c_str());
}

void Win32FormPeer::SetTopmost(bool topmost) {
  ApplyTopmost(topmost && !backend_.TopmostHeldDown(form_));
}

void Win32FormPeer::ApplyTopmost(bool topmost) { PlaceTopmost(window_.get(), topmost); }

void Win32FormPeer::SetColorKey(std::optional<Color> key) {
  color_key_ = key;
  if (per_pixel_alpha_) {
    // The key only says which pixels are see-through.
    UpdateLayered();
    return;
  }
  ApplyColorKey();
}

void Win32FormPeer::ApplyColorKey() {
  HWND window = window_.get();
  const LONG ex_style = GetWindowLongW(window, GWL_EXSTYLE);
  if (color_key_) {
    SetWindowLongW(window, GWL_EXSTYLE, ex_style | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, ToColorRef(*color_key_), 0, LWA_COLORKEY);
  } else if ((ex_style & WS_EX_LAYERED) != 0) {
    SetWindowLongW(window, GWL_EXSTYLE, ex_style & ~WS_EX_LAYERED);
  }
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

void Win32FormPeer::SetPerPixelAlpha(bool per_pixel_alpha) {
  if (per_pixel_alpha == per_pixel_alpha_) return;
  HWND window = window_.get();
  // Off first: a window once keyed by SetLayeredWindowAttributes takes no
  // UpdateLayeredWindow until it is made layered anew, and the other way
  // round.
  const LONG plain = GetWindowLongW(window, GWL_EXSTYLE) & ~(WS_EX_LAYERED | WS_EX_TRANSPARENT);
  SetExStyle(window, plain);
  per_pixel_alpha_ = per_pixel_alpha;
  if (!per_pixel_alpha) {
    layered_bitmap_.reset();
    layered_pixels_ = nullptr;
    layered_size_ = {};
    ApplyColorKey();
    return;
  }
  // Transparent: the mouse passes the whole window, box and letters too.
  SetExStyle(window, plain | WS_EX_LAYERED | WS_EX_TRANSPARENT);
  UpdateLayered();
}

void Win32FormPeer::UpdateLayered() {
  HWND window = window_.get();
  RECT r{};
  if (!GetWindowRect(window, &r)) RaiseLastError("GetWindowRect");
  const Size size{r.right - r.left, r.bottom - r.top};
  if (size.width <= 0 || size.height <= 0) return;
  if (!layered_bitmap_ || size != layered_size_) {
    layered_bitmap_.reset();
    DibSection dib = MakeDibSection(nullptr, size);
    if (!dib.bitmap) RaiseLastError("CreateDIBSection");
    layered_bitmap_ = std::move(dib.bitmap);
    layered_pixels_ = dib.pixels;
    layered_size_ = size;
  }
  ScopedMemoryDc dc(CheckCreated(CreateCompatibleDC(nullptr), "CreateCompatibleDC"));
  ScopedSelection selected(dc.get(), layered_bitmap_.get());
  alpha_plane_.Reset(size);
  AlphaSurface surface{layered_pixels_, size.width, alpha_plane_,
                       color_key_.value_or(form_.color())};
  {
    GdiCanvas canvas(dc.get(), backend_.fonts(), &surface);
    form_.Paint(canvas);
  }
  GdiFlush();
  alpha_plane_.Premultiply(layered_pixels_, size.width);
  POINT at{r.left, r.top};
  SIZE extent{size.width, size.height};
  POINT source{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  if (!UpdateLayeredWindow(window, nullptr, &at, &extent, dc.get(), &source, 0, &blend,
                           ULW_ALPHA)) {
    RaiseLastError("UpdateLayeredWindow");
  }
}

void Win32FormPeer::SetRegion(const std::optional<std::vector<Rect>>& rects) {
  if (!rects) {
    SetWindowRgn(window_.get(), nullptr, TRUE);
    return;
  }
  ScopedRegion region = MakeRegion(*rects);
  if (!region) return;
  // On success the system owns the region and frees it itself.
  if (SetWindowRgn(window_.get(), region.get(), TRUE) != 0) region.release();
}

void Win32FormPeer::Invalidate(Rect client_rect) {
  const RECT area = ToRect(client_rect);
  InvalidateRect(window_.get(), &area, FALSE);
}

void Win32FormPeer::UpdateNow(Rect client_rect) {
  Invalidate(client_rect);
  UpdateWindow(window_.get());
}

void Win32FormPeer::RunModal() {
  modal_done_ = false;
  Application& app = form_.app();
  {
    Win32Backend::TopmostYield yield(backend_, &form_);
    // Enabled again before this form hides, so that activation returns to
    // them.
    Win32Backend::OtherFormsDisabled others(backend_, window_.get());
    // The forms that stepped down now sit at the top of the ordinary ones.
    SetWindowPos(window_.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Win32Backend::LoopScope loop(backend_);
    MSG msg;
    while (!modal_done_ && !app.terminated()) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) {
        // The program is ending: the outer loop must see the quit too.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got < 0) break;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  modal_done_ = false;
}

void Win32FormPeer::ModalDone() {
  modal_done_ = true;
  // Wakes the modal loop if it is waiting for a message.
  PostMessageW(window_.get(), WM_NULL, 0, 0);
}

bool Win32FormPeer::IsOwnWindow(HWND window) const {
  return window != nullptr && (window == window_.get() || IsChild(window_.get(), window));
}

int Win32FormPeer::Dpi() const { return WindowDpi(window_.get()); }

void Win32FormPeer::SetAcceptsFileDrops(bool accepts) {
  DragAcceptFiles(window_.get(), accepts ? TRUE : FALSE);
}

void Win32FormPeer::BringToFront() {
  HWND window = window_.get();
  if (IsWindowVisible(window) == FALSE) return;
  // Allowed: the double click that asks for it gave this program the
  // foreground right.
  SetForegroundWindow(window);
  BringWindowToTop(window);
}

namespace {

// The paths of a drop, in UTF-8; the drop is released here.
std::vector<std::string> DroppedPaths(HDROP drop) {
  struct Finish {
    HDROP drop;
    ~Finish() { DragFinish(drop); }
  } finish{drop};
  std::vector<std::string> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    if (DragQueryFileW(drop, i, path.data(), length + 1) == length) {
      path.resize(length);
      paths.push_back(WideToUtf8(path));
    }
  }
  return paths;
}

}  // namespace

void Win32FormPeer::SetMouseCapture(bool captured) {
  HWND holder = GetCapture();
  if (captured) {
    // A child (the seek bar) that holds the mouse keeps it.
    if (!IsOwnWindow(holder)) SetCapture(window_.get());
    return;
  }
  if (!IsOwnWindow(holder)) return;
  releasing_capture_ = true;
  ReleaseCapture();
  releasing_capture_ = false;
}

bool Win32FormPeer::BackBufferFits(HDC window_dc, int width, int height) {
  if (!back_dc_) back_dc_.reset(CreateCompatibleDC(window_dc));
  if (!back_dc_) return false;
  if (back_bitmap_ && width <= back_size_.width && height <= back_size_.height) return true;
  const Size size{std::max(width, back_size_.width), std::max(height, back_size_.height)};
  back_bitmap_.reset();
  back_size_ = {};
  back_bitmap_.reset(CreateCompatibleBitmap(window_dc, size.width, size.height));
  if (!back_bitmap_) return false;
  back_size_ = size;
  return true;
}

void Win32FormPeer::PaintBuffered(HWND window) {
  ScopedPaint paint(window);
  const RECT& area = paint.area();
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  if (!BackBufferFits(paint.dc(), width, height)) {
    // Short of GDI resources: draw straight on the window (it may flicker).
    GdiCanvas canvas(paint.dc(), backend_.fonts());
    form_.Paint(canvas);
    return;
  }
  HDC const buffer_dc = back_dc_.get();
  ScopedSelection selected(buffer_dc, back_bitmap_.get());
  // The buffer's top-left holds the invalid part; the form draws in client
  // coordinates all the same.
  SetViewportOrgEx(buffer_dc, -area.left, -area.top, nullptr);
  // The kept buffer may be larger: drawing stops at the invalid part.
  IntersectClipRect(buffer_dc, area.left, area.top, area.right, area.bottom);
  {
    GdiCanvas canvas(buffer_dc, backend_.fonts());
    form_.Paint(canvas);
  }
  SelectClipRgn(buffer_dc, nullptr);
  SetViewportOrgEx(buffer_dc, 0, 0, nullptr);
  BitBlt(paint.dc(), area.left, area.top, width, height, buffer_dc, 0, 0, SRCCOPY);
}

void Win32FormPeer::DeliverMouse(MouseMessage mouse, LPARAM at) {
  form_.DispatchMouse({mouse.kind, mouse.button, {GET_X_LPARAM(at), GET_Y_LPARAM(at)}});
}

void Win32FormPeer::TakeBoundsFromWindow(HWND window) {
  // Dragged by its caption area or placed by the system: the form must know.
  if (form_.peer() != this || IsIconic(window)) return;
  RECT r{};
  GetWindowRect(window, &r);
  taking_bounds_ = true;
  form_.SetBounds(FromRect(r));
  taking_bounds_ = false;
}

bool Win32FormPeer::TakeHandOff(const COPYDATASTRUCT& data) {
  // Copied: the request may end the listening.
  const std::function<void(const std::string&)> receiver = backend_.hand_off_receiver();
  if (data.dwData != kHandOffDataTag || !receiver) return false;
  const std::optional<std::u16string> path = ReadWidePathPayload(data.lpData, data.cbData);
  if (!path) return false;
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  const std::string utf8 =
      WideToUtf8(std::wstring_view(reinterpret_cast<const wchar_t*>(path->data()), path->size()));
  // The sender goes free before the script opens: a failure report must not
  // keep it waiting. (Zero only when it was sent from this thread.)
  ReplyMessage(TRUE);
  form_.app().Dispatch([&] { receiver(utf8); });
  return true;
}

LRESULT Win32FormPeer::HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (!ready_) return DefWindowProcW(window, message, w, l);
  if (const std::optional<MouseMessage> mouse = MouseMessageOf(message)) {
    DeliverMouse(*mouse, l);
    if (message == WM_RBUTTONUP) form_.ContextMenuRequested({GET_X_LPARAM(l), GET_Y_LPARAM(l)});
    return 0;
  }
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything; erasing first would flicker
    case WM_PAINT:
      if (per_pixel_alpha_) {
        // The system shows the picture handed to it; a paint renews it.
        ValidateRect(window, nullptr);
        form_.app().Dispatch([this] { UpdateLayered(); });
        return 0;
      }
      PaintBuffered(window);
      return 0;
    case WM_PRINTCLIENT: {
      GdiCanvas canvas(reinterpret_cast<HDC>(w), backend_.fonts());
      form_.Paint(canvas);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(w) == WA_ACTIVE || LOWORD(w) == WA_CLICKACTIVE) form_.Activated();
      break;
    case WM_ACTIVATEAPP:
      // Also where a program that made itself topmost takes the foreground
      // (on systems that send no event for that).
      if (w == FALSE) backend_.ProgramDeactivated();
      break;
    case WM_CLOSE:
      form_.app().Dispatch([this] { form_.Close(); });
      return 0;
    case WM_KEYDOWN:
      if (w == VK_RETURN && form_.OnDefaultKey) {
        form_.app().Dispatch(form_.OnDefaultKey);
        return 0;
      }
      break;
    case WM_NCHITTEST:
      if (form_.OnHitTest) {
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ScreenToClient(window, &p);
        return form_.HitTest({p.x, p.y}) == HitResult::kCaption ? HTCAPTION : HTCLIENT;
      }
      break;
    case WM_NCRBUTTONDOWN:
      // Left alone, the system would wait in a loop of its own for the
      // release and then show its window menu.
      if (w == HTCAPTION) return 0;
      break;
    case WM_NCRBUTTONUP:
      // The panel's caption area is most of its face: its menu, not the
      // system's.
      if (w == HTCAPTION) {
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ScreenToClient(window, &p);
        form_.ContextMenuRequested({p.x, p.y});
        return 0;
      }
      break;
    case WM_DROPFILES: {
      std::vector<std::string> paths;
      form_.app().Dispatch([&] { paths = DroppedPaths(reinterpret_cast<HDROP>(w)); });
      form_.FilesDropped(paths, GetKeyState(VK_SHIFT) < 0);
      return 0;
    }
    case WM_COPYDATA:
      if (TakeHandOff(*reinterpret_cast<const COPYDATASTRUCT*>(l))) return TRUE;
      break;
    case WM_DISPLAYCHANGE:
      // Before the form lays itself out: this window may hear of the
      // change before the application window does.
      backend_.DisplaysChanged();
      // The buffer was made for the old mode's colour depth.
      back_bitmap_.reset();
      back_size_ = {};
      back_dc_.reset();
      form_.MonitorsChanged();
      break;
    case WM_SETTINGCHANGE:
      backend_.DisplaysChanged();
      break;
    case WM_DPICHANGED: {
      // The system's rectangle keeps the window where the user sees it on
      // the new monitor; the form then lays itself out at the new size.
      const auto* suggested = reinterpret_cast<const RECT*>(l);
      form_.DpiChanged(HIWORD(w), suggested != nullptr ? std::optional(FromRect(*suggested))
                                                       : std::nullopt);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (!releasing_capture_ && !IsOwnWindow(reinterpret_cast<HWND>(l))) form_.CaptureLost();
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(l);
      if ((pos->flags & SWP_NOMOVE) == 0 || (pos->flags & SWP_NOSIZE) == 0) {
        TakeBoundsFromWindow(window);
      }
      break;
    }
    default:
      if (message >= WM_USER && form_.OnWindowMessage) {
        form_.app().Dispatch([&] {
          form_.OnWindowMessage(message, static_cast<uint64_t>(w), static_cast<int64_t>(l));
        });
      }
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace ui::win32
