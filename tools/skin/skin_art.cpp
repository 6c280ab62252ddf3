/*
 * Paints the whole control panel back to front on one canvas and returns it. Frame, screen and
 * bottom bar go down first; the close plate and the two pads follow, because their drop shadows
 * darken what is already there. LookOf gives the highlighted control its look and the others the
 * normal one, and the same look goes to a button and its sign so they change together. In these
 * coordinates y grows downwards.
 */
#include "tools/skin/skin_art.h"

#include <cmath>
#include <string_view>

#include "tools/skin/lettering.h"
#include "tools/skin/panel_layout.h"
#include "tools/skin/skin_parts.h"

namespace telvora::skin {
namespace {

using namespace layout;
using parts::kInk;

// Good for one picture: Paint gives the canvas's pixels away, so it must not be called twice.
class SkinPainter {
 public:
  explicit SkinPainter(Highlight highlight)
      : highlight_(highlight), canvas_(kPanelWidth, kPanelHeight, {24, 20, 22}) {}

  Canvas Paint() {
    Frame();
    Screen();
    BottomBar();
    ClosePlate();
    NavigationPad();
    TransportPad();
    // A member is not moved implicitly on return; without std::move the pixels would be copied.
    return std::move(canvas_);
  }

 private:
  // With the default kNone nothing matches, since the parts below ask about real controls, so the
  // panel comes out plain.
  Look LookOf(Control control) const {
    return highlight_.control == control ? highlight_.look : Look::kNormal;
  }

  void Frame() {
    canvas_.Fill(Rectangle(kFrame), Surface(parts::Steel(kFrame.top, kFrame.bottom, 3)));
    // A dark lip where the screen meets the metal.
    const Box lip{kScreen.left - 1, kScreen.top - 1, kScreen.right + 1, kScreen.bottom + 1};
    canvas_.Fill(Subtract(Rectangle(lip), Rectangle(kScreen)), Solid({70, 44, 48}));
    canvas_.Fill(Rectangle(kSeam), Solid({58, 42, 46}));
  }

  void Screen() {
    // A dark red bezel round a warm, light face: the read-outs are printed
    // on the face in maroon.
    const Shape screen = Rectangle(kScreen);
    Material bezel = parts::Anodized(kScreen.top, kScreen.bottom);
    bezel.bevel = 2;
    canvas_.Fill(screen, Surface(bezel));

    const Box face_box{kScreen.left + 3, kScreen.top + 3, kScreen.right - 3, kScreen.bottom - 3};
    const Shape face = RoundedRect(face_box, 2);
    // Goes before the face, which then covers all but a rim 0.8 pixels wide.
    canvas_.Fill(Grown(face, 0.8), Solid({250, 200, 196}), 0.35);
    Material lcd;
    lcd.top = {250, 234, 218};
    lcd.bottom = {234, 210, 194};
    lcd.ramp_top = face_box.top;
    lcd.ramp_bottom = face_box.bottom;
    // The base paint is made once and captured, not rebuilt per pixel. Odd rows are scaled, so 240
    // becomes 236.4; a centre y such as 31.5 truncates to its row.
    canvas_.Fill(face, [lcd_paint = Surface(lcd)](const Sample& s) {
      // Faint rows, as on a liquid-crystal face.
      const Rgb c = lcd_paint(s);
      return static_cast<int>(s.at.y) % 2 == 0 ? c : Scaled(c, 0.985);
    });
    parts::InnerShadow(canvas_, face, 2, 0.3, 1, 1);
    // A faint reflection across the glass.
    const Shape band = Polygon({{face_box.left, face_box.top}, {170, face_box.top}, {110, face_box.bottom},
                                {face_box.left, face_box.bottom}});
    // Intersecting with the face keeps the band inside its rounded corners. The opacity falls with
    // y on the panel, not within the screen: 0.154 at 10, 0.1 at 100.
    canvas_.Glaze(Intersect(face, band), {255, 255, 255}, [](Vec2 at) { return 0.16 - at.y * 0.0006; });
  }

