// The program as a whole on the headless backend: its windows, a run from
// start to close, and the windows' end.
#include "shell/program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "overlay/form2.h"
#include "panel/form1.h"
#include "playback/playback.h"
#include "shell/form3.h"
#include "shell/splas.h"
#include "ui/headless/headless_backend.h"

namespace {

using Names = std::vector<std::string>;

// Drives the program through complete runs without a display. Run() calls back into the test at
// two points: while_modal for each modal window and loop_body for the event loop, and there the
// tests close windows, hand scripts over and note the state. The expectations mostly come after
// Run() returns, on the values noted. Local variables captured by these hooks must therefore
// outlive the run.
class ProgramTest : public ::testing::Test {
 protected:
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  // Held in an optional so that a test can destroy the program with reset() while app and backend
  // are still there to be inspected.
  std::optional<telvora::Program> program{std::in_place, app, ui::Bitmap{}};

  Names FormNames() const {
    Names names;
    for (const ui::Form* form : app.forms()) names.push_back(form->name());
    return names;
  }
};

TEST_F(ProgramTest, CreatesTheWindowsInOrderWithTheOverlayAsMainWindow) {
  EXPECT_EQ(FormNames(), (Names{"Form2", "Form1", "Splas", "Form3"}));
  ui::Form* const overlay = &program->overlay();
  EXPECT_EQ(app.main_form(), overlay);
  EXPECT_EQ(app.forms(), (std::vector<ui::Form*>{overlay, &program->panel(), &program->splash(),
                                                 &program->exit_box()}));
  EXPECT_EQ(app.title(), "Telvora");
  EXPECT_EQ(overlay->caption(), "Telvora");
  for (const ui::Form* form : app.forms()) EXPECT_FALSE(form->visible()) << form->name();
}

TEST_F(ProgramTest, RunsFromTheSplashToTheExitBoxAndEndsWhenTheOverlayCloses) {
  Names modal_forms;
  Names visible_in_loop;
  // Called for the splash first and later for the exit box; closing each form lets the run go on.
  backend.while_modal = [&](ui::Form& f) {
    modal_forms.push_back(f.name());
    f.Close();
  };
  backend.loop_body = [&] {
    for (const ui::Form* form : app.forms()) {
      if (form->visible()) visible_in_loop.push_back(form->name());
    }
    // The overlay is the main window, so closing it ends the loop and leads to the exit box.
    program->overlay().Close();
  };
  program->Run();
  EXPECT_EQ(modal_forms, (Names{"Splas", "Form3"}));
  EXPECT_EQ(visible_in_loop, (Names{"Form2", "Form1"}));
  EXPECT_TRUE(app.terminated());
}

TEST_F(ProgramTest, DestroysTheWindowsInReverseOrderAndRemovesTheHook) {
  Names destroyed;
  for (ui::Form* form : app.forms()) {
    // Wraps the handler instead of replacing it: own takes the old one before the assignment, so
    // the form's own clean-up still runs after its name is noted.
    form->OnDestroy = [&destroyed, form, own = form->OnDestroy] {
      destroyed.push_back(form->name());
      if (own) own();
    };
  }
  program->Run();
  // Destroys the windows here, while the vector their handlers write to still exists. Left to the
  // fixture, this would happen after the test's locals are gone.
  program.reset();
  EXPECT_EQ(destroyed, (Names{"Form3", "Splas", "Form1", "Form2"}));
  EXPECT_TRUE(app.forms().empty());
  EXPECT_EQ(backend.hooks_removed, backend.hooks_installed);
}

// Two scripts in a folder of their own, removed at the end.
class TwoScripts {
 public:
  TwoScripts() {
    // A fresh folder each run (mkdtemp is not on Windows).
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("telvora-handoff-" + std::to_string(std::random_device{}()));
    // On failure a and b stay empty, which the tests check first. The folder is remembered only
    // once it has been created, so the destructor cannot remove one that this object did not make.
    if (!std::filesystem::create_directory(folder, failed)) return;
    folder_ = folder;
    a = Write("a.srt", "First");
    b = Write("b.srt", "Second");
  }
  ~TwoScripts() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  // A copy would own the same folder, and the first of the two destroyed would delete the scripts
  // under the other.
  TwoScripts(const TwoScripts&) = delete;
  TwoScripts& operator=(const TwoScripts&) = delete;

