#pragma once
// A script's bytes, held in a string or in a buffer that a file was read
// into whole: that buffer is never zero-filled first (a string's is, as it
// grows to the file's size).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {

class TextBuffer {
 public:
  TextBuffer() { PointAtString(); }
  explicit TextBuffer(std::string text);
  // `size` bytes at the start of `bytes`, which holds `capacity`.
  TextBuffer(std::unique_ptr<char[]> bytes, size_t size, size_t capacity);
  ~TextBuffer();
  TextBuffer(TextBuffer&& other) noexcept;
  TextBuffer& operator=(TextBuffer&& other) noexcept;
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  char* data() { return data_; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data_, size_}; }

  // Keeps the first `size` bytes (no more than there are).
  void Truncate(size_t size);
  // Leaves out the first `count` bytes (a byte-order mark), without a copy.
  void DropFront(size_t count);
  void Append(std::string_view text);
  // The bytes as a string: moved when held in one, copied otherwise.
  std::string TakeString() &&;

  // The bytes held, whatever is used of them.
  size_t MemoryUsed() const;

 private:
  void PointAtString();

  std::string text_;
  std::unique_ptr<char[]> bytes_;  // when not a string
  size_t capacity_ = 0;
  char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace base
