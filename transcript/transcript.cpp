/*
 * Turns one or two timed scripts into a single list of rows and answers questions about it by row
 * number. Build must come first: it times the cues and, with two scripts, merges them by start
 * time; with one script a row number is simply the entry's index. Search folds the texts once, in
 * parallel blocks, and keeps them until the next Build, leaving ascending row numbers that the
 * match stepping relies on. The scripts are held by pointer, so they must outlive the use made of
 * them here.
 */
#include "transcript/transcript.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "playback/loaded_script.h"
#include "playback/timeline.h"
#include "transcript/text_fold.h"

namespace transcript {

namespace {

// The loop body is empty on purpose: asking for one entry after another until none is left is what
// fills the timeline.
void TimeEvery(const telvora::LoadedScript& script, const telvora::CueTiming& timing,
               telvora::Timeline& times) {
  times.StartAbsolute(script, timing);
  times.Reserve(static_cast<size_t>(script.Count()));
  for (size_t i = 0; times.Entry(i); ++i) {
  }
}

}  // namespace

void Transcript::Build(const telvora::LoadedScript& first, const telvora::LoadedScript* second,
                       const telvora::CueTiming& timing) {
  first_ = &first;
  second_ = second;
  matches_.clear();
  // Matches and folded texts are tied to the old row numbers, so both go; the next Search folds
  // afresh.
  folded_.reset();
  merged_ = {};
  first_rows_ = {};
  TimeEvery(first, timing, first_times_);
  second_times_.Clear();
  if (!second) return;
  TimeEvery(*second, timing, second_times_);
  // Each script's rows are in time order already: one merge, the first's
  // before the second's at the same time.
  const std::vector<telvora::TimelineEntry>& ones = first_times_.entries();
  const std::vector<telvora::TimelineEntry>& twos = second_times_.entries();
  merged_.reserve(ones.size() + twos.size());
  first_rows_.reserve(ones.size());
  size_t one = 0;
  size_t two = 0;
  while (one < ones.size() || two < twos.size()) {
    // First starts 1000 and 3000 with second starts 1000 and 2000 give the rows first 0, second 0,
    // second 1, first 1, and first_rows_ becomes {0, 3}. An index must stay below 2^31 to leave
    // the marking bit free.
    if (two == twos.size() || (one < ones.size() && ones[one].show_ms <= twos[two].show_ms)) {
      first_rows_.push_back(static_cast<uint32_t>(merged_.size()));
      merged_.push_back(static_cast<uint32_t>(one++));
    } else {
      merged_.push_back(static_cast<uint32_t>(two++) | kSecondBit);
    }
  }
}

size_t Transcript::RowCount() const {
  return second_ ? merged_.size() : first_times_.entries().size();
}

const telvora::TimelineEntry& Transcript::EntryOf(size_t row) const {
  if (!second_) return first_times_.entries()[row];
  const uint32_t at = merged_[row];
  return (at & kSecondBit) ? second_times_.entries()[at & ~kSecondBit]
                           : first_times_.entries()[at];
}

Row Transcript::RowAt(size_t row) const {
  // second_ is tested first because merged_ is empty when there is only one script.
  const int column = second_ && (merged_[row] & kSecondBit) ? 1 : 0;
  const telvora::TimelineEntry& entry = EntryOf(row);
  return {column, entry.line, entry.show_ms};
}

std::string Transcript::RawText(size_t row) const {
  const Row r = RowAt(row);
  return (r.column == 0 ? first_ : second_)->ShownText(r.line);
}

std::string Transcript::TimeText(int64_t ms) {
  const bool negative = ms < 0;
  // The sign is printed apart from the digits, as it would be lost where the leading number is 0:
  // -500 gives "-0:00.500".
  if (negative) ms = -ms;
  const int64_t hours = ms / 3'600'000;
  const int64_t minutes = ms / 60'000 % 60;
  const int64_t seconds = ms / 1000 % 60;
  char text[48];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld.%03lld", negative ? "-" : "",
                  static_cast<long long>(hours), static_cast<long long>(minutes),
                  static_cast<long long>(seconds), static_cast<long long>(ms % 1000));
  } else {
    std::snprintf(text, sizeof text, "%s%lld:%02lld.%03lld", negative ? "-" : "",
                  static_cast<long long>(minutes), static_cast<long long>(seconds),
                  static_cast<long long>(ms % 1000));
  }
  return text;
}

