// The program's menu on the panel and the overlay's letters: reopening the
// held script with another code page, and turning hot keys off and on.
#include "shell/panel_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../panel/program_fixture.h"
#include "hotkeys/hotkey_bridge.h"
#include "script/code_pages.h"

namespace telvora::testing {
namespace {

// "Привет, мир" ("Hello, world") in Windows-1251, as a SubRip cue.
constexpr char kCyrillicSrt[] =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n";
constexpr char kCyrillicUtf8[] =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80";
// The same bytes read as Windows-1252.
constexpr char kMojibake[] = "\xC3\x8F\xC3\xB0\xC3\xA8\xC3\xA2\xC3\xA5\xC3\xB2, \xC3\xAC\xC3\xA8\xC3\xB0";

class PanelMenuTest : public ProgramFixture {
 protected:
  // A right click at `at`, with `choice` made in the menu.
  void RightClick(ui::Form& form, ui::Point at, std::vector<std::string> choice) {
    backend.popup_menu_choices.push_back(std::move(choice));
    backend.Press(form, at, ui::MouseButton::kRight);
    backend.Release(form, at, ui::MouseButton::kRight);
  }
  // The entry of the menu shown last.
  ui::MenuEntry Entry(const std::string& text) {
    if (backend.popup_menus.empty()) {
      ADD_FAILURE() << "no menu shown";
      return {};
    }
    const std::vector<ui::MenuEntry>& entries = backend.popup_menus.back().entries;
    for (const ui::MenuEntry& entry : entries) {
      if (entry.text == text) return entry;
    }
    ADD_FAILURE() << "no entry " << text;
    return {};
  }
  std::string FirstCue() const { return playback.script().ShownText(0); }
};

TEST_F(PanelMenuTest, ReopenWithEncodingReadsTheHeldFileInTheCodePageChosen) {
  Open(kCyrillicSrt);  // the system's code page here is windows-1252
  ASSERT_EQ(FirstCue(), kMojibake);
  RightClick(panel, CentreOf(ControlNamed<ui::Label>(panel, "SubtituloLbL")),
             {kReopenWithEncoding, "windows-1251"});
  EXPECT_EQ(backend.popup_menus.size(), 1u);
  EXPECT_EQ(FirstCue(), kCyrillicUtf8);
  EXPECT_EQ(playback.script().Count(), 2);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubTotales").text(), "2");
  EXPECT_EQ(Flags(), "1110000");
  EXPECT_TRUE(backend.message_boxes.empty());

  // And it plays as read: the overlay shows the Cyrillic text.
  playback.PressPlay();
  backend.AdvanceBy(4000);  // 1 s into the film, after the start delay of 3 s
  EXPECT_EQ(overlay.Label2.text(), kCyrillicUtf8);

  // Back to the Western table, from the overlay's letters this time.
  playback.PressStop();
  RightClick(overlay, CentreOf(overlay.Label2), {kReopenWithEncoding, "windows-1252"});
  EXPECT_EQ(FirstCue(), kMojibake);
}

TEST_F(PanelMenuTest, TheSubmenuListsEveryCodePageTheReaderKnows) {
  RightClick(panel, CentreOf(ControlNamed<ui::Label>(panel, "SubtituloLbL")), {});
  const ui::MenuEntry reopen = Entry(kReopenWithEncoding);
  EXPECT_EQ(reopen.kind, ui::MenuEntry::Kind::kSubmenu);
  std::vector<std::string> listed;
  for (const ui::MenuEntry& entry : reopen.entries) listed.push_back(entry.text);
  std::vector<std::string> known;
  for (const script::CodePage& page : script::AllCodePages()) known.push_back(page.name);
  EXPECT_EQ(listed, known);
  EXPECT_GE(listed.size(), 2u);
}

TEST_F(PanelMenuTest, ReopenIsGreyedWithNoScriptAndWhilePlaying) {
  RightClick(panel, CentreOf(ControlNamed<ui::Label>(panel, "SubtituloLbL")),
             {kReopenWithEncoding, "windows-1251"});
  EXPECT_FALSE(Entry(kReopenWithEncoding).enabled) << "no script held";

  Open(kCyrillicSrt);
  playback.PressPlay();
  RightClick(panel, CentreOf(ControlNamed<ui::Label>(panel, "SubtituloLbL")),
             {kReopenWithEncoding, "windows-1251"});
  EXPECT_FALSE(Entry(kReopenWithEncoding).enabled) << "playing";
  EXPECT_EQ(backend.popup_menus.size(), 2u);
  EXPECT_EQ(FirstCue(), kMojibake);
  // Even when asked directly, the model leaves a running script alone.
  playback.ReopenWithCodePage(*script::FindCodePage("windows-1251"));
  EXPECT_EQ(FirstCue(), kMojibake);
  EXPECT_EQ(Flags(), "0011111");
}

TEST_F(PanelMenuTest, AFileGoneSinceOpenIsReportedAndTheHeldScriptStays) {
  Open(kCyrillicSrt);
  const std::string path = playback.script_path();
  std::filesystem::remove(path);
  RightClick(panel, CentreOf(ControlNamed<ui::Label>(panel, "SubtituloLbL")),
             {kReopenWithEncoding, "windows-1251"});
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text, "Cannot open file " + path + ".");
  EXPECT_EQ(FirstCue(), kMojibake);
  EXPECT_EQ(playback.script_path(), path);
  EXPECT_EQ(Flags(), "1110000");
}

TEST_F(PanelMenuTest, HotKeysEntryIsCheckedWhileOnAndTurnsThemOffAndOn) {
  RightClick(panel, CentreOf(ControlNamed<ui::Label>(panel, "SubtituloLbL")), {kHotkeysEntry});
  EXPECT_TRUE(Entry(kHotkeysEntry).checked) << "as the menu opened";
  EXPECT_FALSE(panel.hotkeys.enabled());
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "HotkeysLbl").text(), "Keys: off");
  RightClick(overlay, CentreOf(overlay.Label2), {kHotkeysEntry});
  EXPECT_FALSE(Entry(kHotkeysEntry).checked);
  EXPECT_TRUE(panel.hotkeys.enabled());
}

