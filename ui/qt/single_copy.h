#pragma once
// One copy of the program per session on Linux: a lock on a file in the
// user's runtime folder marks the running copy (the system lets go of it
// when that copy ends, however it ends), and a later copy sends its script
// path to the running copy's local socket beside it (a length-prefixed
// UTF-8 frame, answered with one byte; see ui/hand_off.h). No Qt type here,
// for the entry point.
#include <memory>
#include <string>

#include "ui/single_copy.h"

namespace ui::qt {

// The folder for the lock and the socket: $XDG_RUNTIME_DIR, else a private
// folder of this user under /tmp (made with mode 0700; refused with
// base::Failure if it is anyone else's or open to others).
std::string RuntimeFolder();

// Claims the session if no copy runs. Call it once the backend exists.
std::unique_ptr<SingleCopy> ClaimSingleCopy(const std::string& folder = RuntimeFolder());

}  // namespace ui::qt
