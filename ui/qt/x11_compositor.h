#pragma once
// Whether a compositing manager runs on the X screen (the owner of the
// _NET_WM_CM_S<screen> selection): only then does a window with an alpha
// channel blend with what lies under it.
namespace ui::qt {

bool CompositorRuns();

}  // namespace ui::qt
