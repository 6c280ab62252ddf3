#pragma once
// The settings file as the program uses it: read once at the start,
// tolerantly, and written whole, atomically, when something changes.
#include <string>

#include "settings/ini_document.h"

namespace settings {

struct LoadedSettings {
  // Empty for a missing file, and for one set aside.
  IniDocument document;
  // For the user: why a file was set aside, values that read as their
  // defaults, duplicate keys.
  Notices notices;
  // False when a broken file could not be set aside: writing the settings
  // would then lose it, so they are not written in this run.
  bool writable = true;
};

// Never fails: a file that cannot be read or is no settings text is
// renamed to SetAsidePath(path) (an older one replaced) and the defaults
// are used.
LoadedSettings LoadSettings(const std::string& path);

// Raises base::Failure when the file cannot be written; the old one then
// stays whole.
void SaveSettings(const std::string& path, const IniDocument& document);

}  // namespace settings
