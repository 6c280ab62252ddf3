// The overlay: its first activation, dragging by the letters, the way back
// to the panel, closing, and how the cue text is drawn.
#include "overlay/form2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "panel/form1.h"
#include "playback/idle_banner.h"
#include "shell/form3.h"
#include "shell/program.h"
#include "shell/splas.h"
#include "tests/support/control_named.h"
#include "ui/application.h"
#include "ui/headless/headless_backend.h"
#include "ui/label.h"

namespace {

using telvora::kIdleBanner;
using ui::MouseButton;
using ui::Point;
using ui::Rect;

constexpr Rect kDesignBounds{0, 0, 792, 127};

// Every window of the program on a headless screen of the given size; the
// overlay is not shown yet, so its first activation is still to come.
class OverlayTest : public ::testing::Test {
 protected:
  explicit OverlayTest(ui::Size screen = {1024, 768}) : program(Create(screen)) {}

  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  std::unique_ptr<telvora::Program> program;
  telvora::TForm2& overlay = program->overlay();
  telvora::TForm1& panel = program->panel();
  telvora::TSplas& splash = program->splash();
  telvora::TForm3& exit_box = program->exit_box();

  // The overlay centres itself on the screen it is created on.
  std::unique_ptr<telvora::Program> Create(ui::Size screen) {
    backend.SetScreenSize(screen);
    return std::make_unique<telvora::Program>(app, ui::Bitmap{});
  }

  // Activates the overlay for the first time with the splash closed at once.
  void FirstShow() {
    backend.while_modal = [](ui::Form& f) { f.Close(); };
    overlay.Show();
    backend.while_modal = nullptr;
  }

