// Temperature conversion: a value typed in Kelvin, Celsius, Fahrenheit or
// Rankine shown in all four scales, or refused below absolute zero.
//
// Temperatures are scale offsets, not factors, so they stay outside the unit
// catalogue. The four values and the absolute-zero flag live only for one
// call: nothing carries over into the next conversion.
#include "results/temperature.h"

#include <algorithm>

#include "numbers/fault.h"
#include "numbers/number_text.h"

namespace zx {
namespace {

constexpr double kKelvinMinusCelsius = 273.15;
constexpr double kDegreesPerKelvin = 1.8;
constexpr double kFahrenheitAtZeroCelsius = 32;
constexpr double kAbsoluteZeroCelsius = -273.15;
constexpr double kAbsoluteZeroFahrenheit = -459.67;

constexpr std::string_view kSignedPicture = "+################,.####";
constexpr std::string_view kUnsignedPicture = "################,.####";

constexpr std::string_view kFirstLead = "A TEMPERATURE of  ";
constexpr std::string_view kLead = "                 =";
constexpr std::string_view kKelvinLastLead = "                  ";  // no "=", the values stay in their columns

constexpr std::string_view kCelsiusName = " °C, (degree(s) CELSIUS)"_cp;
constexpr std::string_view kFahrenheitName = " °F, (degree(s) FAHRENHEIT)"_cp;
constexpr std::string_view kKelvinName = " KELVIN(s)";
constexpr std::string_view kRankineName = " RANKINE(s)";
constexpr std::string_view kNotExact = "±"_cp;

struct Temperatures {
  double kelvin = 0;
  double celsius = 0;
  double fahrenheit = 0;
  double rankine = 0;
};

double absoluteZero(TemperatureScale scale) {
  switch (scale) {
    case TemperatureScale::Celsius: return kAbsoluteZeroCelsius;
    case TemperatureScale::Fahrenheit: return kAbsoluteZeroFahrenheit;
    case TemperatureScale::Kelvin:
    case TemperatureScale::Rankine: break;
  }
  return 0;
}

// The three other scales, each computed from the one before it in the
// order of the typed scale; at exact absolute zero the values that must be
// exact replace the computed ones.
Temperatures computeScales(TemperatureScale scale, double v, bool absoluteZeroFlag) {
  Temperatures t;
  switch (scale) {
    case TemperatureScale::Kelvin:
      t.kelvin = v;
      t.celsius = t.kelvin - kKelvinMinusCelsius;
      t.fahrenheit = t.celsius * kDegreesPerKelvin + kFahrenheitAtZeroCelsius;
      t.rankine = t.kelvin * kDegreesPerKelvin;
      if (absoluteZeroFlag) {
        t.celsius = kAbsoluteZeroCelsius;
        t.fahrenheit = kAbsoluteZeroFahrenheit;
        t.rankine = 0;
      }
      break;
    case TemperatureScale::Celsius:
      t.celsius = v;
      t.fahrenheit = t.celsius * kDegreesPerKelvin + kFahrenheitAtZeroCelsius;
      t.kelvin = t.celsius + kKelvinMinusCelsius;
      t.rankine = t.kelvin * kDegreesPerKelvin;
      if (absoluteZeroFlag) {
        t.fahrenheit = kAbsoluteZeroFahrenheit;
        t.kelvin = 0;
        t.rankine = 0;
      }
      break;
    case TemperatureScale::Fahrenheit:
      t.fahrenheit = v;
      t.celsius = (t.fahrenheit - kFahrenheitAtZeroCelsius) / kDegreesPerKelvin;
      t.kelvin = t.celsius + kKelvinMinusCelsius;
      t.rankine = t.kelvin * kDegreesPerKelvin;
      if (absoluteZeroFlag) {
        t.celsius = kAbsoluteZeroCelsius;
        t.kelvin = 0;
        t.rankine = 0;
      }
      break;
    case TemperatureScale::Rankine:
      t.rankine = v;
      t.celsius = t.rankine / kDegreesPerKelvin - kKelvinMinusCelsius;
      t.fahrenheit = t.celsius * kDegreesPerKelvin + kFahrenheitAtZeroCelsius;
      t.kelvin = t.celsius + kKelvinMinusCelsius;
      if (absoluteZeroFlag) t.kelvin = 0;
      break;
  }
  // A value beyond the range of a double is the overflow fault, before any
  // line of the block is printed.
  checkedValue(t.kelvin);
  checkedValue(t.celsius);
  checkedValue(t.fahrenheit);
  checkedValue(t.rankine);
  return t;
}

// The typed value and computed Kelvin and Rankine values: unsigned when 0.
Text zeroUnsigned(double value) { return fixedText(value, value == 0 ? kUnsignedPicture : kSignedPicture); }
// Computed Celsius and Fahrenheit values always show their sign.
Text alwaysSigned(double value) { return fixedText(value, kSignedPicture); }

Refusal belowAbsoluteZero() {
  return Refusal{RefusalKind::BelowAbsoluteZero,
                 {Text("BELOW ABSOLUTE 0, (i.e., Which is  -273.15 °C, exactly),"_cp),
                  Text("                  (                -459.67 °F, exactly),"_cp),
                  Text("                  (                 0       Kelvin)."),
                  Text("                  (                 0       Rankine).")}};
}

// The block: the typed value's line, then a line for each of the three
// other scales (the computed values marked as not exact unless the typed
// one is absolute zero). Each line is one piece, put together in the block.
ShownLines blockLines(TemperatureScale scale, const Temperatures& t, bool absoluteZeroFlag) {
  const std::string_view mark = absoluteZeroFlag ? "" : kNotExact;
  ShownLines lines;
  lines.reserve(5 * 72, 5);
  const auto celsius = [&](std::string_view end) {
    lines.line({kLead, alwaysSigned(t.celsius), mark, kCelsiusName, end});
  };
  const auto fahrenheit = [&](std::string_view end) {
    lines.line({kLead, alwaysSigned(t.fahrenheit), mark, kFahrenheitName, end});
  };
  const auto kelvin = [&](std::string_view end) {
    lines.line({kLead, zeroUnsigned(t.kelvin), mark, kKelvinName, end});
  };
  switch (scale) {
    case TemperatureScale::Kelvin:
      lines.line({kFirstLead, zeroUnsigned(t.kelvin), " ", kKelvinName, ":"});
      celsius(",");
      fahrenheit(",");
      lines.line({kKelvinLastLead, zeroUnsigned(t.rankine), mark, kRankineName, "."});
      break;
    case TemperatureScale::Celsius:
      lines.line({kFirstLead, zeroUnsigned(t.celsius), kCelsiusName, ":"});
      fahrenheit(",");
      kelvin(",");
      lines.line({kLead, zeroUnsigned(t.rankine), mark, kRankineName, "."});
      break;
    case TemperatureScale::Fahrenheit:
      lines.line({kFirstLead, zeroUnsigned(t.fahrenheit), kFahrenheitName, ":"});
      celsius(",");
      kelvin(",");
      lines.line({kLead, zeroUnsigned(t.rankine), mark, kRankineName, "."});
      break;
    case TemperatureScale::Rankine:
      lines.line({kFirstLead, zeroUnsigned(t.rankine), " ", kRankineName, ":"});
      celsius(",");
      fahrenheit(",");
      kelvin(".");
      break;
  }
  if (absoluteZeroFlag) lines.line({blanks(32), "THIS IS ABSOLUTE `0'"});
  return lines;
}

}  // namespace

ScaleValue temperatureIn(TemperatureScale typed, std::string_view inputLine, TemperatureScale wanted) {
  const double v = textNumber(inputLine);
  const Temperatures t = computeScales(typed, v, v == absoluteZero(typed));
  // The block's lines: the typed scale first, then the others in the order
  // of its layout.
  using S = TemperatureScale;
  static constexpr S kOrder[4][4] = {
      {S::Kelvin, S::Celsius, S::Fahrenheit, S::Rankine},
      {S::Celsius, S::Fahrenheit, S::Kelvin, S::Rankine},
      {S::Fahrenheit, S::Celsius, S::Kelvin, S::Rankine},
      {S::Rankine, S::Celsius, S::Fahrenheit, S::Kelvin},
  };
  const S* order = kOrder[static_cast<int>(typed)];
  const std::size_t line = static_cast<std::size_t>(std::find(order, order + 4, wanted) - order);
  switch (wanted) {
    case S::Kelvin: return {t.kelvin, line};
    case S::Celsius: return {t.celsius, line};
    case S::Fahrenheit: return {t.fahrenheit, line};
    case S::Rankine: break;
  }
  return {t.rankine, line};
}

TemperatureBlock convertTemperature(TemperatureScale scale, std::string_view inputLine) {
  const double v = checkedNormal(textNumber(inputLine));
  const double limit = absoluteZero(scale);
  if (v < limit) return TemperatureBlock{belowAbsoluteZero(), {}};
  const bool absoluteZeroFlag = v == limit;
  return TemperatureBlock{std::nullopt, blockLines(scale, computeScales(scale, v, absoluteZeroFlag), absoluteZeroFlag)};
}

}  // namespace zx
