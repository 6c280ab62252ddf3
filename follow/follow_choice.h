#pragma once
// Which player the program follows, as the user chose it on the panel or
// with `--follow auto|off|mpris|mpv:PATH|media-session`.
#include <optional>
#include <string>
#include <string_view>

namespace follow {

struct FollowChoice {
  enum class Kind {
    kOff,           // our own clock: Play, Pause and Stop as always
    kAuto,          // the player that is playing; a chosen one is kept while it exists
    kMpris,         // the first MPRIS player that plays
    kMpv,           // mpv over its JSON IPC at `mpv_path`
    kMediaSession,  // the Windows media session's current session
    kPlayer,        // one player found, by its id (the panel's list)
  };
  Kind kind = Kind::kOff;
  std::string mpv_path;   // kMpv: the socket (Linux) or \\.\pipe\NAME (Windows)
  std::string player_id;  // kPlayer

  friend bool operator==(const FollowChoice&, const FollowChoice&) = default;
};

// The command line's form; nullopt for anything else (mpv: needs a path).
std::optional<FollowChoice> ParseFollowChoice(std::string_view text);
// Back to the command line's form ("player:ID" for kPlayer).
std::string FollowChoiceText(const FollowChoice& choice);

}  // namespace follow
