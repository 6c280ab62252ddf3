#pragma once
// The application object: title, forms, event loop and the default report of
// failures that no handler catches.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Backend;
class Form;

class Application {
 public:
  explicit Application(Backend& backend);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Backend& backend() { return backend_; }

  const std::string& title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // The first form created is the main form; closing it ends the run.
  void RegisterForm(Form& form);
  void UnregisterForm(Form& form);
  Form* main_form() const { return main_form_; }
  const std::vector<Form*>& forms() const { return forms_; }

  // Shows the main form and runs the event loop until Terminate().
  void Run();
  // Ends the run at the next pass of the event loop.
  void Terminate();
  bool terminated() const { return terminated_; }

  // Runs an event handler. A failure stops that handler (what it already did
  // stays done) and is reported; the event loop goes on.
  void Dispatch(const std::function<void()>& handler);
  // The same, leaving the report to the caller: the failure's message, if any.
  std::optional<std::string> RunHandler(const std::function<void()>& handler);
  // The default report: a message box with the message ("." appended when
  // its last character sorts after "."), the title as caption, an error icon.
  void ReportFailure(const std::string& message);

  char DecimalSeparator();

  // Whether one of the program's modal windows is up (a modal form, the
  // open dialog, a failure report): what the user sees is that window, so
  // nothing should change behind it.
  bool modal_shown() const { return modal_depth_ > 0; }
  // Marks a modal window up for its lifetime.
  class ModalScope {
   public:
    explicit ModalScope(Application& app) : app_(app) { ++app_.modal_depth_; }
    ~ModalScope() { --app_.modal_depth_; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

   private:
    Application& app_;
  };
  // Whether a window of ours takes every key typed (the settings window: its
  // arrows and digits are its own, so not even the speed keys act).
  bool keys_taken() const { return keys_taken_depth_ > 0; }
  class KeysTakenScope {
   public:
    explicit KeysTakenScope(Application& app) : app_(app) { ++app_.keys_taken_depth_; }
    ~KeysTakenScope() { --app_.keys_taken_depth_; }
    KeysTakenScope(const KeysTakenScope&) = delete;
    KeysTakenScope& operator=(const KeysTakenScope&) = delete;

   private:
    Application& app_;
  };

 private:
  int modal_depth_ = 0;
  int keys_taken_depth_ = 0;
  Backend& backend_;
  std::string title_;
  std::vector<Form*> forms_;
  Form* main_form_ = nullptr;
  bool terminated_ = false;
};


}  // namespace ui
