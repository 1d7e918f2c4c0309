#include "render/note_marks.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>

namespace tav::render {

namespace {

// Marks are drawn at two thirds of the run's size, raised by a third of its
// ascent, as word processors draw superscript.
constexpr double kMarkScale = 2.0 / 3.0;

NoteKind KindOf(const QTextFormat& f) { return static_cast<NoteKind>(f.property(kNoteKindProperty).toInt()); }

// Counted afresh at each call: the layout asks while an edit is under way,
// before the document tells anyone it changed, so nothing kept would do.
QString Label(const QTextDocument& doc, int position) {
  const QTextBlock target = doc.findBlock(position);
  if (!target.isValid()) return {};
  NoteKind kind = NoteKind::kFootnote;
  bool found = false;
  for (auto it = target.begin(); !it.atEnd() && !found; ++it) {
    const QTextFragment frag = it.fragment();
    if (frag.isValid() && frag.contains(position) && IsNoteMark(frag.charFormat())) {
      kind = KindOf(frag.charFormat());
      found = true;
    }
  }
  if (!found) return {};
  int number = 0;
  for (QTextBlock b = doc.begin(); b.isValid() && b.position() <= position; b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid() || frag.position() > position || !IsNoteMark(frag.charFormat()) ||
          KindOf(frag.charFormat()) != kind) {
        continue;
      }
      // A fragment of equal formats may hold several references.
      number += std::min(frag.length(), position - frag.position() + 1);
    }
  }
  return QString::fromStdString(NoteLabel(kind, number));
}

class NoteMarkHandler : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  explicit NoteMarkHandler(QObject* parent) : QObject(parent) {}

  QSizeF intrinsicSize(QTextDocument* doc, int position, const QTextFormat& format) override {
    const QTextCharFormat cf = format.toCharFormat();
    QPaintDevice* device = doc->documentLayout()->paintDevice();
    const QFontMetricsF full(cf.font(), device);
    const QFontMetricsF small(MarkFont(cf), device);
    // Objects stand on the baseline: as high as the text around it, so
    // that lines keep their height.
    return QSizeF(small.horizontalAdvance(Label(*doc, position)), full.ascent());
  }

  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int position,
                  const QTextFormat& format) override {
    const QTextCharFormat cf = format.toCharFormat();
    QPaintDevice* device = doc->documentLayout()->paintDevice();
    const QFontMetricsF full(cf.font(), device);
    // Laid out like any text of the document, so that it measures and draws
    // as the lines around it do on any painter.
    QTextLayout text(Label(*doc, position), MarkFont(cf), device);
    text.beginLayout();
    QTextLine line = text.createLine();
    text.endLayout();
    if (!line.isValid()) return;
    const double baseline = rect.top() + full.ascent() - full.ascent() / 3;
    painter->save();
    painter->setPen(cf.foreground().color());
    text.draw(painter, QPointF(rect.left(), baseline - line.ascent()));
    painter->restore();
  }

 private:
  static QFont MarkFont(const QTextCharFormat& cf) {
    QFont f = cf.font();
    f.setPointSizeF(std::max(1.0, f.pointSizeF() * kMarkScale));
    return f;
  }
};

class HiddenTextHandler : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  using QObject::QObject;
  QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return {0, 0}; }
  void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

}  // namespace

void RegisterNoteMarks(QTextDocument& doc) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  if (!layout->handlerForObject(kNoteObjectType)) layout->registerHandler(kNoteObjectType, new NoteMarkHandler(layout));
  if (!layout->handlerForObject(kHiddenObjectType)) {
    layout->registerHandler(kHiddenObjectType, new HiddenTextHandler(layout));
  }
}

QTextCharFormat HiddenTextFormat(const QTextCharFormat& base, const QString& text) {
  QTextCharFormat f = base;
  f.setObjectType(kHiddenObjectType);
  f.setProperty(kHiddenTextProperty, text);
  return f;
}

bool IsHiddenText(const QTextFormat& f) { return f.objectType() == kHiddenObjectType; }

QTextCharFormat NoteMarkFormat(const QTextCharFormat& base, int index, NoteKind kind) {
  QTextCharFormat f = base;
  f.setObjectType(kNoteObjectType);
  f.setProperty(kNoteIndexProperty, index);
  f.setProperty(kNoteKindProperty, static_cast<int>(kind));
  return f;
}

bool IsNoteMark(const QTextFormat& f) { return f.objectType() == kNoteObjectType; }

QString NoteMarkLabel(const QTextDocument& doc, int position) { return Label(doc, position); }

}  // namespace tav::render

#include "note_marks.moc"
