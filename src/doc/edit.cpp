#include "doc/edit.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "doc/edit_find.h"
#include "doc/table_builder.h"

namespace tav {
namespace {

// ---------------------------------------------------------------- walking

// The first paragraph at or after block `from` of `story`, descending into
// table cells in reading order. On success `path` leads to the story that
// holds it and `block` is its index there.
bool FirstParagraphIn(const Story& story, size_t from, std::vector<CellStep>& path, size_t& block) {
  for (size_t b = from; b < story.blocks.size(); ++b) {
    const Table* t = story.blocks[b].as_table();
    if (!t) {
      block = b;
      return true;
    }
    for (size_t r = 0; r < t->rows.size(); ++r) {
      for (size_t c = 0; c < t->rows[r].cells.size(); ++c) {
        path.push_back({b, r, c});
        if (FirstParagraphIn(t->rows[r].cells[c].content, 0, path, block)) return true;
        path.pop_back();
      }
    }
  }
  return false;
}

// The paragraphs of `story`, those in table cells included.
size_t CountParagraphs(const Story& story) {
  size_t n = 0;
  for (const Block& b : story.blocks) {
    if (const Table* t = b.as_table()) {
      for (const Row& row : t->rows) {
        for (const Cell& cell : row.cells) n += CountParagraphs(cell.content);
      }
    } else {
      ++n;
    }
  }
  return n;
}

size_t CountParagraphs(const Table& t) {
  size_t n = 0;
  for (const Row& row : t.rows) {
    for (const Cell& cell : row.cells) n += CountParagraphs(cell.content);
  }
  return n;
}

size_t RunLength(const Run& r) { return r.is_text() ? r.text.size() : 1; }

// The place right after the last item of `p` (or its start when it has none).
void SetToParagraphEnd(const Paragraph& p, Position& pos) {
  if (p.runs.empty()) {
    pos.run = 0;
    pos.offset = 0;
    return;
  }
  pos.run = p.runs.size() - 1;
  pos.offset = RunLength(p.runs.back());
}

// Run index `run` turned into a caret place: the start of that run, or the
// end of the paragraph when `run` is past its last item.
void SetToRunStart(const Paragraph& p, size_t run, Position& pos) {
  if (run < p.runs.size()) {
    pos.run = run;
    pos.offset = 0;
  } else {
    SetToParagraphEnd(p, pos);
  }
}

// Cuts `text` into lines at CR LF, a lone LF or a lone CR, dropping the
// other control characters except TAB (a text item holds none).
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
      continue;
    } else if (c == 0x7F) {
      continue;
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

}  // namespace

// ---------------------------------------------------------------- caret

DocCursor::DocCursor(Document& doc) : DocCursor(doc, doc.body) {}

DocCursor::DocCursor(Document& doc, Story& story) : doc_(doc), story_(story) { MoveToStart(); }

Story* DocCursor::StoryOf(const Position& pos) const {
  Story* story = &story_;
  for (const CellStep& s : pos.cells) {
    if (s.block >= story->blocks.size()) return nullptr;
    Table* t = story->blocks[s.block].as_table();
    if (!t || s.row >= t->rows.size() || s.column >= t->rows[s.row].cells.size()) return nullptr;
    story = &t->rows[s.row].cells[s.column].content;
  }
  return story;
}

Paragraph* DocCursor::ParagraphOf(const Position& pos) const {
  Story* s = StoryOf(pos);
  if (!s || pos.block >= s->blocks.size()) return nullptr;
  return s->blocks[pos.block].as_paragraph();
}

void DocCursor::MoveToStart() {
  std::vector<CellStep> path;
  size_t block = 0;
  if (!FirstParagraphIn(story_, 0, path, block)) {
    // A story of tables only (or nothing): give the caret a paragraph at the end.
    story_.blocks.emplace_back(Paragraph{});
    path.clear();
    block = story_.blocks.size() - 1;
    summaries_.Clear();
  }
  caret_ = Position{StoryKind::kBody, std::move(path), block, 0, 0};
  caret_ordinal_ = 0;
}

void DocCursor::Refresh() {
  summaries_.Clear();
  caret_ordinal_ = kUnknown;
}

size_t DocCursor::OrdinalOf(const Position& pos) const {
  size_t n = 0;
  const Story* story = &story_;
  for (const CellStep& step : pos.cells) {
    for (size_t b = 0; b < step.block; ++b) {
      const Block& blk = story->blocks[b];
      n += blk.is_table() ? CountParagraphs(blk.table()) : 1;
    }
    const Table& t = story->blocks[step.block].table();
    for (size_t r = 0; r <= step.row; ++r) {
      const size_t cells = r == step.row ? step.column : t.rows[r].cells.size();
      for (size_t c = 0; c < cells; ++c) n += CountParagraphs(t.rows[r].cells[c].content);
    }
    story = &t.rows[step.row].cells[step.column].content;
  }
  for (size_t b = 0; b < pos.block; ++b) {
    const Block& blk = story->blocks[b];
    n += blk.is_table() ? CountParagraphs(blk.table()) : 1;
  }
  return n;
}

size_t DocCursor::CaretOrdinal() {
  CaretParagraph();
  if (caret_ordinal_ == kUnknown) caret_ordinal_ = OrdinalOf(caret_);
  return caret_ordinal_;
}

void DocCursor::SetCaret(const Position& pos) {
  if (pos.story != StoryKind::kBody || !ParagraphOf(pos)) {
    MoveToStart();
    return;
  }
  caret_ = pos;
  caret_ordinal_ = kUnknown;
  const Paragraph& p = *ParagraphOf(pos);
  if (caret_.run >= p.runs.size()) {
    SetToParagraphEnd(p, caret_);
  } else {
    caret_.offset = std::min(caret_.offset, RunLength(p.runs[caret_.run]));
  }
}

Paragraph& DocCursor::CaretParagraph() {
  if (!ParagraphOf(caret_)) MoveToStart();
  return *ParagraphOf(caret_);
}

int DocCursor::TextStyleAt(const Position& pos) const {
  const Paragraph* p = ParagraphOf(pos);
  if (!p || p->runs.empty()) return 0;
  return p->runs[std::min(pos.run, p->runs.size() - 1)].style;
}

// ---------------------------------------------------------------- find

namespace {

// Where a match lies inside one paragraph.
struct ParagraphMatch {
  size_t start_run, start_offset, end_run, end_offset;
};

// Walks paragraphs in reading order looking for a needle. Works on the
// stories directly (no position lookups per paragraph): a merge searches the
// whole body hundreds of times.
class Searcher {
 public:
  // Paragraphs met after the first are numbered on from `next_ordinal`.
  // With `notes`, the contents of the notes passed on the way are added to
  // it (see DocCursor::Find).
  Searcher(const CaseFoldedNeedle& needle, FindScope scope, std::string& scratch,
           ParagraphSummaries& summaries, size_t next_ordinal, std::vector<Story*>* notes)
      : needle_(needle),
        scope_(scope),
        scratch_(scratch),
        summaries_(summaries),
        pairs_(PairSignature::OfFolded(needle.folded())),
        ordinal_(next_ordinal),
        notes_(notes) {}

