#pragma once
// A D-Bus session bus of the test's own (dbus-daemon --session on a socket
// in a fresh folder), so that no test touches the machine's session bus.
// Any local user may connect: VLC refuses to run as root, so it runs as
// another user on this bus. Ended when the object goes.
#include <memory>
#include <string>

#include "tests/support/players/child_process.h"

namespace telvora::testing {

class PrivateSessionBus {
 public:
  // Starts the daemon and waits until it tells its address; raises
  // base::Failure if it cannot. `folder` holds its socket and settings (made
  // if missing, open to every user).
  explicit PrivateSessionBus(const std::string& folder);
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  // "unix:path=<folder>/bus": the same on every start in that folder, so a
  // bus started again after Stop() is found by clients that had the old one.
  const std::string& address() const { return address_; }
  // The daemon ends (its clients see the bus go); Start() runs it again.
  void Stop();
  void Start();
  bool running() const { return daemon_ != nullptr; }

 private:
  std::string folder_;
  std::string socket_path_;
  std::string address_;
  std::unique_ptr<ChildProcess> daemon_;
};

// Makes a fresh folder under $TMPDIR (or /tmp) named after `stem`, open to
// every user; removed by the caller.
std::string MakeTestFolder(const std::string& stem);

}  // namespace telvora::testing
