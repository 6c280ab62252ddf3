/*
 * Keeps timed cues in 12-byte entries that leave out where a text begins and the full line number;
 * both are summed from a checkpoint stored at every 32nd entry. Add writes the entry and its
 * checkpoint, while AddCue and AddBadBlock put style runs and failure messages in side tables
 * keyed by entry number. Entries are only appended, so those tables stay sorted and the getters
 * can use binary search. When reading in place, texts_end_ is the write position in a buffer that
 * is either the script itself or memory apart from a mapped one.
 */
#include "script/timed_script.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace script {

const char* FormatName(Format format) {
  switch (format) {
    case Format::kMicroDvd: return "microdvd";
    case Format::kSubRip: return "subrip";
    case Format::kWebVtt: return "webvtt";
    case Format::kAss: return "ass";
  }
  return "microdvd";
}

TimedScript TimedScript::Overwriting(base::TextBuffer text) {
  TimedScript script;
  if (!text.mapped()) {
    script.texts_ = std::move(text);
    script.in_place_ = true;
    return script;
  }
  // Room for every text (they only shrink from the text they are read
  // from), never filled: only the pages the texts reach are ever touched.
  const size_t capacity = std::max<size_t>(text.size(), 1);
  std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(capacity);
  base::AdviseLargePages(bytes.get(), capacity);
  // The size is the full capacity from the start: AddCue writes through data() without growing
  // this buffer, and Text checks its range against size().
  script.texts_ = base::TextBuffer(std::move(bytes), capacity, capacity);
  script.in_place_ = true;
  script.apart_ = true;
  script.source_ = std::move(text);
  return script;
}

base::TextBuffer TimedScript::TakeSource() {
  texts_end_ = 0;
  if (apart_) {
    texts_ = {};
    apart_ = false;
    in_place_ = false;
    return std::move(source_);
  }
  return std::move(texts_);
}

// Sums the sizes since the checkpoint, at most 31 of them: entry 70 starts from checkpoint 2
// (entry 64) and adds the sizes of entries 64 to 69. A bad block has size 0 and shifts nothing.
std::string_view TimedScript::Text(int index) const {
  const size_t slot = Slot(index);
  const size_t first = slot / kStride * kStride;
  size_t begin = checkpoints_[slot / kStride].text_begin;
  for (size_t i = first; i < slot; ++i) begin += cues_[i].text_size_and_bad & ~kBadBlock;
  const size_t size = cues_[slot].text_size_and_bad & ~kBadBlock;
  if (begin + size > texts_.size()) return {};  // the text was taken back
  return texts_.view().substr(begin, size);
}

int TimedScript::SourceLine(int index) const {
  const size_t slot = Slot(index);
  const size_t first = slot / kStride * kStride;
  int line = checkpoints_[slot / kStride].source_line;
  for (size_t i = first + 1; i <= slot; ++i) {
    if (cues_[i].line_step != kFarLine) {
      line += cues_[i].line_step;
    } else {
      const auto found = std::lower_bound(
          far_lines_.begin(), far_lines_.end(), static_cast<int>(i),
          [](const std::pair<int, int>& far, int entry) { return far.first < entry; });
      line = found->second;
    }
  }
  return line;
}

std::string_view TimedScript::Failure(int index) const {
  if ((cues_[Slot(index)].text_size_and_bad & kBadBlock) == 0) return {};
  // No check for a miss is needed: the flag is set only through AddBadBlock, which stores a
  // message under the same index.
  const auto found = std::lower_bound(
      failures_.begin(), failures_.end(), index,
      [](const std::pair<int, std::string>& failure, int entry) { return failure.first < entry; });
  return found->second;
}

void TimedScript::Add(int64_t start_ms, int64_t end_ms, size_t text_size, bool bad,
                      int source_line) {
  const size_t slot = cues_.size();
  if (slot % kStride == 0) {
    checkpoints_.push_back({static_cast<uint32_t>(texts_end_), source_line});
  }
  // Lines only go forward: a step is never below 0.
  const int step = source_line - last_line_;
  uint16_t line_step = kFarLine;
  // The first entry of a stride needs neither a step nor a far line, as its checkpoint holds the
  // line itself.
  if (slot % kStride != 0 && step >= 0 && step < kFarLine) {
    line_step = static_cast<uint16_t>(step);
  } else if (slot % kStride != 0) {
    far_lines_.emplace_back(static_cast<int>(slot), source_line);
  }
  last_line_ = source_line;
  cues_.push_back({static_cast<int32_t>(start_ms), static_cast<int32_t>(end_ms),
                   static_cast<uint16_t>(text_size | (bad ? kBadBlock : 0)), line_step});
}

void TimedScript::AddCue(int64_t start_ms, int64_t end_ms, std::string_view text,
                         int source_line, std::span<const StyleRun> runs) {
  // Offsets are 32-bit: Open refuses a file whose decoded text could pass
  // them (script::DecodedSizeFits), and cue text only shrinks from it.
  text = text.substr(0, kMaxTextSize);
  const size_t first_run = runs_.size();
  for (StyleRun run : runs) {
    run.end = std::min<uint32_t>(run.end, static_cast<uint32_t>(text.size()));
    if (run.begin < run.end) runs_.push_back(run);
  }
  // Count() is this cue's index only until Add appends the entry, so this must come first. A cue
  // whose runs were all cut away stays unlisted and reads as plain.
  if (runs_.size() > first_run) styled_.emplace_back(Count(), static_cast<uint32_t>(first_run));
  // Add comes before texts_end_ moves, because a checkpoint records that value as the start of
  // this text.
  Add(start_ms, end_ms, text.size(), false, source_line);
  if (!in_place_) {
    texts_.Append(text);
  } else if (!text.empty()) {  // an empty view may point nowhere
    // Behind what was read (or apart from it), or the reader's own buffer:
    // memmove either way.
    std::memmove(texts_.data() + texts_end_, text.data(), text.size());
  }
  texts_end_ += text.size();
}

std::span<const StyleRun> TimedScript::Runs(int index) const {
  const auto found = std::lower_bound(
      styled_.begin(), styled_.end(), index,
      [](const std::pair<int, uint32_t>& styled, int entry) { return styled.first < entry; });
  if (found == styled_.end() || found->first != index) return {};
  const size_t end = found + 1 == styled_.end() ? runs_.size() : (found + 1)->second;
  return std::span<const StyleRun>(runs_).subspan(found->second, end - found->second);
}

void TimedScript::AddBadBlock(std::string failure, int source_line) {
  // Stored before Add for the same reason: Count() is still the index the block is about to get.
  failures_.emplace_back(Count(), std::move(failure));
  Add(0, 0, 0, true, source_line);
}

void TimedScript::Reserve(size_t count) {
  // Only a guess: when the room cannot be had, the table grows instead.
  try {
    // The added one covers a partly filled last stride: 100 entries need checkpoints at 0, 32, 64
    // and 96, and 100 / 32 + 1 is 4.
    cues_.reserve(count);
    checkpoints_.reserve(count / kStride + 1);
  } catch (const std::bad_alloc&) {
  }
}

size_t TimedScript::MemoryUsed() const {
  size_t used = cues_.capacity() * sizeof(Cue) + checkpoints_.capacity() * sizeof(Checkpoint) +
                far_lines_.capacity() * sizeof(far_lines_[0]) + texts_.MemoryUsed() +
                styled_.capacity() * sizeof(styled_[0]) + runs_.capacity() * sizeof(StyleRun);
  for (const auto& failure : failures_) used += sizeof(failure) + failure.second.capacity();
  return used;
}

}  // namespace script
