#pragma once
// The playback state as the enabled flags of the panel's command buttons.
#include <string>

#include "panel/form1.h"

namespace telvora::testing {

// Open, Play, Stop, Pause, Next, Previous, Sync as "1000000" (1 = enabled).
inline std::string CommandFlags(const TForm1& panel) {
  std::string out;
  for (const ui::CommandButton* b :
       {&panel.Button1, &panel.SpeedButton1, &panel.SpeedButton2, &panel.SpeedButton3,
        &panel.SpeedButton4, &panel.SpeedButton5, &panel.SpeedButton8}) {
    out += b->enabled() ? '1' : '0';
  }
  return out;
}

}  // namespace telvora::testing
