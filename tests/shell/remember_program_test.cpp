// The whole program on the headless backend with a settings file: the
// settings window (its preview, Cancel, OK, Reset, keys that stay its own),
// and what one run leaves for the next (the style, the windows' places, the
// recent scripts, the sync settings when asked for).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hook_contract/key_names.h"
#include "overlay/action_notice.h"
#include "overlay/form2.h"
#include "panel/form1.h"
#include "playback/playback.h"
#include "shell/panel_menu.h"
#include "shell/program.h"
#include "shell/remembered_settings.h"
#include "tests/settings/settings_folder.h"
#include "tests/support/control_named.h"
#include "ui/headless/headless_backend.h"

namespace {

using settings_testing::Exists;
using settings_testing::ReadBytes;
using settings_testing::SettingsFolder;
using settings_testing::WriteBytes;
using telvora::Program;
using telvora::RememberedSettings;

// One run of the program: started, `during` done once it is placed, closed.
class OneRun {
 public:
  // Builds the program without running it. The settings file is read by then, so a test can look
  // at the remembered style or sync values without calling Run().
  explicit OneRun(const std::string& settings_path) {
    backend.while_modal = [](ui::Form& form) {
      // The splash and the exit box go as a user closes them.
      form.Close();
    };
    // No players are given, so nothing outside the test can steer the playback.
    program.emplace(app, ui::Bitmap{}, std::nullopt,
                    std::vector<std::unique_ptr<follow::PlayerSource>>{}, std::nullopt,
                    std::make_unique<RememberedSettings>(settings_path));
  }

  void Run(const std::function<void(Program&)>& during) {
    // Takes the place of the event loop: the test's steps, then Exit from the panel. When Run()
    // returns, what the program saves on closing is in the file. Capturing `during` by reference
    // is fine because the body runs inside this call.
    backend.loop_body = [&] {
      during(*program);
      program->panel().OnExitChosen();
    };
    program->Run();
  }

  // The order counts: the application refers to the backend and the program to the application, so
  // they are destroyed in reverse.
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  std::optional<Program> program;
};

// A new fixture, and with it a new folder, is made for each test, so the settings file does not
// exist until something writes it.
class RememberProgramTest : public ::testing::Test {
 protected:
  SettingsFolder folder;
  // Must follow `folder`, which it is computed from.
  const std::string path = folder.File("telvora.ini");
};

// The user at the settings window: each step a change of the fields, told
// to the preview as the window would; then OK or Cancel.
struct WindowUser {
  std::vector<std::function<void(ui::SettingsFields&)>> steps;
  bool accept = true;
  // What the overlay showed after each step.
  std::vector<telvora::CueStyle> previews;
  // Has to be set before the dialog opens, since the call below reads the overlay's style after
  // each step.
  const telvora::TForm2* overlay = nullptr;

