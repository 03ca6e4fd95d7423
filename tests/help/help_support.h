// Helpers for the help tests: a keyboard that notes the screen each time the
// program waits for a key, so a walk through the ring can be read page by
// page afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"
#include "screen/scripted_keyboard.h"
#include "screen/screen.h"
#include "support/test_support.h"

namespace zx::test {

// What the user saw while a prompt waited for its key.
struct PageShot {
  Screen screen;
  int row = 0;  // the cursor, which stands at the end of the prompt
  int column = 0;
  std::string promptRow() const { return rstrip(screen.rowText(row)); }
  std::string row1() const { return rstrip(screen.rowText(1)); }
};

class RecordingKeyboard : public Backend {
 public:
  explicit RecordingKeyboard(std::string_view script) : keys_(ScriptedKeyboard::fromScript(script)) {}
  Key waitKey(const Screen& screen) override {
    shots.push_back(PageShot{screen, screen.cursor.row, screen.cursor.column});
    return keys_.waitKey(screen);
  }
  std::size_t remaining() const { return keys_.remaining(); }

  std::vector<PageShot> shots;

 private:
  ScriptedKeyboard keys_;
};

// A console whose keyboard notes every page.
struct RecordingConsole {
  Screen screen;
  RecordingKeyboard keys;
  Console console{screen, keys};

  explicit RecordingConsole(std::string_view script) : keys(script) {}
  RecordingConsole(const RecordingConsole&) = delete;
  RecordingConsole& operator=(const RecordingConsole&) = delete;

  std::string row(int n) const { return rstrip(screen.rowText(n)); }
  std::string text() const { return screen.text(); }
};

}  // namespace zx::test
