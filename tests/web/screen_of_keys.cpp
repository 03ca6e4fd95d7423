// The screen the program shows after a key script, as JSON, for the browser
// tests to hold the page against: the program on the scripted keyboard (the
// keys of the script's readable form, see ScriptedKeyboard), run until the
// keys run out or the exit path has run, then
//   {"rows": [25 texts], "colours": [25 codes], "backgrounds": [25 codes],
//    "cursor": {...}, "ended": true|false}
// Colours are the screen fixtures' codes (a hex digit a cell, lower case
// when blinking); backgrounds a digit 0-7 a cell, as they show.
#include <cstdio>
#include <string>

#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "numbers/fault.h"
#include "screen/console.h"
#include "screen/scripted_keyboard.h"

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: zx_screen_of_keys KEY-SCRIPT\n", stderr);
    return 2;
  }
  zx::ScriptedKeyboard keys = zx::ScriptedKeyboard::fromScript(argv[1]);
  zx::Screen screen;
  zx::Console console(screen, keys);
  zx::Session session(console);
  bool ended = true;
  try {
    zx::runProgram(session);
  } catch (const zx::RunEnded&) {
    ended = false;
  }
  std::string rows, colours, backgrounds;
  for (int r = 1; r <= zx::kRows; ++r) {
    const char* comma = r > 1 ? "," : "";
    rows += comma + quoted(screen.rowText(r));
    colours += comma + quoted(screen.rowColours(r));
    std::string bg;
    for (int c = 1; c <= zx::kColumns; ++c) bg += static_cast<char>('0' + (screen.cell(r, c).bg & 7));
    backgrounds += comma + quoted(bg);
  }
  const zx::Cursor& cursor = screen.cursor;
  std::printf(
      "{\"rows\":[%s],\"colours\":[%s],\"backgrounds\":[%s],"
      "\"cursor\":{\"row\":%d,\"column\":%d,\"visible\":%s,\"startLine\":%d,\"stopLine\":%d},\"ended\":%s}\n",
      rows.c_str(), colours.c_str(), backgrounds.c_str(), cursor.row, cursor.column, cursor.visible ? "true" : "false",
      cursor.startLine, cursor.stopLine, ended ? "true" : "false");
  return 0;
}