// "Second script…" asks for a file and shows its cues above the first's on
// the overlay, in white at 80 % of the size; a file that fails is reported
// and the first plays on; "Close second script" lets it go.
TEST_F(PanelMenuTest, SecondScriptShowsAboveTheFirstUntilItIsClosed) {
  Open("1\r\n00:00:01,000 --> 00:00:09,000\r\nWhere is the key?\r\n");
  const std::filesystem::path second =
      std::filesystem::temp_directory_path() / "telvora_menu_second.srt";
  std::ofstream(second, std::ios::binary)
      << "1\r\n00:00:02,000 --> 00:00:08,000\r\n\xC2\xBF" "D\xC3\xB3nde est\xC3\xA1 la llave?\r\n";
  const ui::Point letters = CentreOf(ControlNamed<ui::Label>(panel, "SubtituloLbL"));

  backend.open_dialog_answers.push_back("/nonexistent/telvora/second.srt");
  RightClick(panel, letters, {kSecondScriptEntry});
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text.rfind("Cannot open file", 0), 0u)
      << backend.message_boxes[0].text;
  EXPECT_FALSE(playback.second().open());
  EXPECT_FALSE(Entry(kCloseSecondEntry).enabled);

  backend.open_dialog_answers.push_back(second.string());
  RightClick(panel, letters, {kSecondScriptEntry});
  EXPECT_TRUE(playback.second().open());
  EXPECT_EQ(backend.message_boxes.size(), 1u);

  playback.PressPlay();
  backend.AdvanceBy(5000);
  EXPECT_EQ(overlay.Label2.text(), "Where is the key?");
  EXPECT_EQ(overlay.SecondText.text(), "\xC2\xBF" "D\xC3\xB3nde est\xC3\xA1 la llave?");
  EXPECT_TRUE(overlay.SecondText.visible());
  EXPECT_LT(overlay.SecondText.bounds().Bottom(), overlay.Label2.bounds().top + 4)
      << "above the first";
  EXPECT_EQ(overlay.SecondText.text_color, ui::colors::kWhite);
  EXPECT_EQ(overlay.SecondOutline.text_color, ui::colors::kBlack);
  EXPECT_EQ(overlay.SecondText.font().size_pt,
            overlay.Label2.font().size_pt * TForm2::kSecondCueSizePercent / 100);
  EXPECT_EQ(overlay.SecondText.font().name, overlay.Label2.font().name);

  overlay.SetSecondCueBelow(true);
  EXPECT_GT(overlay.SecondText.bounds().top, overlay.Label2.bounds().top) << "below the first";
  overlay.SetSecondCueBelow(false);

  RightClick(panel, letters, {kCloseSecondEntry});
  EXPECT_FALSE(playback.second().open());
  EXPECT_FALSE(overlay.SecondText.visible());
  EXPECT_EQ(overlay.Label2.text(), "Where is the key?");
  std::filesystem::remove(second);
}

// A file dropped with Shift held is the second script; without, the first.
TEST_F(PanelMenuTest, AFileDroppedWithShiftHeldIsTheSecondScript) {
  Open("1\r\n00:00:01,000 --> 00:00:09,000\r\nOne\r\n");
  const std::string first = playback.script_path();
  const std::filesystem::path second =
      std::filesystem::temp_directory_path() / "telvora_dropped_second.srt";
  std::ofstream(second, std::ios::binary) << "1\r\n00:00:02,000 --> 00:00:08,000\r\nUno\r\n";
  overlay.FilesDropped({second.string()}, true);
  EXPECT_EQ(playback.second().path(), second.string());
  EXPECT_EQ(playback.script_path(), first);
  playback.CloseSecond();
  panel.FilesDropped({second.string()}, true);
  EXPECT_EQ(playback.second().path(), second.string());
  panel.FilesDropped({"/nonexistent/telvora/x.srt"}, true);
  ASSERT_EQ(backend.message_boxes.size(), 1u) << "reported as the first's failures are";
  EXPECT_EQ(playback.second().path(), second.string());
  std::filesystem::remove(second);
}

}  // namespace
}  // namespace telvora::testing
