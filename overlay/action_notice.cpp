#include "overlay/action_notice.h"

#include "overlay/form2.h"

namespace telvora {

namespace {

constexpr ui::Point kAt{6, 2};
// Small beside the cue, in the cue's colours.
const ui::Font kNoticeFont{"Arial", 12, true, false};

void SetUp(ui::Label& label, ui::Color color) {
  label.SetFont(kNoticeFont);
  label.text_color = color;
  label.transparent = true;
  label.SetAutoSize(true);
  // The letters below still take double clicks and drags.
  label.SetEnabled(false);
  label.Hide();
}

}  // namespace

ActionNotice::ActionNotice(TForm2& overlay)
    : outline_(overlay, "NoticeOutline", {kAt.x + 1, kAt.y + 1, 0, 0}),
      text_(overlay, "NoticeText", {kAt.x, kAt.y, 0, 0}),
      hide_timer_(overlay.app(), "NoticeTimer", kShownMs, false) {
  SetUp(outline_, ui::colors::kBlack);
  SetUp(text_, ui::colors::kYellow);
  hide_timer_.OnTimer = [this] { Hide(); };
}

void ActionNotice::Show(const std::string& text) {
  outline_.SetText(text);
  text_.SetText(text);
  outline_.Show();
  text_.Show();
  // A fresh countdown for every notice.
  hide_timer_.SetEnabled(false);
  hide_timer_.SetEnabled(true);
}

void ActionNotice::Hide() {
  hide_timer_.SetEnabled(false);
  outline_.Hide();
  text_.Hide();
}

}  // namespace telvora
