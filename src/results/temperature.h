// Temperature conversion between Kelvin, Celsius, Fahrenheit and Rankine.
#pragma once

#include <string_view>

#include "analysis/refusal.h"
#include "screen/shown_lines.h"

namespace zx {

enum class TemperatureScale { Kelvin, Celsius, Fahrenheit, Rankine };

// A temperature in the four scales: the block's lines, or the refusal of a
// value below absolute zero (and no lines).
struct TemperatureBlock {
  Refused refusal;
  ShownLines lines;
};

// Reads the value at the start of the WHAT line and makes the four-value
// block, in the current colours. The caller prints it and ends the cycle.
TemperatureBlock convertTemperature(TemperatureScale scale, std::string_view inputLine);

}  // namespace zx
