// The title screen, and the five framed lines it shares with the closing
// screen.
#pragma once

#include <array>

#include "console/cp437.h"

namespace zx {

class Console;

// Lines 1 to 5 of the title screen: the framed title, the maker's notice,
// the contact line, an empty line and the frame's foot.
const std::array<Text, 5>& titleFrameLines();

void showTitleScreen(Console& console);

}  // namespace zx
