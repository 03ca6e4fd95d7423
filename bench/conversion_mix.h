// The fixed mix of conversions the piped and script benchmarks send through
// the program and through GNU units: quantities and targets that mean the
// same to both programs.
#pragma once

#include <string>
#include <string_view>

namespace zx {

struct Conversion {
  std::string_view what;
  std::string_view to;
};

inline constexpr Conversion kMix[] = {
    {"62 miles per hour", "km per hour"},
    {"3.8 kilograms per foot^2", "pounds per inch^2"},
    {"8000 btu per hour", "watts"},
    {"5 feet", "inches"},
    {"100 acres", "hectares"},
    {"2 litres", "inch^3"},
    {"1 lightyear", "km"},
    {"26.2 miles", "km"},
    {"12 ounces", "grams"},
    {"(6*5) metres per second", "miles per hour"},
};

// The first `conversions` of the mix, over and over: each WHAT line,
// `between`, its TO line and a line feed.
inline std::string mixLines(int conversions, std::string_view between) {
  std::string s;
  for (int i = 0; i < conversions; ++i) {
    const Conversion& c = kMix[static_cast<std::size_t>(i) % std::size(kMix)];
    s.append(c.what).append(between).append(c.to).append("\n");
  }
  return s;
}

}  // namespace zx
