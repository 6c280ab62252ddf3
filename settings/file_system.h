#pragma once
// The system calls the settings file needs, behind one interface: each
// platform's file (settings/posix/, settings/win32/) implements it. Paths
// are UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace settings {

struct FileBytes {
  enum class Outcome { kRead, kMissing, kUnreadable };
  Outcome outcome = Outcome::kMissing;
  std::string bytes;  // kRead: at most the limit asked for
  std::string why;    // kUnreadable: the system's reason
};

// The file's first `limit` bytes (its whole text if it is no longer).
// Other writers are not kept out.
FileBytes ReadFileBytes(const std::string& path, size_t limit);

// Replaces the file at `path` with `bytes` so that a reader at any moment
// sees the old text or the new one whole, never a part: a temporary file
// in the same folder, written and flushed to the disk, then renamed over
// the old one. Missing folders are made. Raises base::Failure with the
// system's reason; the old file is then left as it was.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Renames `path` to `aside`, replacing a file there. False, with the
// system's reason in `why`, when it cannot.
bool MoveFileAside(const std::string& path, const std::string& aside, std::string& why);

// This user's settings file (settings/location.h has the rules). Raises
// base::Failure when the system names no folder for it.
std::string DefaultSettingsPath();

}  // namespace settings
