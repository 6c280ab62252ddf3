// The Linux program started a second time while it runs, as a file manager's
// "Open with" does: the second start hands its script to the running copy
// and ends. A copy that was killed leaves a lock and a socket file behind;
// the next start takes them over and runs normally. Real processes of
// bin/telvora, in a runtime folder of the test's own.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shell/qt/x_probe.h"

extern char** environ;

namespace qt_test {
namespace {

// A bound only: a program starts slowly on a busy machine.
constexpr int kEndsWithinMs = 60000;
constexpr ui::Size kSplashSize{456, 361};

// A program started with its own runtime folder; killed if still running.
class Child {
 public:
  Child(const std::string& runtime_folder, const std::vector<std::string>& arguments,
        const std::string& current_folder = {}) {
    std::vector<std::string> words{TELVORA_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The settings file in the same folder: nothing of the user's is read
    // or written.
    std::vector<std::string> variables{"XDG_RUNTIME_DIR=" + runtime_folder,
                                       "XDG_CONFIG_HOME=" + runtime_folder};
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string text(*variable);
      if (text.rfind("XDG_RUNTIME_DIR=", 0) != 0 && text.rfind("XDG_CONFIG_HOME=", 0) != 0) {
        variables.push_back(text);
      }
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    // The current folder is the child's: changed here for the spawn only.
    const std::filesystem::path own = std::filesystem::current_path();
    if (!current_folder.empty()) std::filesystem::current_path(current_folder);
    if (posix_spawn(&pid_, TELVORA_PROGRAM, nullptr, nullptr, argv.data(), envp.data()) != 0) {
      pid_ = -1;
    }
    std::filesystem::current_path(own);
  }
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // The exit code once it has ended by itself, or nullopt.
  std::optional<int> ExitCode() {
    std::optional<int> code;
    PumpUntil([&] {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
      pid_ = -1;
      code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return true;
    }, kEndsWithinMs);
    return code;
  }

 private:
  pid_t pid_ = -1;
};

// What xdotool prints, one window id a line.
std::vector<unsigned long> Windows(const std::string& search) {
  std::vector<unsigned long> ids;
  FILE* out = popen(("xdotool search " + search + " 2>/dev/null").c_str(), "r");
  if (out == nullptr) return ids;
  char line[64];
  while (std::fgets(line, sizeof line, out) != nullptr) ids.push_back(std::strtoul(line, nullptr, 10));
  pclose(out);
  return ids;
}

std::vector<unsigned long> VisibleWindows(pid_t pid) {
  return Windows("--onlyvisible --pid " + std::to_string(pid) + " --name '^Telvora$'");
}

ui::Rect GeometryOf(Display* display, unsigned long window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return {};
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

class SingleCopyLinuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char runtime[] = "/tmp/telvora-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    runtime_folder = runtime;
    char scripts[] = "/tmp/telvora-scripts-XXXXXX";
    ASSERT_NE(mkdtemp(scripts), nullptr);
    script_folder = scripts;
    first_script = script_folder + "/first.srt";
    std::ofstream(first_script) << "1\n00:00:01,000 --> 00:00:04,000\nI\n";
    std::ofstream(script_folder + "/handed over.srt")
        << "1\n00:00:01,000 --> 00:00:04,000\nHanded to the running copy, a long line\n";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(runtime_folder, ignored);
    std::filesystem::remove_all(script_folder, ignored);
  }

  // The splash of a program: its window of the splash's size.
  std::optional<ui::Rect> SplashOf(const Child& child) {
    for (const unsigned long window : VisibleWindows(child.pid())) {
      const ui::Rect bounds = GeometryOf(x.get(), window);
      if (bounds.width == kSplashSize.width && bounds.height == kSplashSize.height) return bounds;
    }
    return std::nullopt;
  }

  // Waits for the splash and presses its Close button; true once the panel
  // and the overlay are up.
  bool PastTheSplash(const Child& child) {
    std::optional<ui::Rect> splash;
    if (!PumpUntil([&] { return (splash = SplashOf(child)).has_value(); }, 20000)) return false;
    // The splash's Close button: 65 x 22 at 8, 336.
    if (!Xdotool("mousemove --sync " + std::to_string(splash->left + 40) + " " +
                 std::to_string(splash->top + 347) + " click 1")) {
      return false;
    }
    return PumpUntil([&] {
      return !SplashOf(child).has_value() && VisibleWindows(child.pid()).size() == 2;
    }, 10000);
  }

  // The overlay: the wider of the two windows.
  unsigned long OverlayOf(const Child& child) {
    unsigned long overlay = 0;
    int width = 0;
    for (const unsigned long window : VisibleWindows(child.pid())) {
      const ui::Rect bounds = GeometryOf(x.get(), window);
      if (bounds.width > width) {
        width = bounds.width;
        overlay = window;
      }
    }
    return overlay;
  }

