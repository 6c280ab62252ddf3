/*
 * Hands out 16-bit atoms for names and counts the references to each. The two maps hold the same
 * pairs from both sides, so Add and Delete must change them together.
 */
#include "ui/atom_table.h"

namespace ui {

uint16_t AtomTable::Add(const std::string& name) {
  if (const auto held = atoms_.find(name); held != atoms_.end()) {
    ++entries_[held->second].references;
    return held->second;
  }
  // The lowest free atom: a held atom never stands for a second name.
  uint32_t atom = kFirstAtom;
  // The map is in ascending order, so the first mismatch is a gap: with 0xC000 and 0xC002 held,
  // the search stops at 0xC001.
  for (const auto& held : entries_) {
    if (held.first != atom) break;
    ++atom;
  }
  if (atom > kLastAtom) return 0;
  const auto fresh = static_cast<uint16_t>(atom);
  entries_[fresh] = Entry{name, 1};
  atoms_[name] = fresh;
  return fresh;
}

std::string AtomTable::Name(uint16_t atom) const {
  const auto it = entries_.find(atom);
  return it != entries_.end() ? it->second.name : std::string();
}

void AtomTable::Delete(uint16_t atom) {
  const auto it = entries_.find(atom);
  if (it == entries_.end() || --it->second.references > 0) return;
  atoms_.erase(it->second.name);
  entries_.erase(it);
}

}  // namespace ui
