#pragma once
// A window's control found by its component name, as the type it is: the
// windows keep their widgets to themselves, and tests reach them by name.
#include <stdexcept>
#include <string>

#include "ui/control.h"
#include "ui/form.h"

template <typename T = ui::Control>
T& ControlNamed(const ui::Form& form, const std::string& name) {
  T* const control = dynamic_cast<T*>(form.FindControl(name));
  if (control == nullptr) throw std::logic_error(form.name() + " has no such control: " + name);
  return *control;
}