  void BottomBar() {
    const Shape bar = RoundedRect(kBottomBar, kBottomBarRadius);
    Material metal = parts::Steel(kBottomBar.top, kBottomBar.bottom, 5);
    metal.bevel = 2.6;
    canvas_.Fill(bar, Surface(metal));

    // The two tables run in step: entry i of one holds the boxes for the controls in entry i of
    // the other, up key first. The up box also sets the sides of the shared recess, so both keys
    // must line up.
    const Box pairs[][2] = {{kFpsUpKey, kFpsDownKey}, {kHoldUpKey, kHoldDownKey},
                            {kDelayUpKey, kDelayDownKey}, {kFontUpKey, kFontDownKey}};
    const Control controls[][2] = {{Control::kFpsUp, Control::kFpsDown}, {Control::kHoldUp, Control::kHoldDown},
                                   {Control::kDelayUp, Control::kDelayDown}, {Control::kFontUp, Control::kFontDown}};
    for (size_t i = 0; i < std::size(pairs); ++i) {
      const Box up = pairs[i][0];
      const Box down = pairs[i][1];
      Recess({up.left - 2, up.top - 2, up.right + 2, down.bottom + 2});
      ArrowKey(up, true, LookOf(controls[i][0]));
      ArrowKey(down, false, LookOf(controls[i][1]));
    }
    Recess({kOpenKey.left - 2, kOpenKey.top - 2, kOpenKey.right + 2, kOpenKey.bottom + 2});
    OpenKey(LookOf(Control::kOpen));
    Screw({66, 222.5});
    Screw({332, 222.5});
  }

  void Recess(Box box) {
    // The extra 2 matches the margin round the arrow keys, so the corners of well and key share a
    // centre.
    const Shape well = RoundedRect(box, kKeyRadius + 2);
    Material dark = parts::Anodized(box.top, box.bottom);
    dark.top = {50, 12, 18};
    dark.bottom = {104, 30, 38};
    dark.bevel = 2;
    canvas_.Fill(well, Surface(dark));
  }

  void ArrowKey(Box key, bool up, Look look) {
    parts::Key(canvas_, RoundedRect(key, kKeyRadius), look);
    const Vec2 c{(key.left + key.right) / 2, (key.top + key.bottom) / 2};
    const double half = 5;
    // Up makes rise negative, which puts the base at c.y + 2.6 and the tip at c.y - 2.6; down
    // turns this over.
    const double rise = up ? -2.6 : 2.6;
    parts::Symbol(canvas_, Polygon({{c.x - half, c.y - rise}, {c.x + half, c.y - rise}, {c.x, c.y + rise}}), kInk, look);
  }

  void OpenKey(Look look) {
    parts::Key(canvas_, RoundedRect(kOpenKey, kKeyRadius + 1), look);
    const Vec2 c{(kOpenKey.left + kOpenKey.right) / 2, (kOpenKey.top + kOpenKey.bottom) / 2};
    // The eject sign: a roof over a bar.
    const Shape roof = Polygon({{c.x - 6.5, c.y + 1}, {c.x + 6.5, c.y + 1}, {c.x, c.y - 5.5}});
    // Leaves a gap of 2.8 - 1 = 1.8 pixels under the roof. Joining the two makes one symbol, so
    // they are lit in one pass.
    const Shape bar = Rectangle({c.x - 6.5, c.y + 2.8, c.x + 6.5, c.y + 5});
    parts::Symbol(canvas_, Join(roof, bar), kInk, look);
  }

  void Screw(Vec2 at) {
    canvas_.Fill(Circle(at, 4.2), Solid({40, 34, 38}));
    Material head = parts::SteelDisc(at, at.y - 3.4, at.y + 3.4, 9);
    head.bevel = 1.6;
    canvas_.Fill(Circle(at, 3.4), Surface(head));
    // From the centre to the tip of a cap the slot measures 2.78 + 0.5 = 3.28, just within the
    // head's 3.4.
    canvas_.Fill(Strokes({{{at.x - 2.4, at.y + 1.4}, {at.x + 2.4, at.y - 1.4}}}, 1.0), Solid({60, 56, 60}));
  }

