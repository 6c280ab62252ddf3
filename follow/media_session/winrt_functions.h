#pragma once
// The Windows Runtime's entry points, looked up in combase.dll when first
// needed rather than imported: Windows 7 has none of them, and the program
// must still start there (the source then says it has nothing to follow).
#include <windows.h>
#include <roapi.h>
#include <winstring.h>

#include <cstdint>

namespace follow::media_session {

struct WinrtFunctions {
  HRESULT(WINAPI* RoInitialize)(RO_INIT_TYPE type);
  void(WINAPI* RoUninitialize)();
  HRESULT(WINAPI* RoGetActivationFactory)(HSTRING class_id, REFIID iid, void** factory);
  HRESULT(WINAPI* WindowsCreateString)(PCNZWCH text, UINT32 length, HSTRING* string);
  HRESULT(WINAPI* WindowsDeleteString)(HSTRING string);
  PCWSTR(WINAPI* WindowsGetStringRawBuffer)(HSTRING string, UINT32* length);
};

// nullptr on a system without the Windows Runtime.
const WinrtFunctions* Winrt();

// The system's UTC time in 100-ns units since 1601, as precise as the
// system gives it (the precise clock is Windows 8's).
int64_t SystemTimeNow();

}  // namespace follow::media_session
