// A form's window as the system sees it: class, styles, owner, colour key,
// topmost, region, hit testing and the messages a form answers. Wine does
// not show colour keys or regions on screen, so they are read back through
// the API.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "tests/support/win32/message_pump.h"
#include "tests/ui/win32/win32_test_support.h"
#include "ui/application.h"
#include "ui/backend.h"
#include "ui/form.h"

namespace {

using ui::Rect;
using ui::win32::Win32Backend;

// `form` is the first form created, which makes it the main form, and it stays hidden until a test
// shows it. `window` must be declared after `form`, since its initialiser asks for that form's
// handle.
class FormWindowTest : public win32_test::BackendTest {
 protected:
  ui::Form form{app, "Form2", {300, 80}};
  HWND window = Win32Backend::WindowOf(form);
};

TEST_F(FormWindowTest, IsABorderlessPopupOfClassTNameOwnedByTheApplicationWindow) {
  ASSERT_NE(window, nullptr);
  char class_name[32] = {};
  GetClassNameA(window, class_name, sizeof(class_name));
  EXPECT_STREQ(class_name, "TForm2");
  // Without this class style Windows sends a second quick press as another plain button-down,
  // never as a double click.
  EXPECT_NE(GetClassLongA(window, GCL_STYLE) & CS_DBLCLKS, 0u);
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  EXPECT_NE(style & WS_POPUP, 0);
  EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME), 0);
  // An owned window gets no taskbar button of its own; the application window stands there for all
  // forms.
  EXPECT_EQ(GetWindow(window, GW_OWNER), backend.application_window());
}

TEST_F(FormWindowTest, CaptionAndBoundsReachTheWindow) {
  form.SetCaption("Subtitles & more");
  form.SetBounds({40, 50, 320, 90});
  char text[64] = {};
  GetWindowTextA(window, text, sizeof(text));
  EXPECT_STREQ(text, "Subtitles & more");
  RECT r{};
  GetWindowRect(window, &r);
  // Bounds hold a width and height while RECT holds edges: 40 + 320 = 360 and 50 + 90 = 140.
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
            (std::vector<LONG>{40, 50, 360, 140}));
}

