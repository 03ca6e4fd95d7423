// The three one-key questions that settle an ambiguous unit name.
#pragma once

#include <optional>
#include <string_view>

namespace zx {

class Console;

// For the whole word FARADAY, GAMMA or CHAIN (ignoring case): asks which unit
// is meant and returns its catalogue name. Any other word: nothing, and
// nothing is shown.
std::optional<std::string_view> askWhichUnit(Console& console, std::string_view word);

}  // namespace zx
