/*
 * Finds windows by enumeration, reads what they show and drives them with messages. A search
 * filters top-level windows by process, visibility, class and caption, and yields the handles the
 * other functions take. The dialog functions walk a dialog's descendants and pick controls by
 * class. Reading and typing wait for the window's reply, but button presses and mouse input are
 * only posted, so their effect shows once the target's message loop has run.
 */
#include "tests/shell/win32/window_probe.h"

#include <algorithm>

#include "ui/win32/text_encoding.h"

namespace program_test {

namespace {

// EnumChildWindows visits children of children too, so controls nested inside others are in the
// list.
std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM found) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

bool IsIconStatic(HWND control) {
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  // The type is a number in the low style bits, not a flag, so it is masked out before comparing.
  return ClassOf(control) == "Static" && (style & SS_TYPEMASK) == SS_ICON;
}

}  // namespace

std::vector<HWND> VisibleWindows(const char* class_name, const char* caption, DWORD process_id) {
  struct Search {
    const char* class_name;
    const char* caption;
    DWORD process_id;
    std::vector<HWND> found;
  } search{class_name, caption, process_id, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        DWORD owner_process = 0;
        GetWindowThreadProcessId(window, &owner_process);
        // TextOf sends a message and may wait up to two seconds, so the cheaper tests come first.
        if (owner_process == s.process_id && IsWindowVisible(window) &&
            ClassOf(window) == s.class_name && (s.caption == nullptr || TextOf(window) == s.caption)) {
          s.found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindVisible(const char* class_name, const char* caption, DWORD process_id) {
  const std::vector<HWND> found = VisibleWindows(class_name, caption, process_id);
  return found.empty() ? nullptr : found.front();
}

std::string ClassOf(HWND window) {
  char name[128] = {};
  const int length = GetClassNameA(window, name, sizeof(name));
  return std::string(name, static_cast<size_t>(std::max(length, 0)));
}

std::string TextOf(HWND window) {
  // Room for the longest text a test reads (--help's, in a message box).
  constexpr size_t kRoom = 8192;
  std::vector<wchar_t> text(kRoom, L'\0');
  DWORD_PTR length = 0;
  // Asked, not read from a cache: a control of another process answers too.
  if (SendMessageTimeoutW(window, WM_GETTEXT, kRoom, reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, 2000, &length) == 0) {
    // A window that does not answer in time reads as empty, the same as one without text.
    return {};
  }
  return ui::win32::WideToUtf8(std::wstring_view(text.data(), std::min<size_t>(length, kRoom - 1)));
}

MessageBoxContent ReadMessageBox(HWND box) {
  MessageBoxContent content{TextOf(box), {}, false};
  for (HWND control : ChildrenOf(box)) {
    if (!IsWindowVisible(control) || ClassOf(control) != "Static") continue;
    if (IsIconStatic(control)) {
      content.icon = content.icon || SendMessageA(control, STM_GETICON, 0, 0) != 0;
    } else if (const std::string text = TextOf(control); !text.empty()) {
      // Of several non-empty texts, the last one enumerated is kept.
      content.text = text;
    }
  }
  return content;
}

void PressButton(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool AnswerOpenDialog(HWND dialog, const std::string& path) {
  // The name box is an edit control, on its own or inside a combo box.
  for (HWND control : ChildrenOf(dialog)) {
    if (ClassOf(control) != "Edit" || !IsWindowVisible(control)) continue;
    const std::wstring typed = ui::win32::Utf8ToWide(path);
    // Sent, not posted, so the text is in the box before the press is queued.
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    PressButton(dialog, IDOK);
    return true;
  }
  return false;
}

void PostMouse(HWND window, UINT message, POINT client, WPARAM keys) {
  // x goes in the low 16 bits and y in the high ones: (10, 20) becomes 0x0014000A.
  PostMessageA(window, message, keys, MAKELPARAM(client.x, client.y));
}

void PostClick(HWND window, POINT client) {
  PostMouse(window, WM_LBUTTONDOWN, client, MK_LBUTTON);
  PostMouse(window, WM_LBUTTONUP, client);
}

}  // namespace program_test
