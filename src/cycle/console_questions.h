// The ambiguity questions as the cycle asks them: on the console, answered
// by one key that is not echoed.
#pragma once

#include "catalogue/questions.h"
#include "screen/console.h"

namespace zx {

class ConsoleQuestions : public UnitQuestions {
 public:
  explicit ConsoleQuestions(Console& console) : console_(console) {}

  // Shows the question in bright white from the cursor, waits for the key
  // on the default answer with the block cursor, and leaves the cursor in
  // column 1 of the question's row in the normal colours.
  Text answer(const UnitQuestion& question) override;

 private:
  Console& console_;
};

}  // namespace zx
