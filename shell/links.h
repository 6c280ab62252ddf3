#pragma once
// Where the splash and the exit box send the user.
namespace telvora {

inline constexpr const char* kWebAddress = "https://telvora.example.org/";
inline constexpr const char* kMailAddress = "mailto:telvora@example.org";

}  // namespace telvora
