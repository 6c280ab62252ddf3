/*
 * Puts the component layer on Qt: it makes peers for forms and controls, measures text, reports
 * monitors and runs event loops and modal dialogs. The list of registered form peers is shared
 * state, walked when monitors change, when a dialog needs an owner and when other forms must be
 * disabled. Running loops, dialogs and modal windows are kept as stacks, innermost last, and each
 * entry is popped when its run ends. QuitLoop sets a flag and ends what is on the first two
 * stacks; while the flag is set no further loop or dialog starts, and RunLoop clears it once no
 * loop is left.
 */
#include "ui/qt/qt_backend.h"
#include "ui/qt/virtual_list_window.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "base/failure.h"
#include "script/code_pages.h"
#include "script/locale_code_page.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/null_control_peer.h"
#include "ui/qt/form_peer.h"
#include "ui/qt/progress_peer.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/raw_key_hook.h"
#include "ui/qt/x11_stacking_guard.h"

namespace ui::qt {

namespace {

int64_t SteadyMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The application is the first member declared, so it is built before the members that need Qt and
// destroyed after them. An instance that already exists is used but not owned.
QtBackend::QtBackend(int& argc, char** argv)
    : own_app_(QApplication::instance() == nullptr ? std::make_unique<QApplication>(argc, argv)
                                                   : nullptr),
      timers_(&SteadyMicroseconds) {
  // An existing instance may be a plain core or GUI application, which cannot carry widgets; the
  // cast then gives null.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    throw base::Failure("The Qt backend needs a widget application");
  }
  // The program ends when the application says so, not when a window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  stacking_guard_ = X11StackingGuard::Start(*this);
  WatchMonitors();
}

void QtBackend::WatchMonitors() {
  for (QScreen* screen : QGuiApplication::screens()) WatchScreen(screen);
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // With monitor_watch_ as the context object, the connections end when it is destroyed, so no
  // lambda runs with a dead backend.
  QObject::connect(gui, &QGuiApplication::screenAdded, &monitor_watch_, [this](QScreen* screen) {
    WatchScreen(screen);
    MonitorsChanged();
  });
  QObject::connect(gui, &QGuiApplication::screenRemoved, &monitor_watch_,
                   [this] { MonitorsChanged(); });
  // The primary screen matters even when no geometry changes, because Monitors() lists it first.
  QObject::connect(gui, &QGuiApplication::primaryScreenChanged, &monitor_watch_,
                   [this] { MonitorsChanged(); });
}

void QtBackend::WatchScreen(QScreen* screen) {
  QObject::connect(screen, &QScreen::geometryChanged, &monitor_watch_,
                   [this] { MonitorsChanged(); });
}

// If unplugging a screen emits both a removal and a change of primary, the first signal sets the
// flag and queues a zero timer, the second returns at once, and the forms are told one time from
// the event loop.
void QtBackend::MonitorsChanged() {
  // Once the change is over (a removed screen is still listed while its
  // signal runs), and once for the signals of one change.
  if (monitors_change_pending_) return;
  monitors_change_pending_ = true;
  QTimer::singleShot(0, &monitor_watch_, [this] {
    // Cleared before the forms are told, so that a change signalled while they react queues a
    // round of its own.
    monitors_change_pending_ = false;
    // A copy: a form may be made or ended meanwhile.
    const std::vector<QtFormPeer*> peers = peers_;
    for (QtFormPeer* peer : peers) peer->form().MonitorsChanged();
  });
}

// Defined here because the header only forward-declares the stacking guard, and deleting it
// through unique_ptr needs the complete type.
QtBackend::~QtBackend() = default;

QWidget* QtBackend::WidgetOf(const Form& form) {
  const auto* peer = dynamic_cast<const QtFormPeer*>(form.peer());
  return peer != nullptr ? &peer->widget() : nullptr;
}

std::unique_ptr<FormPeer> QtBackend::CreateFormPeer(Form& form) {
  return std::make_unique<QtFormPeer>(*this, form);
}

// A control on a form without a Qt widget gets a peer that stands in for none, so the caller still
// receives an object.
std::unique_ptr<ControlPeer> QtBackend::CreateControlPeer(Control& control) {
  QWidget* form_widget = WidgetOf(control.owner());
  if (form_widget == nullptr) return std::make_unique<NullControlPeer>();
  return std::make_unique<QtProgressPeer>(*form_widget, control);
}

void QtBackend::Unregister(QtFormPeer& peer) {
  peers_.erase(std::remove(peers_.begin(), peers_.end(), &peer), peers_.end());
}

// The reference points into a vector that grows with each new font, so it must be used before
// another font is looked up.
const QFontMetrics& QtBackend::MetricsOf(const Font& font) {
  for (const auto& [known, metrics] : metrics_) {
    if (known == font) return metrics;
  }
  return metrics_.emplace_back(font, QFontMetrics(ToQFont(font))).second;
}

// Only the width is cached, per line and font; the height depends on the font alone and comes from
// its metrics.
Size QtBackend::MeasureText(const std::string& line, const Font& font) {
  const QFontMetrics& metrics = MetricsOf(font);
  if (const std::optional<int> width = widths_.Find(line, font)) return {*width, metrics.height()};
  const int width = metrics.horizontalAdvance(ToQString(line));
  widths_.Add(line, font, width);
  return {width, metrics.height()};
}

Size QtBackend::ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {1024, 768};
  const QSize size = screen->geometry().size();
  return {size.width(), size.height()};
}

