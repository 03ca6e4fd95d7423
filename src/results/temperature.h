// Temperature conversion between Kelvin, Celsius, Fahrenheit and Rankine.
#pragma once

#include <string_view>

namespace zx {

class Console;

enum class TemperatureScale { Kelvin, Celsius, Fahrenheit, Rankine };

// Reads the value at the start of the WHAT line, prints the four-value block
// (or the refusal below absolute zero). The caller ends the cycle.
void convertTemperature(Console& console, TemperatureScale scale, std::string_view inputLine);

}  // namespace zx
