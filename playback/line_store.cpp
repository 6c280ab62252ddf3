#include "playback/line_store.h"

#include <cctype>

#include "base/failure.h"
#include "base/large_pages.h"
#include "script/text_lines.h"
#include "script/utf8.h"
#include "playback/playback_host.h"

namespace telvora {

LineStore::LineStore() { SetText("Subtitulos aqui"); }

void LineStore::Clear() { SetText(std::string()); }

void LineStore::SetText(std::string text) { SetText(base::TextBuffer(std::move(text))); }

void LineStore::SetText(base::TextBuffer text) {
  const size_t nul = text.view().find('\0');
  if (nul != std::string::npos) text.Truncate(nul);
  if (text.size() > kCapacity) throw base::Failure("Text exceeds memo capacity");
  // The lines are kept for as long as the script is open: a mapped file
  // could change or be cut under them.
  text.MakeOwned();

  text_ = std::move(text);
  // Sized once: every LF ends a line (a CR alone seldom does), and the
  // index of a long script is filled without growing.
  decltype(starts_) starts;
  starts.reserve(script::CountByte(text_.view(), '\n') + 1);
  base::PrefaultForWriting(starts.data(), starts.capacity() * sizeof(uint32_t));

  const char* const data = text_.data();
  const char* const end = data + text_.size();
  starts.push_back(0);
  for (const char* at = data;;) {
    const char* const line_break = script::FindLineBreak(at, end);
    if (line_break == end) break;
    at = line_break + 1;
    uint32_t after_cr_lf = 0;
    if (*line_break == '\r' && at < end && *at == '\n') {
      ++at;
      after_cr_lf = kAfterCrLf;
    }
    starts.push_back(static_cast<uint32_t>(at - data) | after_cr_lf);
  }
  count_ = static_cast<int>(starts.size());
  if ((starts.back() & ~kAfterCrLf) == text_.size()) --count_;  // the last line is empty
  starts.shrink_to_fit();  // lines ended by a lone CR outgrew the guess
  starts_ = std::move(starts);
}

void LineStore::LoadScript(PlaybackHost& host, const std::string& file_name) {
  SetText(ReadScriptText(host, file_name));
}

namespace {

// The words every report of it has kept, then why (a missing file reads
// differently from one another program holds locked).
[[noreturn]] void ThrowCannotOpen(const std::string& file_name, std::string why_not) {
  std::string message = "Cannot open file " + file_name;
  while (!why_not.empty() && std::isspace(static_cast<unsigned char>(why_not.back()))) {
    why_not.pop_back();
  }
  if (!why_not.empty()) message += ". " + why_not;
  throw base::Failure(message);
}

}  // namespace

std::string ReadScriptFile(PlaybackHost& host, const std::string& file_name) {
  std::string why_not;
  std::optional<std::string> content = host.ReadFile(file_name, &why_not);
  if (!content) ThrowCannotOpen(file_name, std::move(why_not));
  return std::move(*content);
}

base::TextBuffer ReadScriptText(PlaybackHost& host, const std::string& file_name) {
  std::string why_not;
  std::optional<base::TextBuffer> content = host.ReadText(file_name, &why_not);
  if (!content) ThrowCannotOpen(file_name, std::move(why_not));
  return std::move(*content);
}

std::string_view LineStore::Line(int index) const {
  if (index < 0 || index >= count_) return {};
  const auto i = static_cast<size_t>(index);
  const size_t begin = starts_[i] & ~kAfterCrLf;
  size_t end = text_.size();
  if (i + 1 < starts_.size()) {
    // Back over the break before the next line, without a look at the text.
    const uint32_t next = starts_[i + 1];
    end = (next & ~kAfterCrLf) - ((next & kAfterCrLf) != 0 ? 2 : 1);
  }
  const std::string_view line = text_.view().substr(begin, end - begin);
  return script::CutCueText(line);
}

std::string LineStore::LineAt(int index) const { return std::string(Line(index)); }

size_t LineStore::MemoryUsed() const {
  return text_.MemoryUsed() + starts_.capacity() * sizeof(uint32_t);
}

}  // namespace telvora
