// How the terminal shows a cell of the screen model, a cell's word at a
// time: two cells look the same when they have the same character and
// colours; a blank's foreground, bold and blink do not show and are not
// compared. And the count over a row that tells the painter whether a
// clear of the whole terminal pays.
#pragma once

#include <bit>
#include <cstdint>

#include "screen/screen.h"

namespace zx {

// The parts of a cell's word (little-endian: character, foreground,
// background, spare): what a blank shows, and a character and its colour.
constexpr std::uint32_t kCharacterBits = 0x000000ffu;
constexpr std::uint32_t kBlankLookBits = 0xff070000u;  // spare and background modulo 8
constexpr std::uint32_t kGlyphBits = 0x0000ffffu;     // character and foreground
static_assert(std::endian::native == std::endian::little, "cells are compared as little-endian words");

// Whether two words look different, without branches (so that a count of
// them over a row runs several cells at a time).
inline int looksDifferent(std::uint32_t a, std::uint32_t b) {
  // What a blank shows differs, or the character and foreground do where
  // the two are not both blanks (' ' and 0 differ in bit 5 only).
  const std::uint32_t shows = ((a | b) & 0xdfu) == 0 ? kBlankLookBits : kBlankLookBits | kGlyphBits;
  return ((a ^ b) & shows) != 0;
}

// Whether a word shows a blank whose look (background and spare bits) is
// `blankLook`, as a clear to that blank leaves a cell. (A blank's character
// is ' ' or 0, which differ in bit 5 only: such a cell leaves none of the
// bits of 0xdf, and the look's bits as they are in `blankLook`, which has
// no character bits.)
inline bool showsBlank(std::uint32_t w, std::uint32_t blankLook) {
  return (w & (kBlankLookBits | 0xdfu)) == blankLook;
}

// How many cells a count takes at a time: one, four (SSE2) or eight (AVX2).
enum class CountLanes { One, Four, Eight };
// The most this processor and build can take.
CountLanes widestCountLanes();

// Of a row to show and the row the terminal shows: how many cells of the
// first show a blank whose look is `blankLook` (which a clear to that blank
// leaves right) less how many look the same in both (which a clear makes to
// write again). Counted `lanes` cells at a time (at most widestCountLanes).
int clearBalance(const ScreenRow& want, const ScreenRow& have, std::uint32_t blankLook, CountLanes lanes);

}  // namespace zx
