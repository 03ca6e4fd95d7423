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
// The hash is made a character at a time from its start, so that a walk
// over a word for another purpose can make it on the way.
inline constexpr std::uint32_t kCaselessHashStart = 2166136261u;
constexpr std::uint32_t caselessHashStep(std::uint32_t hash, char c) {
  return (hash ^ (static_cast<unsigned char>(c) & 0xDFu)) * 16777619u;
}
constexpr std::uint32_t caselessHash(std::string_view name) {
  std::uint32_t hash = kCaselessHashStart;
  for (char c : name) hash = caselessHashStep(hash, c);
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

// The lengths of a set of names together with the characters they begin
// with: a word is none of them unless a name of its length begins with its
// first character (ignoring case), which two loads tell. Finer than the
// lengths alone where the names share their lengths with common words.
class NameShapes {
 public:
  constexpr void add(std::string_view name) {
    if (name.empty() || name.size() >= kLongest) throw "a name too long for the shapes, or empty";
    firsts_[name.size()] |= bit(name[0]);
  }
  constexpr bool mayHold(std::string_view word) const {
    return !word.empty() && word.size() < kLongest && (firsts_[word.size()] & bit(word[0])) != 0;
  }

 private:
  static constexpr std::size_t kLongest = 32;
  // A bit for each letter (either case), and one for every other character.
  static constexpr std::uint32_t bit(char c) {
    const unsigned letter = (static_cast<unsigned char>(c) | 0x20u) - unsigned{'a'};
    return std::uint32_t{1} << (letter < 26 ? letter : 31);
  }
  std::uint32_t firsts_[kLongest] = {};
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
