// The keyboard hook procedure. Windows loads this library into every program
// that reads the keyboard, so the procedure does as little as it can: only a
// fresh press of a reported key costs a window lookup and a post. In the
// panel's own thread such a press costs a focus lookup too: keys typed into
// the program's dialogs (the open dialog, message boxes, the exit box, the
// splash) are the dialog's, not hot keys.
//
// Should two copies of the program run (each with its hook), every press
// must reach each copy's panel once. A hook procedure cannot tell which
// installation it is called for: each copy's hook calls this same function,
// one nested in the other (through CallNextHookEx). So the outermost call
// on a thread reports the press to every panel and the nested ones report
// nothing. In a program that has a panel of its own (a copy of ours, or any
// program while the system calls a 64-bit hook for a 32-bit one through the
// program that installed it), a press goes to that process's panel only.
#include <windows.h>

#include <string_view>

#include "hook_contract/key_names.h"
#include "hook_contract/panel_contact.h"

namespace {

// The table spells the codes as numbers; hold them to the system's names.
constexpr bool SentAs(unsigned vk, std::string_view name) {
  const char* sent = hotkeys::HotkeyNameFor(vk);
  return sent != nullptr && std::string_view(sent) == name;
}
static_assert(SentAs(VK_CONTROL, "VK_CONTROL"));
static_assert(SentAs(VK_UP, "VK_UP"));
static_assert(SentAs(VK_DOWN, "VK_DOWN"));
static_assert(SentAs(VK_LEFT, "VK_LEFT"));
static_assert(SentAs(VK_RIGHT, "VK_RIGHT"));
static_assert(SentAs(VK_RETURN, "VK_RETURN"));
static_assert(SentAs('S', "VK_S"));
static_assert(SentAs(VK_SPACE, "VK_SPACE"));
static_assert(SentAs(VK_INSERT, "VK_INSERT"));
static_assert(SentAs(VK_SCROLL, "VK_SCROLL"));
static_assert(hotkeys::kHotkeyMessage == WM_USER + 40);

// Bit 30: the key was already down (auto-repeat); bit 31: the key is going up.
constexpr DWORD kRepeatOrReleaseBits = 0xC0000000u;

bool IsFreshPress(LPARAM key_flags) {
  return (static_cast<DWORD>(key_flags) & kRepeatOrReleaseBits) == 0;
}

const char* ReportedKeyName(WPARAM vk) {
  if (vk > 0xFF) return nullptr;  // not a virtual-key code
  return hotkeys::HotkeyNameFor(static_cast<unsigned>(vk));
}

bool HasClass(HWND window, const char* class_name) {
  char name[16] = {};
  const int length = GetClassNameA(window, name, sizeof(name));
  return length > 0 && std::string_view(name, static_cast<size_t>(length)) == class_name;
}

// A key in the panel's own thread is a hot key only while the keyboard is
// with the panel or the overlay (or with no window at all).
bool KeyBelongsToPanel(HWND panel) {
  if (GetWindowThreadProcessId(panel, nullptr) != GetCurrentThreadId()) return true;
  // A popup menu of ours is open: the key chooses in it.
  GUITHREADINFO thread_info{};
  thread_info.cbSize = sizeof(thread_info);
  if (GetGUIThreadInfo(GetCurrentThreadId(), &thread_info) &&
      (thread_info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) != 0) {
    return false;
  }
  HWND target = GetFocus();
  if (target == nullptr) target = GetActiveWindow();
  if (target == nullptr) return true;
  HWND root = GetAncestor(target, GA_ROOT);
  if (root == nullptr) return true;
  return HasClass(root, hotkeys::kPanelWindowClass) || HasClass(root, hotkeys::kOverlayWindowClass);
}

void PostTo(HWND panel, const char* key_name) {
  if (!KeyBelongsToPanel(panel)) return;
  const ATOM atom = GlobalAddAtomA(key_name);
  if (atom == 0) return;
  // The panel deletes the atom once it has read it; if the post never
  // arrives nobody else will.
  if (!PostMessageA(panel, hotkeys::kHotkeyMessage, 0, atom)) GlobalDeleteAtom(atom);
}

bool InThisProcess(HWND window) {
  DWORD process_id = 0;
  return GetWindowThreadProcessId(window, &process_id) != 0 &&
         process_id == GetCurrentProcessId();
}

// More panels than copies could ever run side by side.
constexpr int kMaxPanels = 16;

void ReportToPanels(const char* key_name) {
  // Looked up on every report: a panel may have been closed and reopened
  // since the last key, and a cached handle could name someone else's window.
  HWND panels[kMaxPanels] = {};
  int count = 0;
  bool own_panel = false;
  for (HWND window = nullptr; count < kMaxPanels;) {
    window = FindWindowExA(nullptr, window, hotkeys::kPanelWindowClass,
                           hotkeys::kPanelWindowCaption);
    if (window == nullptr) break;
    panels[count++] = window;
    own_panel = own_panel || InThisProcess(window);
  }
  for (int i = 0; i < count; ++i) {
    if (!own_panel || InThisProcess(panels[i])) PostTo(panels[i], key_name);
  }
}

// Set on a thread while the rest of the hook chain runs after this
// procedure: a nested call there is another copy's hook for the same key.
// A TLS slot of the system's, since this library runs in any program.
DWORD chain_slot = TLS_OUT_OF_INDEXES;

bool InsideOwnChainCall() {
  return chain_slot != TLS_OUT_OF_INDEXES && TlsGetValue(chain_slot) != nullptr;
}

LRESULT PassOn(int code, WPARAM wParam, LPARAM lParam) {
  if (chain_slot == TLS_OUT_OF_INDEXES) return CallNextHookEx(nullptr, code, wParam, lParam);
  void* const outer = TlsGetValue(chain_slot);
  TlsSetValue(chain_slot, reinterpret_cast<void*>(1));
  const LRESULT result = CallNextHookEx(nullptr, code, wParam, lParam);
  TlsSetValue(chain_slot, outer);
  return result;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    // Without a slot every call reports, as a single copy would.
    chain_slot = TlsAlloc();
  } else if (reason == DLL_PROCESS_DETACH && chain_slot != TLS_OUT_OF_INDEXES) {
    TlsFree(chain_slot);
    chain_slot = TLS_OUT_OF_INDEXES;
  }
  return TRUE;
}

extern "C" LRESULT CALLBACK HookProcedure(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && IsFreshPress(lParam) && !InsideOwnChainCall()) {
    if (const char* key_name = ReportedKeyName(wParam)) ReportToPanels(key_name);
  }
  // Never swallow the key: the player must still see it.
  return PassOn(code, wParam, lParam);
}
