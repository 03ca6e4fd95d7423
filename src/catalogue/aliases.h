// The alias table, the national words, the rewriting rules and the three
// ambiguity questions (faraday, gamma, chain).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "catalogue/name_hash.h"
#include "catalogue/questions.h"
#include "text/cp437.h"

namespace zx {

// The flags the alias stage raised for a word, and the caseless hash of the
// word as the stage left it (for the catalogue's lookup that follows).
struct AliasResolution {
  bool irregularSpelling = false;  // the new spelling already carries its number
  bool currencyFlag = false;       // a money spelling
  bool keyMissed = false;          // the word as the rules left it was looked for among the keys, and is none
  std::uint32_t hash = 0;
};

// The word through the four stages, rewritten where it stands: the question
// (asked through `questions`), the national words, the rewriting rules, the
// alias table.
AliasResolution resolveAlias(Text& word, UnitQuestions& questions);

// What one key of the alias table stands for.
struct AliasTarget {
  std::string_view unitName;  // the name the word becomes
  bool irregularSpelling = false;
  bool currencyFlag = false;
};

// The alias-table row whose key is the whole word (ignoring case), looked up
// on its own: no question, no national words, no rewriting.
std::optional<AliasTarget> aliasKeyTarget(std::string_view word);
// The same, where the caller has the word's caselessHash already.
std::optional<AliasTarget> aliasKeyTarget(std::string_view word, std::uint32_t hash);

// The keys of the alias table in the table's order, spelled as it spells
// them (upper case).
std::span<const std::string_view> aliasKeys();

// A word that names a unit of the built-in records as it stands: one that
// asks no question, holds no national word and no underscore, and that no
// rewriting rule changes, so that the alias table and the catalogue's names
// alone decide it. Each is a unit name or an alias key; the table of them is
// made when the program is compiled.
struct DirectName {
  std::string_view word;     // the name or key, as the records or the alias table spell it
  std::string_view becomes;  // the alias's unit name the word becomes; empty where it stays as typed
  std::int16_t unit = 0;     // the unit's index in the records
  bool irregularSpelling = false;
  bool currencyFlag = false;
};
// The direct names by the hash of their words: the same open addressing as
// the catalogue's names.
struct DirectNames {
  std::span<const DirectName> names;
  NameSlots<1024> slots;
};

// The direct names of the built-in records.
const DirectNames& builtInDirectNames();

// The direct name that `word` is (ignoring case), if any. Inline: every
// unit word is looked for first here.
inline const DirectName* findDirectName(const DirectNames& direct, std::string_view word) {
  const int at = direct.slots.find(caselessHash(word), [&](int i) {
    return equalsIgnoringCase(word, direct.names[static_cast<std::size_t>(i)].word);
  });
  return at < 0 ? nullptr : &direct.names[static_cast<std::size_t>(at)];
}

}  // namespace zx
