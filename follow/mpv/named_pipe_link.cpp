// The link to mpv on Windows: a client of its named pipe. Reads and writes
// are overlapped; a timer of the program's thread checks them every 20 ms
// while the pipe is open (there is no thread of our own to marshal from).
#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "base/failure.h"
#include "follow/mpv/create_mpv_source.h"
#include "follow/mpv/ipc_link.h"
#include "ui/application.h"
#include "ui/backend.h"
#include "ui/timer.h"

namespace follow {

namespace {

constexpr uint32_t kPollMs = 20;
constexpr std::string_view kPipePrefix = "\\\\.\\pipe\\";

// mpv takes a bare name as a pipe of that name.
std::string PipePath(const std::string& path) {
  if (path.starts_with(kPipePrefix) || path.starts_with("//./pipe/")) return path;
  return std::string(kPipePrefix) + path;
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                       static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                      wide.data(), size);
  return wide;
}

std::string Reason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return "no such pipe";
    case ERROR_PIPE_BUSY: return "the pipe is busy";
    case ERROR_ACCESS_DENIED: return "access denied";
    default: return "system error " + std::to_string(error);
  }
}

class Handle {
 public:
  Handle() = default;
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset(HANDLE handle = nullptr) {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
  }

 private:
  HANDLE handle_ = nullptr;
};

HANDLE NewEvent() {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) {
    throw base::Failure("Cannot create an event for mpv's pipe (" + Reason(GetLastError()) + ")");
  }
  return event;
}

class NamedPipeLink : public mpv::IpcLink {
 public:
  NamedPipeLink(ui::Application& app, const std::string& path)
      : app_(app), path_(Wide(PipePath(path))), poll_(app, "mpv pipe", kPollMs, false),
        alarm_(app, "mpv alarm", 1000, false) {
    read_event_.reset(NewEvent());
    write_event_.reset(NewEvent());
    poll_.OnTimer = [this] { Poll(); };
    alarm_.OnTimer = [this] {
      if (OnAlarm) OnAlarm();
    };
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    frequency_ = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
  }
  ~NamedPipeLink() override { Close(); }
  NamedPipeLink(const NamedPipeLink&) = delete;
  NamedPipeLink& operator=(const NamedPipeLink&) = delete;

  bool Open(std::string* why_not) override {
    Close();
    if (path_.empty()) {
      *why_not = "the pipe's name is not valid UTF-8";
      return false;
    }
    const HANDLE pipe = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) {
      *why_not = Reason(GetLastError());
      return false;
    }
    pipe_.reset(pipe);
    StartRead();
    poll_.SetEnabled(true);
    return true;
  }

  void Send(std::string_view bytes) override {
    if (!pipe_ || broken_) return;
    outgoing_.append(bytes);
    StartWrite();
  }

  void Close() override {
    ++generation_;
    poll_.SetEnabled(false);
    if (pipe_) {
      // Overlapped buffers must outlive the I/O: cancel it and wait for the end.
      if (reading_ || writing_) {
        CancelIo(pipe_.get());
        DWORD ignored = 0;
        if (reading_) GetOverlappedResult(pipe_.get(), &read_, &ignored, TRUE);
        if (writing_) GetOverlappedResult(pipe_.get(), &write_, &ignored, TRUE);
      }
      pipe_.reset();
    }
    reading_ = writing_ = broken_ = false;
    outgoing_.clear();
    in_flight_.clear();
  }

  int64_t NowUs() override {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return count.QuadPart / frequency_ * 1'000'000 + count.QuadPart % frequency_ * 1'000'000 / frequency_;
  }

  void ArmAt(int64_t due_us) override {
    const int64_t wait_us = std::max<int64_t>(due_us - NowUs(), 0);
    alarm_.FireOnceAt(app_.backend().NowMs() + (wait_us + 999) / 1000);
  }

 private:
  void StartRead() {
    read_ = {};
    read_.hEvent = read_event_.get();
    if (ReadFile(pipe_.get(), buffer_, sizeof(buffer_), nullptr, &read_) ||
        GetLastError() == ERROR_IO_PENDING || GetLastError() == ERROR_MORE_DATA) {
      reading_ = true;  // done or not, its end is taken in Poll
    } else {
      broken_ = true;
    }
  }

  void StartWrite() {
    if (writing_ || outgoing_.empty()) return;
    in_flight_ = std::move(outgoing_);
    outgoing_.clear();
    write_ = {};
    write_.hEvent = write_event_.get();
    if (WriteFile(pipe_.get(), in_flight_.data(), static_cast<DWORD>(in_flight_.size()), nullptr,
                  &write_) ||
        GetLastError() == ERROR_IO_PENDING) {
      writing_ = true;
    } else {
      broken_ = true;
    }
  }

  // From the timer: what the pipe's reads and writes did since.
  void Poll() {
    const unsigned generation = generation_;
    if (writing_) {
      DWORD written = 0;
      if (GetOverlappedResult(pipe_.get(), &write_, &written, FALSE)) {
        writing_ = false;
        if (written < in_flight_.size()) outgoing_.insert(0, in_flight_.substr(written));
        in_flight_.clear();
        StartWrite();
      } else if (GetLastError() != ERROR_IO_INCOMPLETE) {
        writing_ = false;
        broken_ = true;
      }
    }
    // A bounded number of reads a tick, so a flood cannot hold the thread.
    for (int i = 0; i < 64 && reading_ && !broken_; ++i) {
      DWORD got = 0;
      if (!GetOverlappedResult(pipe_.get(), &read_, &got, FALSE)) {
        const DWORD error = GetLastError();
        if (error == ERROR_IO_INCOMPLETE) break;
        if (error != ERROR_MORE_DATA) {
          reading_ = false;
          broken_ = true;
          break;
        }
      }
      reading_ = false;
      if (got > 0 && OnReceived) {
        OnReceived(std::string_view(buffer_, got));
        // The source may have closed (and opened) the pipe in between.
        if (generation != generation_ || !pipe_) return;
      }
      StartRead();
    }
    if (broken_) {
      Close();
      if (OnLost) OnLost();
    }
  }

  ui::Application& app_;
  std::wstring path_;
  Handle pipe_;
  Handle read_event_;
  Handle write_event_;
  OVERLAPPED read_{};
  OVERLAPPED write_{};
  bool reading_ = false;
  bool writing_ = false;
  bool broken_ = false;
  unsigned generation_ = 0;  // counts closes
  char buffer_[16384];
  std::string outgoing_;
  std::string in_flight_;
  int64_t frequency_ = 1;
  ui::Timer poll_;
  ui::Timer alarm_;
};

}  // namespace

std::unique_ptr<MpvSource> CreateMpvSource(ui::Application& app, const std::string& path) {
  return std::make_unique<MpvSource>(path, std::make_unique<NamedPipeLink>(app, path));
}

}  // namespace follow
