/*
 * Keeps each QTextDocument's list definitions in a dynamic property as a Holder that shares a
 * ListContext and a LabelCache, and derives every block's label text from the list and level
 * properties on its block format. SetLists must run before the document is filled; ListsOf,
 * ListLabelOf and the painters read that property back. Label text is recounted over all blocks
 * only when the document's revision, block count or character count has changed. The editing entry
 * points (ToggleList, ShiftListLevel, ListKey) rewrite block formats through MakeItem and EndItem,
 * each inside one edit block on the document.
 */
#include "render/list_labels.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <unordered_map>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVariant>

#include "doc/lists.h"
#include "render/format_properties.h"
#include "render/story_converter.h"
#include "render/qtext_to_model.h"
#include "render/units.h"

namespace tav::render {

namespace {

// Name of the dynamic QObject property on the QTextDocument that holds the Holder.
constexpr char kListsProperty[] = "tavListas";

// The labels of a document's blocks, counted once per state of its text.
struct LabelCache {
  // The lists the labels in `labels` were counted from.
  std::shared_ptr<ListContext> lists;
  // The document state the labels were counted at; -1 in all three until the first count, so the
  // first call always counts.
  int revision = -1;
  int blocks = -1;
  int characters = -1;
  // Only blocks with a non-empty label have an entry.
  std::unordered_map<int, std::string> labels;  // by block number
};

// Copied in and out of a QVariant; both members are shared pointers, so every copy reaches the
// same lists and the same cache.
struct Holder {
  std::shared_ptr<ListContext> lists;
  std::shared_ptr<LabelCache> cache;
};

// Case-insensitive prefix match, so names such as "Wingdings 2" count as symbol fonts too.
bool IsSymbolFont(const std::string& name) {
  for (const char* f : {"Symbol", "Wingdings", "Webdings"}) {
    if (QString::fromStdString(name).startsWith(QLatin1String(f), Qt::CaseInsensitive)) return true;
  }
  return false;
}

}  // namespace

}  // namespace tav::render

Q_DECLARE_METATYPE(tav::render::Holder)

namespace tav::render {

namespace {

// Returns null when the property is absent, holds another type, or holds a Holder without lists.
const Holder* HolderOf(const QTextDocument& doc) {
  const QVariant v = doc.property(kListsProperty);
  if (!v.isValid() || !v.canConvert<Holder>()) return nullptr;
  // The returned pointer is to this thread's copy, which the next call on the same thread
  // overwrites; callers use it at once and keep no pointer.
  static thread_local Holder held;
  held = v.value<Holder>();
  return held.lists ? &held : nullptr;
}

// Returns null when the document carries no lists; otherwise the label of each numbered block,
// counted in document order.
const std::unordered_map<int, std::string>* Labels(const QTextDocument& doc) {
  const Holder* h = HolderOf(doc);
  if (!h) return nullptr;
  // Writes go through the shared pointer, so they update the cache stored in the document
  // property, not only the local copy.
  LabelCache& c = *h->cache;
  // Any edit changes at least one of the three values, so an unchanged triple means the stored
  // labels are still valid.
  if (c.revision == doc.revision() && c.blocks == doc.blockCount() && c.characters == doc.characterCount()) {
    return &c.labels;
  }
  c.labels.clear();
  // A fresh ListNumbering for each recount, so counters start again from the first block.
  ListNumbering numbering(h->lists->lists);
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat f = b.blockFormat();
    if (!f.hasProperty(kListProperty)) continue;
    // Each list item block advances its list's counter at its level, in block order.
    std::string label = numbering.Next(f.intProperty(kListProperty), f.intProperty(kListLevelProperty));
    if (!label.empty()) c.labels.emplace(b.blockNumber(), std::move(label));
  }
  c.revision = doc.revision();
  c.blocks = doc.blockCount();
  c.characters = doc.characterCount();
  return &c.labels;
}

}  // namespace

// Copies the document's lists, overrides and styles into a new context and gives it an empty
// cache, which replaces any Holder the target had before.
void SetLists(QTextDocument& target, const Document& doc) {
  Holder h;
  h.lists = std::make_shared<ListContext>();
  h.lists->lists.lists = doc.lists;
  h.lists->lists.list_overrides = doc.list_overrides;
  h.lists->lists.styles = doc.styles;
  h.cache = std::make_shared<LabelCache>();
  target.setProperty(kListsProperty, QVariant::fromValue(h));
}

std::shared_ptr<ListContext> ListsOf(const QTextDocument& doc) {
  const Holder* h = HolderOf(doc);
  return h ? h->lists : nullptr;
}

