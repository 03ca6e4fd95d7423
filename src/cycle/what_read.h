// Pieces of the CONVERT WHAT? analysis that tests and the TO stage share.
#pragma once

#include <string_view>

#include "screen/console.h"

namespace zx {

// Keeps the characters of `allowed` before the first blank; the blank and
// everything after it pass unchanged; other characters are dropped. The
// text is filtered in place: a caller that hands it over makes no copy.
Text filterNumberPart(Text text, std::string_view allowed);

// The input-error help printed over the refused WHAT line.
void showInputErrorHelp(Console& console, const Text& text);

}  // namespace zx
