// The painter's difference between what the terminal shows and the model,
// written with the terminal's capability strings.
#include "terminal/screen_painter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zx {

namespace {

// Each code-page-437 character in UTF-8, none of them in the line-drawing set.
constexpr GlyphTable kUtf8 = [] {
  GlyphTable table{};
  for (std::size_t i = 0; i < 256; ++i) table[i] = {kCp437Utf8[i].bytes, kCp437Utf8[i].size, false};
  return table;
}();

constexpr std::array<std::uint32_t, 256> kUtf8Words = [] {
  std::array<std::uint32_t, 256> words{};
  for (std::size_t i = 0; i < 256; ++i) {
    const Utf8Bytes& u = kCp437Utf8[i];
    words[i] = static_cast<std::uint32_t>(static_cast<unsigned char>(u.bytes[0])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(u.bytes[1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(u.bytes[2])) << 16 | std::uint32_t{u.size} << 24;
  }
  return words;
}();

static_assert(
    [] {
      for (std::uint32_t i = 32; i < 127; ++i) {
        if (kUtf8Words[i] != (1u << 24 | i)) return false;
      }
      return true;
    }(),
    "printable ASCII is itself in UTF-8");

// The line-drawing letters of the box and line characters 179 (│) to 218 (┌).
constexpr std::string_view kLineLetters =
    "xuuukkuxkjjjk"     // │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "mvwtqnttmlvwtqnv"  // └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "vwwmmllnnjl";      // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌
static_assert(kLineLetters.size() == 218 - 179 + 1);

// A cell of the terminal whose look is not known: it looks like no cell of
// the model (whose cells all have spare 0).
constexpr Cell kUnknownCell{' ', 255, 255, 1};

bool looksBlank(unsigned char ch) { return ch == ' ' || ch == 0; }

// The length noted for a move the terminal does not have (or longer than
// any move worth making).
constexpr std::size_t kNone = 255;

std::uint32_t word(const Cell& c) { return cellWord(c); }

bool sameLook(const Cell& a, const Cell& b) { return looksDifferent(word(a), word(b)) == 0; }

bool sameRow(const ScreenRow& a, const ScreenRow& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

// How many rows a set of them holds (row r as bit r - 1), without a call:
// the build is for any x86-64, and std::popcount is a call where the
// processor need not count bits.
constexpr int rowCount(std::uint32_t rows) {
  rows -= (rows >> 1) & 0x55555555u;
  rows = (rows & 0x33333333u) + ((rows >> 2) & 0x33333333u);
  return static_cast<int>((((rows + (rows >> 4)) & 0x0f0f0f0fu) * 0x01010101u) >> 24);
}
static_assert(rowCount(0) == 0 && rowCount(1) == 1 && rowCount(ChangeMarks::kAllRows) == kRows &&
              rowCount(ChangeMarks::kTextRowBits) == kTextRows && rowCount(0x01000001u) == 2 &&
              rowCount(0x00f0f00fu) == 12 && rowCount(0xffffffffu) == 32);

// Two cells' words in one, for comparing cells a pair at a time.
std::uint64_t pairAt(const ScreenRow& row, std::size_t c) {
  std::uint64_t w;
  std::memcpy(&w, row.data() + c, sizeof w);
  return w;
}

#if defined(__SSE2__)
// Of a few cells of a run (cell k as bit k in each mask, `cells` all of
// them: `plain` those in the run's colours that hold a printable ASCII
// character, `same` those that look the same as the cells the terminal
// shows there, as the run's loop tells it, `blank` the blanks), how many
// come first that the run writes as they are: plain cells that look
// different, and plain cells that look the same but lie in a stretch of at
// most `reach` such cells (the stretch reprinted as the cheapest move)
// followed by a cell that looks different and is not a blank (where that
// cell is not plain, the run changes the pen or writes it another way).
inline unsigned plainCellsFirst(unsigned plain, unsigned same, unsigned blank, unsigned cells, std::size_t reach) {
  const unsigned written = plain & ~same;
  const unsigned stretch = plain & same;
  // The cells that look the same and reach a character to write within
  // `reach` steps through such cells.
  const unsigned target = ~same & ~blank & cells;
  unsigned reprinted = reach > 0 ? stretch & target >> 1 : 0;
  if (reach > 1) {
    reprinted |= stretch & reprinted >> 1;
    for (std::size_t k = 2; k < reach && k < 16; ++k) reprinted |= stretch & reprinted >> 1;
  }
  return static_cast<unsigned>(std::countr_zero(~(written | reprinted)));
}

// Of the 4, 8 or 16 cells from `want`, beside the cells of `shown`, how
// many come first that a run in the colours `colours` (a cell's word
// without its character) writes as they are (plainCellsFirst); their
// characters are stored at `to`, a byte each, which is what the run sends
// for them where such characters go out as they are. The words are looked
// at four at a time, their characters sixteen at a time.
template <std::size_t kCells>
inline unsigned plainFirstOf(const Cell* want, const Cell* shown, __m128i colours, std::size_t reach, char* to) {
  static_assert(kCells == 4 || kCells == 8 || kCells == 16);
  const __m128i zero = _mm_setzero_si128();
  const __m128i characterBits = _mm_set1_epi32(static_cast<int>(kCharacterBits));
  const __m128i looks = _mm_set1_epi32(static_cast<int>(kBlankLookBits | kGlyphBits));
  // Each four cells' characters, whether they are in the colours and
  // whether they look the same (but for blanks), a lane of all ones or
  // none; the lanes past the cells none.
  __m128i wantCh[4] = {}, shownCh[4] = {}, inColours[4] = {}, lookSame[4] = {};
  for (std::size_t k = 0; k < kCells / 4; ++k) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(want + 4 * k));
    const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shown + 4 * k));
    wantCh[k] = _mm_and_si128(w, characterBits);
    shownCh[k] = _mm_and_si128(h, characterBits);
    inColours[k] = _mm_cmpeq_epi32(_mm_andnot_si128(characterBits, w), colours);
    lookSame[k] = _mm_cmpeq_epi32(_mm_and_si128(_mm_xor_si128(w, h), looks), zero);
  }
  // A byte a cell.
  const auto characters = [](const __m128i (&q)[4]) {
    return _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
  };
  const auto lanes = [](const __m128i (&q)[4]) {
    return _mm_packs_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
  };
  const __m128i ch = characters(wantCh), shownChars = characters(shownCh);
  if constexpr (kCells == 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), ch);
  } else if constexpr (kCells == 8) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), ch);
  } else {
    const int four = _mm_cvtsi128_si32(ch);
    std::memcpy(to, &four, sizeof four);
  }
  // Printable ASCII: the character less 32 below 95.
  const __m128i signBit = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i printable = _mm_cmplt_epi8(_mm_xor_si128(_mm_sub_epi8(ch, _mm_set1_epi8(' ')), signBit),
                                           _mm_xor_si128(_mm_set1_epi8(95), signBit));
  // ' ' and 0 differ in bit 5 only.
  const __m128i notBlankBits = _mm_set1_epi8(static_cast<char>(0xdf));
  const __m128i blank = _mm_cmpeq_epi8(_mm_and_si128(ch, notBlankBits), zero);
  const __m128i bothBlank = _mm_cmpeq_epi8(_mm_and_si128(_mm_or_si128(ch, shownChars), notBlankBits), zero);
  const auto mask = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
  constexpr unsigned kAll = (1u << kCells) - 1;
  return plainCellsFirst(mask(_mm_and_si128(lanes(inColours), printable)) & kAll,
                         mask(_mm_or_si128(lanes(lookSame), bothBlank)) & kAll, mask(blank) & kAll, kAll, reach);
}
#endif

#if defined(__SSE2__)
// Which of the eight cells from `a` are the same words as those from `b`,
// cell k as bit k.
inline unsigned sameEight(const Cell* a, const Cell* b) {
  const auto same = [](const Cell* x, const Cell* y) {
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(x)), _mm_loadu_si128(reinterpret_cast<const __m128i*>(y))))));
  };
  return same(a, b) | same(a + 4, b + 4) << 4;
}
#endif

// Of the cells from `c` to before `end` of two rows, the first that are not
// the same words, and the end of the last: `end`, and `c`, when there is
// none. Eight at a time where the processor has SSE2.
int firstUnequal(const ScreenRow& a, const ScreenRow& b, int c, int end) {
#if defined(__SSE2__)
  for (; end - c >= 8; c += 8) {
    const unsigned same = sameEight(a.data() + c, b.data() + c);
    if (same != 0xffu) return c + std::countr_one(same);
  }
#endif
  while (c < end && word(a[static_cast<std::size_t>(c)]) == word(b[static_cast<std::size_t>(c)])) ++c;
  return c;
}

int unequalEnd(const ScreenRow& a, const ScreenRow& b, int c, int end) {
#if defined(__SSE2__)
  for (; end - c >= 8; end -= 8) {
    const unsigned same = sameEight(a.data() + end - 8, b.data() + end - 8);
    if (same != 0xffu) return end - 8 + 32 - std::countl_zero(~same & 0xffu);
  }
#endif
  while (end > c && word(a[static_cast<std::size_t>(end - 1)]) == word(b[static_cast<std::size_t>(end - 1)])) --end;
  return end;
}

