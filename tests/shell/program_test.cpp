// The program as a whole on the headless backend: its windows, a run from
// start to close, and the windows' end.
#include "shell/program.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "overlay/form2.h"
#include "panel/form1.h"
#include "shell/form3.h"
#include "shell/splas.h"
#include "ui/headless/headless_backend.h"

namespace {

using Names = std::vector<std::string>;

class ProgramTest : public ::testing::Test {
 protected:
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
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
  backend.while_modal = [&](ui::Form& f) {
    modal_forms.push_back(f.name());
    f.Close();
  };
  backend.loop_body = [&] {
    for (const ui::Form* form : app.forms()) {
      if (form->visible()) visible_in_loop.push_back(form->name());
    }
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
    form->OnDestroy = [&destroyed, form, own = form->OnDestroy] {
      destroyed.push_back(form->name());
      if (own) own();
    };
  }
  program->Run();
  program.reset();
  EXPECT_EQ(destroyed, (Names{"Form3", "Splas", "Form1", "Form2"}));
  EXPECT_TRUE(app.forms().empty());
  EXPECT_EQ(backend.hooks_removed, backend.hooks_installed);
}

}  // namespace