  // Play, then on to the first cue, by the hot keys; the overlay's shape
  // (its letters) once it has settled on the cue.
  int64_t PlayToFirstCueShape(const Child& child) {
    const unsigned long overlay = OverlayOf(child);
    if (overlay == 0) return -1;
    const int64_t banner = AreaOf(ShapeOf(x.get(), overlay));
    if (!Xdotool("key Return") || !Xdotool("key Right")) return -1;
    int64_t area = banner;
    PumpUntil([&] {
      area = AreaOf(ShapeOf(x.get(), overlay));
      return area != banner;
    }, 5000);
    PumpFor(300);
    return AreaOf(ShapeOf(x.get(), overlay));
  }

  XConnection x;
  std::string runtime_folder;
  std::string script_folder;
  std::string first_script;
};

TEST_F(SingleCopyLinuxTest, ASecondStartHandsOverItsScriptAndAKilledCopyLeavesNothingInTheWay) {
  int64_t handed_over_shape = 0;
  {
    Child first(runtime_folder, {first_script});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(PastTheSplash(first)) << "the first copy did not start";

    // From the script's own folder, by a relative name: the running copy
    // works in another folder.
    Child second(runtime_folder, {"handed over.srt"}, script_folder);
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.ExitCode(), std::optional<int>(0));
    EXPECT_EQ(VisibleWindows(first.pid()).size(), 2u) << "one panel, one overlay";
    EXPECT_EQ(Windows("--onlyvisible --name '^Telvora$'").size(), 2u) << "on the whole screen";

    // A start without a script ends too; the script handed over stays.
    Child third(runtime_folder, {});
    ASSERT_TRUE(third.started());
    EXPECT_EQ(third.ExitCode(), std::optional<int>(0));

    handed_over_shape = PlayToFirstCueShape(first);
    first.Kill();
  }
  // The killed copy's lock and socket file are still there; the next start
  // runs normally. Started with the script handed over before, it shows the
  // same letters the first copy showed.
  ASSERT_TRUE(std::filesystem::exists(runtime_folder + "/telvora.socket"));
  Child next(runtime_folder, {script_folder + "/handed over.srt"});
  ASSERT_TRUE(next.started());
  ASSERT_TRUE(PastTheSplash(next)) << "a start after a killed copy did not run";
  EXPECT_EQ(PlayToFirstCueShape(next), handed_over_shape);
  next.Kill();

  // And a copy with the first script shows other letters: the comparison
  // tells the scripts apart.
  Child other(runtime_folder, {first_script});
  ASSERT_TRUE(other.started());
  ASSERT_TRUE(PastTheSplash(other));
  EXPECT_NE(PlayToFirstCueShape(other), handed_over_shape);
}

// Where the user dragged the strip is where the next start puts it: two
// real runs of the program with one settings file.
TEST_F(SingleCopyLinuxTest, TheStripDraggedInOneRunIsWhereTheNextRunPutsIt) {
  const std::string settings = runtime_folder + "/mine/telvora.ini";
  ui::Rect dropped;
  {
    Child first(runtime_folder, {"--settings", settings});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(PastTheSplash(first));
    const unsigned long overlay = OverlayOf(first);
    const ui::Rect before = GeometryOf(x.get(), overlay);
    // A letter of the idle banner: the strip is see-through between them.
    ui::Rect letter{};
    for (const ui::Rect& r : ShapeOf(x.get(), overlay)) {
      if (r.width * r.height > letter.width * letter.height) letter = r;
    }
    ASSERT_GT(letter.width, 0);
    const int grab_x = before.left + letter.left + letter.width / 2;
    const int grab_y = before.top + letter.top + letter.height / 2;
    ASSERT_TRUE(Xdotool("mousemove --sync " + std::to_string(grab_x) + " " +
                        std::to_string(grab_y) + " mousedown 1"));
    ASSERT_TRUE(Xdotool("mousemove --sync " + std::to_string(grab_x) + " " +
                        std::to_string(grab_y - 150) + " mouseup 1"));
    ASSERT_TRUE(PumpUntil([&] {
      dropped = GeometryOf(x.get(), overlay);
      return dropped.top < before.top - 100;
    }, 5000)) << "the drag did not move the strip";
    // Written as the strip is let go: a kill afterwards loses nothing.
    ASSERT_TRUE(PumpUntil([&] {
      std::ifstream file(settings);
      std::stringstream text;
      text << file.rdbuf();
      return text.str().find("[placement]") != std::string::npos;
    }, 5000));
    PumpFor(300);
    dropped = GeometryOf(x.get(), overlay);
    first.Kill();
  }
  Child next(runtime_folder, {"--settings", settings});
  ASSERT_TRUE(next.started());
  ASSERT_TRUE(PastTheSplash(next));
  ui::Rect placed;
  EXPECT_TRUE(PumpUntil([&] {
    placed = GeometryOf(x.get(), OverlayOf(next));
    return placed == dropped;
  }, 5000)) << placed.left << "," << placed.top << " not " << dropped.left << "," << dropped.top;
}

}  // namespace
}  // namespace qt_test
