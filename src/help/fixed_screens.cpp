// The fixed help screens: the program description, the illustrations, the
// five pages of SI definitions and the closing screen with the disclaimer.
// Each is a table of lines printed one per row from row 1 in the colours in
// force (yellow on blue); no line is longer than the 80 columns of a row.
#include <array>

#include "screen/console.h"
#include "help/help.h"
#include "help/help_pages.h"
#include "help/title_frame.h"

namespace zx {

namespace {

// Lines 1 to 22 of the description; line 23 is empty and the prompt follows.
constexpr std::array kDescription = {
    std::string_view("DESCRIPTION OF PROGRAM, Page 1 of 1:-                          (Subject 1 of 5)"),
    " This program converts numbers between unit systems such as English ◄═► Metric,"_cp,
    " & a temperature in °Centigrade, °Fahrenheit, Kelvin or Rankine to the other 3."_cp,
    std::string_view(" It also shows the dimensionality of a unit or combination in the 7 dimensions:"),
    " Distance  ║  Mass  ║  Time  ║  Angle  ║  SolidAngle  ║  Quantity  ║  Currency."_cp,
    std::string_view(" Well over 300 distinct units can be converted, with or without metric prefixes;"),
    std::string_view(" all of them are listed and spell coded on the three screens of HELP 2. Inputs"),
    std::string_view(" are case insensitive; outputs are displayed as the units and prefixes are coded"),
    std::string_view(" in HELP 2 and HELP 3. HELP 3 lists the valid metric prefixes with their values;"),
    std::string_view(" the 4th HELP gives illustrative examples of inputs and results; and the 5th"),
    std::string_view(" HELP gives the SI definitions of the base units, of the supplementary units and"),
    std::string_view(" of the derived units with special names."),
    std::string_view(" The last screen: the disclaimer, a plea for a contribution and maker's notice."),
    std::string_view(" If the input given is  `? <UNITs>', the dimensionality of <UNITs> will result."),
    std::string_view(" If  `<number> SPACE <UNITs>' is input, the question `CONVERT TO?' will follow."),
    std::string_view(" Once the target <UNITs> have been entered, the result of the conversion shows."),
    std::string_view(" Amounts of US_$ and Can_$ are converted too, and may be part of a computation."),
    std::string_view(" The syntax of an input of <UNITs> is:  [<unit spec>...] [PER] [<unit spec>...]"),
    std::string_view(" i.e. optional unit specifiers, an optional PER and more optional specifiers,"),
    std::string_view(" separated by SPACEs; an UNDERLINE may divide the parts inside one specifier."),
    std::string_view(" A <unit spec> is:  [<metric prefix>...] <unit> [^<power>], an optional set of"),
    std::string_view(" metric prefixes, one unit and an optional power term, as in  `kilo_metres^2'."),
};

// The element type is deduced from the entries, so they must all have one type: plain literals are
// wrapped in std::string_view to match what _cp gives, and a bare literal among them would not
// compile. The eighth line depends on the columns of the seventh: its ≡ marks stand in columns 29
// to 32 and 45 to 48, right under KILO and DECA, the two prefixes the ⁿ note is about. Rewording
// the seventh line means moving the marks. The sample results are typed text, so they don't follow
// a change in the catalogue or in the way results are written.
constexpr std::array kIllustrations = {
    std::string_view("ILLUSTRATIONS, Page 1 of 1:-                                   (Subject 4 OF 5)"),
    std::string_view(""),
    std::string_view(" A typical unit specification is `CENTI_METRES^2'."),
    " Note that more than one metric prefixⁿ is permitted in a unit spec."_cp,
    std::string_view(" Typical <units> sequences: `62 MILES PER HOUR'; `3.8 KILO_GRAMS PER FOOT^2';"),
    " `98.5 US_| PER US_GAL'; `.306 CAN_$ PER LITRE'; `2162 POUNDFORCE PER FOOT^2';"_cp,
    std::string_view(" `20 MILES PER US_GAL'; `85 KILO_METRES PER DECA_LITRE';`1 EON';`2*3.5 FEET^3'."),
    "ⁿ=                          ≡≡≡≡            ≡≡≡≡"_cp,
    std::string_view("SAMPLES: To clarify user inputs hereunder, these are indicated in lowercase."),
    "════════════════════════════════════════════════════════════════════════════════"_cp,
    "Minimum number of characters upheld = 1│?  <UNITS>│#, (for dimensionality│help.)"_cp,
    "Maximum digit count allowed in number is│◄─────16─────►│ excl. [±]│[.], if any!"_cp,
    " ┌CONVERT WHAT? ┬─►                   ║ ├CONVERT WHAT? ┼─►"_cp,
    " ? miles per day                      ║ ? watts"_cp,
    "   DISTANCE PER TIME                  ║  DISTANCE^2 MASS PER TIME^3"_cp,
    "──────────────────────────────────────╫─────────────────────────────────────────"_cp,
    " ┌CONVERT WHAT? ┬─►                   ║ ┌CONVERT WHAT? ┬─►"_cp,
    " 8000 btu per hour                    ║ 10 atmospheres"_cp,
    "   CONVERT TO?                        ║   CONVERT TO? "_cp,
    " watts                                ║ poundforce per foot^2"_cp,
    "   RESULT x = 2,344.577 777 777 78 ...║   RESULT x = 21,162.166 236 739 4 ..."_cp,
};

// The definitions of the base, supplementary and derived units with special
// names, as the SI stated them when the program was made. A heading names the
// unit and the spelling the program accepts; its definition lines are
// indented by 8 blanks.
constexpr std::array kDefinitions1 = {
    std::string_view("              DEFINITIONS OF THE BASE UNITS, SUPPLEMENTARY UNITS        P1/5"),
    std::string_view("                AND DERIVED UNITS WITH SPECIAL NAMES OF THE SI"),
    "              ══════════════════════════════════════════════════"_cp,
    std::string_view("BASE UNITS"),
    "══════════"_cp,
    "metre│m"_cp,
    std::string_view("        The metre is the length equal to 1,650,763.73 wavelengths in vacuum"),
    std::string_view("        of the radiation corresponding to the transition between the levels"),
    std::string_view("        2p10 and 5d5 of the krypton-86 atom."),
    "kilogram│kg"_cp,
    std::string_view("        The kilogram is the unit of mass; it is equal to the mass of the"),
    std::string_view("        international prototype of the kilogram."),
    "second│sec"_cp,
    std::string_view("        The second is the duration of 9,192,631,770 periods of the radiation"),
    std::string_view("        corresponding to the transition between the two hyperfine levels of"),
    std::string_view("        the ground state of the cesium-133 atom."),
    "ampere│amp"_cp,
    std::string_view("        The ampere is that constant current which, if maintained in two"),
    std::string_view("        straight parallel conductors of infinite length, of negligible"),
    std::string_view("        circular cross-section, and placed 1 metre apart in vacuum, would"),
    std::string_view("        produce between these conductors a force equal to 2 x 10^-7 newton"),
    std::string_view("        per metre of length."),
    std::string_view(""),
};

// The base units run on from page 1 without a repeated heading, so a unit belongs to the last
// heading above it, even when that stands on an earlier page. Moving an entry across a page border
// is harmless only while the order of all the entries stays the same. The empty last line is part
// of the page and prints as a row of its own, which brings this page to 22 rows.
constexpr std::array kDefinitions2 = {
    "kelvin│K                                                                P2/5"_cp,
    std::string_view("        The kelvin, unit of thermodynamic temperature, is the fraction"),
    std::string_view("        1/273.16 of the thermodynamic temperature of the triple point of"),
    std::string_view("        water."),
    "mole│mol"_cp,
    std::string_view("        The mole is the amount of substance of a system which contains as"),
    std::string_view("        many elementary entities as there are atoms in 0.012 kilogram of"),
    std::string_view("        carbon 12. When the mole is used, the elementary entities must be"),
    std::string_view("        specified and may be atoms, molecules, ions, electrons, other"),
    std::string_view("        particles, or specified groups of such particles."),
    "candela│cd"_cp,
    std::string_view("        The candela is the luminous intensity, in the perpendicular"),
    std::string_view("        direction, of a surface of 1/600,000 square metre of a black body"),
    std::string_view("        at the temperature of freezing platinum under a pressure of"),
    std::string_view("        101,325 newtons per square metre."),
    std::string_view(""),
    std::string_view("SUPPLEMENTARY UNITS"),
    "═══════════════════"_cp,
    "radian│rad"_cp,
    std::string_view("        The radian is the plane angle between two radii of a circle which"),
    std::string_view("        cut off on the circumference an arc equal in length to the radius."),
    std::string_view(""),
};

// The steradian comes before the DERIVED UNITS heading because it still belongs to the
// supplementary units begun on page 2. From the newton on, each definition leans only on base
// units or on derived units already given: the pascal and the joule need the newton, and the watt
// needs the joule. A new entry has to go below the ones it refers to if that is to hold.
constexpr std::array kDefinitions3 = {
    "steradian│sr                                                            P3/5"_cp,
    std::string_view("        The steradian is the solid angle which, having its vertex in the"),
    std::string_view("        centre of a sphere, cuts off an area of the surface of the sphere"),
    std::string_view("        equal to that of a square with sides of length equal to the radius"),
    std::string_view("        of the sphere."),
    std::string_view("DERIVED UNITS"),
    "═════════════"_cp,
    "newton│n"_cp,
    std::string_view("        The newton is that force which, when applied to a body having a"),
    std::string_view("        mass of 1 kilogram, gives it an acceleration of 1 metre per second"),
    std::string_view("        squared."),
    "pascal│pa"_cp,
    std::string_view("        The pascal is the pressure produced by a force of 1 newton applied,"),
    std::string_view("        uniformly distributed, over an area of 1 square metre."),
    "joule│j"_cp,
    std::string_view("        The joule is the work done when the point of application of a force"),
    std::string_view("        of 1 newton is displaced through a distance of 1 metre in the"),
    std::string_view("        direction of the force."),
    "watt│w"_cp,
    std::string_view("        The watt is the power which gives rise to the production of energy"),
    std::string_view("        at the rate of 1 joule per second."),
    std::string_view(""),
};

// The first row does three jobs: it holds the heading, the beginning of the hertz definition and
// the page mark. The heading takes 8 columns and 3 blanks follow, so the second row is indented by
// 11 blanks to line up, not by the usual 8. With its empty last line the page has 23 rows, as many
// as page 1; a separate heading row for the hertz would make it 24.
constexpr std::array kDefinitions4 = {
    "hertz│hz   The hertz is the  frequency  of  a  periodic phenomenom       P4/5"_cp,
    std::string_view("           of which the period is 1 second."),
    "coulomb│C"_cp,
    std::string_view("        The coulomb is the quantity of electricity transported in 1 second"),
    std::string_view("        by a current of 1 ampere."),
    "volt│v"_cp,
    std::string_view("        The volt is the difference of electric potential between two points"),
    std::string_view("        of a conducting wire carrying a constant current of 1 ampere, when"),
    std::string_view("        the power dissipated between these points is equal to 1 watt."),
    "farad│F"_cp,
    std::string_view("        The farad is the capacitance of a capacitor between the plates of"),
    std::string_view("        which there appears a difference of potential of 1 volt when it is"),
    std::string_view("        charged by a quantity of electricity equal to 1 coulomb."),
    "henry│H"_cp,
    std::string_view("        The henry is the inductance of a closed circuit in which an electro-"),
    std::string_view("        motive force of 1 volt is produced when the electric current in the"),
    std::string_view("        circuit varies uniformly at a rate of 1 ampere per second."),
    "ohm│Ω"_cp,
    std::string_view("        The ohm is the electric resistance between two points of a conductor"),
    std::string_view("        when a constant difference of potential of 1 volt, applied between"),
    std::string_view("        these points, produces in the conductor a current of 1 ampere, the"),
    std::string_view("        conductor not being the source of any electromotive force."),
    std::string_view(""),
};

// The siemens is explained through the ohm, which closes page 4, and the tesla and the lux each
// follow the unit they are built on, the weber and the lumen. The line with 1/Ω needs _cp because
// the sign lies outside ASCII: _cp turns it into the single code page character that fills one
// column.
constexpr std::array kDefinitions5 = {
    "siemens│S                                                                  P5/5"_cp,
    std::string_view("        The siemens is the electric conductance of a conductor in which a"),
    std::string_view("        current of 1 ampere is produced by an electric potential difference"),
    std::string_view("        of 1 volt between its ends; it is the reciprocal of the ohm, so that"),
    "        1 S = 1 ampere per volt = 1/Ω."_cp,
    "weber│Wb"_cp,
    std::string_view("        The weber is the magnetic flux which, linking a circuit of one turn,"),
    std::string_view("        would produce in it an electromotive force of 1 volt if it were"),
    std::string_view("        reduced to zero at a uniform rate in 1 second."),
    "tesla│T"_cp,
    std::string_view("        The tesla is the magnetic flux density of 1 weber per square metre."),
    "lumen│lm"_cp,
    std::string_view("        The lumen is the luminous flux emitted in a solid angle of 1"),
    std::string_view("        steradian by a point source having a uniform intensity of 1 candela."),
    "lux│lx"_cp,
    std::string_view("        The lux is the illuminance produced by a luminous flux of 1 lumen"),
    std::string_view("        uniformly distributed over a surface of 1 square metre."),
    "becquerel│Bq"_cp,
    std::string_view("        The becquerel is the activity of 1 nuclear transition per second."),
    "gray│Gy"_cp,
    std::string_view("        The gray is the absorbed dose of 1 joule imparted to 1 kilogram."),
    std::string_view(""),
};

// Lines 6 to 19 of the closing screen; the five framed lines above them are
// those of the title screen.
constexpr std::array kClosing = {
    std::string_view(""),
    std::string_view("  Any financial contribution will be gratefully appreciatted, however:-"),
    std::string_view(""),
    std::string_view("                                   DISCLAIMER"),
    std::string_view(""),
    std::string_view("  This program is provided as it is, without any warranty of any kind, either"),
    std::string_view("  expressed or implied, that it is fit for any purpose or free of errors. The"),
    std::string_view("  makers accept no liability for any loss or damage that its use may cause."),
    std::string_view("  Conversion factors and results may be wrong: check each result against an"),
    std::string_view("  independent source before it is relied on. The whole risk of the use of the"),
    std::string_view("  program and of its results rests with the user."),
    std::string_view(""),
    std::string_view(""),
    std::string_view(""),
};

// Takes a span so that one loop serves tables of different lengths, such as the 22 lines of the
// description and the 14 of the closing screen. It neither clears nor positions anything: the
// lines start at the cursor's row, so a caller that wants row 1 has to clear the screen first.
void printLines(Console& c, std::span<const std::string_view> lines) {
  // An empty entry is printed too and takes up a row; the tables use such entries for their
  // spacing, so they must not be skipped.
  for (std::string_view line : lines) c.print(line);
}

}  // namespace

// Gives the 22 table lines only. The empty row and the key prompt that showDescriptionPage adds
// below them are not included. The span refers to a constant at namespace scope, so it stays valid
// for the whole run and the caller has nothing to free.
std::span<const std::string_view> descriptionLines() { return kDescription; }
std::span<const std::string_view> illustrationLines() { return kIllustrations; }
// Only the part below the frame: the full screen also has the lines of titleFrameLines above
// these.
std::span<const std::string_view> closingLines() { return kClosing; }

// Pages are counted from 1, as in the P1/5 to P5/5 marks. The arrays differ in length and
// therefore in type; returning a span lets one function hand out any of them without a copy.
// Another page would need its own case here and new totals in the marks, which are typed into the
// first line of each table.
std::span<const std::string_view> definitionLines(int page) {
  switch (page) {
    case 1: return kDefinitions1;
    case 2: return kDefinitions2;
    case 3: return kDefinitions3;
    case 4: return kDefinitions4;
    case 5: return kDefinitions5;
    // A number outside 1 to 5 gives an empty span, not an error, so a caller can detect the end of
    // the pages by testing for emptiness.
    default: return {};
  }
}

// Puts up the page and its prompt but reads no key. Telling Enter from the other keys, and going
// on to the unit list or back to the program as the prompt promises, is left to the caller.
void showDescriptionPage(Console& c) {
  // No locate follows, so the table starts at row 1 only because clearing the screen takes the
  // cursor there.
  c.clearScreen();
  printLines(c, kDescription);
  // Fills row 23 with an empty line: the table ends on row 22, and the prompt therefore stands on
  // row 24.
  c.print("");
  // The prompt goes out with write, which doesn't end the row as print does, so its second half
  // joins the first and the cursor waits behind the text. The halves have 42 and 32 characters, 74
  // together, which fits the 80 columns; a longer wording has only 6 to spare.
  c.write("PRESS ENTER FOR `VALID UNITS (A - G)', or ");
  c.write("ANY OTHER KEY TO RESUME PROGRAM.");
}

// Unlike the description page, this one adds no prompt of its own: after the 21 table lines the
// cursor is left on row 22 for whatever the caller prints next.
void showIllustrationsPage(Console& c) {
  c.clearScreen();
  printLines(c, kIllustrations);
}

// Shows one page per call and keeps no record of the current page, so stepping from 1 to 5 and
// waiting between pages are the caller's part.
void showDefinitionsPage(Console& c, int page) {
  c.clearScreen();
  // The screen is already cleared when the page is looked up, so a number outside 1 to 5 leaves it
  // blank: the empty span prints nothing.
  printLines(c, definitionLines(page));
}

// Both prompts call this for help number 6 and carry on with the cycle afterwards, so it must
// return normally and must not end the run itself. It shares its frame with showTitleScreen, which
// prints from the cursor's row and does no clearing, whereas this one begins on an empty screen.
void showClosingScreen(Console& c) {
  c.clearScreen();
  // The frame has a loop of its own because its lines are Text objects, and a span of string_view
  // can't refer to those. It has to come first: kClosing is laid out to follow from row 6, and its
  // empty first line separates the two.
  for (const Text& line : titleFrameLines()) c.print(line);
  printLines(c, kClosing);
}

}  // namespace zx
