// The line editor of readLine and readField: the typed text with a cursor
// inside it, echoed on the screen model from the column where the prompt
// left the cursor, wrapping at column 80 and scrolling the text area as
// printing does.
#include <algorithm>
#include <cstring>

#include "screen/console.h"

namespace zx {

namespace {

constexpr unsigned char ctrl(char letter) { return static_cast<unsigned char>(letter - 'A' + 1); }

// How many characters `a` and `b` begin with alike, ignoring case.
std::size_t commonLength(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && upperCasedChar(a[n]) == upperCasedChar(b[n])) ++n;
  return n;
}

}  // namespace

// The echo of one character, made inline in the line editor, which alone
// writes a character at a time.
[[gnu::always_inline]] inline void Console::putChar(unsigned char ch) {
  Cursor& c = screen_.cursor;
  // The cursor is always on the grid (locate refuses anything else).
  *screen_.cells(c.row, c.column, 1) = Cell{ch, screen_.fg, screen_.bg};
  // The new line last, so that nothing is left to do after it.
  wrapped_ = c.column == kColumns;
  if (wrapped_) {
    newLine();
  } else {
    ++c.column;
  }
}

void LineHistory::add(std::string_view line) {
  if (line.empty() || (size_ > 0 && lines_[newest_] == line)) return;
  newest_ = newest_ + 1 == kMaxLines ? 0 : newest_ + 1;
  lines_[newest_].assign(line);
  if (size_ < kMaxLines) ++size_;
}

// The text lies in cells from (startRow_, startColumn_) on, character i at
// column startColumn_ + i counted on across the rows; the cell after the
// last character is where the cursor stands at the end of the line.
//
// Typing at the end of the line, Backspace there and Esc write exactly what
// a plain echo writes: a character at the cursor, or the cursor stepped
// back and its cell blanked. Every other edit writes the text again from
// the first character it changed, and blanks the cells the text no longer
// reaches.
class Console::LineEditor {
 public:
  LineEditor(Console& console, LineAids aids)
      : c_(console),
        aids_(aids),
        startRow_(console.cursorRow()),
        startColumn_(console.cursorColumn()),
        startScrolls_(console.screen_.scrollCount()) {}

  // Edits until Enter; the cursor is then on the line after the text.
  void run();
  std::string_view text() const { return {line_, length_}; }

 private:
  void key(const Key& key);
  void special(unsigned char scanCode);
  void control(unsigned char ch);

  void insert(char ch);
  void backspace();
  void erase(std::size_t from, std::size_t to);  // removes characters [from, to)
  void eraseAll();
  void replace(std::size_t from, std::size_t to, std::string_view with);  // [from, to) becomes `with`
  void moveTo(std::size_t at);
  void recall(int step);  // +1 an older line, -1 a newer one
  void complete();

  // Writes the text from character `from` on, blanks the cells from its end
  // up to where `oldLength` characters reached, and puts the cursor on
  // character cursor_.
  void redraw(std::size_t from, std::size_t oldLength);
  void place(std::size_t at);  // the screen cursor on character `at`
  // The line begins as many rows higher as the text area has scrolled
  // since it began.
  int rowOf(std::size_t at) const {
    const auto scrolled = static_cast<int>(c_.screen_.scrollCount() - startScrolls_);
    return startRow_ - scrolled + static_cast<int>((startColumn_ - 1 + at) / kColumns);
  }
  int columnOf(std::size_t at) const { return static_cast<int>((startColumn_ - 1 + at) % kColumns) + 1; }
  // The end of the text is in column 80: the cursor after it stands in
  // column 1 of the next row, and Enter adds no line end of its own.
  bool endsInLastColumn() const { return length_ > 0 && (startColumn_ - 1 + length_) % kColumns == 0; }

  Console& c_;
  LineAids aids_;
  char line_[kMaxLineLength];
  std::size_t length_ = 0;
  std::size_t cursor_ = 0;
  int startRow_, startColumn_;
  std::uint64_t startScrolls_;
  bool echoWrapped_ = false;  // Enter adds no line end: the echo ended in column 80

  // The walk through the history: how far back (0 the line being typed,
  // which `typed_` keeps while an older line is shown).
  std::size_t back_ = 0;
  Text typed_;

  // Tab: the words of the last Tab when there were several, and which one
  // the next Tab shows; the word begins at wordStart_ and ends at the cursor.
  std::vector<std::string_view> words_;
  std::size_t nextWord_ = 0;
  std::size_t wordStart_ = 0;
  bool stepping_ = false;
};

