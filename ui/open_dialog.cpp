/*
 * Runs the backend's file dialog modally, starting from the current file_name, which a cancelled
 * dialog leaves unchanged.
 */
#include "ui/open_dialog.h"

#include "ui/application.h"
#include "ui/backend.h"
#include "ui/form.h"

namespace ui {

bool OpenDialog::Execute() {
  const Application::ModalScope modal(owner_.app());
  auto picked = owner_.app().backend().RunOpenDialog({filter, file_name, &owner_});
  if (!picked) return false;
  file_name = *picked;
  return true;
}

}  // namespace ui
