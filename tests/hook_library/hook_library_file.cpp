#include "hook_library_file.h"

namespace hotkeys_test {

std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

HookLibrary LoadHookLibrary() {
  HookLibrary library;
  library.module.reset(LoadLibraryA((ProgramFolder() + "TelvDll.dll").c_str()));
  if (library.module == nullptr) return library;
  // GetProcAddress hands back a generic function pointer; going through
  // void(*)() is the conversion the compiler accepts without a warning.
  library.procedure = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void (*)()>(GetProcAddress(library.module.get(), "HookProcedure")));
  return library;
}

}  // namespace hotkeys_test