// How many of the cells from `first` to before `end` look different in the
// two rows (looksDifferent). (Loops the compiler runs several cells at a
// time.)
int differingCells(const ScreenRow& a, const ScreenRow& b, std::size_t first, std::size_t end) {
  int count = 0;
  for (std::size_t c = first; c < end; ++c) count += looksDifferent(word(a[c]), word(b[c]));
  return count;
}

// How many cells of a row do not show as a blank whose look (background and
// spare bits) is `blankLook`: those to write after a clear to that blank.
int cellsAfterClear(const ScreenRow& row, std::uint32_t blankLook) {
  int count = 0;
  for (std::size_t c = 0; c < kColumns; ++c) count += !showsBlank(word(row[c]), blankLook);
  return count;
}

// Every cell of a row set to one cell, a word at a time.
void fillRow(ScreenRow& row, const Cell& cell) {
  const std::uint32_t w = word(cell);
  for (Cell& c : row) std::memcpy(static_cast<void*>(&c), &w, sizeof w);
}

constexpr ScreenRow kUnknownRow = [] {
  ScreenRow row{};
  for (Cell& c : row) c = kUnknownCell;
  return row;
}();

// n (0 to 999) in decimal at p, which moves past it.
void putNumber(char*& p, int n) {
  if (n >= 100) *p++ = static_cast<char>('0' + n / 100);
  if (n >= 10) *p++ = static_cast<char>('0' + n / 10 % 10);
  *p++ = static_cast<char>('0' + n % 10);
}