  // The mouse at a screen point, in the overlay's client coordinates now.
  Point ClientPoint(Point screen) const {
    return {screen.x - overlay.bounds().left, screen.y - overlay.bounds().top};
  }
  Point ScreenPoint(Point client) const {
    return {client.x + overlay.bounds().left, client.y + overlay.bounds().top};
  }
  bool FramesShown() const { return overlay.Bevel1.visible() && overlay.Bevel2.visible(); }
};

TEST_F(OverlayTest, FirstActivationShowsTheSplashModallyBeforeAnythingElse) {
  std::vector<std::string> modal_forms;
  backend.while_modal = [&](ui::Form& f) {
    modal_forms.push_back(f.name());
    // Nothing of the set-up has happened while the splash is up.
    EXPECT_FALSE(overlay.topmost());
    EXPECT_EQ(overlay.bounds().width, kDesignBounds.width);
    EXPECT_FALSE(panel.visible());
    f.Close();
  };
  overlay.Show();
  EXPECT_EQ(modal_forms, (std::vector<std::string>{"Splas"}));
  EXPECT_FALSE(splash.visible());
  EXPECT_FALSE(overlay.FirstActivation);
}

TEST_F(OverlayTest, ActivationWhileTheSplashIsUpDoesNotStartOver) {
  // The system activates the overlay again as the modal splash goes away.
  int splashes = 0;
  backend.while_modal = [&](ui::Form& f) {
    ++splashes;
    overlay.Activated();
    f.Close();
  };
  overlay.Show();
  EXPECT_EQ(splashes, 1);
  EXPECT_EQ(overlay.bounds(), (Rect{10, 500, 1004, 127})) << "moved down only once";
}

TEST_F(OverlayTest, FirstActivationSpreadsTheStripAcrossTheScreenAndShowsThePanel) {
  const Rect centred = overlay.bounds();
  ASSERT_EQ(centred, (Rect{116, 320, 792, 127}));
  ControlNamed<ui::Label>(panel, "SubtituloLbL").SetText("old.sub");
  FirstShow();

  EXPECT_TRUE(overlay.topmost());
  EXPECT_EQ(overlay.bounds(), (Rect{10, 500, 1004, 127}));
  EXPECT_EQ(overlay.Bevel1.bounds(), (Rect{0, 0, 1003, 126}));
  EXPECT_EQ(overlay.Bevel2.bounds(), (Rect{0, 0, 1004, 127}));
  EXPECT_EQ(overlay.Label1.bounds(), (Rect{0, 0, 1004, 122}));
  EXPECT_EQ(overlay.Label2.bounds(), (Rect{2, 2, 1004, 122}));
  EXPECT_EQ(overlay.Label3.bounds(), (Rect{4, 4, 1004, 122}));
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubtituloLbL").text(), kIdleBanner);
  EXPECT_TRUE(panel.visible());
  EXPECT_FALSE(FramesShown());
}

class SmallScreenOverlayTest : public OverlayTest {
 protected:
  SmallScreenOverlayTest() : OverlayTest({800, 600}) {}
};

TEST_F(SmallScreenOverlayTest, PlacementFollowsTheScreen) {
  FirstShow();
  EXPECT_EQ(overlay.bounds(), (Rect{10, (600 - 127) / 2 + 180, 780, 127}));
  EXPECT_EQ(overlay.Label2.bounds().width, 780);
}

TEST_F(OverlayTest, LaterActivationDoesNothing) {
  FirstShow();
  overlay.SetPosition(40, 30);
  panel.Hide();
  ControlNamed<ui::Label>(panel, "SubtituloLbL").SetText("film.sub");
  int modal_runs = 0;
  backend.while_modal = [&](ui::Form&) { ++modal_runs; };

  overlay.Activated();
  EXPECT_EQ(modal_runs, 0);
  EXPECT_EQ(overlay.bounds(), (Rect{40, 30, 1004, 127}));
  EXPECT_FALSE(panel.visible());
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubtituloLbL").text(), "film.sub");
}

TEST_F(OverlayTest, DraggingByTheLettersMovesTheWindowWithTheMouse) {
  // Only the left button holds the mouse, so the right-button drag moves in
  // steps that stay on the letters, as a real mouse does when the window
  // keeps up with it.
  const struct {
    const char* name;
    MouseButton button;
    std::vector<Point> steps;
  } drags[] = {
      {"left button", MouseButton::kLeft, {{15, 7}, {-40, 3}, {0, -300}}},
      {"right button", MouseButton::kRight, {{15, 7}, {-40, 3}, {5, -20}}},
  };
  for (const auto& drag : drags) {
    SCOPED_TRACE(drag.name);
    overlay.SetPosition(10, 500);
    const Point grabbed{300, 40};  // client point of Label2 under the mouse
    Point mouse = ScreenPoint(grabbed);
    backend.Press(overlay, grabbed, drag.button);
    EXPECT_TRUE(overlay.LabelDragging);
    EXPECT_EQ(overlay.DragStartX, 298);
    EXPECT_EQ(overlay.DragStartY, 38);
    EXPECT_TRUE(FramesShown());

    for (const Point step : drag.steps) {
      mouse = {mouse.x + step.x, mouse.y + step.y};
      backend.Move(overlay, ClientPoint(mouse));
      EXPECT_EQ(ClientPoint(mouse), grabbed);
    }
    EXPECT_EQ(ScreenPoint(grabbed), mouse);

    backend.Release(overlay, ClientPoint(mouse), drag.button);
    EXPECT_FALSE(overlay.LabelDragging);
    EXPECT_FALSE(overlay.Bevel1.visible());
    EXPECT_FALSE(overlay.Bevel2.visible());
    EXPECT_EQ(overlay.DragStartX, 0);
    EXPECT_EQ(overlay.DragStartY, 0);

    const Rect parked = overlay.bounds();
    backend.Move(overlay, {350, 60});
    EXPECT_EQ(overlay.bounds(), parked) << "moves without a press must not drag";
  }
}

TEST_F(OverlayTest, DoubleClickOnTheLettersBringsBackThePanel) {
  FirstShow();
  panel.Hide();
  backend.DoubleClick(overlay, {300, 40});
  EXPECT_TRUE(panel.visible());
  EXPECT_FALSE(FramesShown());
}

// Shown but covered (by a full-screen player): the panel comes forward.
TEST_F(OverlayTest, DoubleClickOnTheLettersBringsAShownPanelForward) {
  FirstShow();
  ASSERT_TRUE(panel.visible());
  const int before = backend.PeerOf(panel).brought_to_front;
  backend.DoubleClick(overlay, {300, 40});
  EXPECT_EQ(backend.PeerOf(panel).brought_to_front, before + 1);
  EXPECT_TRUE(panel.visible());
}

// The screen changes size (a new resolution, a monitor unplugged): the strip
// spans its monitor again and moves up onto it if it reached past it.
TEST_F(OverlayTest, TheStripFollowsAChangeOfTheMonitors) {
  const struct {
    std::vector<Rect> monitors;
    Rect strip;
  } cases[] = {
      {{{0, 0, 800, 600}}, {10, 473, 780, 127}},
      // Where it fits it stays at that height.
      {{{0, 0, 1280, 1024}}, {10, 473, 1260, 127}},
      {{{0, 0, 1024, 768}}, {10, 473, 1004, 127}},
      // A second monitor added beside it changes nothing for it.
      {{{0, 0, 1024, 768}, {1024, 0, 640, 480}}, {10, 473, 1004, 127}},
      {{{0, 0, 640, 480}}, {10, 353, 620, 127}},
  };
  FirstShow();
  for (const auto& k : cases) {
    backend.monitors = k.monitors;
    backend.SetScreenSize({k.monitors[0].width, k.monitors[0].height});
    backend.ChangeMonitors();
    EXPECT_EQ(overlay.bounds(), k.strip) << k.monitors[0].width;
    EXPECT_EQ(overlay.Label2.bounds().width, k.strip.width);
    EXPECT_EQ(overlay.Bevel2.bounds().width, k.strip.width);
  }
}

TEST_F(OverlayTest, BeforeItIsPlacedTheStripIgnoresMonitorChanges) {
  const Rect centred = overlay.bounds();
  backend.SetScreenSize({800, 600});
  backend.ChangeMonitors();
  EXPECT_EQ(overlay.bounds(), centred);
}

TEST_F(OverlayTest, ClosingShowsTheExitBoxThenThePanelAndEndsTheRun) {
  FirstShow();
  std::vector<std::string> modal_forms;
  backend.while_modal = [&](ui::Form& f) {
    modal_forms.push_back(f.name());
    EXPECT_FALSE(panel.visible());
    EXPECT_FALSE(app.terminated());
  };
  overlay.Close();
  EXPECT_EQ(modal_forms, (std::vector<std::string>{"Form3"}));
  EXPECT_FALSE(exit_box.visible());
  EXPECT_TRUE(panel.visible());
  EXPECT_TRUE(app.terminated());
  EXPECT_TRUE(backend.quit_requested());
}

// A second monitor to the right of the primary one, larger and taller.
class TwoMonitorOverlayTest : public OverlayTest {
 protected:
  static constexpr Rect kPrimary{0, 0, 1024, 768};
  static constexpr Rect kSecond{1024, 0, 1280, 1024};
  TwoMonitorOverlayTest() { backend.monitors = {kPrimary, kSecond}; }