TEST_F(FormWindowTest, WindowMovedByTheSystemMovesTheForm) {
  // A caption drag moves the window behind the form's back.
  form.SetBounds({10, 10, 300, 80});
  // SetWindowPos tells the window about the move before it returns, so the form can be checked
  // without pumping messages. The two zeros are ignored because of SWP_NOSIZE.
  SetWindowPos(window, nullptr, 70, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(form.bounds(), (Rect{70, 90, 300, 80}));
}

TEST_F(FormWindowTest, ApplicationWindowShowsTheTitleWhileAFormIsVisible) {
  app.SetTitle("Telvora test title");
  HWND app_window = backend.application_window();
  EXPECT_FALSE(IsWindowVisible(app_window));
  form.Show();
  char text[64] = {};
  GetWindowTextA(app_window, text, sizeof(text));
  EXPECT_STREQ(text, "Telvora test title");
  EXPECT_TRUE(IsWindowVisible(app_window));
  EXPECT_TRUE(IsWindowVisible(window));
  form.Hide();
  EXPECT_FALSE(IsWindowVisible(app_window));
  EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(FormWindowTest, ColorKeyIsSetChangedAndRemoved) {
  // The second key is set over the first, so a key that could be set only once would fail here.
  const std::vector<ui::Color> keys{ui::colors::kMaroon, {1, 2, 3}};
  for (const ui::Color key : keys) {
    form.SetColorKey(key);
    COLORREF got = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window, &got, &alpha, &flags));
    EXPECT_EQ(got, RGB(key.r, key.g, key.b));
    EXPECT_EQ(flags & LWA_COLORKEY, static_cast<DWORD>(LWA_COLORKEY));
  }
  form.SetColorKey(std::nullopt);
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

TEST_F(FormWindowTest, TopmostGoesOnAndOff) {
  form.Show();
  // The last `true` checks that a form can become topmost again after it has been taken off.
  for (const bool topmost : {true, false, true}) {
    form.SetTopmost(topmost);
    EXPECT_EQ((GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, topmost);
  }
}

// Every pixel of `probe` in a window region with these rectangles is in one
// of `expected` exactly when it is in one of the region's.
void ExpectSameArea(const std::vector<RECT>& actual, const std::vector<Rect>& expected,
                    Rect probe) {
  // Areas are compared instead of lists because Windows cuts a region into rectangles of its own.
  // The overlapping pair given as {10, 10, 100, 30} and {60, 20, 100, 50} comes back as three
  // bands, split at y 20 and 40, though it covers the same pixels.
  for (int y = probe.top; y < probe.Bottom(); ++y) {
    for (int x = probe.left; x < probe.Right(); ++x) {
      bool in_actual = false;
      for (const RECT& r : actual) in_actual |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      bool in_expected = false;
      for (const Rect& r : expected) in_expected |= r.Contains({x, y});
      ASSERT_EQ(in_actual, in_expected) << "at " << x << "," << y;
    }
  }
}

std::vector<RECT> RegionRects(HRGN region) {
  // With a null buffer the call only tells how many bytes are needed; the second call fills them.
  // The data is a header followed by nCount RECTs. The region still belongs to the caller.
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<char> bytes(size);
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  GetRegionData(region, size, data);
  const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
  return {rects, rects + data->rdh.nCount};
}

TEST_F(FormWindowTest, RegionIsTheUnionOfTheRectangles) {
  const std::vector<std::vector<Rect>> cases{
      {{0, 0, 300, 80}},
      {{0, 0, 50, 20}, {100, 40, 60, 30}},             // apart
      {{10, 10, 100, 30}, {60, 20, 100, 50}},          // overlapping
      {{0, 0, 300, 10}, {0, 70, 300, 10}, {0, 0, 10, 80}},  // a frame's sides
  };
  for (const auto& rects : cases) {
    form.SetRegion(rects);
    // GetWindowRgn copies into a region that must already exist, so the test makes one and deletes
    // it itself. ERROR would mean that the window has no region.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(window, region), ERROR);
    ExpectSameArea(RegionRects(region), rects, {0, 0, 300, 80});
    DeleteObject(region);
  }
}

TEST_F(FormWindowTest, EmptyRegionHidesEverythingAndNoneRemovesIt) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // An empty list and nullopt are opposites: the list sets a region without area, so nothing
  // shows, while nullopt takes the region away.
  form.SetRegion(std::vector<Rect>{});
  EXPECT_EQ(GetWindowRgn(window, region), NULLREGION);
  form.SetRegion(std::nullopt);
  EXPECT_EQ(GetWindowRgn(window, region), ERROR);  // no region at all: the whole window
  DeleteObject(region);
}

TEST_F(FormWindowTest, HitTestAnswersCaptionOnlyWhereTheFormSaysSo) {
  form.SetBounds({100, 200, 300, 80});
  const auto hit = [&](int x, int y) {
    // WM_NCHITTEST carries screen coordinates, hence the form's origin of 100, 200 is added. The
    // handler is given points relative to the form.
    return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(100 + x, 200 + y));
  };
  EXPECT_EQ(hit(5, 5), HTCLIENT);  // no handler: all client
  form.OnHitTest = [](ui::Point p) {
    return p.y < 10 ? ui::HitResult::kCaption : ui::HitResult::kClient;
  };
  // Rows 9 and 10 lie on either side of the handler's limit, and x 299 is the last column of the
  // form.
  const std::vector<std::pair<ui::Point, LRESULT>> cases{
      {{5, 5}, HTCAPTION}, {{299, 9}, HTCAPTION}, {{5, 10}, HTCLIENT}, {{150, 79}, HTCLIENT}};
  for (const auto& [p, expected] : cases) EXPECT_EQ(hit(p.x, p.y), expected) << p.x << "," << p.y;
}

TEST_F(FormWindowTest, HitTestTakesScreenCoordinatesLeftOfTheScreenAsNegative) {
  // A form dragged partly off the left edge: the screen x is negative.
  form.SetBounds({-50, 10, 300, 80});
  ui::Point seen{};
  form.OnHitTest = [&](ui::Point p) {
    seen = p;
    return ui::HitResult::kClient;
  };
  // Each coordinate travels as 16 bits, so -40 is sent as 65496. Read with its sign it gives -40 +
  // 50 = 10; read as unsigned it would put the point at 65546.
  SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(-40, 20));
  EXPECT_EQ(seen, (ui::Point{10, 10}));
}

TEST_F(FormWindowTest, UserMessagesReachTheFormAndSystemOnesDoNot) {
  std::vector<std::vector<int64_t>> seen;
  form.OnWindowMessage = [&](uint32_t message, uint64_t w, int64_t l) {
    seen.push_back({message, static_cast<int64_t>(w), l});
  };
  SendMessageA(window, WM_USER + 7, 11, -3);
  // WM_NULL and WM_USER - 1 both lie below WM_USER, where the system's own messages are, so
  // neither may reach the handler.
  SendMessageA(window, WM_NULL, 1, 2);
  SendMessageA(window, WM_USER - 1, 1, 2);
  // A posted message waits in the queue until PumpPending hands it out, while the sent ones above
  // were handled before SendMessageA returned. Both ways must reach the form, in that order.
  PostMessageA(window, WM_APP + 2, 5, 6);
  telvora::testing::PumpPending();
  EXPECT_EQ(seen, (std::vector<std::vector<int64_t>>{{WM_USER + 7, 11, -3}, {WM_APP + 2, 5, 6}}));
}

