#pragma once
// The versions the settings writers save: every key of a version carries
// the writer's name and the version's number, so a reader can tell a
// whole version from a torn one.
#include <optional>
#include <string>

#include "settings/ini_document.h"

namespace settings_testing {

inline constexpr int kKeysPerVersion = 200;

inline std::string VersionMark(const std::string& writer, int version) {
  return writer + "-" + std::to_string(version);
}

inline void WriteVersion(settings::IniDocument& document, const std::string& writer, int version) {
  document.Set("check", "version", VersionMark(writer, version));
  for (int key = 0; key < kKeysPerVersion; ++key) {
    document.Set("check", "key" + std::to_string(key), VersionMark(writer, version));
  }
}

// The version a document holds, or nothing when its keys disagree.
inline std::optional<std::string> WholeVersion(const settings::IniDocument& document) {
  const std::optional<std::string> mark = document.Get("check", "version");
  if (!mark) return std::nullopt;
  for (int key = 0; key < kKeysPerVersion; ++key) {
    if (document.Get("check", "key" + std::to_string(key)) != mark) return std::nullopt;
  }
  return mark;
}

}  // namespace settings_testing