  std::optional<ui::SettingsFields> operator()(const ui::SettingsDialogRequest& request) {
    // One copy is carried through all the steps, so changes add up: the second preview still has
    // the first step's size.
    ui::SettingsFields fields = request.fields;
    for (const auto& step : steps) {
      step(fields);
      request.on_change(fields);
      previews.push_back(overlay->cue_style());
    }
    // An empty result means Cancel, and fields mean OK.
    if (!accept) return std::nullopt;
    return fields;
  }
};

TEST_F(RememberProgramTest, EachChangeShowsAtOnceCancelPutsTheStyleBackAndWritesNothing) {
  OneRun run(path);
  WindowUser user;
  user.steps = {[](ui::SettingsFields& f) { f.font_size_pt = 40; },
                [](ui::SettingsFields& f) { f.letter_color = {0, 255, 0}; }};
  user.accept = false;
  run.Run([&](Program& program) {
    user.overlay = &program.overlay();
    // Passed by reference, because a copy would collect the previews where the test cannot see
    // them.
    run.backend.settings_dialog_user = std::ref(user);
    program.OpenSettings(program.panel());
    // Checked after the dialog has closed: Cancel has to undo both previews, and with no file the
    // starting style was the default one.
    EXPECT_EQ(program.overlay().cue_style(), telvora::CueStyle{});
  });
  ASSERT_EQ(user.previews.size(), 2u);
  EXPECT_EQ(user.previews[0].font_size_pt, 40);
  EXPECT_EQ(user.previews[1].letter_color, (ui::Color{0, 255, 0}));
  EXPECT_EQ(user.previews[1].font_size_pt, 40);
  // Reads the file anew after the run, so a style saved on closing would show up here as well.
  EXPECT_EQ(RememberedSettings(path).cue_style(), telvora::CueStyle{});
}

TEST_F(RememberProgramTest, OkKeepsTheStyleAndWritesItForTheNextRun) {
  {
    OneRun run(path);
    WindowUser user;
    user.steps = {[](ui::SettingsFields& f) {
      f.font_size_pt = 36;
      f.outline_color = {255, 0, 0};
      // The window has a tick for the top, while the style has a position; this one comes back as
      // kTop below.
      f.top = true;
    }};
    run.Run([&](Program& program) {
      user.overlay = &program.overlay();
      run.backend.settings_dialog_user = std::ref(user);
      program.OpenSettings(program.overlay());
      EXPECT_EQ(program.overlay().cue_style().font_size_pt, 36);
      // Written at OK, not only at the end.
      EXPECT_NE(ReadBytes(path).find("size = 36"), std::string::npos);
    });
  }
  // The first run has closed and been destroyed by now, so the style can only have come from the
  // file.
  OneRun next(path);
  const telvora::CueStyle& style = next.program->overlay().cue_style();
  EXPECT_EQ(style.font_size_pt, 36);
  EXPECT_EQ(style.outline_color, (ui::Color{255, 0, 0}));
  EXPECT_EQ(style.position, telvora::CuePosition::kTop);
}

TEST_F(RememberProgramTest, TheSecondBelowTheFirstIsPreviewedAndKeptAtOkForTheNextRun) {
  {
    OneRun run(path);
    run.Run([&](Program& program) {
      // Cancel goes first on purpose: the second round finds the field still off only if the
      // cancelled preview left nothing behind.
      for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        bool previewed = false;
        run.backend.settings_dialog_user = [&](const ui::SettingsDialogRequest& request) {
          EXPECT_FALSE(request.fields.second_below) << "above, as always";
          EXPECT_FALSE(request.defaults.second_below);
          ui::SettingsFields fields = request.fields;
          fields.second_below = true;
          request.on_change(fields);
          // Read while the dialog is still open, to show that the overlay follows before OK or
          // Cancel decides.
          previewed = program.overlay().second_cue_below();
          return accept ? std::optional<ui::SettingsFields>(fields) : std::nullopt;
        };
        program.OpenSettings(program.panel());
        EXPECT_TRUE(previewed);
        EXPECT_EQ(program.overlay().second_cue_below(), accept);
        // One line checks both rounds: the section is missing after Cancel and present after OK.
        EXPECT_EQ(ReadBytes(path).find("[second]") != std::string::npos, accept);
      }
    });
  }
  EXPECT_NE(ReadBytes(path).find("[second]\nbelow = true"), std::string::npos);
  EXPECT_TRUE(RememberedSettings(path).second_below());
  OneRun next(path);
  EXPECT_TRUE(next.program->overlay().second_cue_below());
}

TEST_F(RememberProgramTest, ResetShowsTheDefaultsWhichOkThenKeeps) {
  // Both values differ from the defaults, so a reset that misses one would show in the comparisons
  // below.
  WriteBytes(path, "[cues]\nsize = 50\ncolour = #ffffff\n");
  OneRun run(path);
  std::optional<ui::SettingsFields> shown;
  run.Run([&](Program& program) {
    // Shows that the file was taken up at the start, so the reset has something to change.
    EXPECT_EQ(program.overlay().cue_style().font_size_pt, 50);
    run.backend.settings_dialog_user = [&](const ui::SettingsDialogRequest& request) {
      // Copied out, because the request ends with the dialog and the checks come after the run.
      shown = request.fields;
      // "Reset to defaults": the window fills with them and tells the preview.
      request.on_change(request.defaults);
      return std::optional<ui::SettingsFields>(request.defaults);
    };
    program.OpenSettings(program.panel());
    EXPECT_EQ(program.overlay().cue_style(), telvora::CueStyle{});
  });
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->font_size_pt, 50);
  EXPECT_EQ(shown->letter_color, (ui::Color{255, 255, 255}));
  EXPECT_EQ(RememberedSettings(path).cue_style(), telvora::CueStyle{});
}

