#include "shell/program.h"

#include "overlay/form2.h"
#include "panel/form1.h"
#include "shell/form3.h"
#include "shell/splas.h"

namespace telvora {

namespace {

// Each window is reachable through the record from the moment it exists
// (a later window's creation handler may use an earlier one) until it is gone.
template <typename T, typename... Args>
std::unique_ptr<T> CreateForm(T*& slot, Args&&... args) {
  auto form = std::make_unique<T>(std::forward<Args>(args)...);
  slot = form.get();
  return form;
}

template <typename T>
void DestroyForm(std::unique_ptr<T>& form, T*& slot) {
  form.reset();
  slot = nullptr;
}

}  // namespace

Program::Program(ui::Application& app, ui::Bitmap splash_picture) : app_(app) {
  app_.SetTitle("Telvora");
  form2_ = CreateForm(forms_.Form2, app_, forms_);
  form1_ = CreateForm(forms_.Form1, app_, forms_);
  splas_ = CreateForm(forms_.Splas, app_, std::move(splash_picture));
  form3_ = CreateForm(forms_.Form3, app_, forms_);
}

// Reverse order: the main window goes last, and no window outlives one that
// might still reach it while it is destroyed.
Program::~Program() {
  DestroyForm(form3_, forms_.Form3);
  DestroyForm(splas_, forms_.Splas);
  DestroyForm(form1_, forms_.Form1);  // removes the keyboard hook
  DestroyForm(form2_, forms_.Form2);
}

void Program::Run() { app_.Run(); }

}  // namespace telvora
