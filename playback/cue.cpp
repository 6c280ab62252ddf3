#include "playback/cue.h"

#include "ui/convert.h"

namespace telvora {

CueReader::CueReader(std::string_view line)
    : line_(line), first_brace_(line.find('}')), second_brace_(std::string_view::npos) {
  if (first_brace_ != std::string_view::npos) second_brace_ = line.find('}', first_brace_ + 1);
}

int32_t CueReader::Start() const {
  // Characters 2 .. (first "}" - 1); a line without "}" reads as empty.
  if (first_brace_ == std::string_view::npos || first_brace_ < 1) return ui::StrToInt({});
  return ui::StrToInt(line_.substr(1, first_brace_ - 1));
}

int32_t CueReader::End() const {
  if (second_brace_ == std::string_view::npos) return ui::StrToInt({});
  const size_t from = first_brace_ + 2;  // skips the character after the first "}"
  if (from >= second_brace_) return ui::StrToInt({});
  return ui::StrToInt(line_.substr(from, second_brace_ - from));
}

std::string CueReader::Text() const {
  if (second_brace_ == std::string_view::npos) return {};
  return WithLineBreaks(line_.substr(second_brace_ + 1));
}

int32_t StartFrameOf(std::string_view line) { return CueReader(line).Start(); }

Cue ParseCue(std::string_view line) {
  const CueReader reader(line);
  Cue cue;
  cue.start = reader.Start();
  cue.end = reader.End();
  cue.text = reader.Text();
  return cue;
}

std::string WithLineBreaks(std::string_view text) {
  std::string out(text);
  size_t from = 0;
  for (int replaced = 0; replaced < 5; ++replaced) {
    const size_t bar = out.find('|', from);
    if (bar == std::string::npos) break;
    out[bar] = '\r';
    from = bar + 1;
  }
  return out;
}

}  // namespace telvora