  std::string a;
  std::string b;

 private:
  std::string Write(const std::string& name, const std::string& cue) {
    const std::filesystem::path path = folder_ / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path) << "1\n00:00:01,000 --> 00:00:02,000\n" << cue << "\n";
    return path.string();
  }
  std::filesystem::path folder_;
};

// A later copy's request reaches the running one as Program::TakeHandOff.
class HandOffTest : public ProgramTest {
 protected:
  TwoScripts scripts;
};

TEST_F(HandOffTest, AScriptHandedOverDuringTheSplashOpensOnceTheStartUpIsThrough) {
  ASSERT_FALSE(scripts.a.empty());
  // A start value other than "" makes the test fail if the splash never appears.
  std::string held_during_splash = "(splash not shown)";
  backend.while_modal = [&](ui::Form& form) {
    if (&form != &program->splash()) return;
    program->TakeHandOff(scripts.a);
    // The second request replaces the first: nothing is open during the splash, and only b is held
    // once the loop runs.
    program->TakeHandOff(scripts.b);
    held_during_splash = program->playback().script_path();
  };
  std::string held_in_loop;
  backend.loop_body = [&] {
    held_in_loop = program->playback().script_path();
    app.Terminate();
  };
  program->Run();
  EXPECT_EQ(held_during_splash, "");
  EXPECT_EQ(held_in_loop, scripts.b) << "the latest one, once the panel is up";
}

TEST_F(HandOffTest, OpensAsADropWouldAndWithoutAScriptBringsThePanelBack) {
  ASSERT_FALSE(scripts.a.empty());
  struct Step {
    std::string held;
    bool panel_visible;
  };
  std::vector<Step> steps;
  backend.loop_body = [&] {
    telvora::Playback& playback = program->playback();
    // Notes the state right after a hand-off, so that each step can be checked once the run is
    // over.
    const auto note = [&] { steps.push_back({playback.script_path(), program->panel().visible()}); };
    program->TakeHandOff(scripts.a);
    note();
    // Hidden first, so that the panel can be visible in the next step only if the empty hand-off
    // showed it.
    program->panel().Hide();
    program->TakeHandOff("");
    note();
    // Playing: Open is not available, so a script handed over is not opened.
    playback.PressPlay();
    program->TakeHandOff(scripts.b);
    note();
    playback.PressStop();
    // The same script that was refused during playback opens now, which shows that playing was the
    // reason.
    program->TakeHandOff(scripts.b);
    note();
    app.Terminate();
  };
  program->Run();
  // Stops before the indexing below if the loop body did not note all four steps.
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].held, scripts.a);
  EXPECT_TRUE(steps[1].panel_visible) << "brought back without a script";
  EXPECT_EQ(steps[1].held, scripts.a);
  EXPECT_EQ(steps[2].held, scripts.a) << "not opened while playing";
  EXPECT_EQ(steps[3].held, scripts.b);
}

TEST_F(HandOffTest, NothingOpensOrShowsOnceTheProgramIsClosing) {
  ASSERT_FALSE(scripts.a.empty());
  bool panel_shown_while_closing = false;
  std::string held_while_closing = "(exit box not shown)";
  backend.while_modal = [&](ui::Form& form) {
    if (&form != &program->exit_box()) return;
    // Both kinds of request are tried, with a script and without, before the state is read.
    program->TakeHandOff(scripts.a);
    program->TakeHandOff("");
    held_while_closing = program->playback().script_path();
    panel_shown_while_closing = program->panel().visible();
  };
  backend.loop_body = [&] { program->overlay().Close(); };
  program->Run();
  EXPECT_EQ(held_while_closing, "");
  EXPECT_FALSE(panel_shown_while_closing);
}

}  // namespace
