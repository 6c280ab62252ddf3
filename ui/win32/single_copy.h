#pragma once
// One copy of the program per session on Windows (no platform header here,
// for the entry point): a named mutex in the
// session's namespace marks the running copy, and a later copy sends its
// script path to the running copy's panel (WM_COPYDATA, the path in UTF-16,
// terminated; see ui/hand_off.h).
#include <cstdint>
#include <memory>
#include <string>

#include "ui/backend.h"
#include "ui/single_copy.h"

namespace ui::win32 {

// Marks the data of a hand-off message among any other program's.
inline constexpr uintptr_t kHandOffDataTag = 0x54656C76;  // "Telv"

// Claims the session if no copy runs; `panel_class` and `panel_caption` name
// the running copy's panel, where a later copy's request goes. `backend` is
// the one CreateBackend made (its windows take the requests).
std::unique_ptr<SingleCopy> ClaimSingleCopy(Backend& backend, const std::string& panel_class,
                                           const std::string& panel_caption);

}  // namespace ui::win32
