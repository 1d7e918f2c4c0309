// Note references in a QTextDocument: one object character each, drawn as
// the note's mark in superscript, so that the caret steps over a mark as
// over one character and typing never lands inside it. The character's
// format carries the note's kind and its index among the notes the
// document was filled with (or added to it since; see BodyBinding). The
// mark itself ("1", "ii") follows from the reference's place among the
// references of its kind, worked out again whenever the document changes.
#pragma once

#include <QString>
#include <QTextFormat>

#include "doc/document.h"

class QTextCharFormat;
class QTextDocument;

namespace tav::render {

constexpr int kNoteObjectType = QTextFormat::UserObject + 0x7A;
constexpr int kNoteIndexProperty = QTextFormat::UserProperty + 0x7A11;  // int: which note
constexpr int kNoteKindProperty = QTextFormat::UserProperty + 0x7A12;   // int: NoteKind

// Hidden text (RTF \v) in a QTextDocument: one object character of no size
// per hidden run, holding the run's text, so that it is kept through editing
// and written back but never shown or printed.
constexpr int kHiddenObjectType = QTextFormat::UserObject + 0x7B;
constexpr int kHiddenTextProperty = QTextFormat::UserProperty + 0x7B11;  // QString

// `base` (the hidden run's char format) made to hold `text` out of sight.
QTextCharFormat HiddenTextFormat(const QTextCharFormat& base, const QString& text);
bool IsHiddenText(const QTextFormat& f);

// Makes `doc` draw note references (and hold hidden text) (FillTextDocument does it; a document
// that gets references otherwise needs it once).
void RegisterNoteMarks(QTextDocument& doc);

// `base` (the reference run's char format) made a note reference.
QTextCharFormat NoteMarkFormat(const QTextCharFormat& base, int index, NoteKind kind);

// Whether `f` is a note reference's format.
bool IsNoteMark(const QTextFormat& f);

// The mark of the reference at `position` of `doc` (empty when there is
// none there).
QString NoteMarkLabel(const QTextDocument& doc, int position);

}  // namespace tav::render
