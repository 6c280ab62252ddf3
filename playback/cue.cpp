/*
 * Cuts a script line at its first two closing braces and converts the pieces to numbers and
 * display text. ParseCue, StartFrameOf and the CueReader getters all go through CutCueFields, and
 * its views are valid only while the line they point into lives.
 */
#include "playback/cue.h"

#include "base/convert.h"

namespace telvora {

CueFields CutCueFields(std::string_view line) {
  CueFields fields;
  const size_t first = line.find('}');
  if (first == std::string_view::npos) return fields;  // no "}": every field empty
  // Start: characters 2 .. (first "}" - 1).
  if (first >= 1) fields.start = line.substr(1, first - 1);
  // For "{10}{25}Hi" the braces are at 3 and 7, giving "10", "25" and "Hi".
  const size_t second = line.find('}', first + 1);
  if (second == std::string_view::npos) return fields;
  // End: from the second character after the first "}" (the one right after
  // it is skipped unchecked) up to the second "}".
  const size_t from = first + 2;
  // In "{10}}Hi" the second brace is at 4, before from at 5; the end stays empty, as the
  // subtraction would wrap.
  if (from < second) fields.end = line.substr(from, second - from);
  fields.text = line.substr(second + 1);
  return fields;
}

CueReader::CueReader(std::string line) : line_(std::move(line)) {}

int32_t CueReader::Start() const { return base::StrToInt(CutCueFields(line_).start); }

int32_t CueReader::End() const { return base::StrToInt(CutCueFields(line_).end); }

std::string CueReader::Text() const { return WithLineBreaks(CutCueFields(line_).text); }

int32_t StartFrameOf(std::string_view line) { return base::StrToInt(CutCueFields(line).start); }

Cue ParseCue(std::string_view line) {
  const CueFields fields = CutCueFields(line);
  Cue cue;
  cue.start = base::StrToInt(fields.start);
  cue.end = base::StrToInt(fields.end);
  cue.text = WithLineBreaks(fields.text);
  return cue;
}

std::string WithLineBreaks(std::string_view text) {
  std::string out(text);
  size_t from = 0;
  for (int replaced = 0; replaced < 5; ++replaced) {
    const size_t bar = out.find('|', from);
    if (bar == std::string::npos) break;
    // One character replaces one, so later positions hold; a sixth bar stays.
    out[bar] = '\r';
    from = bar + 1;
  }
  return out;
}

}  // namespace telvora
