#pragma once
// The component layer on Win32: forms are popup windows, the seek bar is the
// system's progress bar, timers run on the performance clock (see
// timer_service.h), text is UTF-8 and crosses to the system as UTF-16
// through the wide entry points.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/recent_widths.h"
#include "ui/win32/application_window.h"
#include "ui/win32/font_cache.h"
#include "ui/win32/message_window.h"
#include "ui/win32/performance_clock.h"
#include "ui/win32/scoped_handles.h"
#include "ui/win32/stacking_guard.h"
#include "ui/win32/timer_service.h"

namespace ui::win32 {

class Win32Backend : public Backend {
 public:
  Win32Backend();
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  int64_t NowMs() override { return clock_.NowMs(); }
  void ScheduleTimer(Timer& timer, int64_t due_ms) override { timers_.Schedule(timer, due_ms); }
  void CancelTimer(Timer& timer) override { timers_.Cancel(timer); }

  std::unique_ptr<FormPeer> CreateFormPeer(Form& form) override;
  std::unique_ptr<ControlPeer> CreateControlPeer(Control& control) override;
  Size MeasureText(const std::string& line, const Font& font) override;
  Size ScreenSize() override;
  std::vector<Rect> Monitors() override;
  char DecimalSeparator() override;

  void RunLoop() override;
  void QuitLoop() override;

  std::optional<std::string> RunOpenDialog(const OpenDialogRequest& request) override;
  void ShowMessageBox(const MessageBoxRequest& request) override;
  std::optional<SettingsFields> RunSettingsDialog(const SettingsDialogRequest& request) override;
  // ui/win32/virtual_list_window.cpp
  bool HasVirtualListWindow() const override { return true; }
  std::unique_ptr<VirtualListWindow> CreateVirtualListWindow(VirtualListSource& source) override;
  std::optional<uint32_t> RunPopupMenu(const PopupMenuRequest& request) override;
  void ShellOpen(const std::string& target) override;
  void CancelMouseCapture() override;
  std::optional<std::string> ReadFileDenyWrite(const std::string& path,
                                               std::string* why_not = nullptr) override;
  std::optional<base::TextBuffer> ReadTextDenyWrite(const std::string& path,
                                                    std::string* why_not = nullptr) override;
  std::string AnsiToUtf8(std::string_view bytes) override;
  // The library posts the keys to the panel: `on_key` is not called.
  KeyboardHookInstall InstallKeyboardHook(const std::string& library_file,
                                          const std::string& export_name,
                                          std::function<void(unsigned key)> on_key) override;
  std::string GlobalAtomName(uint16_t atom) override;
  void DeleteGlobalAtom(uint16_t atom) override;

  // --- Win32 only.
  const PerformanceClock& clock() const { return clock_; }
  size_t pending_timers() const { return timers_.pending(); }
  // The window of a form made by this backend (nullptr for any other).
  static HWND WindowOf(const Form& form);
  // Owner of every form; its caption is the application title.
  HWND application_window() const { return app_window_.hwnd(); }
  FontCache& fonts() { return fonts_; }

  // Counts the message loops of ours that are running, so that QuitLoop
  // knows whether there is a loop to end and the outermost one drops a quit
  // request nobody is left to read.
  class LoopScope {
   public:
    explicit LoopScope(Win32Backend& backend);
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;

   private:
    Win32Backend& backend_;
  };

  // While a modal window of the program is open, topmost forms (the
  // overlay) step down so they do not cover it; they go back up when the
  // last modal window closes. `keep` stays as it is (the modal form itself).
  class TopmostYield {
   public:
    TopmostYield(Win32Backend& backend, const Form* keep);
    ~TopmostYield();
    TopmostYield(const TopmostYield&) = delete;
    TopmostYield& operator=(const TopmostYield&) = delete;

   private:
    Win32Backend& backend_;
  };
  // Whether `form` must stay down for now even if it asks to be topmost.
  bool TopmostHeldDown(const Form& form) const;

  // While a modal window is open, the program's other visible forms take no
  // input, so that no click on one of them can raise it over the modal
  // window. The ones it disabled are enabled again at its end.
  class OtherFormsDisabled {
   public:
    // `modal` is the modal form's window or the owner of a system dialog
    // (the dialog disables its owner itself).
    OtherFormsDisabled(const Win32Backend& backend, HWND modal);
    ~OtherFormsDisabled();
    OtherFormsDisabled(const OtherFormsDisabled&) = delete;
    OtherFormsDisabled& operator=(const OtherFormsDisabled&) = delete;

   private:
    std::vector<HWND> disabled_;
  };

  // The window a message box or the open dialog belongs to: the requested
  // form if it is shown, else the form the user is working in (the active
  // one, or the last one active), else the application window. A dialog
  // always stays above the window it belongs to.
  HWND DialogOwner(const Form* requested) const;

  // The application of the forms, once the first one exists.
  Application* application() const { return app_; }
  // Where a later copy's request goes (ui::SingleCopy); none until the
  // program listens.
  void SetHandOffReceiver(std::function<void(const std::string&)> receiver) {
    hand_off_receiver_ = std::move(receiver);
  }
  const std::function<void(const std::string&)>& hand_off_receiver() const {
    return hand_off_receiver_;
  }

  // The monitors or the work area changed (WM_DISPLAYCHANGE,
  // WM_SETTINGCHANGE): the next ScreenSize() and Monitors() ask the system.
  void DisplaysChanged();

  // Another program took the foreground: it may have covered the overlay.
  void ProgramDeactivated() { stacking_guard_.Check(); }

  // Shows the application window (its taskbar button) while any form is
  // visible, with the current title.
  void SyncApplicationWindow() { app_window_.Sync(); }

 private:
  std::function<void(const std::string&)> hand_off_receiver_;
  // The hidden window the timer worker wakes the UI thread through.
  class WakeTarget : public MessageTarget {
   public:
    explicit WakeTarget(Win32Backend& backend) : backend_(backend) {}
    LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l) override;

   private:
    Win32Backend& backend_;
  };

  void FireDueTimers();
  void SetTopmostOfAll(bool yielded);

  PerformanceClock clock_;
  Application* app_ = nullptr;  // known from the first form
  // Asked once until the displays change: every cue lays the overlay out on
  // its monitor, and Wine reads the display devices anew for each question.
  std::optional<Size> screen_size_;
  std::optional<std::vector<Rect>> monitors_;
  WakeTarget wake_target_{*this};
  ScopedWindow wake_window_;
  ApplicationWindow app_window_;
  FontCache fonts_;
  ScopedMemoryDc measure_dc_;
  // Enough for a cue's lines, its second line and the panel's read-outs.
  RecentWidths widths_{64};
  StackingGuard stacking_guard_{*this};
  int loop_depth_ = 0;
  int topmost_yields_ = 0;
  const Form* topmost_kept_ = nullptr;
  // Last: its worker posts to wake_window_, so it stops before that goes.
  TimerService timers_;
};

}  // namespace ui::win32
