#pragma once
// The program's four windows, each created once at start-up. Forms reach one
// another through this record, filled in as they are created.
namespace telvora {

class TForm1;  // control panel (panel/)
class TForm2;  // subtitle overlay, the main window (overlay/)
class TSplas;  // splash (shell/)
class TForm3;  // exit box (shell/)

struct Forms {
  TForm2* Form2 = nullptr;
  TForm1* Form1 = nullptr;
  TSplas* Splas = nullptr;
  TForm3* Form3 = nullptr;
};

}  // namespace telvora
