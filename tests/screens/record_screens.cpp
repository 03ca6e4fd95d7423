// Records what the program shows at every wait for a key, so that two
// builds of the program can be compared: the same sessions run through
// each, and a change that means to change nothing must leave every record
// as it was (compare_screens.sh does the comparing).
//
//   zx_record_screens [OPTION...] FILE...
//       sessions in the fuzzer's form: the bytes a terminal sends, read by
//       the program's key decoder (0xFF ends a read, 0xFE ends one after
//       which the wait for the rest of a sequence runs out)
//   zx_record_screens [OPTION...] --generate COUNT SEED
//       COUNT sessions made up from the words of both prompts, units,
//       numbers, questions' answers, help keys and editing keys
//
// The screen model: each wait for a key gives one line, the session, the
// wait's number and a hash of the screen (every cell's character and
// colours, the cursor's place, visibility and shape). So does each
// announcement of rows leaving the screen (a scroll, a clear), and the way
// the session ended. With --full the screen itself is written instead of
// its hash: the rows as UTF-8, each row's foreground and background colours
// as letters, and the cursor.
//
// The terminal's bytes (--paint): the screen goes through the terminal's
// painter for each of a set of terminal descriptions (kDescriptions), as
// the terminal backend presents it before it waits, and each description
// gives one line a session: the count of updates, the bytes sent and a hash
// of them, update by update. When the painter paints:
//   --paint, --paint=every   at every wait
//   --paint=some             at about one wait in five, always after an
//                            Enter and at the last (keys that came
//                            together: the model changes several times
//                            between updates)
//   --paint=enter            only after an Enter and at the last (lines
//                            pasted whole, a conversion at a time)
// and how typed characters come: by default those that are the next keys
// come together with the Enter after them, as pasted, and the line editor
// takes them without a wait; with --one-key each is its own key with its
// own wait, as typed.
// --term NAME keeps to one description. With --full every update's bytes
// are written, a line for each control sequence.
//
// What the terminal shows (--shown, with any --paint): each description's bytes
// go to a terminal emulator (libvterm) of 25 x 80, and the hash is of what
// it shows after each update instead of the bytes: every cell's characters,
// colours and attributes (a blank's foreground, bold, italic and blink do
// not show and are left out) and the cursor's place, visibility and shape.
// With --full the emulator's screen is written after every update: the
// rows as UTF-8 and each row's runs of colours and attributes. With
// --check (which is --shown) a line more tells where the emulator first
// shows otherwise than the model, for each session and description:
// another character on a row (terminals in UTF-8 only) or the cursor
// elsewhere, or shown or hidden otherwise.
//
// --only NAME keeps to the session of that name.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "keys/key_decoder.h"
#include "numbers/fault.h"
#include "screen/backend.h"
#include "screen/console.h"
#include "screen/scripted_keyboard.h"
#include "terminal/screen_painter.h"
#include "terminal/terminal_caps.h"
#include "text/cp437.h"

#include <vterm.h>

namespace {

// What is recorded of a session, told by the session's keys.
class Watch {
 public:
  virtual ~Watch() = default;
  // A wait for a key; `afterEnter` when the key before was Enter (or there
  // was none), `last` when no key comes any more.
  virtual void wait(const zx::Screen& s, bool afterEnter, bool last) = 0;
  virtual void scrolling(const zx::Screen& s) { (void)s; }
  virtual void clearing(const zx::Screen& s) { (void)s; }
  // The run left by its exit path, showing `s`.
  virtual void exited(const zx::Screen& s) = 0;
  virtual void ended(std::string_view how) = 0;
};

std::uint64_t fnv(std::uint64_t h, std::uint64_t v) {
  h ^= v;
  return h * 1099511628211ull;
}
constexpr std::uint64_t kFnvStart = 14695981039346656037ull;
// The same for words that differ in their high bits: those are folded into
// the low ones, which the multiplication spreads.
std::uint64_t mixed(std::uint64_t h, std::uint64_t v) {
  h = fnv(h, v);
  return h ^ h >> 32;
}

// The screen model at every wait and every announcement of rows leaving it.
class ScreenRecord : public Watch {
 public:
  ScreenRecord(std::string name, bool full) : name_(std::move(name)), full_(full) {}

  void wait(const zx::Screen& s, bool, bool) override { screen("wait", s); }
  void scrolling(const zx::Screen& s) override { screen("scroll", s); }
  void clearing(const zx::Screen& s) override { screen("clear", s); }
  void exited(const zx::Screen& s) override { screen("exit", s); }
  void ended(std::string_view how) override {
    std::printf("%s end %.*s\n", name_.c_str(), static_cast<int>(how.size()), how.data());
  }