  // The reading-order number of the last paragraph searched by InStory.
  size_t last_ordinal() const { return ordinal_ - 1; }

  // Adds the notes of runs [from, to) of `p`, when notes are gathered.
  void AddNotes(const Paragraph& p, size_t from, size_t to) {
    if (!notes_) return;
    for (size_t k = from; k < to && k < p.runs.size(); ++k) {
      const Run& r = p.runs[k];
      if (r.kind == RunKind::kNote && r.note) notes_->push_back(&r.note->content);
    }
  }

  // Searches `p` from run `run`, byte `offset`.
  std::optional<ParagraphMatch> InParagraph(const Paragraph& p, size_t run, size_t offset) {
    // A stretch is what one match may cover: neighbouring text runs of one
    // style and one link (one item, however the runs happen to be cut), or
    // of any style when the match may run across items.
    const size_t n = p.runs.size();
    const size_t need = needle_.size();
    size_t r = run;
    while (r < n) {
      const Run& first_run = p.runs[r];
      if (!first_run.is_text()) {
        ++r;
        continue;
      }
      const size_t first = r;
      const int style = first_run.style;
      size_t total = first_run.text.size();
      ++r;
      while (r < n && p.runs[r].is_text() &&
             (scope_ == FindScope::kAcrossItems || (p.runs[r].style == style && p.runs[r].link == first_run.link))) {
        total += p.runs[r].text.size();
        ++r;
      }
      const size_t from = first == run ? std::min(offset, first_run.text.size()) : 0;
      if (total < from + need) continue;
      if (r - first == 1) {
        const size_t at = needle_.FindIn(first_run.text, from);
        if (at == std::string_view::npos) continue;
        return ParagraphMatch{first, at, first, at + need};
      }
      scratch_.clear();
      starts_.clear();
      for (size_t k = first; k < r; ++k) {
        starts_.push_back(scratch_.size());
        scratch_ += p.runs[k].text;
      }
      const size_t at = needle_.FindIn(scratch_, from);
      if (at == std::string_view::npos) continue;
      // The run holding byte `b`: the last one that starts at or before it
      // (empty runs start where the next one does).
      auto run_of = [&](size_t b) {
        return static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), b) - starts_.begin() - 1);
      };
      const size_t s = run_of(at);
      const size_t e = run_of(at + need - 1);
      return ParagraphMatch{first + s, at - starts_[s], first + e, at + need - starts_[e]};
    }
    return std::nullopt;
  }

  // Searches the blocks of `story` from `from_block` on, descending into
  // tables; on success `path` leads to the story of the match and `block` is
  // the paragraph's index there.
  std::optional<ParagraphMatch> InStory(const Story& story, size_t from_block, std::vector<CellStep>& path,
                                        size_t& block) {
    for (size_t b = from_block; b < story.blocks.size(); ++b) {
      const Block& blk = story.blocks[b];
      if (const Paragraph* p = blk.as_paragraph()) {
        const ParagraphSummaries::Summary& summary = summaries_.Of(ordinal_++, *p);
        const bool notes = notes_ && summary.notes;
        if (summary.pairs.Covers(pairs_)) {
          if (auto m = InParagraph(*p, 0, 0)) {
            if (notes) AddNotes(*p, 0, m->end_run);
            block = b;
            return m;
          }
        }
        if (notes) AddNotes(*p, 0, p->runs.size());
        continue;
      }
      const Table& t = blk.table();
      for (size_t r = 0; r < t.rows.size(); ++r) {
        for (size_t c = 0; c < t.rows[r].cells.size(); ++c) {
          path.push_back({b, r, c});
          if (auto m = InStory(t.rows[r].cells[c].content, 0, path, block)) return m;
          path.pop_back();
        }
      }
    }
    return std::nullopt;
  }

 private:
  const CaseFoldedNeedle& needle_;
  FindScope scope_;
  std::string& scratch_;
  ParagraphSummaries& summaries_;
  const PairSignature pairs_;
  size_t ordinal_;
  std::vector<Story*>* notes_;
  std::vector<size_t> starts_;
};

}  // namespace

