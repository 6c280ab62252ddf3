/*
 * Builds the panel window: a skin picture with read-outs, feedback pictures and hot spots laid
 * over it, cut to the outline of a mask bitmap. The constructor styles the labels, hides and loads
 * the pictures, connects the handlers and registers the panel with the playback model, and only
 * then fits, centres and announces the window. The window's outline and its drag area both come
 * from mask_, which is replaced whenever the DPI changes, so the two stay in step. The destructor
 * takes the panel out of the model again before its controls go.
 */
#include "panel/form1.h"

#include <string>

#include "base/convert.h"
#include "playback/idle_banner.h"
#include "resources/pictures.h"
#include "ui/application.h"
#include "ui/scaling.h"

namespace telvora {

namespace {

const ui::Font kSansBold13{"MS Sans Serif", 10, true, false};
const ui::Font kSansBold11{"MS Sans Serif", 8, true, false};
const ui::Font kSans11{"MS Sans Serif", 8, false, false};
const ui::Font kArial13{"Arial", 10, false, false};
const ui::Font kArialBold12{"Arial", 9, true, false};
const ui::Font kArialBold13{"Arial", 10, true, false};
// Drawn as text in a label, so the length of a dividing line is set by the number of underscores
// and the font.
constexpr const char* kRule = "_____________________________";

// Gives both the first text and every later one, so the two wordings live in one place.
std::string HotkeysReadOut(bool enabled) { return enabled ? "Keys: on" : "Keys: off"; }

// Read-outs are maroon on the skin. Labels without a size follow their text.
void ReadOut(ui::Label& label, const ui::Font& font, const std::string& text, bool fixed_size,
             ui::TextAlign align = ui::TextAlign::kLeft) {
  label.transparent = true;
  label.text_color = ui::colors::kMaroon;
  label.alignment = align;
  label.SetFont(font);
  // Labels built above with a 0 by 0 rectangle must come here with fixed_size false, as their size
  // has to come from the text; those with a real box, such as SubTotales at 43 by 12, pass true
  // and keep it.
  label.SetAutoSize(!fixed_size);
  label.SetText(text);
}

}  // namespace

// The rectangles are in design pixels; FitToDpi adapts them for other DPIs. A hot spot and its
// feedback picture have separate rectangles that must be moved together: Play, at 343,37 and 17 by
// 15, lies inside Play1, at 338,28 and 30 by 30. The repeat timer starts disabled with the long
// first delay, the same state ReleaseFrameRate puts it back to.
TForm1::TForm1(ui::Application& app, Playback& model)
    : ui::Form(app, hotkeys::kPanelFormName, {414, 253}),
      Skin(*this, "Skin", {0, 0, 413, 253}),
      archivo(*this, "archivo", {105, 55, 171, 18}),
      SubtituloLbL(*this, "SubtituloLbL", {72, 82, 249, 47}),
      Label7(*this, "Label7", {84, 133, 0, 0}),
      SubActualLbL(*this, "SubActualLbL", {135, 133, 33, 13}),
      Label6(*this, "Label6", {173, 133, 0, 0}),
      SubTotales(*this, "SubTotales", {210, 133, 43, 12}),
      AcelLbl(*this, "AcelLbl", {255, 133, 0, 0}),
      Label3(*this, "Label3", {86, 150, 0, 0}),
      Label4(*this, "Label4", {135, 150, 0, 0}),
      Label1(*this, "Label1", {234, 150, 0, 0}),
      Label9(*this, "Label9", {290, 150, 0, 0}),
      FPSLbL(*this, "FPSLbL", {81, 167, 0, 0}),
      Label11(*this, "Label11", {138, 167, 0, 0}),
      Label14(*this, "Label14", {140, 169, 0, 0}),
      Label12(*this, "Label12", {237, 167, 0, 0}),
      Label15(*this, "Label15", {239, 169, 0, 0}),
      Label13(*this, "Label13", {297, 167, 0, 0}),
      Label2(*this, "Label2", {84, 66, 0, 0}),
      Label5(*this, "Label5", {84, 118, 0, 0}),
      Label8(*this, "Label8", {84, 133, 0, 0}),
      HotkeysLbl(*this, "HotkeysLbl", {180, 151, 0, 0}),
      PlayerLbl(*this, "PlayerLbl", {236, 62, 92, 13}),
      SyncLbl(*this, "SyncLbl", {94, 62, 70, 13}),
      SettingsLbl(*this, "SettingsLbl", {180, 169, 0, 0}),
      Play0(*this, "Play0", {346, 37, 13, 12}),
      Play1(*this, "Play1", {338, 28, 30, 30}),
      Pausa0(*this, "Pausa0", {312, 36, 15, 15}),
      Pausa1(*this, "Pausa1", {301, 28, 37, 32}),
      Stop0(*this, "Stop0", {283, 38, 13, 12}),
      Stop1(*this, "Stop1", {271, 28, 31, 32}),
      Cerrar1(*this, "Cerrar1", {167, 17, 65, 53}),
      Abrir1(*this, "Abrir1", {179, 212, 42, 24}),
      Ant1(*this, "Ant1", {34, 34, 16, 36}),
      Sig1(*this, "Sig1", {74, 35, 15, 35}),
      Sincro1(*this, "Sincro1", {43, 36, 34, 33}),
      AcelUp1(*this, "AcelUp1", {43, 25, 36, 16}),
      AcelDown1(*this, "AcelDown1", {43, 64, 36, 15}),
      FPSUp1(*this, "FPSUp1", {80, 211, 33, 13}),
      FPSDw1(*this, "FPSDw1", {80, 223, 35, 12}),
      HoldUp1(*this, "HoldUp1", {130, 210, 33, 13}),
      HoldDown1(*this, "HoldDown1", {129, 224, 35, 12}),
      DelayUp1(*this, "DelayUp1", {232, 210, 33, 13}),
      DelayDown1(*this, "DelayDown1", {231, 224, 35, 12}),
      FontUp1(*this, "FontUp1", {285, 210, 33, 13}),
      FontDown1(*this, "FontDown1", {284, 222, 35, 12}),
      Play(*this, "Play", {343, 37, 17, 15}),
      Image1(*this, "Image1", {311, 35, 18, 17}),
      Stop(*this, "Stop", {282, 36, 17, 17}),
      Cerrar(*this, "Cerrar", {191, 35, 17, 17}),
      Abrir(*this, "Abrir", {182, 215, 36, 18}),
      Ant(*this, "Ant", {34, 43, 14, 18}),
      Sig(*this, "Sig", {74, 43, 14, 19}),
      Sincro(*this, "Sincro", {51, 43, 19, 19}),
      AcelUp(*this, "AcelUp", {40, 24, 41, 17}),
      AcelDown(*this, "AcelDown", {40, 64, 41, 17}),
      FPSUp(*this, "FPSUp", {80, 212, 34, 10}),
      FPSDown(*this, "FPSDown", {81, 224, 32, 11}),
      HoldUp(*this, "HoldUp", {128, 212, 35, 12}),
      HoldDown(*this, "HoldDown", {128, 224, 35, 12}),
      DelayUp(*this, "DelayUp", {230, 212, 35, 12}),
      DelayDown(*this, "DelayDown", {230, 223, 35, 12}),
      FontUp(*this, "FontUp", {284, 211, 35, 12}),
      FontDown(*this, "FontDown", {284, 223, 35, 12}),
      ProgressBar1(*this, "ProgressBar1", {64, 188, 265, 6}, 100),
      OpenDialog1(*this, kScriptFilter),
      playback(model),
      hotkeys(app, model),
      repeat_timer_(app, "Timer3", kRepeatDelayMs, false) {
  SetCaption("Telvora");

  ReadOut(archivo, kSansBold13, "", true, ui::TextAlign::kCenter);
  ReadOut(SubtituloLbL, kArial13, kIdleBanner, true, ui::TextAlign::kCenter);
  ReadOut(Label7, kSansBold11, "Subtitle:", false);
  ReadOut(SubActualLbL, kSansBold11, "0", true);
  ReadOut(Label6, kSansBold11, "Total:", false);
  ReadOut(SubTotales, kSansBold11, "0", true);
  ReadOut(AcelLbl, kSansBold11, "Speed: " + base::IntToStr(playback.speed()), false);
  ReadOut(Label3, kArialBold12, "FPS", false);
  ReadOut(Label4, kArialBold12, "Hold", false);
  ReadOut(Label1, kArialBold12, "Delay", false);
  ReadOut(Label9, kArialBold12, "Font", false);
  // The frame rate reads in the user's own decimal form from the start.
  const char separator = app.DecimalSeparator();
  // The rate's text is parsed and formatted again with the same separator, so with a decimal comma
  // a rate of 25 reads 25,00.
  ReadOut(FPSLbL, kArialBold13,
          base::FormatFixed2(base::StrToFloat(playback.frame_rate_text(), separator), separator),
          false);
  ReadOut(Label11, kArialBold13, playback.hold_text(), false, ui::TextAlign::kRight);
  ReadOut(Label14, kSans11, "dec/sec", false);
  ReadOut(Label12, kArialBold13, playback.delay_text(), false, ui::TextAlign::kRight);
  ReadOut(Label15, kSans11, "dec/sec", false);
  // The program shows the overlay's font size.
  ReadOut(Label13, kArialBold13, "", false);
  for (ui::Label* rule : {&Label2, &Label5, &Label8}) ReadOut(*rule, kSansBold13, kRule, false);
  ReadOut(HotkeysLbl, kSans11, HotkeysReadOut(hotkeys.enabled()), false);
  // The click only flips the switch. The text is changed in the handler below, so the read-out
  // also follows a change made anywhere else.
  HotkeysLbl.OnClick = [this] { hotkeys.SetEnabled(!hotkeys.enabled()); };
  hotkeys.OnEnabledChanged = [this](bool enabled) {
    HotkeysLbl.SetText(HotkeysReadOut(enabled));
  };
  // Beside the file name, in the read-outs' look: the player on the right,
  // the sync correction on the left.
  ReadOut(PlayerLbl, kSans11, "Own clock", true, ui::TextAlign::kRight);
  // The callback is tested at the time of the click, so it may be set after construction or left
  // empty; calling an empty std::function would throw.
  PlayerLbl.OnClick = [this] {
    if (OnPlayerClicked) OnPlayerClicked();
  };
  ReadOut(SyncLbl, kSans11, "", true);
  // Under the hot keys' read-out, between the hold's and the delay's values.
  ReadOut(SettingsLbl, kSans11, "Settings", false);
  SettingsLbl.OnClick = [this] {
    if (OnSettingsChosen) OnSettingsChosen();
  };

  // The feedback pictures must start hidden, since the face shows them only on hover or press. A
  // picture added to the table in LoadPictures belongs in this list too, or it would cover the
  // skin from the start.
  for (ui::Image* picture :
       {&Play0, &Play1, &Pausa0, &Pausa1, &Stop0, &Stop1, &Cerrar1, &Abrir1, &Ant1, &Sig1,
        &Sincro1, &AcelUp1, &AcelDown1, &FPSUp1, &FPSDw1, &HoldUp1, &HoldDown1, &DelayUp1,
        &DelayDown1, &FontUp1, &FontDown1}) {
    picture->Hide();
  }

  LoadPictures();
  // Has to be filled before the DPI check further down: FitToDpi goes through layout_ without
  // testing it.
  layout_.emplace(*this);
  ConnectFace();
  repeat_timer_.OnTimer = [this] { RepeatFrameRate(); };
  // Both registrations hand the model a reference to this panel, and the destructor must undo each
  // of them.
  playback.AddTransportView(*this);
  playback.AddCueDisplay(*this);
  OnWindowMessage = [this](uint32_t message, uint64_t, int64_t lparam) {
    hotkeys.HandleMessage(message, lparam);
  };
  OnCreate = [this] { FormCreate(); };
  OnDestroy = [this] { FormDestroy(); };
  OnDpiChanged = [this] { FitToDpi(); };
  // At the design DPI the rectangles above already fit. Otherwise the panel is resized before it
  // is centred, so that the centring works with the final size.
  if (dpi() != ui::kDesignDpi) FitToDpi();
  CenterOnScreen();
  Created();
}

// Destroying() runs first, while the controls and the model are still usable; by the time the base
// class destructor runs, the members of this class are gone. The views are then removed in the
// reverse order of their registration, so the model keeps no reference to a dead panel.
TForm1::~TForm1() {
  Destroying();
  playback.RemoveCueDisplay(*this);
  playback.RemoveTransportView(*this);
}

void TForm1::FormCreate() {
  hotkeys.Install();
  Shape();
}

void TForm1::Shape() {
  // The mask is built in and never changes: decode it and trace its outline
  // once per process (panels built again and again, as in tests, share them).
  static const MaskRows kMask = MaskRows::FromBmp(MaskBmpBytes());
  // Depends on kMask, so it must stay below it: function statics are initialised in the order
  // control reaches them.
  static const std::vector<ui::Rect> kOutline = WindowShapeRects(kMask, kMask.width, kMask.height);
  if (dpi() == ui::kDesignDpi) {
    // The hit test reads mask_, not kMask, so this copy is needed even when nothing is scaled.
    mask_ = kMask;
    SetSize(mask_.width, mask_.height);
    SetRegion(kOutline);
  } else {
    // Cut from the mask at the same size as the scaled skin, so the outline
    // follows the picture.
    mask_ = ScaleMask(kMask, ui::ScaleLength(kMask.width, dpi()),
                      ui::ScaleLength(kMask.height, dpi()));
    SetSize(mask_.width, mask_.height);
    SetRegion(WindowShapeRects(mask_, mask_.width, mask_.height));
  }
  // Clickable read-outs are tested first, because a caption result would make the system drag the
  // window instead of passing the click on. The handler reads mask_ at each call, so it uses the
  // current scale.
  OnHitTest = [this](ui::Point at) {
    // The read-outs that take clicks lie on the drag area.
    for (const ui::Label* clickable : {&HotkeysLbl, &PlayerLbl, &SettingsLbl}) {
      if (clickable->bounds().Contains(at)) return ui::HitResult::kClient;
    }
    // The mask is addressed by row, then column. A negative x is refused before the cast, which
    // would turn -1 into 4294967295.
    const bool red = at.x >= 0 && ClassifyMaskPixel(mask_, at.y, static_cast<unsigned>(at.x)) ==
                                      MaskClass::kRed;
    return red ? ui::HitResult::kCaption : ui::HitResult::kClient;
  };
}

// Also runs on every later DPI change. The controls and the outline have to be adapted together,
// or the hot spots would no longer match the visible shape.
void TForm1::FitToDpi() {
  layout_->Apply();
  Shape();
}

void TForm1::LoadPictures() {
  Skin.SetPicture(Picture(PictureId::kSkin));
  // Each row holds a reference to the image, so the loop below changes the panel's own controls
  // although the table is const.
  const struct {
    ui::Image& image;
    PictureId picture;
    bool transparent;
  } feedback[] = {
      {Play0, PictureId::kPlay0, true},         {Play1, PictureId::kPlay1, true},
      {Pausa0, PictureId::kPausa0, false},      {Pausa1, PictureId::kPausa1, false},
      {Stop0, PictureId::kStop0, false},        {Stop1, PictureId::kStop1, true},
      {Cerrar1, PictureId::kCerrar1, false},    {Abrir1, PictureId::kAbrir1, false},
      {Ant1, PictureId::kAnt1, true},           {Sig1, PictureId::kSig1, true},
      {Sincro1, PictureId::kSincro1, true},     {AcelUp1, PictureId::kAcelUp1, true},
      {AcelDown1, PictureId::kAcelDown1, true}, {FPSUp1, PictureId::kFPSUp1, false},
      {FPSDw1, PictureId::kFPSDw1, false},      {HoldUp1, PictureId::kHoldUp1, true},
      {HoldDown1, PictureId::kHoldDown1, true}, {DelayUp1, PictureId::kDelayUp1, true},
      {DelayDown1, PictureId::kDelayDown1, true}, {FontUp1, PictureId::kFontUp1, true},
      {FontDown1, PictureId::kFontDown1, true},
  };
  for (const auto& f : feedback) {
    f.image.SetPicture(Picture(f.picture));
    f.image.transparent = f.transparent;
  }
  // The picture is centred in its 65 by 53 box. The middle of that box, 167 + 32.5 by 17 + 26.5,
  // is 199.5 by 43.5, which is also the middle of the 17 by 17 hot spot Cerrar at 191,35.
  Cerrar1.center = true;
}

// The counterpart of Install in FormCreate.
void TForm1::FormDestroy() { hotkeys.Remove(); }

// Replaces the "Own clock" set at construction. The label has a fixed box and is right-aligned, so
// texts of different lengths end at the same edge.
void TForm1::ShowPlayerState(const std::string& text) { PlayerLbl.SetText(text); }

// The read-out is blank until the first call, and an empty text blanks it again.
void TForm1::ShowSyncState(const std::string& text) { SyncLbl.SetText(text); }

}  // namespace telvora