TEST_F(FormWindowTest, EnterPressesTheDefaultButtonOnly) {
  int pressed = 0;
  form.OnDefaultKey = [&] { ++pressed; };
  // Space comes first to show that the handler answers Enter and not just any key.
  SendMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(pressed, 1);
}

TEST_F(FormWindowTest, ActivationReachesTheFormActivatedOnly) {
  ui::Form other{app, "Form1", {100, 50}};
  int form_activations = 0;
  int other_activations = 0;
  form.OnActivate = [&] { ++form_activations; };
  other.OnActivate = [&] { ++other_activations; };
  form.Show();
  other.Show();
  // Showing a form may activate it, so both counts start again from zero before the activations
  // under test.
  form_activations = other_activations = 0;
  // Windows sends WM_ACTIVATE to the window that loses activation as well as to the one that gains
  // it, so the form has to tell the two apart.
  SetActiveWindow(window);
  EXPECT_EQ(form_activations, 1);
  EXPECT_EQ(other_activations, 0);  // losing activation is no activation
  SetActiveWindow(Win32Backend::WindowOf(other));
  EXPECT_EQ(form_activations, 1);
  EXPECT_EQ(other_activations, 1);
}

TEST_F(FormWindowTest, CloseMessageHidesAnOtherFormAndEndsTheRunForTheMain) {
  ui::Form other{app, "Form1", {100, 50}};
  int closes = 0;
  other.OnClose = [&] { ++closes; };
  other.Show();
  // Left to the default handling, WM_CLOSE would destroy the window. The form has to answer it
  // itself, so that a closed form keeps its window and can be shown again.
  SendMessageA(Win32Backend::WindowOf(other), WM_CLOSE, 0, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(IsWindowVisible(Win32Backend::WindowOf(other)));
  EXPECT_TRUE(IsWindow(Win32Backend::WindowOf(other)));  // hidden, not destroyed
  EXPECT_FALSE(app.terminated());
  SendMessageA(window, WM_CLOSE, 0, 0);  // `form` is the main form (created first)
  EXPECT_TRUE(app.terminated());
}

}  // namespace

// The application lists a form only while the form has its window: not yet
// while the window is being made, no longer once it has gone.
class ListingBackend : public Win32Backend {
 public:
  // Looks the form up before calling the base class, that is, before the window is made. A form
  // listed too early would be recorded as true.
  std::unique_ptr<ui::FormPeer> CreateFormPeer(ui::Form& form) override {
    const auto& forms = form.app().forms();
    listed_while_made.push_back(std::find(forms.begin(), forms.end(), &form) != forms.end());
    return Win32Backend::CreateFormPeer(form);
  }
  std::vector<bool> listed_while_made;
};

TEST(FormListingTest, FormIsListedOnlyWhileItsWindowExists) {
  ListingBackend backend;
  ui::Application app{backend};
  // Held in an optional so that the main form can be destroyed in mid-test, while the application
  // and the other form live on.
  std::optional<ui::Form> main_form;
  main_form.emplace(app, "Form2", ui::Size{300, 80});
  ui::Form other{app, "Form1", {100, 50}};
  EXPECT_EQ(backend.listed_while_made, (std::vector<bool>{false, false}));
  // Forms are listed in the order of their creation, and the first of them is the main form.
  EXPECT_EQ(app.forms(), (std::vector<ui::Form*>{&*main_form, &other}));
  EXPECT_EQ(app.main_form(), &*main_form);
  for (const ui::Form* form : app.forms()) EXPECT_NE(Win32Backend::WindowOf(*form), nullptr);

  // Gone with its window: the taskbar button goes with the last form shown.
  main_form->Show();
  ASSERT_TRUE(IsWindowVisible(backend.application_window()));
  main_form.reset();
  EXPECT_EQ(app.forms(), (std::vector<ui::Form*>{&other}));
  // The remaining form does not move up to become the main form; there is simply none any more.
  EXPECT_EQ(app.main_form(), nullptr);
  // `other` was never shown, so no visible form remains to keep the application window up.
  EXPECT_FALSE(IsWindowVisible(backend.application_window()))
      << "no form is left to show, so neither is the taskbar button";
}
