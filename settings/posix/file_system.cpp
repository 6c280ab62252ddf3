// The settings file's system calls on POSIX systems.
#include "settings/file_system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "settings/location.h"

namespace settings {

namespace {

std::string Reason(int error) { return std::generic_category().message(error); }

// Closes on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    // Close leaves -1 behind, so a descriptor is not closed twice; by then its number could belong
    // to another open file.
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // The close's own result: a write may only fail there.
  int Close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

// Removes the temporary file unless it was renamed.
class TemporaryFile {
 public:
  // Takes charge of a file that already exists; an empty path_ means there is nothing left to
  // remove.
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }
  void Renamed() { path_.clear(); }

 private:
  std::string path_;
};

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw base::Failure("The settings cannot be saved: " + what + " " + path + " failed (" +
                      Reason(error) + ").");
}

// A link to the file (a settings file kept elsewhere) stays a link: the
// file it leads to is replaced.
std::string FinalTarget(const std::string& path) {
  std::error_code failed;
  // A path where nothing stands yet is no link and comes back unchanged.
  if (!std::filesystem::is_symlink(path, failed)) return path;
  const std::filesystem::path target = std::filesystem::weakly_canonical(path, failed);
  return failed ? path : target.string();
}

// Makes the folders that are missing, private to the user as the
// configuration folders should be.
void MakeFolders(const std::filesystem::path& folder) {
  // Ends the recursion for relative paths: the parent of "a" is empty.
  if (folder.empty()) return;
  struct stat status{};
  // stat follows links, so a link to a folder serves as the folder.
  if (::stat(folder.c_str(), &status) == 0) {
    if (!S_ISDIR(status.st_mode)) Fail("making the folder", folder.string(), ENOTDIR);
    return;
  }
  // Parents come first, since mkdir makes one level only. A root is its own parent, and passing it
  // on again would never end.
  MakeFolders(folder.parent_path() == folder ? std::filesystem::path() : folder.parent_path());
  // Another process may have made the folder since the stat above, which is no failure.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    Fail("making the folder", folder.string(), errno);
  }
}

// write may take only some of the bytes, so the loop goes on with the rest. After EINTR nothing
// was taken, and the same bytes are tried again.
void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("writing", path, errno);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace

FileBytes ReadFileBytes(const std::string& path, size_t limit) {
  FileBytes result;
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, which the file
  // type test below then turns away.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    // The outcome is kMissing from the start, so a file that does not exist needs nothing set.
    if (errno == ENOENT) return result;
    result.outcome = FileBytes::Outcome::kUnreadable;
    result.why = Reason(errno);
    return result;
  }
  struct stat status{};
  // Asks about the open descriptor and not the path, so the answer holds for the very file that is
  // read below.
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    result.outcome = FileBytes::Outcome::kUnreadable;
    result.why = "not a regular file";
    return result;
  }
  std::vector<char> buffer(64 * 1024);
  while (result.bytes.size() < limit) {
    // Keeps the total within `limit`: with a limit of 100000 and a full first read of 65536 bytes,
    // the second asks for 34464.
    const size_t wanted = std::min(buffer.size(), limit - result.bytes.size());
    const ssize_t got = ::read(file.get(), buffer.data(), wanted);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.outcome = FileBytes::Outcome::kUnreadable;
      result.why = Reason(errno);
      // Drops what was read so far, so that part of a file is not mistaken for its text.
      result.bytes.clear();
      return result;
    }
    if (got == 0) break;
    result.bytes.append(buffer.data(), static_cast<size_t>(got));
  }
  result.outcome = FileBytes::Outcome::kRead;
  return result;
}

// Each step that raises a Failure comes no later than the rename, so the old file is still in
// place then, and the destructors close and remove the temporary one.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target = FinalTarget(path);
  const std::filesystem::path folder = target.parent_path();
  MakeFolders(folder);

  // Built on the target's own path, because a rename cannot cross from one file system to another.
  std::string pattern = target.string() + ".tmp-XXXXXX";
  // mkstemp writes the name it chose into `pattern`, so the TemporaryFile can only be made
  // afterwards, and only when a file was really created.
  Descriptor file(::mkstemp(pattern.data()));
  if (file.get() < 0) Fail("creating a temporary file beside", target.string(), errno);
  TemporaryFile temporary(pattern);
  // A new file is the user's alone (mkstemp's mode); one that replaces
  // another takes that one's permissions.
  struct stat old_status{};
  if (::stat(target.c_str(), &old_status) == 0) {
    ::fchmod(file.get(), old_status.st_mode & 07777);
  }
  WriteAll(file.get(), bytes, temporary.path());
  // Without the flush before the rename, a crash could leave the settings' name on a file whose
  // bytes never reached the disk.
  if (::fsync(file.get()) != 0) Fail("flushing", temporary.path(), errno);
  // Closed by hand rather than by the destructor, so that an error reported here still stops the
  // rename.
  if (file.Close() != 0) Fail("closing", temporary.path(), errno);
  if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
    Fail("renaming a temporary file to", target.string(), errno);
  }
  // The temporary name no longer stands for this file, so the destructor must not unlink it.
  temporary.Renamed();
  // The rename itself reaches the disk with the folder's entries.
  Descriptor folder_fd(::open(folder.empty() ? "." : folder.c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The new file is already in place, so a folder that cannot be opened or flushed raises nothing.
  if (folder_fd.get() >= 0) ::fsync(folder_fd.get());
}

bool MoveFileAside(const std::string& path, const std::string& aside, std::string& why) {
  if (::rename(path.c_str(), aside.c_str()) == 0) return true;
  why = Reason(errno);
  return false;
}

std::string DefaultSettingsPath() {
  const auto variable = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
  std::optional<std::string> home = variable("HOME");
  // A relative HOME is not replaced here; XdgSettingsPath turns it down.
  if (!home || home->empty()) {
    // No HOME (a service's environment): the account's own home folder.
    std::vector<char> buffer(16 * 1024);
    struct passwd entry{};
    struct passwd* found = nullptr;
    // The call can return 0 with `found` null when the account has no entry. pw_dir points into
    // `buffer`, so it is copied before the buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir != nullptr) {
      home = std::string(found->pw_dir);
    }
  }
  if (const std::optional<std::string> path = XdgSettingsPath(variable("XDG_CONFIG_HOME"), home)) {
    return *path;
  }
  throw base::Failure(
      "There is no folder for the settings: neither XDG_CONFIG_HOME nor HOME names one.");
}

}  // namespace settings