// The primary monitor comes first and the list is not empty even without screens: ScreenSize()
// then supplies its fallback, giving one monitor of 1024 by 768 at 0,0.
std::vector<Rect> QtBackend::Monitors() {
  std::vector<Rect> monitors;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary != nullptr) monitors.push_back(FromQRect(primary->geometry()));
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) monitors.push_back(FromQRect(screen->geometry()));
  }
  if (monitors.empty()) {
    const Size size = ScreenSize();
    monitors.push_back({0, 0, size.width, size.height});
  }
  return monitors;
}

namespace {
// A locale with "," gives a comma, while the Arabic separator U+066B fails the ASCII test and
// becomes a dot.
char DecimalSeparatorOf(const QLocale& locale) {
  const QString separator = locale.decimalPoint();
  // Numbers are written one byte per character: a separator outside ASCII
  // would be half a character.
  if (separator.size() == 1 && separator.at(0).unicode() < 0x80) {
    return static_cast<char>(separator.at(0).unicode());
  }
  return '.';
}
}  // namespace

char QtBackend::DecimalSeparator() { return DecimalSeparatorOf(QLocale::system()); }

// The loop is on the stack only while it runs, so QuitLoop does not reach a finished one. During a
// quit it is not started at all.
void QtBackend::RunNested(QEventLoop& loop) {
  if (quitting_) return;
  loops_.push_back(&loop);
  loop.exec();
  loops_.pop_back();
}

void QtBackend::RunLoop() {
  QEventLoop loop;
  RunNested(loop);
  // A quit with no loop left to end is dropped, as the next loop must run.
  if (loops_.empty()) quitting_ = false;
}

void QtBackend::QuitLoop() {
  // Every loop of ours ends, down to the main one, and so does any dialog.
  if (loops_.empty()) return;
  quitting_ = true;
  // quit() only marks a loop; each returns when control gets back to it, the innermost first.
  for (QEventLoop* loop : loops_) loop->quit();
  for (const QPointer<QDialog>& dialog : dialogs_) {
    if (dialog) dialog->reject();
  }
}

// The locals are undone in reverse order: the modal window is taken off its stack first, then the
// other forms are enabled. The parent form is left out of the disabling, as exec() is modal
// itself.
int QtBackend::RunDialog(QDialog& dialog) {
  OtherFormsDisabled others(*this, dialog.parentWidget());
  ModalWindow modal(*this, dialog);
  dialogs_.emplace_back(&dialog);
  // A dialog opened while the loops unwind would hold up the quit, so it counts as rejected
  // without being shown.
  const int result = quitting_ ? QDialog::Rejected : dialog.exec();
  dialogs_.pop_back();
  return result;
}

