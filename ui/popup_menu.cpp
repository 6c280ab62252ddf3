/*
 * Builds a tree of menu items and turns the user's choice back into an action. Show gives the
 * backend a numbered copy of the tree from Entries, then ActionFor walks the items again to find
 * the number that came back. The numbers are not stored in the items, so both walks must count in
 * the same order.
 */
#include "ui/popup_menu.h"

#include <utility>

#include "ui/application.h"
#include "ui/backend.h"

namespace ui {

PopupMenu& PopupMenu::Add(std::string text, std::function<void()> action, State state) {
  items_.push_back({MenuEntry::Kind::kCommand, std::move(text), state, std::move(action), {}});
  return *this;
}

PopupMenu& PopupMenu::AddSubmenu(std::string text, PopupMenu submenu, bool enabled) {
  items_.push_back({MenuEntry::Kind::kSubmenu, std::move(text), {false, enabled}, nullptr,
                    std::move(submenu.items_)});
  return *this;
}

PopupMenu& PopupMenu::AddSeparator() {
  items_.push_back({MenuEntry::Kind::kSeparator, {}, {}, nullptr, {}});
  return *this;
}

namespace {

// Walks the items in listing order, numbering the commands from `next_id`.
template <typename ItemT, typename Visit>
void Number(const std::vector<ItemT>& items, uint32_t& next_id, const Visit& visit) {
  for (const ItemT& item : items) {
    if (item.kind == MenuEntry::Kind::kCommand) {
      // Disabled commands use up a number too, as in Entries, while separators and submenus take
      // none: A, a separator, a submenu holding B, then C gives 1, 2, 3.
      visit(item, next_id++);
    } else if (item.kind == MenuEntry::Kind::kSubmenu) {
      Number(item.submenu, next_id, visit);
    }
  }
}

}  // namespace

std::vector<MenuEntry> PopupMenu::Entries() const {
  uint32_t next_id = 1;
  // Recursion by hand: each level's commands are numbered as they are met.
  const std::function<std::vector<MenuEntry>(const std::vector<Item>&)> build =
      [&](const std::vector<Item>& items) {
        std::vector<MenuEntry> entries;
        for (const Item& item : items) {
          MenuEntry entry;
          entry.kind = item.kind;
          entry.text = item.text;
          entry.checked = item.state.checked;
          entry.enabled = item.state.enabled;
          if (item.kind == MenuEntry::Kind::kCommand) entry.id = next_id++;
          // next_id is shared by all levels, so the count runs on through the submenu and after
          // it.
          if (item.kind == MenuEntry::Kind::kSubmenu) entry.entries = build(item.submenu);
          entries.push_back(std::move(entry));
        }
        return entries;
      };
  return build(items_);
}

const std::function<void()>* PopupMenu::ActionFor(uint32_t id) const {
  const std::function<void()>* found = nullptr;
  uint32_t next_id = 1;
  Number(items_, next_id, [&](const Item& item, uint32_t item_id) {
    // The pointer leads into items_, so it holds only until the menu is changed or destroyed. A
    // disabled command or an empty action leaves it null.
    if (item_id == id && item.state.enabled && item.action) found = &item.action;
  });
  return found;
}

void PopupMenu::Show(Application& app, Point at, const Form* owner) const {
  const std::optional<uint32_t> chosen = app.backend().RunPopupMenu({Entries(), at, owner});
  if (!chosen) return;
  if (const std::function<void()>* action = ActionFor(*chosen)) app.Dispatch(*action);
}

}  // namespace ui
