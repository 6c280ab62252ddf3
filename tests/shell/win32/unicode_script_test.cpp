// A script as people download it today, where the ANSI code page cannot
// reach it: UTF-8 SubRip with Spanish, Russian and Greek text, in a folder
// named in Spanish and Russian. It opens through the open dialog, from the
// command line (the program's own and a real telvora.exe's) and by a drop
// on the panel or the overlay; played, its cue is on the overlay as the
// system draws those characters in the overlay's font.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hook_contract/panel_contact.h"
#include "overlay/form2.h"
#include "tests/shell/win32/cue_text_drawing.h"
#include "tests/shell/win32/other_program.h"
#include "tests/shell/win32/program_run.h"
#include "tests/shell/win32/timed_steps.h"
#include "tests/shell/win32/window_probe.h"
#include "tests/support/win32/child_process.h"
#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/scratch_folder.h"
#include "tests/support/win32/window_capture.h"
#include "ui/win32/system_failure.h"
#include "ui/win32/text_encoding.h"

namespace program_test {
namespace {

using telvora::testing::ChildProcess;
using telvora::testing::FitsAnsiCodePage;
using telvora::testing::OwnFolder;
using telvora::testing::PumpPending;
using telvora::testing::PumpUntil;
using telvora::testing::ScratchFolder;
using telvora::testing::WindowCapture;

constexpr ui::Color kYellow = ui::colors::kYellow;

constexpr char kFileName[] = "Café Ωμέγα.srt";
constexpr char kFirstCue[] = "¿Qué tal, señor? Фильм Ωμέγα";
constexpr char kOtherFileName[] = "Второй.srt";

std::string SubRip(const std::string& first_cue) {
  return "1\r\n00:00:01,000 --> 00:00:04,000\r\n" + first_cue +
         "\r\n\r\n2\r\n00:00:05,000 --> 00:00:06,000\r\nÚltimo\r\n";
}

// The scripts in their folder, made before any program that opens them.
struct ScriptsOutsideTheCodePage {
  ScratchFolder folder{"telvora_Películas_Фильм_"};
  const std::string path = folder.Write(kFileName, SubRip(kFirstCue));
  const std::string other_path = folder.Write(kOtherFileName, SubRip("Другой"));
};

void ExpectOpened(ProgramRun& run, const std::string& path, const std::string& file_name) {
  EXPECT_EQ(run.playback.script_path(), path);
  EXPECT_EQ(ControlNamed<ui::Label>(run.panel, "archivo").text(), file_name);
  EXPECT_EQ(run.playback.script().Count(), 2);
  EXPECT_EQ(run.playback.flags().Table(), "1110000");
}

// Play and the next-cue hot spot, as a user clicks them.
bool PlayToFirstCue(ProgramRun& run) {
  run.Click(run.panel, ProgramRun::CentreOf(ControlNamed(run.panel, "Play")));
  if (run.playback.flags().play) return false;
  run.Click(run.panel, ProgramRun::CentreOf(ControlNamed(run.panel, "Sig")));
  return PumpUntil([&] { return run.playback.next_cue() == 1; }, 2000);
}

// The overlay's pixels against the system's drawing of `cue` in its font.
void ExpectOverlayShows(ProgramRun& run, const std::string& cue) {
  EXPECT_EQ(run.overlay.Label2.text(), cue);
  EXPECT_EQ(ControlNamed<ui::Label>(run.panel, "SubtituloLbL").text(), cue);
  PumpPending();
  const WindowCapture shot = WindowCapture::Printed(ProgramRun::WindowOf(run.overlay));
  ASSERT_TRUE(shot.valid());
  const ui::Rect area = run.overlay.bounds();
  const auto drawn = [&](DrawnAs as) {
    return CueTextDrawn(run.backend.fonts(), run.overlay.Label2.font(),
                        run.overlay.Label2.bounds(), {area.width, area.height}, cue, as);
  };
  EXPECT_GT(shot.Count(kYellow, {0, 0, shot.width(), shot.height()}), 500);
  EXPECT_EQ(Differences(shot, drawn(DrawnAs::kCharacters), kYellow), 0);
  // The comparison can tell: taken as ANSI text the letters would differ.
  EXPECT_GT(Differences(shot, drawn(DrawnAs::kAnsiBytes), kYellow), 0);
}

class UnicodeScriptTest : public ::testing::Test,
                          public ScriptsOutsideTheCodePage,
                          public ProgramRun {
 protected:
  void SetUp() override {
    ASSERT_FALSE(path.empty());
    ASSERT_FALSE(other_path.empty());
    ASSERT_FALSE(FitsAnsiCodePage(folder.path()));
    ASSERT_TRUE(StartUp());
  }
};

TEST_F(UnicodeScriptTest, OpenedThroughTheDialogItPlaysAndTheOverlayShowsItsLetters) {
  ASSERT_TRUE(OpenThroughDialog(path));
  ExpectOpened(*this, path, kFileName);
  ASSERT_TRUE(PlayToFirstCue(*this));
  ExpectOverlayShows(*this, kFirstCue);
}

// A drop from the shell: a DROPFILES block with wide names, which the
// receiver releases.
bool PostDrop(HWND window, const std::vector<std::string>& paths) {
  std::wstring names;
  for (const std::string& path : paths) names += ui::win32::Utf8ToWide(path) + L'\0';
  names += L'\0';
  const size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (memory == nullptr) return false;
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(),
              names.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  if (PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0) != FALSE) {
    return true;
  }
  GlobalFree(memory);
  return false;
}

TEST_F(UnicodeScriptTest, DropOpensTheScriptWhileOpenIsEnabledAndNothingWhilePlaying) {
  for (const ui::Form* form : {static_cast<const ui::Form*>(&panel),
                               static_cast<const ui::Form*>(&overlay)}) {
    EXPECT_NE(GetWindowLongW(WindowOf(*form), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0)
        << form->name() << " must take drops from the shell";
  }
  // Two files at once: the first is the one opened.
  ASSERT_TRUE(PostDrop(WindowOf(panel), {path, other_path}));
  ASSERT_TRUE(PumpUntil([&] { return playback.script_path() == path; }, 2000));
  ExpectOpened(*this, path, kFileName);
  ASSERT_TRUE(PlayToFirstCue(*this));

  // Playing: Open is not enabled, and a drop on either window changes nothing.
  for (const ui::Form* form : {static_cast<const ui::Form*>(&panel),
                               static_cast<const ui::Form*>(&overlay)}) {
    SCOPED_TRACE(form->name());
    ASSERT_FALSE(playback.flags().open);
    ASSERT_TRUE(PostDrop(WindowOf(*form), {other_path}));
    PumpPending();
    EXPECT_EQ(playback.script_path(), path);
    EXPECT_EQ(playback.next_cue(), 1);
    EXPECT_EQ(playback.flags().Table(), "0011111");
  }
  ExpectOverlayShows(*this, kFirstCue);

  // Stopped, the overlay takes the other script.
  Click(panel, CentreOf(ControlNamed(panel, "Stop")));
  ASSERT_TRUE(playback.flags().open);
  ASSERT_TRUE(PostDrop(WindowOf(overlay), {other_path}));
  ASSERT_TRUE(PumpUntil([&] { return playback.script_path() == other_path; }, 2000));
  ExpectOpened(*this, other_path, kOtherFileName);
  ASSERT_TRUE(PlayToFirstCue(*this));
  ExpectOverlayShows(*this, "Другой");
}

// The program started with the script's path, as the shell starts it for
// a file opened with it.
class UnicodeCommandLineTest : public ::testing::Test,
                               public ScriptsOutsideTheCodePage,
                               public ProgramRun {
 protected:
  UnicodeCommandLineTest() : ProgramRun(ScriptsOutsideTheCodePage::path) {}
};

TEST_F(UnicodeCommandLineTest, ScriptOpensOnceTheSplashIsGoneAndPlays) {
  ASSERT_FALSE(path.empty());
  bool opened_during_splash = false;
  ASSERT_TRUE(StartUp([&] { opened_during_splash = !playback.script_path().empty(); }));
  EXPECT_FALSE(opened_during_splash);
  ASSERT_TRUE(PumpUntil([&] { return playback.script_path() == path; }, 2000));
  ExpectOpened(*this, path, kFileName);
  ASSERT_TRUE(PlayToFirstCue(*this));
  ExpectOverlayShows(*this, kFirstCue);
}

// A path on the command line that names no file.
class MissingScriptOnTheCommandLineTest : public ::testing::Test,
                                          public ScriptsOutsideTheCodePage,
                                          public ProgramRun {
 protected:
  MissingScriptOnTheCommandLineTest() : ProgramRun(Missing(folder)) {}
  static std::string Missing(const ScratchFolder& in) { return in.path() + "Ничего.srt"; }
};

TEST_F(MissingScriptOnTheCommandLineTest, IsNamedWholeInOpensMessageAndTheProgramGoesOn) {
  MessageBoxContent shown;
  TimedSteps answer({[&] {
    HWND box = FindVisible("#32770", "Telvora");
    if (box == nullptr) return false;
    shown = ReadMessageBox(box);
    PressButton(box, IDOK);
    return true;
  }});
  ASSERT_TRUE(StartUp());
  ASSERT_TRUE(PumpUntil([&] { return answer.finished() && VisibleWindows("#32770").empty(); }));
  EXPECT_EQ(shown.text, "Cannot open file " + Missing(folder) + ". " +
                            ui::win32::SystemMessage(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(shown.icon);
  EXPECT_TRUE(panel.visible());
  EXPECT_EQ(playback.flags().Table(), "1000000");
  // Open works as before.
  ASSERT_TRUE(OpenThroughDialog(path));
  ExpectOpened(*this, path, kFileName);
}

TEST(UnicodeProgramTest, ProgramInAFolderOutsideTheCodePageOpensTheScriptOnItsCommandLine) {
  ScriptsOutsideTheCodePage scripts;
  ASSERT_FALSE(scripts.path.empty());
  // The program and its hook library in a folder of that kind too: the
  // library is loaded from there, by its full path.
  ScratchFolder program_folder("telvora_Programa_Программа_");
  ASSERT_TRUE(program_folder.created());
  const std::string program = program_folder.CopyIn(OwnFolder() + "telvora.exe");
  ASSERT_FALSE(program.empty());
  ASSERT_FALSE(program_folder.CopyIn(OwnFolder() + hotkeys::kHookLibraryFile).empty());

  ChildProcess child(program, {scripts.path}, program_folder.path());
  ASSERT_TRUE(child.started()) << "error " << GetLastError();
  OtherProgramWindows windows;
  std::string failure;
  ASSERT_TRUE(PastTheSplash(child.id(), windows, failure)) << failure;

  // Play, then on to the first cue, by the keys the hook library reports.
  for (const char* key : {"VK_RETURN", "VK_RIGHT"}) EXPECT_TRUE(PressHotkey(windows.panel, key)) << key;

  // The overlay's own surface, against the system's drawing in its font.
  EXPECT_EQ(OverlayDifferencesFromCue(windows.overlay, kFirstCue), 0);
  EXPECT_GT(OverlayDifferencesFromCue(windows.overlay, kFirstCue, DrawnAs::kAnsiBytes), 0);
  EXPECT_EQ(FindVisible("#32770", nullptr, child.id()), nullptr) << "no message from the program";
}

}  // namespace
}  // namespace program_test
