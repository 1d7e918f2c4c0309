/*
 * Draws a ruler beside a VistaPaginas, and lets the horizontal ruler drag the inner column edges
 * of the table at the caret. Calcula maps the sheet, margins, indents and column edges into the
 * ruler's pixels. It uses the view's transform, its zoom and the offset between the view's
 * viewport and the ruler. paintEvent and Rotulos draw from that geometry, with ticks and labels
 * counted outward from the text start. A press picks an edge through ColunaEm, moves only record
 * the mouse position, and the release converts that position with ParaCorpo and calls MoveDivisa.
 * The geometry is recomputed on every paint and every hit test.
 */
#include "ui/editor/regua.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlockFormat>
#include <QTextTable>

#include "ui/editor/largura_colunas.h"
#include "ui/editor/vista_paginas.h"
#include "render/units.h"

namespace tav::qt {

using render::MmToPx;

namespace {

constexpr int kEspessura = 22;  // the ruler's height (width when vertical)

}  // namespace

// Mouse tracking is on only for the horizontal ruler, so moves without a pressed button reach
// mouseMoveEvent and can set the split cursor.
Regua::Regua(Qt::Orientation orientation, VistaPaginas& editor, QWidget* parent)
    : QWidget(parent), orientacao_(orientation), editor_(editor) {
  setObjectName(orientation == Qt::Horizontal ? QStringLiteral("RVRulerH") : QStringLiteral("RVRulerV"));
  if (orientation == Qt::Horizontal) setFixedHeight(kEspessura);
  else setFixedWidth(kEspessura);
  QFont f = font();
  f.setPointSizeF(6.5);
  setFont(f);
  if (orientation == Qt::Horizontal) setMouseTracking(true);
}

void Regua::SetUnidade(Unidade u) {
  unidade_ = u;
  update();
}

QSize Regua::sizeHint() const { return {kEspessura, kEspessura}; }

// Page pixels per millimetre times the zoom percentage; at zoom 150 this is 1.5 × MmToPx(1).
double Regua::Escala() const { return MmToPx(1) * editor_.zoom() / 100.0; }

Regua::Geometria Regua::Calcula() const {
  Geometria g;
  const PageSetup& p = editor_.pagina();
  const QTransform t = editor_.viewportTransform();
  // The view's viewport in the ruler's pixels.
  const QPoint origem = editor_.viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
  const double s = editor_.zoom() / 100.0;
  if (orientacao_ == Qt::Horizontal) {
    // The sheet's left edge is taken at scene x 0.
    const double x0 = t.map(QPointF(0, 0)).x() + origem.x();
    const double largura = editor_.LarguraFolha();
    g.folha_inicio = x0;
    g.folha_fim = x0 + largura * s;
    g.texto_inicio = x0 + MmToPx(p.margin_left_mm) * s;
    g.texto_fim = g.folha_fim - MmToPx(p.margin_right_mm) * s;
    // Indents are in the body's device pixels.
    const QTextBlockFormat b = editor_.cursor().blockFormat();
    // Block margins are multiplied by the zoom divided by EscalaCorpo to get ruler pixels.
    const double recuo = s / editor_.EscalaCorpo();
    g.recuo_esquerdo = g.texto_inicio + b.leftMargin() * recuo;
    // The first-line indent is measured from the left indent, so a negative textIndent puts it to
    // the left of that indent.
    g.recuo_primeira = g.recuo_esquerdo + b.textIndent() * recuo;
    g.recuo_direito = g.texto_fim - b.rightMargin() * recuo;
    if (const QTextTable* tabela = editor_.cursor().currentTable()) {
      for (double x : BordasDasColunas(*tabela)) g.colunas.push_back(DoCorpo(x));
    }
  } else {
    // The caret's sheet, or the one in view when the caret is scrolled away.
    QRectF folha = editor_.FolhaNaCena(editor_.PaginaDoCursor() - 1);
    // The sheet's rectangle in viewport coordinates is tested against the viewport.
    if (!t.mapRect(folha).intersects(QRectF(editor_.viewport()->rect())))
      folha = editor_.FolhaNaCena(editor_.PaginaVisivel() - 1);
    const double y0 = t.map(folha.topLeft()).y() + origem.y();
    g.folha_inicio = y0;
    g.folha_fim = y0 + folha.height() * s;
    g.texto_inicio = y0 + MmToPx(p.margin_top_mm) * s;
    g.texto_fim = g.folha_fim - MmToPx(p.margin_bottom_mm) * s;
    // The vertical ruler draws no indent marks, so these values only mirror the text edges.
    g.recuo_esquerdo = g.recuo_primeira = g.texto_inicio;
    g.recuo_direito = g.texto_fim;
  }
  return g;
}

double Regua::DoCorpo(double x) const {
  const QPoint origem = editor_.viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
  // From body coordinates to the scene, then to the viewport, then to the ruler. ParaCorpo runs
  // the same chain backwards.
  return editor_.viewportTransform().map(editor_.item().mapToScene(QPointF(x, 0))).x() + origem.x();
}

double Regua::ParaCorpo(double x) const {
  const QPoint origem = editor_.viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
  const QPointF na_cena = editor_.viewportTransform().inverted().map(QPointF(x - origem.x(), 0));
  return editor_.item().mapFromScene(na_cena).x();
}

int Regua::ColunaEm(double x) const {
  if (orientacao_ != Qt::Horizontal) return -1;
  const std::vector<double> colunas = Calcula().colunas;
  // The first and last edges are skipped, so the table's outer borders cannot be dragged. The
  // first inner edge within 4 px wins. With fewer than three edges the result is -1.
  for (size_t i = 1; i + 1 < colunas.size(); ++i)
    if (std::abs(colunas[i] - x) <= 4) return static_cast<int>(i);
  return -1;
}

void Regua::mousePressEvent(QMouseEvent* event) {
  // Only a left press on an inner edge starts a drag. Any other press goes on to QWidget.
  arrasto_ = event->button() == Qt::LeftButton ? ColunaEm(event->position().x()) : -1;
  arrasto_x_ = event->position().x();
  if (arrasto_ < 0) QWidget::mousePressEvent(event);
}

void Regua::mouseMoveEvent(QMouseEvent* event) {
  if (arrasto_ >= 0) {
    // While dragging, only the drawn position changes; the table itself changes on release.
    arrasto_x_ = event->position().x();
    update();
    return;
  }
  if (ColunaEm(event->position().x()) >= 0) setCursor(Qt::SplitHCursor);
  else unsetCursor();
}

void Regua::mouseReleaseEvent(QMouseEvent* event) {
  if (arrasto_ < 0) return;
  const int coluna = arrasto_;
  // The drag is cleared before the table changes, so the next paint draws the edge from the table.
  // If the caret is no longer in a table, nothing is moved.
  arrasto_ = -1;
  QTextTable* tabela = editor_.cursor().currentTable();
  if (tabela) MoveDivisa(*tabela, coluna - 1, ParaCorpo(event->position().x()), editor_.EscalaCorpo());
  update();
}

std::vector<Regua::Rotulo> Regua::Rotulos() const {
  std::vector<Rotulo> out;
  const Geometria g = Calcula();
  const double px_unidade = Escala() * MmPorUnidade(unidade_);
  const Graduacao grad = GraduacaoPara(unidade_, px_unidade);
  const double passo = grad.rotulo * px_unidade;
  const double fim = orientacao_ == Qt::Horizontal ? width() : height();
  // From the margin both ways, within the sheet and the ruler.
  const double de = std::max(0.0, g.folha_inicio);
  const double ate = std::min(fim, g.folha_fim);
  // k starts at the leftmost step at or after `de`. With text start 100, `de` 10 and step 40:
  // floor(90/40) = 2, so k = -2 at 20. Labels show |k| steps counted from the margin on both
  // sides, and k 0 (the margin itself) is left unlabelled.
  for (int k = -static_cast<int>(std::floor((g.texto_inicio - de) / passo)); ; ++k) {
    const double pos = g.texto_inicio + k * passo;
    if (pos > ate) break;
    if (pos < de || k == 0) continue;
    out.push_back({pos, QString::number(std::abs(k) * grad.rotulo)});
  }
  return out;
}

void Regua::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool h = orientacao_ == Qt::Horizontal;
  const double len = h ? width() : height();
  const double esp = h ? height() : width();
  auto faixa = [&](double a, double b) {
    return h ? QRectF(a, 3, b - a, esp - 6) : QRectF(3, a, esp - 6, b - a);
  };
  p.fillRect(rect(), palette().window());
  const Geometria g = Calcula();
  // The whole sheet is filled grey and the text area white over it, so only the margins stay grey.
  p.fillRect(faixa(g.folha_inicio, g.folha_fim), QColor(0xC8, 0xC8, 0xC8));  // the margins
  p.fillRect(faixa(g.texto_inicio, g.texto_fim), Qt::white);
  p.setPen(QColor(0x90, 0x90, 0x90));
  p.drawRect(faixa(g.folha_inicio, g.folha_fim));

