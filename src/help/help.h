// The ring of fifteen help pages and the closing screen.
#pragma once

#include "catalogue/catalogue.h"

namespace zx {

class Console;

enum class HelpSubject { Description = 1, Units = 2, Prefixes = 3, Illustrations = 4, Definitions = 5 };

// Shows the ring from the subject's first page until a key other than Enter
// leaves it, moves the cursor by the leaving rule of that page, and returns.
// The caller sets the cycle-completed mark and clears the exact flag.
void showHelp(Console& console, const UnitCatalogue& catalogue, HelpSubject subject);

// The closing screen: clears the screen and prints its 19 lines.
void showClosingScreen(Console& console);

}  // namespace zx
