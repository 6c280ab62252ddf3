// The program's own atom table (the Linux hot keys name themselves in it).
#include "ui/atom_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ui::AtomTable;

TEST(AtomTableTest, EachAddOfANameNeedsItsOwnDelete) {
  AtomTable table;
  // Three presses of the same key before the panel reads the first.
  const uint16_t up = table.Add("VK_UP");
  EXPECT_EQ(table.Add("VK_UP"), up);
  EXPECT_EQ(table.Add("VK_UP"), up);
  const uint16_t down = table.Add("VK_DOWN");
  EXPECT_NE(down, up);
  for (int read = 0; read < 3; ++read) {
    // Checked before each Delete: after one and after two of them the name must still be there, as
    // three Adds are outstanding at the start.
    EXPECT_EQ(table.Name(up), "VK_UP") << "read " << read;
    table.Delete(up);
  }
  EXPECT_EQ(table.Name(up), "") << "gone with its last reference";
  EXPECT_EQ(table.Name(down), "VK_DOWN");
  table.Delete(down);
  EXPECT_EQ(table.size(), 0u);
}

TEST(AtomTableTest, UnknownAtomsAreIgnoredAndFreedAtomsAreReused) {
  AtomTable table;
  // Neither atom was ever added; these calls must not disturb the numbering, so that "a" still
  // gets kFirstAtom.
  table.Delete(0xC000);
  table.Delete(0x0001);
  EXPECT_EQ(table.Name(0xC000), "");
  const uint16_t first = table.Add("a");
  EXPECT_EQ(first, AtomTable::kFirstAtom);
  const uint16_t second = table.Add("b");
  table.Delete(first);
  EXPECT_EQ(table.Add("c"), first) << "the lowest free atom";
  EXPECT_EQ(table.Name(second), "b");
}

TEST(AtomTableTest, AFullRangeRefusesNewNamesButStillCountsHeldOnes) {
  AtomTable table;
  // Both ends belong to the range, hence the + 1.
  const int capacity = AtomTable::kLastAtom - AtomTable::kFirstAtom + 1;
  for (int i = 0; i < capacity; ++i) ASSERT_NE(table.Add(std::to_string(i)), 0) << i;
  EXPECT_EQ(table.Add("one too many"), 0);
  // A held name needs no new atom, so a full table still takes it. Names went in from "0" upwards,
  // which puts "7" seven after the first.
  EXPECT_EQ(table.Add("7"), AtomTable::kFirstAtom + 7);
  EXPECT_EQ(table.Name(AtomTable::kLastAtom), std::to_string(capacity - 1));
}

}  // namespace
