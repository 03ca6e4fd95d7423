// Temperature conversion between Kelvin, Celsius, Fahrenheit and Rankine.
#pragma once

#include <cstddef>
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

// The value the block of a typed temperature at or above absolute zero
// shows for the scale `wanted` (exact where the block is exact at absolute
// zero), and which of the block's lines (from 0) shows it.
struct ScaleValue {
  double value;
  std::size_t line;
};
ScaleValue temperatureIn(TemperatureScale typed, std::string_view inputLine, TemperatureScale wanted);

}  // namespace zx
