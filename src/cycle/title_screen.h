// The title screen printed at start-up.
#pragma once

namespace zx {

class Console;

// The framed title lines, the keyword summary with its keys in bright
// white, and an empty line, from the cursor's row on.
void showTitleScreen(Console& console);

}  // namespace zx
