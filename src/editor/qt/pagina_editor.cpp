/*
 * Shows a Document's body as an editable QTextDocument in a QGraphicsView, drawn as a column of
 * sheets. The text's page height is the sheet height plus kGap and its root-frame margins are the
 * sheet margins, so Qt's own pagination puts each page of text on one drawn sheet. Mostra builds a
 * new QTextDocument for each document and fills it through binding_; Recolhe turns the edited text
 * back into the Document's story and styles. A PageLayout of the document without its body
 * supplies the header, footer and page number that drawForeground paints over each sheet. Most
 * user events end in Avisa, which calls on_cursor.
 */
#include "editor/qt/pagina_editor.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QWheelEvent>

#include "render/page_layout.h"
#include "render/story_converter.h"
#include "render/units.h"

namespace tav::qt {

using render::MmToPx;

namespace {

// The body's text item, without the dashed frame Qt draws around a focused
// item: the sheets already show where the text is.
class TextoCorpo : public QGraphicsTextItem {
 public:
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
    QStyleOptionGraphicsItem plain(*option);
    // A copy of the option without the selected and focus states, so Qt draws no frame.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QGraphicsTextItem::paint(painter, &plain, widget);
  }
};

}  // namespace

PaginaEditor::PaginaEditor(QWidget* parent) : QGraphicsView(parent) {
  setObjectName(QStringLiteral("SRichViewEdit1"));
  cena_ = new QGraphicsScene(this);
  setScene(cena_);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setBackgroundBrush(Qt::NoBrush);
  setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  setFocusPolicy(Qt::StrongFocus);
  item_ = new TextoCorpo();
  item_->setFlag(QGraphicsItem::ItemIsFocusable);
  cena_->addItem(item_);
  // Null before the first Mostra, which deletes the previous body; deleting a null pointer does
  // nothing.
  corpo_ = nullptr;
  // Starts with an empty, read-only page until a document is shown.
  Mostra(nullptr);
}

PaginaEditor::~PaginaEditor() = default;

void PaginaEditor::Configura(const PageSetup& page) {
  page_ = page;
  const double w = MmToPx(page.page_width_mm());
  const double h = MmToPx(page.page_height_mm());
  QTextFrameFormat ff = corpo_->rootFrame()->frameFormat();
  ff.setMargin(0);
  ff.setPadding(0);
  ff.setBorder(0);
  ff.setLeftMargin(MmToPx(page.margin_left_mm));
  ff.setRightMargin(MmToPx(page.margin_right_mm));
  // Each text page is the gap plus the sheet, so kGap is added above the top margin; with a sheet
  // 1000 px tall and kGap 20, the page of index 1 spans y 1020..2040 and its sheet 1040..2040,
  // which matches FolhaNaCena.
  ff.setTopMargin(kGap + MmToPx(page.margin_top_mm));
  ff.setBottomMargin(MmToPx(page.margin_bottom_mm));
  corpo_->rootFrame()->setFrameFormat(ff);
  corpo_->setPageSize(QSizeF(w, h + kGap));
}

