/*
 * Converts a follow choice between its command-line text and FollowChoice. Both directions use the
 * same two prefixes, so a path or id written by one is read back unchanged by the other.
 */
#include "follow/follow_choice.h"

namespace follow {

namespace {

constexpr std::string_view kMpvPrefix = "mpv:";
constexpr std::string_view kPlayerPrefix = "player:";

}  // namespace

std::optional<FollowChoice> ParseFollowChoice(std::string_view text) {
  using Kind = FollowChoice::Kind;
  FollowChoice choice;
  if (text == "off") {
    choice.kind = Kind::kOff;
  } else if (text == "auto") {
    choice.kind = Kind::kAuto;
  } else if (text == "mpris") {
    choice.kind = Kind::kMpris;
  } else if (text == "media-session") {
    choice.kind = Kind::kMediaSession;
  } else if (text.starts_with(kMpvPrefix) && text.size() > kMpvPrefix.size()) {
    // A bare "mpv:" fails the size test and ends as nullopt, while "mpv:/tmp/s" leaves "/tmp/s" as
    // the path.
    choice.kind = Kind::kMpv;
    choice.mpv_path = text.substr(kMpvPrefix.size());
  } else if (text.starts_with(kPlayerPrefix) && text.size() > kPlayerPrefix.size()) {
    choice.kind = Kind::kPlayer;
    choice.player_id = text.substr(kPlayerPrefix.size());
  } else {
    return std::nullopt;
  }
  return choice;
}

std::string FollowChoiceText(const FollowChoice& choice) {
  using Kind = FollowChoice::Kind;
  switch (choice.kind) {
    case Kind::kOff: return "off";
    case Kind::kAuto: return "auto";
    case Kind::kMpris: return "mpris";
    case Kind::kMpv: return std::string(kMpvPrefix) + choice.mpv_path;
    case Kind::kMediaSession: return "media-session";
    case Kind::kPlayer: return std::string(kPlayerPrefix) + choice.player_id;
  }
  // Reached only if kind holds a value that no enumerator names.
  return "off";
}

}  // namespace follow
