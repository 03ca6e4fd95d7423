// Coloured texts as data: a text in which "@" and a colour letter change the
// foreground colour from there on. The letters are those of the screen
// fixtures (colourCode): "E" yellow, "F" bright white, "f" bright white
// blinking, "e" yellow blinking, "1" blue, "7" light grey.
#pragma once

#include <string_view>

#include "screen/console.h"

namespace zx {

// The foreground colour a marker letter stands for; a Fault for a letter
// that names none.
int markedColour(char letter);

// Prints a marked text: its pieces one after another, each in its colour,
// the ending after the last character printed. Colour changes after that
// character take effect for the output that follows.
void printMarked(Console& console, std::string_view marked, Ending ending = Ending::NewLine);

// The text without its markers.
Text unmarked(std::string_view marked);

}  // namespace zx
