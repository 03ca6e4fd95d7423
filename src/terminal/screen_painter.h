// The bytes that bring a terminal from what it shows to the screen model.
//
// The painter keeps its own copy of what the terminal shows (the cells, the
// attributes in force, the cursor's place, visibility and shape) and writes
// only the difference, with the capability strings of the terminal type:
// - when rows 1 to 24 of the model have scrolled since the last update (the
//   screen's scroll count moved) and the scroll saves rows, they are scrolled
//   in the terminal too (ind or indn at the bottom of a scroll region of
//   rows 1 to 24, set with csr once and left set);
// - stretches of a row that the model moved along it (the status bar's
//   middle, moved by the prompt's hints before it) are moved in the
//   terminal too, with dch and ich, where that is shorter than writing
//   them again;
// - then every cell that still looks different is written, in runs: the
//   cheapest cursor move (cup, cr, hpa, cuf, cud1, or the unchanged cells in
//   between written again), attributes changed only where they change, a
//   blank tail erased with el and a blank run with ech where that is shorter;
//   several attribute changes in one SGR sequence where the terminal's
//   strings are plain SGR; a screen that changed almost everywhere starts
//   from a cleared terminal;
// - last the cursor: its place, visibility and shape.
// Two cells look the same when they have the same character and colours; a
// blank's foreground, bold and blink do not show and are not compared.
//
// Colours are the PC colours in the terminal's own numbers: with 16 colours
// or more bright foregrounds are colours 8 to 15, with 8 they are bold; a
// blinking foreground (16 to 31) is blink; without colours a light
// background shows reversed.
//
// The painter only builds bytes; the terminal backend writes them.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "screen/screen.h"
#include "terminal/cell_look.h"
#include "terminal/terminal_caps.h"

namespace zx {

// On a terminal without colours a cell on a light background shows
// reversed (the status bar); blue, black, red and magenta do not.
inline bool showsReversed(int background) {
  const int bg = background & 7;
  return bg != 0 && bg != 1 && bg != 4 && bg != 5;
}

// The message shown instead of the grid on a terminal of rows x columns.
std::string tooSmallMessage(int rows, int columns);

// How a code-page-437 character goes to the terminal: its bytes, and whether
// they are meant in the terminal's line-drawing set.
struct Glyph {
  std::array<char, 3> bytes{};
  std::uint8_t size = 0;
  bool lineSet = false;
};
using GlyphTable = std::array<Glyph, 256>;

// Each character in UTF-8.
const GlyphTable& utf8Glyphs();
// For a terminal that takes ASCII only (a locale that is not UTF-8): ASCII as
// it is; the box and line characters in the terminal's line-drawing set
// where it has one (double lines drawn as single ones); every other
// character its plain ASCII stand-in (kAsciiStandIn).
GlyphTable asciiGlyphs(const TerminalCaps& caps);
// The VT100 line-drawing letter of a box or line character ('q' for ─ and
// ═, 'l' for ┌ and ╔, ...), 0 for any other character.
char lineDrawingLetter(unsigned char cp437);

// The bytes of an update as the painter makes them: in a buffer of its own
// that keeps its size from update to update, so that a short piece goes in
// with a few instructions and no call, and the whole update is handed over
// at once.
class UpdateBytes {
 public:
  // Room for n more bytes at the end, to be taken with `advance`.
  char* room(std::size_t n) {
    if (bytes_.size() - used_ < n) grow(n);
    return bytes_.data() + used_;
  }
  void advance(const char* end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }
  void put(char ch) {
    *room(1) = ch;
    ++used_;
  }
  void put(std::string_view s) {
    copy(room(s.size()), s.data(), s.size());
    used_ += s.size();
  }
  // A glyph given as a word: its bytes, and their count in the top byte.
  void putGlyph(std::uint32_t glyph) {
    std::memcpy(room(sizeof glyph), &glyph, sizeof glyph);
    used_ += glyph >> 24;
  }
  std::string_view bytes() const { return {bytes_.data(), used_}; }
  void clear() { used_ = 0; }

  // n bytes from `from` to `to`; short pieces (the most) without a call.
  static void copy(char* to, const char* from, std::size_t n) {
    if (n >= 4 && n <= 16) {
      // Two overlapping words from each end: 4 to 8 bytes as two of four,
      // 8 to 16 as two of eight.
      if (n >= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
      } else {
        std::uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
      }
    } else if (n < 4) {
      for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    } else {
      std::memcpy(to, from, n);
    }
  }

