// The panel on a monitor of 120, 144 and 192 dpi (125, 150 and 200 %): every
// place, picture, font and the outline scaled by the same factor, so a click
// at the scaled place does what it does at 100 %, and back at 96 dpi the
// panel is exactly the design again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlay/form2.h"
#include "panel/form1.h"
#include "panel/window_shape.h"
#include "resources/pictures.h"
#include "shell/form3.h"
#include "shell/program.h"
#include "shell/splas.h"
#include "tests/support/control_named.h"
#include "ui/application.h"
#include "ui/flat_button.h"
#include "ui/headless/headless_backend.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/scaling.h"

namespace telvora::testing {
namespace {

// The program with its windows made on a monitor of `dpi`.
struct ProgramAt {
  // The resolution is set while the backend is being built, so it is in place before `Program`
  // makes its windows.
  struct Backend : ui::headless::HeadlessBackend {
    explicit Backend(int dpi) { window_dpi = dpi; }
  };
  explicit ProgramAt(int dpi) : backend(dpi) {}

  // Members are built in this order and destroyed in reverse: `app` refers to `backend`, `program`
  // to `app`, and `panel` to a form inside `program`. Reordering them would use an object before
  // it exists.
  Backend backend;
  ui::Application app{backend};
  Program program{app, {}};
  TForm1& panel = program.panel();
};

// Halves are cut off: {343, 37, 17, 15} gives 351, 44.
ui::Point CentreOf(ui::Rect r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

// The mask at its design size, decoded on first use and shared by the tests, which scale it
// themselves to get the expected values.
const MaskRows& DesignMask() {
  static const MaskRows mask = MaskRows::FromBmp(MaskBmpBytes());
  return mask;
}

// Each test holds two whole programs: `design` at the design resolution gives the reference
// values, and `scaled` runs at the resolution under test. Expected values are computed from the
// first and compared with the second.
class ScaledPanel : public ::testing::TestWithParam<int> {
 protected:
  int dpi() const { return GetParam(); }
  ProgramAt design{ui::kDesignDpi};
  ProgramAt scaled{GetParam()};
};

TEST_P(ScaledPanel, TheWindowIsTheMaskScaledAndCutToItsOutline) {
  const MaskRows& mask = DesignMask();
  // The window takes its size from the mask, 414 pixels wide, and not from the skin, which is 413.
  // At 192 dpi that makes 828.
  const int width = ui::ScaleLength(mask.width, dpi());
  const int height = ui::ScaleLength(mask.height, dpi());
  EXPECT_EQ(scaled.panel.bounds().width, width);
  EXPECT_EQ(scaled.panel.bounds().height, height);
  ASSERT_TRUE(scaled.panel.region().has_value());
  EXPECT_EQ(*scaled.panel.region(), WindowShapeRects(ScaleMask(mask, width, height), width, height));
  EXPECT_EQ(scaled.panel.mask().width, width);
}

TEST_P(ScaledPanel, EveryControlSitsAtItsScaledPlace) {
  // Controls are paired by name, so the order in which the two panels list them doesn't matter.
  for (const ui::Control* control : design.panel.controls()) {
    const ui::Rect expected = ui::ScaleRect(control->bounds(), dpi());
    const ui::Rect got = ControlNamed(scaled.panel, control->name()).bounds();
    const auto* label = dynamic_cast<const ui::Label*>(control);
    // The width of such a label follows from measured text and need not be an exact multiple of
    // the design width, so only the edge it is anchored to, its top and its height are compared.
    if (label != nullptr && label->auto_size()) {
      // Sized to its text in the scaled font: the edge it keeps is scaled.
      if (label->alignment == ui::TextAlign::kRight) {
        EXPECT_EQ(got.Right(), expected.Right()) << control->name();
      } else {
        EXPECT_EQ(got.left, expected.left) << control->name();
      }
      EXPECT_EQ(got.top, expected.top) << control->name();
      EXPECT_EQ(got.height,
                scaled.backend.MeasureText("Ag", label->font().AtDpi(dpi())).height)
          << control->name();
    } else {
      EXPECT_EQ(got, expected) << control->name();
    }
  }
}

TEST_P(ScaledPanel, PicturesAndFontsAreScaled) {
  const auto& skin = ControlNamed<ui::Image>(scaled.panel, "Skin");
  // The skin must fill its control exactly; the pictures below are measured against their own
  // design size instead.
  EXPECT_EQ(skin.picture().width(), skin.bounds().width);
  EXPECT_EQ(skin.picture().height(), skin.bounds().height);
  for (const char* name : {"Play1", "Cerrar1", "FontUp1", "Sincro1"}) {
    const ui::Bitmap& at_design = ControlNamed<ui::Image>(design.panel, name).picture();
    const ui::Bitmap& picture = ControlNamed<ui::Image>(scaled.panel, name).picture();
    EXPECT_EQ(picture.width(), ui::ScaleLength(at_design.width(), dpi())) << name;
    EXPECT_EQ(picture.height(), ui::ScaleLength(at_design.height(), dpi())) << name;
  }
  // A see-through picture keeps its key in the corner the panel reads it from.
  const auto& play = ControlNamed<ui::Image>(scaled.panel, "Play1");
  const ui::Bitmap& play_design = ControlNamed<ui::Image>(design.panel, "Play1").picture();
  // The colours must be identical. A corner blended with its neighbours while scaling would no
  // longer match the pixels meant to be left out.
  EXPECT_EQ(play.picture().At(0, play.picture().height() - 1),
            play_design.At(0, play_design.height() - 1));
  for (const char* name : {"archivo", "Label7", "FPSLbL", "HotkeysLbl", "SettingsLbl"}) {
    EXPECT_EQ(ControlNamed<ui::Label>(scaled.panel, name).font().dpi, dpi()) << name;
  }
  EXPECT_EQ(scaled.program.overlay().Label2.font().dpi, dpi());
}

TEST_P(ScaledPanel, AClickAtAScaledHotSpotDoesWhatItDoesAtFullSize) {
  TForm1& panel = scaled.panel;
  const int font_before = scaled.program.overlay().cue_style().font_size_pt;
  scaled.backend.Click(panel, CentreOf(ControlNamed(panel, "FontUp").bounds()));
  // The cue size is in points, so one click adds 1 at every resolution; only the place clicked is
  // scaled.
  EXPECT_EQ(scaled.program.overlay().cue_style().font_size_pt, font_before + 1);

  const std::string hold_before = ControlNamed<ui::Label>(panel, "Label11").text();
  scaled.backend.Click(panel, CentreOf(ControlNamed(panel, "HoldUp").bounds()));
  EXPECT_NE(ControlNamed<ui::Label>(panel, "Label11").text(), hold_before);

  scaled.backend.Click(panel, CentreOf(ControlNamed(panel, "HotkeysLbl").bounds()));
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "HotkeysLbl").text(), "Keys: off");

