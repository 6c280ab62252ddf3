/*
 * Runs the program's event handlers and its main loop, and turns exceptions into message boxes.
 * Dispatch passes a handler through RunHandler, which catches the exception, and hands the message
 * to ReportFailure. Forms are held as bare pointers, so a form must be unregistered before it is
 * destroyed.
 */
#include "ui/application.h"

#include <algorithm>
#include <exception>

#include "ui/backend.h"
#include "base/failure.h"
#include "ui/form.h"

namespace ui {

Application::Application(Backend& backend) : backend_(backend) {}

void Application::RegisterForm(Form& form) {
  forms_.push_back(&form);
  // After the main form is unregistered, the next form to register takes its place.
  if (main_form_ == nullptr) main_form_ = &form;
}

void Application::UnregisterForm(Form& form) {
  std::erase(forms_, &form);
  if (main_form_ == &form) main_form_ = nullptr;
}

void Application::Run() {
  // The main form is shown even when the run was ended during start-up: the
  // end takes effect at the loop's first pass, as on the platform.
  if (main_form_ != nullptr) Dispatch([this] { main_form_->Show(); });
  if (!terminated_) backend_.RunLoop();
}

void Application::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  backend_.QuitLoop();
}

std::optional<std::string> Application::RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const base::Failure& failure) {
    return std::string(failure.what());
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

void Application::Dispatch(const std::function<void()>& handler) {
  if (auto failure = RunHandler(handler)) ReportFailure(*failure);
}

void Application::ReportFailure(const std::string& message) {
  backend_.CancelMouseCapture();
  // Counts the box as a modal window for the whole call, so modal_shown() is true while it is up.
  const ModalScope modal(*this);
  backend_.ShowMessageBox({base::FailureReportText(message), title_, MessageIcon::kError, nullptr});
}

char Application::DecimalSeparator() { return backend_.DecimalSeparator(); }

}  // namespace ui
