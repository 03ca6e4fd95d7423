// The built-in catalogue's records (catalogue/record_texts.h), read in
// sequence while the program is compiled.
#include "catalogue/catalogue_records.h"

#include <stdexcept>
#include <utility>

#include "catalogue/record_texts.h"
#include "numbers/nearest_double.h"

namespace zx {

namespace {

// Turns the catalogue's comma-separated texts into typed tables by constant evaluation. A
// FieldReader moves through one record at a time, readPrefix and readUnit build single entries
// with it, and index sequences gather those into arrays. readRecords joins them with the bounds
// and dimension names, then indexes the units by name hash. The order of fields and records is the
// format: nothing in a record labels its parts.
constexpr const std::array<std::string_view, kCatalogueRecordCount>& kRecords = kCatalogueRecordTexts;

// The fields of one record in order, without the blanks around them. A
// record read past its last field, or a field that is not what its place
// asks for, stops the compilation.
class FieldReader {
 public:
  constexpr explicit FieldReader(std::string_view record) : rest_(record) {}

  // Without a comma the whole remainder is the last field. A trailing comma leaves one more, empty
  // field: "a," yields "a", then "".
  constexpr std::string_view text() {
    if (done_) throw std::logic_error("a catalogue record has too few fields");
    const std::size_t comma = rest_.find(',');
    std::string_view f = rest_.substr(0, comma);
    if (comma == std::string_view::npos) {
      done_ = true;
    } else {
      rest_.remove_prefix(comma + 1);
    }
    while (!f.empty() && (f.front() == ' ' || f.front() == '\t')) f.remove_prefix(1);
    while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.remove_suffix(1);
    return f;
  }
  constexpr double number() { return nearestDouble(scanDecimal(text())); }
  constexpr std::int16_t integer() {
    const double v = number();
    // 1.5 truncates to 1 and fails the comparison. 40000 doesn't fit, and such a conversion is
    // undefined, so constant evaluation rejects it before comparing.
    if (v != static_cast<double>(static_cast<std::int16_t>(v))) throw std::logic_error("not a 16-bit whole number");
    return static_cast<std::int16_t>(v);
  }
  constexpr bool done() const { return done_; }

 private:
  std::string_view rest_;
  // Kept apart from rest_, since an empty rest_ can still stand for an unread empty field.
  bool done_ = false;
};

constexpr std::size_t kFirstPrefix = kFirstPrefixRecord;
constexpr std::size_t kFirstUnit = kFirstUnitRecord;
// At least half of the 1024 slots stay empty, so the probing in NameSlots, which stops only at an
// empty slot, comes to an end.
static_assert(2 * kUnitCount <= 1024, "twice as many name slots as units keep the ways short");

constexpr RecordPrefix readPrefix(std::string_view record) {
  FieldReader fields(record);
  RecordPrefix p;
  p.spelling = fields.text();
  p.value = fields.number();
  p.length = fields.integer();
  if (!fields.done()) throw std::logic_error("a prefix record has more than three fields");
  return p;
}

constexpr RecordUnit readUnit(std::string_view record) {
  FieldReader fields(record);
  RecordUnit u;
  u.name = fields.text();
  u.factor = fields.number();
  for (std::int16_t& e : u.exponents) e = fields.integer();
  // Reading the last field sets done, so a surplus field leaves it false.
  if (!fields.done()) throw std::logic_error("a unit record has more than nine fields");
  return u;
}

// Each record is a constant expression of its own: no compiler's limit on
// the work of one is neared.
template <std::size_t I>
constexpr RecordPrefix kPrefix = readPrefix(kRecords[kFirstPrefix + I]);
template <std::size_t I>
constexpr RecordUnit kUnit = readUnit(kRecords[kFirstUnit + I]);

template <std::size_t... I>
constexpr std::array<RecordPrefix, kPrefixCount> readPrefixes(std::index_sequence<I...>) {
  // The expansion keeps index order: element i comes from record kFirstPrefix + i.
  return {kPrefix<I>...};
}
template <std::size_t... I>
constexpr std::array<RecordUnit, kUnitCount> readUnits(std::index_sequence<I...>) {
  return {kUnit<I>...};
}

constexpr CatalogueRecordValues readRecords() {
  CatalogueRecordValues v;
  FieldReader bounds(kRecords[0]);
  v.lastDimension = bounds.integer();
  v.lastPrefix = bounds.integer();
  v.lastUnit = bounds.integer();
  // The record gives last indices, not counts, hence the minus one.
  if (v.lastDimension != kDimensionCount - 1 || v.lastPrefix != kPrefixCount - 1 || v.lastUnit != kUnitCount - 1) {
    throw std::logic_error("the bounds record does not fit the tables");
  }
  v.prefixes = readPrefixes(std::make_index_sequence<kPrefixCount>());
  FieldReader names(kRecords[kNamesRecord]);
  for (std::string_view& name : v.dimensionNames) name = names.text();
  if (!names.done()) throw std::logic_error("more than seven dimension names");
  v.units = readUnits(std::make_index_sequence<kUnitCount>());
  // Ascending order matters: of units with equal names, the lowest index is found first.
  for (std::size_t i = 0; i < v.units.size(); ++i) v.unitNameSlots.add(v.units[i].name, static_cast<std::int16_t>(i));
  return v;
}

}  // namespace

extern const std::array<std::string_view, kCatalogueRecordCount> catalogueRecords = kRecords;

// constinit forces evaluation during compilation, so a throw reached in the readers is a build
// error, and the values are ready before any dynamic initialisation.
constinit const CatalogueRecordValues catalogueRecordValues = readRecords();

}  // namespace zx
