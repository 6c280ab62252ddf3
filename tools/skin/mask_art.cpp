#include "tools/skin/mask_art.h"

#include "tools/skin/panel_layout.h"

namespace telvora::skin {
namespace {

Shape OvalShape(const layout::Oval& o) { return Ellipse(o.centre, o.radius_x, o.radius_y); }

}  // namespace

Picture DrawMask() {
  using namespace layout;
  constexpr Rgb kWhite{255, 255, 255};
  constexpr Rgb kRed{255, 0, 0};
  // Reads as red to the outline rules while looking like a grey seam.
  constexpr Rgb kSeamColour{180, 140, 140};

  Canvas mask(kMaskWidth, kPanelHeight, {0, 0, 0});
  mask.Fill(Rectangle(kFrame), Solid(kWhite));
  mask.Fill(OvalShape(kCloseDome), Solid(kWhite));
  mask.Fill(Rectangle(kScreen), Solid(kRed));
  // The pads and the close plate lie over the screen's edge.
  mask.Fill(OvalShape(kNavDisc), Solid(kWhite));
  mask.Fill(OvalShape(kTransportPad), Solid(kWhite));
  const Box plate_top{kClosePlate.left, kClosePlate.top, kClosePlate.right, kClosePlate.top + kClosePlateRadius};
  mask.Fill(Join(RoundedRect(kClosePlate, kClosePlateRadius), Rectangle(plate_top)), Solid(kWhite));
  mask.Fill(Rectangle(kSeam), Solid(kSeamColour));
  mask.Fill(RoundedRect(kBottomBar, kBottomBarRadius), Solid(kWhite));
  return mask.Quantized();
}

}  // namespace telvora::skin
