// The hash behind the catalogue's name lookups: unit names and alias keys are
// found ignoring case, so the hash ignores it too (only a to z differ from
// A to Z, as everywhere the program compares names). Also the lengths of a
// set of names, which turn most words away before any lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zx {

// FNV-1a over the bytes of `name` without their bit 0x20, the bit in which
// the two cases of a letter differ: names equal ignoring case hash alike,
// and the few other bytes it folds together only share their slots' ways.
constexpr std::uint32_t caselessHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ (static_cast<unsigned char>(c) & 0xDFu)) * 16777619u;
  return hash;
}

// The lengths of a set of names, a bit for each: a word of a length no
// name has is none of them, which one test tells before any comparing.
class NameLengths {
 public:
  constexpr void add(std::string_view name) {
    if (name.size() >= 64) throw "a name too long for the length bits";
    bits_ |= std::uint64_t{1} << name.size();
  }
  constexpr void add(const NameLengths& other) { bits_ |= other.bits_; }
  constexpr bool has(std::size_t length) const { return length < 64 && ((bits_ >> length) & 1) != 0; }

 private:
  std::uint64_t bits_ = 0;
};

// A table of name slots for open addressing: `Size` (a power of two) slots
// holding the index of a name, or -1 for an empty slot. A name goes into the
// first empty slot from its hash on, so a lookup goes through the slots from
// the hash until it meets the name or an empty slot, and of equal names the
// first one put in is found first.
template <std::size_t Size>
struct NameSlots {
  static_assert((Size & (Size - 1)) == 0, "a power of two");
  static constexpr std::size_t kMask = Size - 1;
  std::int16_t slots[Size];

  constexpr NameSlots() {
    for (std::int16_t& s : slots) s = -1;
  }
  constexpr void add(std::string_view name, std::int16_t index) {
    std::size_t at = caselessHash(name) & kMask;
    while (slots[at] >= 0) at = (at + 1) & kMask;
    slots[at] = index;
  }
  // The index of the first name put in for which `matches(index)` holds,
  // among those whose slots lie on the way from `hash`, the caseless hash of
  // the name looked for; -1 if none.
  template <class Matches>
  constexpr int find(std::uint32_t hash, Matches matches) const {
    for (std::size_t at = hash & kMask; slots[at] >= 0; at = (at + 1) & kMask) {
      if (matches(slots[at])) return slots[at];
    }
    return -1;
  }
};

}  // namespace zx