  scaled.backend.Click(panel, CentreOf(ControlNamed(panel, "SettingsLbl").bounds()));
  EXPECT_EQ(scaled.backend.settings_dialogs_run, 1);

  scaled.backend.Click(panel, CentreOf(ControlNamed(panel, "Abrir").bounds()));
  // Only the request for the dialog is checked; this test queues no file as an answer.
  EXPECT_EQ(scaled.backend.open_dialog_requests.size(), 1u);
}

TEST_P(ScaledPanel, TheRedBodyDragsUpToItsScaledEdge) {
  // Along a row through the middle of the screen, every pixel drags the
  // window exactly where the design pixel under it is red.
  TForm1& panel = scaled.panel;
  // Row 100 of the design lies inside the red body; it becomes row 125, 150 or 200 at the three
  // resolutions.
  const int y = ui::ScaleLength(100, dpi());
  int edges = 0;
  bool was_red = false;
  for (int x = 0; x < panel.bounds().width; ++x) {
    const int design_x = ui::SourceUnderCentre(x, DesignMask().width, panel.bounds().width);
    const int design_y = ui::SourceUnderCentre(y, DesignMask().height, panel.bounds().height);
    // The classifier takes the row before the column, the reverse of the point given to `HitTest`.
    const bool red = ClassifyMaskPixel(DesignMask(), design_y, static_cast<unsigned>(design_x)) ==
                     MaskClass::kRed;
    EXPECT_EQ(panel.HitTest({x, y}) == ui::HitResult::kCaption, red) << x;
    if (red != was_red) ++edges;
    was_red = red;
  }
  // Entering and leaving red makes two changes. Without this, a row with no red at all would pass
  // the loop above.
  EXPECT_GE(edges, 2);  // the row crosses the body
}

TEST_P(ScaledPanel, TheSplashAndTheExitBoxAreScaledWhole) {
  for (const ui::Form* form : {static_cast<const ui::Form*>(&design.program.splash()),
                               static_cast<const ui::Form*>(&design.program.exit_box())}) {
    // Picks the counterpart of `form` in the scaled program by comparing addresses, since the loop
    // runs over the design's forms only.
    const ui::Form& at_dpi = form == &design.program.splash()
                                 ? static_cast<const ui::Form&>(scaled.program.splash())
                                 : static_cast<const ui::Form&>(scaled.program.exit_box());
    EXPECT_EQ(at_dpi.bounds().width, ui::ScaleLength(form->bounds().width, dpi())) << form->name();
    EXPECT_EQ(at_dpi.bounds().height, ui::ScaleLength(form->bounds().height, dpi()))
        << form->name();
  }
  EXPECT_EQ(ControlNamed(scaled.program.splash(), "Image1").bounds().width, ui::ScaleLength(456, dpi()));
  EXPECT_EQ(ControlNamed<ui::FlatButton>(scaled.program.splash(), "SpeedButton1").font().dpi, dpi());
  EXPECT_EQ(ControlNamed<ui::Label>(scaled.program.exit_box(), "Label6").font().dpi, dpi());
}

// Two of the three factors, 1.25 and 1.5, are not whole numbers, so rounding is exercised as well
// as plain doubling.
INSTANTIATE_TEST_SUITE_P(Factors, ScaledPanel, ::testing::Values(120, 144, 192));

TEST(PanelDpiChange, MovingToAnotherMonitorRescalesAndBackIsTheDesignAgain) {
  ProgramAt design{ui::kDesignDpi};
  ProgramAt run{ui::kDesignDpi};
  TForm1& panel = run.panel;
  // The caller supplies the new window rectangle: 828 x 506 is twice 414 x 253. The form must take
  // it as given and rescale its contents to match.
  panel.DpiChanged(192, ui::Rect{40, 30, 828, 506});
  EXPECT_EQ(panel.bounds(), (ui::Rect{40, 30, 828, 506}));
  EXPECT_EQ(ControlNamed(panel, "Play").bounds(), ui::ScaleRect({343, 37, 17, 15}, 192));
  // The overlay is a window of its own, on its own monitor.
  EXPECT_EQ(run.program.overlay().Label2.font().dpi, ui::kDesignDpi);

  panel.DpiChanged(ui::kDesignDpi, ui::Rect{40, 30, 414, 253});
  EXPECT_EQ(panel.bounds(), (ui::Rect{40, 30, 414, 253}));
  // Compared with a program that never left the design resolution, so an error kept from the trip
  // to 192 dpi and back would show.
  EXPECT_EQ(panel.region(), design.panel.region());
  for (const ui::Control* control : design.panel.controls()) {
    EXPECT_EQ(ControlNamed(panel, control->name()).bounds(), control->bounds()) << control->name();
    if (const auto* image = dynamic_cast<const ui::Image*>(control)) {
      // The very pictures of the design, not a copy scaled twice.
      EXPECT_EQ(ControlNamed<ui::Image>(panel, control->name()).picture().id(),
                image->picture().id())
          << control->name();
    }
  }
}

TEST(OverlayDpiChange, TheCueKeepsItsPointSizeInLettersOfTheNewMonitor) {
  ProgramAt run{ui::kDesignDpi};
  TForm2& overlay = run.program.overlay();
  const int points = overlay.cue_style().font_size_pt;
  const int height_at_design = overlay.Label2.font().HeightPx();
  const ui::Rect strip = overlay.bounds();
  // The system's rectangle on a monitor of twice the pixels.
  overlay.DpiChanged(192, ui::Rect{2 * strip.left, 2 * strip.top, 2 * strip.width, 2 * strip.height});
  EXPECT_EQ(overlay.cue_style().font_size_pt, points);
  EXPECT_EQ(overlay.bounds().width, 2 * strip.width);
  EXPECT_EQ(overlay.Label2.bounds().width, 2 * strip.width);
  for (const ui::Label* label : {&overlay.Label1, &overlay.Label2, &overlay.Label3}) {
    EXPECT_EQ(label->font().dpi, 192);
  }
  // Heights are whole pixels, so each is rounded separately. A height of 26.7 pixels would round
  // to 27 and its double, 53.3, to 53, one less than 2 x 27.
  EXPECT_NEAR(overlay.Label2.font().HeightPx(), 2 * height_at_design, 1);
  // A style set later is drawn at the monitor's resolution too.
  CueStyle bigger = overlay.cue_style();
  bigger.font_size_pt += 4;
  overlay.SetCueStyle(bigger);
  EXPECT_EQ(overlay.Label2.font().dpi, 192);
}

}  // namespace
}  // namespace telvora::testing