std::optional<TextRange> DocCursor::Find(std::string_view needle_text, FindScope scope,
                                         std::vector<Story*>* notes) {
  const CaseFoldedNeedle needle(needle_text);
  if (needle.empty()) return std::nullopt;
  const Paragraph& here = CaretParagraph();  // also puts a stale caret right
  const size_t here_ordinal = CaretOrdinal();
  Searcher searcher(needle, scope, scratch_, summaries_, here_ordinal + 1, notes);

  std::vector<CellStep> path = caret_.cells;
  size_t block = caret_.block;
  std::optional<ParagraphMatch> m = searcher.InParagraph(here, caret_.run, caret_.offset);
  // The caret stands before the item of its run when its offset is 0.
  searcher.AddNotes(here, caret_.run + (caret_.offset > 0 ? 1 : 0), m ? m->end_run : here.runs.size());
  if (!m) m = searcher.InStory(*StoryOf(caret_), caret_.block + 1, path, block);
  // Climb out of the caret's cells: the rest of each table, then the rest of
  // the story around it.
  while (!m && !path.empty()) {
    const CellStep step = path.back();
    path.pop_back();
    const Story& parent = *StoryOf(Position{StoryKind::kBody, path, 0, 0, 0});
    const Table& t = parent.blocks[step.block].table();
    for (size_t r = step.row; !m && r < t.rows.size(); ++r) {
      for (size_t c = (r == step.row ? step.column + 1 : 0); c < t.rows[r].cells.size(); ++c) {
        path.push_back({step.block, r, c});
        m = searcher.InStory(t.rows[r].cells[c].content, 0, path, block);
        if (m) break;
        path.pop_back();
      }
    }
    if (!m) m = searcher.InStory(parent, step.block + 1, path, block);
  }
  if (!m) return std::nullopt;
  const bool in_caret_paragraph = path == caret_.cells && block == caret_.block;
  Position start{StoryKind::kBody, std::move(path), block, m->start_run, m->start_offset};
  Position end = start;
  end.run = m->end_run;
  end.offset = m->end_offset;
  caret_ = end;
  caret_ordinal_ = in_caret_paragraph ? here_ordinal : searcher.last_ordinal();
  return TextRange{std::move(start), std::move(end)};
}

