// The overlay in a style other than the classic look: what it draws (box,
// shadow, outlined letters), where the strip goes by its margin, dragging by
// the styled letters, and the way back to the classic labels.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "overlay/cue_layout.h"
#include "overlay/form2.h"
#include "shell/program.h"
#include "ui/application.h"
#include "ui/headless/headless_backend.h"

namespace {

using telvora::CuePosition;
using telvora::CueStyle;
using ui::Rect;
using ui::headless::DrawOp;

class StyledCueTest : public ::testing::Test {
 protected:
  StyledCueTest() {
    backend.SetScreenSize({1000, 800});
    program = std::make_unique<telvora::Program>(app, ui::Bitmap{});
    // The overlay's first showing may run a form modally, which has to be closed for the
    // constructor to go on. The handler is cleared below so that later modal forms are left alone.
    backend.while_modal = [](ui::Form& f) { f.Close(); };
    overlay().Show();
    backend.while_modal = nullptr;
  }
  telvora::TForm2& overlay() { return program->overlay(); }

  // What the overlay draws over its keyed-out background.
  std::vector<DrawOp> CueOps() {
    std::vector<DrawOp> ops = backend.Draw(overlay());
    // The background is recognised by its colour alone, so a cue box in exactly {10, 0, 0} would
    // be dropped as well. Ops does not filter, so a list of fills from it still holds the
    // background.
    std::erase_if(ops, [](const DrawOp& op) {
      return op.kind == DrawOp::Kind::kFill && op.color == ui::Color{10, 0, 0};
    });
    return ops;
  }

  std::vector<DrawOp> Ops(DrawOp::Kind kind) {
    std::vector<DrawOp> ops;
    for (const DrawOp& op : backend.Draw(overlay())) {
      if (op.kind == kind) ops.push_back(op);
    }
    return ops;
  }

  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  std::unique_ptr<telvora::Program> program;
};

// Departs from the classic look, so the overlay draws the cue itself and not by its labels. Bold
// is not set, since the fonts expected below rely on CueStyle starting bold; position and margin
// also keep their defaults.
CueStyle Bold4pxWhiteOnBox() {
  CueStyle style;
  style.font_face = "DejaVu Serif";
  style.font_size_pt = 36;
  style.italic = true;
  style.letter_color = ui::colors::kWhite;
  style.outline_color = {0, 0, 128};
  style.outline_width_px = 4;
  style.shadow_offset_px = 3;
  style.shadow_color = {40, 40, 40};
  style.box_color = {20, 20, 20};
  style.box_opacity_percent = 50;
  return style;
}

TEST_F(StyledCueTest, DrawsTheBoxThenTheShadowThenTheOutlinedLetters) {
  overlay().SetCueStyle(Bold4pxWhiteOnBox());
  overlay().ShowCue("First line\nsecond");
  const std::vector<DrawOp> ops = CueOps();
  // One box, a shadow for each of the two lines, then the letters of each: 1 + 2 + 2. Both shadows
  // come before any letters, so no line's shadow falls on another line's letters.
  ASSERT_EQ(ops.size(), 5u);
  EXPECT_EQ(ops[0].kind, DrawOp::Kind::kFill);
  EXPECT_EQ(ops[0].color, (ui::Color{20, 20, 20}));
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(ops[i].kind, DrawOp::Kind::kOutlinedText) << i;
    // The shadow copies carry the outline too, so the shadow is as broad as the outlined letters
    // that cast it.
    EXPECT_EQ(ops[i].outline_px, 4) << i;
    EXPECT_EQ(ops[i].font, (ui::Font{"DejaVu Serif", 36, true, false, true})) << i;
    // The box holds every line.
    EXPECT_GE(ops[i].box.top, ops[0].box.top);
    EXPECT_LE(ops[i].box.Bottom(), ops[0].box.Bottom());
  }
  EXPECT_EQ(ops[1].text, "First line");
  EXPECT_EQ(ops[1].color, (ui::Color{40, 40, 40}));
  EXPECT_EQ(ops[3].text, "First line");
  EXPECT_EQ(ops[3].color, ui::colors::kWhite);
  EXPECT_EQ(ops[3].outline, (ui::Color{0, 0, 128}));
  EXPECT_EQ(ops[1].box.left, ops[3].box.left + 3) << "the shadow lies 3 px down and right";
  EXPECT_EQ(ops[1].box.top, ops[3].box.top + 3);
  EXPECT_EQ(ops[4].text, "second");
  EXPECT_GT(ops[4].box.top, ops[3].box.top);
}

