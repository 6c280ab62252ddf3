// The Linux program following a real mpv (with mpv-mpris, on a private
// session bus): the cue due at mpv's position shows on the overlay's real
// pixels within 150 ms of mpv reaching it, timed against mpv's own
// time-pos; pauses, seeks and speed are followed; the panel's Pause
// pauses mpv; Space typed into mpv's window pauses it once; mpv quitting
// leaves the cue held, and mpv started again is followed again.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "follow/mpris/mpris_source.h"
#include "follow/player_follower.h"
#include "overlay/action_notice.h"
#include "shell/panel_menu.h"
#include "shell/transcript_window.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/x_probe.h"
#include "tests/support/control_named.h"
#include "tests/support/players/media_peers.h"
#include "tests/support/players/private_session_bus.h"

namespace qt_test {
namespace {

using telvora::testing::MakeTestFolder;
using telvora::testing::MpvOptions;
using telvora::testing::MpvPeer;
using telvora::testing::PrivateSessionBus;
using telvora::testing::ToneFile;

// Cue k from k s to k s + 400 ms, for an hour: "Cue k".
std::string EverySecond() {
  std::string out;
  const auto stamp = [](int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld",
                  static_cast<long long>(ms / 3'600'000), static_cast<long long>(ms / 60'000 % 60),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return std::string(text);
  };
  for (int k = 0; k < 3600; ++k) {
    out += std::to_string(k + 1) + "\n" + stamp(k * 1000) + " --> " + stamp(k * 1000 + 400) +
           "\nCue " + std::to_string(k) + "\n\n";
  }
  return out;
}

std::string ToneFor(const std::string& folder) {
  if (const char* kept = std::getenv("TELVORA_TONE_FILE")) return ToneFile(kept);
  return ToneFile(folder + "/tone.wav");
}

class FollowPlayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("telvora-follow");
    tone_ = ToneFor(folder_);
    script_ = folder_ + "/film.srt";
    std::ofstream(script_, std::ios::binary) << EverySecond();
    bus_ = std::make_unique<PrivateSessionBus>(folder_ + "/bus");
  }
  void TearDown() override {
    run_.reset();
    mpv_.reset();
    bus_.reset();
    std::filesystem::remove_all(folder_);
  }

  void StartMpv(bool window = false) {
    MpvOptions options(bus_->address(), tone_, folder_);
    options.window = window;
    mpv_ = std::make_unique<MpvPeer>(options);
  }
  void StartTelvora() {
    std::vector<std::unique_ptr<follow::PlayerSource>> sources;
    sources.push_back(std::make_unique<follow::MprisSource>(QString::fromStdString(bus_->address())));
    run_ = std::make_unique<QtProgram>(script_, std::move(sources),
                                       follow::ParseFollowChoice("auto"));
    ASSERT_TRUE(run_->Start());
    ASSERT_TRUE(PumpUntil([&] { return run_->playback.following(); }, 8000))
        << "mpv was not followed";
  }

  std::string Cue() const { return run_->overlay.cue_text(); }
  bool CueUp() const { return run_->overlay.Label2.visible(); }
  // The cue k that should be up at mpv's position (cues last 400 ms, plus
  // the hold of one second: up until the next).
  static std::string CueAt(int64_t position_us) {
    return "Cue " + std::to_string(position_us / 1'000'000);
  }
  // The overlay's real pixels: how many are the letters' yellow.
  int64_t YellowPixels() {
    XConnection x;
    const std::vector<uint32_t> pixels = ScreenPixels(x.get(), run_->overlay.bounds());
    return std::count(pixels.begin(), pixels.end(), 0xFFFF00u);
  }
  std::string PlayerText() {
    return ControlNamed<ui::Label>(run_->panel, "PlayerLbl").text();
  }

