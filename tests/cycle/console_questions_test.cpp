// The ambiguity questions on the console: the question row and its colours,
// where the cursor waits, that the key is not echoed, and where the cursor
// stands afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/questions.h"
#include "screen/console.h"
#include "numbers/fault.h"
#include "screen/scripted_keyboard.h"
#include "cycle/console_questions.h"
#include "support/test_support.h"

namespace zx {
namespace {

// Gives one key per wait and notes how the screen stood while it waited.
class WatchingKeyboard : public Backend {
 public:
  explicit WatchingKeyboard(std::vector<Key> keys) : keys_(std::move(keys)) {}
  Key waitKey(const Screen& screen) override {
    if (next_ >= keys_.size()) throw RunEnded{RunEnded::Reason::KeysExhausted};
    seen.push_back(screen.cursor);
    return keys_[next_++];
  }
  std::vector<Cursor> seen;

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

struct Asked {
  Screen screen;
  WatchingKeyboard keys;
  Console console{screen, keys};
  Text answer;

  Asked(const char* word, std::vector<Key> keyList, int row = 10, int column = 1) : keys(std::move(keyList)) {
    console.locate(row, column, false, kUnderlineCursor);
    ConsoleQuestions questions(console);
    answer = questions.answer(*questionFor(word));
  }
  std::string row(int n) const { return test::rstrip(screen.rowText(n)); }
};

const std::string kFaraday = "Based on `12carbon'│`Chemical'│`Physical' (1│C│P)? 1";
const std::string kGamma = "Based on `masS'│`magnetiC' (S│C)? S";
const std::string kChain = "Based on Gunter's (surveyor)│Ramden's (engineer) (G│R)? G";

TEST(ConsoleQuestions, TheKeyPressedIsTheAnswer) {
  for (const Key& key : {Key("C"), Key("p"), kEnterKey, specialKey(scan::F1)}) {
    Asked a("faraday", {key});
    EXPECT_EQ(a.answer, key);
    EXPECT_EQ(a.keys.seen.size(), 1u);
  }
}

TEST(ConsoleQuestions, QuestionRowColoursAndCursor) {
  struct Case {
    const char* word;
    const std::string& text;
    int length;
    int answerColumn;
  };
  for (const Case& k :
       {Case{"faraday", kFaraday, 80, 52}, Case{"gamma", kGamma, 79, 35}, Case{"chain", kChain, 78, 57}}) {
    Asked a(k.word, {"Z"});
    SCOPED_TRACE(k.word);
    // The question stands on the cursor's row, the key not echoed; it and
    // its trailing blanks are bright white on blue.
    EXPECT_EQ(a.row(10), k.text);
    const std::string colours = a.screen.rowColours(10);
    EXPECT_EQ(colours, std::string(static_cast<std::size_t>(k.length), 'F') +
                           std::string(static_cast<std::size_t>(80 - k.length), 'E'));
    EXPECT_EQ(a.screen.cell(10, 1).bg, 1);
    EXPECT_EQ(a.row(11), "");
    // The key was awaited on the default answer with the block cursor.
    ASSERT_EQ(a.keys.seen.size(), 1u);
    const Cursor& waiting = a.keys.seen[0];
    EXPECT_EQ(waiting.row, 10);
    EXPECT_EQ(waiting.column, k.answerColumn);
    EXPECT_TRUE(waiting.visible);
    EXPECT_EQ(waiting.startLine, 0);
    EXPECT_EQ(waiting.stopLine, 7);
    // Afterwards: column 1 of the question row, yellow on blue.
    EXPECT_EQ(a.screen.cursor.row, 10);
    EXPECT_EQ(a.screen.cursor.column, 1);
    EXPECT_EQ(a.screen.fg, 14);
    EXPECT_EQ(a.screen.bg, 1);
  }
}

TEST(ConsoleQuestions, AQuestionThatDoesNotFitStartsOnTheNextRow) {
  Asked a("chain", {"R"}, 10, 30);
  EXPECT_EQ(a.row(10), "");
  EXPECT_EQ(a.row(11), kChain);
  EXPECT_EQ(a.keys.seen.at(0).row, 11);
  EXPECT_EQ(a.keys.seen.at(0).column, 57);
  EXPECT_EQ(a.screen.cursor.row, 11);
  EXPECT_EQ(a.screen.cursor.column, 1);
}

TEST(ConsoleQuestions, AFullWidthQuestionOnTheLastTextRowScrollsUp) {
  Asked a("faraday", {"C"}, 24, 1);
  EXPECT_EQ(a.row(23), kFaraday);
  EXPECT_EQ(a.row(24), "");
  EXPECT_EQ(a.keys.seen.at(0).row, 23);
  EXPECT_EQ(a.keys.seen.at(0).column, 52);
  EXPECT_EQ(a.screen.cursor.row, 23);
}

}  // namespace
}  // namespace zx
