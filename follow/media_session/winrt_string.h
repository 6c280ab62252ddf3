#pragma once
// An owned HSTRING, and the UTF-8 text of one.
#include <windows.h>
#include <winstring.h>

#include <string>
#include <string_view>
#include <utility>

namespace follow::media_session {

class WinrtString {
 public:
  WinrtString() = default;
  // Raises base::Failure when the system cannot make the string (or has
  // no Windows Runtime).
  explicit WinrtString(std::wstring_view text);
  ~WinrtString() { reset(); }
  WinrtString(const WinrtString&) = delete;
  WinrtString& operator=(const WinrtString&) = delete;
  WinrtString(WinrtString&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  WinrtString& operator=(WinrtString&& other) noexcept {
    if (this != &other) {
      reset();
      value_ = std::exchange(other.value_, nullptr);
    }
    return *this;
  }

  HSTRING get() const { return value_; }
  // For a call that hands back a string: the old one is released first.
  HSTRING* put() {
    reset();
    return &value_;
  }
  std::wstring Wide() const;
  std::string Utf8() const;

 private:
  void reset();
  HSTRING value_ = nullptr;
};

std::string Utf8FromWide(std::wstring_view text);

}  // namespace follow::media_session