TEST_F(RememberProgramTest, KeysTypedIntoTheWindowAreNotHotKeysNotEvenTheSpeedKeys) {
  OneRun run(path);
  run.Run([&](Program& program) {
    run.backend.settings_dialog_user = [&](const ui::SettingsDialogRequest&) {
      // Pressed while the dialog is open, which is when the hot keys have to stay quiet.
      run.backend.PressHotKey(hotkeys::kVkUp);
      run.backend.PressHotKey(hotkeys::kVkScroll);
      return std::optional<ui::SettingsFields>();
    };
    program.OpenSettings(program.panel());
    // Still 0, so neither key reached the playback, and the hot keys are on again even though the
    // dialog was cancelled.
    EXPECT_EQ(program.playback().speed(), 0);
    EXPECT_TRUE(program.panel().hotkeys.enabled());
    // Once it is gone they act again.
    run.backend.PressHotKey(hotkeys::kVkUp);
    // The same key now moves the speed from 0 to 1, which proves that it was a live hot key all
    // along.
    EXPECT_EQ(program.playback().speed(), 1);
  });
}

TEST_F(RememberProgramTest, TheMenusOfBothWindowsOpenTheSettings) {
  OneRun run(path);
  run.Run([&](Program& program) {
    for (ui::Form* form : std::vector<ui::Form*>{&program.panel(), &program.overlay()}) {
      // Queued before the menu opens, because the headless menu takes its answer from this list.
      run.backend.popup_menu_choices.push_back({telvora::kSettingsEntry});
      form->OnContextMenu({10, 10});
    }
    // No dialog user is set, so the backend's count is what shows that both menus led to the
    // window.
    EXPECT_EQ(run.backend.settings_dialogs_run, 2);
  });
}

TEST_F(RememberProgramTest, ThePanelsSettingsReadOutOpensTheSettingsOverThePanel) {
  OneRun run(path);
  run.Run([&](Program& program) {
    const ui::Form* owner = nullptr;
    run.backend.settings_dialog_user = [&](const ui::SettingsDialogRequest& request) {
      owner = request.owner;
      ui::SettingsFields fields = request.fields;
      fields.font_size_pt = 33;
      return std::optional(fields);
    };
    const ui::Rect spot = ControlNamed(program.panel(), "SettingsLbl").bounds();
    // Clicks the middle of the label: a label at left 10 and 40 wide is hit at x = 30. A real
    // click also tests that the label responds, not just OpenSettings().
    run.backend.Click(program.panel(), {spot.left + spot.width / 2, spot.top + spot.height / 2});
    EXPECT_EQ(run.backend.settings_dialogs_run, 1);
    // Compares addresses: the dialog must belong to the panel that was clicked and not to the
    // overlay.
    EXPECT_EQ(owner, &program.panel());
    EXPECT_EQ(program.overlay().cue_style().font_size_pt, 33);
  });
  EXPECT_NE(ReadBytes(path).find("size = 33"), std::string::npos);
}

TEST_F(RememberProgramTest, TheWindowsPlacesComeBackInTheNextRun) {
  {
    OneRun run(path);
    run.Run([&](Program& program) {
      program.overlay().PlaceAt({40, 100, 700, 60});
      program.panel().SetPosition(300, 400);
    });
  }
  OneRun next(path);
  ui::Rect overlay_at;
  ui::Rect panel_at;
  // The bounds are read inside the run, because the windows are put in their places as the program
  // starts.
  next.Run([&](Program& program) {
    overlay_at = program.overlay().bounds();
    panel_at = program.panel().bounds();
  });
  EXPECT_EQ(overlay_at.left, 40);
  EXPECT_EQ(overlay_at.width, 700);
  // Top 100 plus height 60 gives 160. The bottom edge is compared, and top and height are not
  // checked separately.
  EXPECT_EQ(overlay_at.Bottom(), 160);
  EXPECT_EQ(panel_at.left, 300);
  EXPECT_EQ(panel_at.top, 400);
}

