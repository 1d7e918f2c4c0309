// Numbered and bulleted lists as word processors keep them: list
// definitions of up to nine levels, overrides that paragraphs point at (RTF's
// \ls), and the numbering that turns a paragraph's list and level into the
// label shown before it ("1.", "a)", "III -", "Art. 2º", "•").
//
// A paragraph in a list has `list` > 0: the override number, an index from 1
// into Document::list_overrides; the override names its definition by index
// into Document::lists. `list_level` is the level from 0. Numbers out of
// range make a paragraph plain (no label), never a fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct Document;
struct Paragraph;
struct Story;

enum class NumberFormat : uint8_t {
  kDecimal,      // 1, 2, 3
  kUpperLetter,  // A, B, ... Z, AA
  kLowerLetter,  // a, b, ... z, aa
  kUpperRoman,   // I, II, III
  kLowerRoman,   // i, ii, iii
  kOrdinal,      // 1º, 2º
  kBullet,       // no number: the template is the label
  kNone,         // no number
};

// What comes between the label and the text.
enum class LabelFollow : uint8_t { kTab, kSpace, kNothing };

constexpr int kMaxListLevels = 9;

struct ListLevel {
  NumberFormat format = NumberFormat::kDecimal;
  // The label: literal text where "%1".."%9" stand for the current number of
  // levels 1..9 (each in that level's format) and "%%" for a percent sign.
  // "%1.", "%1.%2.", "(%1)", "Art. %1º"; a bullet's own character.
  std::string text = "%1.";
  int start = 1;
  // Whether the counter starts over after a paragraph of a higher level
  // (RTF \levelnorestart turns it off).
  bool restart = true;
  // All numbers in the label in decimal (RTF \levellegal: "1.1" under "I").
  bool legal = false;
  LabelFollow follow = LabelFollow::kTab;
  // The paragraph indents the level gives, in twips (its \li and \fi).
  int left_indent = 0;
  int first_indent = 0;
  // The label's text style number; -1: the style of the paragraph's text.
  int label_style = -1;

  bool operator==(const ListLevel&) const = default;
};

struct ListDefinition {
  int32_t id = 0;           // RTF \listid, kept for the round trip
  int32_t template_id = 0;  // RTF \listtemplateid
  bool simple = false;      // one level only (RTF \listsimple)
  std::string name;
  std::vector<ListLevel> levels;  // 1 to 9

  bool operator==(const ListDefinition&) const = default;
};

// A use of a definition. Overrides of one definition share its counters, as
// Word numbers them; a start override begins numbering anew at that level
// where the override's first paragraph stands.
struct ListOverride {
  int definition = 0;  // index into Document::lists
  std::vector<std::optional<int>> start_at;  // per level; none: go on

  bool operator==(const ListOverride&) const = default;
};

// The nine levels word processors give a new list of either kind: bullets
// "•", "o", "▪" again and again, or "1.", "a.", "i." again and again; each
// level 360 twips further in with a hanging indent of 360.
ListDefinition BulletList();
ListDefinition NumberedList();

// `number` written in `format` ("" for bullets and kNone, the decimal
// number for values out of a format's range).
std::string FormatListNumber(int number, NumberFormat format);

// The label text of a level from its template and the counters of levels
// 0..level. Bullets of symbol fonts read as the Unicode characters they draw.
std::string ListLabelText(const ListLevel& level, const std::vector<int>& counters,
                          const std::vector<NumberFormat>& formats);

// The definition and level a paragraph's list and level lead to, or nullptr
// when it is not in a list (or its numbers lead nowhere).
const ListLevel* ListLevelOf(const Document& doc, int list, int level);

// Counts list paragraphs in document order and gives each its label. Feed
// every paragraph of a story in order (table cells row by row, left to right,
// as they come in the text); paragraphs of other lists between two items do
// not disturb their numbering.
class ListNumbering {
 public:
  explicit ListNumbering(const Document& doc) : doc_(doc) {}
  // The label of the next paragraph, given its list and level ("" when it
  // has none).
  std::string Next(int list, int level);
  std::string Next(const Paragraph& p);
  // The counter of the level of the last paragraph Next() labelled (0
  // when it had no label).
  int LastNumber() const { return last_number_; }

 private:
  struct Counters {
    std::vector<int> value;  // per level
    std::vector<bool> started;
    std::vector<std::optional<int>> pending_start;  // an override's start, not used yet
  };
  const Document& doc_;
  std::vector<Counters> by_definition_;
  std::vector<bool> override_seen_;
  int last_number_ = 0;
};

// The labels of all paragraphs of `story` in document order (note stories
// aside); "" for paragraphs out of any list.
std::vector<std::string> ListLabels(const Document& doc, const Story& story);

}  // namespace tav
