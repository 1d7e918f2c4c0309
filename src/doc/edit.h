// Editing operations on a document's body or a note's content, the way the
// merge and the section generators use them: a caret, find downward with case
// ignored, replace a match by plain text, insert text or a table at the caret,
// restyle a range, and edits of the style sheet.
//
// An editor works on one story: the body, or the content of a footnote or an
// endnote (which Find can gather); headers and footers are left as they are.
// Positions handed in must address a paragraph of that story (possibly inside
// table cells); the editor keeps its caret on one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/document.h"
#include "doc/edit_find.h"

namespace tav {

// A stretch of text inside one paragraph, from `start` to `end`.
struct TextRange {
  Position start;
  Position end;
  bool operator==(const TextRange&) const = default;
};

enum class FindScope : uint8_t {
  kWithinItem,    // the match lies inside one text item: neighbouring text
                  // runs of one style and one link count as one item
  kAcrossItems,   // it may run over neighbouring text items of one paragraph
};

// A text style turned into another (the highlight of view-only starts).
using StyleConversion = std::function<TextStyle(const TextStyle&)>;

// The caret over a document's body. Holds a reference: the document must
// outlive the editor. Edits made to the body behind the editor's back may
// leave the caret pointing elsewhere (SetCaret or MoveToStart puts it right)
// and, when they change the text of a run in place, must be followed by
// Refresh(): the editor keeps a summary of each paragraph's text so that its
// searches skip paragraphs that cannot match.
class DocCursor {
 public:
  // The caret starts at the beginning of the body. An empty body gets one
  // empty paragraph so that the caret has a place.
  explicit DocCursor(Document& doc);
  // An editor over `story`, a story of `doc` other than the body (a note's
  // content, as Find gathers them), the same way: its positions lead from
  // that story (their `story` says kBody), and an empty story gets one
  // empty paragraph. The story must outlive the editor.
  DocCursor(Document& doc, Story& story);
  DocCursor(const DocCursor&) = delete;
  DocCursor& operator=(const DocCursor&) = delete;

  Document& document() { return doc_; }
  const Document& document() const { return doc_; }
  StyleSheet& styles() { return doc_.styles; }

  const Position& caret() const { return caret_; }
  // Places the caret; a position that addresses no body paragraph is
  // clamped to the nearest place that exists (or the start of the body).
  void SetCaret(const Position& pos);
  // The first character of the body (inside the first cell when the body
  // starts with a table).
  void MoveToStart();
  // Forgets what the editor knows of the body's text (after direct edits).
  void Refresh();

  // Searches downward from the caret for `needle` with case ignored (ASCII
  // letters and Portuguese accented letters). A match never crosses a
  // paragraph or cell boundary, a picture, a break or a note reference; with
  // kWithinItem it also stays inside one text item. On success the caret
  // moves to the end of the match and the match is returned; otherwise the
  // caret stays and nullopt comes back. An empty needle finds nothing.
  //
  // With `notes`, the contents of the footnotes and endnotes whose references
  // the search passed are added to it in document order: those between the
  // caret and the end of the match, or the end of the story when there is
  // none. Searching on from each match after a start at the top so gathers
  // every note of the story once (replacing matches does not change that).
  // Each pointer holds as long as its note reference does.
  std::optional<TextRange> Find(std::string_view needle, FindScope scope, std::vector<Story*>* notes = nullptr);

  // Replaces `range` (inside one paragraph) by `text` as plain text in the
  // text style and link of the range's first character (a placeholder that
  // is the text of a link leaves its value in the link). CR LF, a lone LF or a lone CR
  // in `text` starts a new paragraph with the same paragraph style; other
  // control characters except TAB are dropped. The caret ends right after
  // the inserted text.
  void Replace(const TextRange& range, std::string_view text);

  // Inserts `text` at the caret as in Replace, in text style `style`, or in
  // the style of the text item at the caret when none is given. The text
  // joins a link only when the caret is inside it (LinkAt).
  void InsertText(std::string_view text, std::optional<int> style = std::nullopt);

  // The link that text inserted at `pos` becomes part of: the link of the
  // characters on both sides when they share one; none at either end of a
  // link, so that what follows a link does not stretch it.
  std::string LinkAt(const Position& pos) const;

  // Inserts `table` at the caret: the paragraph is split there and the table
  // goes between the two halves (no empty half is left before it when the
  // caret is at the start of the paragraph). Cells that hold nothing get one
  // empty line. The caret ends at the start of the paragraph after the
  // table, so further tables follow in order.
  void InsertTable(Table table);

  // Gives every text item of `range` text style `style`, splitting items at
  // the range's ends. Returns the position right after the range (where a
  // search should go on); the caret moves there too.
  Position ApplyTextStyle(const TextRange& range, int style);
  // The same with the style each item gets computed from its own style;
  // equal results share one style number (added to the sheet when new).
  Position ConvertTextStyle(const TextRange& range, const StyleConversion& convert);

  // The text style of the item at `pos` (the item before it when `pos` is at
  // the end of an item); 0 when there is none.
  int TextStyleAt(const Position& pos) const;

 private:
  // The story `pos.cells` lead to from the edited one, or nullptr when the
  // path does not exist; the same for the paragraph at `pos`.
  Story* StoryOf(const Position& pos) const;
  Paragraph* ParagraphOf(const Position& pos) const;
  Paragraph& CaretParagraph();
  // The reading-order number of the caret's paragraph in the story.
  size_t CaretOrdinal();
  size_t OrdinalOf(const Position& pos) const;
  // Splits the text run at `pos` so that a run starts there; returns the
  // index of that run.
  size_t SplitRunAt(Paragraph& p, size_t run, size_t offset);
  void InsertTextAs(std::string_view text, int style, const std::string& link);
  template <typename StyleFor>
  Position Restyle(const TextRange& range, StyleFor style_for);

  static constexpr size_t kUnknown = static_cast<size_t>(-1);

  Document& doc_;
  Story& story_;  // the story edited: doc_.body or a note's content
  Position caret_;
  size_t caret_ordinal_ = kUnknown;
  ParagraphSummaries summaries_;
  std::string scratch_;  // reused paragraph text of across-item searches
};

// ---------------------------------------------------------------- style sheet

// Sets the size of text style `style`; false when there is no such style.
bool SetTextStyleSize(StyleSheet& styles, int style, double size_pt);

// Clears the all-capitals effect of text style `style`, and its overline too
// when both are set; a style with overline alone is left as it is. False when
// there is no such style.
bool ClearAllCaps(StyleSheet& styles, int style);
// ClearAllCaps for every text style of the sheet.
void ClearAllCapsEverywhere(StyleSheet& styles);

}  // namespace tav
