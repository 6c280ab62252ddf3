// The backend's system dialogs and the shell: each one runs the system's own
// modal loop, in which the backend's timers keep ticking.
#include "ui/win32/win32_backend.h"

#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "ui/form.h"
#include "ui/win32/open_dialog_filter.h"
#include "ui/win32/text_encoding.h"

namespace ui::win32 {

namespace {
// Room for long paths typed by hand, well past MAX_PATH.
constexpr size_t kFileNameRoom = 1024;
}  // namespace

std::optional<std::string> Win32Backend::RunOpenDialog(const OpenDialogRequest& request) {
  const std::wstring filter = Utf8ToWide(OpenDialogFilter(request.filter));
  SyncApplicationWindow();
  HWND owner = DialogOwner(request.owner);
  TopmostYield yield(*this, nullptr);
  OtherFormsDisabled others(*this, owner);
  LoopScope loop(*this);
  std::wstring initial = Utf8ToWide(request.initial_file);
  // Cut at a whole character: half of a surrogate pair is no name at all.
  if (initial.size() > kFileNameRoom - 1) {
    size_t keep = kFileNameRoom - 1;
    if (IS_HIGH_SURROGATE(initial[keep - 1])) --keep;
    initial.resize(keep);
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<wchar_t> file(kFileNameRoom, L'\0');
    initial.copy(file.data(), initial.size());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    // No existence check and no default extension: the name comes back as
    // typed. The current folder stays where it was.
    dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (GetOpenFileNameW(&dialog) != FALSE) return WideToUtf8(file.data());
    // A stale initial name the dialog refuses must not keep it from opening.
    if (CommDlgExtendedError() != FNERR_INVALIDFILENAME || initial.empty()) break;
    initial.clear();
  }
  return std::nullopt;
}

void Win32Backend::ShowMessageBox(const MessageBoxRequest& request) {
  const std::wstring text = Utf8ToWide(request.text);
  const std::wstring caption = Utf8ToWide(request.caption);
  SyncApplicationWindow();
  HWND owner = DialogOwner(request.owner);
  TopmostYield yield(*this, nullptr);
  OtherFormsDisabled others(*this, owner);
  LoopScope loop(*this);
  const UINT icon = request.icon == MessageIcon::kError ? MB_ICONERROR : 0;
  MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | icon);
}

void Win32Backend::ShellOpen(const std::string& target) {
  ShellExecuteW(nullptr, L"open", Utf8ToWide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace ui::win32
