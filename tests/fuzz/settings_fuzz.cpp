// libFuzzer target for the settings file's text: whatever the bytes, the
// reader never fails but by refusing the text; a text it takes is written
// back as it was read, and the cue style read from it and written again
// reads back the same, without notices.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "overlay/cue_style_settings.h"
#include "settings/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  settings::IniDocument::ParseResult parsed = settings::IniDocument::Parse(text);
  if (!parsed.document) {
    if (parsed.failure.reason.empty()) __builtin_trap();
    return 0;
  }
  settings::IniDocument& document = *parsed.document;
  const settings::IniDocument::ParseResult again = settings::IniDocument::Parse(document.Text());
  if (!again.document || !(*again.document == document) || again.notices != parsed.notices) {
    __builtin_trap();
  }

  settings::Notices notices;
  const telvora::CueStyle style = telvora::ReadCueStyle(document, notices);
  telvora::WriteCueStyle(style, document);
  const settings::IniDocument::ParseResult written = settings::IniDocument::Parse(document.Text());
  if (!written.document) __builtin_trap();
  settings::Notices none;
  if (!(telvora::ReadCueStyle(*written.document, none) == style) || !none.empty()) {
    __builtin_trap();
  }
  return 0;
}
