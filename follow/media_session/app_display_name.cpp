/*
 * Looks the app up as an item of the shell's Apps folder and returns its display name in UTF-8, or
 * an empty string when a step fails.
 */
#include "follow/media_session/app_display_name.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include "follow/media_session/winrt_string.h"

namespace follow::media_session {

std::string AppDisplayName(const std::wstring& app_user_model_id) {
  if (app_user_model_id.empty()) return {};
  Microsoft::WRL::ComPtr<IShellItem> item;
  if (FAILED(SHCreateItemInKnownFolder(FOLDERID_AppsFolder, 0, app_user_model_id.c_str(),
                                       IID_PPV_ARGS(&item)))) {
    return {};
  }
  wchar_t* name = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_NORMALDISPLAY, &name)) || name == nullptr) return {};
  std::string text = Utf8FromWide(name);
  // GetDisplayName allocates the name with the COM task allocator, and the caller frees it.
  CoTaskMemFree(name);
  return text;
}

}  // namespace follow::media_session
