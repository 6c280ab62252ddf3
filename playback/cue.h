#pragma once
// One script line read as a cue: {start}{end}text, fields by position. The
// opening mark is never tested, and the one character after the first "}"
// is skipped whatever it is.
#include <cstdint>
#include <string>
#include <string_view>

namespace telvora {

struct Cue {
  int32_t start = 0;
  int32_t end = 0;
  std::string text;  // "|" turned into CR, the first five only
};

// A line cut into its three fields, views into the line; a field the line
// does not have is empty. The only place that knows where the fields lie.
struct CueFields {
  std::string_view start;
  std::string_view end;
  std::string_view text;  // as in the line, "|" not yet turned into breaks
};
CueFields CutCueFields(std::string_view line);

// Reads a line's fields one at a time, so a caller can act between the
// start and the end reads. Each read throws base::Failure on a bad field. The
// reader keeps its own copy of the line.
class CueReader {
 public:
  explicit CueReader(std::string line);
  int32_t Start() const;
  int32_t End() const;
  std::string Text() const;

 private:
  std::string line_;
};

int32_t StartFrameOf(std::string_view line);
Cue ParseCue(std::string_view line);

// The first five "|" of a cue text become CR line breaks.
std::string WithLineBreaks(std::string_view text);

}  // namespace telvora
