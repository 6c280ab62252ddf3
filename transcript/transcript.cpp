#include "transcript/transcript.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "playback/loaded_script.h"
#include "playback/timeline.h"
#include "transcript/text_fold.h"

namespace transcript {

namespace {

void AppendRows(const telvora::LoadedScript& script, const telvora::CueTiming& timing, int column,
                std::vector<Row>& rows) {
  telvora::Timeline timeline;
  timeline.StartAbsolute(script, timing);
  timeline.Reserve(static_cast<size_t>(script.Count()));
  for (size_t i = 0;; ++i) {
    const telvora::TimelineEntry* entry = timeline.Entry(i);
    if (!entry) break;
    rows.push_back({column, entry->line, entry->show_ms});
  }
}

}  // namespace

void Transcript::Build(const telvora::LoadedScript& first, const telvora::LoadedScript* second,
                       const telvora::CueTiming& timing) {
  first_ = &first;
  second_ = second;
  rows_.clear();
  matches_.clear();
  // Reserved once: growing tables of a million rows costs more than filling them.
  rows_.reserve(static_cast<size_t>(first.Count()) +
                static_cast<size_t>(second ? second->Count() : 0));
  AppendRows(first, timing, 0, rows_);
  if (second) {
    const size_t first_rows = rows_.size();
    AppendRows(*second, timing, 1, rows_);
    // Each script's rows are in time order already: one merge, the first's
    // before the second's at the same time.
    std::inplace_merge(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(first_rows),
                       rows_.end(), [](const Row& a, const Row& b) { return a.start_ms < b.start_ms; });
  }
  folded_.clear();
  // The scripts' own memory holds all their text (folding never lengthens it).
  folded_.reserve(first.MemoryUsed() + (second ? second->MemoryUsed() : 0));
  folded_starts_.clear();
  folded_starts_.reserve(rows_.size() + 1);
  for (size_t row = 0; row < rows_.size(); ++row) {
    folded_starts_.push_back(folded_.size());
    const Row& r = rows_[row];
    const telvora::LoadedScript& script = r.column == 0 ? first : *second;
    if (const std::optional<std::string_view> view = script.ShownTextView(r.line)) {
      AppendFolded(*view, folded_);
    } else {
      AppendFolded(script.ShownText(r.line), folded_);
    }
    // A match never runs from one row into the next.
    folded_ += '\n';
  }
  folded_starts_.push_back(folded_.size());
  first_rows_.clear();
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row].column == 0) first_rows_.push_back(row);
  }
}

std::string Transcript::RawText(size_t row) const {
  const Row& r = rows_[row];
  return (r.column == 0 ? first_ : second_)->ShownText(r.line);
}

std::string Transcript::TimeText(int64_t ms) {
  const bool negative = ms < 0;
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
    if (c == '\r') {
      text += " / ";
    } else if (c != '\n') {
      text += c;
    }
  }
  return text;
}

std::optional<size_t> Transcript::RowOfFirstLine(int32_t line) const {
  // The first script's rows keep its entries' order.
  const auto after = std::upper_bound(
      first_rows_.begin(), first_rows_.end(), line,
      [this](int32_t wanted, size_t row) { return wanted < rows_[row].line; });
  if (after == first_rows_.begin()) return std::nullopt;
  return *(after - 1);
}

std::optional<size_t> Transcript::RowDueAt(int64_t position_ms) const {
  const auto after = std::upper_bound(
      rows_.begin(), rows_.end(), position_ms,
      [](int64_t position, const Row& row) { return position < row.start_ms; });
  if (after == rows_.begin()) return std::nullopt;
  return static_cast<size_t>(after - rows_.begin()) - 1;
}

std::optional<size_t> Transcript::FirstScriptRowNear(size_t row) const {
  if (row >= rows_.size()) return std::nullopt;
  for (size_t r = row + 1; r-- > 0;) {
    if (rows_[r].column == 0) return r;
  }
  for (size_t r = row + 1; r < rows_.size(); ++r) {
    if (rows_[r].column == 0) return r;
  }
  return std::nullopt;
}

size_t Transcript::Search(std::string_view query) {
  matches_.clear();
  const std::string needle = Folded(query);
  if (needle.empty() || needle.find('\n') != std::string::npos) return 0;
  const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
  auto from = folded_.begin();
  for (;;) {
    const auto found = std::search(from, folded_.end(), searcher);
    if (found == folded_.end()) break;
    const auto offset = static_cast<size_t>(found - folded_.begin());
    const size_t row = static_cast<size_t>(
        std::upper_bound(folded_starts_.begin(), folded_starts_.end(), offset) -
        folded_starts_.begin() - 1);
    matches_.push_back(row);
    // On to the next row: one match per row.
    from = folded_.begin() + folded_starts_[row + 1];
  }
  return matches_.size();
}

std::optional<size_t> Transcript::NextMatch(std::optional<size_t> row) const {
  if (matches_.empty()) return std::nullopt;
  if (!row) return matches_.front();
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
    if (row >= rows_.size()) continue;
    text += TimeText(rows_[row].start_ms);
    text += rows_[row].column == 0 ? "\t" : "\t\t";
    text += Text(row);
    text += '\n';
  }
  return text;
}

}  // namespace transcript
