#pragma once
// Keys typed as a user types them: through the system's input queue, to
// whichever window has the keyboard focus.
#include <windows.h>

namespace telvora::testing {

// A press and a release of one key; false if the system did not take both.
bool TypeKey(WORD vk);

}  // namespace telvora::testing
