#pragma once
// A backend with no screen: a virtual clock, forms as plain records, and
// dialogs and message boxes answered by the test. Everything else in the
// program is tested on it.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/backend.h"
#include "ui/form.h"
#include "ui/headless/headless_virtual_list.h"
#include "ui/timer_queue.h"

namespace ui::headless {

// One drawing call, as the recording canvas saw it.
struct DrawOp {
  enum class Kind { kFill, kText, kWrappedText, kBitmap, kLine, kOutlinedText } kind;
  Rect box;
  std::string text;
  Color color;
  // An outlined line's outline; 0 px on every other call.
  Color outline{};
  int outline_px = 0;
  Font font{};
  // A box's opacity (FillBox); 100 on every other call.
  int opacity_percent = 100;
};

class HeadlessFormPeer;

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  // The virtual clock. Advancing fires every tick due up to the new time, in
  // due order, with NowMs() reading each tick's due time while it runs.
  int64_t NowMs() override { return now_ms_; }
  void AdvanceBy(int64_t ms);
  // Advances to the next due tick (if any comes within `limit_ms`) and fires
  // it; returns false when none is due that soon.
  bool AdvanceToNextTick(int64_t limit_ms);
  void ScheduleTimer(Timer& timer, int64_t due_ms) override;
  void CancelTimer(Timer& timer) override;
  size_t pending_timers() const { return timers_.size(); }

  std::unique_ptr<FormPeer> CreateFormPeer(Form& form) override;
  std::unique_ptr<ControlPeer> CreateControlPeer(Control& control) override;
  // Average character width of half the font's height; height = font height.
  Size MeasureText(const std::string& line, const Font& font) override;
  Size ScreenSize() override { return screen_; }
  // `monitors` if the test set any, else the one screen.
  std::vector<Rect> Monitors() override;
  char DecimalSeparator() override { return decimal_separator; }

