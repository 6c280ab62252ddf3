#pragma once
// Popup (context) menus: the program describes the items and their actions;
// the backend shows the menu, runs its own loop until the user chooses or
// dismisses it, and answers with the entry chosen.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/geometry.h"

namespace ui {

class Application;
class Form;

// One entry as the backends show it.
struct MenuEntry {
  enum class Kind { kCommand, kSubmenu, kSeparator };
  Kind kind = Kind::kCommand;
  std::string text;
  uint32_t id = 0;  // kCommand: the backend's answer when it is chosen, from 1
  bool checked = false;
  bool enabled = true;
  std::vector<MenuEntry> entries;  // kSubmenu
};

struct PopupMenuRequest {
  std::vector<MenuEntry> entries;
  Point at;  // screen pixels: the menu's top-left corner
  const Form* owner = nullptr;
};

// How a command shows: a check mark, greyed.
struct MenuItemState {
  bool checked = false;
  bool enabled = true;
};

// The menu as the program builds it: each command with its action.
class PopupMenu {
 public:
  using State = MenuItemState;

  // Each returns the menu, so items can be added in a chain.
  PopupMenu& Add(std::string text, std::function<void()> action, State state = {});
  PopupMenu& AddSubmenu(std::string text, PopupMenu submenu, bool enabled = true);
  PopupMenu& AddSeparator();
  bool empty() const { return items_.empty(); }

  // The entries, commands numbered from 1 in the order they are listed
  // (depth first).
  std::vector<MenuEntry> Entries() const;
  // The action of the command numbered `id`; null for any other number.
  const std::function<void()>* ActionFor(uint32_t id) const;

  // Shows the menu at the screen point `at` and runs the action chosen,
  // through the application's failure handling; nothing when dismissed.
  void Show(Application& app, Point at, const Form* owner) const;

 private:
  struct Item {
    MenuEntry::Kind kind = MenuEntry::Kind::kCommand;
    std::string text;
    State state;
    std::function<void()> action;
    std::vector<Item> submenu;
  };
  std::vector<Item> items_;
};

}  // namespace ui
