#pragma once
// The file-open dialog: no existence check, no extension added.
#include <string>

namespace ui {

class Form;

class OpenDialog {
 public:
  OpenDialog(Form& owner, std::string filter_text)
      : filter(std::move(filter_text)), owner_(owner) {}

  std::string filter;
  std::string file_name;

  // True when the user picked or typed a name (now in file_name).
  bool Execute();

 private:
  Form& owner_;
};

}  // namespace ui