void PaginaEditor::Mostra(const Document* doc) {
  auto* novo = new QTextDocument(this);
  // Design metrics on the render layout device make the text measure as the render module lays it
  // out, so line and page breaks agree with print and export.
  novo->setUseDesignMetrics(true);
  novo->documentLayout()->setPaintDevice(render::LayoutDevice());
  QTextDocument* antigo = corpo_;
  corpo_ = novo;
  const Document vazio;
  const Document& d = doc ? *doc : vazio;
  Configura(d.page);
  binding_.Fill(*novo, d);
  // Filling the body is neither undoable nor an edit, so Recolhe finds nothing to write until the
  // user types.
  novo->clearUndoRedoStacks();
  novo->setModified(false);
  item_->setDocument(novo);
  // The text item may reset the page; the layout needs the sheet's.
  const QSizeF page(MmToPx(page_.page_width_mm()), MmToPx(page_.page_height_mm()) + kGap);
  if (novo->pageSize() != page) novo->setPageSize(page);
  item_->setTextInteractionFlags(doc ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
  // Deleted only after the item points at the new body, so the item never refers to a freed
  // document.
  delete antigo;

  Document margens = d;
  // The body is emptied so the layout holds only the header, footer and margins.
  margens.body = Story{};
  margens_ = std::make_unique<render::PageLayout>(margens);
  number_style_ = d.styles.text_styles.empty() ? TextStyle{} : d.styles.text_styles[0];

  // Both connections use the new body as context, so they end when it is deleted at the next
  // Mostra.
  connect(novo->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, novo,
          [this] { AtualizaCena(); });
  connect(novo, &QTextDocument::contentsChanged, novo, [this] { Avisa(); });
  QTextCursor c(novo);
  c.movePosition(QTextCursor::Start);
  item_->setTextCursor(c);
  AtualizaCena();
  verticalScrollBar()->setValue(verticalScrollBar()->minimum());
  if (on_corpo) on_corpo(*novo);
  Avisa();
}

bool PaginaEditor::Modificado() const { return corpo_->isModified(); }

bool PaginaEditor::Recolhe(Document& doc, Position* caret) {
  const bool modified = Modificado();
  // Without edits and without a caret request there is nothing to compute.
  if (!modified && !caret) return false;
  StyleSheet styles = doc.styles;
  Position pos;
  // Converted into a copy of the styles, which is stored only when the text was edited; the caret
  // is filled even when nothing was.
  Story body = binding_.ToStory(*corpo_, styles, cursor().position(), caret ? &pos : nullptr);
  if (caret) *caret = pos;
  // Returns true only when the body and styles were written back; the body then counts as
  // unmodified.
  if (!modified) return false;
  doc.styles = std::move(styles);
  doc.body = std::move(body);
  corpo_->setModified(false);
  return true;
}

QTextCursor PaginaEditor::cursor() const { return item_->textCursor(); }

void PaginaEditor::SetCursor(const QTextCursor& c) {
  item_->setTextCursor(c);
  Avisa();
}

void PaginaEditor::Foca() {
  setFocus(Qt::OtherFocusReason);
  cena_->setFocusItem(item_, Qt::OtherFocusReason);
}

void PaginaEditor::SetNumeracao(const render::PageNumbering& numbering) {
  numeracao_ = numbering;
  viewport()->update();
}

void PaginaEditor::SetZoom(int percent) {
  // Limited to 10..500 percent, so 600 becomes 500.
  percent = std::clamp(percent, 10, 500);
  zoom_ = percent;
  setTransform(QTransform::fromScale(percent / 100.0, percent / 100.0));
  if (on_zoom) on_zoom(percent);
  Avisa();
}

int PaginaEditor::ZoomLarguraPagina() const {
  const double w = MmToPx(page_.page_width_mm()) + 2 * kGap;
  // The sheet plus a kGap on each side must fit: a viewport 800 px wide and 1000 px of sheet and
  // gaps give 80 percent.
  return std::clamp(static_cast<int>(viewport()->width() * 100.0 / w), 10, 500);
}

int PaginaEditor::ZoomPaginaInteira() const {
  const double h = MmToPx(page_.page_height_mm()) + 2 * kGap;
  // The smaller of the width fit and the height fit, so the whole sheet fits both ways.
  return std::min(ZoomLarguraPagina(), std::clamp(static_cast<int>(viewport()->height() * 100.0 / h), 10, 500));
}

int PaginaEditor::Paginas() const { return paginas_; }

QRectF PaginaEditor::FolhaNaCena(int index) const {
  const double w = MmToPx(page_.page_width_mm());
  const double h = MmToPx(page_.page_height_mm());
  return QRectF(0, index * (h + kGap) + kGap, w, h);
}

int PaginaEditor::PaginaDoCursor() const {
  const QTextCursor c = cursor();
  const QTextBlock b = c.block();
  // The caret's height in the text is its block's top plus the top of its line; dividing by the
  // page step gives the page, clamped to 1..paginas_.
  double y = corpo_->documentLayout()->blockBoundingRect(b).top();
  if (const QTextLayout* l = b.layout()) {
    const QTextLine line = l->lineForTextPosition(c.positionInBlock());
    if (line.isValid()) y += line.y();
  }
  const double step = MmToPx(page_.page_height_mm()) + kGap;
  return std::clamp(static_cast<int>(y / step) + 1, 1, paginas_);
}

int PaginaEditor::PaginaVisivel() const {
  // The page shown is the one under the viewport's centre, in scene coordinates.
  const QPointF centre = mapToScene(viewport()->rect().center());
  const double step = MmToPx(page_.page_height_mm()) + kGap;
  return std::clamp(static_cast<int>(centre.y() / step) + 1, 1, paginas_);
}

int PaginaEditor::LinhaDoCursor() const {
  const QTextCursor c = cursor();
  const QTextBlock b = c.block();
  int line = 0;
  if (const QTextLayout* l = b.layout()) {
    const QTextLine tl = l->lineForTextPosition(c.positionInBlock());
    if (tl.isValid()) line = tl.lineNumber();
  }
  // firstLineNumber counts the laid-out lines of all earlier blocks, so the result is the caret's
  // visual line, counted from 1.
  return b.firstLineNumber() + line + 1;
}

int PaginaEditor::ColunaDoCursor() const { return cursor().positionInBlock() + 1; }

void PaginaEditor::AtualizaCena() {
  // At least one sheet, even for an empty body.
  paginas_ = std::max(1, corpo_->pageCount());
  const double w = MmToPx(page_.page_width_mm());
  const double h = MmToPx(page_.page_height_mm());
  // kGap*2 of grey on each side, and kGap below the last sheet.
  cena_->setSceneRect(QRectF(-2 * kGap, 0, w + 4 * kGap, paginas_ * (h + kGap) + kGap));
  viewport()->update();
}

void PaginaEditor::Avisa() {
  if (on_cursor) on_cursor();
}

void PaginaEditor::drawBackground(QPainter* painter, const QRectF& rect) {
  painter->fillRect(rect, QColor(0x80, 0x80, 0x80));
  const double ml = MmToPx(page_.margin_left_mm);
  const double mr = MmToPx(page_.margin_right_mm);
  const double mt = MmToPx(page_.margin_top_mm);
  const double mb = MmToPx(page_.margin_bottom_mm);
  for (int i = 0; i < paginas_; ++i) {
    const QRectF sheet = FolhaNaCena(i);
    // The test rectangle includes the 3 px shadow, so a sheet is skipped only when neither it nor
    // its shadow is in the painted area.
    if (!sheet.adjusted(0, 0, 4, 4).intersects(rect)) continue;
    painter->fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
    painter->fillRect(sheet, Qt::white);
    // The margin rectangle.
    QPen pen(QColor(0xC0, 0xC0, 0xC0), 0, Qt::DotLine);
    painter->setPen(pen);
    painter->drawRect(sheet.adjusted(ml, mt, -mr, -mb));
  }
}

void PaginaEditor::drawForeground(QPainter* painter, const QRectF& rect) {
  if (!margens_) return;
  const double ml = MmToPx(page_.margin_left_mm);
  const double mr = MmToPx(page_.margin_right_mm);
  const double mb = MmToPx(page_.margin_bottom_mm);
  // The window's on_numeracao, when set, wins over the stored numbering.
  const render::PageNumbering numeracao = on_numeracao ? on_numeracao() : numeracao_;
  for (int i = 0; i < paginas_; ++i) {
    const QRectF sheet = FolhaNaCena(i);
    if (!sheet.intersects(rect)) continue;
    painter->save();
    // Numbers, header and footer are painted in the sheet's own coordinates; every sheet shows the
    // same header and footer layout.
    painter->translate(sheet.topLeft());
    const render::PageFrame frame{QRectF(QPointF(0, 0), sheet.size()), ml, mr, mb};
    render::FillPageNumberBand(*painter, frame, numeracao);
    auto paint_story = [painter](const QTextDocument& story, const QRectF& where) {
      if (where.isEmpty()) return;
      painter->save();
      painter->translate(where.topLeft());
      QAbstractTextDocumentLayout::PaintContext ctx;
      story.documentLayout()->draw(painter, ctx);
      painter->restore();
    };
    paint_story(margens_->header(), margens_->header_rect());
    paint_story(margens_->footer(), margens_->footer_rect());
    render::DrawPageNumber(*painter, frame, i + 1, paginas_, number_style_, numeracao);
    painter->restore();
  }
}

void PaginaEditor::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // One wheel notch is 120 units and each notch scales the zoom by 1.1: from 100, one notch up
    // gives 110 and two give 121; smaller deltas give 0 steps and change nothing, but are still
    // consumed.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) SetZoom(static_cast<int>(std::lround(zoom_ * std::pow(1.1, steps))));
    event->accept();
    return;
  }
  QGraphicsView::wheelEvent(event);
}

