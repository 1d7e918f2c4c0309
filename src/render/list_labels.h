// List items on the pages. A QTextDocument made from a Document carries the
// document's list definitions (SetLists), and each list paragraph's block
// carries its list and level (format_properties.h). The labels are counted
// from those whenever they are painted, so that they follow the edits of the
// editing view; the label stands at the first line's indent, as word
// processors draw it, and the block's text indent puts the text after it.
#pragma once

#include <memory>
#include <string>

#include <QPointF>
#include <QRectF>
#include <QTextBlockFormat>

#include "doc/document.h"

class QPainter;
class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace tav::render {

// What labels are counted from: the lists and the text styles of labels.
struct ListContext {
  Document lists;  // lists, list_overrides and styles only
};

// Gives `target` the lists of `doc` (replacing what it had). Call before
// filling it: the converter reads them.
void SetLists(QTextDocument& target, const Document& doc);
// The lists `doc` carries; null when it carries none.
std::shared_ptr<ListContext> ListsOf(const QTextDocument& doc);

// Gives `doc` the lists `source` carries now (the editor may have made
// some since it was filled); leaves it alone when `source` carries none.
void TakeLists(const QTextDocument& source, Document& doc);

// Turns `format` (the paragraph's own, indents in device pixels of
// `device_scale`) into a list item's: its list properties, and a text
// indent that starts the first line's text after `label` drawn in
// `label_font` at the first line's indent (the level's tab, the
// hanging indent, or the next default tab stop; a space; or nothing).
void SetListFormat(QTextBlockFormat& format, const Document& lists, int list, int level, int first_indent_twips,
                   const std::string& label, const QTextCharFormat& label_format, double device_scale);
// The model's first-line indent of a block (twips): the list's kept one for
// list items, else the block's own.
int FirstIndentTwips(const QTextBlockFormat& format, double device_scale);

// The char format a label of `block` is drawn in: its level's label style
// (a symbol font's bullets in the text's font), else the block's text.
QTextCharFormat LabelFormat(const ListContext& lists, const QTextBlock& block);

// Paints the label of `block` when it is a list item, its first line laid
// out at `origin` (as QTextLine::draw takes it).
void PaintListLabel(QPainter& painter, const QTextBlock& block, QPointF origin);

// The label of `block` as the whole document counts it ("" for none).
std::string ListLabelOf(const QTextBlock& block);

// Paints the labels of the blocks of `doc` laid out by its own layout (Qt's,
// as an editing widget draws it) that meet `exposed`.
void PaintListLabels(QPainter& painter, const QTextDocument& doc, const QRectF& exposed);

// Editing, each one undo step. The paragraphs the selection touches become
// items of a bullet or numbered list (going on with such a list just
// before them), or stop being list items when all of them already are
// items of that kind. Returns whether they are items now.
bool ToggleList(QTextCursor& cursor, bool numbered);
// Moves the list items the selection touches `delta` levels down (Tab) or
// up (Shift+Tab). False, and nothing done, when the caret is not at the
// start of a list item and no selection spans items.
bool ShiftListLevel(QTextCursor& cursor, int delta);
// The keys of list items: Tab and Shift+Tab at an item's start change its
// level, Enter in an empty item ends the list, Backspace at an item's start
// removes its label first. True when the key was taken.
bool ListKey(QTextCursor& cursor, int key, Qt::KeyboardModifiers modifiers);

}  // namespace tav::render