// Lists the editor added (ToggleList) reach `doc` here; the styles are not copied back.
void TakeLists(const QTextDocument& source, Document& doc) {
  if (const std::shared_ptr<ListContext> lists = ListsOf(source)) {
    doc.lists = lists->lists.lists;
    doc.list_overrides = lists->lists.list_overrides;
  }
}

// The label is measured with `label_format` on the layout device and scaled by `device_scale`;
// text_x is where the first line's text begins, in the same device pixels as the left margin.
void SetListFormat(QTextBlockFormat& format, const Document& lists, int list, int level, int first_indent_twips,
                   const std::string& label, const QTextCharFormat& label_format, double device_scale) {
  const ListLevel* lv = ListLevelOf(lists, list, level);
  format.setProperty(kListProperty, list);
  format.setProperty(kListLevelProperty, level);
  format.setProperty(kListFirstIndentProperty, first_indent_twips);
  const double left = format.leftMargin();
  // The label's left edge: the left margin plus the first-line indent, which is negative for a
  // hanging indent.
  const double label_x = left + TwipsToPx(first_indent_twips) * device_scale;
  QFontMetricsF metrics(label_format.font(), LayoutDevice());
  const double end = label_x + metrics.horizontalAdvance(QString::fromStdString(label)) * device_scale;
  double text_x = end;
  switch (lv ? lv->follow : LabelFollow::kTab) {
    case LabelFollow::kTab: {
      // The hanging indent is the label's tab; past it, the next default stop.
      const double tab = TwipsToPx(720) * device_scale;
      // When the label ends more than half a pixel left of the margin, the text starts at the
      // margin. Otherwise it goes to the next multiple of `tab` strictly past the label's end:
      // with tab T and end 1.3T, floor(1.3) + 1 = 2 puts the text at 2T, and an end of exactly T
      // also gives 2T; the 1e-6 keeps rounding below a whole multiple from dropping a stop.
      text_x = end < left - 0.5 ? left : (std::floor(end / tab + 1e-6) + 1) * tab;
      break;
    }
    case LabelFollow::kSpace: text_x = end + metrics.horizontalAdvance(QLatin1Char(' ')) * device_scale; break;
    case LabelFollow::kNothing: break;
  }
  // The text indent is measured from the left margin, so the first line's text begins at text_x.
  format.setTextIndent(text_x - left);
  // Stored relative to where the text begins, and so zero or negative; PaintListLabel adds it to
  // the first line's x.
  format.setProperty(kListLabelXProperty, label_x - text_x);
  // A level that does not exist counts as not a bullet.
  format.setProperty(kListBulletProperty, lv != nullptr && lv->format == NumberFormat::kBullet);
}

// Without the kept property the block's pixel indent is turned back at 15 twips per unscaled
// pixel: a text indent of 24 at scale 2 gives 12 × 15 = 180 twips.
int FirstIndentTwips(const QTextBlockFormat& format, double device_scale) {
  if (format.hasProperty(kListFirstIndentProperty)) return format.intProperty(kListFirstIndentProperty);
  return static_cast<int>(std::lround(format.textIndent() / device_scale * 15.0));
}

// Takes the text's format from the block's first fragment when there is one, else from the block's
// char format.
QTextCharFormat LabelFormat(const ListContext& lists, const QTextBlock& block) {
  const QTextBlockFormat f = block.blockFormat();
  const ListLevel* lv = ListLevelOf(lists.lists, f.intProperty(kListProperty), f.intProperty(kListLevelProperty));
  const auto& styles = lists.lists.styles.text_styles;
  QTextCharFormat text = block.charFormat();
  const auto first = block.begin();
  if (!first.atEnd() && first.fragment().isValid()) text = first.fragment().charFormat();
  QTextCharFormat out;
  // A label style is used only when its index is within the text styles and its font is not a
  // symbol font.
  if (lv && lv->label_style >= 0 && static_cast<size_t>(lv->label_style) < styles.size() &&
      !IsSymbolFont(styles[lv->label_style].font_name)) {
    out = CharFormatOf(styles[lv->label_style]);
    // Keeps the text's point size whenever it has one, so labels grow with the paragraph's text.
    out.setFontPointSize(text.font().pointSizeF() > 0 ? text.font().pointSizeF() : out.font().pointSizeF());
  } else {
    out.setFont(text.font());
    out.setForeground(text.foreground());
  }
  // A superscript or subscript first character must not raise or lower the label.
  out.setVerticalAlignment(QTextCharFormat::AlignNormal);
  return out;
}

std::string ListLabelOf(const QTextBlock& block) {
  // Empty for invalid blocks, non-items, documents without lists and items whose counted label is
  // empty.
  if (!block.isValid() || !block.blockFormat().hasProperty(kListProperty)) return {};
  const auto* labels = Labels(*block.document());
  if (!labels) return {};
  const auto it = labels->find(block.blockNumber());
  return it == labels->end() ? std::string() : it->second;
}

