#include "script/timed_script.h"

#include <algorithm>
#include <cstring>
#include <limits>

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
  script.texts_ = std::move(text);
  script.in_place_ = true;
  return script;
}

base::TextBuffer TimedScript::TakeSource() {
  base::TextBuffer text = std::move(texts_);
  texts_end_ = 0;
  return text;
}

std::string_view TimedScript::Text(int index) const {
  const size_t slot = Slot(index);
  const size_t begin = cues_[slot].text_begin;
  const size_t end = slot + 1 < cues_.size() ? cues_[slot + 1].text_begin : texts_end_;
  if (end > texts_.size()) return {};  // the text was taken back
  return texts_.view().substr(begin, end - begin);
}

std::string_view TimedScript::Failure(int index) const {
  if ((cues_[Slot(index)].line_and_bad & kBadBlock) == 0) return {};
  const auto found = std::lower_bound(
      failures_.begin(), failures_.end(), index,
      [](const std::pair<int, std::string>& failure, int entry) { return failure.first < entry; });
  return found->second;
}

void TimedScript::AddCue(int64_t start_ms, int64_t end_ms, std::string_view text,
                         int source_line) {
  // Offsets are 32-bit: Open refuses a file whose decoded text could pass
  // them (script::DecodedSizeFits), and cue text only shrinks from it.
  cues_.push_back({static_cast<int32_t>(start_ms), static_cast<int32_t>(end_ms),
                   static_cast<uint32_t>(texts_end_), static_cast<uint32_t>(source_line)});
  if (in_place_) {
    // Behind what was read, or the reader's own buffer: memmove either way.
    std::memmove(texts_.data() + texts_end_, text.data(), text.size());
  } else {
    texts_.Append(text);
  }
  texts_end_ += text.size();
}

void TimedScript::AddBadBlock(std::string failure, int source_line) {
  failures_.emplace_back(Count(), std::move(failure));
  cues_.push_back(
      {0, 0, static_cast<uint32_t>(texts_end_), static_cast<uint32_t>(source_line) | kBadBlock});
}

void TimedScript::Reserve(size_t count) { cues_.reserve(count); }

size_t TimedScript::MemoryUsed() const {
  size_t used = cues_.capacity() * sizeof(Cue) + texts_.MemoryUsed();
  for (const auto& failure : failures_) used += sizeof(failure) + failure.second.capacity();
  return used;
}

}  // namespace script
