// The five framed lines at the top of the title screen and of the closing
// screen.
#pragma once

#include <array>

#include "text/cp437.h"

namespace zx {

// The framed title, the maker's notice, the contact line, an empty line and
// the frame's foot.
const std::array<Text, 5>& titleFrameLines();

}  // namespace zx
