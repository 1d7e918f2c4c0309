/*
 * Lets the mouse move the rule between two columns of a table in the body. BordasDasColunas reads
 * each column's edges from the laid-out first paragraph of its cells. DivisaEm uses those edges to
 * find the rule under a point, and MoveDivisa turns a new x into column width constraints.
 * LarguraColunas is an empty item in the scene that filters the view's text item events. A hover
 * sets the split cursor. A press on a rule stores it in arrasto_ and shows the dotted guide, moves
 * slide the guide, and the release hides the guide and calls MoveDivisa.
 */
#include "ui/editor/largura_colunas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QGraphicsLineItem>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include "render/format_properties.h"
#include "render/qtext_to_model.h"
#include "render/units.h"
#include "ui/editor/vista_paginas.h"

namespace tav::qt {

namespace {

// Marks an edge not yet known. It is tested with std::isnan, since NaN never compares equal to
// anything.
constexpr double kNada = std::numeric_limits<double>::quiet_NaN();

// The left and right edges of a cell's text area: its first paragraph's
// lines without the paragraph's own indents.
std::pair<double, double> AreaDaCelula(const QTextTableCell& cell) {
  const QTextBlock b = cell.firstCursorPosition().block();
  const QRectF r = b.document()->documentLayout()->blockBoundingRect(b);
  // A block with no width is not laid out, so both edges come back unknown, and BordasDasColunas
  // then returns empty.
  if (r.width() <= 0) return {kNada, kNada};
  const QTextBlockFormat f = b.blockFormat();
  const int linhas = b.layout() ? b.layout()->lineCount() : 0;
  // With one line the whole first-line indent is taken off. With more lines only a negative one
  // is: indent 10 over three lines gives 0, and indent -10 gives -10.
  const double recuo = linhas > 1 ? std::min(0.0, f.textIndent()) : f.textIndent();
  // Adding the block's margins back widens the rect from the paragraph's text to the cell's text
  // area.
  return {r.left() - f.leftMargin() - recuo, r.right() + f.rightMargin()};
}

// The tables one model table became: the tables beside `tabela` in its frame
// made from the same model table, or `tabela` alone.
std::vector<QTextTable*> PartesDaTabela(QTextTable& tabela) {
  // A negative origin means there is no model table, so the table stands alone, as it also does
  // when it has no parent frame.
  const int origem = render::ModelTableOf(tabela);
  QTextFrame* pai = tabela.parentFrame();
  if (origem < 0 || !pai) return {&tabela};
  std::vector<QTextTable*> out;
  for (QTextFrame* f : pai->childFrames()) {
    auto* t = qobject_cast<QTextTable*>(f);
    // Only siblings with the same column count and the same model table count as parts. `tabela`
    // passes this test itself, so it is always in the result.
    if (t && t->columns() == tabela.columns() && render::ModelTableOf(*t) == origem) out.push_back(t);
  }
  return out;
}

}  // namespace

// Collects a left and a right edge for each column, then puts each inner rule midway between one
// column's right edge and the next column's left edge.
std::vector<double> BordasDasColunas(const QTextTable& tabela) {
  const int n = tabela.columns();
  std::vector<double> esquerda(n, kNada), direita(n, kNada);
  // Cells of one column first; merged ones give the edges they start and end on.
  for (int passo = 0; passo < 2; ++passo) {
    for (int r = 0; r < tabela.rows(); ++r) {
      for (int c = 0; c < n; ++c) {
        const QTextTableCell cell = tabela.cellAt(r, c);
        // Skips positions covered by a merged cell that starts elsewhere. Pass 0 takes only
        // single-column cells and pass 1 only merged ones, so a merged cell fills only the edges
        // no single cell gave.
        if (cell.row() != r || cell.column() != c || (passo == 0) != (cell.columnSpan() == 1)) continue;
        const int fim = c + cell.columnSpan() - 1;
        // Both edges this cell could give are already known, so the layout query is skipped.
        if (!std::isnan(esquerda[c]) && !std::isnan(direita[fim])) continue;
        const auto [e, d] = AreaDaCelula(cell);
        if (std::isnan(esquerda[c])) esquerda[c] = e;
        if (std::isnan(direita[fim])) direita[fim] = d;
      }
    }
  }
  std::vector<double> bordas;
  bordas.reserve(n + 1);
  for (int c = 0; c < n; ++c) {
    // If any column edge is still unknown after both passes, the whole result is empty.
    if (std::isnan(esquerda[c]) || std::isnan(direita[c])) return {};
    // Example: column 0 ending at 100 and column 1 starting at 110 put the rule between them at
    // 105.
    bordas.push_back(c == 0 ? esquerda[0] : (direita[c - 1] + esquerda[c]) / 2);
  }
  bordas.push_back(direita[n - 1]);
  return bordas;
}

bool MoveDivisa(QTextTable& tabela, int coluna, double x, double escala) {
  const std::vector<double> b = BordasDasColunas(tabela);
  const int n = tabela.columns();
  // A rule needs an edge on each side. The empty edge list of a table that is not laid out also
  // fails here.
  if (coluna < 0 || coluna + 2 >= static_cast<int>(b.size())) return false;
  const double minimo = render::MmToPx(kLarguraMinimaMm) * escala;
  // Two columns that together are narrower than twice the minimum cannot take any move.
  if (b[coluna + 2] - b[coluna] < 2 * minimo) return false;
  // The rule at b[coluna + 1] may move only between b[coluna] + minimo and b[coluna + 2] - minimo.
  x = std::clamp(x, b[coluna] + minimo, b[coluna + 2] - minimo);
  const double delta = x - b[coluna + 1];
  // A move under half a device pixel changes nothing and makes no undo step.
  if (std::abs(delta) < 0.5) return false;

  QVector<QTextLength> w = tabela.format().columnWidthConstraints();
  // Missing constraints are filled with default QTextLength values, which are variable lengths.
  // The next step then turns them into fixed widths.
  w.resize(n);
  // Columns that size themselves get the widths they are shown at.
  if (std::any_of(w.begin(), w.end(), [](const QTextLength& l) { return l.type() == QTextLength::VariableLength; })) {
    // Every column becomes fixed at its shown width in layout pixels, so moving one rule leaves
    // the other rules where they are.
    for (int c = 0; c < n; ++c) w[c] = QTextLength(QTextLength::FixedLength, (b[c + 1] - b[c]) / escala);
  }
  // A percentage column changes by delta as a share of the shown width. With total 400 and delta
  // 20, a 25% column becomes 30%.
  const double total = b[n] - b[0];
  // Whatever delta is, a width never drops below 0.1% or below 1 layout pixel.
  auto muda = [&](int c, double d) {
    if (w[c].type() == QTextLength::PercentageLength)
      w[c] = QTextLength(QTextLength::PercentageLength, std::max(0.1, w[c].rawValue() + d / total * 100));
    else
      w[c] = QTextLength(QTextLength::FixedLength, std::max(1.0, w[c].rawValue() + d / escala));
  };
  // The left column takes delta and the right one takes its opposite, so one widens as the other
  // narrows.
  muda(coluna, delta);
  muda(coluna + 1, -delta);

  // One edit block makes the format changes of all parts a single undo step.
  QTextCursor edicao(tabela.document());
  edicao.beginEditBlock();
  for (QTextTable* t : PartesDaTabela(tabela)) {
    QTextTableFormat f = t->format();
    f.setColumnWidthConstraints(w);
    f.setProperty(render::kColumnWidthsSetProperty, true);
    t->setFormat(f);
  }
  edicao.endEditBlock();
  return true;
}

// Finds the text position nearest to pos, then checks the table holding it and each table around
// that one for an inner edge within folga of pos.x.
std::optional<Divisa> DivisaEm(QTextDocument& corpo, QPointF pos, double folga) {
  QAbstractTextDocumentLayout* layout = corpo.documentLayout();
  const int at = layout->hitTest(pos, Qt::FuzzyHit);
  // No position is near pos, so no table can be under it.
  if (at < 0) return std::nullopt;
  QTextCursor c(&corpo);
  c.setPosition(at);
  // The innermost table first, then the ones around it.
  for (QTextTable* t = c.currentTable(); t; t = qobject_cast<QTextTable*>(t->parentFrame())) {
    const QRectF r = layout->frameBoundingRect(t);
    // A table whose vertical extent does not contain pos is passed over, but a table around it may
    // still match.
    if (pos.y() < r.top() || pos.y() > r.bottom()) continue;
    const std::vector<double> b = BordasDasColunas(*t);
    // Only inner edges are rules, so the outer left and right edges are skipped. Edge i is the
    // rule right of column i - 1.
    for (size_t i = 1; i + 1 < b.size(); ++i) {
      if (std::abs(pos.x() - b[i]) <= folga) return Divisa{t, static_cast<int>(i) - 1, b[i], r.top(), r.bottom()};
    }
  }
  return std::nullopt;
}

// The guide is a child of the text item, so its line is in that item's coordinates, the same ones
// the filtered events' pos() gives.
LarguraColunas::LarguraColunas(VistaPaginas& vista) : vista_(vista) {
  setFlag(QGraphicsItem::ItemHasNoContents);
  vista.scene()->addItem(this);
  vista.item().installSceneEventFilter(this);
  guia_ = new QGraphicsLineItem(&vista.item());
  QPen pen(Qt::DotLine);
  // A cosmetic pen keeps the guide's width in screen pixels at every zoom.
  pen.setCosmetic(true);
  guia_->setPen(pen);
  // The guide takes no buttons, so a press on it still reaches the text item.
  guia_->setAcceptedMouseButtons(Qt::NoButton);
  guia_->setVisible(false);
}

// Example: at zoom 200 with EscalaCorpo 1, three screen pixels come to 1.5 body device pixels.
double LarguraColunas::Folga() const { return 3 * vista_.EscalaCorpo() * 100.0 / vista_.zoom(); }

bool LarguraColunas::sceneEventFilter(QGraphicsItem* watched, QEvent* event) {
  QGraphicsItem& item = vista_.item();
  // Events pass untouched unless they are for the text item and that item is both focusable and
  // editable.
  if (watched != &item || !(item.flags() & QGraphicsItem::ItemIsFocusable) ||
      !(vista_.item().textInteractionFlags() & Qt::TextEditable))
    return false;
  switch (event->type()) {
    case QEvent::GraphicsSceneHoverMove: {
      const auto* e = static_cast<QGraphicsSceneHoverEvent*>(event);
      const bool sobre = DivisaEm(vista_.corpo(), e->pos(), Folga()).has_value();
      // cursor_posto_ stops the cursor from being set or unset again on each move while the state
      // stays the same.
      if (sobre && !cursor_posto_) item.setCursor(Qt::SplitHCursor);
      else if (!sobre && cursor_posto_) item.unsetCursor();
      cursor_posto_ = sobre;
      // Hover is only watched, never consumed, so the text item still gets it.
      return false;
    }
    case QEvent::GraphicsSceneMousePress: {
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      if (e->button() != Qt::LeftButton) return false;
      arrasto_ = DivisaEm(vista_.corpo(), e->pos(), Folga());
      // A press away from any rule goes on to the text item as usual.
      if (!arrasto_) return false;
      guia_->setLine(arrasto_->x, arrasto_->topo, arrasto_->x, arrasto_->base);
      guia_->setVisible(true);
      e->accept();
      // Returning true keeps the press from the text item, so no text selection starts.
      return true;
    }
    case QEvent::GraphicsSceneMouseMove: {
      if (!arrasto_) return false;
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      // The guide follows the pointer without the clamp. The clamp happens only on release, inside
      // MoveDivisa.
      guia_->setLine(e->pos().x(), arrasto_->topo, e->pos().x(), arrasto_->base);
      e->accept();
      return true;
    }
    case QEvent::GraphicsSceneMouseRelease: {
      if (!arrasto_) return false;
      auto* e = static_cast<QGraphicsSceneMouseEvent*>(event);
      guia_->setVisible(false);
      const Divisa d = *arrasto_;
      // arrasto_ is cleared before MoveDivisa runs, so later moves and releases pass through
      // whatever that call returns.
      arrasto_.reset();
      MoveDivisa(*d.tabela, d.coluna, e->pos().x(), vista_.EscalaCorpo());
      e->accept();
      return true;
    }
    default: return false;
  }
}

}  // namespace tav::qt
