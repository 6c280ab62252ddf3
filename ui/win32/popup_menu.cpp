// Popup menus: CreatePopupMenu, filled from the entries, shown with
// TrackPopupMenu, which runs the system's menu loop and returns the command.
#include <string>

#include "ui/win32/scoped_handles.h"
#include "ui/win32/system_failure.h"
#include "ui/win32/text_encoding.h"
#include "ui/win32/win32_backend.h"

namespace ui::win32 {

namespace {

ScopedMenu BuildMenu(const std::vector<MenuEntry>& entries) {
  ScopedMenu menu(CheckCreated(CreatePopupMenu(), "CreatePopupMenu"));
  for (const MenuEntry& entry : entries) {
    const std::wstring text = Utf8ToWide(entry.text);
    const UINT state = (entry.enabled ? MF_ENABLED : MF_GRAYED) |
                       (entry.checked ? MF_CHECKED : MF_UNCHECKED);
    switch (entry.kind) {
      case MenuEntry::Kind::kSeparator:
        if (!AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr)) RaiseLastError("AppendMenu");
        break;
      case MenuEntry::Kind::kSubmenu: {
        ScopedMenu submenu = BuildMenu(entry.entries);
        if (!AppendMenuW(menu.get(), MF_POPUP | MF_STRING | state,
                         reinterpret_cast<UINT_PTR>(submenu.get()), text.c_str())) {
          RaiseLastError("AppendMenu");
        }
        submenu.release();  // the parent menu owns it now
        break;
      }
      case MenuEntry::Kind::kCommand:
        if (!AppendMenuW(menu.get(), MF_STRING | state, entry.id, text.c_str())) {
          RaiseLastError("AppendMenu");
        }
        break;
    }
  }
  return menu;
}

}  // namespace

std::optional<uint32_t> Win32Backend::RunPopupMenu(const PopupMenuRequest& request) {
  const ScopedMenu menu = BuildMenu(request.entries);
  HWND owner = request.owner != nullptr ? WindowOf(*request.owner) : nullptr;
  if (owner == nullptr) owner = DialogOwner(nullptr);
  LoopScope loop(*this);
  // The menu closes on a click elsewhere only while its owner is in the
  // foreground, and the message after it ends the system's menu mode.
  SetForegroundWindow(owner);
  SetLastError(ERROR_SUCCESS);
  const BOOL chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                     request.at.x, request.at.y, 0, owner, nullptr);
  const DWORD error = GetLastError();
  PostMessageW(owner, WM_NULL, 0, 0);
  if (chosen == 0) {
    if (error != ERROR_SUCCESS) {
      SetLastError(error);
      RaiseLastError("TrackPopupMenu");
    }
    return std::nullopt;
  }
  return static_cast<uint32_t>(chosen);
}

}  // namespace ui::win32
