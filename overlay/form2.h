#pragma once
// The subtitle overlay (unit VentanaSubtitulos): a borderless, topmost strip
// whose background colour is keyed out, so only the outlined letters show.
#include <string>

#include "shell/forms.h"
#include "ui/bevel.h"
#include "ui/form.h"
#include "ui/label.h"

namespace telvora {

class TForm2 : public ui::Form {
 public:
  TForm2(ui::Application& app, Forms& forms);

  // Back to front: two black copies, then the yellow text.
  ui::Label Label3;
  ui::Label Label1;
  ui::Label Label2;
  // Shown only while the window is dragged by its letters.
  ui::Bevel Bevel1;
  ui::Bevel Bevel2;

  bool FirstActivation = false;
  bool LabelDragging = false;
  int DragStartX = 0;
  int DragStartY = 0;

  void FormCreate();
  void FormActivate();
  void FormClose();
  void Label2MouseDown(ui::MouseButton button, ui::Point at);
  void Label2MouseMove(ui::Point at);
  void Label2MouseUp(ui::MouseButton button, ui::Point at);
  void Label2DblClick();

  // What playback shows. The three labels always carry the same text, font
  // and visibility so that the outline stays behind the letters.
  void SetCueText(const std::string& text);
  void ShowCueLabels(bool visible);
  // Paints the letters before returning, so a cue is on screen on time.
  void RepaintCueLabels();
  void SetCueFontSize(int size_pt);

 private:
  void ShowDragFrames(bool visible);

  Forms& forms_;
};

}  // namespace telvora
