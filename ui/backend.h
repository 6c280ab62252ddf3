#pragma once
// Everything native the component layer needs, behind one interface. Only
// ui/<backend>/ includes a platform header; the rest of the program talks to
// the platform through these calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/whole_file.h"
#include "ui/bitmap.h"
#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/popup_menu.h"
#include "ui/settings_dialog.h"
#include "ui/virtual_list.h"

namespace ui {

class Application;
class Control;
class Form;
class Timer;

enum class TextAlign { kLeft, kCenter, kRight };

// Drawing surface handed to Form::Paint; coordinates are form client pixels.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void FillRect(Rect r, Color c) = 0;
  // A box behind what is drawn over it: at `opacity_percent` where the form
  // keeps per-pixel alpha (Form::SetPerPixelAlpha), opaque everywhere else.
  virtual void FillBox(Rect r, Color c, int opacity_percent) {
    (void)opacity_percent;
    FillRect(r, c);
  }
  // One line of text (no line breaks; tabs expanded, "&" drawn as it
  // stands) aligned across `line_box`, starting at its top; nothing is drawn
  // outside `clip`.
  virtual void DrawTextLine(const std::string& line, Rect line_box, Rect clip, const Font& font,
                            Color c, TextAlign align) = 0;
  // Word-wrapped text inside `box` (labels that ask for word wrap).
  virtual void DrawWrappedText(const std::string& text, Rect box, const Font& font, Color c,
                               TextAlign align) = 0;
  // Draws `bitmap` with its top-left at `at`, inside `clip`; pixels equal to
  // `key` are left out.
  virtual void DrawBitmap(const Bitmap& bitmap, Point at, Rect clip, std::optional<Color> key) = 0;
  virtual void DrawLine(Point from, Point to, Color c) = 0;
  // One line as DrawTextLine lays it out, its letters in `fill` inside an
  // outline stroked `outline_px` wide around the glyphs' own outlines (0:
  // none). A canvas that cannot stroke draws the plain letters.
  virtual void DrawOutlinedTextLine(const std::string& line, Rect line_box, Rect clip,
                                    const Font& font, Color fill, Color outline, int outline_px,
                                    TextAlign align) {
    (void)outline;
    (void)outline_px;
    DrawTextLine(line, line_box, clip, font, fill, align);
  }
};

// The native side of one form (a top-level window).
class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual void SetBounds(Rect screen_rect) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Topmost without moving, resizing or activating.
  virtual void SetTopmost(bool topmost) = 0;
  // Pixels of exactly this colour are see-through and let the mouse pass.
  virtual void SetColorKey(std::optional<Color> key) = 0;
  // A window with an alpha channel instead of the key's cut-out: the key's
  // pixels fully see-through, boxes at their opacity, the rest opaque, and
  // the whole window letting the mouse pass. A platform that cannot blend
  // (no compositor) keeps the keyed window; `false` goes back to it.
  virtual void SetPerPixelAlpha(bool per_pixel_alpha) = 0;
  // The window's outline as a union of client rectangles; nullopt = whole.
  virtual void SetRegion(const std::optional<std::vector<Rect>>& rects) = 0;
  virtual void Invalidate(Rect client_rect) = 0;
  // Paints the invalid part of `client_rect` before returning.
  virtual void UpdateNow(Rect client_rect) = 0;
  // Runs a nested event loop until the form is hidden by ModalDone().
  virtual void RunModal() = 0;
  virtual void ModalDone() = 0;
  virtual void SetMouseCapture(bool captured) = 0;
  // Whether files dragged from the desktop may be dropped on the window.
  virtual void SetAcceptsFileDrops(bool accepts) = 0;
  // Puts a shown window above the other programs' windows and gives it the
  // keyboard (the user asked for it: a double click of ours).
  virtual void BringToFront() = 0;
  // The dots per inch of the monitor the window is on (kDesignDpi where the
  // platform scales windows itself).
  virtual int Dpi() const { return kDesignDpi; }
};

// The native side of a windowed control (only the seek bar is one).
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void SetBounds(Rect client_rect) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetRange(int min, int max) = 0;
  virtual void SetPosition(int position) = 0;
};

struct OpenDialogRequest {
  std::string filter;  // "Description|pattern" pairs
  std::string initial_file;
  const Form* owner = nullptr;
};

enum class MessageIcon { kNone, kError };

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::kNone;
  const Form* owner = nullptr;  // nullptr: owned by the application
};

// A keyboard hook installed from the hook library; the destructor removes
// the hook, then frees the library.
class KeyboardHook {
 public:
  virtual ~KeyboardHook() = default;
};

