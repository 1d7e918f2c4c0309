/*
 * Builds list labels: default definitions, one number in each format, the expansion of a level's
 * template, and ListNumbering, which keeps counters per definition as paragraphs come in order.
 * ListLevelOf resolves a paragraph's override and level first, and nothing is counted when it
 * gives nullptr. ListLabels flattens a story, table cells included, into one numbering pass.
 */
#include "doc/lists.h"

#include "common/encoding.h"

#include <algorithm>
#include <utility>

#include "doc/document.h"

namespace tav {

namespace {

// Greedy subtraction, largest value first: 1994 takes m (994 left), cm (94), xc (4), iv, giving
// "mcmxciv"; capitals come from shifting each small letter.
std::string Roman(int number, bool upper) {
  static constexpr std::pair<int, const char*> kRoman[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
      {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
  std::string out;
  for (const auto& [value, digits] : kRoman) {
    while (number >= value) {
      out += digits;
      number -= value;
    }
  }
  if (upper) {
    for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Bullets of the symbol fonts arrive as the private-use characters those
// fonts map (U+F000 + the font's own code): shown as what they draw.
std::string SymbolBullets(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // A three-byte UTF-8 sequence led by 0xEF holds a code point from U+F000 up, built from the
    // lead's low four bits and the next two bytes' low six.
    if (b0 == 0xEF && i + 2 < text.size()) {
      const char32_t cp = (char32_t{b0} & 0x0F) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                          (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
      if (cp >= 0xF020 && cp <= 0xF0FF) {
        // Codes in the range that are not listed below still show as the bullet U+2022, and all
        // three bytes are consumed.
        char32_t shown = 0x2022;
        switch (cp & 0xFF) {
          case 0xB7: shown = 0x2022; break;  // Symbol: bullet
          case 0xA7: shown = 0x25AA; break;  // Wingdings: small square
          case 0xA8: shown = 0x25FB; break;
          case 0x6E: shown = 0x25A0; break;  // black square
          case 0x71: shown = 0x2751; break;
          case 0x76: shown = 0x2756; break;
          case 0xD8: shown = 0x27A2; break;  // arrowhead
          case 0xFC: shown = 0x2713; break;  // tick
          case 0x2D: shown = 0x2013; break;  // Symbol: dash
          case 0x6F: shown = 0x25E6; break;
          default: break;
        }
        AppendUtf8(out, shown);
        i += 3;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

ListLevel DefaultLevel(int l, NumberFormat format, std::string text) {
  ListLevel lv;
  lv.format = format;
  lv.text = std::move(text);
  lv.left_indent = 720 * (l + 1);
  lv.first_indent = -360;
  return lv;
}

// Depth first: cells are walked row by row, left to right, recursing into each cell's content, so
// nested tables come out in place.
void CollectParagraphs(const Story& story, std::vector<const Paragraph*>& out) {
  for (const Block& b : story.blocks) {
    if (const Table* t = b.as_table()) {
      for (const Row& r : t->rows) {
        for (const Cell& c : r.cells) CollectParagraphs(c.content, out);
      }
      continue;
    }
    out.push_back(&b.paragraph());
  }
}

}  // namespace

ListDefinition BulletList() {
  ListDefinition d;
  static const char* const kBullets[] = {"\u2022", "o", "\u25AA"};
  for (int l = 0; l < kMaxListLevels; ++l) d.levels.push_back(DefaultLevel(l, NumberFormat::kBullet, kBullets[l % 3]));
  return d;
}

ListDefinition NumberedList() {
  ListDefinition d;
  static constexpr NumberFormat kFormats[] = {NumberFormat::kDecimal, NumberFormat::kLowerLetter,
                                              NumberFormat::kLowerRoman};
  for (int l = 0; l < kMaxListLevels; ++l) {
    // Each level's template shows only its own counter, "%1." to "%9.", with decimal, small letter
    // and small roman repeating.
    d.levels.push_back(DefaultLevel(l, kFormats[l % 3], "%" + std::to_string(l + 1) + "."));
  }
  return d;
}

std::string FormatListNumber(int number, NumberFormat format) {
  switch (format) {
    case NumberFormat::kBullet:
    case NumberFormat::kNone: return {};
    case NumberFormat::kUpperLetter:
    case NumberFormat::kLowerLetter: {
      // Letters cover 1..780 (26 letters, up to 30 repeats); e.g. 28: index 27 % 26 = 1 gives 'b',
      // repeated 27 / 26 + 1 = 2 times, "bb". Out of range falls through to decimal.
      if (number <= 0 || number > 780) break;
      // After Z comes AA, then BB: the letter repeated once more each round.
      const char letter = static_cast<char>((format == NumberFormat::kUpperLetter ? 'A' : 'a') + (number - 1) % 26);
      return std::string(static_cast<size_t>((number - 1) / 26 + 1), letter);
    }
    case NumberFormat::kUpperRoman:
    case NumberFormat::kLowerRoman:
      if (number <= 0 || number >= 4000) break;
      return Roman(number, format == NumberFormat::kUpperRoman);
    case NumberFormat::kOrdinal: return std::to_string(number) + "\u00BA";
    case NumberFormat::kDecimal: break;
  }
  return std::to_string(number);
}

std::string ListLabelText(const ListLevel& level, const std::vector<int>& counters,
                          const std::vector<NumberFormat>& formats) {
  std::string out;
  const std::string& t = level.text;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '%' || i + 1 >= t.size()) {
      out.push_back(t[i]);
      continue;
    }
    const char n = t[i + 1];
    if (n == '%') {
      out.push_back('%');
      ++i;
    } else if (n >= '1' && n <= '9') {
      // "%k" reads counter k-1, and a digit past the counters given writes nothing. Legal levels
      // and missing formats give decimal: "%1.%2." with counters {3, 2} and formats {decimal,
      // small letter} gives "3.b.".
      const auto k = static_cast<size_t>(n - '1');
      if (k < counters.size()) {
        const NumberFormat f = level.legal || k >= formats.size() ? NumberFormat::kDecimal : formats[k];
        out += FormatListNumber(counters[k], f);
      }
      ++i;
    } else {
      out.push_back('%');
    }
  }
  return SymbolBullets(std::move(out));
}

const ListLevel* ListLevelOf(const Document& doc, int list, int level) {
  if (list <= 0 || static_cast<size_t>(list) > doc.list_overrides.size() || level < 0) return nullptr;
  const int def = doc.list_overrides[static_cast<size_t>(list) - 1].definition;
  if (def < 0 || static_cast<size_t>(def) >= doc.lists.size()) return nullptr;
  const ListDefinition& d = doc.lists[static_cast<size_t>(def)];
  if (d.levels.empty()) return nullptr;
  // A level past the definition's last takes the last (a simple list has one).
  return &d.levels[std::min(static_cast<size_t>(level), d.levels.size() - 1)];
}

std::string ListNumbering::Next(int list, int level) {
  const ListLevel* lv = ListLevelOf(doc_, list, level);
  // Cleared first, so a paragraph without a label reports 0.
  last_number_ = 0;
  if (lv == nullptr) return {};
  const ListOverride& o = doc_.list_overrides[static_cast<size_t>(list) - 1];
  const auto def = static_cast<size_t>(o.definition);
  const ListDefinition& d = doc_.lists[def];
  const size_t n = d.levels.size();
  const auto at = static_cast<size_t>(lv - d.levels.data());
  if (by_definition_.size() < doc_.lists.size()) by_definition_.resize(doc_.lists.size());
  if (override_seen_.size() < doc_.list_overrides.size()) override_seen_.resize(doc_.list_overrides.size());
  Counters& c = by_definition_[def];
  if (c.value.size() < n) {
    c.value.resize(n, 0);
    c.started.resize(n, false);
    c.pending_start.resize(n);
  }
  // The first paragraph met under an override arms that override's start values. Those levels
  // become unstarted, and each pending start is used once, at the next paragraph of that level
  // under any override of the same definition.
  if (!override_seen_[static_cast<size_t>(list) - 1]) {
    override_seen_[static_cast<size_t>(list) - 1] = true;
    for (size_t k = 0; k < std::min(n, o.start_at.size()); ++k) {
      if (o.start_at[k]) {
        c.started[k] = false;
        c.pending_start[k] = o.start_at[k];
      }
    }
  }
  const auto start_of = [&](size_t k) {
    if (c.pending_start[k]) {
      const int s = *c.pending_start[k];
      c.pending_start[k].reset();
      return s;
    }
    return d.levels[k].start;
  };
  if (c.started[at]) {
    if (c.value[at] < 1'000'000) ++c.value[at];
  } else {
    c.value[at] = start_of(at);
    c.started[at] = true;
  }
  // Numbering a level unstarts each deeper level that restarts, so levels 0, 1, 1, 0, 1 get 1, 1,
  // 2, 2, 1.
  for (size_t k = at + 1; k < n; ++k) {
    if (d.levels[k].restart) c.started[k] = false;
  }
  last_number_ = c.value[at];
  std::vector<int> counters(at + 1);
  std::vector<NumberFormat> formats(at + 1);
  for (size_t k = 0; k <= at; ++k) {
    // A higher level that never started shows its start value in the label without being started.
    counters[k] = c.started[k] ? c.value[k] : d.levels[k].start;
    formats[k] = d.levels[k].format;
  }
  return ListLabelText(*lv, counters, formats);
}

std::string ListNumbering::Next(const Paragraph& p) { return Next(p.list, p.list_level); }

std::vector<std::string> ListLabels(const Document& doc, const Story& story) {
  std::vector<const Paragraph*> paragraphs;
  CollectParagraphs(story, paragraphs);
  ListNumbering numbering(doc);
  std::vector<std::string> out;
  out.reserve(paragraphs.size());
  // One numbering spans the whole story, so counters continue across paragraphs, and each
  // paragraph outside a list gets "".
  for (const Paragraph* p : paragraphs) out.push_back(numbering.Next(*p));
  return out;
}

}  // namespace tav