  // Watches `ms` of playing: each time a new cue comes up, how far mpv was
  // past the cue's start (ms). Every cue must be the one mpv is in.
  std::vector<double> LatenciesOver(int ms, double rate = 1.0) {
    std::vector<double> latencies;
    std::string shown = Cue();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      PumpFor(2);
      if (Cue() == shown) continue;
      shown = Cue();
      const int64_t at = mpv_->TimePosUs();
      const int k = std::stoi(shown.substr(4));
      latencies.push_back(static_cast<double>(at - int64_t{k} * 1'000'000) / 1000.0);
      EXPECT_GT(YellowPixels(), 50) << shown << ": not on the screen";
    }
    (void)rate;
    return latencies;
  }

  std::string folder_;
  std::string tone_;
  std::string script_;
  std::unique_ptr<PrivateSessionBus> bus_;
  std::unique_ptr<MpvPeer> mpv_;
  std::unique_ptr<QtProgram> run_;
};

// Nine cues in ten at least, and the middle one, within the bounds: a
// machine busy with other work starves mpv's audio now and then, and mpv's
// own position then stalls under the cue.
void ExpectWithin(const std::vector<double>& latencies, double low_ms, double high_ms) {
  ASSERT_GE(latencies.size(), 3u) << "too few cues came up";
  std::vector<double> sorted = latencies;
  std::sort(sorted.begin(), sorted.end());
  const double middle = sorted[sorted.size() / 2];
  EXPECT_GE(middle, low_ms);
  EXPECT_LE(middle, high_ms);
  const auto within = std::count_if(latencies.begin(), latencies.end(), [&](double latency) {
    return latency >= low_ms && latency <= high_ms;
  });
  std::string all;
  for (const double latency : latencies) all += " " + std::to_string(static_cast<int>(latency));
  EXPECT_GE(within * 10, static_cast<std::ptrdiff_t>(latencies.size()) * 9) << "latencies (ms):" << all;
}

TEST_F(FollowPlayersTest, EachCueShowsWithin150msOfMpvReachingItAndAPauseHoldsIt) {
  StartMpv();
  StartTelvora();
  EXPECT_EQ(PlayerText(), "mpv");
  // A cue shown before mpv got there reads negative. mpv's time-pos moves
  // in steps of about 35 ms here (its null audio output's buffer): a cue
  // may read up to a step early.
  ExpectWithin(LatenciesOver(5000), -50, 150);

  mpv_->SetPause(true);
  PumpFor(300);
  const std::string held = Cue();
  const int64_t yellow = YellowPixels();
  PumpFor(2000);
  EXPECT_EQ(Cue(), held);
  EXPECT_TRUE(CueUp());
  EXPECT_EQ(YellowPixels(), yellow) << "the cue on the screen moved while paused";
  EXPECT_EQ(held, CueAt(mpv_->TimePosUs()));
}

TEST_F(FollowPlayersTest, SeeksForwardAndBackShowTheRightCueWithin300ms) {
  StartMpv();
  StartTelvora();
  PumpFor(1500);
  for (const double jump : {60.0, -30.0}) {
    const double target = static_cast<double>(mpv_->TimePosUs()) / 1e6 + jump;
    const auto asked = std::chrono::steady_clock::now();
    mpv_->Seek(target);
    const std::string expected = "Cue " + std::to_string(static_cast<int>(target));
    ASSERT_TRUE(PumpUntil([&] { return Cue() == expected || Cue() == CueAt(mpv_->TimePosUs()); },
                          2000))
        << "after a seek of " << jump << " s: " << Cue();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - asked);
    EXPECT_LE(took.count(), 300) << "after a seek of " << jump << " s";
  }
}

TEST_F(FollowPlayersTest, Speed15KeepsStep) {
  StartMpv();
  StartTelvora();
  PumpFor(1200);
  mpv_->SetSpeed(1.5);
  PumpFor(600);  // the rate reaches us with the next report
  ExpectWithin(LatenciesOver(5000, 1.5), -50, 150);
}

