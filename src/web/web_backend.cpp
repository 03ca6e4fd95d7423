// The web backend: presents the screen model through the page link and
// decodes the page's inputs as terminal bytes.
#include "web/web_backend.h"

#include "text/cp437.h"

namespace zx {

void pageCells(const Screen& screen, PageCells& cells) {
  std::size_t i = 0;
  for (int r = 1; r <= kRows; ++r) {
    for (const Cell& c : screen.row(r)) {
      cells[i++] = static_cast<std::uint32_t>(kCp437ToUnicode[c.ch]) | std::uint32_t{c.fg} << 16 |
                   std::uint32_t{c.bg} << 24;
    }
  }
}

void WebBackend::present(const Screen& screen) {
  pageCells(screen, cells_);
  page_.show(cells_, screen.cursor);
}

void WebBackend::decode(const std::string& bytes) {
  decoder_.feed(bytes, keys_);
  decoder_.flush(keys_);  // each input is whole: a lone ESC is Esc
  decoder_.endOfRead();
}

Key WebBackend::waitKey(const Screen& screen) {
  while (next_ == keys_.size()) {
    keys_.clear();
    next_ = 0;
    if (page_.takeInput(bytes_)) {
      decode(bytes_);
      continue;
    }
    present(screen);
    page_.awaitInput(bytes_);
    decode(bytes_);
  }
  return keys_[next_++];
}

}  // namespace zx
