// The title screen printed at start-up: the framed lines it shares with the
// closing screen, then the keyword summary as marked text (see marked_text.h).
#include "cycle/title_screen.h"

#include <array>

#include "screen/marked_text.h"
#include "help/title_frame.h"

namespace zx {

namespace {

constexpr std::array kSummary = {
    " AT `┌CONVERT... ? ┐'; for (HELP=?[#])║(EXIT)│(_)│(CS)║¢=|), see A)│B)│C) below"_cp,
    "   A) Type  @F ? 1@E for the program description screen..."_cp,
    "           @f?@E│@F? 2@E for a full listing of over 300 spell coded, distinct units..."_cp,
    "             @F? 3@E for a complete catalog of spell coded metric prefixes..."_cp,
    "             @F? 4@E for some illustrative examples..."_cp,
    "             @F? 5@E for definitions... ▐@F ? 6@E for disclaimer."_cp,
    "   B) EXIT= @F\\@E│@F/@E ║ Discretionary @f_@E UNDERLINE unit spec divider ║ Clear Screen @FCS@E"_cp,
    "   C) Type @F|@E for ¢ (100_US| =1US↨$ =1.344 Canadian│OtherCurrency, default rate)."_cp,
    ""_cp,
};

}  // namespace

void showTitleScreen(Console& c) {
  for (const Text& line : titleFrameLines()) c.print(line);
  for (std::string_view line : kSummary) printMarked(c, line);
}

}  // namespace zx
