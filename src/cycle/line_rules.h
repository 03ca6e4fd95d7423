// Rules shared by the two prompts' line analysis: the keyword forms, the
// removal of underscores and the reuse offer.
#pragma once

#include <array>
#include <string_view>

#include "analysis/refusal.h"
#include "console/console.h"
#include "console/cp437.h"

namespace zx {

// A keyword and the forms it is typed in.
struct Keyword {
  enum class Compare {
    Exact,             // the line equals a form
    UpperCased,        // the upper-cased line equals a form
    FirstCharacterOf,  // the line's first character is one of forms[0]
  };
  Compare compare;
  std::array<std::string_view, 6> forms;  // empty forms are not compared

  // `upper` is `line` upper-cased.
  bool matches(std::string_view line, std::string_view upper) const {
    if (compare == Compare::FirstCharacterOf) {
      return !line.empty() && forms[0].find(line[0]) != std::string_view::npos;
    }
    const std::string_view compared = compare == Compare::Exact ? line : upper;
    for (std::string_view form : forms) {
      if (!form.empty() && compared == form) return true;
    }
    return false;
  }
};

// The keywords both prompts know.
inline constexpr Keyword kBriefKeyword{Keyword::Compare::UpperCased, {"B"}};
inline constexpr Keyword kVerboseKeyword{Keyword::Compare::UpperCased, {"V"}};
inline constexpr Keyword kClearKeyword{Keyword::Compare::UpperCased, {"CL", "CS", "CLS"}};
inline constexpr Keyword kRateKeyword{Keyword::Compare::UpperCased, {"?E", "? E"}};
inline constexpr Keyword kExitCharacter{Keyword::Compare::FirstCharacterOf, {"\\/"}};

// The help keyword of a line at either prompt: 1 to 5 for the help subjects,
// 6 for the closing screen, 0 for none. "?" and HELP name the unit catalogue.
inline int helpKeyword(std::string_view line, std::string_view upper) {
  struct HelpForms {
    int page;
    Keyword exact;
    Keyword upperCased;
  };
  using C = Keyword::Compare;
  static constexpr std::array<HelpForms, 6> kHelpForms = {{
      {1, {C::Exact, {"?1", "? 1"}}, {C::Exact, {}}},
      {2, {C::Exact, {"?", "?2", "? 2"}}, {C::UpperCased, {"HELP", "HELP2", "HELP 2"}}},
      {3, {C::Exact, {"?3", "? 3"}}, {C::Exact, {}}},
      {4, {C::Exact, {"?4", "? 4"}}, {C::Exact, {}}},
      {5, {C::Exact, {"?5", "? 5"}}, {C::Exact, {}}},
      {6, {C::Exact, {"?6", "? 6"}}, {C::Exact, {}}},
  }};
  for (const HelpForms& h : kHelpForms) {
    if (h.exact.matches(line, upper) || h.upperCased.matches(line, upper)) return h.page;
  }
  return 0;
}

// A keyword of a prompt and what the prompt does with it.
template <typename Handler>
struct KeywordAction {
  const Keyword* keyword;  // nullptr: the help forms
  Handler handle;
};

// The first action of `table` whose keyword the line is, in table order.
template <typename Handler, std::size_t N>
const KeywordAction<Handler>* findKeyword(const std::array<KeywordAction<Handler>, N>& table, std::string_view line,
                                          std::string_view upper) {
  for (const KeywordAction<Handler>& action : table) {
    const bool named =
        action.keyword == nullptr ? helpKeyword(line, upper) != 0 : action.keyword->matches(line, upper);
    if (named) return &action;
  }
  return nullptr;
}

// Removes every "_" from the second character on; one in the first position
// stays.
inline void removeUnderscores(Text& line) {
  for (std::size_t i = 1; i < line.size();) {
    if (line[i] == '_') {
      line.erase(i, 1);
    } else {
      ++i;
    }
  }
}

// Offers an earlier text for reuse on the row above the cursor: twelve
// blanks and the text, then the hint in bright white on the following line.
inline void showReuseOffer(Console& c, const Text& text, bool textEndsLine, std::string_view hint) {
  c.locate(c.cursorRow() - 1, std::nullopt, true, kBlockCursor);
  c.write(blanks(12));
  c.print(text, textEndsLine ? Ending::NewLine : Ending::None);
  c.setColour(kBrightWhite);
  c.print(hint);
  c.setColour(kYellow);
}

// A refusal's lines, each a line of its own.
inline void showRefusal(Console& c, const Refusal& refusal) {
  for (const Text& line : refusal.lines) c.print(line);
}

}  // namespace zx