// The label is drawn after QTextLayout has laid the block out, and never takes part in the text
// itself.
void PaintListLabel(QPainter& painter, const QTextBlock& block, QPointF origin) {
  const std::string label = ListLabelOf(block);
  if (label.empty()) return;
  const QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() == 0) return;
  // A non-empty label implies the document has a Holder with lists, so this is not null here.
  const std::shared_ptr<ListContext> lists = ListsOf(*block.document());
  const QTextCharFormat cf = LabelFormat(*lists, block);
  const QTextLine first = layout->lineAt(0);
  // A separate one-line layout on the document layout's paint device, so the label is measured and
  // drawn like the block's text.
  QTextLayout text(QString::fromStdString(label), cf.font(), block.document()->documentLayout()->paintDevice());
  text.beginLayout();
  QTextLine line = text.createLine();
  text.endLayout();
  if (!line.isValid()) return;
  // The first line starts at the text indent; adding the stored negative offset moves back to the
  // label's place.
  const double x = origin.x() + first.x() + block.blockFormat().doubleProperty(kListLabelXProperty);
  // Aligns the label's baseline with the first line's baseline, whatever their two ascents are.
  const double y = origin.y() + first.y() + first.ascent() - line.ascent();
  painter.save();
  // A format without a foreground brush is drawn in black.
  painter.setPen(cf.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : cf.foreground().color());
  text.draw(&painter, QPointF(x, y));
  painter.restore();
}

// Does nothing when the document carries no lists; hidden blocks and blocks outside `exposed` are
// skipped.
void PaintListLabels(QPainter& painter, const QTextDocument& doc, const QRectF& exposed) {
  if (!ListsOf(doc)) return;
  const QAbstractTextDocumentLayout* layout = doc.documentLayout();
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (!b.blockFormat().hasProperty(kListProperty) || !b.isVisible()) continue;
    const QRectF r = layout->blockBoundingRect(b);
    if (!r.intersects(exposed)) continue;
    PaintListLabel(painter, b, r.topLeft());
  }
}

namespace {

// The blocks from the selection's start to the block holding its end, both included; without a
// selection, only the caret's block.
std::vector<QTextBlock> BlocksOf(const QTextCursor& cursor) {
  std::vector<QTextBlock> out;
  const QTextDocument& d = *cursor.document();
  const QTextBlock last = d.findBlock(cursor.selectionEnd());
  for (QTextBlock b = d.findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
    out.push_back(b);
    if (b == last) break;
  }
  return out;
}

// A document without lists gets an empty context first, so ToggleList can add definitions to it.
ListContext& ContextOf(QTextDocument& d) {
  if (!ListsOf(d)) SetLists(d, Document{});
  return *ListsOf(d);
}

QTextCharFormat TextFormat(const QTextBlock& block) {
  const auto first = block.begin();
  return !first.atEnd() && first.fragment().isValid() ? first.fragment().charFormat() : block.charFormat();
}

// Makes `block` an item of `list` at `level`, with the level's indents.
void MakeItem(ListContext& lists, const QTextBlock& block, int list, int level) {
  const ListLevel* lv = ListLevelOf(lists.lists, list, level);
  if (!lv) return;
  const double scale = LayoutScaleOf(*block.document());
  QTextBlockFormat f = block.blockFormat();
  f.setLeftMargin(TwipsToPx(lv->left_indent) * scale);
  // Every level counter set to 1 gives a label of typical width for the indent; the labels shown
  // are counted later by Labels.
  std::vector<int> ones(static_cast<size_t>(level) + 1, 1);
  std::vector<NumberFormat> formats(ones.size(), lv->format);
  SetListFormat(f, lists.lists, list, level, lv->first_indent, ListLabelText(*lv, ones, formats), TextFormat(block),
                scale);
  // Through a new cursor on the block; when called inside an edit block on the same document, this
  // becomes part of that one undo step.
  QTextCursor(block).setBlockFormat(f);
}

// `block` is no list item any more; `keep_indent` leaves its left indent.
void EndItem(const QTextBlock& block, bool keep_indent) {
  QTextBlockFormat f = block.blockFormat();
  // All five list properties go together, so the block stops counting and stops being painted as
  // an item.
  for (int p : {kListProperty, kListLevelProperty, kListFirstIndentProperty, kListLabelXProperty, kListBulletProperty})
    f.clearProperty(p);
  f.setTextIndent(0);
  if (!keep_indent) f.setLeftMargin(0);
  QTextCursor(block).setBlockFormat(f);
}

bool IsItem(const QTextBlock& b) { return b.isValid() && b.blockFormat().hasProperty(kListProperty); }

}  // namespace

