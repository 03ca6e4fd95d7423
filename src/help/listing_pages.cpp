// The help pages generated from the catalogue and the fixed lists beside
// them: the three pages of valid units, the three pages of abbreviated and
// pseudo units, and the valid metric prefixes with their comparison table.
// Unit and prefix names are listed exactly as the catalogue spells them, each
// entry with its first letter in bright white.
#include <array>

#include "screen/console.h"
#include "help/help_pages.h"

namespace zx {

using namespace std::string_view_literals;

namespace {

// Entries are not let run past this column (units) or one column further
// when a ", " follows the name (prefixes).
constexpr int kLastEntryColumn = 79;

// The strings in this file that hold characters outside ASCII carry the _cp suffix, and the plain
// ASCII ones carry sv or none. A new line with a box character or a mark needs _cp too.
constexpr std::string_view kCentLine = "USE | FOR ¢. All generic units default to the National Standard of Canada."_cp;
// Indexed by page number less one, so the order here is the page order and startUnitPage must be
// given 1 to 3.
constexpr std::array<std::string_view, 3> kUnitPageHeads = {
    "Page 1 of 3.  VALID UNITS (A - G) WITH SPELL CODING AS SHOWN!  (Subject 2 of 5)"sv,
    "Page 2 of 3.  VALID UNITS (H - R) WITH SPELL CODING AS SHOWN!  (Subject 2 of 5)"sv,
    "Page 3 of 3.  VALID UNITS (S - Z) WITH SPELL CODING AS SHOWN!  (Subject 2 of 5)"sv,
};
// Printed only at the foot of the first unit page, in the break before Hand.
constexpr std::string_view kHouseholdLine = "{Cup≡CanCup▌UsCup▌UkCup} HAVE ALL BEEN CODED FOR HOUSEHOLD USAGES"_cp;

// The names that open unit pages 2 and 3 (page 1 ends with Gunter'sChain,
// page 3 with Yard; both are shown with a mark).
constexpr std::string_view kSecondPageFirst = "Hand";
// Compared exactly, case included, with the catalogue's names. If neither the spelling nor the
// entry is there, the break and its prompt do not happen and the listing simply runs on.
constexpr std::string_view kThirdPageFirst = "Scruple";

// clang-format off
constexpr std::array<std::string_view, 74> kAbbreviations1 = {
    "CAN|"sv, "CAN|s"sv, "Cent"sv, "CentCAN"sv, "Cents"sv, "CentsCAN"sv, "CentsUS"sv, "CentUS"sv, "US|"sv,
    "US|s"sv, "|CANs"sv, "|s"sv, "|sCAN"sv, "|sUS"sv, "|USs"sv, "$"sv, "$CAN"sv, "$s"sv, "$sCAN"sv, "$sUS"sv,
    "$US"sv, "CAN$"sv, "CAN$s"sv, "DollarUS"sv, "DollarsUS"sv, "DollarCAN"sv, "DollarsCAN"sv, "US$"sv,
    "US$s"sv, "12Faraday"sv, "12cFaraday"sv, "12CarbonFaraday"sv, "APgr"sv, "ATM (atmosphere)"sv,
    "AU (astronomical units)"sv, "AUs"sv, "AcreFootUSsurvey"sv, "AcreUSsurvey"sv, "Amp"sv, "ArcMin"sv,
    "ArcSec"sv, "AvCalMo"sv, "AverageCalMo"sv, "AverageCalendarMo"sv, "AverageCalendarMonth"sv, "BTU"sv,
    "BTUs"sv, "BU (bushel)"sv, "BUs"sv, "BdFeet"sv, "BdFoot"sv, "BdFt"sv, "Bq (becqerel)"sv, "BrdFeet"sv,
    "BrdFoot"sv, "BrdFt"sv, "Cal"sv, "Calories"sv, "CanFLoz"sv, "CanGal"sv, "CanPt"sv, "CanQt"sv,
    "Cd (candela)"sv, "Chain"sv, "ChainGunter"sv, "ChainRamden"sv, "Chopine (CanPint)"sv, "CoolTon"sv,
    "Cu (Cubic)"sv, "CubicCentiM"sv, "CubicFeet"sv, "CubicFoot"sv, "CubicInch"sv, "CubicM"sv,
};

// The array size has to follow the list: too many items do not compile, while too few leave empty
// items at the end that would still be printed.
constexpr std::array<std::string_view, 74> kAbbreviations2 = {
    "CubicYd"sv, "Cup"sv, "Da (day)"sv, "DaySidereal"sv, "Dy (day)"sv, "DySid"sv, "Engineer'sChain"sv,
    "EngineerChain"sv, "EngineeringChain"sv, "Faraday"sv, "Faraday12"sv, "Faraday12C"sv, "Faraday12Carbon"sv,
    "FaradayChem"sv, "FaradayChemical"sv, "FaradayPhy"sv, "FaradayPhysical"sv, "Feet"sv, "FeetUS"sv,
    "FeetUSsurvey"sv, "FLoz"sv, "Foot"sv, "FootUS"sv, "FootUSsurvey"sv, "FrFt"sv, "FrPerch"sv, "FrSqArpent"sv,
    "FrSqFt"sv, "FrSqPerch"sv, "FtUS"sv, "FtUSsurvey"sv, "G (gram)"sv, "GAUSS"sv, "Gal"sv, "GalUS"sv,
    "GallonUS"sv, "Gamma"sv, "GammaMagnetic"sv, "GammaMass"sv, "GregMo"sv, "GregYr"sv, "Gy (gray)"sv,
    "H (henry)"sv, "HourSidereal"sv, "Hr (hour)"sv, "HrSid"sv, "Hz (hertz)"sv, "ImpGal"sv, "ImpPt"sv,
    "ImpQt"sv, "Inch"sv, "KG (kilogram)"sv, "KGF"sv, "L (litre)"sv, "LYr (LightYear)"sv, "Lb (pound)"sv,
    "LbF (pound force)"sv, "Liter (litre)"sv, "Lm"sv, "Lt"sv, "LtYr"sv, "Lx (lux)"sv, "M (metre)"sv,
    "MeanCalMo"sv, "Meter"sv, "Mi (mile)"sv, "Millennia"sv, "Min (minute)"sv, "MinSid"sv, "MinuteSidereal"sv,
    "Mo (month)"sv, "MoGreg"sv, "Mol"sv, "MonthGreg"sv,
};

// The end mark is part of the last item, so a new entry belongs before it.
constexpr std::array<std::string_view, 72> kAbbreviations3 = {
    "OC (OtherCurrency)"sv, "Oz (ounce)"sv, "OzFo (ounce-force)"sv, "PSI"sv, "Pa (pascal)"sv, "PaSec"sv,
    "Pint"sv, "Pt"sv, "Qt"sv, "Quart"sv, "Rad"sv, "RefTon"sv, "S (siemens)"sv, "Sec (second)"sv, "SecSID"sv,
    "SecondSidereal"sv, "SidHr"sv, "SidMin"sv, "SidSec"sv, "SidYr"sv, "Sq (Square)"sv, "SquareArp"sv,
    "SquareArpent"sv, "SquareFeet"sv, "SquareFoot"sv, "SquareFrFt"sv, "SquareInch"sv, "SquareM"sv,
    "SquareYd"sv, "Sr(steradian)"sv, "SurveyChain"sv, "SurveyingChain"sv, "Surveyor'sChain"sv,
    "SurveyorChain"sv, "TonCool"sv, "TonRef"sv, "TropYr"sv, "TroyLb"sv, "UAM (UnifiedAtomicMass)"sv,
    "UkBu (United Kingdom bushel)"sv, "UkBus"sv, "UkDryBu"sv, "UkDryBus"sv, "UkFLoz"sv, "UkGal"sv, "UkPt"sv,
    "UkQt"sv, "UsBu (U.S.A. bushel)"sv, "UsBus"sv, "UsDryBu"sv, "UsDryBus"sv, "UsDryPk"sv, "UsDryPt"sv,
    "UsDryQt"sv, "UsFLoz"sv, "UsFt"sv, "UsGal"sv, "UsPt"sv, "UsQt"sv, "V (volt)"sv, "W (watt)"sv,
    "Wb (weber)"sv, "Wk (week)"sv, "Yd (yard)"sv, "Year (CalendarYear)"sv, "YearGregorian"sv,
    "YearSidereal"sv, "YearTropical"sv, "Yr (CalendarYear)"sv, "YrGreg"sv, "YrSid"sv, "YrTrop ■"_cp,
};
// clang-format on

constexpr std::array<std::string_view, 20> kPrefixTable = {
    " ══════════════════════════════════════════════════════════════════════════"_cp,
    " VALID METRIC PREFIXES & VALUE COMPARISONS.  SI  AMERICAN SYS. BRITISH SYS."sv,
    " ______________________________________________________________________"sv,
    " Exa  │e   1,000,000,000,000,000,000 = 10^18  E  Quintillion   Trillion"_cp,
    " Peta │pe      1,000,000,000,000,000 = 10^15  P  Quadrilion     - - - -"_cp,
    " Tera │t           1,000,000,000,000 = 10^12  T  Trillion      Billion"_cp,
    " Giga │gi              1,000,000,000 = 10^9   G  Billion       Milliard"_cp,
    " Mega │ma                  1,000,000 = 10^6   M  Million       Million"_cp,
    " Kilo │k                       1,000 = 10^3   k  Thousand      Thousand"_cp,
    " Hecto│h                         100 = 10^2   h  Hundred       Hundred"_cp,
    " Deca │da                         10 = 10^1   da Ten           Ten"_cp,
    " Deci │d                         0.1 = 10^-1  d     One tenth"_cp,
    " Centi│c                        0.01 = 10^-2  c     One hundreth"_cp,
    " Milli│mi                      0.001 = 10^-3  m     One thousanth"_cp,
    " Micro│u                   0.000 001 = 10^-6  µ     One millionth"_cp,
    " Nano │n               0.000 000 001 = 10^-9  n  ╒════════════════════════╕"_cp,
    " Pico │p           0.000 000 000 001 = 10^-12 p  │NOTE: The input of`VALID│"_cp,
    " Femto│f       0.000 000 000 000 001 = 10^-15 f  │METRIC PREFIXES' are all│"_cp,
    " Atto │a   0.000 000 000 000 000 001 = 10^-18 a  │case insensitive!       │"_cp,
    " ═════╧══════════════════════════════════════════╧════════════════════════╛"_cp,
};

// Starts page `page` (1 to 3) of the units: its heading, the cent line and
// an empty line.
void startUnitPage(Console& c, int page) {
  c.clearScreen();
  c.print(kUnitPageHeads[page - 1]);
  c.print(kCentLine);
  c.print("");
}

// The name a unit is listed under.
std::string_view displayedName(std::string_view name) {
  // The mark becomes part of the name and so counts in the line-width check: "Gunter'sChain ..."
  // is measured as 17 characters, not 13. Other names come back as the same view, which still
  // points into the caller's storage.
  if (name == "Yard") return "Yard ■"_cp;
  if (name == "Gunter'sChain") return "Gunter'sChain ..."sv;
  return name;
}

}  // namespace

// The width check uses `name` alone, not what is really written. A unit's head adds a blank in
// front, so with the cursor in column 70 a 9-letter name gives 79 and stays, filling columns 70 to
// 79; a 10-letter name gives 80 and moves to a new line.
void printListEntry(Console& c, std::string_view name, std::string_view head, std::string_view tail) {
  if (c.cursorColumn() + static_cast<int>(name.size()) > kLastEntryColumn) c.print("");
  c.writeInTwoColours(head, kHighlightColours, tail, kNormalColours);
}

// Walks the catalogue once, in its own order. A page break is made just before the unit that opens
// the next page, and that unit then falls through to be printed as the new page's first entry.
bool showUnitPages(Console& c, const UnitCatalogue& catalogue, const PageEnd& pageEnd) {
  startUnitPage(c, 1);
  for (const UnitEntry& unit : catalogue.units) {
    if (unit.name == kSecondPageFirst) {
      // Entries have no line end, so the first of these two ends the last entry's row and the
      // second leaves an empty row.
      c.print("");
      c.print("");
      c.print(kHouseholdLine);
      c.print("");
      // The argument is the ring page, one more than the unit page just finished. Returning before
      // startUnitPage keeps the finished page on the screen and the cursor on the prompt's row,
      // from which the ring works out where to leave it.
      if (!pageEnd(2)) return false;
      startUnitPage(c, 2);
    } else if (unit.name == kThirdPageFirst) {
      // Continues the row of whatever entry came last and then ends it. The first page's dots come
      // from displayedName instead, tied to one name.
      c.print(" ...");
      for (int i = 0; i < 4; ++i) c.print("");
      if (!pageEnd(3)) return false;
      startUnitPage(c, 3);
    }
    std::string_view name = displayedName(unit.name);
    // Must come before name[0] and substr(1), which both need at least one character.
    if (name.empty()) continue;
    // A blank and the first letter, with no terminating zero, so the view below takes its length
    // from sizeof. "Yard ■" is split into " Y" and "ard ■".
    const char head[] = {' ', name[0]};
    printListEntry(c, name, std::string_view(head, sizeof head), name.substr(1));
  }
  // Ends the last entry's row and leaves an empty one; the caller then prints the prompt of ring
  // page 4.
  c.print("");
  c.print("");
  return true;
}

// The spans refer to constant arrays that last for the whole program, so callers may keep them. A
// page outside 1 to 3 gives an empty span.
std::span<const std::string_view> abbreviationItems(int page) {
  switch (page) {
    case 1: return kAbbreviations1;
    case 2: return kAbbreviations2;
    case 3: return kAbbreviations3;
    default: return {};
  }
}

void showAbbreviationPage(Console& c, int page) {
  c.clearScreen();
  c.print(blanks(78));
  std::span<const std::string_view> items = abbreviationItems(page);
  bool lastPage = page == 3;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Only the very last item of page 3 ends its line, at index 71 of 72; all others go on to the
    // next zone.
    bool closing = lastPage && i + 1 == items.size();
    c.print(items[i], closing ? Ending::NewLine : Ending::NextZone);
  }
  // On pages 1 and 2 the last item was printed without a NewLine, so these pages get one line more
  // than page 3, whose closing item has already ended its row.
  if (!lastPage) c.print(blanks(78));
  c.print(blanks(79));
}