 private:
  void screen(std::string_view event, const zx::Screen& s) {
    ++events_;
    if (full_) {
      std::printf("== %s %zu %.*s\n", name_.c_str(), events_, static_cast<int>(event.size()), event.data());
      for (int r = 1; r <= zx::kRows; ++r) std::printf("%2d|%s|\n", r, s.rowText(r).c_str());
      for (int r = 1; r <= zx::kRows; ++r) {
        std::string colours;
        for (const zx::Cell& cell : s.row(r)) {
          colours += colourLetter(cell.fg);
          colours += colourLetter(cell.bg);
        }
        std::printf("%2d:%s\n", r, colours.c_str());
      }
      const zx::Cursor& c = s.cursor;
      std::printf("cursor %d %d %s %d-%d\n", c.row, c.column, c.visible ? "shown" : "hidden", c.startLine, c.stopLine);
      return;
    }
    std::uint64_t h = kFnvStart;
    for (int r = 1; r <= zx::kRows; ++r) {
      for (const zx::Cell& cell : s.row(r)) h = fnv(h, cell.ch | (cell.fg << 8) | (cell.bg << 16));
    }
    const zx::Cursor& c = s.cursor;
    h = fnv(h, static_cast<std::uint64_t>(c.row) << 32 | static_cast<std::uint32_t>(c.column));
    h = fnv(h, static_cast<std::uint64_t>(c.visible) << 40 | static_cast<std::uint64_t>(c.startLine) << 8 |
                   static_cast<std::uint64_t>(c.stopLine));
    std::printf("%s %zu %.*s %016llx\n", name_.c_str(), events_, static_cast<int>(event.size()), event.data(),
                static_cast<unsigned long long>(h));
  }

  static char colourLetter(int colour) { return "0123456789ABCDEFghijklmnopqrstuv"[colour & 31]; }

