// Text in any script at the backend's edge with the system: the program's
// UTF-8 reaches window captions, drawing, measuring, message boxes, the open
// dialog and file names as the characters it stands for, and comes back the
// same way. Taken as ANSI text, every text here would show otherwise.
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/win32/scratch_folder.h"
#include "tests/support/win32/window_capture.h"
#include "tests/ui/win32/win32_test_support.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "ui/win32/gdi_canvas.h"
#include "ui/win32/scoped_handles.h"
#include "ui/win32/text_encoding.h"

namespace {

using telvora::testing::FitsAnsiCodePage;
using telvora::testing::ScratchFolder;
using telvora::testing::WindowCapture;
using ui::win32::Utf8ToWide;
using ui::win32::WideToUtf8;
using ui::win32::Win32Backend;
namespace colors = ui::colors;

// Spanish, Russian and Greek; "&" must stay a character.
const std::vector<std::string> kTexts{"¿Qué tal, señor?", "Фильм", "Ταινίες", "Ñandú & Фильм"};

std::string WindowText(HWND window) {
  wchar_t text[256] = {};
  const int length = GetWindowTextW(window, text, 256);
  return WideToUtf8(std::wstring_view(text, static_cast<size_t>(length > 0 ? length : 0)));
}

class UnicodeWindowTest : public win32_test::BackendTest {
 protected:
  ui::Form form{app, "Form1", {200, 60}};
  HWND window = Win32Backend::WindowOf(form);
};

TEST_F(UnicodeWindowTest, CaptionsAndTheTitleReachTheWindowsWhole) {
  form.Show();
  for (const std::string& text : kTexts) {
    form.SetCaption(text);
    app.SetTitle(text);
    backend.SyncApplicationWindow();
    EXPECT_EQ(WindowText(window), text);
    EXPECT_EQ(WindowText(backend.application_window()), text);
  }
}

TEST_F(UnicodeWindowTest, HookLibraryFindsTheWideWindowByItsNarrowClassAndCaption) {
  // The library looks the panel up through the ANSI entry point.
  form.SetCaption("Telvora");
  EXPECT_EQ(FindWindowA("TForm1", "Telvora"), window);
  EXPECT_NE(IsWindowUnicode(window), FALSE);
}

// The canvas on a memory DC against the system's own drawing of the same
// characters, in the same font.
class UnicodeCanvasTest : public win32_test::BackendTest {
 protected:
  static constexpr int kWidth = 260;
  static constexpr int kHeight = 40;
  const ui::Font font{"Arial", 16, true, false};
  const ui::Rect box{0, 0, kWidth, kHeight};

  WindowCapture Canvas(const std::string& text) {
    WindowCapture surface(kWidth, kHeight);
    ui::win32::GdiCanvas canvas(surface.dc(), backend.fonts());
    canvas.DrawTextLine(text, box, box, font, colors::kYellow, ui::TextAlign::kLeft);
    return surface;
  }

  // `draw` gets the DC with the font, colour and box set up.
  WindowCapture System(const std::function<void(HDC, RECT&)>& draw) {
    return WindowCapture::Drawn(kWidth, kHeight, [&](HDC dc) {
      ui::win32::ScopedSelection selected(dc, backend.fonts().Get(font));
      SetTextColor(dc, RGB(255, 255, 0));
      SetBkMode(dc, TRANSPARENT);
      RECT area{0, 0, kWidth, kHeight};
      draw(dc, area);
    });
  }
  static constexpr UINT kLineFormat = DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_TOP;
};

// Pixels yellow in one capture and not in the other.
int YellowDifferences(const WindowCapture& a, const WindowCapture& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      n += (a.At(x, y) == colors::kYellow) != (b.At(x, y) == colors::kYellow) ? 1 : 0;
    }
  }
  return n;
}

TEST_F(UnicodeCanvasTest, LettersAreTheSystemsDrawingOfTheCharacters) {
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    const WindowCapture drawn = Canvas(text);
    const std::wstring wide = Utf8ToWide(text);
    EXPECT_GT(drawn.Count(colors::kYellow, box), 50);
    EXPECT_EQ(YellowDifferences(drawn, System([&](HDC dc, RECT& area) {
                DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &area, kLineFormat);
              })),
              0);
    // The comparison can tell: the bytes taken as ANSI text draw otherwise.
    EXPECT_GT(YellowDifferences(drawn, System([&](HDC dc, RECT& area) {
                DrawTextA(dc, text.data(), static_cast<int>(text.size()), &area, kLineFormat);
              })),
              0);
  }
}

TEST_F(UnicodeCanvasTest, FontHasTheLettersOfEachScript) {
  // Letters the font lacked would all draw as the same empty box.
  for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
           {"ФФФ", "ЖЖЖ"}, {"ΩΩΩ", "ΣΣΣ"}, {"ééé", "ñññ"}}) {
    EXPECT_GT(YellowDifferences(Canvas(a), Canvas(b)), 0) << a << " " << b;
  }
}

