#include "ui/qt/single_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <utility>

#include "base/failure.h"
#include "ui/hand_off.h"
#include "ui/qt/scoped_descriptor.h"

namespace ui::qt {

namespace {

constexpr const char* kLockName = "telvora.lock";
constexpr const char* kSocketName = "telvora.socket";
// How long a later copy waits for the running one to take its request (that
// copy may still be starting).
constexpr std::chrono::milliseconds kPatience{15000};
constexpr std::chrono::milliseconds kLookAgain{100};
// Requests read at the same time; any more are dropped at once.
constexpr size_t kMaxOpenRequests = 8;

[[noreturn]] void RaiseErrno(const std::string& what) {
  throw base::Failure(what + ": " + std::strerror(errno));
}

// A path the running copy can open from its own folder.
std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
  if (!folder) RaiseErrno("Cannot hand over " + path);
  return std::string(folder.get()) + "/" + path;
}

class QtSingleCopy : public SingleCopy {
 public:
  explicit QtSingleCopy(const std::string& folder)
      : lock_(open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                   0600)),
        socket_path_(folder + "/" + kSocketName) {
    if (lock_.get() < 0) RaiseErrno("Cannot create the lock of one copy per session");
    held_ = TryTake();
  }

  ~QtSingleCopy() override {
    // The socket goes first, then the lock is let go with the descriptor.
    server_.reset();
  }

  QtSingleCopy(const QtSingleCopy&) = delete;
  QtSingleCopy& operator=(const QtSingleCopy&) = delete;

  bool HandToRunningCopy(const std::string& script_path) override {
    if (held_) return false;
    const QByteArray frame = QByteArray::fromStdString(FramePath(AbsolutePath(script_path)));
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      if (Send(frame)) return true;
      if (std::chrono::steady_clock::now() - start >= kPatience) {
        throw base::Failure("Telvora is already running but does not answer.");
      }
      std::this_thread::sleep_for(kLookAgain);
      // The running copy ended meanwhile: this one takes over.
      if (TryTake()) {
        held_ = true;
        return false;
      }
    }
  }

  void Listen(std::function<void(const std::string&)> receiver) override {
    if (!held_) throw base::Failure("Only the running copy listens for later ones");
    receiver_ = std::move(receiver);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that died is taken over: the lock says no
    // other copy runs.
    QLocalServer::removeServer(QString::fromStdString(socket_path_));
    if (!server_->listen(QString::fromStdString(socket_path_))) {
      throw base::Failure("Cannot listen on " + socket_path_ + ": " +
                          server_->errorString().toStdString());
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, [this] { TakeConnections(); });
  }

 private:
  bool TryTake() {
    if (flock(lock_.get(), LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    RaiseErrno("Cannot take the lock of one copy per session");
  }

  // One attempt: connected, the frame written and the running copy's answer.
  bool Send(const QByteArray& frame) {
    const int wait_ms = static_cast<int>(kPatience.count());
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socket_path_));
    if (!socket.waitForConnected(wait_ms)) return false;
    if (socket.write(frame) != frame.size()) return false;
    while (socket.bytesToWrite() > 0) {
      if (!socket.waitForBytesWritten(wait_ms)) return false;
    }
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(wait_ms)) return false;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kHandOffTaken;
  }

  void TakeConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (readers_.size() >= kMaxOpenRequests) {
        socket->abort();
        continue;
      }
      readers_.emplace(socket, PathFrameReader{});
      QObject::connect(socket, &QObject::destroyed, [this, socket] { readers_.erase(socket); });
      QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] { Read(*socket); });
      // What came with the connection itself.
      if (socket->bytesAvailable() > 0) Read(*socket);
    }
  }

  void Read(QLocalSocket& socket) {
    const auto reader = readers_.find(&socket);
    if (reader == readers_.end()) return;
    const QByteArray bytes = socket.readAll();
    switch (reader->second.Feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
      case PathFrameReader::State::kIncomplete:
        return;
      case PathFrameReader::State::kRefused:
        readers_.erase(reader);
        socket.abort();
        return;
      case PathFrameReader::State::kComplete:
        break;
    }
    const std::string path = reader->second.path();
    readers_.erase(reader);
    // The later copy goes free before the script opens: a failure report
    // must not keep it waiting.
    socket.write(&kHandOffTaken, 1);
    socket.flush();
    socket.disconnectFromServer();
    if (receiver_) receiver_(path);
  }

  ScopedDescriptor lock_;
  std::string socket_path_;
  bool held_ = false;
  std::function<void(const std::string&)> receiver_;
  std::map<QLocalSocket*, PathFrameReader> readers_;
  std::unique_ptr<QLocalServer> server_;  // last: its sockets go before the readers
};

}  // namespace

std::string RuntimeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    return runtime;
  }
  const uid_t user = getuid();
  const std::string folder = "/tmp/telvora-" + std::to_string(user);
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) RaiseErrno("Cannot create " + folder);
  struct stat info {};
  // Not followed: a link there could lead anywhere.
  if (lstat(folder.c_str(), &info) != 0) RaiseErrno("Cannot read " + folder);
  if (!S_ISDIR(info.st_mode) || info.st_uid != user || (info.st_mode & 0077) != 0) {
    throw base::Failure(folder + " is not a private folder of this user.");
  }
  return folder;
}

std::unique_ptr<SingleCopy> ClaimSingleCopy(const std::string& folder) {
  return std::make_unique<QtSingleCopy>(folder);
}

}  // namespace ui::qt
