/*
 * Gives tests one shared catalogue, scripted answers to unit questions, and trimmed screen dumps
 * to compare with fixture files. Word lookups go through the catalogue built on first use, and
 * both screen views trim their text with the same helper.
 */
#include "support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "catalogue/exchange_rate.h"

namespace zx::test {

UnitWord resolvedWord(UnitQuestions& questions, std::string_view term, double numberValue,
                      std::string_view typedSuffix) {
  UnitWord word;
  word.typedSuffix = typedSuffix;
  resolveUnitWord(defaultCatalogue(), questions, numberValue, term, word);
  return word;
}

const UnitCatalogue& defaultCatalogue() {
  static const UnitCatalogue catalogue = buildCatalogue(kDefaultExchangeRate);
  return catalogue;
}

std::string rstrip(std::string_view s) {
  // An all-blank string finds no such character and gives an empty result.
  std::size_t end = s.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1));
}

Text AnsweringQuestions::answer(const UnitQuestion& question) {
  // Noted before the check, so a word without an answer is still listed when this throws.
  asked.emplace_back(question.word);
  if (next_ >= keys_.size()) throw std::runtime_error("no answer for the question of " + std::string(question.word));
  return keys_[next_++];
}

std::string screenWithColours(const Screen& screen) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += rstrip(screen.rowText(r)) + "\n";
    std::string colours = screen.rowColours(r);
    // For "EE4EE" the find gives 2, leaving "EE4"; for all E, npos + 1 wraps to 0 and empties the
    // line.
    colours.erase(colours.find_last_not_of('E') + 1);
    out += colours + "\n";
  }
  return out;
}

std::string TestConsole::row(int n) const { return rstrip(screen.rowText(n)); }

std::string fixture(const std::string& relativePath, const std::string& actual) {
  std::string path = std::string(ZX_TEST_DATA) + "/" + relativePath;
  const char* gen = std::getenv("ZX_GENERATE");
  // The stream closes at the end of this block, so the read below sees the new bytes.
  if (gen && std::string(gen) == "1") {
    std::ofstream out(path, std::ios::binary);
    out << actual;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace zx::test
