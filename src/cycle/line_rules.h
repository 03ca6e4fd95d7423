// Rules shared by the two prompts' line analysis: the keyword forms, the
// removal of underscores and the reuse offer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "analysis/refusal.h"
#include "screen/console.h"
#include "text/cp437.h"

namespace zx {

// What the lines that may be keywords of a prompt begin with and how long
// they are: a line that has neither is none of the keywords, and the forms
// need not be compared.
struct KeywordHeads {
  std::array<bool, 256> formStart{};       // a form's first character (in either case where case is ignored)
  std::array<bool, 256> characterFirst{};  // a first character that alone names a keyword
  std::uint64_t formLengths = 0;           // bit n: a form n characters long

  bool mayName(std::string_view line) const {
    if (line.empty()) return false;
    const auto first = static_cast<unsigned char>(line[0]);
    if (characterFirst[first]) return true;
    return formStart[first] && line.size() < 64 && ((formLengths >> line.size()) & 1) != 0;
  }
};

// A keyword and the forms it is typed in.
struct Keyword {
  enum class Compare {
    Exact,             // the line equals a form
    UpperCased,        // the upper-cased line equals a form (forms are upper case)
    FirstCharacterOf,  // the line's first character is one of forms[0]
    HelpPage,          // the line names a help page (helpKeyword), no forms of its own
  };
  Compare compare;
  std::array<std::string_view, 6> forms;  // empty forms are not compared
  std::size_t longestLength = longestForm();  // a longer line is none of the forms

  // An upper-case form equals the upper-cased line exactly when it equals
  // the line ignoring case, so no upper-cased copy of the line is made.
  bool matches(std::string_view line) const;

  // Adds what the lines that are this keyword begin with and how long they are.
  constexpr void addHeads(KeywordHeads& heads) const;
  constexpr void addFormHeads(KeywordHeads& heads) const {
    if (compare == Compare::FirstCharacterOf) {
      const std::string_view characters = forms[0];
      for (std::size_t i = 0; i < characters.size(); ++i) {
        heads.characterFirst[static_cast<unsigned char>(characters[i])] = true;
      }
      return;
    }
    for (std::size_t f = 0; f < forms.size(); ++f) {
      if (forms[f].empty()) continue;
      heads.formLengths |= std::uint64_t{1} << forms[f].size();
      const char first = forms[f][0];
      heads.formStart[static_cast<unsigned char>(first)] = true;
      if (compare == Compare::UpperCased && first >= 'A' && first <= 'Z') {
        heads.formStart[static_cast<unsigned char>(first - 'A' + 'a')] = true;
      }
    }
  }

  constexpr std::size_t longestForm() const {
    std::size_t longest = 0;
    for (std::size_t f = 0; f < forms.size(); ++f) longest = std::max(longest, forms[f].size());
    return longest;
  }

