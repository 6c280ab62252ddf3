#pragma once
// A script's bytes, held in a string, in a buffer that a file was read
// into whole (never zero-filled first, as a string's is when it grows to the
// file's size), or in a file's pages mapped for reading (no copy at all).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// A file's pages lent to a buffer, copy-on-write: the system's mapping,
// given back when the buffer ends.
class MappedPages {
 public:
  virtual ~MappedPages() = default;
  // The pages wholly inside [begin, end) are not looked at for a while:
  // they may leave memory (and read the same when looked at again).
  virtual void Forget(const char* begin, const char* end) = 0;
};

class TextBuffer {
 public:
  TextBuffer() { PointAtString(); }
  explicit TextBuffer(std::string text);
  // `size` bytes at the start of `bytes`, which holds `capacity`.
  TextBuffer(std::unique_ptr<char[]> bytes, size_t size, size_t capacity);
  // `size` bytes at `data`, inside `pages`.
  TextBuffer(std::unique_ptr<MappedPages> pages, char* data, size_t size);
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

  // A file's pages: writing to them costs a copy of each page, and the
  // file's owner may change them (they are for reading the text once).
  bool mapped() const { return pages_ != nullptr; }
  // The bytes in memory of the buffer's own: a mapped buffer is copied.
  void MakeOwned();
  // The bytes before `offset` are not looked at again soon: a mapped
  // buffer lets their pages go. Only for bytes never written (a page let
  // go reads from the file again).
  void Forget(size_t offset) {
    if (pages_) ForgetPages(offset);
  }

 private:
  void PointAtString();
  void ForgetPages(size_t offset);

  std::string text_;
  std::unique_ptr<char[]> bytes_;  // when read into a buffer
  std::unique_ptr<MappedPages> pages_;  // when mapped
  size_t capacity_ = 0;
  char* data_ = nullptr;
  size_t size_ = 0;
  const char* forgotten_to_ = nullptr;  // of a mapping
};

}  // namespace base
