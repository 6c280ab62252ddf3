// Popup menus: what the backend is given, what runs when an entry is chosen,
// and the right click that opens a form's menu.
#include "ui/popup_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/headless/headless_backend.h"
#include "ui/label.h"

namespace ui {
namespace {

using Kind = MenuEntry::Kind;

// Follows a popup menu from its building to the action it runs. Entries turns the menu into the
// numbered list a backend shows, the headless backend answers Show with a choice queued
// beforehand, and the chosen number leads back to the action. Each sample action writes its name
// to ran, which is how the tests tell what was run. The last test starts one step earlier, at the
// right click that makes a form ask for its menu.
class PopupMenuTest : public ::testing::Test {
 protected:
  headless::HeadlessBackend backend;
  Application app{backend};
  std::vector<std::string> ran;

  // "Open", "Encoding" > ("A", "B" checked, "C" greyed), separator, "Keys".
  PopupMenu Sample() {
    PopupMenu encodings;
    // Without a third argument an entry is enabled and unchecked. The actions capture the fixture,
    // so a sample menu must not be used after its test has ended.
    encodings.Add("A", [this] { ran.push_back("A"); })
        .Add("B", [this] { ran.push_back("B"); }, {true, true})
        .Add("C", [this] { ran.push_back("C"); }, {false, false});
    PopupMenu menu;
    menu.Add("Open", [this] { ran.push_back("Open"); })
        .AddSubmenu("Encoding", std::move(encodings))
        .AddSeparator()
        .Add("Keys", [this] { ran.push_back("Keys"); });
    return menu;
  }
};

TEST_F(PopupMenuTest, EntriesNumberTheCommandsInListingOrder) {
  const std::vector<MenuEntry> entries = Sample().Entries();
  // The checks below index into the list, so a wrong size has to end the test here.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].kind, Kind::kCommand);
  EXPECT_EQ(entries[0].text, "Open");
  EXPECT_EQ(entries[0].id, 1u);
  EXPECT_EQ(entries[1].kind, Kind::kSubmenu);
  EXPECT_EQ(entries[1].text, "Encoding");
  // Numbers start at 1 and go to commands only; submenus and separators carry 0.
  EXPECT_EQ(entries[1].id, 0u);
  ASSERT_EQ(entries[1].entries.size(), 3u);
  struct Expected {
    const char* text;
    uint32_t id;
    bool checked;
    bool enabled;
  };
  // The submenu's commands are numbered before the entries that follow it, and a greyed one uses
  // up a number too. That leaves 5 for Keys.
  const Expected sub[] = {{"A", 2, false, true}, {"B", 3, true, true}, {"C", 4, false, false}};
  for (size_t i = 0; i < 3; ++i) {
    const MenuEntry& e = entries[1].entries[i];
    EXPECT_EQ(e.kind, Kind::kCommand);
    EXPECT_EQ(e.text, sub[i].text);
    EXPECT_EQ(e.id, sub[i].id);
    EXPECT_EQ(e.checked, sub[i].checked);
    EXPECT_EQ(e.enabled, sub[i].enabled);
  }
  EXPECT_EQ(entries[2].kind, Kind::kSeparator);
  EXPECT_EQ(entries[2].id, 0u);
  EXPECT_EQ(entries[3].text, "Keys");
  EXPECT_EQ(entries[3].id, 5u);
  EXPECT_TRUE(PopupMenu().empty());
  EXPECT_FALSE(Sample().empty());
}

TEST_F(PopupMenuTest, ShowRunsTheChosenEntrysActionOnly) {
  struct Case {
    std::vector<std::string> path;  // empty: dismissed
    std::vector<std::string> ran;
  };
  const std::vector<Case> cases = {
      {{"Open"}, {"Open"}},
      {{"Encoding", "B"}, {"B"}},
      {{"Keys"}, {"Keys"}},
      {{}, {}},
      {{"Encoding", "C"}, {}},  // greyed
      {{"Encoding"}, {}},       // a submenu is no command
      {{"Nothing"}, {}},
  };
  const PopupMenu menu = Sample();
  for (const Case& c : cases) {
    ran.clear();
    // The backend needs its answer before Show is called: the path of texts from the top menu down
    // to the chosen entry.
    backend.popup_menu_choices.push_back(c.path);
    menu.Show(app, {300, 200}, nullptr);
    EXPECT_EQ(ran, c.ran) << (c.path.empty() ? "dismissed" : c.path.back());
  }
  // Every Show reached the backend, including those that ran nothing.
  ASSERT_EQ(backend.popup_menus.size(), cases.size());
  EXPECT_EQ(backend.popup_menus.back().at, (Point{300, 200}));
  // Not even a number the menu never gave runs anything.
  EXPECT_EQ(menu.ActionFor(0), nullptr);
  // C was added with an action and holds number 4, but being greyed it yields none.
  EXPECT_EQ(menu.ActionFor(4), nullptr);  // greyed
  EXPECT_EQ(menu.ActionFor(6), nullptr);
  EXPECT_NE(menu.ActionFor(5), nullptr);
}

TEST_F(PopupMenuTest, AFailureInTheChosenActionIsReportedAndTheRunGoesOn) {
  PopupMenu menu;
  menu.Add("Fails", [] { throw base::Failure("Cannot open file x.srt"); });
  backend.popup_menu_choices.push_back({"Fails"});
  menu.Show(app, {0, 0}, nullptr);
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  // The exception must not leave Show: its text ends up in a message box, with a full stop added.
  EXPECT_EQ(backend.message_boxes[0].text, "Cannot open file x.srt.");
}

TEST_F(PopupMenuTest, RightReleaseOverTheFormOrAControlAsksForItsMenu) {
  Form form(app, "Form1", {200, 100});
  // A position away from the origin makes form and screen coordinates differ, so that a mix-up
  // would show in the points asked for.
  form.SetBounds({50, 60, 200, 100});
  form.Show();
  Label label(form, "Label1", {10, 10, 50, 20}, "x");
  std::vector<Point> asked;
  form.OnContextMenu = [&](Point at) { asked.push_back(at); };
  int label_ups = 0;
  label.OnMouseUp = [&](MouseButton, Point) { ++label_ups; };

  // This point lies on the label, which covers x 10 to 59 and y 10 to 29.
  backend.Press(form, {20, 15}, MouseButton::kRight);
  EXPECT_TRUE(asked.empty()) << "the release opens it, not the press";
  backend.Release(form, {20, 15}, MouseButton::kRight);
  backend.Press(form, {150, 80}, MouseButton::kRight);
  backend.Release(form, {150, 80}, MouseButton::kRight);
  backend.Click(form, {150, 80});  // the left button: no menu
  // The caption area (a drag handle) has the same menu.
  form.OnHitTest = [](Point p) { return p.y >= 90 ? HitResult::kCaption : HitResult::kClient; };
  backend.Press(form, {100, 95}, MouseButton::kRight);
  backend.Release(form, {100, 95}, MouseButton::kRight);
  // Screen coordinates, the form's corner (50, 60) added to each release: (20, 15) gives (70, 75),
  // (150, 80) gives (200, 140) and (100, 95) gives (150, 155).
  EXPECT_EQ(asked, (std::vector<Point>{{70, 75}, {200, 140}, {150, 155}}));
  EXPECT_EQ(label_ups, 1) << "the control still gets its release";
}

}  // namespace
}  // namespace ui