  // Whether the forms compared upper-cased are written in upper case, as
  // matches() needs.
  constexpr bool formsFitTheComparison() const {
    if (compare != Compare::UpperCased) return true;
    for (std::size_t f = 0; f < forms.size(); ++f) {
      for (std::size_t i = 0; i < forms[f].size(); ++i) {
        if (forms[f][i] >= 'a' && forms[f][i] <= 'z') return false;
      }
    }
    return true;
  }
};

// The keywords both prompts know.
inline constexpr Keyword kBriefKeyword{Keyword::Compare::UpperCased, {"B"}};
inline constexpr Keyword kVerboseKeyword{Keyword::Compare::UpperCased, {"V"}};
inline constexpr Keyword kClearKeyword{Keyword::Compare::UpperCased, {"CL", "CS", "CLS"}};
inline constexpr Keyword kRateKeyword{Keyword::Compare::UpperCased, {"?E", "? E"}};
inline constexpr Keyword kExitCharacter{Keyword::Compare::FirstCharacterOf, {"\\/"}};
static_assert(kBriefKeyword.formsFitTheComparison() && kVerboseKeyword.formsFitTheComparison() &&
              kClearKeyword.formsFitTheComparison() && kRateKeyword.formsFitTheComparison());

// The forms that name a help page at either prompt: 1 to 5 for the help
// subjects, 6 for the closing screen. "?" and HELP name the unit catalogue.
struct HelpForms {
  int page;
  Keyword exact;
  Keyword upperCased;
};
inline constexpr std::array<HelpForms, 6> kHelpForms = {{
    {1, {Keyword::Compare::Exact, {"?1", "? 1"}}, {Keyword::Compare::Exact, {}}},
    {2, {Keyword::Compare::Exact, {"?", "?2", "? 2"}}, {Keyword::Compare::UpperCased, {"HELP", "HELP2", "HELP 2"}}},
    {3, {Keyword::Compare::Exact, {"?3", "? 3"}}, {Keyword::Compare::Exact, {}}},
    {4, {Keyword::Compare::Exact, {"?4", "? 4"}}, {Keyword::Compare::Exact, {}}},
    {5, {Keyword::Compare::Exact, {"?5", "? 5"}}, {Keyword::Compare::Exact, {}}},
    {6, {Keyword::Compare::Exact, {"?6", "? 6"}}, {Keyword::Compare::Exact, {}}},
}};
static_assert(kHelpForms[1].upperCased.formsFitTheComparison());

// The help keyword of a line at either prompt: its page, 0 for none.
inline int helpKeyword(std::string_view line) {
  // A line longer than every form names no help page.
  static constexpr std::size_t kLongestForm = [] {
    std::size_t longest = 0;
    for (std::size_t i = 0; i < kHelpForms.size(); ++i) {
      longest = std::max({longest, kHelpForms[i].exact.longestForm(), kHelpForms[i].upperCased.longestForm()});
    }
    return longest;
  }();
  if (line.size() > kLongestForm) return 0;
  for (const HelpForms& h : kHelpForms) {
    if (h.exact.matches(line) || h.upperCased.matches(line)) return h.page;
  }
  return 0;
}

// The help forms as one keyword of a prompt.
inline constexpr Keyword kHelpPageKeyword{Keyword::Compare::HelpPage, {}};

inline bool Keyword::matches(std::string_view line) const {
  if (compare == Compare::FirstCharacterOf) return !line.empty() && forms[0].find(line[0]) != std::string_view::npos;
  if (compare == Compare::HelpPage) return helpKeyword(line) != 0;
  if (line.size() > longestLength) return false;
  for (std::string_view form : forms) {
    if (form.empty() || form.size() != line.size()) continue;
    if (compare == Compare::Exact ? line == form : equalsIgnoringCase(line, form)) return true;
  }
  return false;
}

constexpr void Keyword::addHeads(KeywordHeads& heads) const {
  if (compare != Compare::HelpPage) {
    addFormHeads(heads);
    return;
  }
  for (std::size_t i = 0; i < kHelpForms.size(); ++i) {
    kHelpForms[i].exact.addFormHeads(heads);
    kHelpForms[i].upperCased.addFormHeads(heads);
  }
}

// A keyword of a prompt and what the prompt does with it.
template <typename Handler>
struct KeywordAction {
  const Keyword* keyword;
  Handler handle;
};

// The keywords of a prompt, tested in the order of `actions`, and what lines
// naming one of them begin with.
template <typename Handler, std::size_t N>
struct KeywordTable {
  std::array<KeywordAction<Handler>, N> actions;
  KeywordHeads heads;
};

// A prompt's keywords with what they do, in the order they are tested.
template <typename Handler, std::size_t N>
constexpr KeywordTable<Handler, N> keywordTable(const std::array<KeywordAction<Handler>, N>& actions) {
  KeywordTable<Handler, N> table{actions, {}};
  for (std::size_t i = 0; i < N; ++i) actions[i].keyword->addHeads(table.heads);
  return table;
}

// The first action of `table` whose keyword the line is, in table order.
template <typename Handler, std::size_t N>
const KeywordAction<Handler>* findKeyword(const KeywordTable<Handler, N>& table, std::string_view line) {
  if (!table.heads.mayName(line)) return nullptr;
  for (const KeywordAction<Handler>& action : table.actions) {
    if (action.keyword->matches(line)) return &action;
  }
  return nullptr;
}

// Removes every "_" from the second character on; one in the first position
// stays.
inline void removeUnderscores(Text& line) {
  for (std::size_t i = line.find('_', 1); i != Text::npos; i = line.find('_', i)) line.erase(i, 1);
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
