// namehash.h - an open-addressing hash table from names to small values.
//
// The console programs look up hundreds of thousands of names (link names, visited nodes). This
// table keeps, per entry, the name's hash, where the name is and its value, in one array that
// doubles when half full: a look-up is one probe or a few, and an entry costs no allocation of
// its own. The table does not copy the names: the caller keeps each one where it said, unchanged,
// for as long as the table lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

// The hash under which a name is kept.
inline std::uint32_t NameHash(std::string_view Name) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(Name));
}

template <class Value>
class NameHashTable {
 public:
  // The value of Name (whose hash is Hash); null when Name is not in the table.
  Value *Find(std::string_view Name, std::uint32_t Hash) {
    if (Slots.empty()) return nullptr;
    for (std::size_t i = Hash & Mask();; i = (i + 1) & Mask()) {
      Slot &slot = Slots[i];
      if (slot.pName == nullptr) return nullptr;
      if (slot.Hash == Hash && slot.Len == Name.size() &&
          std::memcmp(slot.pName, Name.data(), Name.size()) == 0)
        return &slot.Val;
    }
  }

  // Adds Name, which is not in the table yet, with its value; FALSE when memory runs out.
  // Names longer than 4 GB are not kept.
  bool Add(std::string_view Name, std::uint32_t Hash, const Value &Val) {
    if (Name.size() > UINT32_MAX) return false;
    if (2 * (Used + 1) > Slots.size() && !Grow()) return false;
    Place(Slot{Name.data(), static_cast<std::uint32_t>(Name.size()), Hash, Val});
    ++Used;
    return true;
  }

 private:
  struct Slot {
    const char *pName;   // the name, kept by the caller; null for a free slot
    std::uint32_t Len;   // its length
    std::uint32_t Hash;  // its hash
    Value Val;           // its value
  };

  std::size_t Mask() const { return Slots.size() - 1; }

  void Place(const Slot &New) {
    std::size_t i = New.Hash & Mask();
    while (Slots[i].pName != nullptr) i = (i + 1) & Mask();
    Slots[i] = New;
  }

  bool Grow() {
    std::vector<Slot> old;
    old.swap(Slots);
    try {
      Slots.assign(old.empty() ? 1024 : 2 * old.size(), Slot{nullptr, 0, 0, Value{}});
    } catch (...) {
      Slots.swap(old);
      return false;
    }
    for (const Slot &slot : old)
      if (slot.pName != nullptr) Place(slot);
    return true;
  }

  std::vector<Slot> Slots;   // a power of two in size, at most half used
  std::size_t Used = 0;      // entries
};
