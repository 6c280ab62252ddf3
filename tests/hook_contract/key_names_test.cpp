// The names the panel receives for each key: the panel matches them
// character for character, and every other key must stay unreported.
#include "hook_contract/key_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(HotkeyNameFor, NamesExactlyThePanelKeys) {
  // Windows virtual-key codes, spelled out independently of the table.
  const std::map<unsigned, std::string> expected = {
      {0x11, "VK_CONTROL"}, {0x26, "VK_UP"},     {0x28, "VK_DOWN"}, {0x25, "VK_LEFT"},
      {0x27, "VK_RIGHT"},   {0x0D, "VK_RETURN"}, {'S', "VK_S"},     {0x20, "VK_SPACE"},
      {0x91, "VK_SCROLL"},  {0x2D, "VK_INSERT"},
  };
  // Past 0xFF as well: nothing outside the byte range may alias a hot key.
  for (unsigned vk = 0; vk <= 0x1FF; ++vk) {
    const char* name = hotkeys::HotkeyNameFor(vk);
    const auto it = expected.find(vk);
    if (it == expected.end()) {
      EXPECT_EQ(name, nullptr) << "vk 0x" << std::hex << vk;
    } else {
      ASSERT_NE(name, nullptr) << "vk 0x" << std::hex << vk;
      EXPECT_EQ(std::string(name), it->second);
    }
  }
}

}  // namespace

namespace {

TEST(HotkeyCodeFor, ReadsBackEachNameAndNothingElse) {
  for (const hotkeys::HotkeyName& entry : hotkeys::kHotkeyNames) {
    EXPECT_EQ(hotkeys::HotkeyCodeFor(entry.name), entry.vk) << entry.name;
  }
  // Atom names come back in the case they were first added in; only the
  // exact spelling is a key.
  for (const char* other : {"", "vk_up", "VK_UP ", " VK_UP", "VK_PRIOR", "VK_", "VK_SPACEX"}) {
    EXPECT_EQ(hotkeys::HotkeyCodeFor(other), std::nullopt) << '"' << other << '"';
  }
}

}  // namespace
