#include "playback/cue.h"

#include "ui/convert.h"

namespace telvora {

CueReader::CueReader(std::string line)
    : line_(std::move(line)), first_brace_(line_.find('}')), second_brace_(std::string::npos) {
  if (first_brace_ != std::string::npos) second_brace_ = line_.find('}', first_brace_ + 1);
}

int32_t CueReader::Start() const {
  // Characters 2 .. (first "}" - 1); a line without "}" reads as empty.
  if (first_brace_ == std::string::npos || first_brace_ < 1) return ui::StrToInt({});
  return ui::StrToInt(std::string_view(line_).substr(1, first_brace_ - 1));
}

int32_t CueReader::End() const {
  if (second_brace_ == std::string::npos) return ui::StrToInt({});
  const size_t from = first_brace_ + 2;  // skips the character after the first "}"
  if (from >= second_brace_) return ui::StrToInt({});
  return ui::StrToInt(std::string_view(line_).substr(from, second_brace_ - from));
}

std::string CueReader::Text() const {
  if (second_brace_ == std::string::npos) return {};
  return WithLineBreaks(std::string_view(line_).substr(second_brace_ + 1));
}

int32_t StartFrameOf(std::string_view line) { return CueReader(std::string(line)).Start(); }

Cue ParseCue(std::string_view line) {
  const CueReader reader{std::string(line)};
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
