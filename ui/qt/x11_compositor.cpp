/*
 * Connects to the X server, builds the selection name for the default screen (screen 0 gives
 * _NET_WM_CM_S0) and asks who owns it. A failure at any step gives false, and the connection
 * closes on return.
 */
#include "ui/qt/x11_compositor.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace ui::qt {

namespace {

struct Disconnect {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
// xcb replies are malloc'd.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

}  // namespace

bool CompositorRuns() {
  int screen = 0;
  // A connection of its own: Qt's tells no screen number.
  const std::unique_ptr<xcb_connection_t, Disconnect> c(xcb_connect(nullptr, &screen));
  // xcb_connect returns an object even when connecting fails, so the error has to be asked for.
  if (!c || xcb_connection_has_error(c.get())) return false;
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  // The 1 looks the atom up without creating it: a name never interned can have no owner.
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
      c.get(), xcb_intern_atom(c.get(), 1, static_cast<uint16_t>(name.size()), name.data()),
      nullptr));
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;
  const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> owner(
      xcb_get_selection_owner_reply(c.get(), xcb_get_selection_owner(c.get(), atom->atom),
                                    nullptr));
  return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace ui::qt
