// Keys from a list: the backend of tests, benchmarks and the fuzzer. It
// presents nothing; its keys are written as readable scripts.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "screen/backend.h"

namespace zx {

// Keys from a list, for tests, benchmarks and the fuzzer. When the list runs
// out the run ends with RunEnded{KeysExhausted}, so no test can hang.
class ScriptedKeyboard : public Backend {
 public:
  ScriptedKeyboard() = default;
  explicit ScriptedKeyboard(std::vector<Key> keys) : keys_(std::move(keys)) {}
  // Keys from a readable script: plain UTF-8 characters are typed as their
  // code-page-437 characters, one the code page lacks as the key without a
  // character, broken UTF-8 not at all; <Enter>, <Esc>, <BS>, <Tab>, <Up>, <Down>,
  // <Left>, <Right>, <Home>, <End>, <PgUp>, <PgDn>, <Ins>, <Del> and <F1> to
  // <F12> name keys; "<<" types a "<".
  static ScriptedKeyboard fromScript(std::string_view script);
  static std::vector<Key> parseScript(std::string_view script);

  void add(std::string_view script);
  void addKey(Key key) { keys_.push_back(std::move(key)); }
  // Replaces the keys by a new list, from its first key.
  void reset(std::vector<Key> keys) {
    keys_ = std::move(keys);
    next_ = 0;
  }
  // Types the same keys again from the first.
  void rewind() { next_ = 0; }

  Key waitKey(const Screen& screen) override;

  std::size_t remaining() const { return keys_.size() - next_; }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

}  // namespace zx
