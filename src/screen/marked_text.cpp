// Printing coloured texts written with colour markers.
#include "screen/marked_text.h"

#include "numbers/fault.h"

namespace zx {

namespace {

constexpr char kMarker = '@';

// One piece of a marked text: the colour change in front of it (none when
// `colour` is negative) and its characters.
struct Piece {
  int colour;
  std::string_view text;
};

// The next piece of `rest`, taken off its front.
Piece nextPiece(std::string_view& rest) {
  Piece piece{-1, {}};
  if (rest.size() >= 2 && rest[0] == kMarker) {
    piece.colour = markedColour(rest[1]);
    rest.remove_prefix(2);
  }
  const std::size_t end = rest.find(kMarker);
  piece.text = rest.substr(0, end);
  rest.remove_prefix(piece.text.size());
  return piece;
}

}  // namespace

int markedColour(char letter) {
  if (letter >= '0' && letter <= '9') return letter - '0';
  if (letter >= 'A' && letter <= 'F') return letter - 'A' + 10;
  if (letter >= 'a' && letter <= 'f') return letter - 'a' + 10 + kBlink;
  throw Fault("no colour for a marker letter");
}

void printMarked(Console& console, std::string_view marked, Ending ending) {
  // The ending goes with the last piece that has characters.
  std::size_t lastText = marked.size();
  for (std::string_view rest = marked; !rest.empty();) {
    const std::size_t at = marked.size() - rest.size();
    if (!nextPiece(rest).text.empty()) lastText = at;
  }
  if (lastText == marked.size()) {
    console.print("", ending);
  }
  for (std::string_view rest = marked; !rest.empty();) {
    const bool last = marked.size() - rest.size() == lastText;
    const Piece piece = nextPiece(rest);
    if (piece.colour >= 0) console.setColour(piece.colour);
    if (!piece.text.empty()) console.print(piece.text, last ? ending : Ending::None);
  }
}

Text unmarked(std::string_view marked) {
  Text out;
  for (std::string_view rest = marked; !rest.empty();) out += nextPiece(rest).text;
  return out;
}

}  // namespace zx
