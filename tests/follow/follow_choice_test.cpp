/*
 * Checks that each written form of a follow choice reads as its kind and mpv path, and that
 * writing the choice out gives the same text, so reading and writing must change together.
 */
#include "follow/follow_choice.h"

#include <gtest/gtest.h>

namespace follow {
namespace {

TEST(FollowChoiceTest, CommandLineFormsReadAndWriteBack) {
  using Kind = FollowChoice::Kind;
  const struct {
    const char* text;
    Kind kind;
    const char* path;
  } cases[] = {
      {"off", Kind::kOff, ""},
      {"auto", Kind::kAuto, ""},
      {"mpris", Kind::kMpris, ""},
      {"media-session", Kind::kMediaSession, ""},
      {"mpv:/tmp/mpv.sock", Kind::kMpv, "/tmp/mpv.sock"},
      {"mpv:\\\\.\\pipe\\mpv", Kind::kMpv, "\\\\.\\pipe\\mpv"},
  };
  for (const auto& c : cases) {
    const std::optional<FollowChoice> choice = ParseFollowChoice(c.text);
    ASSERT_TRUE(choice) << c.text;
    EXPECT_EQ(choice->kind, c.kind) << c.text;
    EXPECT_EQ(choice->mpv_path, c.path) << c.text;
    EXPECT_EQ(FollowChoiceText(*choice), c.text);
  }
  // Forms match exactly: capitals and a leading blank are refused, and so is "mpv:" with no path
  // after it.
  for (const char* refused : {"", "mpv", "mpv:", "Auto", "vlc", "player:", " off"}) {
    EXPECT_FALSE(ParseFollowChoice(refused)) << refused;
  }
}

}  // namespace
}  // namespace follow