  std::string name_;
  bool full_;
  std::size_t events_ = 0;
};

// A terminal description the painter paints for, by name.
struct Description {
  std::string name;
  zx::TerminalCaps caps;
  bool ascii = false;  // a terminal that takes ASCII only (not a UTF-8 locale)
};

// The terminals of the emulator tests and more: 256, 16 and 8 colours, with
// and without bce, ech, an alternate screen and cursor shapes; a type
// terminfo does not know (the built-in ANSI description); ASCII with the
// line-drawing set; no colours at all.
std::vector<Description> descriptions() {
  std::vector<Description> d;
  for (const char* type : {"xterm-256color", "tmux-256color", "linux", "xterm", "vt100", "ansi", "screen",
                           "no-such-terminal"}) {
    d.push_back({type, zx::TerminalCaps::load(type)});
  }
  for (const char* type : {"xterm-256color", "linux", "vt100"}) {
    d.push_back({std::string(type) + "-ascii", zx::TerminalCaps::load(type), true});
  }
  d.push_back({"xterm-no-colours", zx::TerminalCaps::load("xterm-256color")});
  d.back().caps.dropColours();
  d.push_back({"xterm-no-ech", zx::TerminalCaps::load("xterm-256color")});
  d.back().caps.eraseChars = {};
  return d;
}

// A terminal emulator (libvterm) of 25 x 80 that takes the painter's
// bytes, and what it shows. Its cells are read again only where the bytes
// changed them (libvterm tells), and the hash of a row is made again only
// after they changed the row.
class Emulator {
 public:
  Emulator() : vt_(vterm_new(zx::kRows, zx::kColumns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.damage = &Emulator::onDamage;
    callbacks_.moverect = &Emulator::onMove;
    callbacks_.settermprop = &Emulator::onProperty;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    changed_.fill(Span{0, zx::kColumns});
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // Of everything it shows: the rows and the cursor.
  std::uint64_t hash() {
    std::uint64_t h = kFnvStart;
    for (int r = 0; r < zx::kRows; ++r) {
      Span& changed = changed_[static_cast<std::size_t>(r)];
      if (changed.first < changed.end || (moved_ >> r & 1) != 0) {
        rowHashes_[static_cast<std::size_t>(r)] = rowHash(r, changed);
        changed = Span{};
      }
      h = mixed(h, rowHashes_[static_cast<std::size_t>(r)]);
    }
    moved_ = 0;
    const VTermPos at = cursor();
    return mixed(h, static_cast<std::uint64_t>(at.row) << 48 | static_cast<std::uint64_t>(at.col) << 32 |
                      static_cast<std::uint64_t>(cursorVisible_) << 16 | static_cast<std::uint64_t>(cursorShape_));
  }

  struct Span {  // the columns of a row changed since it was read: from `first` to before `end`
    int first = 0, end = 0;
  };
  struct CellWords {  // a cell as it was read: its characters and attributes, its colours
    std::uint64_t shape = 0, colours = 0;
    char32_t ch = U' ';  // its first character, a blank's U' '
  };

  // The first row (from 1) whose characters are not the model's, 0 when
  // none: the rows as `hash` read them last.
  int otherCharacters(const zx::Screen& model) const {
    for (int r = 0; r < zx::kRows; ++r) {
      const zx::ScreenRow& want = model.row(r + 1);
      const std::array<CellWords, zx::kColumns>& have = cells_[static_cast<std::size_t>(r)];
      for (std::size_t c = 0; c < have.size(); ++c) {
        const char32_t ch = zx::kCp437ToUnicode[want[c].ch];
        if (have[c].ch != (ch == 0 ? U' ' : ch)) return r + 1;
      }
    }
    return 0;
  }
  // Whether the cursor is where the model's is, shown, or hidden as it is.
  bool cursorAsModel(const zx::Cursor& want) const {
    if (want.visible != cursorVisible_) return false;
    const VTermPos at = cursor();
    return !want.visible || (at.row == want.row - 1 && at.col == want.column - 1);
  }
  std::string cursorText() const {
    const VTermPos at = cursor();
    return std::to_string(at.row + 1) + " " + std::to_string(at.col + 1) + (cursorVisible_ ? " shown" : " hidden");
  }
  // Row r (from 1) as UTF-8.
  std::string rowText(int r) const {
    std::string text;
    for (int c = 0; c < zx::kColumns; ++c) {
      const VTermScreenCell cell = cellAt(r - 1, c);
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && (i == 0 || cell.chars[i] != 0); ++i) {
        appendUtf8(text, cell.chars[i] == 0 ? U' ' : cell.chars[i]);
      }
    }
    return text;
  }

  // What it shows, readable: each row's characters as UTF-8, then each
  // row's runs of one look (from its first column: the foreground, the
  // background, and the attributes b(old), u(nderline), i(talic),
  // f(lashing), r(everse), s(truck through)), and the cursor.
  void write() const {
    for (int r = 1; r <= zx::kRows; ++r) std::printf("%2d|%s|\n", r, rowText(r).c_str());
    for (int r = 0; r < zx::kRows; ++r) {
      std::string runs;
      Look run;
      for (int c = 0; c < zx::kColumns; ++c) {
        const Look look = lookOf(cellAt(r, c));
        // A blank that shows as the run goes on does not end it.
        const bool goesOn = c > 0 && (look.fg == kUnseen ? look.bg == run.bg && (look.attrs | kUnseenAttrs) ==
                                                                                    (run.attrs | kUnseenAttrs)
                                                         : look == run);
        if (!goesOn) {
          runs += " " + std::to_string(c + 1) + ":" + lookText(look);
          run = look;
        }
      }
      std::printf("%2d:%s\n", r + 1, runs.c_str());
    }
    const VTermPos at = cursor();
    std::printf("cursor %d %d %s shape %d\n", at.row + 1, at.col + 1, cursorVisible_ ? "shown" : "hidden",
                cursorShape_);
  }

 private:
  VTermScreenCell cellAt(int r, int c) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
    return cell;
  }
  VTermPos cursor() const {
    VTermPos at{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &at);
    return at;
  }
  static bool blank(const VTermScreenCell& cell) { return cell.chars[0] == 0 || cell.chars[0] == U' '; }
  // A colour: its kind (default, indexed, RGB) and its index or value.
  static std::uint32_t colour(const VTermColor& c) {
    const std::uint32_t kind = static_cast<std::uint32_t>(c.type) << 24;
    if (VTERM_COLOR_IS_INDEXED(&c)) return kind | c.indexed.idx;
    return kind | static_cast<std::uint32_t>(c.rgb.red) << 16 | static_cast<std::uint32_t>(c.rgb.green) << 8 |
           c.rgb.blue;
  }
  // The look of a cell as far as it shows: a blank shows no foreground
  // unless reversed, nor bold, italic or blinking.
  static constexpr std::uint32_t kUnseen = ~std::uint32_t{0};  // a blank's foreground
  static constexpr unsigned kUnseenAttrs = 1u | 1u << 3 | 1u << 4;  // and a blank's bold, italic and blink
  struct Look {
    bool operator==(const Look&) const = default;
    std::uint32_t fg = 0, bg = 0;
    unsigned attrs = 0;  // bold, underline (2 bits), italic, blink, reverse, strike, font (4 bits)
  };
  static Look lookOf(const VTermScreenCell& cell) {
    const VTermScreenCellAttrs& a = cell.attrs;
    Look look{colour(cell.fg), colour(cell.bg),
              static_cast<unsigned>(a.bold | a.underline << 1 | a.italic << 3 | a.blink << 4 | a.reverse << 5 |
                                    a.strike << 6 | a.font << 7)};
    if (blank(cell)) {
      look.attrs &= ~kUnseenAttrs;
      if (a.reverse == 0) look.fg = kUnseen;
    }
    return look;
  }
  static std::string lookText(const Look& look) {
    auto colourText = [](std::uint32_t c) {
      if (c == kUnseen) return std::string("-");
      if ((c >> 24 & VTERM_COLOR_DEFAULT_MASK) != 0) return std::string("d");
      if ((c >> 24 & VTERM_COLOR_TYPE_MASK) == VTERM_COLOR_INDEXED) return std::to_string(c & 0xff);
      char rgb[8];
      std::snprintf(rgb, sizeof rgb, "#%06x", c & 0xffffff);
      return std::string(rgb);
    };
    std::string text = colourText(look.fg) + "/" + colourText(look.bg);
    static constexpr char kLetters[] = "buuifrs";
    for (int bit = 0; bit < 7; ++bit) {
      if ((look.attrs >> bit & 1) != 0) text += kLetters[bit];
    }
    if ((look.attrs >> 7) != 0) text += "font" + std::to_string(look.attrs >> 7);
    return text;
  }
  // Row r's hash, its cells of `changed` read again.
  std::uint64_t rowHash(int r, Span changed) {
    std::array<CellWords, zx::kColumns>& row = cells_[static_cast<std::size_t>(r)];
    for (int c = changed.first; c < changed.end; ++c) {
      const VTermScreenCell cell = cellAt(r, c);
      const Look look = lookOf(cell);
      std::uint64_t shape = blank(cell) ? U' ' : cell.chars[0];
      for (int i = 1; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) shape = mixed(shape, cell.chars[i]);
      row[static_cast<std::size_t>(c)] = CellWords{
          shape ^ (static_cast<std::uint64_t>(look.attrs) << 40 | static_cast<std::uint64_t>(cell.width) << 56),
          static_cast<std::uint64_t>(look.fg) << 32 | look.bg, blank(cell) ? U' ' : cell.chars[0]};
    }
    std::uint64_t h = kFnvStart;
    for (const CellWords& w : row) h = mixed(mixed(h, w.shape), w.colours);
    return h;
  }
  static void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  static int onDamage(VTermRect rect, void* user) {
    auto* self = static_cast<Emulator*>(user);
    for (int r = std::max(rect.start_row, 0); r < std::min(rect.end_row, zx::kRows); ++r) {
      Span& changed = self->changed_[static_cast<std::size_t>(r)];
      if (changed.first >= changed.end) changed = Span{zx::kColumns, 0};
      changed.first = std::min(changed.first, std::max(rect.start_col, 0));
      changed.end = std::max(changed.end, std::min(rect.end_col, zx::kColumns));
    }
    return 1;
  }
  // Cells moved (a scroll, an insert or delete): moved as they were read;
  // whole rows with their hashes.
  static int onMove(VTermRect to, VTermRect from, void* user) {
    auto* self = static_cast<Emulator*>(user);
    const auto cells = self->cells_;
    const auto changed = self->changed_;
    const auto hashes = self->rowHashes_;
    const std::uint32_t moved = self->moved_;
    const bool wholeRows = from.start_col == 0 && from.end_col == zx::kColumns;
    for (int r = from.start_row; r < from.end_row; ++r) {
      const auto row = static_cast<std::size_t>(r);
      const int toRow = r - from.start_row + to.start_row;
      const auto destination = static_cast<std::size_t>(toRow);
      for (int c = from.start_col; c < from.end_col; ++c) {
        self->cells_[destination][static_cast<std::size_t>(c - from.start_col + to.start_col)] =
            cells[row][static_cast<std::size_t>(c)];
      }
      // Changes not read yet go along with the cells.
      const Span was = changed[row];
      if (wholeRows) self->changed_[destination] = Span{};
      if (was.first < was.end) {
        onDamage(VTermRect{toRow, toRow + 1, was.first + to.start_col - from.start_col,
                           was.end + to.start_col - from.start_col},
                 user);
      }
      const std::uint32_t bit = std::uint32_t{1} << toRow;
      if (wholeRows) {
        self->rowHashes_[destination] = hashes[row];
        self->moved_ = (self->moved_ & ~bit) | ((moved >> r & 1) << toRow);
      } else {
        self->moved_ |= bit;
      }
    }
    return 1;
  }
  static int onProperty(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Emulator*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape_ = value->number;
    return 1;
  }

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  std::array<Span, zx::kRows> changed_{};
  std::uint32_t moved_ = 0;  // the rows cells were moved to since they were hashed
  std::array<std::array<CellWords, zx::kColumns>, zx::kRows> cells_{};
  std::array<std::uint64_t, zx::kRows> rowHashes_{};
  bool cursorVisible_ = true;
  int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
};

// When the painter paints, of the waits for a key.
enum class PaintAt { Every, Some, Enter };

// The screen through the painter of each description: a count of updates,
// of bytes and a hash of the bytes, update by update, or with `shown` of
// what an emulator of the terminal shows after each update.
class PaintRecord : public Watch {
 public:
  PaintRecord(std::string name, const std::vector<Description>& descriptions, PaintAt when, bool shown, bool check,
              bool full)
      : name_(std::move(name)), descriptions_(descriptions), when_(when), check_(check), full_(full) {
    for (const Description& d : descriptions_) {
      painted_.push_back(Painted{std::make_unique<zx::ScreenPainter>(d.caps), nullptr});
      Painted& p = painted_.back();
      if (d.ascii) p.painter->useGlyphs(zx::asciiGlyphs(d.caps));
      if (shown) {
        // What the terminal backend sends before its first update.
        p.emulator = std::make_unique<Emulator>();
        p.emulator->feed(d.caps.enterScreen);
        if (p.painter->usesLineSet()) p.emulator->feed(d.caps.lineSetEnable);
      }
    }
  }

