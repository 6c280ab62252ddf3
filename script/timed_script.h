#pragma once
// A script whose cues carry times (SubRip, WebVTT, ASS/SSA), read into one
// compact table: every cue in file order, with the line where its block
// starts, and, for a block that cannot be played, why.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/large_pages.h"
#include "base/text_buffer.h"
#include "script/style_runs.h"

namespace script {

enum class Format { kMicroDvd, kSubRip, kWebVtt, kAss };

const char* FormatName(Format format);

// Which format the text is, from its content alone; MicroDVD when it is
// none of the others.
Format DetectFormat(std::string_view text);

class TimedScript {
 public:
  // The longest text a cue holds, in bytes (a reader cuts at 4096
  // characters, 16384 bytes at most).
  static constexpr size_t kMaxTextSize = 16384;

  TimedScript() = default;

  int Count() const { return static_cast<int>(cues_.size()); }

  int64_t StartMs(int index) const { return cues_[Slot(index)].start_ms; }
  int64_t EndMs(int index) const { return cues_[Slot(index)].end_ms; }
  // The text as shown: tags removed, lines joined by CR.
  std::string_view Text(int index) const;
  // Counted from 1.
  int SourceLine(int index) const;
  // Why the block cannot be played; empty when it can.
  std::string_view Failure(int index) const;

  // `start_ms` and `end_ms` within 0 .. kMaxCueTimeMs, `text` no longer
  // than kMaxCueBytes (as a reader cuts it).
  // `runs` over `text`, cut with it.
  void AddCue(int64_t start_ms, int64_t end_ms, std::string_view text, int source_line,
              std::span<const StyleRun> runs = {});
  // The script's own styling over Text(index); empty for a plain cue.
  std::span<const StyleRun> Runs(int index) const;
  void AddBadBlock(std::string failure, int source_line);
  // Room for `count` entries, so a long script's table never grows.
  void Reserve(size_t count);

  size_t MemoryUsed() const;

  // Reading in place: the cues' texts are written over the script's own
  // text as it is read, so a script takes no second copy. A reader gives
  // each cue's text only once every byte before the end of that text has
  // been read (a shown text is never longer than what it was read from).
  // A mapped text is never written (each page written would be copied):
  // the texts go to memory of their own, and the text is let go as it is
  // read (ReadUpTo) and once read (DropSource).
  static TimedScript Overwriting(base::TextBuffer text);
  // The text to read; written over once the first cue is added (unless
  // mapped).
  std::string_view Source() const { return apart_ ? source_.view() : texts_.view(); }
  // The reader looks at no byte of Source() before `offset` again.
  void ReadUpTo(size_t offset) { source_.Forget(offset); }
  // The text back, as it was while no cue has been added.
  base::TextBuffer TakeSource();
  // Reading is over: a mapped text is given back (the cues' texts are
  // kept).
  void DropSource() { source_ = {}; }

 private:
  // 12 bytes: times fit 31 bits; the text's size, and the line as a step
  // from the entry before. Where a text begins and the line itself are kept
  // for every kStride-th entry; the others add up from there.
  struct Cue {
    int32_t start_ms;
    int32_t end_ms;
    uint16_t text_size_and_bad;  // kBadBlock set when it cannot play
    uint16_t line_step;          // kFarLine: the line is in far_lines_
  };
  struct Checkpoint {
    uint32_t text_begin;
    int32_t source_line;
  };
  static constexpr uint16_t kBadBlock = uint16_t{1} << 15;
  static constexpr uint16_t kFarLine = 0xFFFF;
  static constexpr size_t kStride = 32;
  static_assert(kMaxTextSize < kBadBlock);
  static size_t Slot(int index) { return static_cast<size_t>(index); }
  void Add(int64_t start_ms, int64_t end_ms, size_t text_size, bool bad, int source_line);

  // A long script's table runs to tens of megabytes.
  std::vector<Cue, base::LargePageAllocator<Cue>> cues_;
  std::vector<Checkpoint> checkpoints_;
  // Lines more than kFarLine - 1 past the entry before, by entry.
  std::vector<std::pair<int, int>> far_lines_;
  int last_line_ = 0;
  // The cues' texts one after the other, from the start; past texts_end_,
  // when reading in place, the script's text not yet written over.
  base::TextBuffer texts_;
  size_t texts_end_ = 0;
  bool in_place_ = false;
  // The texts are written apart from a mapped text, held here while read.
  bool apart_ = false;
  base::TextBuffer source_;
  // By entry, in entry order.
  std::vector<std::pair<int, std::string>> failures_;
  // Styled cues only: each one's first run in runs_, in entry order; its
  // runs end where the next styled cue's begin.
  std::vector<std::pair<int, uint32_t>> styled_;
  std::vector<StyleRun> runs_;
};

TimedScript ReadSubRip(std::string_view text);
TimedScript ReadWebVtt(std::string_view text);
TimedScript ReadAss(std::string_view text);

// The same reading `script.Source()`, into `script` (see Overwriting).
void ReadSubRip(TimedScript& script);
void ReadWebVtt(TimedScript& script);
void ReadAss(TimedScript& script);

}  // namespace script