bool ToggleList(QTextCursor& cursor, bool numbered) {
  QTextDocument& d = *cursor.document();
  ListContext& lists = ContextOf(d);
  const std::vector<QTextBlock> blocks = BlocksOf(cursor);
  // An item matches when its bullet flag is the opposite of `numbered`; an invalid block never
  // matches.
  const auto of_kind = [&](const QTextBlock& b) {
    return IsItem(b) && b.blockFormat().boolProperty(kListBulletProperty) != numbered;
  };
  // True only when every touched block is already an item of the requested kind; one non-matching
  // block makes the whole selection into items.
  const bool all = std::all_of(blocks.begin(), blocks.end(), of_kind);
  QTextCursor edit(&d);
  // Groups every block format change below into one undo step.
  edit.beginEditBlock();
  if (all) {
    for (const QTextBlock& b : blocks) EndItem(b, false);
  } else {
    int list = 0;
    const QTextBlock before = blocks.front().previous();
    // The block just before the selection continues its list when it is an item of the same kind.
    if (of_kind(before)) {
      list = before.blockFormat().intProperty(kListProperty);
    } else {
      ListDefinition def = numbered ? NumberedList() : BulletList();
      // The new definition's id is one past the largest existing id, so ids stay unique.
      for (const ListDefinition& other : lists.lists.lists) def.id = std::max(def.id, other.id);
      ++def.id;
      def.template_id = def.id;
      lists.lists.lists.push_back(std::move(def));
      // One override for each new definition, pointing at its index among the definitions.
      lists.lists.list_overrides.push_back(ListOverride{static_cast<int>(lists.lists.lists.size()) - 1, {}});
      // List numbers are 1-based indexes of overrides: with two overrides before, the new list is
      // 3.
      list = static_cast<int>(lists.lists.list_overrides.size());
    }
    for (const QTextBlock& b : blocks) {
      // Blocks already in a list keep their level; the rest start at level 0.
      MakeItem(lists, b, list, IsItem(b) ? b.blockFormat().intProperty(kListLevelProperty) : 0);
    }
  }
  edit.endEditBlock();
  // True when the blocks were made items, false when their list items were removed.
  return !all;
}

bool ShiftListLevel(QTextCursor& cursor, int delta) {
  const std::shared_ptr<ListContext> lists = ListsOf(*cursor.document());
  if (!lists || !IsItem(cursor.block())) return false;
  // Without a selection the caret must be at the start of the block.
  if (!cursor.hasSelection() && cursor.positionInBlock() != 0) return false;
  QTextCursor edit(cursor.document());
  edit.beginEditBlock();
  for (const QTextBlock& b : BlocksOf(cursor)) {
    if (!IsItem(b)) continue;
    const QTextBlockFormat f = b.blockFormat();
    // The level stays within 0 to kMaxListLevels - 1; at either end the item is rewritten at the
    // same level and true is still returned.
    const int level = std::clamp(f.intProperty(kListLevelProperty) + delta, 0, kMaxListLevels - 1);
    MakeItem(*lists, b, f.intProperty(kListProperty), level);
  }
  edit.endEditBlock();
  return true;
}

bool ListKey(QTextCursor& cursor, int key, Qt::KeyboardModifiers modifiers) {
  // The keypad modifier is ignored, so keypad Enter counts as a plain Enter.
  const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
  const QTextBlock block = cursor.block();
  if (!IsItem(block)) return false;
  if (key == Qt::Key_Tab && mods == Qt::NoModifier) return ShiftListLevel(cursor, 1);
  // Backtab alone or with Shift moves the level up; some platforms send Backtab with Shift set.
  if (key == Qt::Key_Backtab && (mods == Qt::ShiftModifier || mods == Qt::NoModifier)) {
    return ShiftListLevel(cursor, -1);
  }
  // The other keys are handled only with a bare caret and no modifiers.
  if (cursor.hasSelection() || mods != Qt::NoModifier) return false;
  QTextCursor edit(cursor.document());
  // A length of 1 means the block holds only its separator, so the item is empty; it stops being
  // an item and loses its indent.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && block.length() <= 1) {
    edit.beginEditBlock();
    EndItem(block, false);
    edit.endEditBlock();
    return true;
  }
  // The first Backspace at an item's start removes only the label and keeps the indent; the text
  // itself is untouched.
  if (key == Qt::Key_Backspace && cursor.positionInBlock() == 0) {
    edit.beginEditBlock();
    EndItem(block, true);
    edit.endEditBlock();
    return true;
  }
  return false;
}

}  // namespace tav::render
