// Reopen with another code page: the held file read again, decoded as the
// user chose.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/failure.h"
#include "playback/playback.h"
#include "script/code_pages.h"
#include "ui/application.h"
#include "ui/backend.h"

namespace telvora {

void Playback::ReopenWithCodePage(const script::CodePage& page) {
  if (!flags_.open || script_path_.empty()) return;
  // Read first: a file gone or locked leaves the held script as it is.
  std::optional<std::string> content = app_.backend().ReadFileDenyWrite(script_path_);
  if (!content) throw base::Failure("Cannot open file " + script_path_);
  script_.SetBytes(std::move(*content), [&page](std::string_view bytes) {
    return script::DecodeSingleByte(bytes, page);
  });
  // The frame-rate setting stays: a frame-rate line is digits, the same in
  // every code page, and the user may have changed the rate since Open.
  next_cue_ = 0;
  ShowHeldScript();
  cue_timer_.SetEnabled(false);
  hide_timer_.SetEnabled(false);
}

}  // namespace telvora
