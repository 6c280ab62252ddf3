// Loads TelvDll.dll the way the panel does: by full path from the folder of
// the running program, never through the search path.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

namespace hotkeys_test {

struct FreeLibraryOnExit {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeLibraryOnExit>;

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();

struct HookLibrary {
  LibraryHandle module;
  HOOKPROC procedure = nullptr;  // the export "HookProcedure"; null if missing
};

// An empty module when the library cannot be loaded.
HookLibrary LoadHookLibrary();

}  // namespace hotkeys_test