TEST_F(StyledCueTest, TheSecondScriptsCueIsDrawnInTheStyleAboveOrBelowTheFirsts) {
  overlay().SetCueStyle(Bold4pxWhiteOnBox());
  overlay().ShowCue("Where is the key?");
  overlay().ShowSecondCue("La llave");
  for (const bool below : {false, true}) {
    SCOPED_TRACE(below ? "below" : "above");
    // Only the side changes here: both cues stay shown and must be laid out again without being
    // given anew.
    overlay().SetSecondCueBelow(below);
    EXPECT_TRUE(Ops(DrawOp::Kind::kText).empty()) << "no classic label draws";
    std::optional<DrawOp> first, second;
    for (const DrawOp& op : Ops(DrawOp::Kind::kOutlinedText)) {
      // White picks out the letters and leaves the {40, 40, 40} shadows. Each cue is one line, so
      // one operation is left for each.
      if (op.color != ui::colors::kWhite) continue;  // the shadows
      (op.text == "La llave" ? second : first) = op;
    }
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text, "Where is the key?");
    // Integer arithmetic drops the fraction: at 80 %, 36 pt gives 28, not 28.8.
    EXPECT_EQ(second->font, (ui::Font{"DejaVu Serif", 36 * telvora::TForm2::kSecondCueSizePercent / 100,
                                      true, false, true}))
        << "the first's face at its own size";
    EXPECT_EQ(second->outline_px, 4);
    EXPECT_EQ(second->outline, (ui::Color{0, 0, 128}));
    if (below) {
      EXPECT_GT(second->box.top, first->box.Bottom());
    } else {
      EXPECT_LT(second->box.Bottom(), first->box.top);
    }
    int boxes = 0;
    for (const DrawOp& op : Ops(DrawOp::Kind::kFill)) boxes += op.color == ui::Color{20, 20, 20};
    EXPECT_EQ(boxes, 2) << "each cue on its box";
    // The second cue's bounds are measured inside the strip, so the limit is the strip's height,
    // not its bottom edge on the screen.
    EXPECT_LE(overlay().SecondCue.bounds().Bottom(), overlay().bounds().height);
  }
  overlay().HideSecondCue();
  for (const DrawOp& op : Ops(DrawOp::Kind::kOutlinedText)) EXPECT_NE(op.text, "La llave");
}

TEST_F(StyledCueTest, ABoxBelowFullOpacityAsksForPerPixelAlphaAndOnlyThen) {
  const struct {
    int opacity;
    bool blended;
  } cases[] = {{50, true}, {100, false}, {1, true}, {0, false}, {99, true}};
  // All cases run on one overlay, so per-pixel alpha has to go off again after 50 and after 1, not
  // just come on. Only 1 to 99 need it: at 100 the box is opaque, at 0 none is drawn.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.opacity);
    CueStyle style = Bold4pxWhiteOnBox();
    style.box_opacity_percent = k.opacity;
    overlay().SetCueStyle(style);
    overlay().ShowCue("Hello");
    EXPECT_EQ(backend.PeerOf(overlay()).per_pixel_alpha, k.blended);
    EXPECT_EQ(backend.PeerOf(overlay()).color_key, (ui::Color{10, 0, 0})) << "the key stays";
    const std::vector<DrawOp> ops = CueOps();
    ASSERT_FALSE(ops.empty());
    if (k.opacity > 0) {
      EXPECT_EQ(ops[0].kind, DrawOp::Kind::kFill);
      EXPECT_EQ(ops[0].opacity_percent, k.opacity) << "the box at its opacity";
    } else {
      EXPECT_EQ(ops[0].kind, DrawOp::Kind::kOutlinedText) << "no box";
    }
  }
  // The last case, 99, left blending on, so this sees the classic look turn it off.
  overlay().SetCueStyle(CueStyle{});
  EXPECT_FALSE(backend.PeerOf(overlay()).per_pixel_alpha) << "the classic look is keyed";
}

TEST_F(StyledCueTest, HiddenStyledCueDrawsNothingAndTheLabelsKeepItsText) {
  overlay().SetCueStyle(Bold4pxWhiteOnBox());
  overlay().ShowCue("Hello");
  EXPECT_EQ(overlay().Label2.text(), "Hello");
  EXPECT_TRUE(Ops(DrawOp::Kind::kText).empty()) << "the labels stand aside";
  overlay().HideCue();
  EXPECT_TRUE(CueOps().empty());
  // Brings the cue back without its text being given again: one shadow and one copy of the
  // letters.
  overlay().RevealCueDisplay();
  EXPECT_EQ(Ops(DrawOp::Kind::kOutlinedText).size(), 2u);
}

