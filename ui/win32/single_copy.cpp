#include "ui/win32/single_copy.h"

#include <utility>
#include <vector>

#include "base/failure.h"
#include "ui/hand_off.h"
#include "ui/win32/scoped_handles.h"
#include "ui/win32/system_failure.h"
#include "ui/win32/text_encoding.h"
#include "ui/win32/win32_backend.h"

namespace ui::win32 {

namespace {

// "Local\": one copy per session, not per machine.
constexpr wchar_t kMutexName[] = L"Local\\Telvora.OneCopyPerSession";
// How long a later copy waits for the running one's panel to take its
// request (that copy may still be starting).
constexpr DWORD kPatienceMs = 15000;
constexpr DWORD kLookAgainMs = 100;

// The full path, so the running copy (in another folder) finds the file.
std::wstring FullPath(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  std::vector<wchar_t> full(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) RaiseLastError("Cannot hand over " + path);
    if (length < full.size()) return std::wstring(full.data(), length);
    full.resize(length);  // the size it asks for, terminator included
  }
}

// The running copy may bring its panel forward only if the program the user
// just started lets it. That is refused when this copy may not take the
// foreground itself; the panel is then shown without it, so a refusal is no
// failure.
void LetTakeTheForeground(HWND panel) {
  DWORD process_id = 0;
  if (GetWindowThreadProcessId(panel, &process_id) == 0) return;
  const BOOL allowed = AllowSetForegroundWindow(process_id);
  static_cast<void>(allowed);
}

class Win32SingleCopy : public SingleCopy {
 public:
  Win32SingleCopy(Win32Backend& backend, std::wstring panel_class, std::wstring panel_caption)
      : backend_(backend),
        panel_class_(std::move(panel_class)),
        panel_caption_(std::move(panel_caption)),
        mutex_(CreateMutexW(nullptr, FALSE, kMutexName)) {
    if (!mutex_) RaiseLastError("Cannot create the lock of one copy per session");
    held_ = TryTake(0);
  }

  ~Win32SingleCopy() override {
    backend_.SetHandOffReceiver(nullptr);
    // Closing the handle would release it as well; this says so.
    if (held_) ReleaseMutex(mutex_.get());
  }

  Win32SingleCopy(const Win32SingleCopy&) = delete;
  Win32SingleCopy& operator=(const Win32SingleCopy&) = delete;

  bool HandToRunningCopy(const std::string& script_path) override {
    if (held_) return false;
    std::wstring payload = script_path.empty() ? std::wstring() : FullPath(script_path);
    if (payload.size() > kMaxHandOffPathUnits) {
      throw base::Failure("The path is too long to hand over: " + script_path);
    }
    payload.push_back(L'\0');
    COPYDATASTRUCT data{};
    data.dwData = kHandOffDataTag;
    data.cbData = static_cast<DWORD>(payload.size() * sizeof(wchar_t));
    data.lpData = payload.data();
    const DWORD start = GetTickCount();
    for (;;) {
      if (SendToPanels(data, start)) return true;
      if (GetTickCount() - start >= kPatienceMs) {
        throw base::Failure("Telvora is already running but does not answer.");
      }
      // The wait on the lock is the pause between looks: if the running
      // copy ends meanwhile, this one takes over.
      if (TryTake(kLookAgainMs)) {
        held_ = true;
        return false;
      }
    }
  }

  void Listen(std::function<void(const std::string&)> receiver) override {
    backend_.SetHandOffReceiver(std::move(receiver));
  }

 private:
  bool TryTake(DWORD wait_ms) {
    switch (WaitForSingleObject(mutex_.get(), wait_ms)) {
      case WAIT_OBJECT_0:
      case WAIT_ABANDONED:  // the copy that held it ended without letting go
        return true;
      case WAIT_TIMEOUT:
        return false;
      default:
        RaiseLastError("Cannot wait for the lock of one copy per session");
    }
  }

  // Every window with the panel's class and caption, until one takes it: a
  // look-alike, or a panel that does not listen, answers no.
  bool SendToPanels(COPYDATASTRUCT& data, DWORD start) {
    HWND panel = nullptr;
    while ((panel = FindWindowExW(nullptr, panel, panel_class_.c_str(), panel_caption_.c_str())) !=
           nullptr) {
      LetTakeTheForeground(panel);
      const DWORD elapsed = GetTickCount() - start;
      const UINT wait = elapsed < kPatienceMs ? static_cast<UINT>(kPatienceMs - elapsed) : 1;
      DWORD_PTR answer = FALSE;
      if (SendMessageTimeoutW(panel, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                              SMTO_ABORTIFHUNG | SMTO_BLOCK, wait, &answer) != 0 &&
          answer == TRUE) {
        return true;
      }
    }
    return false;
  }

  Win32Backend& backend_;
  std::wstring panel_class_;
  std::wstring panel_caption_;
  ScopedKernelHandle mutex_;
  bool held_ = false;
};

}  // namespace

std::unique_ptr<SingleCopy> ClaimSingleCopy(Backend& backend, const std::string& panel_class,
                                           const std::string& panel_caption) {
  auto* win32_backend = dynamic_cast<Win32Backend*>(&backend);
  if (win32_backend == nullptr) throw base::Failure("One copy per session needs the Win32 backend");
  return std::make_unique<Win32SingleCopy>(*win32_backend, Utf8ToWide(panel_class),
                                           Utf8ToWide(panel_caption));
}

}  // namespace ui::win32