// ---------------------------------------------------------------- text

size_t DocCursor::SplitRunAt(Paragraph& p, size_t run, size_t offset) {
  if (run >= p.runs.size()) return p.runs.size();
  Run& r = p.runs[run];
  if (offset == 0) return run;
  if (offset >= RunLength(r)) return run + 1;
  Run tail = Run::Text(r.text.substr(offset), r.style, r.link);
  r.text.resize(offset);
  p.runs.insert(p.runs.begin() + static_cast<std::ptrdiff_t>(run) + 1, std::move(tail));
  return run + 1;
}

void DocCursor::Replace(const TextRange& range, std::string_view text) {
  Paragraph* p = ParagraphOf(range.start);
  if (!p || range.end.cells != range.start.cells || range.end.block != range.start.block ||
      range.end < range.start) {
    throw std::invalid_argument("replace: the range is not inside one paragraph of the story");
  }
  // The style and link of the first character replaced.
  int style = 0;
  std::string link;
  if (!p->runs.empty()) {
    size_t r = std::min(range.start.run, p->runs.size() - 1);
    if (r == range.start.run && range.start.offset >= RunLength(p->runs[r]) && r + 1 < p->runs.size()) ++r;
    style = p->runs[r].style;
    link = p->runs[r].link;
  }
  const bool at_caret = ParagraphOf(caret_) == p;
  const size_t ordinal = at_caret ? CaretOrdinal() : OrdinalOf(range.start);
  summaries_.Forget(ordinal);

  // A one-line value inside one text run is written in place.
  if (range.start.run == range.end.run && range.start.run < p->runs.size()) {
    Run& run = p->runs[range.start.run];
    const bool one_line = text.find_first_of("\r\n") == std::string_view::npos;
    if (run.is_text() && one_line && range.end.offset <= run.text.size()) {
      const std::string line = SplitLines(text).front();
      run.text.replace(range.start.offset, range.end.offset - range.start.offset, line);
      caret_ = range.start;
      caret_.offset += line.size();
      caret_ordinal_ = ordinal;
      if (run.text.empty() && p->runs.size() > 1) {
        p->runs.erase(p->runs.begin() + static_cast<std::ptrdiff_t>(range.start.run));
        SetToRunStart(*p, range.start.run, caret_);
      }
      return;
    }
  }

  // Otherwise remove the range (split at both ends, drop the items between)
  // and insert the text where it was.
  size_t e = SplitRunAt(*p, range.end.run, range.end.offset);
  const size_t size_after_end = p->runs.size();
  size_t s = SplitRunAt(*p, range.start.run, range.start.offset);
  if (p->runs.size() > size_after_end) ++e;
  p->runs.erase(p->runs.begin() + static_cast<std::ptrdiff_t>(s),
                p->runs.begin() + static_cast<std::ptrdiff_t>(std::max(s, e)));
  Position at = range.start;
  SetToRunStart(*p, s, at);
  caret_ = at;
  caret_ordinal_ = ordinal;
  InsertTextAs(text, style, link);
}