  void RunLoop() override;
  void QuitLoop() override { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  std::optional<std::string> RunOpenDialog(const OpenDialogRequest& request) override;
  void ShowMessageBox(const MessageBoxRequest& request) override;
  std::optional<SettingsFields> RunSettingsDialog(const SettingsDialogRequest& request) override;
  std::optional<uint32_t> RunPopupMenu(const PopupMenuRequest& request) override;
  void ShellOpen(const std::string& target) override { shell_opened.push_back(target); }
  bool HasVirtualListWindow() const override { return true; }
  std::unique_ptr<VirtualListWindow> CreateVirtualListWindow(VirtualListSource& source) override;
  // The list windows made, in order (owned by whoever asked for them, and
  // valid while they live).
  std::vector<HeadlessVirtualList*> virtual_lists;
  void CancelMouseCapture() override;
  std::optional<std::string> ReadFileDenyWrite(const std::string& path,
                                               std::string* why_not = nullptr) override;
  std::optional<base::TextBuffer> ReadTextDenyWrite(const std::string& path,
                                                    std::string* why_not = nullptr) override;
  std::string AnsiToUtf8(std::string_view bytes) override;
  // Keys come both ways: as the hot-key message (AddAtom, then the panel's
  // OnWindowMessage) and by call (PressHotKey).
  KeyboardHookInstall InstallKeyboardHook(const std::string& library_file,
                                          const std::string& export_name,
                                          std::function<void(unsigned key)> on_key) override;
  std::string GlobalAtomName(uint16_t atom) override;
  void DeleteGlobalAtom(uint16_t atom) override { atoms.erase(atom); }

  // --- What the test sets.
  char decimal_separator = ',';
  // The ANSI code page, by a name script::FindCodePage knows.
  std::string ansi_code_page = "windows-1252";
  // Whether the hook library can be loaded (with its export).
  bool hook_library_present = true;
  // Set: the library loads but the system refuses the hook, for this reason.
  std::optional<std::string> hook_refusal;
  // The global atom table: atom -> name.
  std::map<uint16_t, std::string> atoms;
  uint16_t AddAtom(const std::string& name);
  // A key (a code of the key-name table) as a backend that watches the keys
  // itself reports it; false when no hook is installed.
  bool PressHotKey(unsigned key);
  void SetScreenSize(Size size) { screen_ = size; }
  // Tells every form that the monitors changed, as a system would.
  void ChangeMonitors();
  // The desktop's monitors, the primary one first; empty: one monitor of the
  // screen size.
  std::vector<Rect> monitors;
  // The dots per inch a form's window is made at (Form::DpiChanged moves it
  // to another).
  int window_dpi = kDesignDpi;
  // Answers for the open dialog, first in first out; nullopt = Cancel. With
  // none queued the dialog is cancelled.
  std::deque<std::optional<std::string>> open_dialog_answers;
  // Runs while the open dialog is "open" (before it answers).
  std::function<void(const OpenDialogRequest&)> while_open_dialog;
  // Choices for popup menus, first in first out, each the texts of the
  // entries clicked (a submenu's text, then its entry's); empty = dismissed.
  // With none queued the menu is dismissed, as it is when the path names no
  // enabled command.
  std::deque<std::vector<std::string>> popup_menu_choices;
  // Runs while a popup menu is "open" (before it answers).
  std::function<void(const PopupMenuRequest&)> while_popup_menu;
  // Plays the user at the settings window: edits the request's fields
  // (calling its on_change as a window would) and answers with OK's fields
  // or nothing for Cancel. Unset: the window is cancelled at once.
  std::function<std::optional<SettingsFields>(const SettingsDialogRequest&)> settings_dialog_user;
  // Runs while a message box is "open" (before it is dismissed).
  std::function<void(const MessageBoxRequest&)> while_message_box;
  // Runs while a form is shown modally; the form closes afterwards if the
  // script did not close it.
  std::function<void(Form&)> while_modal;
  // Runs as the main event loop, if set; otherwise RunLoop returns at once.
  std::function<void()> loop_body;

  // --- What the test reads.
  std::vector<OpenDialogRequest> open_dialog_requests;
  std::vector<MessageBoxRequest> message_boxes;
  int settings_dialogs_run = 0;
  std::vector<PopupMenuRequest> popup_menus;
  std::vector<std::string> shell_opened;
  int hooks_installed = 0;
  int hooks_removed = 0;
  // Visible state of a form's window.
  const HeadlessFormPeer& PeerOf(const Form& form) const;
  // What a form shows, drawn on a recording canvas.
  std::vector<DrawOp> Draw(const Form& form);

  // --- The mouse, in form client coordinates, as the system would deliver
  // it: an enabled windowed control under the pointer takes it, a caption
  // hit drags the window, everything else goes to the form's routing.
  void Press(Form& form, Point at, MouseButton button = MouseButton::kLeft);
  void DoublePress(Form& form, Point at, MouseButton button = MouseButton::kLeft);
  void Move(Form& form, Point at);
  void Release(Form& form, Point at, MouseButton button = MouseButton::kLeft);
  void Click(Form& form, Point at);
  void DoubleClick(Form& form, Point at);

 private:
  void Deliver(Form& form, MouseEvent event);
  void FireDue(int64_t until_ms);

  int64_t now_ms_ = 0;
  TimerQueue timers_;
  Size screen_{1024, 768};
  bool quit_requested_ = false;
  std::vector<HeadlessFormPeer*> peers_;
  friend class HeadlessFormPeer;
  // Windowed control that the system routes the mouse to while a left
  // button is held on it.
  Control* windowed_capture_ = nullptr;
  Form* dragging_ = nullptr;
  Point drag_start_;
  // Set while a keyboard hook is installed.
  std::function<void(unsigned key)> on_key_;
};

class HeadlessFormPeer : public FormPeer {
 public:
  HeadlessFormPeer(HeadlessBackend& backend, Form& form);
  ~HeadlessFormPeer() override;

  void SetBounds(Rect screen_rect) override { bounds = screen_rect; }
  // Showing a window activates it.
  void SetVisible(bool v) override;
  void SetCaption(const std::string& c) override { caption = c; }
  void SetTopmost(bool t) override { topmost = t; }
  void SetColorKey(std::optional<Color> key) override { color_key = key; }
  void SetPerPixelAlpha(bool on) override { per_pixel_alpha = on; }
  void SetRegion(const std::optional<std::vector<Rect>>& rects) override { region = rects; }
  void Invalidate(Rect) override { ++invalidations; }
  void UpdateNow(Rect) override { ++immediate_repaints; }
  void RunModal() override;
  void ModalDone() override { modal_done_ = true; }
  void SetMouseCapture(bool captured) override { mouse_captured = captured; }
  void SetAcceptsFileDrops(bool accepts) override { accepts_file_drops = accepts; }
  void BringToFront() override { ++brought_to_front; }
  int Dpi() const override;

  Form& form;
  Rect bounds;
  bool visible = false;
  std::string caption;
  bool topmost = false;
  std::optional<Color> color_key;
  bool per_pixel_alpha = false;
  std::optional<std::vector<Rect>> region;
  int invalidations = 0;
  int immediate_repaints = 0;
  bool mouse_captured = false;
  bool accepts_file_drops = false;
  int brought_to_front = 0;

 private:
  HeadlessBackend& backend_;
  bool modal_done_ = false;
};

}  // namespace ui::headless
