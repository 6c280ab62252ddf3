#pragma once
// Key presses anywhere on the X display, observed through the X input
// extension's raw key events on the root window over a connection of its
// own. Nothing is grabbed: the focused program still gets every key.
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace ui::qt {

class RawKeyListener {
 public:
  // Fresh presses only (a held key's repeats are not reported again), with
  // the key's X key symbol and the X server's time of the press.
  using OnPress = std::function<void(unsigned long keysym, unsigned long server_time)>;

  // nullptr with `reason` set when there is no X display or no XInput 2.
  static std::unique_ptr<RawKeyListener> Start(OnPress on_press, std::string& reason);
  // Takes over `display` (a Display* with raw key events selected).
  RawKeyListener(void* display, int opcode, OnPress on_press);
  ~RawKeyListener();
  RawKeyListener(const RawKeyListener&) = delete;
  RawKeyListener& operator=(const RawKeyListener&) = delete;

 private:
  void ReadEvents();

  void* display_;  // Display*, kept out of the header's users
  int opcode_;
  OnPress on_press_;
  std::set<int> held_;  // key codes down now
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace ui::qt