  void wait(const zx::Screen& s, bool afterEnter, bool last) override {
    ++waits_;
    bool now = when_ == PaintAt::Every || afterEnter || last;
    if (when_ == PaintAt::Some) now = now || ((waits_ * 2654435761u) >> 9) % 5 == 0;
    if (now) paint(s);
  }
  void exited(const zx::Screen& s) override { paint(s); }
  void ended(std::string_view) override {
    for (std::size_t i = 0; i < painted_.size(); ++i) {
      const Painted& p = painted_[i];
      std::printf("%s %s %zu updates %zu bytes %016llx\n", name_.c_str(), descriptions_[i].name.c_str(), p.updates,
                  p.bytes, static_cast<unsigned long long>(p.hash));
    }
  }

 private:
  struct Painted {
    std::unique_ptr<zx::ScreenPainter> painter;
    std::unique_ptr<Emulator> emulator;  // with `shown`
    bool otherwise = false;              // the emulator has shown otherwise than the model
    zx::Screen shown{};  // the model as this painter sees it, with the model's change marks
    std::size_t updates = 0, bytes = 0;
    std::uint64_t hash = kFnvStart;
  };

  void paint(const zx::Screen& s) {
    for (std::size_t i = 0; i < painted_.size(); ++i) {
      Painted& p = painted_[i];
      // Each painter clears the marks of what it paints: a copy each.
      p.shown = s;
      const std::string_view bytes = p.painter->paint(p.shown);
      ++p.updates;
      p.bytes += bytes.size();
      if (p.emulator) {
        p.emulator->feed(bytes);
        p.hash = mixed(p.hash, p.emulator->hash());
        if (check_ && !p.otherwise) p.otherwise = checkAgainst(s, i, p);
      } else {
        for (const char ch : bytes) p.hash = fnv(p.hash, static_cast<unsigned char>(ch));
        p.hash = fnv(p.hash, 256);  // where an update ends
      }
      if (full_) write(i, p, bytes);
    }
    s.clearChanges();
  }

