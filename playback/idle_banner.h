#pragma once
namespace telvora {

// Shown on every subtitle display whenever nothing plays.
inline constexpr const char* kIdleBanner = "Telvora - subtitles by the Telvora team, example.org";

}  // namespace telvora
