// Popup menus as QMenu, run in Qt's own menu loop (timers keep ticking).
#include <QAction>
#include <QMenu>

#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_convert.h"

namespace ui::qt {

namespace {

void Fill(QMenu& menu, const std::vector<MenuEntry>& entries) {
  for (const MenuEntry& entry : entries) {
    switch (entry.kind) {
      case MenuEntry::Kind::kSeparator:
        menu.addSeparator();
        break;
      case MenuEntry::Kind::kSubmenu: {
        // Owned by `menu`, and gone with it.
        QMenu* submenu = menu.addMenu(ToQString(entry.text));
        submenu->setEnabled(entry.enabled);
        Fill(*submenu, entry.entries);
        break;
      }
      case MenuEntry::Kind::kCommand: {
        QAction* action = menu.addAction(ToQString(entry.text));
        action->setEnabled(entry.enabled);
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        action->setData(QVariant::fromValue(entry.id));
        break;
      }
    }
  }
}

}  // namespace

std::optional<uint32_t> QtBackend::RunPopupMenu(const PopupMenuRequest& request) {
  if (quitting_) return std::nullopt;
  QMenu menu(DialogOwner(request.owner));
  Fill(menu, request.entries);
  // Our topmost forms stay below the menu while it is open.
  ModalWindow modal(*this, menu);
  const QAction* chosen = menu.exec(QPoint(request.at.x, request.at.y));
  if (chosen == nullptr || !chosen->data().isValid()) return std::nullopt;
  return chosen->data().value<uint32_t>();
}

}  // namespace ui::qt