std::string Transcript::Text(size_t row) const {
  const std::string raw = RawText(row);
  std::string text;
  text.reserve(raw.size());
  for (const char c : raw) {
    // Only the carriage return makes a separator, so a "\r\n" pair gives one " / " and not two.
    if (c == '\r') {
      text += " / ";
    } else if (c != '\n') {
      text += c;
    }
  }
  return text;
}

std::optional<size_t> Transcript::RowOfFirstLine(int32_t line) const {
  // The first script's entries keep its lines' order.
  const std::vector<telvora::TimelineEntry>& entries = first_times_.entries();
  const auto after =
      std::upper_bound(entries.begin(), entries.end(), line,
                       [](int32_t wanted, const telvora::TimelineEntry& e) { return wanted < e.line; });
  if (after == entries.begin()) return std::nullopt;
  const auto entry = static_cast<size_t>(after - entries.begin()) - 1;
  return second_ ? first_rows_[entry] : entry;
}

std::optional<size_t> Transcript::RowDueAt(int64_t position_ms) const {
  // The last row starting at or before the position: a binary search on
  // the rows' start times.
  size_t low = 0;
  size_t high = RowCount();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    // Rows below `low` start at or before the position, rows from `high` on start after it. Starts
    // of 1000, 3000, 3000 and 5000 with position 3000 end at low 3, so row 2, the later of the
    // equals.
    if (StartOf(middle) <= position_ms) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == 0) return std::nullopt;
  return low - 1;
}

std::optional<size_t> Transcript::FirstScriptRowNear(size_t row) const {
  if (row >= RowCount()) return std::nullopt;
  if (!second_) return row;
  // Counting down from row + 1 lets the unsigned index visit row 0 and stop without wrapping.
  for (size_t r = row + 1; r-- > 0;) {
    if (!(merged_[r] & kSecondBit)) return r;
  }
  for (size_t r = row + 1; r < merged_.size(); ++r) {
    if (!(merged_[r] & kSecondBit)) return r;
  }
  return std::nullopt;
}

void Transcript::FoldRows(size_t begin, size_t end, FoldedBlock& block) const {
  // The scripts' texts are seldom longer than 64 bytes a row: room for that,
  // growing only past it (folding never lengthens a text).
  size_t capacity = (end - begin) * 64;
  block.first_row = begin;
  block.text = std::make_unique_for_overwrite<char[]>(capacity);
  block.starts.reserve(end - begin + 1);
  std::string copied;  // a MicroDVD line's text, cut from its line
  size_t used = 0;
  for (size_t row = begin; row < end; ++row) {
    const Row r = RowAt(row);
    const telvora::LoadedScript& script = r.column == 0 ? *first_ : *second_;
    std::optional<std::string_view> text = script.ShownTextView(r.line);
    if (!text) {
      // `text` is only a view, so the string it looks into lives outside the loop body.
      copied = script.ShownText(r.line);
      text = copied;
    }
    // Room is made before folding, for the text and its line break, since FoldTo checks no limit.
    // A first text of 100 bytes in a block of 64 grows it to 202.
    if (used + text->size() + 1 > capacity) {
      capacity = 2 * (used + text->size() + 1);
      auto grown = std::make_unique_for_overwrite<char[]>(capacity);
      std::copy_n(block.text.get(), used, grown.get());
      block.text = std::move(grown);
    }
    block.starts.push_back(used);
    char* const put = block.text.get() + used;
    char* const folded_end = FoldTo(*text, put);
    // A match never runs from one row into the next.
    *folded_end = '\n';
    used += static_cast<size_t>(folded_end - put) + 1;
  }
  // The closing offset gives the last row an end too, and marks where the written bytes stop; the
  // rest of the buffer is uninitialised.
  block.starts.push_back(used);
}

