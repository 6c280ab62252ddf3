#include "script/timed_script.h"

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

std::string_view TimedScript::Text(int index) const {
  const Cue& cue = cues_[Slot(index)];
  return std::string_view(texts_).substr(cue.text_begin, cue.text_size);
}

std::string_view TimedScript::Failure(int index) const {
  const Cue& cue = cues_[Slot(index)];
  if (cue.failure < 0) return {};
  return failures_[static_cast<size_t>(cue.failure)];
}

void TimedScript::AddCue(int64_t start_ms, int64_t end_ms, std::string_view text,
                         int source_line) {
  // Offsets are 32-bit: Open refuses a file whose decoded text could pass
  // them (script::DecodedSizeFits), and cue text only shrinks from it.
  cues_.push_back({start_ms, end_ms, static_cast<uint32_t>(texts_.size()),
                   static_cast<uint32_t>(text.size()), source_line, -1});
  texts_.append(text);
}

void TimedScript::AddBadBlock(std::string failure, int source_line) {
  failures_.push_back(std::move(failure));
  cues_.push_back({0, 0, 0, 0, source_line, static_cast<int32_t>(failures_.size() - 1)});
}

size_t TimedScript::MemoryUsed() const {
  size_t used = cues_.capacity() * sizeof(Cue) + texts_.capacity();
  for (const std::string& failure : failures_) used += sizeof(std::string) + failure.capacity();
  return used;
}

}  // namespace script
