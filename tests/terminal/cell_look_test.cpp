// The count of a row that tells the painter whether a clear pays: what it
// counts, and the same at every width the processor can count at.
#include "terminal/cell_look.h"

#include <gtest/gtest.h>

#include <random>

namespace zx {
namespace {

std::vector<CountLanes> lanesHere() {
  std::vector<CountLanes> all;
  for (CountLanes lanes : {CountLanes::One, CountLanes::Four, CountLanes::Eight}) {
    if (lanes <= widestCountLanes()) all.push_back(lanes);
  }
  return all;
}

ScreenRow filled(const Cell& cell) {
  ScreenRow row;
  row.fill(cell);
  return row;
}

constexpr std::uint32_t kBlueBlank = std::uint32_t{1} << 16;  // the look of a blank on blue

TEST(CellLook, ABalanceIsTheBlanksAClearLeavesLessTheCellsRightAlready) {
  const ScreenRow text = filled(Cell{'x', 14, 1});
  const ScreenRow blank = filled(Cell{' ', 14, 1});
  ScreenRow half = text;
  for (std::size_t c = 40; c < kColumns; ++c) half[c] = Cell{' ', 14, 1};
  ScreenRow otherBlanks = filled(Cell{' ', 7, 1});  // other foregrounds and the character 0 look the same
  for (std::size_t c = 0; c < kColumns; c += 3) otherBlanks[c] = Cell{'\0', 3, 9};
  const ScreenRow onRed = filled(Cell{' ', 14, 4});
  ScreenRow unknown = blank;
  unknown[5].spare = 1;  // a cell whose look the terminal does not know
  struct Case {
    const ScreenRow* want;
    const ScreenRow* have;
    int balance;
  };
  for (const Case& c : {Case{&blank, &text, 80}, Case{&text, &text, -80}, Case{&text, &blank, 0},
                        Case{&blank, &blank, 0}, Case{&blank, &otherBlanks, 0}, Case{&half, &text, 40 - 40},
                        Case{&half, &blank, 40 - 40}, Case{&onRed, &blank, 0}, Case{&blank, &onRed, 80},
                        Case{&blank, &unknown, 1}}) {
    for (CountLanes lanes : lanesHere()) {
      EXPECT_EQ(clearBalance(*c.want, *c.have, kBlueBlank, lanes), c.balance) << static_cast<int>(lanes);
    }
  }
}

TEST(CellLook, EveryWidthCountsAsOneCellAtATime) {
  // Rows of blanks and a few characters in a few colours, against each
  // other: the look's every rule comes up.
  std::mt19937 random(24);
  const auto cell = [&] {
    const unsigned pick = random();
    const unsigned char ch = "  \0\0xyx "[pick % 8];
    return Cell{ch, static_cast<std::uint8_t>(pick >> 3 & 3 ? 14 : pick >> 5 & 31),
                static_cast<std::uint8_t>(pick >> 10 & 1 ? 1 : pick >> 11 & 15), static_cast<std::uint8_t>(pick >> 15 & 15 ? 0 : 1)};
  };
  for (int k = 0; k < 2000; ++k) {
    ScreenRow want, have;
    for (std::size_t c = 0; c < kColumns; ++c) want[c] = cell(), have[c] = cell();
    if (k % 3 == 0) have = want, have[random() % kColumns] = cell();
    const std::uint32_t look = (random() % 8) << 16;
    int balance = 0;
    for (std::size_t c = 0; c < kColumns; ++c) {
      balance += showsBlank(cellWord(want[c]), look) - !looksDifferent(cellWord(want[c]), cellWord(have[c]));
    }
    for (CountLanes lanes : lanesHere()) EXPECT_EQ(clearBalance(want, have, look, lanes), balance) << k;
  }
}

}  // namespace
}  // namespace zx
