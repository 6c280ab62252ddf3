// Failed system calls become the program's failure with the system's reason:
// the text helper, and creation calls refused by the system.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/ui/win32/win32_test_support.h"
#include "base/failure.h"
#include "ui/form.h"
#include "ui/win32/message_window.h"
#include "ui/win32/system_failure.h"

namespace {

using ui::win32::SystemMessage;

TEST(SystemMessageTest, GivesTheSystemsTextWithoutTheLineBreak) {
  for (DWORD code : {DWORD{ERROR_FILE_NOT_FOUND}, DWORD{ERROR_ACCESS_DENIED},
                     DWORD{ERROR_INVALID_WINDOW_HANDLE}}) {
    SCOPED_TRACE(code);
    const std::string text = SystemMessage(code);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("System error"), std::string::npos);
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), '\r');
    EXPECT_NE(text.back(), ' ');
  }
  // Two codes must give two texts; one fixed sentence would pass the checks in the loop.
  EXPECT_NE(SystemMessage(ERROR_FILE_NOT_FOUND), SystemMessage(ERROR_ACCESS_DENIED));
}

TEST(SystemMessageTest, CodeWithoutTextIsNamedByNumber) {
  // 0x2000FFFF is 536870912 + 65535 = 536936447, written in decimal. Windows keeps bit 29 for
  // codes defined by applications, so the system has no text for it.
  EXPECT_EQ(SystemMessage(0x2000FFFF), "System error 536936447");
}

TEST(SystemMessageTest, RaiseLastErrorNamesWhatFailedAndWhy) {
  // The reason is taken from the thread's last error, so it is set immediately before the call,
  // with nothing in between to change it.
  SetLastError(ERROR_ACCESS_DENIED);
  try {
    ui::win32::RaiseLastError("Cannot do it");
  } catch (const base::Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "Cannot do it: " + SystemMessage(ERROR_ACCESS_DENIED));
    // The expected failure ends the test here; the line after the catch is reached only if nothing
    // was raised.
    return;
  }
  ADD_FAILURE() << "no failure raised";
}

// A target that must never get a message (its window is never made).
struct Unused : ui::win32::MessageTarget {
  LRESULT HandleMessage(HWND window, UINT message, WPARAM w, LPARAM l) override {
    return DefWindowProcA(window, message, w, l);
  }
};

// The failure's text, or "" when nothing was raised.
template <typename Call>
std::string FailureOf(Call call) {
  // Only base::Failure is caught. Another kind of exception passes through and fails the test that
  // made the call.
  try {
    call();
  } catch (const base::Failure& failure) {
    return failure.what();
  }
  return "";
}

class CreationFailureTest : public win32_test::BackendTest {};

TEST_F(CreationFailureTest, RefusedWindowsRaiseTheFailureWithTheSystemsReason) {
  Unused target;
  const std::string registered = "TelvoraTestTarget";
  // The class has to be registered for the second case, so that the parent is what the system
  // refuses and not the class name.
  ui::win32::RegisterTargetClass(registered, 0);
  const struct {
    const char* name;
    std::string class_name;
    HWND parent;
    std::string expected_start;
  } cases[] = {
      {"class never registered", "TelvoraNoSuchClass", nullptr,
       "Cannot create window TelvoraNoSuchClass: "},
      {"parent that is no window", registered, reinterpret_cast<HWND>(0x7FF0),
       "Cannot create window " + registered + ": " + SystemMessage(ERROR_INVALID_WINDOW_HANDLE)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = FailureOf([&] {
      ui::win32::CreateTargetWindow(target, c.class_name, "", {0, WS_POPUP, {0, 0, 10, 10}, c.parent});
    });
    // Only the beginning is compared. The first case leaves the system's reason open, while the
    // second includes it in full.
    EXPECT_EQ(text.substr(0, c.expected_start.size()), c.expected_start) << text;
    EXPECT_GT(text.size(), c.expected_start.size() - 1);
  }
}

TEST_F(CreationFailureTest, FormWhoseClassCannotBeRegisteredIsNeverHalfMade) {
  // Window class names end at 255 characters.
  const std::string name(300, 'x');
  // If the form were made after all, it would be destroyed at the end of the lambda and the text
  // would be "", which fails the next check.
  const std::string text = FailureOf([&] { ui::Form form(app, name, {10, 10}); });
  // Searching backwards from position 0 can match only at the very start. The class name is the
  // form's name with a "T" in front, hence "Tx".
  EXPECT_EQ(text.rfind("Cannot register window class Tx", 0), 0u) << text;
  // The 2 stands for the ": " after the 300-character name, so a longer text means that a reason
  // follows it.
  EXPECT_GT(text.size(), std::string("Cannot register window class T").size() + name.size() + 2);
  // A constructor that throws gets no destructor call for its object, so the form must not stay
  // listed in the application or be left as its main form.
  EXPECT_TRUE(app.forms().empty());
  EXPECT_EQ(app.main_form(), nullptr);
  // The application goes on making forms.
  ui::Form after(app, "After", {10, 10});
  EXPECT_NE(ui::win32::Win32Backend::WindowOf(after), nullptr);
}

}  // namespace
