#pragma once
// The program's windows and its playback model on the headless backend,
// with a script loaded through the real Open command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "overlay/form2.h"
#include "panel/form1.h"
#include "playback/idle_banner.h"
#include "playback/playback.h"
#include "shell/program.h"
#include "tests/support/control_named.h"
#include "ui/application.h"
#include "ui/headless/headless_backend.h"

namespace telvora::testing {

class PlaybackFixture : public ::testing::Test {
 protected:
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  Program program{app, {}};
  TForm2& overlay = program.overlay();
  TForm1& panel = program.panel();
  Playback& play = program.playback();

  PlaybackFixture() {
    overlay.FirstActivation = false;  // start-up has its own tests
  }
  ~PlaybackFixture() override {
    for (const auto& path : written_) std::filesystem::remove(path);
  }

  std::string WriteScript(const std::string& content, const std::string& name = "film.sub") {
    const auto path = std::filesystem::temp_directory_path() /
                      (std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       std::to_string(written_.size()) + "_" + name);
    std::ofstream(path, std::ios::binary) << content;
    written_.push_back(path);
    return path.string();
  }
  // Open with the dialog answering `content` written to a file.
  std::string Open(const std::string& content) {
    const std::string path = WriteScript(content);
    backend.open_dialog_answers.push_back(path);
    panel.Button1Click();
    return path;
  }
  void Play() { play.Play(); }
  // A drag on the seek bar as the user makes it, from the press to the
  // release at `x` pixels into the bar.
  void SeekTo(int x) {
    play.BeginSeek();
    play.SeekTo(TForm1::SeekPositionAt(
        x, ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").bounds().width, play.seek_max()));
    play.EndSeek();
  }
  // The same drag ending on line `line` exactly.
  void SeekToLine(int line) {
    play.BeginSeek();
    play.SeekTo(line);
    play.EndSeek();
    ASSERT_EQ(play.next_cue(), line);
  }

  std::string OverlayText() const { return overlay.cue_text(); }
  bool CueShown() const { return overlay.Label2.visible(); }
  int64_t Now() { return backend.NowMs(); }

  std::string Flags() const { return play.flags().Table(); }

 private:
  std::vector<std::filesystem::path> written_;
};

// A script's timeline as (time, overlay text or "" when hidden) changes,
// read by stepping the virtual clock tick by tick.
struct Change {
  int64_t at_ms;
  std::string shown;  // "-" when nothing is shown
  friend bool operator==(const Change&, const Change&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Change& c) {
  return out << "{" << c.at_ms << ", \"" << c.shown << "\"}";
}

}  // namespace telvora::testing
