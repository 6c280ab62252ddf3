#include "base/text_buffer.h"

#include <algorithm>
#include <utility>

namespace base {

TextBuffer::TextBuffer(std::string text) : text_(std::move(text)) { PointAtString(); }

TextBuffer::TextBuffer(std::unique_ptr<char[]> bytes, size_t size, size_t capacity)
    : bytes_(std::move(bytes)), capacity_(capacity), data_(bytes_.get()), size_(size) {}

TextBuffer::~TextBuffer() = default;

TextBuffer::TextBuffer(TextBuffer&& other) noexcept { *this = std::move(other); }

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
  if (this == &other) return *this;
  // A string's bytes may move with it (a short one lives inside it).
  const size_t offset = other.bytes_ ? 0 : static_cast<size_t>(other.data_ - other.text_.data());
  text_ = std::move(other.text_);
  bytes_ = std::move(other.bytes_);
  capacity_ = std::exchange(other.capacity_, 0);
  size_ = other.size_;
  data_ = bytes_ ? other.data_ : text_.data() + offset;
  other.text_.clear();
  other.PointAtString();
  return *this;
}

void TextBuffer::PointAtString() {
  data_ = text_.data();
  size_ = text_.size();
}

void TextBuffer::Truncate(size_t size) { size_ = std::min(size, size_); }

void TextBuffer::DropFront(size_t count) {
  count = std::min(count, size_);
  data_ += count;
  size_ -= count;
}

void TextBuffer::Append(std::string_view text) {
  if (bytes_) {
    std::string taken = std::move(*this).TakeString();
    text_ = std::move(taken);
    PointAtString();
  }
  // The bytes past size_ go first.
  const size_t offset = static_cast<size_t>(data_ - text_.data());
  text_.resize(offset + size_);
  text_.append(text);
  data_ = text_.data() + offset;
  size_ = text_.size() - offset;
}

std::string TextBuffer::TakeString() && {
  std::string text;
  if (bytes_) {
    text.assign(data_, size_);
  } else {
    const size_t offset = static_cast<size_t>(data_ - text_.data());
    text = std::move(text_);
    text.resize(offset + size_);
    text.erase(0, offset);
  }
  bytes_.reset();
  capacity_ = 0;
  text_.clear();
  PointAtString();
  return text;
}

size_t TextBuffer::MemoryUsed() const { return bytes_ ? capacity_ : text_.capacity(); }

}  // namespace base
