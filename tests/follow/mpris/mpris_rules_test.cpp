// The MPRIS source's rules on their own: names, status text, the pace of
// Position reads on a virtual clock, and which Seeked repeats the last.
#include "follow/mpris/mpris_rules.h"

#include <gtest/gtest.h>

namespace follow::mpris {
namespace {

TEST(MprisNamesTest, PlayerNamesIdsAndFallbackNames) {
  struct Case {
    const char* bus_name;
    bool is_player;
    const char* fallback;
  };
  const Case cases[] = {
      {"org.mpris.MediaPlayer2.vlc", true, "vlc"},
      {"org.mpris.MediaPlayer2.vlc.instance22579", true, "vlc"},
      {"org.mpris.MediaPlayer2.mpv", true, "mpv"},
      {"org.mpris.MediaPlayer2.chromium.instance7", true, "chromium"},
      {"org.mpris.MediaPlayer2.", false, ""},
      {"org.mpris.MediaPlayer2", false, "org.mpris.MediaPlayer2"},
      {"org.freedesktop.DBus", false, "org.freedesktop.DBus"},
      {":1.42", false, ":1.42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bus_name);
    EXPECT_EQ(IsPlayerBusName(c.bus_name), c.is_player);
    EXPECT_EQ(FallbackPlayerName(c.bus_name), c.fallback);
  }
  EXPECT_EQ(PlayerId("org.mpris.MediaPlayer2.vlc"), "mpris:org.mpris.MediaPlayer2.vlc");
}

TEST(MprisNamesTest, OneProgramsNamesGoByTheShortest) {
  EXPECT_EQ(PreferredBusName({"org.mpris.MediaPlayer2.vlc.instance22579", "org.mpris.MediaPlayer2.vlc"}),
            "org.mpris.MediaPlayer2.vlc");
  EXPECT_EQ(PreferredBusName({"org.mpris.MediaPlayer2.b", "org.mpris.MediaPlayer2.a"}),
            "org.mpris.MediaPlayer2.b");
  EXPECT_EQ(PreferredBusName({}), "");
}

TEST(MprisStatusTest, OnlyTheThreeStatusesAreRead) {
  EXPECT_EQ(ParsePlaybackStatus("Playing"), PlayStatus::kPlaying);
  EXPECT_EQ(ParsePlaybackStatus("Paused"), PlayStatus::kPaused);
  EXPECT_EQ(ParsePlaybackStatus("Stopped"), PlayStatus::kStopped);
  EXPECT_EQ(ParsePlaybackStatus("playing"), std::nullopt);
  EXPECT_EQ(ParsePlaybackStatus(""), std::nullopt);
}

TEST(ReadGateTest, AtMostOneReadAQuarterSecondAndOneAtATime) {
  ReadGate gate;
  EXPECT_EQ(gate.WaitBeforeRead(1'000'000), 0);
  gate.Sent(1'000'000);
  // Unanswered: no second read, however late.
  EXPECT_EQ(gate.WaitBeforeRead(1'000'000), std::nullopt);
  EXPECT_EQ(gate.WaitBeforeRead(9'000'000), std::nullopt);
  gate.Answered();
  // Answered quickly: the next waits out the quarter second from the send.
  EXPECT_EQ(gate.WaitBeforeRead(1'010'000), 240'000);
  EXPECT_EQ(gate.WaitBeforeRead(1'249'999), 1);
  EXPECT_EQ(gate.WaitBeforeRead(1'250'000), 0);
  // Answered late: the next may go at once.
  gate.Sent(1'250'000);
  gate.Answered();
  EXPECT_EQ(gate.WaitBeforeRead(2'000'000), 0);
}

TEST(ReadGateTest, ReadsSentAsSoonAsAllowedMakeFourASecond) {
  ReadGate gate;
  int sent = 0;
  // A virtual second and a half in 1 ms steps, each answered 3 ms after it went.
  int64_t answer_at = -1;  // none unanswered
  for (int64_t now = 0; now < 1'500'000; now += 1'000) {
    if (answer_at >= 0 && now >= answer_at) {
      gate.Answered();
      answer_at = -1;
    }
    if (gate.WaitBeforeRead(now) == 0) {
      gate.Sent(now);
      answer_at = now + 3'000;
      ++sent;
    }
  }
  EXPECT_EQ(sent, 6);  // at 0, 250, 500, 750, 1000, 1250 ms
}

TEST(SeekedFilterTest, ARepeatWithinASecondIsDropped) {
  struct Step {
    int64_t position_us;
    int64_t at_us;
    bool repeat;
  };
  const Step steps[] = {
      {5'000'000, 0, false},          // a seek
      {5'000'000, 20'000, true},      // the same again at once: the player's copy
      {5'000'000, 1'100'000, false},  // a second later: a seek of its own
      {9'000'000, 1'200'000, false},  // elsewhere
      {9'000'000, 1'200'500, true},
      {9'000'000, 1'300'000, true},   // a third copy still within the first's second
      {10'800'000'000, 1'400'000, false},  // three hours in
      {10'800'000'000, 1'400'100, true},
  };
  SeekedFilter filter;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at_us);
    EXPECT_EQ(filter.IsRepeat(step.position_us, step.at_us), step.repeat);
  }
  filter.Reset();
  EXPECT_FALSE(filter.IsRepeat(10'800'000'000, 1'400'200));
}

}  // namespace
}  // namespace follow::mpris
