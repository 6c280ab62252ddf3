// What the program remembers, in a real settings file: each part read back
// as it was written, the layout key, a layout that is gone, the recent list,
// the sync settings only when asked for, and bad values.
#include "shell/remembered_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlay/cue_style_settings.h"
#include "shell/command_line.h"
#include "shell/program_start.h"
#include "tests/settings/settings_folder.h"
#include "ui/monitors.h"

namespace {

using settings_testing::Exists;
using settings_testing::ReadBytes;
using settings_testing::SettingsFolder;
using settings_testing::WriteBytes;
using telvora::RememberedSettings;
using Monitors = std::vector<ui::Rect>;

// The second monitor's left edge, 1920, is the first one's width, so the two stand side by side.
// kOne is the first of them alone, which makes it a different layout with a key of its own.
const Monitors kTwo{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
const Monitors kOne{{0, 0, 1920, 1080}};

// Members are initialised in the order they are declared, so folder must stay above path, which is
// made from it. The test framework builds a fresh fixture for each test, so no settings carry over
// from one to the next.
class RememberedSettingsTest : public ::testing::Test {
 protected:
  SettingsFolder folder;
  const std::string path = folder.File("telvora.ini");
};

TEST(MonitorLayoutKeyTest, NamesEachMonitorPrimaryFirst) {
  struct Case {
    Monitors monitors;
    std::string key;
  };
  // A monitor is written as left,top,widthxheight and the monitors are joined by semicolons in the
  // order of the list. Negative corners keep their sign: {-1920, -56, 1920, 1080} becomes
  // "-1920,-56,1920x1080".
  const Case cases[] = {
      {kOne, "0,0,1920x1080"},
      {kTwo, "0,0,1920x1080;1920,0,1280x1024"},
      {{{0, 0, 1280, 1024}, {-1920, -56, 1920, 1080}}, "0,0,1280x1024;-1920,-56,1920x1080"},
  };
  for (const Case& c : cases) EXPECT_EQ(telvora::MonitorLayoutKey(c.monitors), c.key);
}

TEST_F(RememberedSettingsTest, EveryPartReadsBackAsWritten) {
  telvora::CueStyle style;
  style.font_face = "DejaVu Serif";
  style.font_size_pt = 40;
  style.letter_color = {0x12, 0x34, 0x56};
  style.position = telvora::CuePosition::kTop;
  follow::FollowChoice mpv;
  mpv.kind = follow::FollowChoice::Kind::kMpv;
  mpv.mpv_path = "/tmp/mpv.sock";
  {
    // The writing object lives in a block of its own, so it is gone before the reading one is made
    // and the values can come back only through the file.
    RememberedSettings written(path);
    EXPECT_TRUE(written.notices().empty());
    written.SetCueStyle(style);
    written.SetOverlayPlacement(kTwo, {1930, 700, 1260, 70});
    written.SetPanelPosition({-5, 33});
    written.SetLastOpenFile("/films/a b/film.srt");
    written.AddRecentScript("/films/one.srt");
    written.AddRecentScript("/films/two.srt");
    written.SetFollowChoice(mpv);
    // The tick has to be on for the sync settings to be kept: SetSync without it leaves sync()
    // empty, as SyncSettingsAreKeptOnlyWhileRememberIsTicked shows.
    written.SetRememberSync(true);
    written.SetSync({"23,976", "12", "0"});
    EXPECT_TRUE(written.unsaved());
    written.Save();
    EXPECT_FALSE(written.unsaved());
  }
  const RememberedSettings read(path);
  EXPECT_TRUE(read.notices().empty());
  EXPECT_EQ(read.cue_style(), style);
  EXPECT_EQ(read.OverlayPlacement(kTwo), (ui::Rect{1930, 700, 1260, 70}));
  EXPECT_EQ(read.panel_position(), (ui::Point{-5, 33}));
  EXPECT_EQ(read.last_open_file(), "/films/a b/film.srt");
  // two.srt was added last and so comes first.
  EXPECT_EQ(read.recent_scripts(), (std::vector<std::string>{"/films/two.srt", "/films/one.srt"}));
  EXPECT_EQ(read.follow_choice(), mpv);
  EXPECT_TRUE(read.remember_sync());
  // The frame rate with a point, whatever the locale wrote.
  EXPECT_EQ(read.sync(), (telvora::SyncSettings{"23.976", "12", "0"}));
}

TEST_F(RememberedSettingsTest, ANewFileOrAnUnchangedOneIsNotWritten) {
  RememberedSettings remembered(path);
  // Nothing has been set yet, so Save must leave the disk alone and not create a file of defaults.
  remembered.Save();
  EXPECT_FALSE(Exists(path));
  remembered.SetPanelPosition({1, 2});
  remembered.Save();
  EXPECT_TRUE(Exists(path));
  // Setting the value already held does not count as a change; otherwise each repeated report of
  // the same position would cause another write.
  remembered.SetPanelPosition({1, 2});
  EXPECT_FALSE(remembered.unsaved());
}

TEST_F(RememberedSettingsTest, EachLayoutKeepsItsOwnPlaceAndAGoneOneUsesThePrimary) {
  {
    RememberedSettings written(path);
    written.SetOverlayPlacement(kTwo, {1930, 700, 1260, 70});
    written.SetOverlayPlacement(kOne, {10, 900, 1900, 70});
    written.Save();
  }
  // The layout key serves as the key of the line in the file, and the value is
  // left,top,width,height. The commas and semicolons within the key must therefore survive both
  // writing and reading.
  EXPECT_NE(ReadBytes(path).find("0,0,1920x1080;1920,0,1280x1024 = 1930,700,1260,70"),
            std::string::npos);
  const RememberedSettings read(path);
  EXPECT_EQ(read.OverlayPlacement(kTwo), (ui::Rect{1930, 700, 1260, 70}));
  EXPECT_EQ(read.OverlayPlacement(kOne), (ui::Rect{10, 900, 1900, 70}));
  // The second monitor now stands elsewhere: a layout never seen, so the
  // strip goes where it always goes, on the primary.
  EXPECT_EQ(read.OverlayPlacement({{0, 0, 1920, 1080}, {0, 1080, 1280, 1024}}), std::nullopt);
}

TEST_F(RememberedSettingsTest, APlaceOffEveryMonitorIsMovedOntoThePrimary) {
  // The corner at 5000,5000 lies far outside the 1920x1080 monitor, while the width of 1900 still
  // fits. The place has to move but its width must stay.
  WriteBytes(path, "[placement]\n0,0,1920x1080 = 5000,5000,1900,70\n");
  const RememberedSettings read(path);
  const std::optional<ui::Rect> place = read.OverlayPlacement(kOne);
  // The optional is dereferenced below, so an empty one must end the test here.
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(place->width, 1900);
  // The check is on the centre of the strip, so it does not fix the exact place the strip is moved
  // to.
  EXPECT_TRUE(ui::Rect(kOne[0]).Contains(ui::CentreOf(*place)));
}

TEST_F(RememberedSettingsTest, TheRecentListIsNewestFirstEachOnceAndAtMostTen) {
  RememberedSettings remembered(path);
  // Twelve scripts go into a list that holds ten, so 1 and 2 drop off the end and 12 down to 3
  // remain.
  for (int i = 1; i <= 12; ++i) remembered.AddRecentScript("/s/" + std::to_string(i) + ".srt");
  // Script 5 is already listed, so it moves to the front and takes no second place: 5, 12, 11, 10,
  // 9, 8, 7, 6, 4, 3.
  remembered.AddRecentScript("/s/5.srt");
  std::vector<std::string> expected{"/s/5.srt"};
  for (int i = 12; i >= 3; --i) {
    if (i != 5) expected.push_back("/s/" + std::to_string(i) + ".srt");
  }
  EXPECT_EQ(remembered.recent_scripts(), expected);
  EXPECT_TRUE(remembered.RemoveRecentScript("/s/12.srt"));
  EXPECT_FALSE(remembered.RemoveRecentScript("/s/12.srt"));
  // With 5 in front, 12 stands at index 1, so this mirrors the removal above. Nine entries are
  // left, as the scripts that dropped off earlier do not come back.
  expected.erase(expected.begin() + 1);
  remembered.Save();
  EXPECT_EQ(RememberedSettings(path).recent_scripts(), expected);
  EXPECT_EQ(RememberedSettings(path).recent_scripts().size(), 9u);
}

TEST_F(RememberedSettingsTest, ARecentPairKeepsBothScriptsUntilTheFirstIsOpenedAlone) {
  using telvora::RecentScripts;
  {
    RememberedSettings written(path);
    written.AddRecentScript("/films/one.srt");
    written.AddRecentScript("/films/film.srt", "/films/film.es.srt");
    written.Save();
  }
  EXPECT_EQ(RememberedSettings(path).recent(),
            (std::vector<RecentScripts>{{"/films/film.srt", "/films/film.es.srt"},
                                        {"/films/one.srt", ""}}));
  // The second script is stored under its entry's number with "second" after it, next to the plain
  // "1" that holds the first script.
  EXPECT_NE(ReadBytes(path).find("1 second = /films/film.es.srt"), std::string::npos);
  {
    RememberedSettings again(path);
    // An entry is known by its first script, so one.srt gains a second here instead of being
    // listed twice. The film pair becomes number 2, and its second script has to move along with
    // it.
    again.AddRecentScript("/films/one.srt", "/films/one.de.srt");  // moves the pair down
    again.Save();
  }
  EXPECT_EQ(RememberedSettings(path).recent(),
            (std::vector<RecentScripts>{{"/films/one.srt", "/films/one.de.srt"},
                                        {"/films/film.srt", "/films/film.es.srt"}}));
  {
    RememberedSettings alone(path);
    // Opened without a second, film.srt loses the one it had and goes to the front. Removing
    // one.srt by its first script then takes its whole pair away.
    alone.AddRecentScript("/films/film.srt");
    EXPECT_TRUE(alone.RemoveRecentScript("/films/one.srt"));
    alone.Save();
  }
  EXPECT_EQ(RememberedSettings(path).recent(),
            (std::vector<RecentScripts>{{"/films/film.srt", ""}}));
  // Both "second" keys must be deleted from the file, since one left behind would be read as the
  // partner of whatever script later gets that number. None of the paths contains the word, so the
  // search can find keys only.
  EXPECT_EQ(ReadBytes(path).find("second"), std::string::npos) << "no key left of a gone pair";
}

TEST_F(RememberedSettingsTest, ARecentListWrittenBeforePairsReadsAsSingleScripts) {
  // These entries have no "second" key, which must read as an empty second script and raise no
  // notice.
  WriteBytes(path, "[recent]\n1 = /films/b.srt\n2 = /films/a.srt\n");
  const RememberedSettings read(path);
  EXPECT_TRUE(read.notices().empty());
  EXPECT_EQ(read.recent(), (std::vector<telvora::RecentScripts>{{"/films/b.srt", ""},
                                                                {"/films/a.srt", ""}}));
}

TEST(RecentLabelTest, APairShowsTheSecondByItsName) {
  // The first script keeps its full path, while the second is cut to what follows its last slash
  // or backslash. An entry without a second gets no plus sign.
  const struct {
    telvora::RecentScripts entry;
    const char* label;
  } cases[] = {
      {{"/films/film.srt", ""}, "/films/film.srt"},
      {{"/films/film.srt", "/films/es/film.es.srt"}, "/films/film.srt + film.es.srt"},
      {{"C:\\films\\film.srt", "D:\\es\\film.es.srt"}, "C:\\films\\film.srt + film.es.srt"},
  };
  for (const auto& c : cases) EXPECT_EQ(telvora::RecentLabel(c.entry), c.label);
}

TEST_F(RememberedSettingsTest, SyncSettingsAreKeptOnlyWhileRememberIsTicked) {
  {
    RememberedSettings remembered(path);
    remembered.SetSync({"30", "20", "40"});
    remembered.Save();
    EXPECT_EQ(remembered.sync(), std::nullopt);
  }
  EXPECT_EQ(RememberedSettings(path).sync(), std::nullopt);
  // Written by hand but not asked for: they start as usual.
  WriteBytes(path, "[sync]\nremember = false\nframe_rate = 30\nhold = 20\ndelay = 40\n");
  EXPECT_EQ(RememberedSettings(path).sync(), std::nullopt);
  // The same values as above with the flag turned round: the flag decides whether they count, not
  // their presence in the file.
  WriteBytes(path, "[sync]\nremember = true\nframe_rate = 30\nhold = 20\ndelay = 40\n");
  EXPECT_EQ(RememberedSettings(path).sync(), (telvora::SyncSettings{"30", "20", "40"}));
}

TEST_F(RememberedSettingsTest, ABadValueReadsAsItsDefaultWithOneNoticeNamingItsKey) {
  struct Case {
    std::string text;
    std::string key;  // as the notice names it
  };
  // Each text holds exactly one bad value. Some cannot be read at all, such as "left" or three
  // numbers for a point; others are numbers out of range, such as a frame rate of 0 or a hold of
  // -3.
  const Case cases[] = {
      {"[panel]\nposition = left\n", "[panel] position"},
      {"[panel]\nposition = 1,2,3\n", "[panel] position"},
      {"[follow]\nchoice = somewhere\n", "[follow] choice"},
      {"[sync]\nremember = maybe\n", "[sync] remember"},
      {"[sync]\nremember = yes\nframe_rate = 0\n", "[sync] frame_rate"},
      {"[sync]\nremember = yes\nhold = -3\n", "[sync] hold"},
      {"[sync]\nremember = yes\ndelay = soon\n", "[sync] delay"},
      {"[cues]\nsize = big\n", "[cues] size"},
  };
  for (const Case& c : cases) {
    WriteBytes(path, c.text);
    const RememberedSettings read(path);
    ASSERT_EQ(read.notices().size(), 1u) << c.text;
    EXPECT_NE(read.notices()[0].find(c.key), std::string::npos) << read.notices()[0];
    EXPECT_EQ(read.panel_position(), std::nullopt);
    EXPECT_EQ(read.follow_choice(), std::nullopt);
    EXPECT_EQ(read.cue_style().font_size_pt, telvora::CueStyle{}.font_size_pt);
    const std::optional<telvora::SyncSettings> sync = read.sync();
    if (sync) {
      // The bad field reads as empty and the other two are absent from the file, so joining the
      // three checks them all at once.
      EXPECT_EQ(sync->frame_rate + sync->hold + sync->delay, "") << c.text;
    }
  }
}

TEST_F(RememberedSettingsTest, ABrokenFileIsSetAsideOnceAndTheDefaultsAreUsed) {
  // A line that is neither a section, a comment nor a key with a value spoils the whole file,
  // unlike a bad value, which costs just its own key.
  WriteBytes(path, "[cues]\nthis line is no setting\n");
  RememberedSettings read(path);
  ASSERT_EQ(read.notices().size(), 1u);
  EXPECT_NE(read.notices()[0].find("telvora.ini.bad"), std::string::npos);
  EXPECT_TRUE(Exists(path + ".bad"));
  EXPECT_EQ(read.cue_style(), telvora::CueStyle{});
  // With the broken file moved to telvora.ini.bad, the usual name is free, and saving there gives
  // a file that reads without notices.
  read.SetPanelPosition({3, 4});
  read.Save();
  EXPECT_TRUE(RememberedSettings(path).notices().empty());
}

TEST_F(RememberedSettingsTest, KeysTheProgramDoesNotKnowAreKept) {
  WriteBytes(path, "; mine\n[later]\nthing = 1\n[panel]\nposition = 1,1\ncolour = blue\n");
  RememberedSettings remembered(path);
  remembered.SetPanelPosition({7, 8});
  remembered.Save();
  const std::string text = ReadBytes(path);
  // The text is compared as one run, so the comment, the unknown section, the unknown key and
  // their order are all checked; the position alone changes, from 1,1 to 7,8.
  EXPECT_NE(text.find("; mine\n[later]\nthing = 1\n[panel]\nposition = 7,8\ncolour = blue\n"),
            std::string::npos)
      << text;
}

TEST(StartingFollowChoiceTest, TheCommandLineWinsOverTheRememberedChoice) {
  SettingsFolder folder;
  const std::string path = folder.File("telvora.ini");
  WriteBytes(path, "[follow]\nchoice = mpris\n");
  const RememberedSettings remembered(path);
  follow::FollowChoice mpris;
  mpris.kind = follow::FollowChoice::Kind::kMpris;
  follow::FollowChoice automatic;
  automatic.kind = follow::FollowChoice::Kind::kAuto;

  telvora::CommandLine plain;
  EXPECT_EQ(telvora::StartingFollowChoice(plain, &remembered), mpris);
  // Without remembered settings and without an option there is no choice to start from, and the
  // null pointer must be accepted.
  EXPECT_EQ(telvora::StartingFollowChoice(plain, nullptr), std::nullopt);
  telvora::CommandLine given;
  given.follow = automatic;
  EXPECT_EQ(telvora::StartingFollowChoice(given, &remembered), automatic);
}

}  // namespace
