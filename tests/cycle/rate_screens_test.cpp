// The exchange rate on the screen: the start-up dialog, the loading notice
// and the reminder texts.
#include "cycle/rate_screens.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalogue/exchange_rate.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::TestConsole;

// The row below the title screen. The hint and the confirmation go to rows
// 14 to 18 whatever this row is, over the end of the title.
constexpr int kDialogRow = 20;
const std::string kPrompt = "Input Exchange Rate│ENTER with no input =DEFAULT; 1 US_$ =";

// Runs the dialog from the dialog row with the given keys.
std::optional<double> runDialog(TestConsole& t) {
  t.console.locate(kDialogRow, 1);
  return askExchangeRate(t.console);
}

TEST(ExchangeRateDialog, EnterAloneGivesTheDefaultWithItsScreen) {
  TestConsole t("<Enter>");
  EXPECT_EQ(runDialog(t), kDefaultExchangeRate);

  // The key hint in blue on cyan across row 25.
  EXPECT_EQ(t.row(25), "  Overwrite New Exchange Rate│ ◄─┘ (with no input) for DEFAULT ║EXIT   / ◄──┘");
  EXPECT_EQ(t.colours(25), std::string(80, '1'));
  EXPECT_EQ(t.screen.cell(25, 1).bg, 11);
  EXPECT_EQ(t.screen.cell(25, 80).bg, 11);

  // The prompt ends in column 58; the default stands from column 59 in white.
  EXPECT_EQ(t.row(kDialogRow), kPrompt + "1.344  Other_Currency");
  EXPECT_EQ(t.colours(kDialogRow).substr(57, 8), "E77777EE");
  EXPECT_EQ(t.screen.cell(kDialogRow, 59).ch, '1');

  // The "? E" hint on row 14 with its key in bright white, a blank line, the
  // confirmation, the currency names and an empty line.
  EXPECT_EQ(t.row(14), "   D) Type ? E at any time, for a reminder of the selected Exchange rate.");
  EXPECT_EQ(t.colours(14).substr(10, 5), "EFFFE");
  EXPECT_EQ(t.row(15), "");
  EXPECT_EQ(t.row(16), "DEFAULT EXCHANGE RATE!  1 US_$ = 1.34400");
  EXPECT_EQ(t.row(17), " Canadian│OtherCurrency│OC ...");
  EXPECT_EQ(t.row(18), "");
  EXPECT_EQ(t.screen.cursor.row, 19);
  EXPECT_EQ(t.screen.cursor.column, 1);
  // Output continues in the normal colours.
  EXPECT_EQ(t.screen.fg, 14);
  EXPECT_EQ(t.screen.bg, 1);
}

TEST(ExchangeRateDialog, AnswersAndTheirConfirmations) {
  const struct {
    const char* keys;
    double rate;
    const char* confirmation;
  } cases[] = {
      {"1.5<Enter>", 1.5, "New EXCHANGE RATE will now be:  1 US_$ = 1.50000"},
      {"  .75  <Enter>", 0.75, "New EXCHANGE RATE will now be:  1 US_$ = 0.75000"},
      {"1.23456789<Enter>", 1.23456789, "New EXCHANGE RATE will now be:  1 US_$ = 1.23457"},
      {"abc<Enter>", kDefaultExchangeRate, "DEFAULT EXCHANGE RATE!  1 US_$ = 1.34400"},
      {"0<Enter>", kDefaultExchangeRate, "DEFAULT EXCHANGE RATE!  1 US_$ = 1.34400"},
      {"1D400<Enter>", kDefaultExchangeRate, "DEFAULT EXCHANGE RATE!  1 US_$ = 1.34400"},
      // A negative rate is taken as typed; the picture has no room for its sign.
      {"-2<Enter>", -2.0, "New EXCHANGE RATE will now be:  1 US_$ = %-2"},
  };
  for (const auto& c : cases) {
    TestConsole t(c.keys);
    EXPECT_EQ(runDialog(t), c.rate) << c.keys;
    EXPECT_EQ(t.row(16), c.confirmation) << c.keys;
    EXPECT_EQ(t.row(17), " Canadian│OtherCurrency│OC ...") << c.keys;
  }
}

