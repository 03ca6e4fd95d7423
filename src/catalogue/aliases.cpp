// The alias stage of unit-name resolution: the questions, the national
// words, the rewriting rules and the alias table, applied in that order to
// one typed unit word. All comparisons ignore case: the word is upper-cased
// and compared with upper-case keys.
#include "catalogue/aliases.h"

#include <algorithm>
#include <array>
#include <vector>

#include "catalogue/questions.h"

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

// Replaces the first national word found (scanning from the left) by its
// code, then removes every underscore.
void replaceNationalWord(Text& word) {
  bool replaced = false;
  for (std::size_t at = 0; at < word.size() && !replaced; ++at) {
    // Every national word begins with A, B, C, E, S or U.
    if (std::string_view("ABCESUabcesu").find(word[at]) == std::string_view::npos) continue;
    const std::string_view rest = std::string_view(word).substr(at);
    for (const NationalWord& n : kNationalWords) {
      if (startsWithIgnoringCase(rest, n.word)) {
        word.replace(at, n.word.size(), n.code);
        replaced = true;
        break;
      }
    }
  }
  std::erase(word, '_');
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

// Each rule in turn, on the word as the rules before it left it.
void applyRewritingRules(Text& word, bool& irregularSpelling) {
  for (const RewritingRule& rule : kRewritingRules) {
    // The part first: most words match no rule, and then the exceptions
    // need no look.
    const bool matches =
        rule.at == At::Start ? startsWithIgnoringCase(word, rule.part) : endsWithIgnoringCase(word, rule.part);
    if (!matches) continue;
    bool kept = false;
    for (std::string_view head : rule.unless) {
      if (!head.empty() && startsWithIgnoringCase(word, head)) kept = true;
    }
    if (kept) continue;
    if (rule.at == At::Start) {
      word.replace(0, rule.part.size(), rule.replacement);
    } else {
      word.replace(word.size() - rule.part.size(), rule.part.size(), rule.replacement);
    }
    if (rule.irregular) irregularSpelling = true;
  }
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

// The alias keys in sorted order, made once: a word is looked up by binary
// search instead of being compared with every key.
const std::vector<const Alias*>& sortedAliases() {
  static const std::vector<const Alias*> sorted = [] {
    std::vector<const Alias*> v;
    for (const Alias& alias : kAliases) v.push_back(&alias);
    std::sort(v.begin(), v.end(), [](const Alias* a, const Alias* b) { return a->key < b->key; });
    return v;
  }();
  return sorted;
}

// Whether some alias key begins with an (upper-case) character: most words
// are no alias, and most of them are told so by their first character.
constexpr std::array<bool, 256> kKeyStarts = [] {
  std::array<bool, 256> starts{};
  for (const Alias& alias : kAliases) starts[static_cast<unsigned char>(alias.key[0])] = true;
  return starts;
}();

const Alias* findAlias(std::string_view word) {
  if (word.empty()) return nullptr;
  char first = word[0];
  if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
  if (!kKeyStarts[static_cast<unsigned char>(first)]) return nullptr;
  const Text key = upperCased(word);
  const auto& sorted = sortedAliases();
  auto at = std::lower_bound(sorted.begin(), sorted.end(), std::string_view(key),
                             [](const Alias* a, std::string_view k) { return a->key < k; });
  if (at == sorted.end() || (*at)->key != std::string_view(key)) return nullptr;
  return *at;
}

}  // namespace

std::optional<AliasTarget> aliasKeyTarget(std::string_view word) {
  const Alias* alias = findAlias(word);
  if (alias == nullptr) return std::nullopt;
  return AliasTarget{alias->unitName, (alias->flags & kIrregular) != 0, (alias->flags & kMoney) != 0};
}

AliasResolution resolveAlias(std::string_view word, UnitQuestions& questions) {
  AliasResolution r{Text(word)};
  if (const UnitQuestion* question = questionFor(word)) {
    r.word = question->unitFor(questions.answer(*question));
    return r;
  }
  replaceNationalWord(r.word);
  applyRewritingRules(r.word, r.irregularSpelling);
  if (const Alias* alias = findAlias(r.word)) {
    if ((alias->flags & kKeepWord) == 0) r.word = alias->unitName;
    if ((alias->flags & kIrregular) != 0) r.irregularSpelling = true;
    if ((alias->flags & kMoney) != 0) r.currencyFlag = true;
  }
  return r;
}

}  // namespace zx
