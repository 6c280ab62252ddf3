/*
 * Looks functions up by name at run time, so a system without them gives a fallback instead of a
 * program that cannot load. The combase.dll table is all or nothing: one missing entry leaves it
 * empty, so a caller holding a non-null pointer may call each member. The clock has its own lookup
 * and does not depend on that table.
 */
#include "follow/media_session/winrt_functions.h"

#include <memory>
#include <optional>

namespace follow::media_session {
namespace {

struct ModuleRelease {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ModuleHolder = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleRelease>;

template <typename Function>
bool Look(HMODULE module, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return function != nullptr;
}

struct Loaded {
  ModuleHolder module;
  std::optional<WinrtFunctions> functions;

  // The search is limited to the system directory, so a combase.dll lying beside the program is
  // not picked up.
  Loaded() : module(LoadLibraryExW(L"combase.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    if (!module) return;
    WinrtFunctions f{};
    HMODULE m = module.get();
    if (Look(m, "RoInitialize", f.RoInitialize) && Look(m, "RoUninitialize", f.RoUninitialize) &&
        Look(m, "RoGetActivationFactory", f.RoGetActivationFactory) &&
        Look(m, "WindowsCreateString", f.WindowsCreateString) &&
        Look(m, "WindowsDeleteString", f.WindowsDeleteString) &&
        Look(m, "WindowsGetStringRawBuffer", f.WindowsGetStringRawBuffer)) {
      functions = f;
    }
  }
};

}  // namespace

const WinrtFunctions* Winrt() {
  // Kept for the program's life once loaded.
  static const Loaded loaded;
  return loaded.functions ? &*loaded.functions : nullptr;
}

int64_t SystemTimeNow() {
  using Reader = void(WINAPI*)(LPFILETIME);
  static const Reader precise = [] {
    Reader reader = nullptr;
    Look(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime", reader);
    return reader;
  }();
  FILETIME now{};
  if (precise != nullptr) precise(&now);
  else GetSystemTimeAsFileTime(&now);
  // The two halves join into one 64-bit count: high 1 and low 5 give 4294967301.
  return static_cast<int64_t>((static_cast<uint64_t>(now.dwHighDateTime) << 32) |
                              now.dwLowDateTime);
}

}  // namespace follow::media_session
