#pragma once
// The component layer on Qt 6 Widgets: forms are frameless top-level
// widgets, the seek bar is a QProgressBar, timers keep the due-time
// discipline of the shared queue on a precise Qt timer, and hot keys are
// the X input extension's raw key events (observed, never grabbed).
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QObject>
#include <QPointer>
#include <QScreen>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/atom_table.h"
#include "ui/backend.h"
#include "ui/recent_widths.h"
#include "ui/qt/timer_service.h"

namespace ui::qt {

class QtFormPeer;
class X11StackingGuard;

class QtBackend : public Backend {
 public:
  // Makes the QApplication unless one exists; `argc` must outlive it.
  QtBackend(int& argc, char** argv);
  ~QtBackend() override;
  QtBackend(const QtBackend&) = delete;
  QtBackend& operator=(const QtBackend&) = delete;

  int64_t NowMs() override { return timers_.NowMs(); }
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
  std::optional<uint32_t> RunPopupMenu(const PopupMenuRequest& request) override;
  void ShellOpen(const std::string& target) override;
  bool HasVirtualListWindow() const override { return true; }
  std::unique_ptr<VirtualListWindow> CreateVirtualListWindow(VirtualListSource& source) override;
  void CancelMouseCapture() override;
  std::optional<std::string> ReadFileDenyWrite(const std::string& path,
                                               std::string* why_not = nullptr) override;
  std::optional<base::TextBuffer> ReadTextDenyWrite(const std::string& path,
                                                    std::string* why_not = nullptr) override;
  std::string AnsiToUtf8(std::string_view bytes) override;
  // The raw key listener hands each key to `on_key`.
  KeyboardHookInstall InstallKeyboardHook(const std::string& library_file,
                                          const std::string& export_name,
                                          std::function<void(unsigned key)> on_key) override;
  std::string GlobalAtomName(uint16_t atom) override;
  void DeleteGlobalAtom(uint16_t atom) override { atoms_.Delete(atom); }

  // --- Qt only.
  // The widget of a form made by this backend (nullptr for any other).
  static QWidget* WidgetOf(const Form& form);
  // Runs `loop` as one of ours: QuitLoop ends it and every loop around it.
  void RunNested(QEventLoop& loop);
  bool quitting() const { return quitting_; }
  // Runs a dialog of the system's kind modally: other forms take no input
  // meanwhile and QuitLoop closes it.
  int RunDialog(QDialog& dialog);
  // The widget a dialog belongs to: the requested form if it is shown, else
  // the program's active form, else none.
  QWidget* DialogOwner(const Form* requested) const;
  // Forms that take no input while a modal window is open: every visible
  // form but `keep`; enabled again at the end.
  class OtherFormsDisabled {
   public:
    OtherFormsDisabled(const QtBackend& backend, const QWidget* keep);
    ~OtherFormsDisabled();
    OtherFormsDisabled(const OtherFormsDisabled&) = delete;
    OtherFormsDisabled& operator=(const OtherFormsDisabled&) = delete;

   private:
    std::vector<QPointer<QWidget>> disabled_;
  };
  // While one lives, `window` is the program's modal window: the topmost
  // forms step down just below it (as they do for the system's dialogs on
  // Windows) instead of staying over it.
  class ModalWindow {
   public:
    ModalWindow(QtBackend& backend, QWidget& window);
    ~ModalWindow();
    ModalWindow(const ModalWindow&) = delete;
    ModalWindow& operator=(const ModalWindow&) = delete;

   private:
    QtBackend& backend_;
  };
  // The innermost modal window that is shown, else nullptr.
  QWidget* shown_modal_window() const;
  const TimerService& timers() const { return timers_; }
  const std::vector<QtFormPeer*>& peers() const { return peers_; }
  void Register(QtFormPeer& peer) { peers_.push_back(&peer); }
  void Unregister(QtFormPeer& peer);

 private:
  // A screen was added, removed or changed size or place: every form hears.
  void WatchMonitors();
  void WatchScreen(QScreen* screen);
  void MonitorsChanged();

  // The metrics of each font measured: the overlay measures its lines at
  // every cue, and resolving a font anew each time costs more than the
  // measure. A handful of fonts, compared whole (pixel sizes: no DPI in it).
  const QFontMetrics& MetricsOf(const Font& font);

  std::unique_ptr<QApplication> own_app_;
  std::vector<std::pair<Font, QFontMetrics>> metrics_;
  // Enough for a cue's lines, its second line and the panel's read-outs.
  RecentWidths widths_{64};
  TimerService timers_;
  std::vector<QtFormPeer*> peers_;
  std::vector<QEventLoop*> loops_;
  std::vector<QPointer<QDialog>> dialogs_;
  std::vector<QPointer<QWidget>> modal_windows_;
  bool quitting_ = false;
  AtomTable atoms_;
  std::unique_ptr<X11StackingGuard> stacking_guard_;  // none off X11
  // Holds the connections to the screens' signals for the backend's life.
  QObject monitor_watch_;
  bool monitors_change_pending_ = false;
};

}  // namespace ui::qt
