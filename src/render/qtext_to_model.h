// The way back from the editor's view: a QTextDocument that the user edited
// becomes a model Story again. Formatting is folded into the style sheet
// (equal character formats share one text style, equal paragraph formats
// one paragraph style; styles that exist are reused, new ones are added),
// paragraph alignment and spacing are kept, tables come back with their
// cells, merges, colours and widths, pictures with their original bytes,
// text whose format is an anchor with its href as the runs' link, and note
// references (see render/note_marks.h) with the notes they stand for.
//
// The header, the footer and the page set-up are not in the edited
// QTextDocument; callers keep them from the model.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QString>

#include "doc/document.h"

class QTextDocument;
class QTextTable;

namespace tav::render {

// What an editable body was made from, so that the way back can give the
// model what QTextDocument cannot hold: the pictures' own bytes and the
// table properties Qt folds away (pixel widths shared out as percentages,
// cell borders and paddings, row heights).
// How many times finer than layout pixels `doc` is laid out: its layout's
// paint device over kLayoutDpi (1 without a device). Paragraph indents of
// `doc` are in these device pixels.
double LayoutScaleOf(const QTextDocument& doc);

// Which model table `table`, a table of a filled body, was made from (one
// model table may have become several Qt tables); -1 for a table made in
// the view.
int ModelTableOf(const QTextTable& table);

class BodyBinding {
 public:
  // Fills `target`, which must be empty, with the body of `doc`
  // (FillTextDocument, at the scale of `target`'s layout) and marks its tables and cells with where they came
  // from. The fill is no undo step and leaves `target` unmodified.
  void Fill(QTextDocument& target, const Document& doc);

  // The story `source` holds now, its formatting folded into `styles`.
  // When `qt_position` is a position of `source` and `position` is given,
  // `*position` becomes the model position of that place (for the caret).
  Story ToStory(const QTextDocument& source, StyleSheet& styles, int qt_position = -1,
                Position* position = nullptr) const;

  // Forgets what the last Fill remembered.
  void Clear();

  // The notes the marks of the filled document stand for, by the mark's
  // index: those of the body as filled, then those added since. A note
  // whose mark was deleted stays (an undo may bring the mark back).
  int AddNote(Note note);
  const Note* NoteAt(int index) const;
  // Replaces a note's text; false when there is no note `index`.
  bool SetNote(int index, Note note);
  // The style sheet the notes' style numbers count in: the filled
  // document's, and what an edit of a note's text added to it. The way back
  // gives each note the equal styles of the sheet it folds into.
  const StyleSheet& note_styles() const { return note_styles_; }
  StyleSheet& note_styles() { return note_styles_; }

 private:
  friend class StoryReader;
  std::map<QString, std::shared_ptr<const Picture>> pictures_;
  std::vector<Table> tables_;  // the model tables, indexed by the marks
  std::vector<Note> notes_;    // indexed by the note marks
  StyleSheet note_styles_;
};

// `base` with its body (and style sheet) taken from `body`, as `binding`
// filled it; header, footer and page set-up stay those of `base`.
Document DocumentWithBody(const Document& base, const QTextDocument& body, const BodyBinding& binding);

}  // namespace tav::render