  // Drags the overlay by its letters by (dx, dy) and lets go.
  void DragBy(int dx, int dy) {
    const Point grabbed{300, 40};
    Point mouse = ScreenPoint(grabbed);
    backend.Press(overlay, grabbed);
    for (int step = 1; step <= 4; ++step) {
      mouse = {mouse.x + dx / 4, mouse.y + dy / 4};
      backend.Move(overlay, ClientPoint(mouse));
    }
    backend.Release(overlay, ClientPoint(mouse));
  }
  void ExpectSpans(int width) {
    EXPECT_EQ(overlay.bounds().width, width);
    EXPECT_EQ(overlay.Bevel1.bounds().width, width - 1);
    EXPECT_EQ(overlay.Bevel2.bounds().width, width);
    for (const ui::Label* label : {&overlay.Label1, &overlay.Label2, &overlay.Label3}) {
      EXPECT_EQ(label->bounds().width, width) << label->name();
    }
  }
  static Rect CentredOn(Rect monitor, Rect window) {
    return {monitor.left + (monitor.width - window.width) / 2,
            monitor.top + (monitor.height - window.height) / 2, window.width, window.height};
  }
};

TEST_F(TwoMonitorOverlayTest, FirstPlacementIsOnThePrimaryMonitorAsWithOne) {
  Rect splash_at;
  backend.while_modal = [&](ui::Form& f) {
    splash_at = f.bounds();
    f.Close();
  };
  overlay.Show();
  EXPECT_EQ(overlay.bounds(), (Rect{10, 500, 1004, 127}));
  EXPECT_EQ(splash_at, CentredOn(kPrimary, splash_at));
  EXPECT_EQ(panel.bounds(), CentredOn(kPrimary, panel.bounds()));
}

TEST_F(TwoMonitorOverlayTest, LetGoOnTheOtherMonitorTheStripSpansThatMonitor) {
  FirstShow();
  DragBy(1200, 100);  // the centre ends at (1712, 663)
  EXPECT_FALSE(overlay.LabelDragging);
  EXPECT_EQ(overlay.bounds(), (Rect{1034, 600, 1260, 127}));
  ExpectSpans(1260);

  // Moved about on that monitor it stays where it is let go.
  DragBy(-200, 200);
  EXPECT_EQ(overlay.bounds(), (Rect{834, 800, 1260, 127}));

  // Back on the primary one.
  DragBy(-800, -400);
  EXPECT_EQ(overlay.bounds(), (Rect{10, 400, 1004, 127}));
  ExpectSpans(1004);
}

TEST_F(TwoMonitorOverlayTest, LetGoBesideEveryMonitorItStaysWhereItIs) {
  FirstShow();
  DragBy(1200, 400);  // centre (1712, 963)... on the second, which is taller
  const Rect on_second = overlay.bounds();
  ASSERT_EQ(on_second.width, 1260);
  DragBy(0, 400);  // centre below the second monitor
  EXPECT_EQ(overlay.bounds(), (Rect{on_second.left, on_second.top + 400, 1260, 127}));
}

TEST_F(TwoMonitorOverlayTest, PanelAndExitBoxOpenOnTheOverlaysMonitor) {
  FirstShow();
  DragBy(1200, 100);
  panel.Hide();
  backend.DoubleClick(overlay, {300, 40});
  EXPECT_TRUE(panel.visible());
  EXPECT_EQ(panel.bounds(), CentredOn(kSecond, panel.bounds()));

  // Moved by the user on that monitor, it stays there when called back.
  panel.SetPosition(kSecond.left + 20, 30);
  panel.Hide();
  backend.DoubleClick(overlay, {300, 40});
  EXPECT_EQ(panel.bounds().left, kSecond.left + 20);
  EXPECT_EQ(panel.bounds().top, 30);

  Rect exit_box_at;
  backend.while_modal = [&](ui::Form& f) { exit_box_at = f.bounds(); };
  overlay.Close();
  EXPECT_EQ(exit_box_at, CentredOn(kSecond, exit_box_at));
}

// Text lines as drawn, with their alignment (the recording canvas of the
// headless backend leaves the alignment out).
struct DrawnLine {
  std::string text;
  Rect box;
  ui::Color color;
  ui::TextAlign align;
  friend bool operator==(const DrawnLine&, const DrawnLine&) = default;
};

class LineCanvas : public ui::Canvas {
 public:
  std::vector<DrawnLine> lines;
  void FillRect(Rect, ui::Color) override {}
  void DrawTextLine(const std::string& line, Rect box, Rect, const ui::Font&, ui::Color c,
                    ui::TextAlign align) override {
    lines.push_back({line, box, c, align});
  }
  void DrawWrappedText(const std::string&, Rect, const ui::Font&, ui::Color,
                       ui::TextAlign) override {}
  void DrawBitmap(const ui::Bitmap&, Point, Rect, std::optional<ui::Color>) override {}
  void DrawLine(Point, Point, ui::Color) override {}
};

std::vector<DrawnLine> DrawnLines(const ui::Form& form) {
  LineCanvas canvas;
  form.Paint(canvas);
  return canvas.lines;
}

TEST_F(OverlayTest, CueLinesAreDrawnCentredByEveryLabelOutlineFirst) {
  const ui::TextAlign c = ui::TextAlign::kCenter;
  const ui::Color black = ui::colors::kBlack;
  const ui::Color yellow = ui::colors::kYellow;
  const struct {
    const char* text;
    std::vector<DrawnLine> lines;
  } cases[] = {
      {"Two\rlines",
       {{"Two", {4, 4, 805, 32}, black, c},
        {"lines", {4, 36, 805, 32}, black, c},
        {"Two", {0, 0, 805, 32}, black, c},
        {"lines", {0, 32, 805, 32}, black, c},
        {"Two", {2, 2, 805, 32}, yellow, c},
        {"lines", {2, 34, 805, 32}, yellow, c}}},
      {"Tom & Jerry",
       {{"Tom & Jerry", {4, 4, 805, 32}, black, c},
        {"Tom & Jerry", {0, 0, 805, 32}, black, c},
        {"Tom & Jerry", {2, 2, 805, 32}, yellow, c}}},
  };
  for (const auto& k : cases) {
    overlay.SetCueText(k.text);
    EXPECT_EQ(DrawnLines(overlay), k.lines) << k.text;
  }
}

TEST_F(OverlayTest, StartsWithTheBannerAndHiddenCueLabelsDrawNothing) {
  // Wrapped to the strip as it is before it is placed (here, two lines).
  EXPECT_EQ(overlay.cue_text(), kIdleBanner);
  const size_t lines = ui::SplitLabelLines(overlay.Label2.text()).size();
  ASSERT_EQ(DrawnLines(overlay).size(), 3 * lines);
  EXPECT_EQ(DrawnLines(overlay)[0].text.substr(0, 7), "Telvora");
  overlay.ShowCueLabels(false);
  EXPECT_TRUE(DrawnLines(overlay).empty());
  overlay.ShowCueLabels(true);
  EXPECT_EQ(DrawnLines(overlay).size(), 3 * lines);
}

TEST_F(OverlayTest, RepaintPaintsTheLettersAtOnce) {
  const int before = backend.PeerOf(overlay).immediate_repaints;
  overlay.RepaintCueLabels();
  EXPECT_EQ(backend.PeerOf(overlay).immediate_repaints, before + 1);
}

TEST_F(OverlayTest, FontSizeGoesToAllThreeLabels) {
  overlay.SetCueFontSize(30);
  for (const ui::Label* label : {&overlay.Label1, &overlay.Label2, &overlay.Label3}) {
    EXPECT_EQ(label->font(), (ui::Font{"Arial", 30, true, false})) << label->name();
  }
}

// Whether every line every label draws lies whole inside the strip: its
// measured width, centred in its line box, and its box's height.
testing::AssertionResult AllTextInside(ui::Backend& backend, const telvora::TForm2& overlay) {
  const Rect strip = overlay.bounds();
  for (const DrawnLine& line : DrawnLines(overlay)) {
    const int width = backend.MeasureText(line.text, overlay.Label2.font()).width;
    const int left = line.box.left + (line.box.width - width) / 2;
    if (left < 0 || left + width > strip.width || line.box.top < 0 ||
        line.box.Bottom() > strip.height - 1) {
      return testing::AssertionFailure()
             << '"' << line.text << "\" at " << left << ',' << line.box.top << " width " << width
             << " in a strip " << strip.width << " x " << strip.height;
    }
  }
  return testing::AssertionSuccess();
}

// The letters of a text, in order, without its spaces and line breaks.
std::string Letters(const std::string& text) {
  std::string letters;
  for (const char c : text) {
    if (c != ' ' && c != '\r' && c != '\n') letters += c;
  }
  return letters;
}

// Cues that do not fit the strip's 127 px wrap and make it grow upwards, its
// bottom where the user put it (at 627 here); short ones keep it as it was.
TEST_F(OverlayTest, TheStripHoldsTheWholeCueAtEveryFontSize) {
  std::string long_line;
  while (long_line.size() < 127) long_line += "Lorem ipsum dolor sit amet ";
  long_line.resize(127);
  const struct {
    int font_pt;  // lines of 32, 53 and 64 px on this backend
    std::string text;
    int lines;
  } cases[] = {
      {24, "One line", 1},
      {24, "One\rtwo\rthree", 3},
      {24, "One\rtwo\rthree\rfour", 4},
      {48, "Two\rlines", 2},
      {40, kIdleBanner, 2},
      {40, long_line, 4},
      {24, long_line, 3},
      {48, std::string(200, 'W'), 7},
  };
  FirstShow();
  for (const auto& k : cases) {
    overlay.SetCueFontSize(k.font_pt);
    overlay.SetCueText(k.text);
    const int line_height = backend.MeasureText("Ag", overlay.Label2.font()).height;
    const int height = std::max(127, k.lines * line_height + 5);
    SCOPED_TRACE(k.text + " at " + std::to_string(k.font_pt));
    EXPECT_EQ(overlay.bounds(), (Rect{10, 627 - height, 1004, height}));
    EXPECT_EQ(ui::SplitLabelLines(overlay.Label2.text()).size(), static_cast<size_t>(k.lines));
    EXPECT_EQ(Letters(overlay.Label2.text()), Letters(k.text)) << "no letter lost";
    EXPECT_EQ(overlay.cue_text(), k.text);
    for (const ui::Label* label : {&overlay.Label1, &overlay.Label2, &overlay.Label3}) {
      EXPECT_EQ(label->bounds().height, height - 5) << label->name();
      EXPECT_EQ(label->text(), overlay.Label2.text());
    }
    EXPECT_EQ(overlay.Bevel1.bounds(), (Rect{0, 0, 1003, height - 1}));
    EXPECT_EQ(overlay.Bevel2.bounds(), (Rect{0, 0, 1004, height}));
    EXPECT_TRUE(AllTextInside(backend, overlay));
  }
}

// Put near the top of its monitor, the strip grows no higher than the
// monitor: as tall as it allows, the bottom still in place.
TEST_F(OverlayTest, TheStripGrowsNoHigherThanTheTopOfItsMonitor) {
  FirstShow();
  overlay.SetPosition(10, 100);
  overlay.SetCueFontSize(48);
  overlay.SetCueText("1\r2\r3\r4\r5");
  EXPECT_EQ(overlay.bounds(), (Rect{10, 0, 1004, 227}));
  EXPECT_EQ(overlay.Label2.bounds().height, 222);
  overlay.SetCueText("short");
  EXPECT_EQ(overlay.bounds(), (Rect{10, 100, 1004, 127})) << "back where it was";
}

// A cue that fits keeps its own line breaks and spacing.
TEST_F(OverlayTest, ACueFittingTheStripIsShownExactlyAsGiven) {
  FirstShow();
  overlay.SetCueText("Two  spaces\r\nand CR LF");
  EXPECT_EQ(overlay.Label2.text(), "Two  spaces\r\nand CR LF");
  EXPECT_EQ(overlay.bounds().height, 127);
}

}  // namespace
