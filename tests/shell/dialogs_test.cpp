// The splash and the exit box: their links, their buttons, and what the
// exit box hides and draws.
#include <gtest/gtest.h>
#include <telvora_version.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "overlay/form2.h"
#include "panel/form1.h"
#include "resources/pictures.h"
#include "shell/form3.h"
#include "shell/program.h"
#include "shell/splas.h"
#include "ui/headless/headless_backend.h"

namespace {

using ui::Point;
using ui::headless::DrawOp;

// Builds a whole telvora::Program on the headless backend and checks its dialogs through what that
// backend records. Clicks, usually at the centre that Inside computes, come out as entries in
// shell_opened or as a closed modal window. Drawing comes back as a list of DrawOp in painting
// order. GoogleTest makes a fresh fixture for each test, so nothing recorded in one reaches
// another.
class DialogsTest : public ::testing::Test {
 protected:
  // The declaration order matters: app is built on backend, program on app, and the references
  // below point into program. Destruction runs the other way, so program goes while app and
  // backend still exist.
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  telvora::Program program{app, telvora::Picture(telvora::PictureId::kSplash)};
  telvora::TForm2& overlay = program.overlay();
  telvora::TForm1& panel = program.panel();
  telvora::TSplas& splash = program.splash();
  telvora::TForm3& exit_box = program.exit_box();

  // Integer halves keep the point inside the box: bounds of {0, 0, 456, 361} give (228, 180).
  static Point Inside(const ui::Control& c) {
    return {c.bounds().left + c.bounds().width / 2, c.bounds().top + c.bounds().height / 2};
  }
};

TEST_F(DialogsTest, LinksOpenTheirExactTargets) {
  const struct {
    const char* what;
    ui::Form& form;
    const ui::Control& link;
    const char* target;
  } links[] = {
      {"splash web page", splash, splash.SpeedButton2, "https://telvora.example.org/"},
      {"exit box e-mail", exit_box, exit_box.Label8, "mailto:telvora@example.org"},
      {"exit box web page", exit_box, exit_box.Label9, "https://telvora.example.org/"},
  };
  for (const auto& link : links) {
    // The splash and the exit box share a web address, and the list keeps earlier entries. Without
    // the clear, a later case would be compared with more than its own click.
    backend.shell_opened.clear();
    backend.Click(link.form, Inside(link.link));
    EXPECT_EQ(backend.shell_opened, (std::vector<std::string>{link.target})) << link.what;
  }
}

TEST_F(DialogsTest, ClickingElsewhereOpensNothing) {
  backend.Click(splash, {200, 200});
  backend.Click(exit_box, Inside(exit_box.Label6));
  backend.Click(exit_box, Inside(exit_box.Label7));
  EXPECT_TRUE(backend.shell_opened.empty());
}

TEST_F(DialogsTest, CloseAndOkButtonsEndTheirModalWindow) {
  const struct {
    ui::Form& form;
    const ui::Control& button;
  } cases[] = {{splash, splash.SpeedButton1}, {exit_box, exit_box.BitBtn1}};
  for (const auto& c : cases) {
    int close_requests = 0;
    c.form.OnClose = [&] { ++close_requests; };
    // The hook runs while ShowModal is in progress, so the click reaches the button while its
    // window is modal.
    backend.while_modal = [&](ui::Form& f) { backend.Click(f, Inside(c.button)); };
    c.form.ShowModal();
    EXPECT_EQ(close_requests, 1) << c.form.name();
    EXPECT_FALSE(c.form.visible()) << c.form.name();
  }
}

TEST_F(DialogsTest, ExitBoxHidesEveryOtherWindowWhenActivated) {
  for (ui::Form* form : {static_cast<ui::Form*>(&overlay), static_cast<ui::Form*>(&panel),
                         static_cast<ui::Form*>(&splash)}) {
    form->OnActivate = nullptr;  // only their visibility matters here
    form->Show();
  }
  // Unlike the three windows above, the exit box keeps its OnActivate handler, whose effect is
  // checked below.
  exit_box.Show();
  EXPECT_FALSE(overlay.visible());
  EXPECT_FALSE(panel.visible());
  EXPECT_FALSE(splash.visible());
  EXPECT_TRUE(exit_box.visible());
}

TEST_F(DialogsTest, ExitBoxRulesItsTitleAndFramesTheUpperHalfOverTheText) {
  const std::vector<DrawOp> ops = backend.Draw(exit_box);
  // Gives the index of the first match, or ops.size() if there is none. A lower index was painted
  // earlier, so the higher one lies on top where two overlap.
  auto first = [&](auto predicate) {
    return std::find_if(ops.begin(), ops.end(), predicate) - ops.begin();
  };
  auto text_at = [&](const std::string& text) {
    return first([&](const DrawOp& op) { return op.kind == DrawOp::Kind::kText && op.text == text; });
  };
  const auto title_background = first([&](const DrawOp& op) {
    return op.kind == DrawOp::Kind::kFill && op.box == exit_box.Label1.bounds();
  });
  const auto title = text_at("Telvora");
  const auto rule = text_at(std::string(19, '_'));
  const auto tagline = text_at("Subtitles projector");
  const auto credit = text_at("(c) 2026 Telvora team");
  const auto lower_frame = first([&](const DrawOp& op) {
    return op.kind == DrawOp::Kind::kLine && op.box.left == 2 && op.box.top == 2;
  });
  // An index below ops.size() proves that the frame line was drawn. The credit check at the end
  // then proves the same for the credit, since its index must be lower still.
  ASSERT_LT(lower_frame, static_cast<std::ptrdiff_t>(ops.size()));
  EXPECT_LT(title_background, title);
  EXPECT_LT(title, tagline);
  EXPECT_LT(tagline, rule) << "the rule is drawn over the tagline's background";
  EXPECT_LT(credit, lower_frame) << "the inner frame lies over the text";
}

// The release without its fix number, as the build names it: "Version 1.0"
// for every 1.0.x.
TEST_F(DialogsTest, ExitBoxShowsTheBuildsVersion) {
  EXPECT_EQ(exit_box.Label4.text(), TELVORA_VERSION_LABEL);
  const std::string version = TELVORA_VERSION;
  // With a version of "1.0.3", rfind finds the last dot at index 3 and substr keeps "1.0", so the
  // label must read "Version 1.0".
  EXPECT_EQ(exit_box.Label4.text(), "Version " + version.substr(0, version.rfind('.')));
}

TEST_F(DialogsTest, SplashPictureFillsTheSplashExactly) {
  const std::vector<DrawOp> ops = backend.Draw(splash);
  ASSERT_FALSE(ops.empty());
  const auto bitmap = std::find_if(ops.begin(), ops.end(),
                                   [](const DrawOp& op) { return op.kind == DrawOp::Kind::kBitmap; });
  ASSERT_NE(bitmap, ops.end());
  EXPECT_EQ(bitmap->box, (ui::Rect{0, 0, 456, 361}));
  // Centred in 1024 by 768: left is 568 / 2 = 284, and top is 407 / 2 = 203, rounded down.
  EXPECT_EQ(splash.bounds(), (ui::Rect{(1024 - 456) / 2, (768 - 361) / 2, 456, 361}));
}

}  // namespace