void showPrefixPage(Console& c, const PrefixTable& prefixes) {
  c.clearScreen();
  c.print("VALID METRIC PREFIXES, (Page 1 of 1)                        (Subject 3 of 5)");
  for (const PrefixEntry& prefix : prefixes) {
    std::string_view name = prefix.spelling;
    // An empty spelling has no first letter to highlight, and substr(1) would throw on it.
    if (name.empty()) continue;
    // This entry is written as "a." in the highlight colours alone, with no comma after it.
    if (equalsIgnoringCase(name, "A")) {
      printListEntry(c, name, "a.", "");
    } else {
      // A spelling such as "kilo" becomes "k" and "ilo, ". The joined Text is a temporary that
      // lives until the call returns, which is long enough for the view passed as `tail`. The
      // comma and blank are not in the measured length, so a 5-letter name at column 74 passes the
      // check and its blank lands in column 80.
      printListEntry(c, name, name.substr(0, 1), Text(name.substr(1)) + ", ");
    }
  }
  // Ends the row the last prefix left open, so that the table starts on a row of its own.
  c.print("");
  // The table is fixed text: a change to the catalogue's prefixes alters the list above but not
  // these rows, which have to be edited by hand.
  for (std::string_view line : kPrefixTable) c.print(line);
}

}  // namespace zx
