/*
 * Turns colours into the dialog's text and back, and runs the dialog through the application's
 * backend with the modal and key scopes held around it.
 */
#include "ui/settings_dialog.h"

#include "ui/application.h"
#include "ui/backend.h"

#include <cstdint>

namespace ui {

namespace {
std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}
}  // namespace

std::string ColorFieldText(Color color) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (const uint8_t part : {color.r, color.g, color.b}) {
    text += kDigits[part >> 4];
    text += kDigits[part & 0xf];
  }
  return text;
}

std::optional<Color> ParseColorField(std::string_view text) {
  // The length is checked first, so the indexing below stays inside the text: "#FF8000" reads as
  // 255, 128, 0.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  uint8_t parts[3] = {};
  for (size_t i = 0; i < 3; ++i) {
    const std::optional<int> high = HexDigit(text[1 + 2 * i]);
    const std::optional<int> low = HexDigit(text[2 + 2 * i]);
    if (!high || !low) return std::nullopt;
    parts[i] = static_cast<uint8_t>(*high * 16 + *low);
  }
  return Color{parts[0], parts[1], parts[2]};
}

std::optional<SettingsFields> RunSettingsDialog(Application& app, SettingsDialogRequest request) {
  const Application::ModalScope modal(app);
  const Application::KeysTakenScope keys(app);
  // Both scopes last until the backend returns, then end in reverse order: keys first, then modal.
  return app.backend().RunSettingsDialog(request);
}

}  // namespace ui