void Console::LineEditor::run() {
  for (;;) {
    // Characters typed at the end of the line go in as a run, echoed at
    // once, without a key each: those that have come already, or else the
    // first ones to come. The Enter that ends the line may come with them.
    if (cursor_ == length_ && length_ < kMaxLineLength) {
      const Backend::TypedRun typed = c_.backend_.waitTyped(c_.screen_, line_ + length_, kMaxLineLength - length_);
      if (const std::size_t n = typed.characters; n > 0) {
        // One character, as a key typed alone comes, is put as echoing puts it.
        if (n == 1) {
          c_.putChar(static_cast<unsigned char>(line_[length_]));
        } else {
          c_.putText(std::string_view(line_ + length_, n));
        }
        length_ += n;
        cursor_ = length_;
        echoWrapped_ = c_.wrapped_;
        stepping_ = false;
      }
      if (typed.enter) break;
      if (typed.characters > 0) continue;
    }
    const Key k = c_.waitKey();
    if (k.empty()) continue;
    const auto ch = static_cast<unsigned char>(k[0]);
    if (ch == '\r' || ch == '\n') break;
    if (ch != '\t') stepping_ = false;
    if (ch >= 32 && ch != 127 && cursor_ == length_ && length_ < kMaxLineLength) {
      // A character at the end of the line, the most common key, echoed
      // as it is typed.
      line_[length_++] = static_cast<char>(ch);
      ++cursor_;
      c_.putChar(ch);
      echoWrapped_ = c_.wrapped_;
      continue;
    }
    key(k);
  }
  if (cursor_ != length_) {
    place(length_);
    echoWrapped_ = endsInLastColumn();
  }
  if (!echoWrapped_) c_.newLine();
  c_.wrapped_ = false;
  if (aids_.history != nullptr) aids_.history->add(text());
}

void Console::LineEditor::key(const Key& k) {
  if (k.empty()) return;
  const auto ch = static_cast<unsigned char>(k[0]);
  if (ch == 0) {
    if (k.size() == 2) special(static_cast<unsigned char>(k[1]));
  } else if (ch >= 32 && ch != 127) {
    insert(static_cast<char>(ch));
  } else {
    control(ch);
  }
}

void Console::LineEditor::special(unsigned char scanCode) {
  switch (scanCode) {
    case scan::Left: moveTo(cursor_ > 0 ? cursor_ - 1 : 0); break;
    case scan::Right: moveTo(std::min(cursor_ + 1, length_)); break;
    case scan::Home: moveTo(0); break;
    case scan::End: moveTo(length_); break;
    case scan::Delete: erase(cursor_, std::min(cursor_ + 1, length_)); break;
    case scan::Up: recall(+1); break;
    case scan::Down: recall(-1); break;
    default: break;  // other special keys do not edit the line
  }
}

void Console::LineEditor::control(unsigned char ch) {
  switch (ch) {
    case 8:
    case 127: backspace(); break;
    case 27: eraseAll(); break;
    case ctrl('B'): moveTo(cursor_ > 0 ? cursor_ - 1 : 0); break;
    case ctrl('F'): moveTo(std::min(cursor_ + 1, length_)); break;
    case ctrl('A'): moveTo(0); break;
    case ctrl('E'): moveTo(length_); break;
    case ctrl('D'): erase(cursor_, std::min(cursor_ + 1, length_)); break;
    case ctrl('U'): erase(0, cursor_); break;
    case ctrl('K'): erase(cursor_, length_); break;
    case ctrl('W'): {
      std::size_t from = cursor_;
      while (from > 0 && line_[from - 1] == ' ') --from;
      while (from > 0 && line_[from - 1] != ' ') --from;
      erase(from, cursor_);
      break;
    }
    case ctrl('P'): recall(+1); break;
    case ctrl('N'): recall(-1); break;
    case '\t': complete(); break;
    default: break;  // other control characters are ignored
  }
}

// A character inserted before the cursor (one typed at the end of the line
// `run` echoes itself).
void Console::LineEditor::insert(char ch) {
  if (length_ >= kMaxLineLength) return;  // characters beyond the longest line are ignored
  std::memmove(line_ + cursor_ + 1, line_ + cursor_, length_ - cursor_);
  line_[cursor_] = ch;
  ++length_;
  ++cursor_;
  redraw(cursor_ - 1, length_ - 1);
}