  // Whether the emulator shows otherwise than the model: other characters
  // (on a terminal in UTF-8) or the cursor elsewhere; written out if so.
  bool checkAgainst(const zx::Screen& model, std::size_t description, const Painted& p) const {
    const Emulator& e = *p.emulator;
    const int row = descriptions_[description].ascii ? 0 : e.otherCharacters(model);
    const bool cursor = e.cursorAsModel(model.cursor);
    if (row == 0 && cursor) return false;
    std::printf("%s %s update %zu wait %zu shows otherwise than the model: ", name_.c_str(),
                descriptions_[description].name.c_str(), p.updates, waits_);
    if (row != 0) {
      std::printf("row %d |%s| instead of |%s|\n", row, e.rowText(row).c_str(), model.rowText(row).c_str());
    } else {
      const zx::Cursor& c = model.cursor;
      std::printf("the cursor at %s instead of %d %d %s\n", e.cursorText().c_str(), c.row, c.column,
                  c.visible ? "shown" : "hidden");
    }
    return true;
  }

  // The update readable: what the emulator shows after it, or the bytes,
  // a line for each control sequence.
  void write(std::size_t description, const Painted& p, std::string_view bytes) const {
    std::printf("== %s %s update %zu wait %zu, %zu bytes\n", name_.c_str(), descriptions_[description].name.c_str(),
                p.updates, waits_, bytes.size());
    if (p.emulator) {
      p.emulator->write();
      return;
    }
    std::string line;
    for (const char ch : bytes) {
      const auto byte = static_cast<unsigned char>(ch);
      if (byte == 0x1b && !line.empty()) {
        std::printf("%s\n", line.c_str());
        line.clear();
      }
      if (byte < 32 || byte >= 127 || byte == '\\') {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        line += escaped;
      } else {
        line += ch;
      }
    }
    if (!line.empty()) std::printf("%s\n", line.c_str());
  }

  std::string name_;
  const std::vector<Description>& descriptions_;
  PaintAt when_;
  bool check_;
  bool full_;
  std::size_t waits_ = 0;
  std::vector<Painted> painted_;
};

// The session's keys, telling the watch of every wait and every
// announcement of rows leaving the screen. With `typedTogether` the typed
// characters that are the next keys are handed out together, and the Enter
// after them, as a terminal hands out those that came in one read.
class SessionKeys : public zx::Backend {
 public:
  SessionKeys(std::vector<zx::Key> keys, Watch& watch, bool typedTogether)
      : keys_(std::move(keys)), watch_(watch), typedTogether_(typedTogether) {}

