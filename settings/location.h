#pragma once
// Where this user's settings file lives, from what the system says (the
// platforms' DefaultSettingsPath gathers that and asks these rules).
#include <optional>
#include <string>

namespace settings {

// Linux and other free systems: $XDG_CONFIG_HOME/telvora/telvora.ini, or
// $HOME/.config/telvora/telvora.ini when the variable is unset, empty or
// not an absolute path (such a value is to be ignored). Nothing without an
// absolute home.
std::optional<std::string> XdgSettingsPath(const std::optional<std::string>& xdg_config_home,
                                           const std::optional<std::string>& home);

// Windows: <roaming application data>\Telvora\telvora.ini, the folder as
// the shell names it or else as the APPDATA variable does. Nothing without
// either.
std::optional<std::string> WindowsSettingsPath(const std::optional<std::string>& known_folder,
                                               const std::optional<std::string>& appdata_variable);

// The file a broken settings file is renamed to, beside it.
std::string SetAsidePath(const std::string& path);

}  // namespace settings