  // Marks every step from the margin, labels every label step.
  const double px_unidade = Escala() * MmPorUnidade(unidade_);
  const Graduacao grad = GraduacaoPara(unidade_, px_unidade);
  const double passo = grad.passo * px_unidade;
  // Ticks per label: with a 1 mm step and a 10 mm label step this is 10.
  const int por_rotulo = std::max(1, static_cast<int>(std::lround(grad.rotulo / grad.passo)));
  p.setPen(QColor(0x40, 0x40, 0x40));
  const double de = std::max(0.0, g.folha_inicio);
  const double ate = std::min(len, g.folha_fim);
  const double folga_rotulo = QFontMetrics(font()).horizontalAdvance(QStringLiteral("000")) / 2.0 + 2;
  if (passo > 0) {
    for (int k = -static_cast<int>(std::floor((g.texto_inicio - de) / passo)); ; ++k) {
      const double pos = g.texto_inicio + k * passo;
      if (pos > ate) break;
      if (pos < de || k % por_rotulo == 0) continue;
      // None against a label's digits.
      const int resto = ((k % por_rotulo) + por_rotulo) % por_rotulo;
      if (std::min(resto, por_rotulo - resto) * passo < folga_rotulo) continue;
      // The tick halfway between labels is longer. With 10 per label, k = 5 gets ±0.25 of the
      // thickness (5.5 px of 22); the others get ±0.12 (about 2.6 px).
      const double m = (std::abs(k) % por_rotulo) * 2 == por_rotulo ? esp * 0.25 : esp * 0.12;
      if (h) p.drawLine(QPointF(pos, esp / 2 - m), QPointF(pos, esp / 2 + m));
      else p.drawLine(QPointF(esp / 2 - m, pos), QPointF(esp / 2 + m, pos));
    }
  }
  // Each label on a patch of its zone's colour, so that no mark runs
  // through its digits.
  const QFontMetrics fm(font());
  for (const Rotulo& r : Rotulos()) {
    const double w = fm.horizontalAdvance(r.texto) + 2;
    const double a = fm.ascent() + fm.descent();
    // Strict comparisons, so a label exactly on a margin edge gets the grey patch.
    const bool no_texto = r.posicao > g.texto_inicio && r.posicao < g.texto_fim;
    const QColor fundo = no_texto ? QColor(Qt::white) : QColor(0xC8, 0xC8, 0xC8);
    if (h) {
      const QRectF box(r.posicao - w / 2, (esp - a) / 2, w, a);
      p.fillRect(box, fundo);
      p.drawText(box, Qt::AlignCenter, r.texto);
    } else {
      p.save();
      p.translate(esp / 2, r.posicao);
      // Vertical labels are rotated so they read from bottom to top.
      p.rotate(-90);
      const QRectF box(-w / 2, -a / 2, w, a);
      p.fillRect(box, fundo);
      p.drawText(box, Qt::AlignCenter, r.texto);
      p.restore();
    }
  }

