#pragma once
// The playback state as the flag table: Open, Play, Stop, Pause, Next,
// Previous, Sync as "1000000" (1 = enabled), read from the panel's model.
#include <string>

#include "panel/form1.h"

namespace telvora::testing {

inline std::string CommandFlags(const TForm1& panel) { return panel.playback.flags().Table(); }

}  // namespace telvora::testing