void PaginaEditor::keyPressEvent(QKeyEvent* event) {
  QGraphicsView::keyPressEvent(event);
  // After Qt's handling, so on_cursor sees the caret where the key left it.
  Avisa();
}

void PaginaEditor::mousePressEvent(QMouseEvent* event) {
  // A click beside the text (grey area, below the last line) puts the caret
  // at the nearest place instead of taking the focus away.
  if (!itemAt(event->position().toPoint()) && item_->textInteractionFlags() != Qt::NoTextInteraction) {
    const QPointF at = item_->mapFromScene(mapToScene(event->position().toPoint()));
    const int pos = corpo_->documentLayout()->hitTest(at, Qt::FuzzyHit);
    Foca();
    if (pos >= 0) {
      QTextCursor c(corpo_);
      c.setPosition(pos);
      item_->setTextCursor(c);
    }
    event->accept();
    Avisa();
    return;
  }
  QGraphicsView::mousePressEvent(event);
  Avisa();
}

void PaginaEditor::mouseReleaseEvent(QMouseEvent* event) {
  QGraphicsView::mouseReleaseEvent(event);
  Avisa();
}

void PaginaEditor::scrollContentsBy(int dx, int dy) {
  // Scrolling changes the visible page, which on_cursor passes on to the status panel.
  QGraphicsView::scrollContentsBy(dx, dy);
  Avisa();
}

}  // namespace tav::qt
