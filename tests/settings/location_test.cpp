// Where the settings file lives: the rules for each system, and this
// system's own answer.
#include "settings/location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "settings/file_system.h"

namespace {

using settings::WindowsSettingsPath;
using settings::XdgSettingsPath;

TEST(SettingsLocation, XdgConfigHomeFirstThenTheHomesConfigFolder) {
  EXPECT_EQ(XdgSettingsPath("/home/ana/cfg", "/home/ana"), "/home/ana/cfg/telvora/telvora.ini");
  // A slash at the end of the folder must not be doubled.
  EXPECT_EQ(XdgSettingsPath("/home/ana/cfg/", "/home/ana"), "/home/ana/cfg/telvora/telvora.ini");
  EXPECT_EQ(XdgSettingsPath(std::nullopt, "/home/ana"), "/home/ana/.config/telvora/telvora.ini");
  // An empty variable counts as an unset one.
  EXPECT_EQ(XdgSettingsPath("", "/home/ana/"), "/home/ana/.config/telvora/telvora.ini");
  // A relative XDG_CONFIG_HOME is ignored.
  EXPECT_EQ(XdgSettingsPath("cfg", "/home/ana"), "/home/ana/.config/telvora/telvora.ini");
  // The root folder is absolute and ends in its own slash, so the result begins with one slash,
  // not two.
  EXPECT_EQ(XdgSettingsPath("/", std::nullopt), "/telvora/telvora.ini");
  EXPECT_EQ(XdgSettingsPath(std::nullopt, std::nullopt), std::nullopt);
  // A relative home is refused too; with neither folder usable there is no path, rather than one
  // that depends on the working folder.
  EXPECT_EQ(XdgSettingsPath("cfg", "relative"), std::nullopt);
}

TEST(SettingsLocation, WindowsRoamingApplicationData) {
  const std::string roaming = "C:\\Users\\Ana\\AppData\\Roaming";
  // The first folder wins when both are given; the second is the fallback.
  EXPECT_EQ(WindowsSettingsPath(roaming, "D:\\Other"), roaming + "\\Telvora\\telvora.ini");
  EXPECT_EQ(WindowsSettingsPath(std::nullopt, roaming + "\\"), roaming + "\\Telvora\\telvora.ini");
  EXPECT_EQ(WindowsSettingsPath("", roaming), roaming + "\\Telvora\\telvora.ini");
  EXPECT_EQ(WindowsSettingsPath(std::nullopt, ""), std::nullopt);
}

TEST(SettingsLocation, SetAsideBesideTheFile) {
  // The suffix goes behind the whole name, so the copy stays in the same folder.
  EXPECT_EQ(settings::SetAsidePath("/home/ana/.config/telvora/telvora.ini"),
            "/home/ana/.config/telvora/telvora.ini.bad");
}

#ifdef _WIN32
// Under Wine the shell's roaming folder and the APPDATA variable agree.
TEST(SettingsLocation, ThisSystemsFileIsUnderApplicationData) {
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  // Building a path from a null pointer is undefined, so the test must stop here.
  ASSERT_NE(appdata, nullptr);
  // u8string gives char8_t, which does not convert to std::string; hence the copy through
  // iterators below.
  const std::u8string folder = std::filesystem::path(appdata).u8string();
  EXPECT_EQ(settings::DefaultSettingsPath(),
            std::string(folder.begin(), folder.end()) + "\\Telvora\\telvora.ini");
}
#else
// Restores an environment variable as the test found it.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    // Copies the value, since the pointer from getenv may not outlive a later setenv.
    if (const char* value = std::getenv(name)) value_ = value;
  }
  ~SavedVariable() {
    // A variable that was unset is removed again, not set to an empty text.
    if (value_) {
      ::setenv(name_, value_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, at the end of its own life.
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  // Not a copy: the name must outlive the object, as the literals below do.
  const char* name_;
  std::optional<std::string> value_;
};

TEST(SettingsLocation, ThisSystemsFileFollowsTheEnvironment) {
  // Both are saved before the first setenv, and the destructors restore them even when a check
  // fails.
  const SavedVariable xdg("XDG_CONFIG_HOME");
  const SavedVariable home("HOME");
  ::setenv("HOME", "/home/test-user", 1);
  ::setenv("XDG_CONFIG_HOME", "/tmp/elsewhere", 1);
  EXPECT_EQ(settings::DefaultSettingsPath(), "/tmp/elsewhere/telvora/telvora.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(settings::DefaultSettingsPath(), "/home/test-user/.config/telvora/telvora.ini");
  // Without HOME, the account's own home folder.
  ::unsetenv("HOME");
  const std::string path = settings::DefaultSettingsPath();
  // The account's folder differs between machines, so just the start and the end of the path are
  // checked.
  EXPECT_TRUE(path.starts_with("/")) << path;
  EXPECT_TRUE(path.ends_with("/.config/telvora/telvora.ini")) << path;
}
#endif

}  // namespace
