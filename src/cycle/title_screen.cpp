// The title screen printed at start-up, and the framed lines it shares with
// the closing screen.
#include "cycle/title_screen.h"

#include "console/console.h"

namespace zx {

namespace {
// The frame's side. Kept as a named constant: clang 14 crashes when a local
// Text is initialised straight from a _cp literal.
constexpr std::string_view kFrameSide = "║"_cp;

// A line of 80 characters: "║", the text padded to 78 columns, "║".
Text framed(std::string_view inside) {
  Text line(kFrameSide);
  Text body(inside);
  body.resize(78, ' ');
  line += body;
  line += kFrameSide;
  return line;
}

// Built by a plain function rather than a lambda in the static's initialiser,
// which clang 14 also fails to compile.
std::array<Text, 5> makeTitleFrameLines() {
  std::array<Text, 5> l;
  l[0] = Text("╔"_cp) + repeatChar("═"_cp, 30) + Text(" ZEPHALUX (v 4.02) ") + repeatChar("═"_cp, 29) +
         Text("╗"_cp);
  l[1] = framed("  Zephalux converts units, temperatures and currencies. Free to use and share.");
  l[2] = framed("  The Zephalux project, by its own small team of developers.");
  l[3] = framed("");
  l[4] = Text("╚"_cp) + repeatChar("═"_cp, 78) + Text("╝"_cp);
  return l;
}
}  // namespace

const std::array<Text, 5>& titleFrameLines() {
  static const std::array<Text, 5> lines = makeTitleFrameLines();
  return lines;
}

void showTitleScreen(Console& c) {
  for (const Text& line : titleFrameLines()) c.print(line);
  c.print(" AT `┌CONVERT... ? ┐'; for (HELP=?[#])║(EXIT)│(_)│(CS)║¢=|), see A)│B)│C) below"_cp);

  c.write("   A) Type  ");
  c.setColour(15);
  c.write(" ? 1");
  c.setColour(14);
  c.print(" for the program description screen...");

  c.write("           ");
  c.setColour(31);
  c.write("?");
  c.setColour(14);
  c.write("│"_cp);
  c.setColour(15);
  c.write("? 2");
  c.setColour(14);
  c.print(" for a full listing of over 300 spell coded, distinct units...");

  c.write(blanks(13));
  c.setColour(15);
  c.write("? 3");
  c.setColour(14);
  c.print(" for a complete catalog of spell coded metric prefixes...");

  c.write(blanks(13));
  c.setColour(15);
  c.write("? 4");
  c.setColour(14);
  c.print(" for some illustrative examples...");

  c.write(blanks(13));
  c.setColour(15);
  c.write("? 5");
  c.setColour(14);
  c.write(" for definitions... ▐"_cp);
  c.setColour(15);
  c.write(" ? 6");
  c.setColour(14);
  c.print(" for disclaimer.");

  c.write("   B) EXIT= ");
  c.setColour(15);
  c.write("\\");
  c.setColour(14);
  c.write("│"_cp);
  c.setColour(15);
  c.write("/");
  c.setColour(14);
  c.write(" ║ Discretionary "_cp);
  c.setColour(31);
  c.write("_");
  c.setColour(14);
  c.write(" UNDERLINE unit spec divider ║ Clear Screen "_cp);
  c.setColour(15);
  c.print("CS");

  c.setColour(14);
  c.write("   C) Type ");
  c.setColour(15);
  c.write("|");
  c.setColour(14);
  c.write(" for ¢"_cp);
  c.print(" (100_US| =1US↨$ =1.344 Canadian│OtherCurrency, default rate)."_cp);
  c.print("");
}

}  // namespace zx
