// What the line editor offers beside editing a line: the lines entered
// earlier at the same prompt (Up and Down), and the words Tab completes.
//
// Both belong to whoever asks for the line: the cycle keeps one history for
// each prompt and hands the editor its unit names through `WordSource`, so
// the console needs to know nothing of the catalogue.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "text/cp437.h"

namespace zx {

// The lines entered at one prompt, newest first. A line the same as the
// newest is kept once, an empty line not at all, and only the newest
// kMaxLines are kept.
class LineHistory {
 public:
  static constexpr std::size_t kMaxLines = 100;

  void add(std::string_view line);
  std::size_t size() const { return size_; }
  // The line `back` entries before the newest (0 the newest).
  const Text& line(std::size_t back) const { return lines_[(newest_ + kMaxLines - back) % kMaxLines]; }

 private:
  // A ring: the newest line at newest_, the older ones before it. A line
  // added when the ring is full takes the place and the room of the oldest,
  // so a long run of lines allocates no more once the ring has come round.
  std::array<Text, kMaxLines> lines_;
  std::size_t newest_ = kMaxLines - 1;
  std::size_t size_ = 0;
};

// The words Tab completes to.
class WordSource {
 public:
  virtual ~WordSource() = default;
  // Appends the words that begin with `start` (ignoring case) to `words`, in
  // the order Tab steps through them, each once.
  virtual void wordsBeginning(std::string_view start, std::vector<std::string_view>& words) const = 0;
};

// What one prompt's line editor may use; either may be left out.
struct LineAids {
  LineHistory* history = nullptr;
  const WordSource* words = nullptr;
};

}  // namespace zx
