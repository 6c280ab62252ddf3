/*
 * Ties reading, parsing and replacing the settings file together. LoadSettings reads the bytes and
 * parses them; when either step fails, SetAside tries to rename the file, and the caller gets an
 * empty document with a notice. SaveSettings writes the whole document and does not look at
 * `writable`, so its caller has to.
 */
#include "settings/settings_file.h"

#include "settings/file_system.h"
#include "settings/location.h"

namespace settings {

namespace {

// `problem` is what is wrong with the file at `path`.
void SetAside(const std::string& path, const std::string& problem, LoadedSettings& loaded) {
  const std::string aside = SetAsidePath(path);
  std::string why;
  if (MoveFileAside(path, aside, why)) {
    loaded.notices.push_back("The settings file " + path + " " + problem + ". It is kept as " +
                             aside + " and the default settings are used.");
    return;
  }
  loaded.writable = false;
  loaded.notices.push_back("The settings file " + path + " " + problem +
                           ", and it cannot be renamed (" + why +
                           "). The default settings are used and not saved in this run.");
}

}  // namespace

LoadedSettings LoadSettings(const std::string& path) {
  LoadedSettings loaded;
  // One byte more than a settings file may hold tells a longer one apart.
  const FileBytes read = ReadFileBytes(path, kMaxSettingsBytes + 1);
  // A missing file gives no notice and leaves `writable` true, so a later save can create it.
  if (read.outcome == FileBytes::Outcome::kMissing) return loaded;
  if (read.outcome == FileBytes::Outcome::kUnreadable) {
    SetAside(path, "cannot be read (" + read.why + ")", loaded);
    return loaded;
  }
  IniDocument::ParseResult parsed = IniDocument::Parse(read.bytes);
  if (!parsed.document) {
    const IniDocument::ParseFailure& failure = parsed.failure;
    SetAside(path,
             "is not a settings file (" +
                 (failure.line > 0 ? "line " + std::to_string(failure.line) + ": " : "") +
                 failure.reason + ")",
             loaded);
    return loaded;
  }
  loaded.document = std::move(*parsed.document);
  // Overwrites nothing: the paths that add a notice through SetAside have already returned.
  loaded.notices = std::move(parsed.notices);
  return loaded;
}

void SaveSettings(const std::string& path, const IniDocument& document) {
  ReplaceFileAtomically(path, document.Text());
}

}  // namespace settings
