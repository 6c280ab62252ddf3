#pragma once
// The transcript's content, without any window: a row per cue of the first
// script and of the second (each in its own column), in the order of their
// start times on the film's axis, with the time and text shown, the search
// over them (case and accents ignored) and the text copied.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playback/timeline.h"

namespace telvora {
class CueTiming;
class LoadedScript;
}  // namespace telvora

namespace transcript {

struct Row {
  int column = 0;          // 0: the first script, 1: the second
  int32_t line = 0;        // the script's entry index
  int64_t start_ms = 0;    // on the film's axis, as a followed player reads it
};

class Transcript {
 public:
  // Every cue that plays, timed as when following a player (each from the
  // film's start). `second` may be null.
  void Build(const telvora::LoadedScript& first, const telvora::LoadedScript* second,
             const telvora::CueTiming& timing);

  size_t RowCount() const;
  Row RowAt(size_t row) const;
  bool has_second() const { return second_ != nullptr; }
  // "1:02:03.450" (hours only from the first hour on: "2:03.450").
  static std::string TimeText(int64_t ms);
  // The row's text on one line: the cue's line breaks as " / ".
  std::string Text(size_t row) const;

  // The row of the first script's entry `line`, or the last one before it.
  std::optional<size_t> RowOfFirstLine(int32_t line) const;
  // The last row that starts at or before `position_ms`.
  std::optional<size_t> RowDueAt(int64_t position_ms) const;
  // The nearest row of the first script at or before `row` (else after it).
  std::optional<size_t> FirstScriptRowNear(size_t row) const;

  // Finds every row whose text holds `query`, case and accents ignored; an
  // empty query matches nothing. Returns the number of matches. The texts
  // are folded by the first search after Build, and kept for the next ones
  // (a search as it is typed runs at every key).
  size_t Search(std::string_view query);
  const std::vector<size_t>& matches() const { return matches_; }
  // The next match after `row` (or the first from the top), wrapping round;
  // the previous one before it. Nothing without matches.
  std::optional<size_t> NextMatch(std::optional<size_t> row) const;
  std::optional<size_t> PreviousMatch(std::optional<size_t> row) const;

  // The rows as text, one a line, in their order: the time, a tab, and the
  // text in its column (a second tab before the second script's).
  std::string SelectionText(const std::vector<size_t>& rows) const;

 private:
  // A merged row: the entry's index in its script's timeline, the second
  // script's marked by kSecondBit.
  static constexpr uint32_t kSecondBit = uint32_t{1} << 31;

  const telvora::TimelineEntry& EntryOf(size_t row) const;
  int64_t StartOf(size_t row) const { return EntryOf(row).show_ms; }
  std::string RawText(size_t row) const;
  void FoldEveryRow();

  const telvora::LoadedScript* first_ = nullptr;
  const telvora::LoadedScript* second_ = nullptr;
  // Each script's cues timed; with one script they are the rows as they
  // stand, so opening makes nothing per row but its time.
  telvora::Timeline first_times_;
  telvora::Timeline second_times_;
  // With two scripts only: the rows in time order, and the row of each of
  // the first script's entries.
  std::vector<uint32_t> merged_;
  std::vector<uint32_t> first_rows_;
  // Every row's text folded, a line break after each, in blocks of rows
  // folded side by side: each block's text, where each of its rows starts
  // (the block's end last) and its first row.
  struct FoldedBlock {
    std::unique_ptr<char[]> text;
    std::vector<size_t> starts;
    size_t first_row = 0;
  };
  void FoldRows(size_t begin, size_t end, FoldedBlock& block) const;
  std::optional<std::vector<FoldedBlock>> folded_;
  std::vector<size_t> matches_;
};

}  // namespace transcript
