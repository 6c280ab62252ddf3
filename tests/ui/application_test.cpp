// The application's dispatch of failures and its forms.
#include "ui/application.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "ui/form.h"
#include "ui/headless/headless_backend.h"

namespace {

TEST(Dispatch, FailureStopsTheHandlerKeepsEarlierStepsAndIsReportedOnce) {
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  app.SetTitle("Telvora");
  int steps = 0;
  app.Dispatch([&] {
    ++steps;
    throw base::Failure("Cannot open file a.sub");
    ++steps;  // never reached
  });
  EXPECT_EQ(steps, 1);
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  // The report ends with a full stop that the thrown text lacks.
  EXPECT_EQ(backend.message_boxes[0].text, "Cannot open file a.sub.");
  EXPECT_EQ(backend.message_boxes[0].caption, "Telvora");
  EXPECT_EQ(backend.message_boxes[0].icon, ui::MessageIcon::kError);
}

TEST(Dispatch, ReportCancelsTheMouseCaptureFirst) {
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  ui::Form form{app, "Form1", {100, 100}};
  backend.Press(form, {5, 5});
  // Without a capture to begin with, the last check would pass for nothing.
  ASSERT_TRUE(form.mouse_captured());
  app.ReportFailure("x");
  EXPECT_FALSE(form.mouse_captured());
}

TEST(Forms, FirstFormIsTheMainFormAndClosingItEndsTheRun) {
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  ui::Form overlay{app, "Form2", {10, 10}};
  ui::Form panel{app, "Form1", {10, 10}};
  // Being made first decides, not the name or being shown first: panel is "Form1" and is the one
  // shown.
  EXPECT_EQ(app.main_form(), &overlay);
  panel.Show();
  panel.Close();  // not the main form: only hidden
  EXPECT_FALSE(panel.visible());
  EXPECT_FALSE(app.terminated());
  overlay.Close();
  EXPECT_TRUE(app.terminated());
}

TEST(Forms, ModalFormRunsItsLoopUntilClosedAndIsHiddenAfterwards) {
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  // Made first so that box is not the main form; closing box would otherwise end the run and break
  // the last check.
  ui::Form main{app, "Form2", {10, 10}};
  ui::Form box{app, "Form3", {10, 10}};
  bool seen_visible = false;
  // Runs inside ShowModal in place of a user. The state is noted here because the form is hidden
  // again by the time ShowModal returns.
  backend.while_modal = [&](ui::Form& f) {
    seen_visible = f.visible() && f.modal();
    f.Close();
  };
  box.ShowModal();
  EXPECT_TRUE(seen_visible);
  EXPECT_FALSE(box.visible());
  EXPECT_FALSE(app.terminated());
}

}  // namespace
