#pragma once
// A script whose cues carry times (SubRip, WebVTT, ASS/SSA), read into one
// compact table: every cue in file order, with the line where its block
// starts, and, for a block that cannot be played, why.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/large_pages.h"

namespace script {

enum class Format { kMicroDvd, kSubRip, kWebVtt, kAss };

const char* FormatName(Format format);

// Which format the text is, from its content alone; MicroDVD when it is
// none of the others.
Format DetectFormat(std::string_view text);

class TimedScript {
 public:
  int Count() const { return static_cast<int>(cues_.size()); }

  int64_t StartMs(int index) const { return cues_[Slot(index)].start_ms; }
  int64_t EndMs(int index) const { return cues_[Slot(index)].end_ms; }
  // The text as shown: tags removed, lines joined by CR.
  std::string_view Text(int index) const;
  // Counted from 1.
  int SourceLine(int index) const { return cues_[Slot(index)].source_line; }
  // Why the block cannot be played; empty when it can.
  std::string_view Failure(int index) const;

  void AddCue(int64_t start_ms, int64_t end_ms, std::string_view text, int source_line);
  void AddBadBlock(std::string failure, int source_line);

  size_t MemoryUsed() const;

 private:
  struct Cue {
    int64_t start_ms;
    int64_t end_ms;
    uint32_t text_begin;
    uint32_t text_size;
    int32_t source_line;
    int32_t failure;  // index into failures_, -1 when none
  };
  static size_t Slot(int index) { return static_cast<size_t>(index); }

  // A long script's table grows to tens of megabytes.
  std::vector<Cue, base::LargePageAllocator<Cue>> cues_;
  std::basic_string<char, std::char_traits<char>, base::LargePageAllocator<char>> texts_;
  std::vector<std::string> failures_;
};

TimedScript ReadSubRip(std::string_view text);
TimedScript ReadWebVtt(std::string_view text);
TimedScript ReadAss(std::string_view text);

}  // namespace script
