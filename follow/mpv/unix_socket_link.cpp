// The link to mpv on Linux: a Unix stream socket read and written when Qt's
// event loop says it can be.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "base/failure.h"
#include "follow/mpv/create_mpv_source.h"
#include "follow/mpv/ipc_link.h"

namespace follow {

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

class ScopedSocket {
 public:
  ScopedSocket() = default;
  ~ScopedSocket() { reset(); }
  ScopedSocket(const ScopedSocket&) = delete;
  ScopedSocket& operator=(const ScopedSocket&) = delete;
  int get() const { return fd_; }
  // Gives up ownership without closing: the member becomes -1, so the destructor leaves the
  // descriptor to the caller.
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

class UnixSocketLink : public mpv::IpcLink {
 public:
  // The timer and the notifiers are driven by Qt's event loop, so a missing application object
  // fails here instead of leaving a link that never wakes.
  explicit UnixSocketLink(std::string path) : path_(std::move(path)) {
    if (QCoreApplication::instance() == nullptr) {
      throw base::Failure("Following mpv needs the program's event loop");
    }
    alarm_.setSingleShot(true);
    alarm_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&alarm_, &QTimer::timeout, [this] {
      if (OnAlarm) OnAlarm();
    });
  }
  ~UnixSocketLink() override { Close(); }

  // Drops an earlier connection first. On failure the reason is in `why_not`, the link stays
  // closed, and the local ScopedSocket closes a half-made socket on return.
  bool Open(std::string* why_not) override {
    Close();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte of sun_path is kept for the terminating zero, which `address{}` already put there.
    // With Linux's 108 bytes the longest path is 107.
    if (path_.empty() || path_.size() >= sizeof(address.sun_path)) {
      *why_not = "a socket path must have 1 to " + std::to_string(sizeof(address.sun_path) - 1) +
                 " bytes";
      return false;
    }
    std::memcpy(address.sun_path, path_.data(), path_.size());
    ScopedSocket socket_fd;
    socket_fd.reset(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket_fd.get() < 0) {
      *why_not = SystemReason(errno);
      return false;
    }
    // A local connect completes at once or fails (EAGAIN: the server's
    // queue is full, tried again later like any failure).
    if (connect(socket_fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) !=
        0) {
      *why_not = SystemReason(errno);
      return false;
    }
    // The descriptor moves to the member only after connect succeeded, and before the notifiers
    // that watch it are made.
    socket_.reset(socket_fd.release());
    readable_ = std::make_unique<QSocketNotifier>(socket_.get(), QSocketNotifier::Read);
    QObject::connect(readable_.get(), &QSocketNotifier::activated, [this] {
      in_notifier_ = true;
      ReadSome();
      in_notifier_ = false;
    });
    writable_ = std::make_unique<QSocketNotifier>(socket_.get(), QSocketNotifier::Write);
    // An idle socket is nearly always writable, so this notifier would fire without end. Flush
    // turns it on only while bytes are left over.
    writable_->setEnabled(false);
    QObject::connect(writable_.get(), &QSocketNotifier::activated, [this] {
      in_notifier_ = true;
      Flush();
      in_notifier_ = false;
    });
    return true;
  }

  // New bytes go behind those still waiting, which keeps commands in order. After a failed send
  // they are dropped.
  void Send(std::string_view bytes) override {
    if (socket_.get() < 0 || broken_) return;
    outgoing_.append(bytes);
    Flush();
  }

  // The new generation makes a loss still queued by Flush stale. The notifiers go before the
  // descriptor, so neither watches a closed one. OnLost is not called from here.
  void Close() override {
    ++generation_;
    LetGo(readable_);
    LetGo(writable_);
    socket_.reset();
    outgoing_.clear();
    broken_ = false;
  }

  int64_t NowUs() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  void ArmAt(int64_t due_us) override {
    const int64_t wait_us = std::max<int64_t>(due_us - NowUs(), 0);
    // Rounded up so that the alarm does not come before its due time: 1,200 us gives (1200 + 999)
    // / 1000 = 2 ms. A time already past gives 0, and the upper bound keeps the cast to int valid.
    const int64_t wait_ms = std::min<int64_t>((wait_us + 999) / 1000, std::numeric_limits<int>::max());
    alarm_.start(static_cast<int>(wait_ms));
  }

  void Disarm() override { alarm_.stop(); }

 private:
  // The source may close the link on what it just read, inside the
  // notifier's own signal: a notifier is then stopped at once and deleted
  // by the loop.
  void LetGo(std::unique_ptr<QSocketNotifier>& notifier) {
    if (!notifier) return;
    notifier->setEnabled(false);
    if (in_notifier_) {
      notifier.release()->deleteLater();
    } else {
      notifier.reset();
    }
  }

  // One read for each signal: the notifier fires again while bytes remain. A read of 0 means mpv
  // closed its end and counts as a loss, like a real error. Nothing is touched after OnReceived,
  // as the handler may have closed the link.
  void ReadSome() {
    char buffer[65536];
    const ssize_t got = read(socket_.get(), buffer, sizeof(buffer));
    if (got > 0) {
      if (OnReceived) OnReceived(std::string_view(buffer, static_cast<size_t>(got)));
      return;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    LoseNow();
  }

  void Flush() {
    while (!outgoing_.empty()) {
      // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error; without it SIGPIPE would
      // end the program.
      const ssize_t sent = send(socket_.get(), outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN) break;
        // Told from the event loop, not from inside Send.
        broken_ = true;
        outgoing_.clear();
        // If Close or Open ran before the loop gets here, the generation differs and the old
        // connection's loss is not blamed on the new one. With `alarm_` as context, Qt drops the
        // call once the link is destroyed.
        QTimer::singleShot(0, &alarm_, [this, generation = generation_] {
          if (generation == generation_) LoseNow();
        });
        return;
      }
      outgoing_.erase(0, static_cast<size_t>(sent));
    }
    if (writable_) writable_->setEnabled(!outgoing_.empty());
  }

  // Closed before OnLost is told, so the handler may call Open at once and its new connection is
  // not torn down afterwards.
  void LoseNow() {
    Close();
    if (OnLost) OnLost();
  }

  std::string path_;
  ScopedSocket socket_;
  std::unique_ptr<QSocketNotifier> readable_;
  std::unique_ptr<QSocketNotifier> writable_;
  bool in_notifier_ = false;  // inside one of the notifiers' signals
  std::string outgoing_;
  bool broken_ = false;
  unsigned generation_ = 0;
  QTimer alarm_;
};

}  // namespace

std::unique_ptr<MpvSource> CreateMpvSource(const std::string& path) {
  return std::make_unique<MpvSource>(path, std::make_unique<UnixSocketLink>(path));
}

}  // namespace follow
