/*
 * Keeps converted pictures in one list shared by all callers and ordered by last use. A hit moves
 * to the front, a miss is converted and put there, and the entry at the back is dropped once the
 * list is over its limit.
 */
#include "ui/qt/picture_cache.h"

#include <cstddef>
#include <cstdint>
#include <list>

namespace ui::qt {

namespace {

// More than the panel's and the overlay's pictures together.
constexpr size_t kPicturesKept = 64;

struct Entry {
  uint64_t id;
  std::optional<Color> key;
  QImage image;
};

QImage Converted(const Bitmap& bitmap, std::optional<Color> key) {
  QImage image(bitmap.width(), bitmap.height(), QImage::Format_ARGB32);
  const uint32_t key_value =
      key ? (uint32_t{key->r} << 16) | (uint32_t{key->g} << 8) | key->b : 0;
  const uint32_t* from = bitmap.pixels();
  for (int y = 0; y < bitmap.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < bitmap.width(); ++x) {
      const uint32_t rgb = *from++ & 0x00FFFFFFu;
      // The bitmap's own top byte is ignored: a key pixel gets alpha 0 and any other alpha 255, so
      // 0x123456 becomes 0xFF123456.
      row[x] = key && rgb == key_value ? rgb : rgb | 0xFF000000u;
    }
  }
  return image;
}

}  // namespace

const QImage& PictureImage(const Bitmap& bitmap, std::optional<Color> key) {
  // Most recently drawn first.
  static std::list<Entry> kept;
  const uint64_t id = bitmap.id();
  for (auto entry = kept.begin(); entry != kept.end(); ++entry) {
    if (entry->id == id && entry->key == key) {
      kept.splice(kept.begin(), kept, entry);
      return kept.front().image;
    }
  }
  kept.push_front({id, key, Converted(bitmap, key)});
  // The new entry is at the front, so this never drops the image about to be returned.
  if (kept.size() > kPicturesKept) kept.pop_back();
  return kept.front().image;
}

}  // namespace ui::qt
