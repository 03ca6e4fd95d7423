// Asking an ambiguity question on the console.
#include "cycle/console_questions.h"

namespace zx {

Text ConsoleQuestions::answer(const UnitQuestion& question) {
  Console& c = console_;
  c.setColours(kHighlightColours);
  c.locate(std::nullopt, std::nullopt, true, kBlockCursor);
  c.write(question.text);
  // The row the question stands on: a text that ended in column 80 has
  // moved the cursor to the start of the next row (row 25 never moves on).
  int questionRow = c.cursorRow();
  if (c.cursorColumn() == 1 && questionRow != kRows) --questionRow;
  c.locate(questionRow, question.answerColumn);

  const Key key = c.waitKey();  // not echoed
  c.setColours(kNormalColours);
  c.locate(questionRow, 1);
  return key;
}

}  // namespace zx