TEST_F(UnicodeCanvasTest, WrappedTextBreaksAtTheSameWordsAsTheSystem) {
  const std::string text = "Сегодня вечером мы смотрим фильм";
  const ui::Rect narrow{0, 0, 120, kHeight};
  WindowCapture drawn(kWidth, kHeight);
  ui::win32::GdiCanvas canvas(drawn.dc(), backend.fonts());
  canvas.DrawWrappedText(text, narrow, font, colors::kYellow, ui::TextAlign::kLeft);
  const std::wstring wide = Utf8ToWide(text);
  EXPECT_EQ(YellowDifferences(drawn, System([&](HDC dc, RECT& area) {
              area.right = narrow.width;
              DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &area,
                        DT_WORDBREAK | DT_NOPREFIX | DT_TOP);
            })),
            0);
}

TEST_F(UnicodeCanvasTest, MeasuredWidthIsThatOfTheCharacters) {
  ui::win32::ScopedMemoryDc dc(CreateCompatibleDC(nullptr));
  ui::win32::ScopedSelection selected(dc.get(), backend.fonts().Get(font));
  for (const std::string& text : kTexts) {
    const std::wstring wide = Utf8ToWide(text);
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), wide.data(), static_cast<int>(wide.size()), &extent);
    EXPECT_EQ(backend.MeasureText(text, font).width, extent.cx) << text;
  }
}

TEST_F(UnicodeWindowTest, MessageBoxShowsItsTextAndCaptionWhole) {
  const std::string text = "No se puede abrir «Café»: Фильм";
  const std::string caption = "Ταινίες";
  std::string shown_caption;
  std::string shown_text;
  ui::Timer inside{app, "Inside", 30, false};
  inside.OnTimer = [&] {
    HWND box = win32_test::FindThreadWindow("#32770");
    if (box == nullptr) return;
    inside.SetEnabled(false);
    shown_caption = WindowText(box);
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (WindowText(child) == text) shown_text = text;
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  };
  inside.SetEnabled(true);
  backend.ShowMessageBox({text, caption, ui::MessageIcon::kError, nullptr});
  EXPECT_EQ(shown_caption, caption);
  EXPECT_EQ(shown_text, text);
}

class UnicodeFileTest : public win32_test::BackendTest {
 protected:
  ScratchFolder folder{"telvora_Películas_Фильм_"};
  const std::string content = "1\r\n00:00:01,000 --> 00:00:02,000\r\nΩμέγα\r\n";
  std::string path = folder.Write("Café Ωμέγα.srt", content);

  void SetUp() override {
    ASSERT_FALSE(path.empty());
    ASSERT_FALSE(FitsAnsiCodePage(path));
  }

  // Runs the open dialog with `initial` and answers it with its OK button
  // once it shows; the dialog's list of file types as shown, and its answer.
  std::optional<std::string> RunAndAccept(const std::string& filter, const std::string& initial,
                                          std::vector<std::string>& types) {
    ui::Timer inside{app, "Inside", 30, false};
    inside.OnTimer = [&] {
      HWND dialog = win32_test::FindThreadWindow("#32770");
      if (dialog == nullptr) return;
      inside.SetEnabled(false);
      HWND combo = GetDlgItem(dialog, cmb1);
      const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        wchar_t item[128] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        types.push_back(WideToUtf8(item));
      }
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    };
    inside.SetEnabled(true);
    return backend.RunOpenDialog({filter, initial, nullptr});
  }
};

TEST_F(UnicodeFileTest, FileIsReadByItsName) {
  EXPECT_EQ(backend.ReadFileDenyWrite(path), content);
  EXPECT_FALSE(backend.ReadFileDenyWrite(folder.path() + "Фильм.srt"));
}

TEST_F(UnicodeFileTest, OpenDialogShowsTheNamesAndGivesThePathBackWhole) {
  std::vector<std::string> types;
  EXPECT_EQ(RunAndAccept("Subtítulos (*.srt)|*.srt|Все файлы|*.*", path, types), path);
  EXPECT_EQ(types, (std::vector<std::string>{"Subtítulos (*.srt)", "Все файлы"}));
  EXPECT_FALSE(watchdog.fired());
}

class UnicodeAtomTest : public win32_test::BackendTest {};

TEST_F(UnicodeAtomTest, AtomNameIsReadInAnyScript) {
  const ATOM atom = GlobalAddAtomW(L"Telvora átomo Фильм");
  ASSERT_NE(atom, 0);
  EXPECT_EQ(backend.GlobalAtomName(atom), "Telvora átomo Фильм");
  backend.DeleteGlobalAtom(atom);
}

}  // namespace
