// The alias stage of unit-name resolution: the questions, the national
// words, the rewriting rules and the alias table, applied in that order to
// one typed unit word. All comparisons ignore case: the word is upper-cased
// and compared with upper-case keys.
#include "catalogue/aliases.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "catalogue/name_hash.h"
#include "catalogue/questions.h"
#include "catalogue/record_texts.h"

namespace zx {

namespace {

// National words and the codes that replace them, tried in this order at
// each position of the word.
struct NationalWord {
  std::string_view word;
  std::string_view code;
};
constexpr std::array<NationalWord, 13> kNationalWords = {{
    {"AMERICAN", "Us"},
    {"BRITISH", "Uk"},
    {"CANADIAN", "Can"},
    {"CANADA", "Can"},
    {"ENGLISH", "Uk"},
    {"UNITEDKINGDOM", "Uk"},
    {"UNITEDSTATES", "Us"},
    {"USA", "Us"},
    {"U.S.A.", "Us"},
    {"U.S.A", "Us"},
    {"U.S.", "Us"},
    {"U.S", "Us"},
    {"STATES", "Us"},
}};

// The national words grouped by the letter they begin with, each group in
// the table's order, and for each character (either case) its group: at a
// position only the words that begin with its character are compared.
// `stops` marks the characters a walk over a word stops at: those that
// begin a group, and the underscore.
struct NationalIndex {
  std::array<std::uint8_t, kNationalWords.size()> words{};  // indices into kNationalWords
  std::array<std::uint8_t, 256> begin{};                     // a character's group: words[begin, end)
  std::array<std::uint8_t, 256> end{};
  std::array<bool, 256> stops{};
};
constexpr NationalIndex kNationalIndex = [] {
  NationalIndex index;
  std::uint8_t k = 0;
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::uint8_t begin = k;
    for (std::size_t i = 0; i < kNationalWords.size(); ++i) {
      if (kNationalWords[i].word[0] == c) index.words[k++] = static_cast<std::uint8_t>(i);
    }
    for (const char either : {c, static_cast<char>(c - 'A' + 'a')}) {
      index.begin[static_cast<unsigned char>(either)] = begin;
      index.end[static_cast<unsigned char>(either)] = k;
      index.stops[static_cast<unsigned char>(either)] = begin != k;
    }
  }
  if (k != kNationalWords.size()) throw "a national word that begins with no capital letter";
  index.stops['_'] = true;
  return index;
}();

// The length of the shortest national word: none begins where fewer
// characters are left.
constexpr std::size_t kShortestNationalWord = [] {
  std::size_t shortest = kNationalWords[0].word.size();
  for (const NationalWord& n : kNationalWords) shortest = std::min(shortest, n.word.size());
  return shortest;
}();

// Replaces the first national word found (scanning from the left) by its
// code, then removes every underscore. Where neither changes the word, true,
// with `hash` set to the word's caseless hash, made in the same walk.
bool replaceNationalWord(Text& word, std::uint32_t& hash) {
  const std::size_t size = word.size();
  std::uint32_t h = kCaselessHashStart;
  bool underscore = false;
  for (std::size_t at = 0; at < size; ++at) {
    const char c = word[at];
    h = caselessHashStep(h, c);
    const auto index = static_cast<unsigned char>(c);
    if (!kNationalIndex.stops[index]) continue;
    if (c == '_') {
      underscore = true;
      continue;
    }
    if (at + kShortestNationalWord > size) continue;
    for (std::size_t k = kNationalIndex.begin[index]; k < kNationalIndex.end[index]; ++k) {
      const NationalWord& n = kNationalWords[kNationalIndex.words[k]];
      if (startsWithIgnoringCase(std::string_view(word).substr(at), n.word)) {
        word.replace(at, n.word.size(), n.code);
        if (word.find('_') != Text::npos) std::erase(word, '_');
        return false;
      }
    }
  }
  if (underscore) {
    std::erase(word, '_');
    return false;
  }
  hash = h;
  return true;
}

// One rewriting rule: a word that begins (or ends) with `part`, and not with
// `unless`, has `part` replaced by `replacement`.
struct RewritingRule {
  enum class At { Start, End } at;
  std::string_view part;
  std::string_view replacement;
  std::array<std::string_view, 2> unless;  // beginnings that keep the word as it is
  bool irregular;                          // the new spelling already carries its number
};
using At = RewritingRule::At;
constexpr std::array<RewritingRule, 14> kRewritingRules = {{
    {At::Start, "CU", "Cubic", {"CUBIC", "CUP"}, false},
    {At::End, "DA", "Day", {}, false},
    {At::End, "DY", "Day", {}, false},
    {At::End, "FEET", "Ft", {}, true},
    {At::End, "FOOT", "Ft", {}, true},
    {At::End, "INCH", "In", {}, false},
    {At::End, "LB", "Pound", {}, false},
    {At::Start, "LB", "Pound", {}, false},
    {At::End, "MO", "Month", {}, false},
    {At::End, "WK", "Week", {}, false},
    {At::End, "QT", "Quart", {}, false},
    {At::End, "PK", "Peck", {}, false},
    {At::End, "PT", "Pint", {}, false},
    {At::Start, "SQ", "Square", {"SQUARE", {}}, false},
}};

// For each character (either case), the rules whose part it may begin or
// follow the first character of (the rules at the start), and those whose
// part it may end or stand before the end of (the rules at the end), a bit
// for each rule in the table's order: a word's first two and last two
// characters tell the only rules worth comparing.
struct RuleEdges {
  std::array<std::uint16_t, 256> first{};
  std::array<std::uint16_t, 256> second{};
  std::array<std::uint16_t, 256> beforeLast{};
  std::array<std::uint16_t, 256> last{};
};
constexpr RuleEdges kRuleEdges = [] {
  static_assert(kRewritingRules.size() <= 16, "a bit for each rule");
  RuleEdges edges;
  for (std::size_t i = 0; i < kRewritingRules.size(); ++i) {
    const RewritingRule& rule = kRewritingRules[i];
    const std::string_view part = rule.part;
    if (part.size() < 2) throw "a part of fewer than two characters";
    const bool start = rule.at == At::Start;
    const std::array<std::pair<char, std::array<std::uint16_t, 256>*>, 2> edgesOfPart = {{
        {start ? part[0] : part[part.size() - 1], start ? &edges.first : &edges.last},
        {start ? part[1] : part[part.size() - 2], start ? &edges.second : &edges.beforeLast},
    }};
    for (const auto& [c, table] : edgesOfPart) {
      for (const char either : {c, static_cast<char>(c - 'A' + 'a')}) {
        (*table)[static_cast<unsigned char>(either)] |= static_cast<std::uint16_t>(1u << i);
      }
    }
  }
  return edges;
}();

// Whether the rule applies to the word (and so changes it): its part is
// at its edge, and the word begins with none of the heads that keep it.
constexpr bool ruleApplies(const RewritingRule& rule, std::string_view word) {
  const bool matches =
      rule.at == At::Start ? startsWithIgnoringCase(word, rule.part) : endsWithIgnoringCase(word, rule.part);
  if (!matches) return false;
  // (The heads by index: GCC takes a range over the table's own array, at
  // compile time, for a change to the table.)
  for (std::size_t k = 0; k < rule.unless.size(); ++k) {
    if (!rule.unless[k].empty() && startsWithIgnoringCase(word, rule.unless[k])) return false;
  }
  return true;
}

// The rules from `next` on that the word's edges allow, a bit for each,
// the lowest for `next`.
unsigned ruleCandidates(const Text& word, std::size_t next) {
  const std::size_t size = word.size();
  if (size < 2) return 0;  // every part has two characters or more
  const auto at = [&word](std::size_t i) { return static_cast<unsigned char>(word[i]); };
  const unsigned starts = kRuleEdges.first[at(0)] & kRuleEdges.second[at(1)];
  const unsigned ends = kRuleEdges.last[at(size - 1)] & kRuleEdges.beforeLast[at(size - 2)];
  return (starts | ends) >> next;
}

// Each rule in turn, on the word as the rules before it left it; whether
// any changed it.
bool applyRewritingRules(Text& word, bool& irregularSpelling) {
  bool changed = false;
  for (std::size_t next = 0; next < kRewritingRules.size(); ++next) {
    // The next rule from here on that the word's edges allow.
    const unsigned candidates = ruleCandidates(word, next);
    if (candidates == 0) break;
    next += static_cast<std::size_t>(std::countr_zero(candidates));
    const RewritingRule& rule = kRewritingRules[next];
    if (!ruleApplies(rule, word)) continue;
    if (rule.at == At::Start) {
      word.replace(0, rule.part.size(), rule.replacement);
    } else {
      word.replace(word.size() - rule.part.size(), rule.part.size(), rule.replacement);
    }
    changed = true;
    if (rule.irregular) irregularSpelling = true;
  }
  return changed;
}

enum AliasFlags : unsigned {
  kIrregular = 1,  // the unit's spelling carries its number
  kMoney = 2,      // a money spelling
  kKeepWord = 4,   // the word is left as it is (it already names the unit)
};

struct Alias {
  std::string_view key;
  std::string_view unitName;
  unsigned flags = 0;
};

// The alias table. Keys are upper case and distinct. "|" stands for the
// cent sign.
constexpr Alias kAliases[] = {
    {"AMP", "Ampere"},
    {"ARCMIN", "ArcMinute"},
    {"ARCSEC", "ArcSecond"},
    {"AU", "AstronomicalUnit"},
    {"AUS", "AstronomicalUnit"},
    {"ATM", "Atmosphere"},
    {"BQ", "Becquerel"},
    {"BDFT", "BoardFt", kIrregular},
    {"BRDFT", "BoardFt", kIrregular},
    {"BTU", "BritishThermalUnit"},
    {"BTUS", "BritishThermalUnit"},
    {"BU", "Bushel"},
    {"BUS", "Bushel"},
    {"YEAR", "CalendarYear"},
    {"YR", "CalendarYear"},
    {"CAL", "Calorie"},
    {"CUP", "CanCup"},
    {"CD", "Candela"},
    {"CANFLOZ", "CanFluidOunce"},
    {"FLOZ", "CanFluidOunce"},
    {"CANGAL", "CanGallon"},
    {"GAL", "CanGallon"},
    {"CHOPINE", "CanPint"},
    {"PINT", "CanPint"},
    {"CANQUART", "CanQuart"},
    {"QUART", "CanQuart"},
    {"12CARBONFARADAY", "Carbon12Faraday"},
    {"12FARADAY", "Carbon12Faraday"},
    {"12CFARADAY", "Carbon12Faraday"},
    {"FARADAY12", "Carbon12Faraday"},
    {"FARADAY12C", "Carbon12Faraday"},
    {"FARADAY12CARBON", "Carbon12Faraday"},
    {"FARADAYCHEM", "ChemicalFaraday"},
    {"FARADAYCHEMICAL", "ChemicalFaraday"},
    {"CUBICCENTIM", "CubicCentiMetre"},
    {"CUBICM", "CubicMetre"},
    {"CUBICYD", "CubicYard"},
    {"FRFT", "FrenchFt", kIrregular},
    {"FRPERCH", "FrenchPerch"},
    {"FUR", "Furlong"},
    {"G", "Gram"},
    {"GY", "Gray"},
    {"GREGMONTH", "GregorianMonth"},
    {"MOGREG", "GregorianMonth"},
    {"MONTHGREG", "GregorianMonth"},
    {"GREGYEAR", "GregorianYear"},
    {"YEARGREGORIAN", "GregorianYear"},
    {"YRGREG", "GregorianYear"},
    {"SURVEYCHAIN", "Gunter'sChain"},
    {"SURVEYINGCHAIN", "Gunter'sChain"},
    {"SURVEYORCHAIN", "Gunter'sChain"},
    {"SURVEYOR'SCHAIN", "Gunter'sChain"},
    {"H", "Henry"},
    {"HZ", "Hertz", kIrregular},
    {"HR", "Hour"},
    {"IMPGAL", "ImpGallon"},
    {"IMPPINT", "ImpPint"},
    {"IMPQUART", "ImpQuart"},
    {"J", "Joule"},
    {"KG", "KiloGram"},  // not a unit: the prefix search then finds Kilo and Gram
    {"KGF", "KilogramForce"},
    {"LTYEAR", "LightYear"},
    {"LYEAR", "LightYear"},
    {"L", "Litre"},
    {"LITER", "Litre"},
    {"LT", "LongTon"},
    {"LM", "Lumen"},
    {"LX", "Lux", kIrregular},
    {"GAMMAMAGNETIC", "MagneticGamma"},
    {"GAMMAMASS", "MassGamma"},
    {"AVCALMONTH", "MeanCalendarMonth"},
    {"AVERAGECALENDARMONTH", "MeanCalendarMonth"},
    {"AVERAGECALMONTH", "MeanCalendarMonth"},
    {"MEANCALMONTH", "MeanCalendarMonth"},
    {"M", "Metre"},
    {"METER", "Metre"},
    {"MI", "Mile"},
    {"MILLENNIA", "Millennium"},
    {"MIN", "Minute"},
    {"MOL", "Mole"},
    {"OZ", "Ounce"},
    {"OZFO", "OunceForce"},
    {"PA", "Pascal"},
    {"PASEC", "PascalSecond"},
    {"FARADAYPHY", "PhysicalFaraday"},
    {"FARADAYPHYSICAL", "PhysicalFaraday"},
    {"PSI", "PoundsPerSquareInch"},
    {"RAD", "Radian"},
    {"ENGINEERCHAIN", "Ramden'sChain"},
    {"ENGINEER'SCHAIN", "Ramden'sChain"},
    {"ENGINEERINGCHAIN", "Ramden'sChain"},
    {"COOLTON", "RefrigerationTon"},
    {"REFTON", "RefrigerationTon"},
    {"TONCOOL", "RefrigerationTon"},
    {"TONREF", "RefrigerationTon"},
    {"SEC", "Second"},
    {"DASID", "SiderealDay"},
    {"DAYSIDEREAL", "SiderealDay"},
    {"DYSID", "SiderealDay"},
    {"HOURSIDEREAL", "SiderealHour"},
    {"HRSID", "SiderealHour"},
    {"SHR", "SiderealHour"},
    {"SIDHR", "SiderealHour"},
    {"MINSID", "SiderealMinute"},
    {"MINUTESIDEREAL", "SiderealMinute"},
    {"SIDMIN", "SiderealMinute"},
    {"SMIN", "SiderealMinute"},
    {"SECONDSIDEREAL", "SiderealSecond"},
    {"SECSID", "SiderealSecond"},
    {"SIDSEC", "SiderealSecond"},
    {"SSEC", "SiderealSecond"},
    {"SIDYEAR", "SiderealYear"},
    {"SYEAR", "SiderealYear"},
    {"YEARSIDEREAL", "SiderealYear"},
    {"YRSID", "SiderealYear"},
    {"SIEMEN", "Siemens", kIrregular},
    {"SQUAREARP", "SquareArpent"},
    {"SQUAREARPENT", "SquareArpent", kIrregular},
    {"FRSQARPENT", "SquareFrenchArpent"},
    {"FRSQFT", "SquareFrenchFt", kIrregular},
    {"SQUAREFRFT", "SquareFrenchFt", kIrregular},
    {"FRSQPERCH", "SquareFrenchPerch"},
    {"SQUAREM", "SquareMetre"},
    {"SQUAREYD", "SquareYard"},
    {"SR", "Steradian"},
    {"TROPYEAR", "TropicalYear"},
    {"YEARTROPICAL", "TropicalYear"},
    {"YRTROP", "TropicalYear"},
    {"UKBU", "UkBushel"},
    {"UKBUS", "UkBushel"},
    {"UKDRYBU", "UkDryBushel"},
    {"UKDRYBUS", "UkDryBushel"},
    {"UKFLOZ", "UkFluidOunce"},
    {"UKGAL", "UkGallon"},
    {"UKPINT", "UkPint"},
    {"UKQUART", "UkQuart"},
    {"STONE", "UkStone"},
    {"UAM", "UnifiedAtomicMass", kIrregular},
    {"USBU", "UsBushel"},
    {"USBUS", "UsBushel"},
    {"USDRYBU", "UsDryBushel"},
    {"USDRYBUS", "UsDryBushel"},
    {"USDRYPINT", "UsDryPint"},
    {"USDRYQUART", "UsDryQuart"},
    {"USFLOZ", "UsFluidOunce"},
    {"GALLONUS", "UsGallon"},
    {"GALUS", "UsGallon"},
    {"USGAL", "UsGallon"},
    {"ACREUSSURVEY", "UsSurveyAcre"},
    {"ACREFOOTUSSURVEY", "UsSurveyAcreFt", kIrregular},
    {"FEETUS", "UsSurveyFt", kIrregular},
    {"FEETUSSURVEY", "UsSurveyFt", kIrregular},
    {"FOOTUS", "UsSurveyFt", kIrregular},
    {"FOOTUSSURVEY", "UsSurveyFt", kIrregular},
    {"FTUS", "UsSurveyFt", kIrregular},
    {"FTUSSURVEY", "UsSurveyFt", kIrregular},
    {"USFT", "UsSurveyFt", kIrregular},
    {"V", "Volt"},
    {"W", "Watt"},
    {"WB", "Weber"},
    {"YD", "Yard"},
    // Named units that the words' own forms would otherwise keep from
    // being compared.
    {"GAUSS", "Gauss", kIrregular | kKeepWord},
    {"APGR", "Grain"},  // the apothecaries' grain is the grain
    {"S", "Siemens", kIrregular},
    {"LBF", "PoundForce"},
    {"CALORIES", "Calorie"},
    {"CURIES", "Curie"},
    {"STOKES", "Stokes"},
    {"ESURES", "EsuRes"},
    // Money.
    {"$", "UsDollar", kMoney},
    {"$SUS", "UsDollar", kMoney},
    {"$US", "UsDollar", kMoney},
    {"DOLLARSUS", "UsDollar", kMoney},
    {"DOLLARUS", "UsDollar", kMoney},
    {"US$", "UsDollar", kMoney},
    {"USDOLLAR", "UsDollar", kMoney},
    {"CENTSUS", "UsCent", kMoney},
    {"CENTUS", "UsCent", kMoney},
    {"USCENT", "UsCent", kMoney},
    {"US|", "UsCent", kMoney},
    {"|", "UsCent", kMoney},
    {"|SUS", "UsCent", kMoney},
    {"|USS", "UsCent", kMoney},
    {"$CAN", "CanDollar", kMoney},
    {"$SCAN", "CanDollar", kMoney},
    {"CAN$", "CanDollar", kMoney},
    {"CANDOLLAR", "CanDollar", kMoney},
    {"DOLLARCAN", "CanDollar", kMoney},
    {"DOLLARSCAN", "CanDollar", kMoney},
    {"CANCENT", "CanCent", kMoney},
    {"CAN|", "CanCent", kMoney},
    {"CENT", "CanCent", kMoney},
    {"CENTCAN", "CanCent", kMoney},
    {"CENTSCAN", "CanCent", kMoney},
    {"|SCAN", "CanCent", kMoney},
    {"|CANS", "CanCent", kMoney},
    {"OC", "OtherCurrency", kMoney},
};

// The alias keys by their hash, made when the program is compiled: a word
// is looked up by its hash instead of being compared with every key, and
// with no upper-cased copy of it.
constexpr NameSlots<512> kAliasSlots = [] {
  static_assert(std::size(kAliases) <= 256, "the table stays at most half full");
  NameSlots<512> slots;
  for (std::size_t i = 0; i < std::size(kAliases); ++i) slots.add(kAliases[i].key, static_cast<std::int16_t>(i));
  return slots;
}();

// The caseless hashes of the units the aliases name.
constexpr auto kAliasUnitHashes = [] {
  std::array<std::uint32_t, std::size(kAliases)> hashes{};
  for (std::size_t i = 0; i < hashes.size(); ++i) hashes[i] = caselessHash(kAliases[i].unitName);
  return hashes;
}();

// The alias whose key is the word of caseless hash `hash`, or nullptr.
constexpr const Alias* findAlias(std::string_view word, std::uint32_t hash) {
  const int at = kAliasSlots.find(hash, [word](int i) { return equalsIgnoringCase(word, kAliases[i].key); });
  return at < 0 ? nullptr : &kAliases[at];
}

constexpr auto kAliasKeys = [] {
  std::array<std::string_view, std::size(kAliases)> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = kAliases[i].key;
  return keys;
}();

// Whether the stages before the rewriting rules leave the word as it is:
// it asks no question and holds no national word and no underscore.
constexpr bool keptBeforeTheRules(std::string_view word) {
  for (std::string_view asking : kAskingWords) {
    if (equalsIgnoringCase(word, asking)) return false;
  }
  if (word.find('_') != std::string_view::npos) return false;
  for (std::size_t at = 0; at < word.size(); ++at) {
    for (const NationalWord& n : kNationalWords) {
      if (startsWithIgnoringCase(word.substr(at), n.word)) return false;
    }
  }
  return true;
}

// Whether any of the rules from `first` on applies to the word.
constexpr bool anyRuleApplies(std::string_view word, std::size_t first = 0) {
  for (std::size_t i = first; i < kRewritingRules.size(); ++i) {
    if (ruleApplies(kRewritingRules[i], word)) return true;
  }
  return false;
}

// The names of the records' units, and their slots as the catalogue's.
struct RecordUnitNames {
  std::array<std::string_view, kUnitCount> names{};
  NameSlots<1024> slots;
};
constexpr RecordUnitNames kRecordUnitNames = [] {
  RecordUnitNames units;
  for (std::size_t i = 0; i < kUnitCount; ++i) {
    units.names[i] = recordUnitName(i);
    units.slots.add(units.names[i], static_cast<std::int16_t>(i));
  }
  return units;
}();

// The index of the unit of the records named `name` (ignoring case), as the
// catalogue's lookup finds it; -1 for none.
constexpr int recordUnitIndex(std::string_view name) {
  return kRecordUnitNames.slots.find(caselessHash(name), [name](int i) {
    return equalsIgnoringCase(kRecordUnitNames.names[static_cast<std::size_t>(i)], name);
  });
}

// The alias whose key is `word` (ignoring case), or nullptr.
constexpr const Alias* aliasKeyed(std::string_view word) { return findAlias(word, caselessHash(word)); }

// The direct name of `word`, a text the rewriting leaves as it is, or one
// with no word where the alias table and the catalogue find no unit for it.
// `rewritten` is the text the word becomes before the alias table, where
// the rules replaced it whole (irregularly where `irregular`); empty where
// it stays as typed.
constexpr DirectName nameAsItStands(std::string_view word, std::string_view rewritten = {}, bool irregular = false) {
  const std::string_view typed = rewritten.empty() ? word : rewritten;
  const Alias* alias = aliasKeyed(typed);
  const bool keep = alias == nullptr || (alias->flags & kKeepWord) != 0;
  const int unit = recordUnitIndex(keep ? typed : alias->unitName);
  if (unit < 0) return {};
  const std::string_view becomes = keep ? rewritten : alias->unitName;
  const unsigned flags = alias == nullptr ? 0 : alias->flags;
  return {word, becomes, static_cast<std::int16_t>(unit), irregular || (flags & kIrregular) != 0,
          (flags & kMoney) != 0};
}

// The direct name of alias `i`'s key, or one with no word where the key is
// none.
constexpr DirectName aliasDirectName(std::size_t i) {
  const std::string_view key = kAliases[i].key;
  if (!keptBeforeTheRules(key) || anyRuleApplies(key)) return {};
  return nameAsItStands(key);
}

// The direct name of unit `i`, or one with no word where its name is none:
// a name the stages change, or one that is an alias key (the key decides).
constexpr DirectName unitDirectName(std::size_t i) {
  const std::string_view name = kRecordUnitNames.names[i];
  if (!keptBeforeTheRules(name) || anyRuleApplies(name) || aliasKeyed(name) != nullptr) return {};
  return nameAsItStands(name);
}

// The direct name of the whole part of rule `i` as a word (FOOT, INCH,
// LB): the rule replaces all of it, so what it becomes is the same however
// it is typed. None where an earlier rule takes the word first or a later
// one changes what it becomes.
constexpr DirectName ruleDirectName(std::size_t i) {
  const RewritingRule& rule = kRewritingRules[i];
  const std::string_view word = rule.part;
  if (!keptBeforeTheRules(word) || !ruleApplies(rule, word)) return {};
  for (std::size_t j = 0; j < i; ++j) {
    if (ruleApplies(kRewritingRules[j], word)) return {};
  }
  if (anyRuleApplies(rule.replacement, i + 1)) return {};
  return nameAsItStands(word, rule.replacement, rule.irregular);
}

// Each entry a constant expression of its own: no compiler's limit on the
// work of one is neared.
template <std::size_t I>
constexpr DirectName kAliasDirectName = aliasDirectName(I);
template <std::size_t I>
constexpr DirectName kUnitDirectName = unitDirectName(I);
template <std::size_t I>
constexpr DirectName kRuleDirectName = ruleDirectName(I);

constexpr std::size_t kDirectNameRoom = std::size(kAliases) + kUnitCount + kRewritingRules.size();

template <std::size_t... A, std::size_t... U, std::size_t... R>
constexpr std::array<DirectName, kDirectNameRoom> allDirectNames(std::index_sequence<A...>, std::index_sequence<U...>,
                                                                 std::index_sequence<R...>) {
  return {kAliasDirectName<A>..., kUnitDirectName<U>..., kRuleDirectName<R>...};
}

constexpr std::array<DirectName, kDirectNameRoom> kDirectNameList =
    allDirectNames(std::make_index_sequence<std::size(kAliases)>(), std::make_index_sequence<kUnitCount>(),
                   std::make_index_sequence<kRewritingRules.size()>());

constexpr DirectNames kDirectNames = [] {
  DirectNames direct{kDirectNameList, {}};
  std::size_t count = 0;
  for (std::size_t i = 0; i < kDirectNameList.size(); ++i) {
    const std::string_view word = kDirectNameList[i].word;
    if (word.empty()) continue;
    const auto same = [&](int k) { return equalsIgnoringCase(kDirectNameList[static_cast<std::size_t>(k)].word, word); };
    if (direct.slots.find(caselessHash(word), same) >= 0) throw "a direct name twice";
    direct.slots.add(word, static_cast<std::int16_t>(i));
    ++count;
  }
  if (2 * count > 1024) throw "more direct names than half the slots";
  return direct;
}();

}  // namespace

