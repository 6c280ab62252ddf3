#pragma once
// The cue text as the system draws it, to hold the overlay's pixels
// against: yellow in the overlay's font, centred across its yellow label, on
// black. Only the exactly yellow pixels (the letters' full coverage) are
// compared; the outline copies and the key colour differ between the two.
#include <windows.h>

#include <optional>
#include <string>

#include "tests/support/win32/window_capture.h"
#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/win32/font_cache.h"

namespace program_test {

// How the text is handed to the system.
enum class DrawnAs {
  kCharacters,   // UTF-8 as the characters it stands for (what the overlay must show)
  kPrefixMarks,  // the same, with "&" taken as a prefix mark
  kAnsiBytes,    // each byte as a character of the ANSI code page
};

telvora::testing::WindowCapture CueTextDrawn(ui::win32::FontCache& fonts, const ui::Font& font,
                                             ui::Rect label, ui::Size area,
                                             const std::string& text,
                                             DrawnAs as = DrawnAs::kCharacters);

// Pixels that are exactly `c` in one capture and not in the other.
int Differences(const telvora::testing::WindowCapture& a,
                const telvora::testing::WindowCapture& b, ui::Color c);

// The same, with the smallest rectangle holding `c` in each laid on the
// other's: for a window whose placement the test does not know. -1 when
// either holds no `c` at all.
int DifferencesInPlace(const telvora::testing::WindowCapture& a,
                       const telvora::testing::WindowCapture& b, ui::Color c);

// A client point on a yellow letter near the middle of the text `window`
// shows (as PrintWindow draws it), or nothing when it shows no yellow.
std::optional<POINT> LetterPoint(HWND window);

}  // namespace program_test