void Console::LineEditor::backspace() {
  if (cursor_ == 0) return;
  if (cursor_ == length_) {
    --length_;
    --cursor_;
    c_.stepBack();
    c_.screen_.cell(c_.cursorRow(), c_.cursorColumn()) = c_.screen_.blank();
    echoWrapped_ = false;
    return;
  }
  erase(cursor_ - 1, cursor_);
}

void Console::LineEditor::eraseAll() {
  if (cursor_ != length_) moveTo(length_);
  while (length_ > 0) backspace();
}

void Console::LineEditor::erase(std::size_t from, std::size_t to) {
  if (from < to) replace(from, to, {});
}

void Console::LineEditor::replace(std::size_t from, std::size_t to, std::string_view with) {
  const std::size_t oldLength = length_;
  const std::size_t newLength = length_ - (to - from) + with.size();
  if (newLength > kMaxLineLength) return;
  std::memmove(line_ + from + with.size(), line_ + to, length_ - to);
  std::copy(with.begin(), with.end(), line_ + from);
  length_ = newLength;
  cursor_ = from + with.size();
  redraw(from, oldLength);
}

void Console::LineEditor::moveTo(std::size_t at) {
  if (at == cursor_) return;
  cursor_ = at;
  place(at);
}

void Console::LineEditor::recall(int step) {
  if (aids_.history == nullptr) return;
  const LineHistory& history = *aids_.history;
  if (step > 0 ? back_ >= history.size() : back_ == 0) return;
  if (back_ == 0) typed_.assign(line_, length_);
  back_ = step > 0 ? back_ + 1 : back_ - 1;
  replace(0, length_, back_ == 0 ? std::string_view(typed_) : std::string_view(history.line(back_ - 1)));
}

// The word before the cursor runs back to the last blank. It is completed to
// the longest beginning that all the words beginning with it share, spelled
// as the first of them; when there are several, the next Tab shows the
// first of them, and each Tab after that the next, round again after the
// last. A word holding "^" (a power) is not completed, nor an empty one.
void Console::LineEditor::complete() {
  if (aids_.words == nullptr) return;
  if (stepping_) {
    replace(wordStart_, cursor_, words_[nextWord_]);
    nextWord_ = (nextWord_ + 1) % words_.size();
    return;
  }
  std::size_t start = cursor_;
  while (start > 0 && line_[start - 1] != ' ') --start;
  const std::string_view word(line_ + start, cursor_ - start);
  if (word.empty() || word.find('^') != std::string_view::npos) return;
  words_.clear();
  aids_.words->wordsBeginning(word, words_);
  if (words_.empty()) return;
  wordStart_ = start;
  if (words_.size() == 1) {
    replace(start, cursor_, words_.front());
    return;
  }
  std::size_t common = words_.front().size();
  for (std::string_view w : words_) common = std::min(common, commonLength(words_.front(), w));
  if (common > word.size()) replace(start, cursor_, words_.front().substr(0, common));
  stepping_ = true;
  nextWord_ = 0;
}

void Console::LineEditor::redraw(std::size_t from, std::size_t oldLength) {
  place(from);
  for (std::size_t i = from; i < length_; ++i) c_.putChar(static_cast<unsigned char>(line_[i]));
  const Cell blank = c_.screen_.blank();
  for (std::size_t i = length_; i < oldLength; ++i) c_.screen_.cell(rowOf(i), columnOf(i)) = blank;
  place(cursor_);
  echoWrapped_ = endsInLastColumn();
}

void Console::LineEditor::place(std::size_t at) {
  c_.screen_.cursor.row = rowOf(at);
  c_.screen_.cursor.column = columnOf(at);
  c_.wrapped_ = false;
}

void Console::readLine(std::string_view prompt, Text& text, LineAids aids) {
  print(prompt, Ending::None);
  LineEditor editor(*this, aids);
  editor.run();
  text.assign(editor.text());
}

void Console::readField(std::string_view prompt, Text& field, LineAids aids) {
  for (;;) {
    readLine(prompt, field, aids);
    if (field.find(',') != Text::npos) {
      print("Redo from start");
      continue;
    }
    const std::size_t first = field.find_first_not_of(' ');
    if (first == Text::npos) {
      field.clear();
      return;
    }
    field.erase(field.find_last_not_of(' ') + 1);
    field.erase(0, first);
    return;
  }
}

}  // namespace zx
