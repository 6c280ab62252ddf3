#include "base/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/large_pages.h"

namespace base {

namespace {

// Pages of a mapping are let go a few megabytes at a time: one call for
// each would cost more than it saves.
constexpr size_t kForgetStep = size_t{4} << 20;

}  // namespace

TextBuffer::TextBuffer(std::string text) : text_(std::move(text)) { PointAtString(); }

TextBuffer::TextBuffer(std::unique_ptr<char[]> bytes, size_t size, size_t capacity)
    : bytes_(std::move(bytes)), capacity_(capacity), data_(bytes_.get()), size_(size) {}

TextBuffer::TextBuffer(std::unique_ptr<MappedPages> pages, char* data, size_t size)
    : pages_(std::move(pages)), data_(data), size_(size), forgotten_to_(data) {}

TextBuffer::~TextBuffer() = default;

TextBuffer::TextBuffer(TextBuffer&& other) noexcept { *this = std::move(other); }

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
  if (this == &other) return *this;
  // A string's bytes may move with it (a short one lives inside it).
  const bool in_string = !other.bytes_ && !other.pages_;
  const size_t offset = in_string ? static_cast<size_t>(other.data_ - other.text_.data()) : 0;
  text_ = std::move(other.text_);
  bytes_ = std::move(other.bytes_);
  pages_ = std::move(other.pages_);
  capacity_ = std::exchange(other.capacity_, 0);
  forgotten_to_ = std::exchange(other.forgotten_to_, nullptr);
  size_ = other.size_;
  data_ = in_string ? text_.data() + offset : other.data_;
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
  if (bytes_ || pages_) {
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
  if (bytes_ || pages_) {
    text.assign(data_, size_);
  } else {
    const size_t offset = static_cast<size_t>(data_ - text_.data());
    text = std::move(text_);
    text.resize(offset + size_);
    text.erase(0, offset);
  }
  bytes_.reset();
  pages_.reset();
  capacity_ = 0;
  forgotten_to_ = nullptr;
  text_.clear();
  PointAtString();
  return text;
}

size_t TextBuffer::MemoryUsed() const {
  if (pages_) return size_;
  return bytes_ ? capacity_ : text_.capacity();
}

void TextBuffer::MakeOwned() {
  if (!pages_) return;
  const size_t capacity = std::max<size_t>(size_, 1);
  // Not zero-filled: the copy writes every byte that is kept.
  std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(capacity);
  AdviseLargePages(bytes.get(), capacity);
  // A piece at a time, each piece's pages let go once copied: the file
  // is never in memory twice (so the copy's pages are not mapped ahead).
  for (size_t at = 0; at < size_; at += kForgetStep) {
    const size_t piece = std::min(kForgetStep, size_ - at);
    std::memcpy(bytes.get() + at, data_ + at, piece);
    pages_->Forget(data_ + at, data_ + at + piece);
  }
  pages_.reset();
  forgotten_to_ = nullptr;
  bytes_ = std::move(bytes);
  capacity_ = capacity;
  data_ = bytes_.get();
}

void TextBuffer::ForgetPages(size_t offset) {  const char* const to = data_ + std::min(offset, size_);
  if (to - forgotten_to_ < static_cast<std::ptrdiff_t>(kForgetStep)) return;
  pages_->Forget(forgotten_to_, to);
  forgotten_to_ = to;
}

}  // namespace base
