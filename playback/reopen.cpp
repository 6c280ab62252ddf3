// Reopen with another code page: the held file read again, decoded as the
// user chose.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/failure.h"
#include "playback/playback.h"
#include "script/code_pages.h"

namespace telvora {

void Playback::ReopenWithCodePage(const script::CodePage& page) {
  if (!flags_.open || script_path_.empty()) return;
  // Read first: a file gone or locked leaves the held script as it is.
  std::optional<std::string> content = host_.ReadFile(script_path_, nullptr);
  if (!content) throw base::Failure("Cannot open file " + script_path_);
  script_.SetBytes(std::move(*content), [&page](std::string_view bytes) {
    return script::DecodeSingleByte(bytes, page);
  });
  // The frame-rate setting stays: a frame-rate line is digits, the same in
  // every code page, and the user may have changed the rate since Open.
  next_cue_ = 0;
  ShowHeldScript();
  if (following_) StartFollowTimeline();
}

}  // namespace telvora
