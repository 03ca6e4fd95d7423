// The whole program under libFuzzer: the input bytes become keys, and the
// program runs on the scripted console from the title screen until the keys
// run out or the exit path ends it. After every run the screen model must be
// intact and the run must have ended one of those two ways; a run that took
// the exit path must leave exactly the closing screen on the display.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/fault.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "help/help.h"

namespace {

// Byte to key: a few bytes stand for the keys a user presses most besides
// characters, so short inputs reach every prompt and the help ring.
std::vector<zx::Key> keysFromBytes(const std::uint8_t* data, std::size_t size) {
  std::vector<zx::Key> keys;
  keys.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t b = data[i];
    switch (b) {
      case 0x0A:
      case 0x0D: keys.push_back(zx::kEnterKey); break;
      case 0x1B: keys.push_back(zx::kEscKey); break;
      case 0x7F: keys.push_back(zx::kBackspaceKey); break;
      case 0x00:
        if (i + 1 < size) {
          keys.push_back(zx::specialKey(data[++i]));
        } else {
          keys.push_back(zx::Key(1, '\0'));
        }
        break;
      default: keys.push_back(zx::Key(1, static_cast<char>(b)));
    }
  }
  return keys;
}

// The screen the exit path leaves: the closing screen in the run's colours.
zx::Screen closingScreen() {
  zx::Screen screen;
  zx::ScriptedKeyboard noKeys;
  zx::Console console(screen, noKeys);
  console.setColour(14, 1);
  console.clearScreen();
  zx::showClosingScreen(console);
  return screen;
}

bool sameCells(const zx::Screen& a, const zx::Screen& b) {
  for (int r = 1; r <= zx::kRows; ++r) {
    for (int c = 1; c <= zx::kColumns; ++c) {
      if (!(a.cell(r, c) == b.cell(r, c))) return false;
    }
  }
  return true;
}

// 25 rows of 80 cells are the model's shape; what can go wrong is the
// cursor leaving the grid and colours outside the PC's ranges.
bool intact(const zx::Screen& screen) {
  const zx::Cursor& c = screen.cursor;
  bool ok = c.row >= 1 && c.row <= zx::kRows && c.column >= 1 && c.column <= zx::kColumns && c.startLine >= 0 &&
            c.startLine <= 31 && c.stopLine >= 0 && c.stopLine <= 31 && screen.fg <= 31 && screen.bg <= 15;
  for (int r = 1; r <= zx::kRows; ++r) {
    for (int col = 1; col <= zx::kColumns; ++col) {
      const zx::Cell& cell = screen.cell(r, col);
      ok = ok && cell.fg <= 31 && cell.bg <= 15;
    }
  }
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zx::Screen kClosing = closingScreen();

  zx::Screen screen;
  zx::ScriptedKeyboard keys(keysFromBytes(data, size));
  zx::Console console(screen, keys);
  zx::Session session(console);
  bool exited = false;
  bool ended = false;
  try {
    zx::runProgram(session);
    exited = ended = true;  // the exit path
  } catch (const zx::RunEnded& e) {
    ended = (e.reason == zx::RunEnded::Reason::KeysExhausted);
  }
  if (!ended || !intact(screen)) std::abort();
  if (exited && !sameCells(screen, kClosing)) std::abort();
  return 0;
}