  void ClosePlate() {
    const Box whole{kClosePlate.left, kFrame.top, kClosePlate.right, kClosePlate.bottom};
    // The rectangle fills in the rounded upper corners and the ellipse adds the dome. One joined
    // shape casts one shadow; separate ones would darken twice where they overlap.
    const Shape plate = Join(Join(RoundedRect(whole, kClosePlateRadius),
                                  Rectangle({whole.left, whole.top, whole.right, whole.top + kClosePlateRadius})),
                             Ellipse(kCloseDome.centre, kCloseDome.radius_x, kCloseDome.radius_y));
    parts::DropShadow(canvas_, plate, 2, 3, 2, 0.4);
    canvas_.Fill(plate, Surface(parts::Steel(kCloseDome.centre.y - kCloseDome.radius_y, whole.bottom, 13)));

    const Look look = LookOf(Control::kClose);
    parts::RoundButton(canvas_, kCloseCentre, kCloseRadius, {232, 78, 62}, {132, 14, 18}, look);
    const double arm = 3.5;
    const Vec2 c = kCloseCentre;
    parts::Symbol(canvas_, Strokes({{{c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}},
                                    {{c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}}},
                                   2.0),
                  parts::kWhiteInk, look);
    // The plate below stays bare: the file name read-out is printed on it.
  }

  void NavigationPad() {
    const Shape disc = Ellipse(kNavDisc.centre, kNavDisc.radius_x, kNavDisc.radius_y);
    parts::DropShadow(canvas_, disc, 2, 3, 2, 0.4);
    // Rows 19 and 80 are fixed panel coordinates that do not follow kNavDisc, so change them along
    // with it.
    canvas_.Fill(disc, Surface(parts::SteelDisc(kNavDisc.centre, 19, 80, 21)));
    const Shape dish = Circle(kNavDishCentre, kNavDishRadius);
    canvas_.Fill(dish, Surface(parts::Anodized(kNavDishCentre.y - kNavDishRadius, kNavDishCentre.y + kNavDishRadius)));

    // Keys on the ring: axis angle (counter-clockwise from the right).
    NavKey(90, Control::kSpeedUp);
    NavKey(270, Control::kSpeedDown);
    NavKey(180, Control::kPrevious);
    NavKey(0, Control::kNext);

    const Look look = LookOf(Control::kSync);
    parts::RoundButton(canvas_, kSyncCentre, kSyncRadius, {232, 78, 62}, {132, 14, 18}, look);
    parts::Symbol(canvas_, SyncSign(kSyncCentre), parts::kWhiteInk, look);
  }

  void NavKey(double axis, Control control) {
    const Vec2 c = kNavRingCentre;
    const double far = 40;
    // A fan from the ring's centre, with a middle point that pushes its far edges outwards. With a
    // half angle of 40 they would stay 40 * cos 20 = 37.6 away; that distance must exceed
    // kNavKeyOuter, or the key's round rim is cut flat.
    const Shape wedge = Polygon({c, OnCircle(c, far, far, axis - kNavKeyHalfAngle), OnCircle(c, far, far, axis),
                                 OnCircle(c, far, far, axis + kNavKeyHalfAngle)});
    const Shape ring = Subtract(Circle(c, kNavKeyOuter), Circle(c, kNavKeyInner));
    const Look look = LookOf(control);
    parts::Key(canvas_, Intersect(ring, wedge), look);

    const Vec2 m = OnCircle(c, (kNavKeyInner + kNavKeyOuter) / 2, (kNavKeyInner + kNavKeyOuter) / 2, axis);
    // Shape has no default constructor, so this is a start value that both branches replace.
    Shape sign = Circle(m, 0);
    if (control == Control::kSpeedUp || control == Control::kSpeedDown) {
      const double rise = control == Control::kSpeedUp ? -3 : 3;
      sign = Polygon({{m.x - 5.5, m.y - rise}, {m.x + 5.5, m.y - rise}, {m.x, m.y + rise}});
    } else {
      // Skip marks: a triangle against a bar, pointing outwards.
      const double dir = control == Control::kNext ? 1 : -1;
      const Shape arrow = Polygon({{m.x - 2.7 * dir, m.y - 4}, {m.x - 2.7 * dir, m.y + 4}, {m.x + 1 * dir, m.y}});
      const double bar_x = m.x + 2.1 * dir;
      sign = Join(arrow, Rectangle({bar_x - 0.65, m.y - 4, bar_x + 0.65, m.y + 4}));
    }
    parts::Symbol(canvas_, sign, kInk, look);
  }

