#pragma once
// A table of string atoms kept the way the system's global atom table keeps
// them: adding a name that is there already hands back the same atom and
// counts one more reference; deleting drops one, and the name goes with the
// last. Hot keys pressed quickly one after another each post the same
// atom, and each reader deletes it once, so without the count every press
// after the first would be lost.
#include <cstdint>
#include <map>
#include <string>

namespace ui {

class AtomTable {
 public:
  static constexpr uint16_t kFirstAtom = 0xC000;  // the string-atom range
  static constexpr uint16_t kLastAtom = 0xFFFF;

  // The atom for `name`, with one more reference; 0 when the range is full.
  uint16_t Add(const std::string& name);
  // The name an atom stands for, empty if it is not held.
  std::string Name(uint16_t atom) const;
  // Drops one reference; unknown atoms are ignored.
  void Delete(uint16_t atom);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    int references = 0;
  };
  std::map<uint16_t, Entry> entries_;
  std::map<std::string, uint16_t> atoms_;  // the same, by name
};

}  // namespace ui