TEST_F(RememberProgramTest, AnotherMonitorLayoutPutsTheStripWhereItAlwaysGoes) {
  ui::Rect usual;
  {
    OneRun run(path);
    run.Run([&](Program& program) {
      // Taken before the strip is moved, so it holds the place a program without saved settings
      // chooses.
      usual = program.overlay().bounds();
      program.overlay().PlaceAt({40, 100, 700, 60});
    });
  }
  OneRun next(path);
  // Set after the program is built but before Run(), so the saved place has to be weighed against
  // the monitors during the run.
  next.backend.monitors = {{0, 0, 1024, 768}, {1024, 0, 800, 600}};
  ui::Rect placed;
  next.Run([&](Program& program) { placed = program.overlay().bounds(); });
  EXPECT_EQ(placed, usual);
}

TEST_F(RememberProgramTest, OpenedScriptsAreRecentAndAGoneOneIsDroppedWithANotice) {
  const std::string a = folder.File("a.srt");
  const std::string b = folder.File("b.srt");
  WriteBytes(a, "1\n00:00:01,000 --> 00:00:02,000\nFirst\n");
  WriteBytes(b, "1\n00:00:01,000 --> 00:00:02,000\nSecond\n");
  {
    OneRun run(path);
    run.Run([&](Program& program) {
      // The answer to the open dialog that Button1Click() brings up. The second script is opened
      // directly, without the dialog.
      run.backend.open_dialog_answers.push_back(a);
      program.panel().Button1Click();
      program.playback().Open(b);
    });
  }
  // The newest comes first. The last open file is still the first script, because only that one
  // was chosen in the dialog.
  EXPECT_EQ(RememberedSettings(path).recent_scripts(), (std::vector<std::string>{b, a}));
  EXPECT_EQ(RememberedSettings(path).last_open_file(), a);

  std::filesystem::remove(settings_testing::PathFromUtf8(b));
  OneRun next(path);
  next.Run([&](Program& program) {
    // A choice is the path through the menu: the submenu's entry, then the item in it.
    next.backend.popup_menu_choices.push_back({telvora::kRecentEntry, a});
    program.panel().OnContextMenu({1, 1});
    EXPECT_EQ(program.playback().script_path(), a);
    next.backend.popup_menu_choices.push_back({telvora::kRecentEntry, b});
    program.panel().OnContextMenu({1, 1});
    // The file is gone, so the script opened before stays open instead of being replaced by
    // nothing.
    EXPECT_EQ(program.playback().script_path(), a);
    EXPECT_NE(program.action_notice().text_label().text().find("taken off the Recent list"), std::string::npos);
    // The open dialog starts at the last file chosen.
    program.panel().Button1Click();
  });
  // Stops the test here if no dialog was asked for, since back() on an empty list is undefined.
  ASSERT_FALSE(next.backend.open_dialog_requests.empty());
  EXPECT_EQ(next.backend.open_dialog_requests.back().initial_file, a);
  // The missing script was dropped for good, not just hidden in that run's menu.
  EXPECT_EQ(RememberedSettings(path).recent_scripts(), (std::vector<std::string>{a}));
}

TEST_F(RememberProgramTest, BothScriptsAreOneRecentEntryAndChoosingItOpensBoth) {
  const std::string film = folder.File("film.srt");
  const std::string spanish = folder.File("film.es.srt");
  const std::string other = folder.File("other.srt");
  WriteBytes(film, "1\n00:00:01,000 --> 00:00:02,000\nWhere is the key?\n");
  WriteBytes(spanish, "1\n00:00:01,000 --> 00:00:02,000\nD\xC3\xB3nde est\xC3\xA1 la llave?\n");
  WriteBytes(other, "1\n00:00:01,000 --> 00:00:02,000\nAnother\n");
  {
    OneRun run(path);
    run.Run([&](Program& program) {
      program.playback().Open(film);
      // Adding the second turns the film's entry into a pair and does not make another entry, so
      // the list ends with two and not three.
      program.playback().OpenSecond(spanish);
      program.playback().CloseSecond();  // still remembered as the pair
      program.playback().Open(other);
    });
  }
  EXPECT_EQ(RememberedSettings(path).recent(),
            (std::vector<telvora::RecentScripts>{{other, ""}, {film, spanish}}));

  // The menu names a pair by the first script's full path and the second's file name alone.
  const std::string label = film + " + film.es.srt";
  OneRun next(path);
  next.Run([&](Program& program) {
    next.backend.popup_menu_choices.push_back({telvora::kRecentEntry, label});
    program.panel().OnContextMenu({1, 1});
    EXPECT_EQ(program.playback().script_path(), film);
    EXPECT_EQ(program.playback().second().path(), spanish);
    // Gone since: the first opens alone, and is remembered so.
    program.playback().CloseSecond();
    // Opens another script in between, so that finding the film open afterwards proves the menu
    // choice opened it.
    program.playback().Open(other);
    std::filesystem::remove(settings_testing::PathFromUtf8(spanish));
    next.backend.popup_menu_choices.push_back({telvora::kRecentEntry, label});
    program.panel().OnContextMenu({1, 1});
    EXPECT_EQ(program.playback().script_path(), film);
    // The missing second does not stop the first from opening, and the notice tells the user why
    // there is only one.
    EXPECT_FALSE(program.playback().second().open());
    EXPECT_NE(program.action_notice().text_label().text().find("opened alone"), std::string::npos);
  });
  // The film moves to the front without its second, and the old pair does not stay beside it.
  EXPECT_EQ(RememberedSettings(path).recent(),
            (std::vector<telvora::RecentScripts>{{film, ""}, {other, ""}}));
}