  // Column edges and indent marks belong to the horizontal ruler only.
  if (!h) return;
  // The column edges of the table at the caret: grey blocks across the
  // ruler; the one being dragged where the mouse is.
  for (size_t i = 0; i < g.colunas.size(); ++i) {
    // arrasto_ indexes colunas, so the dragged edge follows the mouse until release.
    const double x = static_cast<int>(i) == arrasto_ ? arrasto_x_ : g.colunas[i];
    const QRectF bloco(x - 3, 2, 6, esp - 4);
    p.fillRect(bloco, QColor(0x70, 0x70, 0x70));
    p.fillRect(bloco.adjusted(1, 1, -1, -1), QBrush(QColor(0xE0, 0xE0, 0xE0), Qt::Dense4Pattern));
  }
  // The indents of the caret's paragraph: first line on top, left and
  // right below.
  auto triangulo = [&](double x, bool em_cima) {
    QPainterPath path;
    // Top marks hang from the upper edge pointing down; bottom marks rise from the lower edge
    // pointing up.
    if (em_cima) {
      path.moveTo(x - 4, 1);
      path.lineTo(x + 4, 1);
      path.lineTo(x, 7);
    } else {
      path.moveTo(x - 4, esp - 1);
      path.lineTo(x + 4, esp - 1);
      path.lineTo(x, esp - 7);
    }
    path.closeSubpath();
    p.fillPath(path, QColor(0x60, 0x60, 0x60));
  };
  triangulo(g.recuo_primeira, true);
  triangulo(g.recuo_esquerdo, false);
  triangulo(g.recuo_direito, false);
}

}  // namespace tav::qt