  zx::Key waitKey(const zx::Screen& screen) override {
    const bool last = next_ >= keys_.size();
    watch_.wait(screen, afterEnter_, last);
    if (last) throw zx::RunEnded{zx::RunEnded::Reason::KeysExhausted};
    afterEnter_ = keys_[next_] == zx::kEnterKey;
    return keys_[next_++];
  }
  std::size_t takeTyped(char* out, std::size_t room) override {
    std::size_t n = 0;
    while (typedTogether_ && n < room && next_ < keys_.size() && zx::KeyDecoder::typedCharacter(keys_[next_])) {
      out[n++] = keys_[next_++][0];
      afterEnter_ = false;
    }
    return n;
  }
  // A typed line that came together comes with the Enter after it, as the
  // terminal hands it out.
  TypedRun waitTyped(const zx::Screen&, char* out, std::size_t room) override {
    TypedRun typed{takeTyped(out, room), false};
    if (typed.characters > 0 && next_ < keys_.size() && keys_[next_] == zx::kEnterKey) {
      ++next_;
      afterEnter_ = true;
      typed.enter = true;
    }
    return typed;
  }
  void scrolling(const zx::Screen& screen) override { watch_.scrolling(screen); }
  void clearing(const zx::Screen& screen) override { watch_.clearing(screen); }

 private:
  std::vector<zx::Key> keys_;
  std::size_t next_ = 0;
  Watch& watch_;
  bool typedTogether_;
  bool afterEnter_ = true;
};

void runSession(std::vector<zx::Key> keys, Watch& watch, bool typedTogether) {
  zx::Screen screen;
  SessionKeys backend(std::move(keys), watch, typedTogether);
  zx::Console console(screen, backend);
  zx::Session session(console);
  try {
    zx::runProgram(session);
    watch.exited(screen);
    watch.ended("exit path");
  } catch (const zx::RunEnded& e) {
    watch.ended(e.reason == zx::RunEnded::Reason::KeysExhausted ? "keys ran out" : "run ended");
  } catch (const zx::Fault&) {
    watch.ended("fault outside the cycle");
  }
}

// The keys of a session in the fuzzer's byte form.
std::vector<zx::Key> keysFromBytes(const std::string& bytes) {
  std::vector<zx::Key> keys;
  zx::KeyDecoder decoder;
  for (const char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    if (byte == 0xFF || byte == 0xFE) {
      decoder.endOfRead();
      if (byte == 0xFE) decoder.flush(keys);
    } else {
      decoder.feed(static_cast<std::uint8_t>(byte), keys);
    }
  }
  decoder.endOfRead();
  decoder.flush(keys);
  return keys;
}

// Made-up sessions, the same for the same seed on every build.
class SessionMaker {
 public:
  explicit SessionMaker(std::uint64_t seed) : state_(seed) {}

  // A key script (see ScriptedKeyboard::parseScript).
  std::string session() {
    std::string s = pick(kRateAnswers);
    const int cycles = 1 + below(12);
    for (int i = 0; i < cycles; ++i) {
      // Mostly a target of the same kinds as the quantity, so that many
      // conversions get as far as their result.
      const std::vector<int> kinds = someKinds();
      s += whatLine(kinds);
      s += toLine(chance(3) ? someKinds() : kinds);
    }
    if (chance(4)) s += "/<Enter>";
    return s;
  }