QtBackend::ModalWindow::ModalWindow(QtBackend& backend, QWidget& window) : backend_(backend) {
  backend_.modal_windows_.emplace_back(&window);
}

// Removes the last entry, whichever it is, so these objects must end in the reverse order of their
// making.
QtBackend::ModalWindow::~ModalWindow() {
  backend_.modal_windows_.pop_back();
  // The forms that stepped down go back on top if something covers them.
  if (backend_.stacking_guard_) backend_.stacking_guard_->Check();
}

// Entries are made before their window is shown and may outlive it, hence both tests on the way
// from the newest back.
QWidget* QtBackend::shown_modal_window() const {
  for (auto it = modal_windows_.rbegin(); it != modal_windows_.rend(); ++it) {
    if (!it->isNull() && (*it)->isVisible()) return it->data();
  }
  return nullptr;
}

QWidget* QtBackend::DialogOwner(const Form* requested) const {
  if (requested != nullptr) {
    QWidget* widget = WidgetOf(*requested);
    if (widget != nullptr && widget->isVisible()) return widget;
  }
  // The active window may be a dialog, so it is accepted only if it belongs to a registered form.
  QWidget* active = QApplication::activeWindow();
  for (const QtFormPeer* peer : peers_) {
    if (&peer->widget() == active && active->isVisible()) return active;
  }
  return nullptr;
}

// Only forms this object disables itself are noted. If an outer dialog has disabled B and an inner
// one disables A, the end of the inner one enables A alone and B waits for the outer.
QtBackend::OtherFormsDisabled::OtherFormsDisabled(const QtBackend& backend, const QWidget* keep) {
  for (const QtFormPeer* peer : backend.peers_) {
    QWidget& widget = peer->widget();
    if (&widget != keep && widget.isVisible() && widget.isEnabled()) {
      widget.setEnabled(false);
      disabled_.emplace_back(&widget);
    }
  }
}

QtBackend::OtherFormsDisabled::~OtherFormsDisabled() {
  for (const QPointer<QWidget>& widget : disabled_) {
    if (widget) widget->setEnabled(true);
  }
}

void QtBackend::ShellOpen(const std::string& target) {
  // Web addresses go to the default browser, "mailto:" to the mail program.
  QDesktopServices::openUrl(QUrl(ToQString(target)));
}

void QtBackend::CancelMouseCapture() {
  if (QWidget* holder = QWidget::mouseGrabber()) holder->releaseMouse();
}

std::string QtBackend::AnsiToUtf8(std::string_view bytes) {
  // Linux has no system code page for old scripts: a locale that names a
  // single-byte set gives it; otherwise they are mostly the Western Windows
  // one.
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string_view(value == nullptr ? "" : value);
  };
  // The variables are passed in the order of precedence POSIX gives them, an unset one as empty
  // text.
  const script::CodePage* page =
      script::CodePageOfLocale({variable("LC_ALL"), variable("LC_CTYPE"), variable("LANG")});
  if (page == nullptr) page = script::FindCodePage(script::kDefaultCodePage);
  if (page == nullptr) throw base::Failure("Unknown code page windows-1252");
  return script::DecodeSingleByte(bytes, *page);
}

std::string QtBackend::GlobalAtomName(uint16_t atom) { return atoms_.Name(atom); }

KeyboardHookInstall QtBackend::InstallKeyboardHook(const std::string&, const std::string&,
                                                   std::function<void(unsigned key)> on_key) {
  // No library to load here: the keys are watched by the backend itself.
  auto hook = std::make_unique<RawKeyHook>(*this, std::move(on_key));
  std::string reason;
  // On refusal the hook is destroyed on return, which also takes its event filter off the
  // application.
  if (!hook->Start(reason)) {
    return {KeyboardHookInstall::Outcome::kHookRefused, nullptr, reason, {}};
  }
  return {KeyboardHookInstall::Outcome::kInstalled, std::move(hook), {}, {}};
}

std::unique_ptr<VirtualListWindow> QtBackend::CreateVirtualListWindow(VirtualListSource& source) {
  return CreateQtVirtualListWindow(source);
}

}  // namespace ui::qt
