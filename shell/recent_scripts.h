#pragma once
// One entry of the Recent list: the first script and the second script that
// was open with it, if any (empty then).
#include <string>

namespace telvora {

struct RecentScripts {
  std::string first;
  std::string second;
  bool operator==(const RecentScripts&) const = default;
};

// The entry as the menu shows it: the first's path, and "+ name" of the
// second when there is one ("/films/film.srt + film.es.srt").
inline std::string RecentLabel(const RecentScripts& entry) {
  if (entry.second.empty()) return entry.first;
  const size_t cut = entry.second.find_last_of("\\/");
  return entry.first + " + " + (cut == std::string::npos ? entry.second : entry.second.substr(cut + 1));
}

}  // namespace telvora
