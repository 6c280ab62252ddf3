#include "ui/qt/x11_stacking_guard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "ui/form.h"
#include "ui/qt/form_peer.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/stacking_decision.h"

namespace ui::qt {

namespace {

// xcb replies are malloc'd.
template <typename Reply>
struct FreeReply {
  void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

// A window's children, bottom to top; none if it is gone.
std::vector<xcb_window_t> ChildrenOf(xcb_connection_t* c, xcb_window_t window) {
  const ReplyPtr<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
  if (!tree) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  return {children, children + xcb_query_tree_children_length(tree.get())};
}

xcb_window_t WindowOf(const QWidget& widget) {
  return static_cast<xcb_window_t>(widget.windowHandle()->winId());
}

// The X windows of every top-level widget of the program that is shown.
std::set<xcb_window_t> OwnWindows() {
  std::set<xcb_window_t> own;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowHandle() != nullptr) {
      own.insert(WindowOf(*widget));
    }
  }
  return own;
}

WindowAbove Describe(xcb_connection_t* c, xcb_window_t window, const std::set<xcb_window_t>& own) {
  WindowAbove above;
  const auto attributes_cookie = xcb_get_window_attributes(c, window);
  const auto geometry_cookie = xcb_get_geometry(c, window);
  const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, attributes_cookie, nullptr));
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(c, geometry_cookie, nullptr));
  // Gone meanwhile: covers nothing.
  if (!attributes || !geometry) return above;
  above.shown = attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                attributes->_class != XCB_WINDOW_CLASS_INPUT_ONLY;
  above.bypasses_manager = attributes->override_redirect != 0;
  above.bounds = {geometry->x, geometry->y, geometry->width, geometry->height};
  above.ours = own.count(window) != 0;
  // A window manager's frame holds the client window one level down.
  for (const xcb_window_t child : ChildrenOf(c, window)) {
    if (own.count(child) != 0) above.ours = true;
  }
  return above;
}

// The place in `stack` of the top-level window that is `window` or holds it
// (a window manager's frame); -1 if it is not on the screen.
int TopLevelIndex(xcb_connection_t* c, const std::vector<xcb_window_t>& stack,
                  xcb_window_t window) {
  for (int i = static_cast<int>(stack.size()) - 1; i >= 0; --i) {
    if (stack[i] == window) return i;
    const std::vector<xcb_window_t> children = ChildrenOf(c, stack[i]);
    if (std::find(children.begin(), children.end(), window) != children.end()) return i;
  }
  return -1;
}

}  // namespace

std::unique_ptr<X11StackingGuard> X11StackingGuard::Start(QtBackend& backend) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
  int screen_number = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::make_unique<X11StackingGuard>(backend, connection, screens.data->root);
}

X11StackingGuard::X11StackingGuard(QtBackend& backend, xcb_connection_t* connection, unsigned root)
    : backend_(backend),
      connection_(connection),
      root_(root),
      limiter_([this](int64_t due_ms) {
        retry_.start(static_cast<int>(std::max<int64_t>(0, due_ms - backend_.NowMs())));
      }) {
  retry_.setSingleShot(true);
  retry_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&retry_, &QTimer::timeout, [this] {
    limiter_.CheckCame();
    Check();
  });
  // Every map, restack and move of a top-level window (other clients may
  // watch the root window's children too; only redirecting them is exclusive).
  const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
  xcb_flush(connection_);
  notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadEvents(); });
}

X11StackingGuard::~X11StackingGuard() {
  notifier_.reset();
  xcb_disconnect(connection_);
}

void X11StackingGuard::ReadEvents() {
  bool restacked = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    switch (event->response_type & 0x7F) {
      case XCB_MAP_NOTIFY:
      case XCB_UNMAP_NOTIFY:
      case XCB_CONFIGURE_NOTIFY:
      case XCB_CIRCULATE_NOTIFY:
      case XCB_REPARENT_NOTIFY:
        restacked = true;
        break;
      default:
        break;
    }
    std::free(event);
  }
  if (restacked) Check();
}

void X11StackingGuard::Check() {
  std::vector<QWidget*> keyed;
  for (const QtFormPeer* peer : backend_.peers()) {
    if (!peer->takes_focus() && peer->stays_on_top() && peer->widget().isVisible()) {
      keyed.push_back(&peer->widget());
    }
  }
  if (keyed.empty()) return;
  const std::vector<xcb_window_t> stack = ChildrenOf(connection_, root_);  // bottom to top
  const int count = static_cast<int>(stack.size());
  const std::set<xcb_window_t> own = OwnWindows();
  const QWidget* modal = backend_.shown_modal_window();
  const int modal_index = modal != nullptr && modal->windowHandle() != nullptr
                              ? TopLevelIndex(connection_, stack, WindowOf(*modal))
                              : -1;
  for (QWidget* widget : keyed) {
    const xcb_window_t window = WindowOf(*widget);
    int index = 0;
    while (index < count && stack[index] != window) ++index;
    if (index == count) continue;
    if (modal != nullptr) {
      // Stepped down for a modal window of ours: just below it, never over it.
      if (modal_index >= 0 && index > modal_index && limiter_.Allow(backend_.NowMs())) {
        const uint32_t below[] = {stack[modal_index], XCB_STACK_MODE_BELOW};
        xcb_configure_window(connection_, window,
                             XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, below);
        xcb_flush(connection_);
      }
      continue;
    }
    std::vector<WindowAbove> above;
    for (int i = index + 1; i < count; ++i) above.push_back(Describe(connection_, stack[i], own));
    const QRect g = widget->geometry();
    if (CoveredByOtherProgram({g.x(), g.y(), g.width(), g.height()}, above) &&
        limiter_.Allow(backend_.NowMs())) {
      // Through this connection, flushed now: Qt's own sends its requests
      // only when its next event comes, and after a held-back raise none
      // may come.
      const uint32_t on_top[] = {XCB_STACK_MODE_ABOVE};
      xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, on_top);
      xcb_flush(connection_);
    }
  }
}

}  // namespace ui::qt
