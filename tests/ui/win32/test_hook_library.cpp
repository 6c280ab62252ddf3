// A stand-in for the hot-key hook library: one keyboard hook procedure that
// passes every key on.
#include <windows.h>

extern "C" __declspec(dllexport) LRESULT CALLBACK TestKeyboardProc(int code, WPARAM w, LPARAM l) {
  return CallNextHookEx(nullptr, code, w, l);
}
