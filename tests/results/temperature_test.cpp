// Temperature lines and the blocks they print.
#include "results/temperature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/fault.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::TestConsole;
using Scale = TemperatureScale;
using Lines = std::vector<std::string>;

// A value as it stands in the signed field (23 columns) or the unsigned one
// (22 columns): right-aligned.
std::string S(const std::string& v) { return std::string(23 - v.size(), ' ') + v; }
std::string U(const std::string& v) { return std::string(22 - v.size(), ' ') + v; }

const std::string kFirst = "A TEMPERATURE of  ";
const std::string kLead = "                 =";
const std::string k18 = "                  ";
const std::string kAbsolute = "                                THIS IS ABSOLUTE `0'";

const Lines kRefusal = {
    "BELOW ABSOLUTE 0, (i.e., Which is  -273.15 °C, exactly),",
    "                  (                -459.67 °F, exactly),",
    "                  (                 0       Kelvin).",
    "                  (                 0       Rankine).",
};

// The rows printed from row 1 down to the first empty one.
Lines printedBlock(const TestConsole& t) {
  Lines out;
  for (int r = 1; r <= 24 && !t.row(r).empty(); ++r) out.push_back(t.row(r));
  return out;
}

// The block printed on the console as the cycle prints it: the refusal's
// lines or the block's.
void show(TestConsole& t, Scale scale, const char* line) {
  const TemperatureBlock block = convertTemperature(scale, line);
  if (block.refusal) {
    EXPECT_EQ(block.lines.size(), 0u);
    for (const Text& refused : block.refusal->lines) t.console.print(refused);
  } else {
    printLines(t.console, block.lines);
  }
}

Lines convert(Scale scale, const char* line) {
  TestConsole t;
  show(t, scale, line);
  return printedBlock(t);
}

TEST(Temperature, TypedLinesAndTheirBlocks) {
  // clang-format off
  const struct {
    Scale scale;
    const char* line;
    Lines block;
  } cases[] = {
      {Scale::Kelvin, "300 K",
       {kFirst + S("+300.0000") + "  KELVIN(s):",
        kLead + S("+26.8500") + "± °C, (degree(s) CELSIUS),",
        kLead + S("+80.3300") + "± °F, (degree(s) FAHRENHEIT),",
        k18 + S("+540.0000") + "± RANKINE(s)."}},
      {Scale::Celsius, "100 C",
       {kFirst + S("+100.0000") + " °C, (degree(s) CELSIUS):",
        kLead + S("+212.0000") + "± °F, (degree(s) FAHRENHEIT),",
        kLead + S("+373.1500") + "± KELVIN(s),",
        kLead + S("+671.6700") + "± RANKINE(s)."}},
      {Scale::Fahrenheit, "-40 F",
       {kFirst + S("-40.0000") + " °F, (degree(s) FAHRENHEIT):",
        kLead + S("-40.0000") + "± °C, (degree(s) CELSIUS),",
        kLead + S("+233.1500") + "± KELVIN(s),",
        kLead + S("+419.6700") + "± RANKINE(s)."}},
      {Scale::Rankine, "1000 R",
       {kFirst + S("+1,000.0000") + "  RANKINE(s):",
        kLead + S("+282.4056") + "± °C, (degree(s) CELSIUS),",
        kLead + S("+540.3300") + "± °F, (degree(s) FAHRENHEIT),",
        kLead + S("+555.5556") + "± KELVIN(s)."}},
      // Computed zeros: a Celsius zero keeps its sign, a typed zero has none.
      {Scale::Kelvin, "273.15 K",
       {kFirst + S("+273.1500") + "  KELVIN(s):",
        kLead + S("+0.0000") + "± °C, (degree(s) CELSIUS),",
        kLead + S("+32.0000") + "± °F, (degree(s) FAHRENHEIT),",
        k18 + S("+491.6700") + "± RANKINE(s)."}},
      {Scale::Celsius, "0 C",
       {kFirst + U("0.0000") + " °C, (degree(s) CELSIUS):",
        kLead + S("+32.0000") + "± °F, (degree(s) FAHRENHEIT),",
        kLead + S("+273.1500") + "± KELVIN(s),",
        kLead + S("+491.6700") + "± RANKINE(s)."}},
      {Scale::Rankine, "491.67 R",
       {kFirst + S("+491.6700") + "  RANKINE(s):",
        kLead + S("+0.0000") + "± °C, (degree(s) CELSIUS),",
        kLead + S("+32.0000") + "± °F, (degree(s) FAHRENHEIT),",
        kLead + S("+273.1500") + "± KELVIN(s)."}},
      // A line that does not begin with a number is a temperature of 0.
      {Scale::Celsius, "CELSIUS",
       {kFirst + U("0.0000") + " °C, (degree(s) CELSIUS):",
        kLead + S("+32.0000") + "± °F, (degree(s) FAHRENHEIT),",
        kLead + S("+273.1500") + "± KELVIN(s),",
        kLead + S("+491.6700") + "± RANKINE(s)."}},
      // Exact absolute zero in each scale: exact values, no mark, the remark.
      {Scale::Kelvin, "0 K",
       {kFirst + U("0.0000") + "  KELVIN(s):",
        kLead + S("-273.1500") + " °C, (degree(s) CELSIUS),",
        kLead + S("-459.6700") + " °F, (degree(s) FAHRENHEIT),",
        k18 + U("0.0000") + " RANKINE(s).",
        kAbsolute}},
      {Scale::Celsius, "-273.15 C",
       {kFirst + S("-273.1500") + " °C, (degree(s) CELSIUS):",
        kLead + S("-459.6700") + " °F, (degree(s) FAHRENHEIT),",
        kLead + U("0.0000") + " KELVIN(s),",
        kLead + U("0.0000") + " RANKINE(s).",
        kAbsolute}},
      {Scale::Fahrenheit, "-459.67 F",
       {kFirst + S("-459.6700") + " °F, (degree(s) FAHRENHEIT):",
        kLead + S("-273.1500") + " °C, (degree(s) CELSIUS),",
        kLead + U("0.0000") + " KELVIN(s),",
        kLead + U("0.0000") + " RANKINE(s).",
        kAbsolute}},
      {Scale::Rankine, "0 R",
       {kFirst + U("0.0000") + "  RANKINE(s):",
        kLead + S("-273.1500") + " °C, (degree(s) CELSIUS),",
        kLead + S("-459.6700") + " °F, (degree(s) FAHRENHEIT),",
        kLead + U("0.0000") + " KELVIN(s).",
        kAbsolute}},
      // Just below absolute zero: the refusal alone.
      {Scale::Celsius, "-273.16 C", kRefusal},
      {Scale::Fahrenheit, "-459.68 F", kRefusal},
      {Scale::Kelvin, "-0.01 K", kRefusal},
      {Scale::Rankine, "-1 R", kRefusal},
      // The widest value that fits, and values too wide for the pictures.
      {Scale::Kelvin, "9999999999999 K",
       {kFirst + "+9,999,999,999,999.0000" + "  KELVIN(s):",
        // A double holds this difference only to about 0.002.
        kLead + "+9,999,999,999,725.8496" + "± °C, (degree(s) CELSIUS),",
        kLead + "% 17999999999538.5" + "± °F, (degree(s) FAHRENHEIT),",
        k18 + "% 17999999999998.2" + "± RANKINE(s)."}},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(convert(c.scale, c.line), c.block) << c.line;
  }
}

