// The web backend with a page that records what it is shown and hands out
// the inputs of a list: the keys that page inputs make, and when the grid is
// drawn.
#include "web/web_backend.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "numbers/fault.h"
#include "screen/console.h"

namespace zx {
namespace {

class ListPage : public PageLink {
 public:
  std::deque<std::string> ready;    // inputs the page has at once
  std::deque<std::string> arrives;  // inputs that come while the program waits
  int shows = 0;
  PageCells lastCells{};
  Cursor lastCursor{};

  void show(const PageCells& cells, const Cursor& cursor) override {
    ++shows;
    lastCells = cells;
    lastCursor = cursor;
  }
  bool takeInput(std::string& bytes) override {
    if (ready.empty()) return false;
    bytes = ready.front();
    ready.pop_front();
    return true;
  }
  void awaitInput(std::string& bytes) override {
    if (arrives.empty()) throw RunEnded{RunEnded::Reason::KeysExhausted};
    bytes = arrives.front();
    arrives.pop_front();
  }
};

TEST(WebBackend, PageInputsAreTheKeysATerminalWouldGive) {
  struct Case {
    std::string input;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"a", {"a"}},
      {"\r", {kEnterKey}},
      {"\x7f", {kBackspaceKey}},
      {"\x1b", {kEscKey}},  // Esc at once: an input is one whole key
      {"\t", {"\t"}},
      {"\x1b[Z", {specialKey(scan::ShiftTab)}},
      {"\x1b[A", {specialKey(scan::Up)}},
      {"\x1b[6~", {specialKey(scan::PageDown)}},
      {"\x1bOP", {specialKey(scan::F1)}},
      {"\x1b[24~", {specialKey(scan::F12)}},
      {"\x1bx", {specialKey(scan::alt('x'))}},
      {"\x01", {"\x01"}},
      {std::string(1, '\0'), {specialKey(scan::CtrlAt)}},
      {"\xc3\xa9", {"\x82"}},              // é is code page 437's 130
      {"\xe2\x82\xac", {kNoCharacterKey}},  // € is not in the code page
      {"12\rkm\r", {"1", "2", kEnterKey, "k", "m", kEnterKey}},  // a paste
  };
  for (const auto& c : cases) {
    ListPage page;
    page.arrives.push_back(c.input);
    WebBackend backend(page);
    Screen screen;
    std::vector<Key> keys;
    try {
      for (;;) keys.push_back(backend.waitKey(screen));
    } catch (const RunEnded&) {
    }
    EXPECT_EQ(keys, c.keys) << c.input;
  }
}

TEST(WebBackend, DrawsOnlyWhenNoInputIsLeft) {
  ListPage page;
  page.ready = {"a", "b"};
  page.arrives = {"c"};
  WebBackend backend(page);
  Screen screen;
  EXPECT_EQ(backend.waitKey(screen), "a");
  EXPECT_EQ(backend.waitKey(screen), "b");
  EXPECT_EQ(page.shows, 0);
  EXPECT_EQ(backend.waitKey(screen), "c");
  EXPECT_EQ(page.shows, 1);
}

TEST(WebBackend, CellsCarryTheCharacterAndItsColours) {
  ListPage page;
  page.arrives = {"x"};
  WebBackend backend(page);
  Screen screen;
  Console console(screen, backend);
  console.locate(2, 3, false);
  console.setColour(kBrightWhite + kBlink, kLightCyan);
  console.write("\xc9");  // ╔
  console.waitKey();
  EXPECT_EQ(page.lastCells[80 + 2], 0x2554u | (31u << 16) | (11u << 24));
  EXPECT_EQ(page.lastCells[0], static_cast<std::uint32_t>(' ') | (14u << 16) | (1u << 24));
  EXPECT_EQ(page.lastCursor.row, 2);
  EXPECT_EQ(page.lastCursor.column, 4);
  EXPECT_FALSE(page.lastCursor.visible);
}

}  // namespace
}  // namespace zx
