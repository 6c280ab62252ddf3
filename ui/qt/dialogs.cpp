// The open dialog and the message boxes: Qt's own dialogs, run modally
// through the backend, so timers keep ticking and a quit closes them.
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "ui/qt/open_dialog_filter.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_convert.h"

namespace ui::qt {

std::optional<std::string> QtBackend::RunOpenDialog(const OpenDialogRequest& request) {
  QWidget* owner = DialogOwner(request.owner);
  QFileDialog dialog(owner);
  // The caption the system's open dialog has on Windows.
  dialog.setWindowTitle(QStringLiteral("Open"));
  // Qt's own dialog: the same on every desktop, and it answers while the
  // program's timers tick in its loop.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // The name comes back as typed, whether the file is there or not.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(ToQString(QtFileDialogFilter(request.filter)).split(";;", Qt::SkipEmptyParts));
  if (!request.initial_file.empty()) {
    const QFileInfo initial(ToQString(request.initial_file));
    if (initial.dir().exists()) dialog.setDirectory(initial.dir());
    dialog.selectFile(initial.fileName());
  }
  if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return FromQString(chosen.front());
}

void QtBackend::ShowMessageBox(const MessageBoxRequest& request) {
  const QMessageBox::Icon icon =
      request.icon == MessageIcon::kError ? QMessageBox::Critical : QMessageBox::NoIcon;
  QMessageBox box(icon, ToQString(request.caption), ToQString(request.text), QMessageBox::Ok,
                  DialogOwner(request.owner));
  // The text as it stands, never read as markup.
  box.setTextFormat(Qt::PlainText);
  RunDialog(box);
}

}  // namespace ui::qt