// What became of an attempt to install the keyboard hook.
struct KeyboardHookInstall {
  enum class Outcome {
    kInstalled,
    kLibraryMissing,  // the library cannot be loaded or lacks the export
    kHookRefused,     // the library loaded but the system refused the hook
  };
  Outcome outcome = Outcome::kLibraryMissing;
  std::unique_ptr<KeyboardHook> hook;  // set when installed
  // The system's words when refused, or why the library did not load.
  std::string reason;
  // The library as it was looked for (its full path where known).
  std::string library;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Monotonic milliseconds since an arbitrary start.
  virtual int64_t NowMs() = 0;
  // Asks for timer.Fire(due_ms) at `due_ms` (or as soon as possible after it),
  // replacing any earlier request for the same timer.
  virtual void ScheduleTimer(Timer& timer, int64_t due_ms) = 0;
  virtual void CancelTimer(Timer& timer) = 0;

  virtual std::unique_ptr<FormPeer> CreateFormPeer(Form& form) = 0;
  virtual std::unique_ptr<ControlPeer> CreateControlPeer(Control& control) = 0;
  virtual Size MeasureText(const std::string& line, const Font& font) = 0;
  virtual Size ScreenSize() = 0;
  // The rectangles of the monitors on the desktop, the primary one first
  // (whose top-left is 0, 0). Never empty.
  virtual std::vector<Rect> Monitors() = 0;
  // Decimal separator of the user's locale.
  virtual char DecimalSeparator() = 0;

  // Runs the main event loop until QuitLoop().
  virtual void RunLoop() = 0;
  virtual void QuitLoop() = 0;

  virtual std::optional<std::string> RunOpenDialog(const OpenDialogRequest& request) = 0;
  virtual void ShowMessageBox(const MessageBoxRequest& request) = 0;
  // The settings window (ui/settings_dialog.h), modal: the fields accepted,
  // or nothing when cancelled.
  virtual std::optional<SettingsFields> RunSettingsDialog(const SettingsDialogRequest& request) = 0;
  // Shows a popup menu and waits until it closes: the id of the command
  // chosen, or nullopt when it was dismissed. Keys typed meanwhile are the
  // menu's, never hot keys.
  virtual std::optional<uint32_t> RunPopupMenu(const PopupMenuRequest& request) = 0;
  virtual void ShellOpen(const std::string& target) = 0;
  // A window of many rows over `source` (which outlives it); nothing where
  // this platform has none yet. HasVirtualListWindow tells which, without
  // making one (its toolkit parts load when the first is made).
  virtual bool HasVirtualListWindow() const { return false; }
  virtual std::unique_ptr<VirtualListWindow> CreateVirtualListWindow(VirtualListSource& source) {
    (void)source;
    return nullptr;
  }
  // Cancels any mouse capture (before a failure report).
  virtual void CancelMouseCapture() = 0;

  // Reads a whole regular file, denying writers while it is open. nullopt if
  // it cannot be opened or read, is no regular file (a folder, a pipe, a
  // device) or is larger than kMaxReadableFileSize; then `why_not` (unless
  // null) gets the system's reason, in its words.
  virtual std::optional<std::string> ReadFileDenyWrite(const std::string& path,
                                                       std::string* why_not = nullptr) = 0;
  // The same into a buffer that is not zero-filled first (a script's text).
  virtual std::optional<base::TextBuffer> ReadTextDenyWrite(const std::string& path,
                                                            std::string* why_not = nullptr) = 0;
  // Text in the ANSI code page (the system's on Windows) as UTF-8.
  virtual std::string AnsiToUtf8(std::string_view bytes) = 0;
  // What one read call of the system takes: 4 GB less two bytes.
  static constexpr uint64_t kMaxReadableFileSize = base::kMaxWholeFileSize;

  // Loads `library_file` from the program's own folder only (never through a
  // search path) and installs its `export_name` as a keyboard hook for every
  // thread of the desktop. The library runs in other programs, so it posts
  // each key to the panel as the hot-key message. A backend that watches the
  // keys in this process instead (no library) calls `on_key` with each one,
  // as a code of the key-name table, while the hook lives.
  virtual KeyboardHookInstall InstallKeyboardHook(const std::string& library_file,
                                                  const std::string& export_name,
                                                  std::function<void(unsigned key)> on_key) = 0;
  // The name of a global atom; empty if it cannot be read.
  virtual std::string GlobalAtomName(uint16_t atom) = 0;
  virtual void DeleteGlobalAtom(uint16_t atom) = 0;
};

}  // namespace ui
