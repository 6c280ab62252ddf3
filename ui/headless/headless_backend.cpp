/*
 * Stands in for a window system, so that forms, timers, dialogs and the mouse can be driven from
 * code. Time passes only through AdvanceBy and AdvanceToNextTick, which both fire timers by way of
 * FireDue. The open dialog, message boxes and popup menus record their request, run an optional
 * callback, and only then return. Simulated mouse input passes through Deliver, which keeps window
 * drags and the capture of windowed controls in the backend and hands the rest to the form. Form
 * peers enter themselves in peers_ when constructed and leave it when destroyed, which is how the
 * backend reaches the forms.
 */
#include "ui/headless/headless_backend.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "base/failure.h"
#include "script/code_pages.h"
#include "ui/application.h"
#include "ui/null_control_peer.h"
#include "ui/timer.h"

namespace ui::headless {

namespace {

// Turns each drawing call into one DrawOp, in call order, so a later entry lies over an earlier
// one. Clip rectangles are not stored.
class RecordingCanvas : public Canvas {
 public:
  std::vector<DrawOp> ops;
  void FillRect(Rect r, Color c) override { ops.push_back({DrawOp::Kind::kFill, r, {}, c, {}, 0, {}}); }
  void FillBox(Rect r, Color c, int opacity_percent) override {
    ops.push_back({DrawOp::Kind::kFill, r, {}, c, {}, 0, {}, opacity_percent});
  }
  void DrawTextLine(const std::string& line, Rect line_box, Rect clip, const Font& font, Color c,
                    TextAlign) override {
    // A line starting at or below the clip's bottom edge is dropped: with a bottom of 40, a line
    // at top 40 is skipped, while one at 39 is recorded with its full box.
    if (line_box.top >= clip.Bottom()) return;
    ops.push_back({DrawOp::Kind::kText, line_box, line, c, {}, 0, font});
  }
  void DrawWrappedText(const std::string& text, Rect box, const Font&, Color c,
                       TextAlign) override {
    // Recorded once with its unbroken text; no line breaks are worked out here, and the font is
    // left at its default.
    ops.push_back({DrawOp::Kind::kWrappedText, box, text, c, {}, 0, {}});
  }
  void DrawBitmap(const Bitmap& bitmap, Point at, Rect, std::optional<Color>) override {
    ops.push_back({DrawOp::Kind::kBitmap, {at.x, at.y, bitmap.width(), bitmap.height()}, {}, {}, {}, 0, {}});
  }
  void DrawLine(Point from, Point to, Color c) override {
    // The box holds the signed offset to the end point, not a normalized rectangle: a line from
    // (10, 20) to (4, 20) has width -6.
    ops.push_back({DrawOp::Kind::kLine, {from.x, from.y, to.x - from.x, to.y - from.y}, {}, c, {}, 0, {}});
  }
  void DrawOutlinedTextLine(const std::string& line, Rect line_box, Rect clip, const Font& font,
                            Color fill, Color outline, int outline_px, TextAlign) override {
    if (line_box.top >= clip.Bottom()) return;
    ops.push_back({DrawOp::Kind::kOutlinedText, line_box, line, fill, outline, outline_px, font});
  }
};

}  // namespace

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::ScheduleTimer(Timer& timer, int64_t due_ms) { timers_.Schedule(timer, due_ms); }

void HeadlessBackend::CancelTimer(Timer& timer) { timers_.Cancel(timer); }

// The queue is asked again after each handler, so a timer that a handler schedules for no later
// than until_ms fires in this same call.
void HeadlessBackend::FireDue(int64_t until_ms) {
  while (const std::optional<TimerQueue::DueTick> tick = timers_.TakeDue(until_ms)) {
    // A tick overdue (set in the past while another handler ran) runs now.
    now_ms_ = std::max(now_ms_, tick->due_ms);
    tick->timer->Fire(tick->due_ms);
  }
}

void HeadlessBackend::AdvanceBy(int64_t ms) {
  const int64_t target = now_ms_ + ms;
  FireDue(target);
  // FireDue leaves the clock at the last tick it ran: from 100, advancing by 50 with one tick due
  // at 120 reads 120 in the handler and 150 here. The max keeps the clock from going back if a
  // handler has itself advanced it past the target.
  now_ms_ = std::max(now_ms_, target);
}

// The clock stops at the tick's due time, not at the limit, and stays put when false is returned.
// Timers due at the same moment fire together.
bool HeadlessBackend::AdvanceToNextTick(int64_t limit_ms) {
  const std::optional<int64_t> due = timers_.EarliestDue();
  if (!due || *due > now_ms_ + limit_ms) return false;
  // An overdue tick lies before now_ms_, so the bound is raised to the present and the clock does
  // not run backwards.
  FireDue(std::max(*due, now_ms_));
  return true;
}

std::unique_ptr<FormPeer> HeadlessBackend::CreateFormPeer(Form& form) {
  return std::make_unique<HeadlessFormPeer>(*this, form);
}

std::unique_ptr<ControlPeer> HeadlessBackend::CreateControlPeer(Control&) {
  return std::make_unique<NullControlPeer>();
}

std::vector<Rect> HeadlessBackend::Monitors() {
  if (!monitors.empty()) return monitors;
  return {{0, 0, screen_.width, screen_.height}};
}

// The width counts bytes, not letters: with a font height of 13, "abc" measures 3 * 6 = 18 by 13.
// The lower bound of 1 keeps text from having no width at heights 0 and 1.
Size HeadlessBackend::MeasureText(const std::string& line, const Font& font) {
  const int height = std::abs(font.HeightPx());
  const int char_width = std::max(1, height / 2);
  return {char_width * static_cast<int>(line.size()), height};
}

void HeadlessBackend::RunLoop() {
  // Cleared at the start, so a quit requested before the loop does not count. QuitLoop only sets
  // the flag; a loop_body that should end early has to look at quit_requested() itself.
  quit_requested_ = false;
  if (loop_body) loop_body();
}

std::optional<std::string> HeadlessBackend::RunOpenDialog(const OpenDialogRequest& request) {
  open_dialog_requests.push_back(request);
  // Runs before the answer queue is looked at, so the callback can still queue the answer to this
  // very dialog.
  if (while_open_dialog) while_open_dialog(request);
  if (open_dialog_answers.empty()) return std::nullopt;
  auto answer = open_dialog_answers.front();
  open_dialog_answers.pop_front();
  return answer;
}

std::unique_ptr<VirtualListWindow> HeadlessBackend::CreateVirtualListWindow(
    VirtualListSource& source) {
  auto list = std::make_unique<HeadlessVirtualList>(source);
  virtual_lists.push_back(list.get());
  return list;
}

std::optional<SettingsFields> HeadlessBackend::RunSettingsDialog(
    const SettingsDialogRequest& request) {
  // Counts cancelled runs too, including those with no settings_dialog_user set.
  ++settings_dialogs_run;
  if (!settings_dialog_user) return std::nullopt;
  return settings_dialog_user(request);
}

void HeadlessBackend::ShowMessageBox(const MessageBoxRequest& request) {
  message_boxes.push_back(request);
  if (while_message_box) while_message_box(request);
}

std::optional<uint32_t> HeadlessBackend::RunPopupMenu(const PopupMenuRequest& request) {
  popup_menus.push_back(request);
  if (while_popup_menu) while_popup_menu(request);
  if (popup_menu_choices.empty()) return std::nullopt;
  const std::vector<std::string> path = std::move(popup_menu_choices.front());
  popup_menu_choices.pop_front();
  // Walks the queued texts down the menu tree. For {"File", "Open"}, step 0 finds the submenu
  // "File" and moves to its entries, and step 1 finds the command "Open" and returns its id. A
  // path that ends on a submenu, or goes on after a command, counts as a dismissal.
  const std::vector<MenuEntry>* level = &request.entries;
  for (size_t step = 0; step < path.size(); ++step) {
    const MenuEntry* found = nullptr;
    for (const MenuEntry& entry : *level) {
      // The search does not stop at a match, so among enabled entries with the same text the last
      // one is taken.
      if (entry.text == path[step] && entry.enabled) found = &entry;
    }
    if (found == nullptr) return std::nullopt;
    const bool last = step + 1 == path.size();
    if (found->kind == MenuEntry::Kind::kCommand) {
      return last ? std::optional<uint32_t>(found->id) : std::nullopt;
    }
    if (found->kind != MenuEntry::Kind::kSubmenu) return std::nullopt;
    level = &found->entries;
  }
  return std::nullopt;
}

// Drops the backend's own capture and a window drag as well as the forms' captures. Every form
// with a peer is told, whether or not it held the mouse.
void HeadlessBackend::CancelMouseCapture() {
  windowed_capture_ = nullptr;
  dragging_ = nullptr;
  for (HeadlessFormPeer* peer : peers_) {
    peer->mouse_captured = false;
    peer->form.CaptureLost();
  }
}

std::string HeadlessBackend::AnsiToUtf8(std::string_view bytes) {
  return script::DecodeSingleByte(bytes, ansi_code_page);
}

std::optional<std::string> HeadlessBackend::ReadFileDenyWrite(const std::string& utf8_path,
                                                              std::string* why_not) {
  // No share modes here: writers are not kept out.
  return base::ReadWholeFile(utf8_path, why_not);
}

std::optional<base::TextBuffer> HeadlessBackend::ReadTextDenyWrite(const std::string& utf8_path,
                                                                   std::string* why_not) {
  return base::ReadWholeFileText(utf8_path, why_not);
}

namespace {
// Stands for the installed hook: destroying it is the removal, which counts it and makes
// PressHotKey return false again. It refers to members of the backend, so the backend must outlive
// it.
class HeadlessHook : public KeyboardHook {
 public:
  HeadlessHook(int& removed, std::function<void(unsigned key)>& on_key)
      : removed_(removed), on_key_(on_key) {}
  ~HeadlessHook() override {
    ++removed_;
    on_key_ = nullptr;
  }

