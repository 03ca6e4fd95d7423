// The colours of the PC text console by name, the pairs the program draws
// in, and the cursor shapes it shows.
#pragma once

namespace zx {

// Foreground and background colours in the PC numbering.
inline constexpr int kBlue = 1;
inline constexpr int kLightGrey = 7;
inline constexpr int kLightCyan = 11;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;
// Added to a foreground colour: the same colour, blinking.
inline constexpr int kBlink = 16;

struct ColourPair {
  int foreground;
  int background;
};

// Yellow on blue: everything not drawn otherwise.
inline constexpr ColourPair kNormalColours{kYellow, kBlue};
// The key hints and status bars on row 25.
inline constexpr ColourPair kStatusBarColours{kBlue, kLightCyan};
// Keys and answers the user is shown to type.
inline constexpr ColourPair kHighlightColours{kBrightWhite, kBlue};

// The cursor's scan lines, 0 (top) to 7 (bottom) of a cell.
struct CursorShape {
  int startLine;
  int stopLine;
};

inline constexpr CursorShape kBlockCursor{0, 7};

}  // namespace zx
