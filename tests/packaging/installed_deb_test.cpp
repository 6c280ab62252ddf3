// The installed Debian package as the desktop starts it: the desktop
// entry's Exec line, with %f replaced by a script whose path holds spaces
// and letters outside ASCII, starts /usr/bin/telvora with that script open;
// after the splash's Close and Play (the Enter hot key, typed into another
// window), the overlay draws the script's first cue in place of the banner.
// Run by tools/deb-test.sh on an X server with no window manager, after
// `apt-get install`; not a ctest test.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shell/qt/x_probe.h"

// After GoogleTest's headers, whose names Xlib's macros would replace.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace qt_test {
namespace {

namespace fs = std::filesystem;

std::string DesktopEntry() {
  const char* path = std::getenv("TELVORA_DESKTOP_ENTRY");
  return path != nullptr ? path : "/usr/share/applications/telvora.desktop";
}

// The entry's Exec value, split at spaces (it holds no quoting), with the
// %f field code replaced by `file` as one argument.
std::vector<std::string> ExecArguments(const std::string& entry, const std::string& file) {
  std::ifstream in(entry);
  std::vector<std::string> arguments;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("Exec=")) continue;
    std::istringstream words(line.substr(5));
    for (std::string word; words >> word;) arguments.push_back(word == "%f" ? file : word);
    break;
  }
  return arguments;
}

// A started program, ended at the end of the test.
class Started {
 public:
  explicit Started(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
  }
  ~Started() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
};

struct ProgramWindow {
  unsigned long id = 0;
  int width = 0;
};

// The program's mapped top-level windows of that title.
std::vector<ProgramWindow> WindowsOf(Display* display, pid_t pid, const std::string& title) {
  std::vector<ProgramWindow> found;
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  for (const unsigned long id : StackingOrder(display)) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, id, &attributes) || attributes.map_state != IsViewable) {
      continue;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    bool ours = false;
    if (XGetWindowProperty(display, id, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &left, &data) == Success &&
        data != nullptr) {
      ours = count == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
      XFree(data);
    }
    char* name = nullptr;
    if (ours && XFetchName(display, id, &name) && name != nullptr) {
      if (title == name) found.push_back({id, attributes.width});
      XFree(name);
    }
  }
  return found;
}

class ScriptFolder {
 public:
  ScriptFolder() {
    std::string pattern = (fs::temp_directory_path() / "telvora deb XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
  }
  ~ScriptFolder() {
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }
  ScriptFolder(const ScriptFolder&) = delete;
  ScriptFolder& operator=(const ScriptFolder&) = delete;
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

TEST(InstalledDebianPackage, EntrysExecOpensAScriptWithSpacesAndAccentsAndPlaysIt) {
  XConnection x;
  ScriptFolder folder;
  ASSERT_FALSE(folder.root().empty());
  const fs::path script = folder.root() / "Films d'été" / "Ça va à Noël — sous-titres.srt";
  fs::create_directories(script.parent_path());
  // One wide cue from the start: it shows once the start delay has passed.
  std::ofstream(script) << "1\n00:00:00,000 --> 00:01:00,000\nWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\n";

  const std::vector<std::string> arguments = ExecArguments(DesktopEntry(), script.string());
  ASSERT_EQ(arguments.size(), 2u) << "Exec=telvora %f";
  EXPECT_EQ(arguments.front(), "telvora");
  Started program(arguments);
  ASSERT_NE(program.pid(), 0);

  std::vector<ProgramWindow> splash;
  ASSERT_TRUE(PumpUntil([&] { return !(splash = WindowsOf(x.get(), program.pid(), "Splas")).empty(); },
                        20000))
      << "the splash came up";
  // Its Close button, 8, 336, 65 x 22 in the splash.
  ASSERT_TRUE(Xdotool("mousemove --window " + std::to_string(splash.front().id) +
                      " 40 347 click 1"));

  // The overlay spans the screen's width; the panel is narrower.
  ProgramWindow overlay;
  ASSERT_TRUE(PumpUntil([&] {
    const std::vector<ProgramWindow> windows = WindowsOf(x.get(), program.pid(), "Telvora");
    if (windows.size() < 2) return false;
    overlay = *std::max_element(windows.begin(), windows.end(),
                                [](const ProgramWindow& a, const ProgramWindow& b) { return a.width < b.width; });
    return true;
  }, 20000)) << "the overlay and the panel came up";
  PumpFor(500);
  const std::vector<ui::Rect> banner = ShapeOf(x.get(), overlay.id);
  ASSERT_GT(AreaOf(banner), 0);

  PlainWindow player(x.get(), {20, 20, 240, 160}, 0x204080, true);
  player.Focus();
  PumpFor(200);
  ASSERT_TRUE(Xdotool("key Return"));
  std::vector<ui::Rect> cue;
  EXPECT_TRUE(PumpUntil([&] {
    cue = ShapeOf(x.get(), overlay.id);
    return AreaOf(cue) > 0 && AreaOf(cue) != AreaOf(banner);
  }, 15000)) << "the first cue replaced the banner (banner area " << AreaOf(banner) << ")";
}

}  // namespace
}  // namespace qt_test