 private:
  void grow(std::size_t n);
  std::string bytes_;  // its size is the room; the bytes of the update are the first `used_`
  std::size_t used_ = 0;
};

class ScreenPainter {
 public:
  explicit ScreenPainter(const TerminalCaps& caps, int rows = kRows, int columns = kColumns);

  // The terminal now has this size and shows something unknown: the next
  // update draws everything.
  void setSize(int rows, int columns);
  // What the terminal shows is not known any more (after a resize, or after
  // bytes the painter did not make).
  void forget();
  bool fits() const { return rows_ >= kRows && columns_ >= kColumns; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Appends the update that makes the terminal show `next`; nothing when it
  // already does.
  void paint(const Screen& next, std::string& out);
  // The same update in the painter's own buffer, without a copy: valid
  // until the painter's next update or message.
  std::string_view paint(const Screen& next);
  // Appends the message of a terminal too small for the grid, word-wrapped
  // to its width, with the cursor hidden.
  void paintTooSmall(std::string& out);

  // The characters' bytes from now on (UTF-8 until then).
  void useGlyphs(const GlyphTable& glyphs);
  const GlyphTable& glyphs() const { return glyphs_; }
  bool usesLineSet() const { return lineMode_; }

 private:
  struct Pen {                     // the attributes of the terminal's next character
    std::int8_t fg = -1, bg = -1;  // terminal colour numbers; -1 the terminal's default
    bool bold = false, blink = false, reverse = false;
    bool operator==(const Pen&) const = default;
  };

  enum class Along { None, Cannot, Reprint, Right, Column };  // ways along a row

  Pen penFor(const Cell& cell) const;
  // The pen of a cell's colours (foreground 0 to 31, background modulo 8).
  const Pen& penOf(const Cell& cell) const { return pens_[static_cast<std::size_t>(penIndex(cell))]; }
  static int penIndex(const Cell& cell) { return (cell.fg & 31) * 8 + (cell.bg & 7); }
  // True when the pen in force draws the cell as it should look.
  bool penFits(const Cell& cell) const { return penKnown_ && (penIndex(cell) == fitting_ || penFitsOther(cell)); }
  bool penFitsOther(const Cell& cell) const;
  void usePen(const Cell& cell, UpdateBytes& out) {
    if (!penFits(cell)) switchPen(cell, out);
  }
  void switchPen(const Cell& cell, UpdateBytes& out);  // usePen where the pen does not fit
  void changePen(const Cell& cell, UpdateBytes& out);  // switchPen's work for a change not made lately
  // The pen changes made lately from the pen of a cell's colours exactly,
  // by that pen's index, the cell's and whether it is a blank: the bytes,
  // and the pen after them.
  struct PenChange {
    std::uint32_t key = ~std::uint32_t{0};
    Pen pen;
    int fitting = -1;
    std::uint8_t size = 0;
    std::array<char, 32> bytes{};
  };
  std::array<PenChange, 16> penChanges_{};
  // The pen changes runs made lately for a character in other colours, from
  // a pen that is exactly the colours before it (a cell's word without its
  // character): `key` the colours before and after, `fitting` the run's
  // colours after the change (~0 where the pen is not exactly theirs).
  // A run that switches between two colours (a highlighted first letter in
  // each word) sends each change again without deciding it.
  struct RunPenChange {
    std::uint64_t key = ~std::uint64_t{0};
    std::uint32_t fitting = ~std::uint32_t{0};
    PenChange change;
  };
  std::array<RunPenChange, 2> runPenChanges_{};
  std::size_t nextRunPenChange_ = 0;
  // The parameters of an attribute or colour string that is a plain SGR
  // sequence (the "93" of ESC [ 93 m), empty for any other string.
  static std::string_view sgrParameters(std::string_view s);
  void resetPen(UpdateBytes& out);
  void useEraserPen(const Cell& blank, UpdateBytes& out);
  bool erasable(const Cell& blank) const;

  using RowSpans = std::array<ColumnSpan, kRows>;  // the columns of each row to look at
  // By how many rows the text area is to scroll in the terminal (0 where
  // that does not pay), and the scroll made.
  int scrollPays(const Screen& next) const;
  void scrollBy(const Screen& next, int d, UpdateBytes& out);
  bool clearFirst(const Screen& next, const RowSpans& look, int rowsChanged, UpdateBytes& out);
  // Row r (from 0) made to show `want`; only the cells of `span` can differ.
  void paintRow(int r, const ScreenRow& want, ColumnSpan span, UpdateBytes& out);
  static int blankTail(const ScreenRow& want, int from);
  // Row r's cells from `first` (the first that looks different) to before
  // `end`: stretches of them that the screen has moved along the row are
  // moved in the terminal too, with dch and ich, where that is shorter than
  // writing them again. The moves are planned in shifts_; the count of
  // those to make as the row is painted, 0 when there are none or they are
  // made already.
  std::size_t planShifts(int r, const ScreenRow& want, int first, int end, UpdateBytes& out);
  // planShifts' work for a stretch long enough that the terminal shows
  // (`have`, row r of what it shows).
  std::size_t planLongShifts(int r, const ScreenRow& want, const ScreenRow& have, int first, int end, UpdateBytes& out);
  // The moves worth making for the cells from `first` to `last` that
  // differ, where they save `extra` bytes more than they cost, in shifts_;
  // their count.
  std::size_t findShifts(const ScreenRow& want, const ScreenRow& have, int first, int last, int extra);
  // n characters inserted (n > 0) or deleted (n < 0) at column `at` of row r.
  void applyShift(int r, int at, int n, UpdateBytes& out);
  struct Shift {
    int at = 0;       // the column where it is made, in the row as it is to show
    int shownAt = 0;  // the same in the row as the terminal shows it now
    int n = 0;        // > 0 inserts, < 0 deletes
  };
  static constexpr std::size_t kMostShifts = 8;
  static constexpr int kShortestShift = 8;  // a stretch worth moving is this long at least
  std::array<Shift, kMostShifts> shifts_{};
  struct Plan {  // the moves planned for a change of a row, by the change's key
    std::uint64_t key = 0;
    std::size_t count = 0;
    std::array<Shift, kMostShifts> shifts{};
  };
  std::array<Plan, 2> plans_{};
  std::size_t nextPlan_ = 0;
  // An erase from column c to the end of the row where that is worth it
  // (the cells that differ lie before `end`); false when it is not.
  bool eraseToEnd(int r, int c, int end, const ScreenRow& want, UpdateBytes& out);
  // The blanks from column c erased with ech where that is worth it; how
  // many, 0 when it is not.
  int eraseBlanks(int r, int c, const ScreenRow& want, UpdateBytes& out);
  // The cells from column c on written in one run after the one before c;
  // the column where the run stopped.
  int writeRun(int r, int c, int runEnd, const ScreenRow& want, UpdateBytes& out);
  // A one-parameter string of the plain form ESC [ number final (the
  // number the parameter plus `offset`) is written here directly; `final`
  // is 0 for a string of any other form.
  struct PlainCsi {
    char final = 0;
    int offset = 0;
  };
  static PlainCsi plainCsi(const ParamString& s, char final, int offset);
  void appendParam(const ParamString& s, PlainCsi form, int n, UpdateBytes& out);
  // The bytes appendParam writes for n, at most 255; 255 for a string the
  // terminal does not have.
  static std::size_t paramLength(const ParamString& s, PlainCsi form, int n);
  // Row r (from 1) of what the terminal shows, to change. (The painter's
  // copy keeps no change marks of its own worth having.)
  ScreenRow& shownRow(int r) { return const_cast<ScreenRow&>(std::as_const(shown_).row(r)); }
  std::size_t cupLength(int r, int c) const;
  std::size_t rightLength(int n) const { return rightLengths_[static_cast<std::size_t>(n)]; }    // cuf n, 0 < n <= 80
  std::size_t columnLength(int c) const { return columnLengths_[static_cast<std::size_t>(c)]; }  // hpa c, c < 80
  void appendCup(int r, int c, UpdateBytes& out);
  // The cheapest way from column `from` to `c` on row r within `budget`
  // bytes, its cost in `cost`; Cannot when there is none. `lookedAtCells`
  // is set where the way depended on the cells in between.
  Along along(int r, int from, int c, const ScreenRow* rowCells, std::size_t budget, std::size_t& cost,
              bool& lookedAtCells) const;
  void moveTo(int r, int c, const ScreenRow* rowCells, UpdateBytes& out) {
    if (cursorRow_ != r || cursorColumn_ != c) moveElsewhere(r, c, rowCells, out);
  }
  void moveElsewhere(int r, int c, const ScreenRow* rowCells, UpdateBytes& out);  // moveTo from another place
  // The moves made lately whose choice depended on the places alone (where
  // the cursor stood and where it went, whether the row's cells were
  // given, the scroll region's end), by those: the bytes sent again.
  struct Move {
    std::uint64_t key = ~std::uint64_t{0};
    std::uint8_t size = 0;
    std::array<char, 15> bytes{};
  };
  std::array<Move, 64> moves_{};
  void putCell(int r, int c, const Cell& cell, UpdateBytes& out);
  void putLastCell(int r, int c, const Cell& cell, UpdateBytes& out);  // the bottom-right cell without a scroll
  // True when the character set in force is the one of the cell's glyph.
  bool setFits(const Cell& cell) const { return !lineMode_ || lineSet_ == int{glyphs_[cell.ch].lineSet}; }
  void useSet(const Cell& cell, UpdateBytes& out);
  void placeCursor(const Screen& next, UpdateBytes& out);
  // The scroll region set to the rows from the first to `bottom` (the
  // whole screen or the text area), and its string.
  void setRegion(int bottom, UpdateBytes& out);
  const std::string& region(int bottom);
  // The row of an update that can only be a typed character's: one cell
  // marked since the last update, where the terminal's cursor stands (not
  // in the last column), nothing scrolled, and the cursor to stand after
  // it as it shows already; -1 for any other update.
  int typedRow(const Screen& next) const;
  // That update made, where the cell goes out as its glyph alone: false,
  // and nothing sent, where it does not.
  bool paintTyped(const Screen& next, int r, UpdateBytes& out);
  void paintUpdate(const Screen& next, UpdateBytes& out);
  // The cursor placed, and the terminal noted as showing `next`.
  void finishUpdate(const Screen& next, UpdateBytes& out);
  // A parameter string filled in by ParamString, through a string of the
  // painter's.
  void putParameters(const ParamString& s, int a, int b, UpdateBytes& out);

  const TerminalCaps& caps_;
  bool ansiCup_ = false;  // cup is ESC [ row ; column H: the column may be left out
  PlainCsi hpaForm_, cufForm_, echForm_, indnForm_, ichForm_, dchForm_;
  bool shiftsCells_ = false;  // the terminal can delete and insert characters (dch, ich)
  CountLanes countLanes_ = widestCountLanes();  // how many cells the clear's count takes at a time
  std::array<Pen, 32 * 8> pens_{};
  // sgrParameters of the attribute and colour strings.
  std::array<std::string_view, 16> foregroundSgr_{};
  std::array<std::string_view, 8> backgroundSgr_{};
  std::string_view boldSgr_, blinkSgr_, reverseSgr_;
  std::array<std::uint8_t, kColumns + 1> rightLengths_{};  // the lengths of cuf and hpa across the grid
  std::array<std::uint8_t, kColumns + 1> columnLengths_{};
  std::size_t reprintLimit_ = 0;  // a stretch of this many bytes or fewer is always the cheapest move along a row
  bool nextRowStart_ = false;     // cud1 and cr are the cheapest move to the start of the next row
  int rows_ = kRows, columns_ = kColumns;
  bool safeLastCell_ = true;  // the bottom-right cell can be written without a scroll

  Screen shown_;  // what the terminal shows (its ring moved as the terminal's rows)
  const Screen* marked_ = nullptr;  // the screen whose change marks were cleared when the terminal was made to show it
  std::uint64_t shownScrolls_ = 0;
  bool forgotten_ = false;  // shown_ means nothing (all its cells unknown): draw everything; set by forget()
  Pen pen_;
  bool penKnown_ = false;
  int fitting_ = -1;                        // the pen index of the colours the pen in force is exactly, -1 none known
  int cursorRow_ = -1, cursorColumn_ = -1;  // from 0; -1 unknown (also after the last column)
  int cursorLook_ = -1;                     // -1 unknown, 0 hidden, 1 normal, 2 very visible
  int cursorShape_ = -1;                    // the Ss shape in force, -1 unknown
  int settledUnderline_ = -1;  // the cursor's look and shape are those placeCursor gives an underline (1) or a block (0); -1 not known
  GlyphTable glyphs_ = utf8Glyphs();
  // Each glyph as a word: its bytes, and their count in the top byte.
  std::array<std::uint32_t, 256> glyphWords_{};
  bool lineMode_ = false;  // some glyph is in the line-drawing set
  bool printableAsIs_ = true;  // printable ASCII (32 to 126) goes out as it is, a byte each
  int lineSet_ = -1;       // the set in force: 0 the normal one, 1 line drawing, -1 unknown
  int regionBottom_ = -1;  // the last row of the scroll region (from 0; it starts at row 0), -1 unknown
  std::string wholeRegion_, textRegion_;  // csr for the whole screen and for the text area, made when first needed
  UpdateBytes bytes_;
  std::string scratch_;
};

}  // namespace zx