std::string DocCursor::LinkAt(const Position& pos) const {
  const Paragraph* p = ParagraphOf(pos);
  if (!p || p->runs.empty()) return {};
  const size_t run = std::min(pos.run, p->runs.size() - 1);
  const size_t offset = pos.run < p->runs.size() ? pos.offset : RunLength(p->runs[run]);
  // The items on either side of the place; empty text runs hold no place.
  const Run* before = nullptr;
  const Run* after = nullptr;
  if (offset > 0) {
    before = &p->runs[run];
  } else {
    for (size_t r = run; r-- > 0;) {
      if (RunLength(p->runs[r]) > 0) {
        before = &p->runs[r];
        break;
      }
    }
  }
  if (offset < RunLength(p->runs[run])) {
    after = &p->runs[run];
  } else {
    for (size_t r = run + 1; r < p->runs.size(); ++r) {
      if (RunLength(p->runs[r]) > 0) {
        after = &p->runs[r];
        break;
      }
    }
  }
  if (!before || !after || before->link != after->link) return {};
  return before->link;
}

void DocCursor::InsertText(std::string_view text, std::optional<int> style) {
  InsertTextAs(text, style ? *style : TextStyleAt(caret_), LinkAt(caret_));
}

void DocCursor::InsertTextAs(std::string_view text, int style, const std::string& link) {
  Paragraph* p = &CaretParagraph();
  const size_t ordinal = CaretOrdinal();
  summaries_.Forget(ordinal);
  const std::vector<std::string> lines = SplitLines(text);

  // Find or make a text run of `style` and `link` with the insertion place
  // in it.
  size_t r = caret_.run;
  size_t offset = caret_.offset;
  const auto fits = [&](const Run& x) { return x.is_text() && x.style == style && x.link == link; };
  if (p->runs.empty()) {
    p->runs.push_back(Run::Text("", style, link));
    r = 0;
    offset = 0;
  } else if (!fits(p->runs[r])) {
    const size_t k = SplitRunAt(*p, r, offset);
    // Join the run before when it already has the style and link and ends
    // here, else the one after that starts here.
    if (k > 0 && fits(p->runs[k - 1])) {
      r = k - 1;
      offset = p->runs[r].text.size();
    } else if (k < p->runs.size() && fits(p->runs[k])) {
      r = k;
      offset = 0;
    } else {
      p->runs.insert(p->runs.begin() + static_cast<std::ptrdiff_t>(k), Run::Text("", style, link));
      r = k;
      offset = 0;
    }
  }

  Run& run = p->runs[r];
  if (lines.size() == 1) {
    run.text.insert(offset, lines[0]);
    caret_.run = r;
    caret_.offset = offset + lines[0].size();
    if (run.text.empty() && p->runs.size() > 1) {
      p->runs.erase(p->runs.begin() + static_cast<std::ptrdiff_t>(r));
      SetToRunStart(*p, r, caret_);
    }
    return;
  }

  // Several lines: the first ends this paragraph, the middle ones become
  // paragraphs of their own and the last one starts the rest of it.
  std::string tail = run.text.substr(offset);
  run.text.erase(offset);
  run.text += lines.front();
  std::vector<Run> rest(std::make_move_iterator(p->runs.begin() + static_cast<std::ptrdiff_t>(r) + 1),
                        std::make_move_iterator(p->runs.end()));
  p->runs.resize(r + 1);
  if (p->runs[r].text.empty() && p->runs.size() > 1) p->runs.pop_back();

  const int para_style = p->style;
  std::vector<Block> added;
  added.reserve(lines.size() - 1);
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    added.emplace_back(Paragraph{para_style, {Run::Text(lines[i], style, link)}, p->list, p->list_level});
  }
  // The new paragraphs are items of the same list, as a new line in a list is.
  Paragraph last{para_style, {Run::Text(lines.back() + tail, style, link)}, p->list, p->list_level};
  for (Run& x : rest) last.runs.push_back(std::move(x));
  const size_t last_len = lines.back().size();
  if (last.runs.front().text.empty() && last.runs.size() > 1) last.runs.erase(last.runs.begin());
  added.emplace_back(std::move(last));

  Story& story = *StoryOf(caret_);
  const size_t block = caret_.block;
  const size_t count = added.size();
  story.blocks.insert(story.blocks.begin() + static_cast<std::ptrdiff_t>(block) + 1,
                      std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  summaries_.Insert(ordinal + 1, count);
  caret_.block = block + count;
  caret_.run = 0;
  caret_.offset = last_len;
  caret_ordinal_ = ordinal + count;
}

// ---------------------------------------------------------------- tables

