// The whole program under libFuzzer: the input bytes become keys, and the
// program runs on the scripted console from the title screen until the keys
// run out or the exit path ends it. After every run the screen model must be
// intact and the run must have ended one of those two ways.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/fault.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zx::Screen screen;
  zx::ScriptedKeyboard keys(keysFromBytes(data, size));
  zx::Console console(screen, keys);
  zx::Session session(console);
  bool ended = false;
  try {
    zx::runProgram(session);
    ended = true;  // the exit path
  } catch (const zx::RunEnded& e) {
    ended = (e.reason == zx::RunEnded::Reason::KeysExhausted);
  }
  const zx::Cursor& c = screen.cursor;
  bool intact = c.row >= 1 && c.row <= zx::kRows && c.column >= 1 && c.column <= zx::kColumns &&
                screen.fg <= 31 && screen.bg <= 15;
  for (int r = 1; r <= zx::kRows; ++r) {
    for (const auto& cell : screen.row(r)) intact = intact && cell.fg <= 31 && cell.bg <= 15;
  }
  if (!ended || !intact) std::abort();
  return 0;
}
