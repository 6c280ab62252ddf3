#pragma once
// The program without its platform: the application's title and the four
// windows, created in order (the overlay first, so it is the main window),
// the event loop, and the windows' destruction at the end.
#include <memory>

#include "shell/forms.h"
#include "ui/application.h"
#include "ui/bitmap.h"

namespace telvora {

class Program {
 public:
  Program(ui::Application& app, ui::Bitmap splash_picture);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs until the program ends; the windows stay until destruction.
  void Run();

  const Forms& forms() const { return forms_; }

 private:
  ui::Application& app_;
  Forms forms_;
  std::unique_ptr<TForm2> form2_;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TSplas> splas_;
  std::unique_ptr<TForm3> form3_;
};

}  // namespace telvora