void Transcript::FoldEveryRow() {
  // A long script's rows are folded by several threads at once, each its
  // own block; the scripts and the rows are only read meanwhile.
  constexpr size_t kRowsPerBlock = 1 << 16;
  const size_t rows = RowCount();
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // 200,000 rows make 3 blocks if there are that many cores; below 131,072 rows there is one block
  // and no helper. The core count may be reported as 0, hence the floor of 1 that keeps the
  // clamp's limits in order.
  const size_t blocks = std::clamp<size_t>(rows / kRowsPerBlock, 1, std::min<size_t>(cores, 8));
  std::vector<FoldedBlock>& folded = folded_.emplace(blocks);
  const auto bound = [&](size_t block) { return rows * block / blocks; };
  {
    // The helpers are joined when this scope ends, so every block is complete before Search reads
    // it. The block vector has its final size already, so their references stay valid.
    std::vector<std::jthread> helpers;
    helpers.reserve(blocks - 1);
    for (size_t block = 1; block < blocks; ++block) {
      helpers.emplace_back([&, block] { FoldRows(bound(block), bound(block + 1), folded[block]); });
    }
    FoldRows(0, bound(1), folded[0]);
  }
}

size_t Transcript::Search(std::string_view query) {
  matches_.clear();
  const std::string needle = Folded(query);
  // A query of combining marks alone also folds to nothing, and so matches nothing.
  if (needle.empty() || needle.find('\n') != std::string::npos) return 0;
  if (!folded_) FoldEveryRow();
  const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
  for (const FoldedBlock& block : *folded_) {
    const std::vector<size_t>& starts = block.starts;
    const char* const begin = block.text.get();
    const char* const end = begin + starts.back();
    const char* from = begin;
    for (;;) {
      const char* const found = std::search(from, end, searcher);
      if (found == end) break;
      const auto offset = static_cast<size_t>(found - begin);
      // The last start at or before the offset names the row: with starts {0, 6, 10}, offset 7 is
      // in row 1, and the search goes on from 10.
      const size_t row = static_cast<size_t>(
          std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1);
      matches_.push_back(block.first_row + row);
      // On to the next row: one match per row.
      from = begin + starts[row + 1];
    }
  }
  return matches_.size();
}

std::optional<size_t> Transcript::NextMatch(std::optional<size_t> row) const {
  if (matches_.empty()) return std::nullopt;
  if (!row) return matches_.front();
  // `row` need not be a match itself: with matches 2, 5 and 9, row 3 leads to 5, and row 9 wraps
  // to 2.
  const auto next = std::upper_bound(matches_.begin(), matches_.end(), *row);
  return next == matches_.end() ? matches_.front() : *next;
}

std::optional<size_t> Transcript::PreviousMatch(std::optional<size_t> row) const {
  if (matches_.empty()) return std::nullopt;
  if (!row) return matches_.back();
  const auto at = std::lower_bound(matches_.begin(), matches_.end(), *row);
  return at == matches_.begin() ? matches_.back() : *(at - 1);
}

std::string Transcript::SelectionText(const std::vector<size_t>& rows) const {
  std::vector<size_t> ordered = rows;
  std::sort(ordered.begin(), ordered.end());
  ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
  std::string text;
  for (const size_t row : ordered) {
    // Row numbers past the end, such as those left from a longer transcript, are skipped.
    if (row >= RowCount()) continue;
    const Row r = RowAt(row);
    text += TimeText(r.start_ms);
    text += r.column == 0 ? "\t" : "\t\t";
    text += Text(row);
    text += '\n';
  }
  return text;
}

}  // namespace transcript
