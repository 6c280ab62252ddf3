#pragma once
// The transcript's content, without any window: a row per cue of the first
// script and of the second (each in its own column), in the order of their
// start times on the film's axis, with the time and text shown, the search
// over them (case and accents ignored) and the text copied.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  size_t RowCount() const { return rows_.size(); }
  const Row& RowAt(size_t row) const { return rows_[row]; }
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
  // empty query matches nothing. Returns the number of matches.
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
  std::string RawText(size_t row) const;

  const telvora::LoadedScript* first_ = nullptr;
  const telvora::LoadedScript* second_ = nullptr;
  std::vector<Row> rows_;
  std::vector<size_t> first_rows_;
  // Every row's text folded, one after another, and where each starts.
  std::string folded_;
  std::vector<size_t> folded_starts_;
  std::vector<size_t> matches_;
};

}  // namespace transcript
