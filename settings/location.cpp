/*
 * Works out the settings path from values handed in, without asking the system itself. Each rule
 * passes its inputs through Given, takes the first usable folder and lets Joined add the fixed
 * rest.
 */
#include "settings/location.h"

namespace settings {

namespace {

// Treats an empty value as unset, which also keeps empty strings away from front() and from
// Joined.
std::optional<std::string> Given(const std::optional<std::string>& value) {
  if (!value || value->empty()) return std::nullopt;
  return value;
}

// `folder` must not be empty, as back() is called on it. Separators at its end are cut down to
// one: "/home/a//" and "x.ini" give "/home/a/x.ini", and "/" gives "/x.ini".
std::string Joined(std::string folder, char separator, const std::string& rest) {
  while (folder.size() > 1 && folder.back() == separator) folder.pop_back();
  if (folder.back() != separator) folder += separator;
  return folder + rest;
}

}  // namespace

std::optional<std::string> XdgSettingsPath(const std::optional<std::string>& xdg_config_home,
                                           const std::optional<std::string>& home) {
  if (const auto config = Given(xdg_config_home); config && config->front() == '/') {
    return Joined(*config, '/', "telvora/telvora.ini");
  }
  if (const auto folder = Given(home); folder && folder->front() == '/') {
    return Joined(*folder, '/', ".config/telvora/telvora.ini");
  }
  return std::nullopt;
}

std::optional<std::string> WindowsSettingsPath(const std::optional<std::string>& known_folder,
                                               const std::optional<std::string>& appdata_variable) {
  std::optional<std::string> folder = Given(known_folder);
  if (!folder) folder = Given(appdata_variable);
  if (!folder) return std::nullopt;
  return Joined(*folder, '\\', "Telvora\\telvora.ini");
}

std::string SetAsidePath(const std::string& path) { return path + ".bad"; }

}  // namespace settings