 private:
  static constexpr std::string_view kRateAnswers[] = {
      "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "1.5<Enter>",
      "2<Enter>", "0<Enter>", "x<Enter>1<Enter>", "0.7<Enter>", "<Esc><Enter>"};
  static constexpr std::string_view kNumbers[] = {
      "1",    "2",      "0.5",    "62",    "2.5",     "100",       "1000",         "1e20", "1D4",
      "2.5d-2", "0",    "1/3",    "(6+(5*4))", "[2*(3+4)]", "1D400",  "2.4995",  "2.5001", "0.999",
      "7\\2", "5.12345", "1e-310", "3.8",  "12345.6789", "1.0999", "2344.5777777777777", "{1/0}", "(2+3]",
      "0.001", "1e-14", "123456789012345", "9", "1.5", "10^400", "1D-300", "99.5", ".5"};
  // Units by what they measure, so that a target can be made to fit.
  static constexpr std::string_view kDistances[] = {
      "m",   "metre", "metres", "meters", "km",     "mile",     "miles",  "mi",     "ft",      "foot",
      "feet", "in",   "ins",    "inch",   "inches", "yd",       "yards",  "mm",     "um",      "nm",
      "au",  "lightyear", "parsec", "fathom", "cable", "league", "caliber", "chain", "chains", "xyz"};
  static constexpr std::string_view kTimes[] = {"hour", "hours", "hr",      "h",   "s",    "sec",  "second",
                                                "seconds", "millisecond", "ms", "day", "days", "wk", "week",
                                                "weeks",   "century", "centuries", "CENTURY", "Month", "yr"};
  static constexpr std::string_view kMasses[] = {"g",  "gram", "grams", "kg",    "KILO_GRAMS", "lb", "lbs",
                                                 "pound", "pounds", "ounce", "oz", "tons", "ton", "gamma"};
  static constexpr std::string_view kVolumes[] = {"gal", "US_GAL", "litre", "liter", "l", "cc", "ccs", "pk",
                                                  "peck", "pecks", "acre", "acres", "hectare", "Stokes"};
  static constexpr std::string_view kMoney[] = {"$", "US_$", "CAN_$", "OtherCurrency", "OTHERCURRENCYS", "|",
                                                "US_|", "OC"};
  static constexpr std::string_view kOthers[] = {
      "hz",      "Hertz",  "radian", "radians", "rad",  "N",     "newton", "J",         "joule",  "W",
      "watt",    "watts",  "btu",    "calorie", "cal",  "mph",   "knot",   "knots",     "faraday", "pa",
      "psi",     "atm",    "bar",    "lambda",  "S",    "C",     "PER",    "per",       "therm",  "HorsePower",
      "amp",     "volt",   "ohm",    "steradian", "mole", "candela", "lumen", "becquerel", "curie", "gauss"};
  struct Kind {
    const std::string_view* units;
    int count;
  };
  static constexpr Kind kKinds[] = {{kDistances, std::size(kDistances)}, {kTimes, std::size(kTimes)},
                                    {kMasses, std::size(kMasses)},       {kVolumes, std::size(kVolumes)},
                                    {kMoney, std::size(kMoney)},         {kOthers, std::size(kOthers)}};
  static constexpr std::string_view kPrefixes[] = {"kilo", "k", "milli", "mi", "u", "micro", "centi", "c",
                                                   "Mega", "ma", "nano", "da", "Deci", "giga", "e", "pe"};
  static constexpr std::string_view kPowers[] = {"^2", "^3", "^-1", "^0", "^x", "^-2", "^40000", "^1"};
  static constexpr std::string_view kScales[] = {" C", " F", " K", " R", " celsius", " FAHRENHEIT", " c", " k"};
  static constexpr std::string_view kWhatKeywords[] = {"'", "=", "",  "X", "R", "A",  "ANS", "B",  "V", "CL",
                                                       "?E", "?1", "?2", "?3", "?4", "?5", "?",  "HELP", "b", "v"};
  static constexpr std::string_view kToKeywords[] = {"'", "=", "", "B", "V", "CL", "?E", "?2", "+m", "2 m",
                                                     "-m", "? miles per day", "?3", "v", "b"};
  static constexpr std::string_view kAnswers[] = {"1", "2", "3", "<Enter>", "x", "<F1>", "4"};
  static constexpr std::string_view kEdits[] = {"<BS>", "<Esc>", "<Left>", "<Up>", "<F1>", "€", "<Tab>"};

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(int oneIn) { return below(oneIn) == 0; }
  template <std::size_t N>
  std::string pick(const std::string_view (&words)[N]) {
    return std::string(words[below(static_cast<int>(N))]);
  }