TEST(ExchangeRateDialog, SlashOrBackslashEndsTheDialogWithoutARate) {
  for (const char* keys : {"/<Enter>", "\\<Enter>", "  /  <Enter>"}) {
    TestConsole t(keys);
    EXPECT_EQ(runDialog(t), std::nullopt) << keys;
    EXPECT_EQ(t.row(14), "") << keys;
    EXPECT_EQ(t.row(16), "") << keys;
  }
}

TEST(ExchangeRateDialog, ACommaAnswerIsAskedAgain) {
  TestConsole t("1,2<Enter>2<Enter>");
  EXPECT_EQ(runDialog(t), 2.0);
  EXPECT_EQ(t.row(kDialogRow), kPrompt + "1,244  Other_Currency");
  EXPECT_EQ(t.row(kDialogRow + 1), "Redo from start");
  EXPECT_EQ(t.row(kDialogRow + 2), kPrompt + "2");
  EXPECT_EQ(t.row(16), "New EXCHANGE RATE will now be:  1 US_$ = 2.00000");
}

TEST(LoadingNotice, StandsAboveTheCursorAndClearsTheKeyHint) {
  test::TestConsole t;
  t.console.locate(25, 1);
  t.console.setColour(1, 11);
  t.console.write(std::string(80, 'x'));
  t.console.setColour(14, 1);
  t.console.locate(18, 1);

  showLoadingNotice(t.console);
  EXPECT_EQ(t.row(25), "");
  EXPECT_EQ(t.colours(25), std::string(80, 'E'));
  EXPECT_EQ(t.row(17), "Prodigious initial preparations in RAM ♦ ♦ ♦ therefore please bear with us.");
  // The three diamonds and the blanks between them blink.
  EXPECT_EQ(t.colours(17), std::string(39, 'E') + std::string(5, 'e') + std::string(36, 'E'));
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(t.screen.cell(17, column).bg, 1);
  EXPECT_EQ(t.row(18), "");
  // The cursor ends two rows above the notice, hidden; the colours are the
  // normal ones again.
  EXPECT_EQ(t.screen.cursor.row, 15);
  EXPECT_EQ(t.screen.cursor.column, 1);
  EXPECT_FALSE(t.screen.cursor.visible);
  EXPECT_EQ(t.screen.fg, 14);
  EXPECT_EQ(t.screen.bg, 1);
}

TEST(RateReminder, AtEachPrompt) {
  const struct {
    double rate;
    bool atTargetPrompt;
    const char* first;
    const char* second;
  } cases[] = {
      {1.344, false, "The SELECTED Exchange Rate was: 1 US_$ = 1.34400", " Canadian OR Other Currency."},
      {1.344, true, "Exchange rate:   1 CAN_$ = 0.74405", " US_$ (In this program, at this time)."},
      {1.5, true, "Exchange rate:   1 CAN_$ = 0.66667", " US_$ (In this program, at this time)."},
  };
  for (const auto& c : cases) {
    TestConsole t;
    t.console.locate(5, 1);
    showRateReminder(t.console, c.rate, c.atTargetPrompt);
    EXPECT_EQ(t.row(5), c.first);
    EXPECT_EQ(t.row(6), c.second);
    EXPECT_EQ(t.screen.cursor.row, 7);
  }
}

TEST(RateNote, TwoLines) {
  TestConsole t;
  t.console.locate(5, 1);
  showRateNote(t.console, 1.344);
  EXPECT_EQ(t.row(5), "NOTE:-  1 US_$ = 1.34400");
  EXPECT_EQ(t.row(6), " Canadian│Other_Currency in this program, at this time.");
  EXPECT_EQ(t.screen.cursor.row, 7);
}

}  // namespace
}  // namespace zx