void DocCursor::InsertTable(Table table) {
  Finish(table);  // a cell left empty still gets its one line
  Paragraph& p = CaretParagraph();
  const size_t ordinal = CaretOrdinal();
  const size_t inside = CountParagraphs(table);
  Story& story = *StoryOf(caret_);
  const size_t block = caret_.block;
  const size_t k = SplitRunAt(p, caret_.run, caret_.offset);
  if (k == 0) {
    story.blocks.insert(story.blocks.begin() + static_cast<std::ptrdiff_t>(block), Block(std::move(table)));
    summaries_.Insert(ordinal, inside);
    caret_.block = block + 1;
    caret_.run = 0;
    caret_.offset = 0;
    caret_ordinal_ = ordinal + inside;
    return;
  }
  Paragraph second{p.style, {}};
  second.runs.assign(std::make_move_iterator(p.runs.begin() + static_cast<std::ptrdiff_t>(k)),
                     std::make_move_iterator(p.runs.end()));
  p.runs.resize(k);
  // An empty second half keeps the look of the line it was cut from.
  if (second.runs.empty()) second.runs.push_back(Run::Text("", p.runs.back().style));
  const auto at = story.blocks.begin() + static_cast<std::ptrdiff_t>(block) + 1;
  auto it = story.blocks.insert(at, Block(std::move(table)));
  story.blocks.insert(it + 1, Block(std::move(second)));
  summaries_.Forget(ordinal);
  summaries_.Insert(ordinal + 1, inside + 1);
  caret_.block = block + 2;
  caret_.run = 0;
  caret_.offset = 0;
  caret_ordinal_ = ordinal + inside + 1;
}

// ---------------------------------------------------------------- restyle

template <typename StyleFor>
Position DocCursor::Restyle(const TextRange& range, StyleFor style_for) {
  Paragraph* p = ParagraphOf(range.start);
  if (!p || range.end.cells != range.start.cells || range.end.block != range.start.block ||
      range.end < range.start) {
    throw std::invalid_argument("restyle: the range is not inside one paragraph of the story");
  }
  // The text stays as it is, so what the editor knows of it holds.
  if (ParagraphOf(caret_) != p) caret_ordinal_ = kUnknown;
  size_t e = SplitRunAt(*p, range.end.run, range.end.offset);
  const size_t size_after_end = p->runs.size();
  const size_t s = SplitRunAt(*p, range.start.run, range.start.offset);
  if (p->runs.size() > size_after_end) ++e;
  for (size_t r = s; r < e && r < p->runs.size(); ++r) p->runs[r].style = style_for(p->runs[r].style);
  Position after = range.start;
  if (e > 0 && e <= p->runs.size()) {
    after.run = e - 1;
    after.offset = RunLength(p->runs[e - 1]);
  } else {
    SetToRunStart(*p, e, after);
  }
  caret_ = after;
  return after;
}

Position DocCursor::ApplyTextStyle(const TextRange& range, int style) {
  return Restyle(range, [style](int) { return style; });
}

Position DocCursor::ConvertTextStyle(const TextRange& range, const StyleConversion& convert) {
  std::map<int, int> done;
  return Restyle(range, [&](int old) {
    auto it = done.find(old);
    if (it != done.end()) return it->second;
    const TextStyle& from = old >= 0 && static_cast<size_t>(old) < doc_.styles.text_styles.size()
                                ? doc_.styles.text_styles[old]
                                : doc_.styles.text_styles[0];
    const int now = doc_.styles.FindOrAddTextStyle(convert(TextStyle(from)));
    done.emplace(old, now);
    return now;
  });
}

// ---------------------------------------------------------------- style sheet

bool SetTextStyleSize(StyleSheet& styles, int style, double size_pt) {
  if (style < 0 || static_cast<size_t>(style) >= styles.text_styles.size()) return false;
  styles.text_styles[style].size_pt = size_pt;
  return true;
}

bool ClearAllCaps(StyleSheet& styles, int style) {
  if (style < 0 || static_cast<size_t>(style) >= styles.text_styles.size()) return false;
  TextStyle& t = styles.text_styles[style];
  if (t.all_caps) {
    t.all_caps = false;
    t.overline = false;
  }
  return true;
}

void ClearAllCapsEverywhere(StyleSheet& styles) {
  for (size_t i = 0; i < styles.text_styles.size(); ++i) (void)ClearAllCaps(styles, static_cast<int>(i));
}

}  // namespace tav
