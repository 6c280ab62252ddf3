/*
 * Turns the bytes of a subtitle file into numbered cues. SetBytes decodes the text, cuts it at a
 * NUL, detects the format and fills one of two stores: MicroDVD text stays as lines in lines_, and
 * each line is parsed anew whenever it is read, while the other formats are parsed once into
 * timed_. The other store is emptied, and format_ tells the accessors which one to ask. Loading
 * also records why a script has no usable cue, instead of failing.
 */
#include "playback/loaded_script.h"

#include <algorithm>

#include "base/convert.h"
#include "base/failure.h"
#include "playback/cue.h"
#include "script/cue_times.h"
#include "script/frame_rate_line.h"
#include "script/markup.h"
#include "script/text_lines.h"
#include "script/utf8.h"
#include "playback/playback_host.h"

namespace telvora {

namespace {

const char* ShownFormatName(script::Format format) {
  switch (format) {
    case script::Format::kMicroDvd: return "MicroDVD";
    case script::Format::kSubRip: return "SubRip";
    case script::Format::kWebVtt: return "WebVTT";
    case script::Format::kAss: return "ASS/SSA";
  }
  return "MicroDVD";
}

// An empty line counts as blank too.
bool IsBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// A line as a report shows it: cut short, control characters made visible
// (a binary file's bytes must not break the message box's text).
std::string ShownLine(std::string_view line) {
  const std::string_view cut = script::FirstCharacters(line, LoadedScript::kShownBadLineLength);
  std::string shown(cut);
  // Bytes below 0x20 and 0x7F never occur inside a multi-byte UTF-8 character, so replacing them
  // one by one cannot split one.
  std::replace_if(shown.begin(), shown.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
  if (cut.size() < line.size()) shown += "\u2026";
  return shown;
}

// "read as SubRip, 3 lines; line 2 is not a cue: "…"" for the lines of
// `lines`, `first_bad` counted from 0 (-1: no line to show).
std::string NoCueReport(script::Format format, const LineStore& lines, int first_bad) {
  const int count = lines.LineCount();
  std::string report = std::string("read as ") + ShownFormatName(format) + ", " +
                       base::IntToStr(count) + (count == 1 ? " line" : " lines");
  if (first_bad < 0 || first_bad >= count) return report + ", no cue";
  return report + "; line " + base::IntToStr(first_bad + 1) + " is not a cue: \"" +
         ShownLine(lines.Line(first_bad)) + "\"";
}

// A MicroDVD line the reader can use: both frame fields are numbers.
bool IsMicroDvdCue(std::string_view line) {
  // Checks the numbers alone: a line that passes may still fail in CueTiming::Read, for example
  // when its duration does not fit a timer.
  const CueFields fields = CutCueFields(line);
  int32_t frame = 0;
  return base::TryStrToInt(fields.start, frame) && base::TryStrToInt(fields.end, frame);
}

}  // namespace

void LoadedScript::Clear() {
  why_no_cue_.reset();
  lines_.Clear();
  timed_ = {};
  format_ = script::Format::kMicroDvd;
  encoding_ = script::Encoding::kAnsi;
  cut_off_line_ = 0;
  frame_rate_.reset();
}

void LoadedScript::Load(PlaybackHost& host, const std::string& file_name) {
  base::TextBuffer content = ReadScriptText(host, file_name);
  // Both this check and the read above throw before SetBytes runs, so the script held so far stays
  // as it was.
  if (!script::DecodedSizeFits(content.view())) {
    throw base::Failure("Cannot open file " + file_name +
                        ": its text would take more than 4 GB once decoded.");
  }
  SetBytes(std::move(content), [&host](std::string_view bytes) {
    return host.AnsiToUtf8(bytes);
  });
}

void LoadedScript::SetBytes(std::string bytes, const script::AnsiDecoder& decode_ansi) {
  SetBytes(base::TextBuffer(std::move(bytes)), decode_ansi);
}

void LoadedScript::SetBytes(base::TextBuffer bytes, const script::AnsiDecoder& decode_ansi) {
  script::DecodedBuffer decoded = script::DecodeScriptBuffer(std::move(bytes), decode_ansi);
  // A NUL ends the text, in every format.
  if (const size_t nul = decoded.utf8.view().find('\0'); nul != std::string::npos) {
    decoded.utf8.Truncate(nul);
  }
  // The line the text ends on, for the report of a cut-off character.
  int cut_off_line = 0;
  if (decoded.cut_off_character) {
    script::LineCursor lines(decoded.utf8.view());
    while (!lines.done()) lines.Next();
    // At least 1 even for an empty text, because 0 stands for no character cut off.
    cut_off_line = std::max(lines.number(), 1);
  }
  const script::Format format = script::DetectFormat(decoded.utf8.view());
  script::TimedScript timed;
  why_no_cue_.reset();
  if (format == script::Format::kMicroDvd) {
    lines_.SetText(std::move(decoded.utf8));
  } else {
    // The cues' texts are written over the text itself: no second copy.
    timed = script::TimedScript::Overwriting(std::move(decoded.utf8));
    switch (format) {
      case script::Format::kMicroDvd: break;
      case script::Format::kSubRip: script::ReadSubRip(timed); break;
      case script::Format::kWebVtt: script::ReadWebVtt(timed); break;
      case script::Format::kAss: script::ReadAss(timed); break;
    }
    bool usable = false;
    // One cue without a failure is enough; the search stops there.
    for (int i = 0; i < timed.Count() && !usable; ++i) usable = timed.Failure(i).empty();
    if (!usable) {
      // Only now are the file's lines needed, for the report; with no cue
      // added the text is as it was read.
      LineStore file_lines;
      file_lines.SetText(timed.TakeSource());
      // SourceLine counts from 1 and the report from 0, hence the minus 1. When the reader added
      // no cue, -1 makes the report end in "no cue".
      why_no_cue_ = NoCueReport(format, file_lines, timed.Count() > 0 ? timed.SourceLine(0) - 1 : -1);
    }
    // Comes after the report, which still takes the source text.
    timed.DropSource();
    lines_.Clear();
  }
  // For MicroDVD, timed is still empty here, so this drops the cues of an earlier script, as
  // lines_.Clear() above drops its lines.
  timed_ = std::move(timed);
  format_ = format;
  encoding_ = decoded.encoding;
  cut_off_line_ = cut_off_line;
  // Reset for every format, so that a rate from the script before cannot carry over; only the
  // first line of a MicroDVD text can set a new one.
  frame_rate_.reset();
  if (format_ == script::Format::kMicroDvd && lines_.LineCount() > 0) {
    frame_rate_ = script::FrameRateOf(lines_.Line(0));
  }
  if (format_ == script::Format::kMicroDvd) {
    int first_bad = -1;
    bool usable = false;
    for (int i = FirstLine(); i < lines_.LineCount() && !usable; ++i) {
      const std::string_view line = lines_.Line(i);
      usable = IsMicroDvdCue(line);
      if (!usable && first_bad < 0 && !IsBlank(line)) first_bad = i;
    }
    if (!usable) why_no_cue_ = NoCueReport(format_, lines_, first_bad);
  }
}

int LoadedScript::Count() const {
  if (format_ != script::Format::kMicroDvd) return timed_.Count();
  return lines_.LineCount() - FirstLine();
}

int LoadedScript::SourceLine(int index) const {
  if (format_ != script::Format::kMicroDvd) {
    return index >= 0 && index < timed_.Count() ? timed_.SourceLine(index) : index + 1;
  }
  return index + 1 + FirstLine();
}

bool LoadedScript::Read(int index, const CueTiming& timing, TimedFrom from, int64_t from_start,
                        TimedCue& cue, std::string* failure) const {
  if (format_ == script::Format::kMicroDvd) {
    // Needs no range check: LineStore::Line gives an empty view outside the text, so an empty
    // script reads as one empty line.
    return timing.Read(lines_.Line(index + FirstLine()), from, from_start, cue, failure);
  }
  if (index < 0 || index >= timed_.Count()) {
    if (failure) *failure = "The script holds no cues.";
    return false;
  }
  // A failure found while parsing goes before any timing, so the cue's times are not used.
  if (const std::string_view why = timed_.Failure(index); !why.empty()) {
    if (failure) *failure = why;
    return false;
  }
  return timing.ReadTimed(timed_.StartMs(index), timed_.EndMs(index), timed_.SourceLine(index),
                          from, from_start, cue, failure);
}

std::string LoadedScript::ShownText(int index) const {
  if (format_ == script::Format::kMicroDvd) {
    return WithLineBreaks(CutCueFields(lines_.Line(index + FirstLine())).text);
  }
  if (index < 0 || index >= timed_.Count()) return {};
  return std::string(timed_.Text(index));
}

std::optional<std::string_view> LoadedScript::ShownTextView(int index) const {
  // MicroDVD text is built on each call, so there is no stored text to view: nullopt sends the
  // caller to ShownText, while an empty view means an index out of range.
  if (format_ == script::Format::kMicroDvd) return std::nullopt;
  if (index < 0 || index >= timed_.Count()) return std::string_view();
  return timed_.Text(index);
}

std::optional<CueStyling> LoadedScript::Styling(int index) const {
  CueStyling styling;
  if (format_ == script::Format::kMicroDvd) {
    if (index < 0 || index + FirstLine() >= lines_.LineCount()) return std::nullopt;
    const std::string shown = ShownText(index);
    // Without a brace there can be no code, so plain lines skip the parsing.
    if (shown.find('{') == std::string::npos) return std::nullopt;
    styling.text = script::WithoutMicroDvdCodes(shown, styling.runs);
  } else {
    if (index < 0 || index >= timed_.Count()) return std::nullopt;
    const std::span<const script::StyleRun> runs = timed_.Runs(index);
    if (runs.empty()) return std::nullopt;
    styling.text = timed_.Text(index);
    styling.runs.assign(runs.begin(), runs.end());
  }
  if (styling.runs.empty()) return std::nullopt;
  return styling;
}

bool LoadedScript::EndsBeforeStart(int index) const {
  // Equal times do not count. A cue from 5000 to 4000 ms does, and ReadTimed then takes its
  // duration as 0, leaving only the hold: with a hold of 20, 2000 ms.
  return format_ != script::Format::kMicroDvd && index >= 0 && index < timed_.Count() &&
         timed_.Failure(index).empty() && timed_.EndMs(index) < timed_.StartMs(index);
}

std::string LoadedScript::EndsBeforeStartNote(int index) const {
  // Does not check the index itself; call it only where EndsBeforeStart is true.
  return "The cue ends before it starts (" + script::ClockTimeText(timed_.StartMs(index)) +
         " --> " + script::ClockTimeText(timed_.EndMs(index)) +
         "); it shows for the hold time.";
}

std::string LoadedScript::CutOffNote() {
  return "The file ends in the middle of a character (one byte of UTF-16 left over); the byte is "
         "left out.";
}

// Only one store holds a script at a time, so the sum needs no look at the format.
size_t LoadedScript::MemoryUsed() const { return lines_.MemoryUsed() + timed_.MemoryUsed(); }

}  // namespace telvora