const DirectNames& builtInDirectNames() { return kDirectNames; }

std::span<const std::string_view> aliasKeys() { return kAliasKeys; }

std::optional<AliasTarget> aliasKeyTarget(std::string_view word) { return aliasKeyTarget(word, caselessHash(word)); }

std::optional<AliasTarget> aliasKeyTarget(std::string_view word, std::uint32_t hash) {
  const Alias* alias = findAlias(word, hash);
  if (alias == nullptr) return std::nullopt;
  return AliasTarget{alias->unitName, (alias->flags & kIrregular) != 0, (alias->flags & kMoney) != 0};
}

AliasResolution resolveAlias(Text& word, UnitQuestions& questions) {
  AliasResolution r;
  if (const UnitQuestion* question = questionFor(word)) {
    word = question->unitFor(questions.answer(*question));
    r.hash = caselessHash(word);
    return r;
  }
  const bool asTyped = replaceNationalWord(word, r.hash);
  if (applyRewritingRules(word, r.irregularSpelling) || !asTyped) r.hash = caselessHash(word);
  const Alias* alias = findAlias(word, r.hash);
  r.keyMissed = alias == nullptr;
  if (alias != nullptr) {
    if ((alias->flags & kKeepWord) == 0) {
      word = alias->unitName;
      r.hash = kAliasUnitHashes[static_cast<std::size_t>(alias - kAliases)];
    }
    if ((alias->flags & kIrregular) != 0) r.irregularSpelling = true;
    if ((alias->flags & kMoney) != 0) r.currencyFlag = true;
  }
  return r;
}

}  // namespace zx