  // A word in its own case, upper case or lower case.
  std::string cased(std::string word) {
    const int c = below(4);
    for (char& ch : word) {
      if (c == 1 && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      if (c == 2 && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    }
    return word;
  }

  std::string term(int kind) {
    std::string t;
    if (chance(4)) t += pick(kPrefixes);
    if (chance(12)) t += pick(kPrefixes);
    t += kKinds[kind].units[below(kKinds[kind].count)];
    if (chance(6)) t += pick(kPowers);
    return cased(t);
  }

  // A unit specification of the kinds of its terms (a negative kind: PER).
  std::string unitSpecification(const std::vector<int>& kinds) {
    std::string s;
    for (const int kind : kinds) {
      if (kind < 0) {
        s += " PER";
        continue;
      }
      if (!s.empty()) s += ' ';
      s += term(kind);
    }
    if (chance(20)) s += " ";
    return s[0] == ' ' ? s.substr(1) : s;
  }

  std::vector<int> someKinds() {
    std::vector<int> kinds{below(static_cast<int>(std::size(kKinds)))};
    const int more = below(3);
    for (int i = 0; i < more; ++i) {
      if (chance(2)) kinds.push_back(-1);
      kinds.push_back(below(static_cast<int>(std::size(kKinds))));
    }
    return kinds;
  }

  // Typing that is edited on the way sometimes; the answers to the
  // questions the line may ask, and keys for help pages.
  std::string typed(const std::string& line) {
    std::string s;
    if (chance(15)) s += "zz" + pick(kEdits);
    s += line;
    if (chance(25)) s += pick(kEdits);
    s += "<Enter>";
    const bool asks = line.find("araday") != std::string::npos || line.find("amma") != std::string::npos ||
                      line.find("hain") != std::string::npos || line.find("ARADAY") != std::string::npos ||
                      line.find("AMMA") != std::string::npos || line.find("HAIN") != std::string::npos;
    if (asks) s += pick(kAnswers);
    if (!line.empty() && line[0] == '?' && line.size() <= (line.size() > 1 && line[1] == ' ' ? 3u : 2u)) {
      const int pages = below(4);
      for (int i = 0; i < pages; ++i) s += "<Enter>";
      s += chance(2) ? "x" : "<Esc>";
    }
    if (line == "HELP") s += "x";
    return s;
  }

  // (The parts of a line are drawn one statement each, from its end to its
  // start: the operands of + may be evaluated in any order, and each
  // compiler would otherwise make other sessions of the same seed.)
  std::string whatLine(const std::vector<int>& kinds) {
    const int form = below(20);
    if (form < 12) {
      const std::string units = unitSpecification(kinds);
      const char* const blank = chance(30) ? "" : " ";
      return typed(pick(kNumbers) + blank + units);
    }
    if (form < 14) {
      const std::string scale = pick(kScales);
      return typed(pick(kNumbers) + scale);
    }
    if (form == 14) {
      const std::string scale = pick(kScales);
      return typed("-" + pick(kNumbers) + scale);
    }
    if (form == 15) return typed("? " + unitSpecification(kinds));
    if (form == 16) {
      const std::string units = unitSpecification(kinds);
      return typed("-" + pick(kNumbers) + " " + units);
    }
    return typed(pick(kWhatKeywords));
  }

  std::string toLine(const std::vector<int>& kinds) {
    if (below(8) == 0) return typed(pick(kToKeywords));
    return typed(unitSpecification(kinds));
  }

  std::uint64_t state_;
};

bool readFile(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int usage() {
  std::fprintf(stderr,
               "usage: zx_record_screens [OPTION...] FILE...\n"
               "       zx_record_screens [OPTION...] --generate COUNT SEED\n"
               "options: --full, --only NAME, --paint[=every|some|enter], --one-key, --term NAME, --shown, --check\n");
  return 2;
}

// What is recorded, for every session.
struct Recording {
  bool full = false;
  std::string only;                       // the one session recorded, when not empty
  bool paint = false;                     // the painter's bytes instead of the screen model
  bool shown = false;                     // what an emulator shows of them instead of the bytes
  bool check = false;                     // and where it shows otherwise than the model
  PaintAt paintAt = PaintAt::Every;
  bool oneKey = false;                    // typed characters one key at a time
  std::vector<Description> descriptions;  // of the terminals painted for

  void session(const std::string& name, std::vector<zx::Key> keys) const {
    if (!only.empty() && name != only) return;
    if (paint) {
      PaintRecord record(name, descriptions, paintAt, shown, check, full);
      runSession(std::move(keys), record, !oneKey);
    } else {
      ScreenRecord record(name, full);
      runSession(std::move(keys), record, false);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  Recording recording;
  std::string term;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--full") {
      recording.full = true;
    } else if (arg == "--only" && i + 1 < argc) {
      recording.only = argv[++i];
    } else if (arg == "--paint" || arg == "--paint=every" || arg == "--paint=some" || arg == "--paint=enter") {
      recording.paint = true;
      recording.paintAt = arg == "--paint=some" ? PaintAt::Some : arg == "--paint=enter" ? PaintAt::Enter : PaintAt::Every;
    } else if (arg == "--shown") {
      recording.shown = true;
    } else if (arg == "--check") {
      recording.shown = recording.check = true;
    } else if (arg == "--one-key") {
      recording.oneKey = true;
    } else if (arg == "--term" && i + 1 < argc) {
      term = argv[++i];
    } else {
      break;
    }
  }
  if (i >= argc) return usage();
  recording.paint = recording.paint || recording.shown;
  if (recording.paint) {
    for (Description& d : descriptions()) {
      if (term.empty() || d.name == term) recording.descriptions.push_back(std::move(d));
    }
    if (recording.descriptions.empty()) {
      std::fprintf(stderr, "zx_record_screens: no terminal description %s\n", term.c_str());
      return 2;
    }
  }
  if (std::string_view(argv[i]) == "--generate") {
    if (i + 2 >= argc) return usage();
    const long count = std::strtol(argv[i + 1], nullptr, 10);
    SessionMaker maker(std::strtoull(argv[i + 2], nullptr, 10));
    for (long n = 0; n < count; ++n) {
      const std::string name = "made-" + std::to_string(n);
      const std::string script = maker.session();
      if (recording.full && (recording.only.empty() || name == recording.only)) {
        std::printf("== %s keys: %s\n", name.c_str(), script.c_str());
      }
      recording.session(name, zx::ScriptedKeyboard::parseScript(script));
    }
    return 0;
  }
  for (; i < argc; ++i) {
    std::string bytes;
    if (!readFile(argv[i], bytes)) {
      std::fprintf(stderr, "zx_record_screens: cannot read %s\n", argv[i]);
      return 1;
    }
    std::string name = argv[i];
    name = name.substr(name.find_last_of('/') + 1);
    recording.session(name, keysFromBytes(bytes));
  }
  return 0;
}
