// The backend's system dialogs and the shell: each one runs the system's own
// modal loop, in which the backend's timers keep ticking.
#include "ui/win32/win32_backend.h"

#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "ui/form.h"
#include "ui/win32/open_dialog_filter.h"

namespace ui::win32 {

namespace {
// Room for long paths typed by hand, well past MAX_PATH.
constexpr size_t kFileNameRoom = 1024;
}  // namespace

std::optional<std::string> Win32Backend::RunOpenDialog(const OpenDialogRequest& request) {
  const std::string filter = OpenDialogFilter(request.filter);
  SyncApplicationWindow();
  HWND owner = DialogOwner(request.owner);
  TopmostYield yield(*this, nullptr);
  OtherFormsDisabled others(*this, owner);
  LoopScope loop(*this);
  std::string initial = request.initial_file.substr(0, kFileNameRoom - 1);
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<char> file(kFileNameRoom, '\0');
    initial.copy(file.data(), initial.size());
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    // No existence check and no default extension: the name comes back as
    // typed. The current folder stays where it was.
    dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (GetOpenFileNameA(&dialog) != FALSE) return std::string(file.data());
    // A stale initial name the dialog refuses must not keep it from opening.
    if (CommDlgExtendedError() != FNERR_INVALIDFILENAME || initial.empty()) break;
    initial.clear();
  }
  return std::nullopt;
}

void Win32Backend::ShowMessageBox(const MessageBoxRequest& request) {
  SyncApplicationWindow();
  HWND owner = DialogOwner(request.owner);
  TopmostYield yield(*this, nullptr);
  OtherFormsDisabled others(*this, owner);
  LoopScope loop(*this);
  const UINT icon = request.icon == MessageIcon::kError ? MB_ICONERROR : 0;
  MessageBoxA(owner, request.text.c_str(), request.caption.c_str(), MB_OK | icon);
}

void Win32Backend::ShellOpen(const std::string& target) {
  ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace ui::win32
