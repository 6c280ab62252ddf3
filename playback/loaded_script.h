#pragma once
// The script playback holds: the file's text decoded to UTF-8 and read as
// MicroDVD lines or as the cues of a time-based format. Entries are counted
// from 0 whatever the format (a MicroDVD frame-rate line is not one); each
// knows the line of the file where it starts, and whether and how it plays.
#include <optional>
#include <string_view>
#include <string>

#include "playback/cue_display.h"
#include "playback/cue_timing.h"
#include "playback/line_store.h"
#include "script/encoding.h"
#include "script/timed_script.h"

namespace telvora {

class PlaybackHost;

class LoadedScript {
 public:
  // Holds the placeholder line a new LineStore holds, never played.
  LoadedScript() = default;

  void Clear();
  // Reads the file whole (writers denied while it is open), decodes and
  // parses it. Throws Failure("Cannot open file <name>. <the system's
  // reason>"), or Failure("Cannot open file <name>: …") when the text would
  // not fit the 32-bit offsets once decoded.
  void Load(PlaybackHost& host, const std::string& file_name);
  // The same from bytes already read.
  void SetBytes(std::string bytes, const script::AnsiDecoder& decode_ansi);
  void SetBytes(base::TextBuffer bytes, const script::AnsiDecoder& decode_ansi);

  // Set when no entry is a cue the reader can use (an empty file, or one
  // that is no script at all): what was found, for the report at Open. The
  // format decided, the lines read, and the first line that is not blank
  // with its number and its first kShownBadLineLength characters.
  const std::optional<std::string>& WhyNoCue() const { return why_no_cue_; }
  static constexpr size_t kShownBadLineLength = 60;

  int Count() const;
  // Where entry `index` starts in the file, counted from 1.
  int SourceLine(int index) const;
  // Reads entry `index` as the next cue (see CueTiming::Read). An empty
  // script, played from the start, reads as one empty line.
  bool Read(int index, const CueTiming& timing, TimedFrom from, int64_t from_start,
            TimedCue& cue, std::string* failure) const;
  // What entry `index` shows, with CR line breaks.
  std::string ShownText(int index) const;
  // The same without a copy where the script holds it as shown (the
  // time-based formats); nothing for MicroDVD lines, which are cut first.
  std::optional<std::string_view> ShownTextView(int index) const;
  // The script's own styling of entry `index`; nothing for a plain one.
  std::optional<CueStyling> Styling(int index) const;

  // A cue of a time-based script whose end is before its start: it shows
  // for the hold time alone. The note lint gives for it.
  bool EndsBeforeStart(int index) const;
  std::string EndsBeforeStartNote(int index) const;
  // The line a UTF-16 file cut inside a character ends on, 0 when it is not.
  int cut_off_line() const { return cut_off_line_; }
  static std::string CutOffNote();

  script::Format format() const { return format_; }
  script::Encoding encoding() const { return encoding_; }
  // The frame rate a MicroDVD frame-rate line gives, as written.
  const std::optional<std::string>& frame_rate() const { return frame_rate_; }

  size_t MemoryUsed() const;

 private:
  int FirstLine() const { return frame_rate_ ? 1 : 0; }

  script::Format format_ = script::Format::kMicroDvd;
  script::Encoding encoding_ = script::Encoding::kAnsi;
  LineStore lines_;  // MicroDVD
  script::TimedScript timed_;
  std::optional<std::string> frame_rate_;
  int cut_off_line_ = 0;
  std::optional<std::string> why_no_cue_;
};

}  // namespace telvora
