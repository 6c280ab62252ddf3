#pragma once
// One running copy of the program per user session. The first copy claims
// the session and listens; a later copy hands its request (a script path,
// or an empty one when it was started without a script) to the first one
// and ends. The channel is the backend's; the framing is ui/hand_off.h.
#include <functional>
#include <string>

namespace ui {

class SingleCopy {
 public:
  virtual ~SingleCopy() = default;

  // True once the copy running in this session has taken `script_path`:
  // this copy is to end. False when no copy runs (or the one that ran has
  // gone meanwhile): this copy now holds the session and goes on. Raises
  // base::Failure when a copy runs but does not take the request.
  virtual bool HandToRunningCopy(const std::string& script_path) = 0;

  // The copy that holds the session: from now on each later copy's request
  // goes to `receiver`, inside the event loop, after the later copy has been
  // let go.
  virtual void Listen(std::function<void(const std::string& script_path)> receiver) = 0;
};

}  // namespace ui
