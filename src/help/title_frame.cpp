// The framed lines the title screen and the closing screen share.
#include "help/title_frame.h"

#include "help/version.h"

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
  l[0] = Text("╔"_cp) + repeatChar("═"_cp, 30) + Text(" ZEPHALUX (v ") + Text(kVersion) + Text(") ") +
         repeatChar("═"_cp, 29) + Text("╗"_cp);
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

}  // namespace zx