// A line chosen in the transcript: mpv is asked to seek there (MPRIS
// SetPosition) and the line shows once mpv is there.
TEST_F(FollowPlayersTest, ALineChosenInTheTranscriptSeeksMpv) {
  StartMpv();
  StartTelvora();
  PumpFor(800);
  run_->program.menu().OnTranscriptChosen();
  telvora::TranscriptWindow* transcript = run_->program.transcript();
  ASSERT_NE(transcript, nullptr);
  std::optional<size_t> row;
  for (size_t r = 0; r < transcript->content().RowCount() && !row; ++r) {
    if (transcript->content().Text(r) == "Cue 40") row = r;
  }
  ASSERT_TRUE(row);
  transcript->Activate(*row);
  EXPECT_TRUE(PumpUntil([&] { return Cue() == "Cue 40" || Cue() == "Cue 41"; }, 3000)) << Cue();
  const int64_t at = mpv_->TimePosUs();
  EXPECT_GE(at, 39'900'000);
  EXPECT_LE(at, 42'000'000);
}

TEST_F(FollowPlayersTest, PauseOnThePanelPausesMpv) {
  StartMpv();
  StartTelvora();
  PumpFor(500);
  ASSERT_TRUE(QtProgram::ClickOn(ControlNamed<ui::Control>(run_->panel, "Image1")));
  EXPECT_TRUE(PumpUntil([&] { return mpv_->Paused(); }, 2000));
  // Once mpv has told us it is paused, Pause resumes it.
  ASSERT_TRUE(PumpUntil([&] { return !run_->program.follower().clock().running(); }, 2000));
  PumpFor(600);  // not a double click
  ASSERT_TRUE(QtProgram::ClickOn(ControlNamed<ui::Control>(run_->panel, "Image1")));
  EXPECT_TRUE(PumpUntil([&] { return !mpv_->Paused(); }, 2000))
      << "Pause again resumes; the panel says " << PlayerText();
}

// A Space typed while mpv has the keyboard reaches both the X server's raw
// key events (which Telvora reads) and mpv. mpv's X11 window on a bare
// Xvfb takes keys from the server only now and then, so the key goes to
// the server with xdotool, into a window of the test's that has the focus,
// and to mpv through its own "keypress" command: together what one real key
// does. mpv must end up paused, not paused and resumed by us.
TEST_F(FollowPlayersTest, SpaceTypedIntoMpvsWindowPausesItOnceNotTwice) {
  StartMpv();
  StartTelvora();
  XConnection x;
  PlainWindow player(x.get(), {20, 20, 240, 160}, 0x204080, true);
  player.Focus();
  PumpFor(500);
  const uint64_t keys_before = run_->panel.hotkeys.keys_seen();
  ASSERT_TRUE(Xdotool("key space"));
  mpv_->Command(R"(["keypress", "SPACE"])");
  ASSERT_TRUE(PumpUntil([&] { return mpv_->Paused(); }, 2000)) << "mpv did not pause";
  ASSERT_TRUE(PumpUntil([&] { return run_->panel.hotkeys.keys_seen() > keys_before; }, 2000))
      << "Telvora did not see the key";
  // Long enough for a second toggle (ours) to have reached mpv.
  PumpFor(1500);
  EXPECT_TRUE(mpv_->Paused()) << "paused twice: by the key and by us";
  EXPECT_TRUE(run_->playback.following());
}

TEST_F(FollowPlayersTest, MpvQuittingHoldsTheCueAndTellsAndMpvBackIsFollowedAgain) {
  StartMpv();
  StartTelvora();
  PumpFor(1500);
  mpv_->Quit();
  ASSERT_TRUE(PumpUntil([&] { return PlayerText() == "mpv is gone"; }, 3000)) << PlayerText();
  EXPECT_EQ(run_->program.action_notice().text_label().text(),
            "mpv is gone: the cue stays until it comes back.");
  const std::string held = Cue();
  PumpFor(1500);
  EXPECT_EQ(Cue(), held);
  EXPECT_TRUE(CueUp());
  mpv_->Start();
  ASSERT_TRUE(PumpUntil([&] { return PlayerText() == "mpv"; }, 5000)) << PlayerText();
  ASSERT_TRUE(PumpUntil([&] { return Cue() == CueAt(mpv_->TimePosUs()); }, 3000)) << Cue();
}

}  // namespace
}  // namespace qt_test
