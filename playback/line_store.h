#pragma once
// A script's text as lines (UTF-8). CR LF, a lone CR and a lone LF each end
// a line; a NUL byte ends the text. Lines are indexed once
// on load, so LineAt costs O(1) however long the script is.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/large_pages.h"
#include "base/text_buffer.h"
#include "script/utf8.h"

namespace telvora {

class PlaybackHost;

class LineStore {
 public:
  // A new store holds one placeholder line, never played: every Open empties
  // the store first.
  LineStore();

  void Clear();
  // Replaces the whole content. Throws Failure("Text exceeds memo capacity")
  // when the text is too large to index.
  void SetText(std::string text);
  void SetText(base::TextBuffer text);
  // Reads the file whole (writers denied while it is open) and replaces the
  // content. Throws as ReadScriptFile does.
  void LoadScript(PlaybackHost& host, const std::string& file_name);

  // Line breaks plus one, less one when the last line is empty.
  int LineCount() const { return count_; }
  // The line without its break, cut to kMaxLineLength characters (never
  // inside one); empty outside 0 .. LineCount() - 1.
  std::string LineAt(int index) const;
  // The same without a copy: valid until the content changes.
  std::string_view Line(int index) const;

  static constexpr size_t kMaxLineLength = script::kMaxCueCharacters;
  static constexpr size_t kCapacity = 0x7FFFFFFE;

  size_t MemoryUsed() const;

 private:
  base::TextBuffer text_;
  // Where each line starts in text_, an empty last line included; a line
  // ends at the break before the next one's start, the last at the end.
  // The top bit marks a start after a CR LF break (offsets need 31 bits).
  std::vector<uint32_t, base::LargePageAllocator<uint32_t>> starts_;
  static constexpr uint32_t kAfterCrLf = uint32_t{1} << 31;
  static_assert(kCapacity < kAfterCrLf);
  int count_ = 0;
};

// Reads a script file whole, writers denied while it is open. Throws
// Failure("Cannot open file <name>"), followed by the system's reason when
// it gives one.
std::string ReadScriptFile(PlaybackHost& host, const std::string& file_name);
// The same in a buffer the host may map the file into.
base::TextBuffer ReadScriptText(PlaybackHost& host, const std::string& file_name);

}  // namespace telvora