TEST(Temperature, ValuesTooWideForThePicturesShowTheOverflowMark) {
  const Lines block = convert(Scale::Celsius, "1D20 C");
  const Lines expected = {
      kFirst + "% 1D+20" + " °C, (degree(s) CELSIUS):",
      kLead + "% 1.8D+20" + "± °F, (degree(s) FAHRENHEIT),",
      kLead + "% 1D+20" + "± KELVIN(s),",
      kLead + "% 1.8D+20" + "± RANKINE(s).",
  };
  EXPECT_EQ(block, expected);
}

TEST(Temperature, AValueBeyondTheDoubleRangeIsTheOverflowFault) {
  EXPECT_THROW(convertTemperature(Scale::Celsius, "1D308 C"), Fault);
  EXPECT_THROW(convertTemperature(Scale::Kelvin, "1D400 K"), Fault);
}

// A temperature too small for a double's fifteen digits is the same fault as
// a quantity that small; exactly 0 is a temperature like any other.
TEST(Temperature, AValueTooSmallForTheDoubleRangeIsTheFault) {
  EXPECT_THROW(convertTemperature(Scale::Celsius, "1E-310 C"), Fault);
  EXPECT_THROW(convertTemperature(Scale::Fahrenheit, "-4D-320 F"), Fault);
  EXPECT_NO_THROW(convertTemperature(Scale::Celsius, "0 C"));
  EXPECT_NO_THROW(convertTemperature(Scale::Kelvin, "1D-300 K"));
}

TEST(Temperature, AbsoluteZeroDoesNotCarryIntoTheNextConversion) {
  TestConsole t;
  show(t, Scale::Kelvin, "0 K");
  show(t, Scale::Celsius, "100 C");
  const Lines all = printedBlock(t);
  ASSERT_EQ(all.size(), 9u);
  EXPECT_EQ(all[4], kAbsolute);
  const Lines second(all.begin() + 5, all.end());
  const Lines expected = {
      kFirst + S("+100.0000") + " °C, (degree(s) CELSIUS):",
      kLead + S("+212.0000") + "± °F, (degree(s) FAHRENHEIT),",
      kLead + S("+373.1500") + "± KELVIN(s),",
      kLead + S("+671.6700") + "± RANKINE(s).",
  };
  EXPECT_EQ(second, expected);
  EXPECT_EQ(t.screen.cursor.row, 10);
  EXPECT_EQ(t.screen.cursor.column, 1);
}

}  // namespace
}  // namespace zx