TEST_F(RememberProgramTest, SyncSettingsStartAsTheyWereLeftOnlyWhenRememberIsTicked) {
  for (const bool remember : {false, true}) {
    SCOPED_TRACE(remember);
    // A file for each round, so that the values kept in one cannot leak into the other.
    const std::string file = folder.File(remember ? "on.ini" : "off.ini");
    {
      OneRun run(file);
      run.Run([&](Program& program) {
        run.backend.settings_dialog_user = [&](const ui::SettingsDialogRequest& request) {
          ui::SettingsFields fields = request.fields;
          fields.remember_sync = remember;
          return std::optional<ui::SettingsFields>(fields);
        };
        program.OpenSettings(program.panel());
        // One step each, after the tick was accepted: hold goes from 10 to 11, delay from 30 to
        // 29, and the frame rate leaves 25.
        program.playback().HoldUp();
        program.playback().DelayDown();
        program.playback().FrameRateUp();
      });
    }
    OneRun next(file);
    const telvora::Playback& playback = next.program->playback();
    if (remember) {
      EXPECT_EQ(playback.hold_text(), "11");
      EXPECT_EQ(playback.delay_text(), "29");
      // Checks only that the rate is not the starting one, so the test does not depend on the size
      // of the step.
      EXPECT_NE(playback.frame_rate_text(), "25");
    } else {
      EXPECT_EQ(playback.hold_text(), "10");
      EXPECT_EQ(playback.delay_text(), "30");
      EXPECT_EQ(playback.frame_rate_text(), "25");
    }
  }
}

TEST_F(RememberProgramTest, TheSettingsNoticesAreToldOnceAfterTheStartUp) {
  // Two values of the wrong kind in two sections: a word where a size belongs and a word where a
  // place belongs.
  WriteBytes(path, "[cues]\nsize = huge\n[panel]\nposition = here\n");
  OneRun run(path);
  // Nothing is done during the run, so the message can only come from starting and closing the
  // program.
  run.Run([](Program&) {});
  // Exactly one box for both problems. The check has to stop the test on failure, because the next
  // line takes the first element.
  ASSERT_EQ(run.backend.message_boxes.size(), 1u);
  const std::string& text = run.backend.message_boxes[0].text;
  EXPECT_NE(text.find("[cues] size"), std::string::npos) << text;
  EXPECT_NE(text.find("[panel] position"), std::string::npos) << text;
}

TEST_F(RememberProgramTest, TheFollowChoiceFromThePanelIsRemembered) {
  {
    OneRun run(path);
    run.Run([&](Program& program) {
      // The player menu opened below takes this as its answer, as if the user had picked the
      // automatic entry.
      run.backend.popup_menu_choices.push_back({telvora::kAutomaticEntry});
      program.menu().ShowPlayers(program.panel());
    });
  }
  const std::optional<follow::FollowChoice> choice = RememberedSettings(path).follow_choice();
  // Without a saved choice the result is empty, so this must hold before the kind is read.
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->kind, follow::FollowChoice::Kind::kAuto);
}

}  // namespace
