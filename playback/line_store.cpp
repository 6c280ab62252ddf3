#include "playback/line_store.h"

#include <algorithm>

#include "script/utf8.h"
#include "ui/backend.h"
#include "base/failure.h"

namespace telvora {

LineStore::LineStore() { SetText("Subtitulos aqui"); }

void LineStore::Clear() { SetText({}); }

void LineStore::SetText(std::string text) {
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  if (text.size() > kCapacity) throw base::Failure("Text exceeds memo capacity");

  text_ = std::move(text);
  starts_.clear();
  ends_.clear();
  // A cheap first guess at the line count avoids regrowing the index.
  const auto newlines = std::count(text_.begin(), text_.end(), '\n');
  starts_.reserve(static_cast<size_t>(newlines) + 1);
  ends_.reserve(static_cast<size_t>(newlines) + 1);

  const char* const data = text_.data();
  const size_t size = text_.size();
  size_t line_start = 0;
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c != '\r' && c != '\n') continue;
    starts_.push_back(static_cast<uint32_t>(line_start));
    ends_.push_back(static_cast<uint32_t>(i));
    if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
    line_start = i + 1;
  }
  starts_.push_back(static_cast<uint32_t>(line_start));
  ends_.push_back(static_cast<uint32_t>(size));

  count_ = static_cast<int>(starts_.size());
  if (line_start == size) --count_;  // the last line is empty
  starts_.shrink_to_fit();
  ends_.shrink_to_fit();
}

void LineStore::LoadScript(ui::Backend& backend, const std::string& file_name) {
  std::optional<std::string> content = backend.ReadFileDenyWrite(file_name);
  if (!content) throw base::Failure("Cannot open file " + file_name);
  SetText(std::move(*content));
}

std::string LineStore::LineAt(int index) const {
  if (index < 0 || index >= count_) return {};
  const auto i = static_cast<size_t>(index);
  const std::string_view line =
      std::string_view(text_).substr(starts_[i], ends_[i] - starts_[i]);
  return std::string(script::FirstCharacters(line, kMaxLineLength));
}

size_t LineStore::MemoryUsed() const {
  return text_.capacity() + (starts_.capacity() + ends_.capacity()) * sizeof(uint32_t);
}

}  // namespace telvora