  static Shape SyncSign(Vec2 c) {
    // Two arrows chasing each other round a circle.
    const double r = 5;
    // Two arcs of 115 degrees leave gaps of 65 for the arrowheads.
    Shape sign = Strokes({Arc(c, r, r, 25, 140), Arc(c, r, r, 205, 320)}, 1.6);
    for (double end : {140.0, 320.0}) {
      // At 140 degrees along is (-0.64, 0.77), left and down, and out is (-0.77, -0.64), left and
      // up.
      const double a = end * kPi / 180.0;
      const Vec2 at = OnCircle(c, r, r, end);
      const Vec2 along{-std::sin(a), -std::cos(a)};  // direction of travel
      const Vec2 out{std::cos(a), -std::sin(a)};
      // The tip lies 3.2 past the arc's end and the base 0.4 before it, so head and stroke overlap
      // without a gap.
      sign = Join(sign, Polygon({at + along * 3.2, at + out * 2.6 - along * 0.4, at - out * 2.6 - along * 0.4}));
    }
    return sign;
  }

  void TransportPad() {
    const Shape pad = Ellipse(kTransportPad.centre, kTransportPad.radius_x, kTransportPad.radius_y);
    parts::DropShadow(canvas_, pad, 2, 3, 2, 0.4);
    // The ramp rows here and in the face below are fixed panel coordinates too.
    canvas_.Fill(pad, Surface(parts::Steel(23, 67, 31)));
    Material face;
    face.top = {26, 22, 26};
    face.bottom = {70, 60, 66};
    face.ramp_top = 27;
    face.ramp_bottom = 63;
    face.bevel = 3;
    face.relief = -0.5;
    canvas_.Fill(Ellipse(kTransportPad.centre, kTransportPad.radius_x - 3.5, kTransportPad.radius_y - 3.5),
                 Surface(face));

    const Rgb light{236, 237, 241};
    const Rgb dark{150, 152, 162};
    const double r = kTransportButtonRadius;

    // One variable serves the three buttons in turn and must be set before each RoundButton, or a
    // button takes its neighbour's look.
    Look look = LookOf(Control::kStop);
    parts::RoundButton(canvas_, kStopCentre, r, light, dark, look);
    const Vec2 s = kStopCentre;
    parts::Symbol(canvas_, RoundedRect({s.x - 3.8, s.y - 3.8, s.x + 3.8, s.y + 3.8}, 0.8), kInk, look);

    look = LookOf(Control::kPause);
    parts::RoundButton(canvas_, kPauseCentre, r, light, dark, look);
    const Vec2 p = kPauseCentre;
    parts::Symbol(canvas_, Join(RoundedRect({p.x - 5, p.y - 5, p.x - 2, p.y + 5}, 0.6),
                                RoundedRect({p.x + 2, p.y - 5, p.x + 5, p.y + 5}, 0.6)),
                  kInk, look);

    look = LookOf(Control::kPlay);
    parts::RoundButton(canvas_, kPlayCentre, r, light, dark, look);
    const Vec2 q = kPlayCentre;
    // Half a pixel high of centre, which keeps its glow inside the hover picture.
    parts::Symbol(canvas_, Polygon({{q.x - 3.5, q.y - 5}, {q.x - 3.5, q.y + 4}, {q.x + 4.6, q.y - 0.5}}), kInk, look);
  }

  Highlight highlight_;
  Canvas canvas_;
};

}  // namespace

Canvas DrawSkin(Highlight highlight) { return SkinPainter(highlight).Paint(); }

}  // namespace telvora::skin
