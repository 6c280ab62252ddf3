// Draws every picture the program embeds and writes them under the given
// resources folder: pictures/*.bmp, telvora.ico and the desktop icons
// icons/telvora-{48,128,256}.png and icons/telvora.svg. With --preview DIR it
// also writes preview pictures to DIR.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/skin/feedback_art.h"
#include "tools/skin/icon_art.h"
#include "tools/skin/image_files.h"
#include "tools/skin/mask_art.h"
#include "tools/skin/preview.h"
#include "tools/skin/skin_art.h"
#include "tools/skin/splash_art.h"

namespace {

namespace fs = std::filesystem;
using namespace telvora::skin;

// Draws the skin and mask once and reuses them for the files, the feedback and the previews. An
// exception stops the run but leaves files already written in place.
int Run(const fs::path& resources, const fs::path& preview) {
  const fs::path pictures = resources / "pictures";
  fs::create_directories(pictures);

  // DrawFeedback compares this pixel by pixel with quantized lit skins, so it must be quantized
  // too; otherwise rounding alone would count as a difference.
  const Picture skin = DrawSkin().Quantized();
  const Picture mask = DrawMask();
  WriteFile(pictures / "Skin.bmp", BmpBytes(skin));
  WriteFile(pictures / "Mask.bmp", BmpBytes(mask));
  WriteFile(pictures / "Splash.bmp", BmpBytes(DrawSplash()));
  WriteFile(resources / "telvora.ico", IcoBytes(DrawIcons()));
  // The desktop's icon theme (the Linux package).
  const fs::path icons = resources / "icons";
  fs::create_directories(icons);
  for (const int size : {48, 128, 256}) {
    WriteFile(icons / ("telvora-" + std::to_string(size) + ".png"), PngBytes(DrawIconOfSize(size)));
  }
  const std::string svg = IconSvg();
  WriteFile(icons / "telvora.svg", std::vector<uint8_t>(svg.begin(), svg.end()));

  const std::vector<Feedback> feedback = DrawFeedback(skin);
  for (const Feedback& f : feedback) {
    WriteFile(pictures / (std::string(f.place->name) + ".bmp"), BmpBytes(f.picture));
    // Spilled pixels only produce a note: the picture is still written and the run still succeeds.
    // The name is a string_view, so its length is passed to the format explicitly.
    if (f.spilled_pixels > 0) {
      std::fprintf(stderr, "note: %.*s changes %d pixels outside its picture\n",
                   static_cast<int>(f.place->name.size()), f.place->name.data(), f.spilled_pixels);
    }
  }

  if (!preview.empty()) {
    fs::create_directories(preview);
    WriteFile(preview / "skin.bmp", BmpBytes(CutToMask(skin, mask)));
    WriteFile(preview / "skin_lit.bmp", BmpBytes(CutToMask(WithFeedback(skin, feedback), mask)));
    WriteFile(preview / "mask.bmp", BmpBytes(mask));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first, so argv[2] is read only when it exists. Wrong usage returns 2, a
  // failure while running 1.
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--preview")) {
    std::fprintf(stderr, "usage: %s RESOURCES_DIR [--preview DIR]\n", argv[0]);
    return 2;
  }
  try {
    // An empty path tells Run to skip the previews.
    return Run(argv[1], argc == 4 ? fs::path(argv[3]) : fs::path());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "telvora_skin_gen: %s\n", e.what());
    return 1;
  }
}
