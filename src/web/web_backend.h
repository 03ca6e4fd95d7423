// The web backend: the screen model presented in a web page, and keys from
// the page's keyboard.
//
// The page is on the far side of a small link (`PageLink`): the backend
// hands it the grid as 2,000 cells of a word each and the cursor, and takes
// from it the bytes of each key or paste, written as a terminal sends them
// (a character in UTF-8, "\x1b[A" for Up, "\x1bOP" for F1, ESC and a letter
// for Alt and that letter, 0x01 for Ctrl-A). The terminal backend's own key
// decoder turns those bytes into keys, so every key means the same in the
// page as in a terminal. A key is one complete input: an ESC on its own is
// Esc at once, with no wait for the rest of a sequence.
//
// As in the terminal, the screen is presented when the program waits for a
// key and every input the page has is handed out: a pasted block is drawn
// once. While the page has no input the wait is the page's: nothing runs
// until the next key event.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keys/key_decoder.h"
#include "screen/backend.h"
#include "screen/screen.h"

namespace zx {

// One cell as the page draws it: the Unicode character of its code-page-437
// character in the low 16 bits, the foreground (0-15, 16-31 blinking) in
// bits 16-23, the background in bits 24-31.
using PageCells = std::array<std::uint32_t, kRows * kColumns>;

// What the backend needs of the page.
class PageLink {
 public:
  virtual ~PageLink() = default;
  // Draws the grid, row by row from the top left, and the cursor.
  virtual void show(const PageCells& cells, const Cursor& cursor) = 0;
  // The bytes of the next key or paste, when the page has one; false when
  // it has none.
  virtual bool takeInput(std::string& bytes) = 0;
  // Waits for the next key or paste and gives its bytes.
  virtual void awaitInput(std::string& bytes) = 0;
};

// The cells of a screen as the page draws them.
void pageCells(const Screen& screen, PageCells& cells);

class WebBackend : public Backend {
 public:
  explicit WebBackend(PageLink& page) : page_(page) {}

  Key waitKey(const Screen& screen) override;
  // Draws the screen as it stands.
  void present(const Screen& screen);

 private:
  void decode(const std::string& bytes);

  PageLink& page_;
  KeyDecoder decoder_;
  std::vector<Key> keys_;  // decoded and not yet handed out, from next_
  std::size_t next_ = 0;
  std::string bytes_;
  PageCells cells_{};
};

}  // namespace zx