 private:
  int& removed_;
  std::function<void(unsigned key)>& on_key_;  // the backend's, cleared with the hook
};
}  // namespace

KeyboardHookInstall HeadlessBackend::InstallKeyboardHook(const std::string& library_file,
                                                         const std::string&,
                                                         std::function<void(unsigned key)> on_key) {
  using Outcome = KeyboardHookInstall::Outcome;
  // A missing library takes precedence over hook_refusal, as a hook can only be refused once its
  // library has loaded. Neither failure counts as an install or touches on_key_.
  if (!hook_library_present) {
    return {Outcome::kLibraryMissing, nullptr,
            std::make_error_code(std::errc::no_such_file_or_directory).message(), library_file};
  }
  if (hook_refusal) return {Outcome::kHookRefused, nullptr, *hook_refusal, {}};
  ++hooks_installed;
  on_key_ = std::move(on_key);
  return {Outcome::kInstalled, std::make_unique<HeadlessHook>(hooks_removed, on_key_), {}, {}};
}

bool HeadlessBackend::PressHotKey(unsigned key) {
  if (!on_key_) return false;
  on_key_(key);
  return true;
}

uint16_t HeadlessBackend::AddAtom(const std::string& name) {
  // Takes the lowest free number from here up, so entries a test put into atoms itself are not
  // overwritten, and a deleted atom's number is used again.
  uint16_t atom = 0xC000;
  while (atoms.count(atom) != 0) ++atom;
  atoms[atom] = name;
  return atom;
}

std::string HeadlessBackend::GlobalAtomName(uint16_t atom) {
  auto it = atoms.find(atom);
  return it == atoms.end() ? std::string() : it->second;
}

// The form must have been created on a headless backend and still have its peer; the cast is not
// checked.
const HeadlessFormPeer& HeadlessBackend::PeerOf(const Form& form) const {
  return *static_cast<const HeadlessFormPeer*>(form.peer());
}

std::vector<DrawOp> HeadlessBackend::Draw(const Form& form) {
  RecordingCanvas canvas;
  form.Paint(canvas);
  return std::move(canvas.ops);
}

// Decides in a fixed order who gets an event: a window drag in progress, then whoever holds the
// capture, then the window's outline, the windowed control under the pointer and the caption area,
// and last the form's own routing.
void HeadlessBackend::Deliver(Form& form, MouseEvent event) {
  const bool is_press = event.kind == MouseEventKind::kDown || event.kind == MouseEventKind::kDoubleDown;
  const bool left = event.button == MouseButton::kLeft;

  if (dragging_ == &form) {
    if (event.kind == MouseEventKind::kMove) {
      const Rect b = form.bounds();
      // Client coordinates move with the window, so the offset from the press point is the whole
      // step: a window at left 100, pressed at x 10 and moved to x 15, goes to 105. The same
      // screen point is then x 10 again and moves it no further.
      form.SetPosition(b.left + event.at.x - drag_start_.x, b.top + event.at.y - drag_start_.y);
    } else if (event.kind == MouseEventKind::kUp && left) {
      dragging_ = nullptr;
    }
    // While dragging, the form's routing sees nothing, and only a left release ends the drag.
    return;
  }

  Control* windowed = windowed_capture_;
  // A held mouse skips the outline and caption checks, so the release reaches its control even
  // when the pointer has left the window.
  const bool captured = windowed != nullptr || form.mouse_captured();
  if (!captured) {
    // Outside the window's outline the system delivers nothing to it.
    if (form.region() && std::none_of(form.region()->begin(), form.region()->end(),
                                      [&](const Rect& r) { return r.Contains(event.at); })) {
      return;
    }
    Control* under = form.ControlAt(event.at);
    if (under != nullptr && under->windowed()) windowed = under;
  }
  if (windowed == nullptr && !captured && form.HitTest(event.at) == HitResult::kCaption) {
    // Non-client: a left press drags the window; nothing reaches the controls.
    if (is_press && left) {
      dragging_ = &form;
      drag_start_ = event.at;
    }
    if (event.kind == MouseEventKind::kUp && event.button == MouseButton::kRight) {
      form.ContextMenuRequested(event.at);
    }
    return;
  }
  // Both updates come before the dispatch, so a handler that calls CancelMouseCapture has the last
  // word. The local windowed still carries the release to its control after the member is cleared.
  if (windowed != nullptr && is_press && left) windowed_capture_ = windowed;
  if (windowed != nullptr && event.kind == MouseEventKind::kUp && left) windowed_capture_ = nullptr;
  form.DispatchMouse(event, windowed);
  if (event.kind == MouseEventKind::kUp && event.button == MouseButton::kRight) {
    form.ContextMenuRequested(event.at);
  }
}

void HeadlessBackend::Press(Form& form, Point at, MouseButton button) {
  Deliver(form, {MouseEventKind::kDown, button, at});
}
void HeadlessBackend::DoublePress(Form& form, Point at, MouseButton button) {
  Deliver(form, {MouseEventKind::kDoubleDown, button, at});
}
void HeadlessBackend::Move(Form& form, Point at) {
  Deliver(form, {MouseEventKind::kMove, MouseButton::kLeft, at});
}
void HeadlessBackend::Release(Form& form, Point at, MouseButton button) {
  Deliver(form, {MouseEventKind::kUp, button, at});
}
void HeadlessBackend::Click(Form& form, Point at) {
  Press(form, at);
  Release(form, at);
}
// Sends down, up, double-down, up, the order in which Windows reports a double click.
void HeadlessBackend::DoubleClick(Form& form, Point at) {
  Click(form, at);
  DoublePress(form, at);
  Release(form, at);
}

HeadlessFormPeer::HeadlessFormPeer(HeadlessBackend& backend, Form& owner)
    : form(owner), backend_(backend) {
  backend_.peers_.push_back(this);
}

int HeadlessFormPeer::Dpi() const { return backend_.window_dpi; }

// Leaves no pointer to the dying peer or its form behind; a drag of that form ends with it.
HeadlessFormPeer::~HeadlessFormPeer() {
  std::erase(backend_.peers_, this);
  if (backend_.dragging_ == &form) backend_.dragging_ = nullptr;
}

void HeadlessFormPeer::SetVisible(bool v) {
  // Only the change from hidden to shown activates the form; showing a visible window again does
  // not. The new state is stored first, so a handler run by Activated() already sees it.
  const bool shown = v && !visible;
  visible = v;
  if (shown) form.Activated();
}

void HeadlessBackend::ChangeMonitors() {
  // A copy: a handler may create or end forms.
  const std::vector<HeadlessFormPeer*> peers = peers_;
  for (HeadlessFormPeer* peer : peers) peer->form.MonitorsChanged();
}

// There is no nested loop: the modal state lasts as long as the while_modal callback, and without
// one the call returns at once.
void HeadlessFormPeer::RunModal() {
  modal_done_ = false;
  if (backend_.while_modal) backend_.while_modal(form);
  modal_done_ = false;
}

}  // namespace ui::headless