std::uint32_t glyphWord(const Glyph& g) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(g.bytes[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(g.bytes[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(g.bytes[2])) << 16 | std::uint32_t{g.size} << 24;
}

// ESC [ parameters m, the parameters digits and semicolons.
bool plainSgr(std::string_view s) {
  if (s.size() < 4 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
  for (char ch : s.substr(2, s.size() - 3)) {
    if ((ch < '0' || ch > '9') && ch != ';') return false;
  }
  return true;
}

}  // namespace

const GlyphTable& utf8Glyphs() { return kUtf8; }

char lineDrawingLetter(unsigned char cp437) { return cp437 >= 179 && cp437 <= 218 ? kLineLetters[cp437 - 179] : '\0'; }

GlyphTable asciiGlyphs(const TerminalCaps& caps) {
  GlyphTable table{};
  for (std::size_t i = 0; i < 256; ++i) {
    Glyph& g = table[i];
    g.size = 1;
    g.bytes[0] = kAsciiStandIn[i];
    const char letter = lineDrawingLetter(static_cast<unsigned char>(i));
    if (letter != '\0' && caps.lineDrawing[static_cast<std::size_t>(letter)] != '\0') {
      g.bytes[0] = caps.lineDrawing[static_cast<std::size_t>(letter)];
      g.lineSet = true;
    }
  }
  return table;
}

std::string tooSmallMessage(int rows, int columns) {
  return "Zephalux needs a terminal of at least 80x25 (this one is " + std::to_string(columns) + "x" +
         std::to_string(rows) + ").";
}

ScreenPainter::ScreenPainter(const TerminalCaps& caps, int rows, int columns)
    : caps_(caps),
      ansiCup_(caps.cursorAddress.isDecimal("\x1b[", ";", "H", 1)),
      hpaForm_(plainCsi(caps.columnAddress, 'G', 1)),
      cufForm_(plainCsi(caps.cursorRight, 'C', 0)),
      echForm_(plainCsi(caps.eraseChars, 'X', 0)),
      indnForm_(plainCsi(caps.scrollForwardBy, 'S', 0)),
      ichForm_(plainCsi(caps.insertChars, '@', 0)),
      dchForm_(plainCsi(caps.deleteChars, 'P', 0)),
      shiftsCells_(caps.insertChars.present() && caps.deleteChars.present()) {
  for (std::size_t i = 0; i < foregroundSgr_.size(); ++i) foregroundSgr_[i] = sgrParameters(caps_.foreground[i]);
  for (std::size_t i = 0; i < backgroundSgr_.size(); ++i) backgroundSgr_[i] = sgrParameters(caps_.background[i]);
  boldSgr_ = sgrParameters(caps_.bold);
  blinkSgr_ = sgrParameters(caps_.blink);
  reverseSgr_ = sgrParameters(caps_.reverse);
  glyphWords_ = kUtf8Words;
  // A pen's foreground, bold and blink come from the cell's foreground, its
  // background and reverse from the cell's background.
  std::array<Pen, 32> fromForeground;
  std::array<Pen, 8> fromBackground;
  for (int fg = 0; fg < 32; ++fg) fromForeground[static_cast<std::size_t>(fg)] = penFor(Cell{'x', std::uint8_t(fg), 0});
  for (int bg = 0; bg < 8; ++bg) fromBackground[static_cast<std::size_t>(bg)] = penFor(Cell{'x', 0, std::uint8_t(bg)});
  for (std::size_t fg = 0; fg < 32; ++fg) {
    for (std::size_t bg = 0; bg < 8; ++bg) {
      Pen& pen = pens_[fg * 8 + bg];
      pen = fromForeground[fg];
      pen.bg = fromBackground[bg].bg;
      pen.reverse = fromBackground[bg].reverse;
    }
  }
  std::size_t fewestRight = kNone, fewestColumn = kNone;
  for (int n = 0; n <= kColumns; ++n) {
    rightLengths_[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(paramLength(caps_.cursorRight, cufForm_, n));
    columnLengths_[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(paramLength(caps_.columnAddress, hpaForm_, n));
    if (n > 0) fewestRight = std::min<std::size_t>(fewestRight, rightLengths_[static_cast<std::size_t>(n)]);
    if (n < kColumns) fewestColumn = std::min<std::size_t>(fewestColumn, columnLengths_[static_cast<std::size_t>(n)]);
  }
  // Writing the cells in between again wins over every other move along a
  // row while it is shorter than a cup, no longer than cuf or hpa, and no
  // longer than a cr followed by one of those.
  const std::size_t fewestAlong = std::min(fewestRight, fewestColumn);
  reprintLimit_ = std::min({cupLength(0, 0) - 1, fewestAlong,
                            caps_.carriageReturn.empty() ? kNone : caps_.carriageReturn.size() + fewestAlong});
  // cud1 and cr to the start of the next row win over cup to any row's
  // start, and cr over hpa to the first column.
  std::size_t fewestCup = kNone;
  for (int r = 0; r < kRows; ++r) fewestCup = std::min(fewestCup, cupLength(r, 0));
  nextRowStart_ = !caps_.cursorDown.empty() && !caps_.carriageReturn.empty() &&
                  caps_.cursorDown.size() + caps_.carriageReturn.size() <= fewestCup &&
                  caps_.carriageReturn.size() <= columnLength(0);
  setSize(rows, columns);
}

void ScreenPainter::setSize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  safeLastCell_ =
      !caps_.autoMargins || caps_.newlineGlitch || !caps_.marginsOff.empty() || rows_ > kRows || columns_ > kColumns;
  wholeRegion_.clear();
  forget();
}

ScreenPainter::PlainCsi ScreenPainter::plainCsi(const ParamString& s, char final, int offset) {
  return s.isDecimal("\x1b[", "", std::string_view(&final, 1), offset) ? PlainCsi{final, offset} : PlainCsi{};
}

std::size_t ScreenPainter::paramLength(const ParamString& s, PlainCsi form, int n) {
  // The lengths of ESC [ n final and its kind are counted here.
  if (!s.present()) return kNone;
  if (form.final == 0) return std::min(s.length(n), kNone);
  const int shown = n + form.offset;
  return shown >= 100 ? 6 : shown >= 10 ? 5 : 4;
}

void ScreenPainter::appendParam(const ParamString& s, PlainCsi form, int n, UpdateBytes& out) {
  if (form.final == 0) {
    putParameters(s, n, 0, out);
    return;
  }
  char* const start = out.room(8);
  char* p = start;
  *p++ = '\x1b';
  *p++ = '[';
  putNumber(p, n + form.offset);
  *p++ = form.final;
  out.advance(p);
}

void ScreenPainter::putParameters(const ParamString& s, int a, int b, UpdateBytes& out) {
  scratch_.clear();
  s.append(scratch_, a, b);
  out.put(scratch_);
}

const std::string& ScreenPainter::region(int bottom) {
  std::string& s = bottom == rows_ - 1 ? wholeRegion_ : textRegion_;
  if (s.empty()) caps_.scrollRegion.append(s, 0, bottom);
  return s;
}

void ScreenPainter::setRegion(int bottom, UpdateBytes& out) {
  out.put(region(bottom));
  regionBottom_ = bottom;
  cursorRow_ = cursorColumn_ = -1;  // (where csr leaves the cursor is not sure)
}

void UpdateBytes::grow(std::size_t n) {
  bytes_.resize(std::max({bytes_.size() * 2, used_ + n, std::size_t{4096}}));
}

std::string_view ScreenPainter::sgrParameters(std::string_view s) {
  return plainSgr(s) ? s.substr(2, s.size() - 3) : std::string_view();
}

void ScreenPainter::useGlyphs(const GlyphTable& glyphs) {
  glyphs_ = glyphs;
  for (std::size_t i = 0; i < glyphs_.size(); ++i) glyphWords_[i] = glyphWord(glyphs_[i]);
  lineMode_ = std::any_of(glyphs_.begin(), glyphs_.end(), [](const Glyph& g) { return g.lineSet; });
  printableAsIs_ = true;
  for (std::size_t i = 32; i < 127; ++i) printableAsIs_ = printableAsIs_ && glyphWords_[i] == (1u << 24 | i);
  lineSet_ = -1;
}

void ScreenPainter::useSet(const Cell& cell, UpdateBytes& out) {
  if (setFits(cell)) return;
  const bool line = glyphs_[cell.ch].lineSet;
  out.put(line ? caps_.lineSetOn : caps_.lineSetOff);
  lineSet_ = line ? 1 : 0;
}

void ScreenPainter::forget() {
  lineSet_ = -1;
  // (Forgotten already, the copy holds unknown cells only.)
  if (!forgotten_) {
    for (int r = 1; r <= kRows; ++r) shownRow(r) = kUnknownRow;
  }
  forgotten_ = true;
  penKnown_ = false;
  cursorRow_ = cursorColumn_ = -1;
  cursorLook_ = -1;
  cursorShape_ = -1;
  settledUnderline_ = -1;
  regionBottom_ = caps_.scrollRegion.present() ? -1 : rows_ - 1;
}

ScreenPainter::Pen ScreenPainter::penFor(const Cell& cell) const {
  Pen pen;
  const int fg = cell.fg & 15;
  const int bg = cell.bg & 7;
  pen.blink = cell.fg >= 16;
  if (caps_.colours >= 16) {
    pen.fg = static_cast<std::int8_t>(kPcToAnsi[fg & 7] + (fg & 8));
    pen.bg = static_cast<std::int8_t>(kPcToAnsi[bg]);
  } else if (caps_.colours > 0) {
    pen.fg = static_cast<std::int8_t>(kPcToAnsi[fg & 7]);
    pen.bg = static_cast<std::int8_t>(kPcToAnsi[bg]);
    pen.bold = (fg & 8) != 0;
  } else {
    pen.bold = (fg & 8) != 0;
    pen.reverse = showsReversed(bg);
  }
  return pen;
}

bool ScreenPainter::penFitsOther(const Cell& cell) const {
  const Pen& want = penOf(cell);
  if (looksBlank(cell.ch)) return pen_.bg == want.bg && pen_.reverse == want.reverse;
  return pen_ == want;
}

void ScreenPainter::resetPen(UpdateBytes& out) {
  out.put(caps_.resetAttributes);
  pen_ = Pen{};
  penKnown_ = true;
  fitting_ = -1;
  // Most terminals' sgr0 leaves the line-drawing set too; where it does not
  // say so, the set in force is not known.
  if (lineMode_) lineSet_ = caps_.resetAttributes.find(caps_.lineSetOff) != std::string::npos ? 0 : -1;
}

void ScreenPainter::switchPen(const Cell& cell, UpdateBytes& out) {
  // From the pen of a cell's colours exactly (and one character set in
  // use) the change depends on that pen and the cell alone: made once, it
  // is sent again as it was.
  const bool known = penKnown_ && fitting_ >= 0 && !lineMode_;
  const std::uint32_t key = static_cast<std::uint32_t>(fitting_) << 9 |
                            static_cast<std::uint32_t>(penIndex(cell)) << 1 | std::uint32_t{looksBlank(cell.ch)};
  PenChange& change = penChanges_[(key * 0x9e3779b9u) >> (32 - 4)];
  static_assert(std::tuple_size_v<decltype(penChanges_)> == 16);
  if (known && change.key == key) {
    out.put(std::string_view(change.bytes.data(), change.size));
    pen_ = change.pen;
    fitting_ = change.fitting;
    return;
  }
  const std::size_t before = out.bytes().size();
  changePen(cell, out);
  if (known && out.bytes().size() - before <= change.bytes.size()) {
    change.key = key;
    change.size = static_cast<std::uint8_t>(out.bytes().size() - before);
    std::memcpy(change.bytes.data(), out.bytes().data() + before, change.size);
    change.pen = pen_;
    change.fitting = fitting_;
  }
}

void ScreenPainter::changePen(const Cell& cell, UpdateBytes& out) {
  Pen want = penOf(cell);
  if (looksBlank(cell.ch) && penKnown_) {
    // A blank shows only its background: what else is in force may stay.
    Pen kept = pen_;
    kept.bg = want.bg;
    kept.reverse = want.reverse;
    want = kept;
  }
  // Attributes can only be switched off all together, colours with them.
  if (!penKnown_ || (pen_.bold && !want.bold) || (pen_.blink && !want.blink) || (pen_.reverse && !want.reverse) ||
      (want.fg < 0 && pen_.fg >= 0) || (want.bg < 0 && pen_.bg >= 0)) {
    resetPen(out);
  }
  // The strings to send, and their SGR parameters where they are plain.
  std::array<std::string_view, 5> parts, parameters;
  std::size_t count = 0, size = 0;
  const auto add = [&](std::string_view part, std::string_view sgr) {
    parts[count] = part;
    parameters[count++] = sgr;
    size += sgr.size() + 1;
  };
  if (want.bold && !pen_.bold) add(caps_.bold, boldSgr_);
  if (want.blink && !pen_.blink) add(caps_.blink, blinkSgr_);
  if (want.reverse && !pen_.reverse) add(caps_.reverse, reverseSgr_);
  if (want.fg >= 0 && want.fg != pen_.fg) {
    const auto fg = static_cast<std::size_t>(want.fg);
    add(caps_.foreground[fg], foregroundSgr_[fg]);
  }
  if (want.bg >= 0 && want.bg != pen_.bg) {
    const auto bg = static_cast<std::size_t>(want.bg);
    add(caps_.background[bg], backgroundSgr_[bg]);
  }
  // Several plain SGR sequences ("\x1b[1m", "\x1b[93m") go out as one.
  bool merge = count > 1;
  for (std::size_t i = 0; i < count && merge; ++i) merge = !parameters[i].empty();
  if (merge) {
    char* p = out.room(size + 2);
    *p++ = '\x1b';
    for (std::size_t i = 0; i < count; ++i) {
      *p++ = i == 0 ? '[' : ';';
      UpdateBytes::copy(p, parameters[i].data(), parameters[i].size());
      p += parameters[i].size();
    }
    *p++ = 'm';
    out.advance(p);
  } else {
    for (std::size_t i = 0; i < count; ++i) out.put(parts[i]);
  }
  pen_ = want;
  fitting_ = pen_ == penOf(cell) ? penIndex(cell) : -1;
}

void ScreenPainter::useEraserPen(const Cell& blank, UpdateBytes& out) {
  // When the pen must change for an erase anyway, it takes the blank's
  // foreground too: the text written next is most often in that colour.
  if (!penFits(blank)) usePen(Cell{'x', blank.fg, blank.bg}, out);
}

bool ScreenPainter::erasable(const Cell& blank) const {
  // Erasing paints the background in force where the terminal has bce, and
  // the terminal's own background (a blank that is not reversed) where it
  // has no colours.
  return caps_.colours > 0 ? caps_.backColourErase : !penOf(blank).reverse;
}

std::size_t ScreenPainter::cupLength(int r, int c) const {
  if (ansiCup_) {
    // ESC [ row ; column H, the column left out when it is the first.
    const std::size_t rowDigits = r + 1 >= 10 ? 2 : 1;
    if (c == 0) return r == 0 ? 3 : 3 + rowDigits;
    return 4 + rowDigits + (c + 1 >= 10 ? 2 : 1);
  }
  return caps_.cursorAddress.length(r, c);
}

void ScreenPainter::appendCup(int r, int c, UpdateBytes& out) {
  if (!ansiCup_) {
    putParameters(caps_.cursorAddress, r, c, out);
    return;
  }
  // ESC [ row ; column H, the column left out when it is the first.
  char* p = out.room(12);
  *p++ = '\x1b';
  *p++ = '[';
  if (r > 0 || c > 0) putNumber(p, r + 1);
  if (c > 0) {
    *p++ = ';';
    putNumber(p, c + 1);
  }
  *p++ = 'H';
  out.advance(p);
}

ScreenPainter::Along ScreenPainter::along(int r, int from, int c, const ScreenRow* rowCells, std::size_t budget,
                                          std::size_t& cost, bool& lookedAtCells) const {
  cost = 0;
  if (from == c) return Along::None;
  Along how = Along::Cannot;
  cost = budget;
  // The cells in between written again: each is a byte or more, so only a
  // short stretch can win, and only where the pen fits them all.
  if (from < c && rowCells != nullptr && static_cast<std::size_t>(c - from) < cost) {
    lookedAtCells = true;
    const ScreenRow& have = shown_.row(r + 1);
    std::size_t bytes = 0;
    bool fits = true;
    for (int k = from; k < c && fits && bytes < cost; ++k) {
      const Cell& cell = (*rowCells)[static_cast<std::size_t>(k)];
      fits = penFits(cell) && setFits(cell) && sameLook(cell, have[static_cast<std::size_t>(k)]);
      bytes += glyphs_[cell.ch].size;
    }
    if (fits && bytes < cost) {
      cost = bytes;
      how = Along::Reprint;
    }
  }
  if (from < c && caps_.cursorRight.present()) {
    const std::size_t n = rightLength(c - from);
    if (n < cost) {
      cost = n;
      how = Along::Right;
    }
  }
  if (caps_.columnAddress.present()) {
    const std::size_t n = columnLength(c);
    if (n < cost) {
      cost = n;
      how = Along::Column;
    }
  }
  return how;
}

void ScreenPainter::moveElsewhere(int r, int c, const ScreenRow* rowCells, UpdateBytes& out) {
  // A line feed on the bottom row of the scroll region would scroll it.
  const bool downCrossesMargin = regionBottom_ < 0 || (cursorRow_ <= regionBottom_ && regionBottom_ < r);
  if (c == 0 && r == cursorRow_ + 1 && cursorColumn_ >= 0 && nextRowStart_ && !downCrossesMargin) {
    out.put(caps_.cursorDown);
    if (cursorColumn_ != 0) out.put(caps_.carriageReturn);
    cursorRow_ = r;
    cursorColumn_ = 0;
    return;
  }
  // Along the row to the right by more cells than the plain cuf has bytes:
  // the cells written again cannot be shorter, nor a plain hpa, nor cr
  // first; cuf unless cup is shorter.
  if (r == cursorRow_ && c > cursorColumn_ && cursorColumn_ >= 0 && cufForm_.final != 0 &&
      (hpaForm_.final != 0 || !caps_.columnAddress.present()) &&
      static_cast<std::size_t>(c - cursorColumn_) > rightLength(c - cursorColumn_)) {
    if (rightLength(c - cursorColumn_) < cupLength(r, c)) {
      appendParam(caps_.cursorRight, cufForm_, c - cursorColumn_, out);
    } else {
      appendCup(r, c, out);
    }
    cursorColumn_ = c;
    return;
  }
  // A move whose choice depended on the places alone is made again as it
  // was.
  const std::uint64_t key = std::uint64_t(cursorRow_ + 1) | std::uint64_t(cursorColumn_ + 1) << 8 |
                            std::uint64_t(r) << 16 | std::uint64_t(c) << 24 | std::uint64_t(regionBottom_ + 1) << 32 |
                            std::uint64_t{rowCells != nullptr} << 48;
  Move& move = moves_[(key * 0x9e3779b97f4a7c15u) >> (64 - 6)];
  static_assert(std::tuple_size_v<decltype(moves_)> == 64);
  if (move.key == key) {
    out.put(std::string_view(move.bytes.data(), move.size));
    cursorRow_ = r;
    cursorColumn_ = c;
    return;
  }
  const std::size_t before = out.bytes().size();
  bool lookedAtCells = false;
  // The candidates: cup; from where the cursor stands (or from the first
  // column after cr), down with cud1 when the target row is below, then
  // along the row.
  std::size_t best = cupLength(r, c);
  int bestDown = -1;
  bool bestReturn = false;
  Along bestAlong = Along::None;
  if (cursorRow_ >= 0 && cursorColumn_ >= 0 && r >= cursorRow_ && r - cursorRow_ <= 2 &&
      (r == cursorRow_ || (!caps_.cursorDown.empty() && !downCrossesMargin))) {
    const int down = r - cursorRow_;
    const std::size_t downCost = static_cast<std::size_t>(down) * caps_.cursorDown.size();
    // (To a column at or right of the cursor's, cr first cannot be shorter
    // where cuf's length grows with its count.)
    const bool returnCanWin = c < cursorColumn_ || (cufForm_.final == 0 && caps_.cursorRight.present());
    for (bool withReturn : {false, true}) {
      if (withReturn && (caps_.carriageReturn.empty() || !returnCanWin)) continue;
      const std::size_t fixed = downCost + (withReturn ? caps_.carriageReturn.size() : 0);
      if (fixed >= best) continue;
      std::size_t cost = 0;
      const Along how = along(r, withReturn ? 0 : cursorColumn_, c, rowCells, best - fixed, cost, lookedAtCells);
      if (how == Along::Cannot) continue;
      best = fixed + cost;
      bestDown = down;
      bestReturn = withReturn;
      bestAlong = how;
    }
  }
  if (bestDown < 0) {
    appendCup(r, c, out);
  } else {
    for (int k = 0; k < bestDown; ++k) out.put(caps_.cursorDown);
    if (bestReturn) out.put(caps_.carriageReturn);
    const int from = bestReturn ? 0 : cursorColumn_;
    switch (bestAlong) {
      case Along::None:
      case Along::Cannot: break;
      case Along::Reprint:
        for (int k = from; k < c; ++k) {
          const Glyph& u = glyphs_[(*rowCells)[static_cast<std::size_t>(k)].ch];
          out.put(std::string_view(u.bytes.data(), u.size));
        }
        break;
      case Along::Right: appendParam(caps_.cursorRight, cufForm_, c - from, out); break;
      case Along::Column: appendParam(caps_.columnAddress, hpaForm_, c, out); break;
    }
  }
  if (const std::string_view made = out.bytes().substr(before); !lookedAtCells && made.size() <= move.bytes.size()) {
    move.key = key;
    move.size = static_cast<std::uint8_t>(made.size());
    UpdateBytes::copy(move.bytes.data(), made.data(), made.size());
  }
  cursorRow_ = r;
  cursorColumn_ = c;
}

void ScreenPainter::putCell(int r, int c, const Cell& cell, UpdateBytes& out) {
  if (c + 1 < columns_) {
    // (Most cells: before the last column.)
    usePen(cell, out);
    useSet(cell, out);
    out.putGlyph(glyphWords_[cell.ch]);
    cursorColumn_ = c + 1;
    return;
  }
  const bool lastCell = r == rows_ - 1 && c == columns_ - 1;
  if (lastCell && !safeLastCell_) {
    putLastCell(r, c, cell, out);
    return;
  }
  usePen(cell, out);
  useSet(cell, out);
  if (lastCell && caps_.autoMargins && !caps_.newlineGlitch) out.put(caps_.marginsOff);
  out.putGlyph(glyphWords_[cell.ch]);
  if (lastCell && caps_.autoMargins && !caps_.newlineGlitch) out.put(caps_.marginsOn);
  if (c + 1 >= columns_) {
    cursorRow_ = cursorColumn_ = -1;  // at the margin: where the next move starts is not sure
  } else {
    cursorColumn_ = c + 1;
  }
}

void ScreenPainter::putLastCell(int r, int c, const Cell& cell, UpdateBytes& out) {
  // Writing the bottom-right cell would scroll the whole terminal. Where the
  // terminal can insert a character, the cell's character is written in the
  // column before, and what that column shows is inserted in front of it,
  // which pushes it into the last column. Elsewhere it stays as it is.
  const bool insertOne = !caps_.insertCharacter.empty() || caps_.insertChars.present();
  if (c == 0 || (!insertOne && caps_.insertOn.empty())) return;
  const Cell before = std::as_const(shown_).row(r + 1)[static_cast<std::size_t>(c - 1)];
  const auto put = [&](const Cell& shown) {
    usePen(shown, out);
    useSet(shown, out);
    const Glyph& u = glyphs_[shown.ch];
    out.put(std::string_view(u.bytes.data(), u.size));
  };
  moveTo(r, c - 1, nullptr, out);
  put(cell);
  cursorColumn_ = c;
  moveTo(r, c - 1, nullptr, out);
  if (insertOne) {
    if (!caps_.insertCharacter.empty()) {
      out.put(caps_.insertCharacter);
    } else {
      putParameters(caps_.insertChars, 1, 0, out);
    }
    put(before);
  } else {
    usePen(before, out);
    useSet(before, out);
    out.put(caps_.insertOn);
    put(before);
    out.put(caps_.insertOff);
  }
  cursorColumn_ = c;
}

int ScreenPainter::scrollPays(const Screen& next) const {
  const std::uint64_t moved = next.scrollCount() - shownScrolls_;
  if (forgotten_ || moved == 0 || moved >= static_cast<std::uint64_t>(kTextRows)) return 0;
  if (!caps_.scrollRegion.present() || (caps_.scrollForward.empty() && !caps_.scrollForwardBy.present())) {
    return 0;
  }
  const int d = static_cast<int>(moved);
  // Rows that look right once scrolled, and as they are. A row the screen
  // has not marked since the terminal was made to show it is the row d
  // below it then (the marks move with the rows). Rows are told apart by a
  // few of their cells first.
  const auto same = [](const ScreenRow& a, const ScreenRow& b) {
    return pairAt(a, 0) == pairAt(b, 0) && pairAt(a, 12) == pairAt(b, 12) && pairAt(a, 40) == pairAt(b, 40) &&
           sameRow(a, b);
  };
  const bool marksHold = &next == marked_;
  const Screen& shown = shown_;  // (read only: its rows' marks mean nothing)
  int still = 0, scrolled = 0;
  std::uint32_t toCompare = (std::uint32_t{1} << (kTextRows - d)) - 1;  // rows 1 to 24 - d, row r as bit r - 1
  if (marksHold) {
    const std::uint32_t unmarked = toCompare & ~next.changes().rows();
    scrolled = rowCount(unmarked);
    toCompare &= ~unmarked;
  }
  for (std::uint32_t left = toCompare; left != 0; left &= left - 1) {
    const int r = std::countr_zero(left) + 1;
    scrolled += (marksHold && next.changes().row(r).empty()) || same(next.row(r), shown.row(r + d));
  }
  // (Counted only while the rows left could still make up the difference.)
  for (int r = 1; r <= kTextRows && still < scrolled && still + kTextRows - r + 1 >= scrolled; ++r) {
    still += same(next.row(r), shown.row(r));
  }
  return scrolled > still ? d : 0;
}

void ScreenPainter::scrollBy(const Screen& next, int d, UpdateBytes& out) {
  // The rows that come in are blank in the background in force.
  const Cell& end = next.row(kTextRows)[kColumns - 1];
  const Cell blank{' ', end.fg, end.bg};
  Cell comesIn = kUnknownCell;
  if (erasable(blank)) {
    useEraserPen(blank, out);
    comesIn = blank;
  }
  // The region stays set to rows 1 to 24 for the scrolls that follow.
  if (regionBottom_ != kTextRows - 1) {
    setRegion(kTextRows - 1, out);
  }
  moveTo(kTextRows - 1, 0, nullptr, out);
  const std::size_t byLines = caps_.scrollForward.empty() ? static_cast<std::size_t>(-1)
                                                          : caps_.scrollForward.size() * static_cast<std::size_t>(d);
  if (caps_.scrollForwardBy.present() && caps_.scrollForwardBy.length(d) < byLines) {
    appendParam(caps_.scrollForwardBy, indnForm_, d, out);
  } else {
    for (int k = 0; k < d; ++k) out.put(caps_.scrollForward);
  }
  for (int k = 0; k < d; ++k) shown_.scrollTextArea(comesIn);
}

bool ScreenPainter::clearFirst(const Screen& next, const RowSpans& look, int rowsChanged, UpdateBytes& out) {
  if (caps_.clearScreen.empty() || (!forgotten_ && rowsChanged < kRows / 3)) return false;
  const Cell& end = next.row(kTextRows)[kColumns - 1];
  const Cell blank{' ', end.fg, end.bg};
  if (!erasable(blank)) return false;
  if (!forgotten_) {
    // A clear pays where it leaves fewer cells to write than there are to
    // write as things are, by more than two rows' worth. Counted a row at
    // a time, up to where the rows left can no longer change the outcome
    // (each moves the balance by a row's cells at most).
    constexpr int kMargin = 2 * kColumns;
    const std::uint32_t blankLook = word(blank) & kBlankLookBits;
    int balance = 0;  // cells to write as things are, less those to write after a clear
    for (int r = 0; r < kRows; ++r) {
      const ScreenRow& want = next.row(r + 1);
      const ScreenRow& have = std::as_const(shown_).row(r + 1);
      const ColumnSpan& span = look[static_cast<std::size_t>(r)];
      // (Only the cells of the span can look different.)
      if (span.first == 0 && span.end == kColumns) {
        balance += clearBalance(want, have, blankLook, countLanes_);
      } else {
        balance += (span.empty() ? 0 : differingCells(want, have, span.first, span.end)) - cellsAfterClear(want, blankLook);
      }
      const int left = (kRows - 1 - r) * kColumns;
      if (balance - left > kMargin || balance + left <= kMargin) break;
    }
    if (balance <= kMargin) return false;
  }
  useEraserPen(blank, out);
  out.put(caps_.clearScreen);
  ScreenRow blankRow;
  fillRow(blankRow, blank);
  for (int r = 1; r <= kRows; ++r) shownRow(r) = blankRow;
  cursorRow_ = cursorColumn_ = 0;
  return true;
}

std::size_t ScreenPainter::planShifts(int r, const ScreenRow& want, int first, int end, UpdateBytes& out) {
  // (Most rows are told at once, without a call.)
  if (end - first < 2 * kShortestShift) return 0;
  // Only cells the terminal shows can be moved: rows it shows blank where
  // they begin to differ (new rows of text) are passed over at once.
  const ScreenRow& have = std::as_const(shown_).row(r + 1);
  const auto blank = [&](int c) { return looksBlank(have[static_cast<std::size_t>(c)].ch); };
  if (blank(first) && blank(first + 1) && blank(first + kShortestShift)) return 0;
  return planLongShifts(r, want, have, first, end, out);
}

[[gnu::noinline]] std::size_t ScreenPainter::planLongShifts(int r, const ScreenRow& want, const ScreenRow& have,
                                                            int first, int end, UpdateBytes& out) {
  int last = end - 1;  // the last cell that differs
  while (last - 2 > first && pairAt(want, static_cast<std::size_t>(last - 1)) == pairAt(have, static_cast<std::size_t>(last - 1))) {
    last -= 2;
  }
  while (last > first && word(want[static_cast<std::size_t>(last)]) == word(have[static_cast<std::size_t>(last)])) {
    --last;
  }
  if (last + 1 - first < 2 * kShortestShift) return 0;

  // The same change as one that had moves planned lately (the status bar
  // switching between the two prompts' hints) takes its plan again: the stretch's bounds and
  // a few pairs of cells of both rows make the key. (A plan taken for
  // another change with the same key would only cost bytes: the painting
  // after it makes every cell right.)
  // A row below the scroll region in force (the status row, once the text
  // area has scrolled) has no characters moved in the terminal while the
  // region holds (terminals ignore dch and ich outside it): the region is
  // set to the whole screen first where the moves save more than that and
  // setting it back for the next scroll cost.
  const bool outside = r > regionBottom_;
  std::uint64_t key = (std::uint64_t{outside} << 16 | std::uint64_t(first) << 8 | std::uint64_t(last)) + 1;
  const int step = (last - 1 - first) / 7;
  for (int k = 0; k < 8; ++k) {
    const auto c = static_cast<std::size_t>(first + step * k);
    key = (key ^ pairAt(have, c)) * 0x9e3779b97f4a7c15u;
    key = (key ^ pairAt(want, c)) * 0xc2b2ae3d27d4eb4fu;
  }
  std::size_t n = 0;
  if (const auto known = std::find_if(plans_.begin(), plans_.end(), [&](const Plan& p) { return p.key == key; });
      known != plans_.end()) {
    n = known->count;
    std::copy_n(known->shifts.begin(), n, shifts_.begin());
  } else {
    const int extra = outside ? static_cast<int>(region(rows_ - 1).size() + region(kTextRows - 1).size()) : 0;
    n = findShifts(want, have, first, last, extra);
    if (n == 0) return 0;
    Plan& plan = plans_[nextPlan_++ % plans_.size()];
    plan.key = key;
    plan.count = n;
    std::copy_n(shifts_.begin(), n, plan.shifts.begin());
  }
  if (outside) setRegion(rows_ - 1, out);
  // Made from left to right as the row is painted, each where its gap
  // begins in the row as it is to show, where no insertion pushes off the
  // row a cell that stays: the deletions to its left have made the room.
  int room = 0;
  bool inTurn = true;
  for (std::size_t i = 0; i < n && inTurn; ++i) {
    room -= shifts_[i].n;
    inTurn = room >= 0;
  }
  if (inTurn) return n;
  // Else all before the row is painted, each where the row stands then:
  // deletions from the right (so that those to the left stand where they
  // stood), then insertions from the right, each where the deletions to
  // its left have moved it.
  for (std::size_t i = n; i-- > 0;) {
    if (shifts_[i].n < 0) applyShift(r, shifts_[i].shownAt, shifts_[i].n, out);
  }
  for (std::size_t i = n; i-- > 0;) {
    if (shifts_[i].n < 0) continue;
    int at = shifts_[i].shownAt;
    for (std::size_t k = 0; k < i; ++k) at += std::min(shifts_[k].n, 0);
    applyShift(r, at, shifts_[i].n, out);
  }
  return 0;
}

std::size_t ScreenPainter::findShifts(const ScreenRow& want, const ScreenRow& have, int first, int last, int extra) {
  // Where each pair of cells of the shown stretch first stands, by a hash
  // of the pair. Then the stretches of `want` found elsewhere in it, left to
  // right, none overlapping or crossing another: from pairs of `want`
  // taken every few cells (a stretch long enough holds one), each grown
  // both ways as far as the cells agree.
  const auto slot = [](std::uint64_t pair) { return static_cast<std::size_t>((pair * 0x9e3779b97f4a7c15u) >> 58); };
  std::array<std::int8_t, 64> where;
  where.fill(-1);
  for (int q = last - 1; q >= first; --q) where[slot(pairAt(have, static_cast<std::size_t>(q)))] = static_cast<std::int8_t>(q);
  struct Stretch {
    int want, have, size;
  };
  std::array<Stretch, kMostShifts> stretches;
  std::size_t count = 0;
  int saved = 0;  // cells moved that would have been written (a byte each at least)
  const auto same = [&](int w, int h) {
    return word(want[static_cast<std::size_t>(w)]) == word(have[static_cast<std::size_t>(h)]);
  };
  for (int p = first, wantFrom = first, haveFrom = first; p < last && count + 1 < kMostShifts; p += kShortestShift - 2) {
    if (p < wantFrom) continue;
    const std::uint64_t pair = pairAt(want, static_cast<std::size_t>(p));
    int q = where[slot(pair)];
    if (q < haveFrom || q == p || pairAt(have, static_cast<std::size_t>(q)) != pair) continue;
    int w = p, size = 2;
    while (w > wantFrom && q > haveFrom && same(w - 1, q - 1)) --w, --q, ++size;
    while (w + size + 1 <= last && q + size + 1 <= last &&
           pairAt(want, static_cast<std::size_t>(w + size)) == pairAt(have, static_cast<std::size_t>(q + size))) {
      size += 2;
    }
    while (w + size <= last && q + size <= last && same(w + size, q + size)) ++size;
    if (size < kShortestShift) continue;
    stretches[count++] = {w, q, size};
    saved += size;
    wantFrom = w + size;
    haveFrom = q + size;
  }
  if (count == 0) return 0;
  // The cells after the last difference stay where they are.
  stretches[count] = {last + 1, last + 1, 0};

  // Between two stretches the row gets longer or shorter by the difference
  // of their moves: characters inserted or deleted where the gap begins.
  // A move and the sequence cost a few bytes each.
  std::size_t n = 0;
  int cost = 0;
  for (std::size_t i = 0, wantEnd = static_cast<std::size_t>(first), haveEnd = wantEnd; i <= count; ++i) {
    const Stretch& s = stretches[i];
    const int more = (s.want - static_cast<int>(wantEnd)) - (s.have - static_cast<int>(haveEnd));
    if (more != 0) {
      shifts_[n++] = {static_cast<int>(wantEnd), static_cast<int>(haveEnd), more};
      cost += 4 + static_cast<int>(more > 0 ? paramLength(caps_.insertChars, ichForm_, more)
                                            : paramLength(caps_.deleteChars, dchForm_, -more));
    }
    wantEnd = static_cast<std::size_t>(s.want + s.size);
    haveEnd = static_cast<std::size_t>(s.have + s.size);
  }
  return saved > cost + extra ? n : 0;
}

void ScreenPainter::applyShift(int r, int at, int n, UpdateBytes& out) {
  // The cells that come in are not known.
  ScreenRow& have = shownRow(r + 1);
  moveTo(r, at, nullptr, out);
  const auto a = have.begin() + at;
  if (n < 0) {
    appendParam(caps_.deleteChars, dchForm_, -n, out);
    std::copy(a - n, have.end(), a);
    std::fill(have.end() + n, have.end(), kUnknownCell);
  } else {
    appendParam(caps_.insertChars, ichForm_, n, out);
    std::copy_backward(a, have.end() - n, have.end());
    std::fill(a, a + n, kUnknownCell);
  }
}

int ScreenPainter::blankTail(const ScreenRow& want, int from) {
  // From the returned column on the row is blank in the last cell's
  // background; a tail that begins before `from` is said to begin there.
  const Cell& last = want[kColumns - 1];
  int tail = kColumns;
  if (!looksBlank(last.ch)) return tail;
  // Cells equal to the last one two at a time, then one by one.
  const std::uint64_t pair = std::uint64_t{word(last)} << 32 | word(last);
  while (tail - 4 >= from && pairAt(want, static_cast<std::size_t>(tail - 4)) == pair &&
         pairAt(want, static_cast<std::size_t>(tail - 2)) == pair) {
    tail -= 4;
  }
  while (tail - 2 >= from && pairAt(want, static_cast<std::size_t>(tail - 2)) == pair) tail -= 2;
  while (tail > from && word(want[static_cast<std::size_t>(tail - 1)]) == word(last)) --tail;
  while (tail > from && looksBlank(want[static_cast<std::size_t>(tail - 1)].ch) &&
         (want[static_cast<std::size_t>(tail - 1)].bg & 7) == (last.bg & 7)) {
    --tail;
  }
  return tail;
}

bool ScreenPainter::eraseToEnd(int r, int c, int end, const ScreenRow& want, UpdateBytes& out) {
  const ScreenRow& have = std::as_const(shown_).row(r + 1);
  const int differing = differingCells(have, want, static_cast<std::size_t>(c), static_cast<std::size_t>(end));
  if (static_cast<std::size_t>(differing) < caps_.clearToEnd.size()) return false;
  moveTo(r, c, &want, out);
  useEraserPen(want[kColumns - 1], out);
  out.put(caps_.clearToEnd);
  return true;
}

int ScreenPainter::eraseBlanks(int r, int c, const ScreenRow& want, UpdateBytes& out) {
  ScreenRow& have = shownRow(r + 1);
  const std::size_t cc = static_cast<std::size_t>(c);
  int n = 0, differing = 0;
  while (c + n < kColumns && looksBlank(want[cc + static_cast<std::size_t>(n)].ch) &&
         (want[cc + static_cast<std::size_t>(n)].bg & 7) == (want[cc].bg & 7)) {
    differing += !sameLook(have[cc + static_cast<std::size_t>(n)], want[cc + static_cast<std::size_t>(n)]);
    ++n;
  }
  // The cursor stays where ech leaves it: count a move on after it.
  if (static_cast<std::size_t>(differing) <= caps_.eraseChars.length(n) + 4) return 0;
  moveTo(r, c, &want, out);
  useEraserPen(want[cc], out);
  appendParam(caps_.eraseChars, echForm_, n, out);
  std::copy_n(want.begin() + c, n, have.begin() + c);
  return n;
}

int ScreenPainter::writeRun(int r, int c, int runEnd, const ScreenRow& want, UpdateBytes& out) {
  // The run goes on while the pen fits the cells, up to runEnd; a character
  // in other colours changes the pen where it stands, as a run of its own
  // would start (one character set in use). Cells that already look right
  // end it, unless they are a stretch short enough that writing it again is
  // the cheapest move to a character after it, which the run then writes as
  // well. Its characters go straight into the update; what the loop needs
  // of the painter is held in locals, which the characters' stores cannot
  // touch. The painter's copy of the row is brought up to date by paintRow
  // once the row is done.
  if (cursorColumn_ != c || c >= runEnd) return c;
  const ScreenRow& have = std::as_const(shown_).row(r + 1);
  // Every cell's glyph and a pen change before it, and sixteen bytes past
  // the last character (a glyph word, or the characters of sixteen cells,
  // which the next ones overwrite).
  constexpr std::size_t kRoom = kColumns * (3 + std::tuple_size_v<decltype(PenChange::bytes)>) + 16;
  char* end = out.room(kRoom);
  const bool lineMode = lineMode_;
  const std::size_t reprintLimit = reprintLimit_;
  const std::array<std::uint32_t, 256>& glyphs = glyphWords_;
  // Cells in the colours of the one just written fit the pen whatever they
  // hold where the pen is exactly theirs and one character set is in use.
  const auto fittingFor = [&](const Cell& cell) {
    return !lineMode && penKnown_ && penIndex(cell) == fitting_ ? word(cell) >> 8 : ~std::uint32_t{0};
  };
  std::uint32_t fitting = fittingFor(want[static_cast<std::size_t>(c - 1)]);
#if defined(__SSE2__)
  bool plainLanes = printableAsIs_ && fitting != ~std::uint32_t{0};
  __m128i colours = _mm_set1_epi32(static_cast<int>(fitting << 8));
#endif
  const auto fits = [&](const Cell& cell) {
    return word(cell) >> 8 == fitting || (penFits(cell) && (!lineMode || setFits(cell)));
  };
  const auto put = [&](std::uint32_t w) {
    const std::uint32_t glyph = glyphs[w & kCharacterBits];
    std::memcpy(end, &glyph, sizeof glyph);  // the bytes and the count after them, which the next glyph overwrites
    end += glyph >> 24;
  };
  while (c < runEnd) {
    // Most cells of a run: in the pen's colours and looking different (the
    // word differs in more than a background's bright bit, and the cells
    // are not both blank), taken in a loop of their own.
    const Cell* from = want.data() + c;
    const Cell* const stop = want.data() + runEnd;
    const Cell* shown = have.data() + c;
    // A short stretch in the pen's colours that already looks right (the
    // blanks between words) is written again there too when a character in
    // the pen that looks different follows it.
    const auto different = [](std::uint32_t w, std::uint32_t h) {
      return ((w ^ h) & (kBlankLookBits | kGlyphBits)) != 0 && ((w | h) & 0xdfu) != 0;
    };
    // (A cell in other colours, most often the one after a pen change for a
    // single highlighted character, passes the loop by.)
    const bool inColours = word(*from) >> 8 == fitting;
    while (inColours && from < stop) {
#if defined(__SSE2__)
      // Sixteen, eight or four at a time while they are printable ASCII,
      // which goes out as it is.
      if (plainLanes && stop - from >= 4) {
        const std::ptrdiff_t left = stop - from;
        const unsigned lanes = left >= 16 ? 16 : left >= 8 ? 8 : 4;
        const unsigned n = lanes == 16  ? plainFirstOf<16>(from, shown, colours, reprintLimit, end)
                           : lanes == 8 ? plainFirstOf<8>(from, shown, colours, reprintLimit, end)
                                        : plainFirstOf<4>(from, shown, colours, reprintLimit, end);
        end += n, from += n, shown += n;
        if (n == lanes) continue;
      }
#endif
      const std::uint32_t w = word(*from);
      if (w >> 8 != fitting) break;
      if (different(w, word(*shown))) {
        put(w);
        ++from, ++shown;
        continue;
      }
      std::size_t bytes = glyphs[w & kCharacterBits] >> 24;
      std::ptrdiff_t n = 1;
      for (; from + n < stop && bytes <= reprintLimit; ++n) {
        const std::uint32_t same = word(from[n]);
        if (same >> 8 != fitting || different(same, word(shown[n]))) break;
        bytes += glyphs[same & kCharacterBits] >> 24;
      }
      if (from + n >= stop || bytes > reprintLimit) break;
      const std::uint32_t after = word(from[n]);
      if ((after & 0xdfu) == 0 || !different(after, word(shown[n]))) break;
      // Before a character in other colours the stretch is the cheapest move
      // to it too; the pen changes there (below).
      const bool otherColours = after >> 8 != fitting;
      if (otherColours && lineMode) break;
      for (; n > 0; --n, ++from, ++shown) put(word(*from));
      if (otherColours) break;
    }
    c = static_cast<int>(from - want.data());
    if (c >= runEnd) break;
    const std::size_t k = static_cast<std::size_t>(c);
    const std::uint32_t w = word(want[k]);
    if (looksDifferent(w, word(have[k])) != 0) {
      // A character in other colours: the pen changed here, where the
      // cursor stands, as it would be for a run of its own (blanks are left
      // to paintRow, which may erase them). From a pen that is exactly the
      // colours before, the change depends on the two colours alone: one
      // made lately is sent again as it was.
      const std::uint64_t key = std::uint64_t{fitting} << 32 | w >> 8;
      const RunPenChange* known = nullptr;
      if (w >> 8 != fitting && fitting != ~std::uint32_t{0} && (w & 0xdfu) != 0) {
        for (const RunPenChange& made : runPenChanges_) known = made.key == key ? &made : known;
      }
      if (known != nullptr) {
        const PenChange& change = known->change;
        UpdateBytes::copy(end, change.bytes.data(), change.size);
        end += change.size;
        pen_ = change.pen;
        fitting_ = change.fitting;
        fitting = known->fitting;
      } else if (!fits(want[k])) {
        if (lineMode || (w & 0xdfu) == 0) break;
        out.advance(end);
        const std::size_t before = out.bytes().size();
        usePen(want[k], out);
        const std::string_view made = out.bytes().substr(before);
        const std::uint32_t fittingBefore = fitting;
        fitting = fittingFor(want[k]);
        if (fittingBefore != ~std::uint32_t{0} && made.size() <= PenChange{}.bytes.size()) {
          RunPenChange& memo = runPenChanges_[nextRunPenChange_++ % runPenChanges_.size()];
          memo.key = key;
          memo.fitting = fitting;
          memo.change.pen = pen_;
          memo.change.fitting = fitting_;
          memo.change.size = static_cast<std::uint8_t>(made.size());
          std::memcpy(memo.change.bytes.data(), made.data(), made.size());
        }
        // (The room may move the bytes made.)
        end = out.room(kRoom);
      }
#if defined(__SSE2__)
      plainLanes = printableAsIs_ && fitting != ~std::uint32_t{0};
      colours = _mm_set1_epi32(static_cast<int>(fitting << 8));
#endif
      put(w);
      ++c;
      continue;
    }
    // A stretch that already looks right, and its bytes.
    std::size_t bytes = 0;
    int e = c;
    for (; e < runEnd; ++e) {
      const std::uint32_t same = word(want[static_cast<std::size_t>(e)]);
      if (looksDifferent(same, word(have[static_cast<std::size_t>(e)])) != 0) break;
      if (same >> 8 != fitting && !fits(want[static_cast<std::size_t>(e)])) {
        bytes = reprintLimit + 1;
        break;
      }
      bytes += glyphs[same & kCharacterBits] >> 24;
      if (bytes > reprintLimit) break;
    }
    // The cell after the stretch goes out as the run's own: one that looks
    // different, in the pen, and not blank (blanks may be erased).
    if (e >= runEnd || bytes > reprintLimit) break;
    const std::uint32_t next = word(want[static_cast<std::size_t>(e)]);
    if ((next & 0xdfu) == 0 || (lineMode && next >> 8 != fitting && !fits(want[static_cast<std::size_t>(e)]))) break;
    for (; c < e; ++c) put(word(want[static_cast<std::size_t>(c)]));
  }
  cursorColumn_ = c;
  out.advance(end);
  return c;
}

void ScreenPainter::paintRow(int r, const ScreenRow& want, ColumnSpan span, UpdateBytes& out) {
  // Only the cells of the span can look different; a blank tail of the row
  // may be erased to its end, and a run stops short of it. Where the row's
  // blank tail begins is found at the first cell that differs, and so are
  // the stretches of it to move along the row, each moved when the painting
  // reaches it.
  ScreenRow& have = shownRow(r + 1);
  // The cells after the last that differs are the same already: the span
  // ends there.
  const int end = unequalEnd(want, have, span.first, span.end);
  int tail = -1;
  bool canErase = false;
  bool planned = false;
  std::size_t shifts = 0, nextShift = 0;
  int shiftAt = kColumns;  // where the next move along the row is made
  int shownEnd = end;      // the cells up to here now show `want`
  for (int c = span.first; c < end;) {
    if (c >= shiftAt) {
      applyShift(r, shiftAt, shifts_[nextShift].n, out);
      shiftAt = ++nextShift < shifts ? shifts_[nextShift].at : kColumns;
      continue;
    }
    // Past the cells that are the same already.
    const int limit = std::min(end, shiftAt);
    c = firstUnequal(want, have, c, limit);
    const std::size_t cc = static_cast<std::size_t>(c);
    if (c >= limit) continue;
    if (sameLook(have[cc], want[cc])) {
      ++c;
      continue;
    }
    if (!planned && shiftsCells_) {
      planned = true;
      shifts = planShifts(r, want, c, end, out);
      if (shifts > 0) {
        shiftAt = shifts_[0].at;
        continue;
      }
    }
    if (tail < 0) {
      // (A tail can only matter where it begins within the span.)
      tail = looksBlank(want[static_cast<std::size_t>(end - 1)].ch) ? blankTail(want, c) : kColumns;
      canErase = looksBlank(want[kColumns - 1].ch) && erasable(want[kColumns - 1]);
    }
    if (canErase && c >= tail && !caps_.clearToEnd.empty() && eraseToEnd(r, c, end, want, out)) {
      shownEnd = kColumns;
      break;
    }
    if (looksBlank(want[cc].ch) && caps_.eraseChars.present() && erasable(want[cc]) && shiftAt == kColumns) {
      if (const int n = eraseBlanks(r, c, want, out); n > 0) {
        c += n;
        continue;
      }
    }
    // (The bottom-right cell of a terminal whose last column wraps at once
    // is reached a way of its own, which needs what the column before it
    // shows.)
    if (safeLastCell_ || r != rows_ - 1 || c != columns_ - 1) {
      moveTo(r, c, &want, out);
    } else if (c > 0) {
      have[cc - 1] = want[cc - 1];
    }
    putCell(r, c, want[cc], out);
    // (No cell after the span differs, so no run goes past it.)
    const int runEnd = std::min({canErase ? std::max(tail, c + 1) : kColumns, columns_ - 1, shiftAt, end});
    c = writeRun(r, c + 1, runEnd, want, out);
  }
  // The cells outside the span are the same already.
  std::copy(want.begin() + span.first, want.begin() + shownEnd, have.begin() + span.first);
}

void ScreenPainter::placeCursor(const Screen& next, UpdateBytes& out) {
  const Cursor& cursor = next.cursor;
  if (!cursor.visible) {
    settledUnderline_ = -1;
    if (cursorLook_ != 0 && !caps_.hideCursor.empty()) {
      out.put(caps_.hideCursor);
      cursorLook_ = 0;
    }
    return;
  }
  // Along its row the cursor may also go by the cells in between written
  // again (a blank typed over a blank is sent as that blank).
  const int r = std::clamp(cursor.row, 1, kRows) - 1;
  const int c = std::clamp(cursor.column, 1, kColumns) - 1;
  if (cursorRow_ != r || cursorColumn_ != c) moveElsewhere(r, c, &next.row(r + 1), out);
  const bool underline = cursor.startLine >= 5;
  if (settledUnderline_ == int{underline}) return;  // its look and shape are right already
  if (!caps_.cursorShape[0].empty()) {
    if (cursorLook_ != 1) {
      out.put(caps_.normalCursor);
      cursorLook_ = 1;
    }
    const int shape = underline ? 4 : 2;  // steady underline or steady block
    if (cursorShape_ != shape) {
      out.put(caps_.cursorShape[underline ? 1 : 0]);
      cursorShape_ = shape;
    }
  } else {
    // Without shapes: the normal cursor for an underline, the very visible
    // one for a block.
    const int look = underline || caps_.visibleCursor.empty() ? 1 : 2;
    if (cursorLook_ != look) {
      // The very visible cursor is often only a change of the visible one
      // (screen's cvvis does not undo civis): from a hidden or unknown
      // cursor the normal one comes first.
      if (look == 2 && cursorLook_ != 1 && caps_.normalCursor != caps_.visibleCursor) out.put(caps_.normalCursor);
      out.put(look == 2 ? caps_.visibleCursor : caps_.normalCursor);
      cursorLook_ = look;
    }
  }
  settledUnderline_ = int{underline};
}

void ScreenPainter::paint(const Screen& next, std::string& out) { out.append(paint(next)); }

int ScreenPainter::typedRow(const Screen& next) const {
  const std::uint32_t marked = next.changes().rows();
  if (marked == 0 || (marked & (marked - 1)) != 0) return -1;
  const int r = std::countr_zero(marked);
  const ColumnSpan span = next.changes().row(r + 1);
  const int c = span.first;
  if (span.end != c + 1 || cursorRow_ != r || cursorColumn_ != c || span.end >= columns_) return -1;
  const Cursor& cursor = next.cursor;
  if (!cursor.visible || cursor.row != r + 1 || cursor.column != c + 2 ||
      settledUnderline_ != int{cursor.startLine >= 5} || &next != marked_ || forgotten_ ||
      next.scrollCount() != shownScrolls_ || regionBottom_ < 0) {
    return -1;
  }
  return r;
}

std::string_view ScreenPainter::paint(const Screen& next) {
  bytes_.clear();
  if (const int r = typedRow(next); r < 0 || !paintTyped(next, r, bytes_)) paintUpdate(next, bytes_);
  return bytes_.bytes();
}

// (Kept out of paint, which only the updates of typed characters come
// through.)
[[gnu::noinline]] bool ScreenPainter::paintTyped(const Screen& next, int r, UpdateBytes& out) {
  // The pen and the character set draw the cell as it is: paintRow sends a
  // cell that looks different as its glyph alone, and the cursor's move
  // past one that looks right already is that glyph too where it is short
  // enough (as a blank typed over a blank is).
  const std::size_t c = static_cast<std::size_t>(cursorColumn_);
  const Cell& cell = next.row(r + 1)[c];
  Cell& shown = shownRow(r + 1)[c];
  const std::uint32_t glyph = glyphWords_[cell.ch];
  if (!penFits(cell) || !setFits(cell) || (sameLook(cell, shown) && (glyph >> 24) > reprintLimit_)) return false;
  out.putGlyph(glyph);
  shown = cell;
  ++cursorColumn_;
  next.clearChanges();
  return true;
}

void ScreenPainter::paintUpdate(const Screen& next, UpdateBytes& out) {
  if (regionBottom_ < 0 && caps_.scrollRegion.present()) {
    // Where the terminal's scroll region ends is not known: the whole
    // screen, as the moves below expect.
    setRegion(rows_ - 1, out);
  }
  const std::uint32_t marked = next.changes().rows();
  if (!forgotten_ && &next == marked_ && next.scrollCount() == shownScrolls_ && (marked & (marked - 1)) == 0) {
    // One row marked at most, nothing scrolled, nothing to decide about a
    // clear.
    if (marked != 0) {
      const int r = std::countr_zero(marked);
      const ColumnSpan span = next.changes().row(r + 1);
      if (!span.empty()) paintRow(r, next.row(r + 1), span, out);
    }
    finishUpdate(next, out);
    return;
  }
  // Rows 1 to 24 scrolled where that pays. With the scroll region the whole
  // screen (put back for the status row's moves along it), the status row
  // goes out first, while its characters can still be moved without
  // setting the region again, where no clear can follow.
  constexpr std::uint32_t kStatusRowBit = std::uint32_t{1} << (kRows - 1);
  const int d = scrollPays(next);
  bool statusDone = false;
  if (d > 0 && regionBottom_ == rows_ - 1 && &next == marked_ && (next.changes().rows() & kStatusRowBit) != 0 &&
      rowCount(next.changes().rows()) < kRows / 3) {
    const ColumnSpan span = next.changes().row(kRows);
    if (!span.empty()) paintRow(kRows - 1, next.row(kRows), span, out);
    statusDone = true;
  }
  if (d > 0) scrollBy(next, d, out);
  const bool scrolled = d > 0;
  // The cells to look at: those the screen marked since this painter last
  // made the terminal show it; everything for another screen or a terminal
  // whose look is not known; all of rows 1 to 24 when they moved in the
  // model but not in the terminal.
  std::uint32_t rows = ChangeMarks::kAllRows;
  std::uint32_t whole = ChangeMarks::kAllRows;  // rows to look at in full
  if (!forgotten_ && &next == marked_) {
    rows = next.changes().rows();
    whole = next.scrollCount() != shownScrolls_ && !scrolled ? ChangeMarks::kTextRowBits : 0;
    rows |= whole;
    if (statusDone) rows &= ~kStatusRowBit;
  }
  const auto spanOf = [&](int r) { return (whole >> r & 1) != 0 ? ColumnSpan{} : next.changes().row(r + 1); };
  // Where so many rows are to be looked at that a clear might pay, the rows
  // that differ are counted first; else every row marked is painted as it
  // is (paintRow sends nothing for one that is the same already).
  const bool mayClear = forgotten_ || rowCount(rows) >= kRows / 3;
  RowSpans look;
  if (mayClear) {
    const Screen& shown = shown_;
    look.fill(ColumnSpan{kColumns, 0});
    int rowsChanged = 0;
    for (std::uint32_t left = rows; left != 0; left &= left - 1) {
      const int r = std::countr_zero(left);
      const ColumnSpan span = spanOf(r);
      if (span.empty() || std::memcmp(next.row(r + 1).data() + span.first, shown.row(r + 1).data() + span.first,
                                      (span.end - span.first) * sizeof(Cell)) == 0) {
        rows &= ~(std::uint32_t{1} << r);
        continue;
      }
      look[static_cast<std::size_t>(r)] = span;
      ++rowsChanged;
    }
    if (rowsChanged > 0 && clearFirst(next, look, rowsChanged, out)) {
      look.fill(ColumnSpan{});
      rows = 0;
      for (int r = 0; r < kRows; ++r) rows |= std::uint32_t{!sameRow(next.row(r + 1), shown.row(r + 1))} << r;
    }
  }
  // The status row first: the rows above are most often in the colours the
  // typing that follows is in.
  const auto paintMarked = [&](int r) {
    const ColumnSpan span = mayClear ? look[static_cast<std::size_t>(r)] : spanOf(r);
    if (!span.empty()) paintRow(r, next.row(r + 1), span, out);
  };
  if ((rows & kStatusRowBit) != 0) paintMarked(kRows - 1);
  for (std::uint32_t left = rows & ~kStatusRowBit; left != 0; left &= left - 1) paintMarked(std::countr_zero(left));
  finishUpdate(next, out);
}

void ScreenPainter::finishUpdate(const Screen& next, UpdateBytes& out) {
  placeCursor(next, out);
  shownScrolls_ = next.scrollCount();
  forgotten_ = false;
  next.clearChanges();
  marked_ = &next;
}

void ScreenPainter::paintTooSmall(std::string& into) {
  UpdateBytes& out = bytes_;
  out.clear();
  forget();
  resetPen(out);
  if (lineMode_ && lineSet_ != 0) {
    out.put(caps_.lineSetOff);
    lineSet_ = 0;
  }
  if (!caps_.clearScreen.empty()) {
    out.put(caps_.clearScreen);
  }
  const std::string message = tooSmallMessage(rows_, columns_);
  int row = 0;
  std::size_t start = 0;
  while (start < message.size() && row < rows_ && columns_ > 0) {
    const std::size_t width = static_cast<std::size_t>(columns_);
    std::size_t end = std::min(message.size(), start + width);
    if (end < message.size()) {
      const std::size_t blank = message.rfind(' ', end);
      if (blank != std::string::npos && blank > start) end = blank;
    }
    putParameters(caps_.cursorAddress, row++, 0, out);
    out.put(std::string_view(message).substr(start, end - start));
    start = end;
    while (start < message.size() && message[start] == ' ') ++start;
  }
  cursorRow_ = cursorColumn_ = -1;
  if (!caps_.hideCursor.empty()) {
    out.put(caps_.hideCursor);
    cursorLook_ = 0;
  }
  into.append(out.bytes());
}

}  // namespace zx