TEST_F(StyledCueTest, BackToTheDefaultsTheThreeLabelsDrawAgain) {
  overlay().SetCueStyle(Bold4pxWhiteOnBox());
  overlay().ShowCue("Hello");
  overlay().SetCueStyle(CueStyle{});
  EXPECT_TRUE(Ops(DrawOp::Kind::kOutlinedText).empty());
  EXPECT_EQ(Ops(DrawOp::Kind::kText).size(), 3u);
  EXPECT_EQ(overlay().Label2.bounds(), (Rect{2, 2, 980, 122}));
}

TEST_F(StyledCueTest, WrapsAtTheMaximumWidthOfTheMonitor) {
  CueStyle style = Bold4pxWhiteOnBox();
  // 30 % of the 1000 px screen is 300 px, and 12 px on each side leave 276 for the letters.
  style.max_width_percent = 30;
  overlay().SetCueStyle(style);
  overlay().ShowCue("a cue long enough to need three lines or more at this width");
  const std::vector<DrawOp> letters = Ops(DrawOp::Kind::kOutlinedText);
  // Each line is drawn twice, shadow and letters, so six operations mean three lines.
  ASSERT_GE(letters.size(), 6u);
  const ui::Font font = telvora::CueFont(style);
  for (const DrawOp& op : letters) {
    EXPECT_LE(backend.MeasureText(op.text, font).width, 300 - 2 * 12) << op.text;
    // The column is centred in 980 px, so its left edge is at 340. The shadows lie 3 px further
    // right and pass as well.
    EXPECT_GE(op.box.left, (980 - 300) / 2);
  }
  // The strip grew for the lines, its bottom edge where it was put: 180 px
  // below the centred strip (top 336).
  EXPECT_EQ(overlay().bounds().Bottom(), 336 + 180 + 127);
  EXPECT_GT(overlay().bounds().height, 127);
}

TEST_F(StyledCueTest, TheMarginPutsTheStripAtTheBottomOrTheTop) {
  const struct {
    CuePosition position;
    int margin;
    bool classic;
  } cases[] = {{CuePosition::kBottom, 5, true}, {CuePosition::kTop, 5, true},
               {CuePosition::kBottom, 10, false}, {CuePosition::kTop, 0, false}};
  for (const auto& k : cases) {
    CueStyle style = k.classic ? CueStyle{} : Bold4pxWhiteOnBox();
    style.position = k.position;
    // The margin is a share of the screen's height: 5 % of 800 is 40, so the strip starts at 40 or
    // ends at 760.
    style.margin_percent = k.margin;
    overlay().SetCueStyle(style);
    overlay().ShowCue("one\ntwo\nthree\nfour");
    const Rect strip = overlay().bounds();
    if (k.position == CuePosition::kTop) {
      EXPECT_EQ(strip.top, 800 * k.margin / 100) << k.margin;
    } else {
      EXPECT_EQ(strip.Bottom(), 800 - 800 * k.margin / 100) << k.margin;
    }
    // A longer cue keeps the edge by the margin where it is.
    overlay().ShowCue("one\ntwo\nthree\nfour\nfive\nsix");
    if (k.position == CuePosition::kTop) {
      EXPECT_EQ(overlay().bounds().top, strip.top);
    } else {
      EXPECT_EQ(overlay().bounds().Bottom(), strip.Bottom());
    }
    // The two added lines may fit the height there was, so the strip need not grow, but it must
    // not shrink.
    EXPECT_GE(overlay().bounds().height, strip.height);
  }
}

TEST_F(StyledCueTest, DraggingByTheStyledLettersMovesTheStrip) {
  overlay().SetCueStyle(Bold4pxWhiteOnBox());
  overlay().ShowCue("Hello");
  const Rect before = overlay().bounds();
  const Rect letters = overlay().Cue.bounds();
  const ui::Point grabbed{letters.left + 400, letters.top + letters.height / 2};
  backend.Press(overlay(), grabbed);
  EXPECT_TRUE(overlay().LabelDragging);
  // The strip moves by the pointer's offset from the grabbed point, so 30 right and 20 up shift it
  // by exactly that, not to the pointer itself.
  backend.Move(overlay(), {grabbed.x + 30, grabbed.y - 20});
  EXPECT_EQ(overlay().bounds().left, before.left + 30);
  EXPECT_EQ(overlay().bounds().top, before.top - 20);
  backend.Release(overlay(), grabbed);
  EXPECT_FALSE(overlay().LabelDragging);
}

}  // namespace
