// The link to mpv on Windows: a client of its named pipe. Reads and writes
// are overlapped; the system's wait threads watch their events and only
// post a message to a window of the program's thread, which takes the
// results there. Nothing polls: the thread sleeps until the pipe moves.
#include <windows.h>

#include <atomic>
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

// Private to our own message-only window.
constexpr UINT kPipeMoved = WM_APP + 0x21;
constexpr wchar_t kWindowClass[] = L"TelvoraMpvPipeLink";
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

// Auto-reset: a wait thread's wake takes the signal, the program's thread
// reads the result without waiting on it.
HANDLE NewEvent() {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (event == nullptr) {
    throw base::Failure("Cannot create an event for mpv's pipe (" + Reason(GetLastError()) + ")");
  }
  return event;
}

// A wait registered with the system's thread pool, removed (and its
// callbacks finished) on scope exit.
class RegisteredWait {
 public:
  RegisteredWait() = default;
  ~RegisteredWait() { reset(); }
  RegisteredWait(const RegisteredWait&) = delete;
  RegisteredWait& operator=(const RegisteredWait&) = delete;
  void Register(HANDLE event, WAITORTIMERCALLBACK callback, void* context) {
    reset();
    if (!RegisterWaitForSingleObject(&wait_, event, callback, context, INFINITE,
                                     WT_EXECUTEINWAITTHREAD)) {
      wait_ = nullptr;
      throw base::Failure("Cannot watch mpv's pipe (" + Reason(GetLastError()) + ")");
    }
  }
  void reset() {
    if (wait_ != nullptr) UnregisterWaitEx(wait_, INVALID_HANDLE_VALUE);
    wait_ = nullptr;
  }

 private:
  HANDLE wait_ = nullptr;
};

class NamedPipeLink : public mpv::IpcLink {
 public:
  NamedPipeLink(ui::Application& app, const std::string& path)
      : app_(app), path_(Wide(PipePath(path))), alarm_(app, "mpv alarm", 1000, false) {
    read_event_.reset(NewEvent());
    write_event_.reset(NewEvent());
    CreateMessageWindow();
    alarm_.OnTimer = [this] {
      if (OnAlarm) OnAlarm();
    };
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    frequency_ = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
  }
  ~NamedPipeLink() override {
    Close();
    if (window_ != nullptr) DestroyWindow(window_);
  }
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
    read_wait_.Register(read_event_.get(), &NamedPipeLink::Moved, this);
    write_wait_.Register(write_event_.get(), &NamedPipeLink::Moved, this);
    StartRead();
    return true;
  }

  void Send(std::string_view bytes) override {
    if (!pipe_ || broken_) return;
    outgoing_.append(bytes);
    StartWrite();
  }

  void Close() override {
    ++generation_;
    read_wait_.reset();
    write_wait_.reset();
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

  void Disarm() override { alarm_.SetEnabled(false); }

 private:
  void StartRead() {
    read_ = {};
    read_.hEvent = read_event_.get();
    if (ReadFile(pipe_.get(), buffer_, sizeof(buffer_), nullptr, &read_) ||
        GetLastError() == ERROR_IO_PENDING || GetLastError() == ERROR_MORE_DATA) {
      reading_ = true;  // done or not, its end is taken in Poll
    } else {
      Broke();
    }
  }

  // Told from the program's thread, not from inside the call that found it.
  void Broke() {
    broken_ = true;
    Post();
  }

  void Post() {
    if (!posted_.exchange(true)) PostMessageW(window_, kPipeMoved, 0, 0);
  }

  // On a wait thread: only a message for the program's thread.
  static void CALLBACK Moved(void* self, BOOLEAN) { static_cast<NamedPipeLink*>(self)->Post(); }

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kPipeMoved) {
      auto* link = reinterpret_cast<NamedPipeLink*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (link != nullptr) {
        link->posted_ = false;
        // As any event of the program: a failure is reported, the loop goes on.
        link->app_.Dispatch([link] { link->Poll(); });
      }
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  void CreateMessageWindow() {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = &NamedPipeLink::WindowProcedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kWindowClass;
    if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      throw base::Failure("Cannot register the window class for mpv's pipe (" +
                          Reason(GetLastError()) + ")");
    }
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) {
      throw base::Failure("Cannot create the window for mpv's pipe (" + Reason(GetLastError()) +
                          ")");
    }
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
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
      Broke();
    }
  }

  // On the program's thread: what the pipe's reads and writes did since.
  void Poll() {
    if (!pipe_) return;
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
    // A bounded number of reads a message, so a flood cannot hold the thread.
    for (int i = 0; reading_ && !broken_; ++i) {
      if (i == 64) {
        Post();
        break;
      }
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
  HWND window_ = nullptr;
  std::atomic<bool> posted_{false};
  // Before the events they watch are closed, after what they call is gone.
  RegisteredWait read_wait_;
  RegisteredWait write_wait_;
  ui::Timer alarm_;
};

}  // namespace

std::unique_ptr<MpvSource> CreateMpvSource(ui::Application& app, const std::string& path) {
  return std::make_unique<MpvSource>(path, std::make_unique<NamedPipeLink>(app, path));
}

}  // namespace follow
