/*
 * A table-size picker. Mouse moves go through Marca, which stores the rows and columns under the
 * pointer and asks for a repaint. paintEvent highlights every cell up to that size and draws the
 * caption. A release reports the size to on_escolha, which is 0 x 0 outside the grid.
 */
#include "ui/editor/grade_tabela.h"

#include <QMouseEvent>
#include <QPainter>

namespace tav::qt {
namespace {

constexpr int kMargem = 4;
constexpr int kAlturaLegenda = 20;

}  // namespace

GradeTabela::GradeTabela(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("gradeTabela"));
  setMouseTracking(true);
}

QSize GradeTabela::sizeHint() const {
  return QSize(2 * kMargem + kColunas * kLado, 2 * kMargem + kLinhas * kLado + kAlturaLegenda);
}

QString GradeTabela::Legenda() const {
  if (linhas_ == 0) return QStringLiteral("Cancelar");
  return QStringLiteral("%1 x %2 Tabela").arg(colunas_).arg(linhas_);
}

QPoint GradeTabela::CentroDe(int linha, int coluna) const {
  return QPoint(kMargem + (coluna - 1) * kLado + kLado / 2, kMargem + (linha - 1) * kLado + kLado / 2);
}

void GradeTabela::Marca(const QPoint& p) {
  // Integer division gives 1-based cells: x = 40 is (40 - 4) / 18 + 1 = column 3. The >= kMargem
  // test is needed because the division rounds toward zero, so x = 0 would also give column 1.
  const int coluna = (p.x() - kMargem) / kLado + 1;
  const int linha = (p.y() - kMargem) / kLado + 1;
  const bool dentro = p.x() >= kMargem && p.y() >= kMargem && coluna <= kColunas && linha <= kLinhas;
  const int l = dentro ? linha : 0, c = dentro ? coluna : 0;
  // An unchanged size skips the repaint on each small move.
  if (l == linhas_ && c == colunas_) return;
  linhas_ = l;
  colunas_ = c;
  update();
}

void GradeTabela::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  for (int l = 1; l <= kLinhas; ++l) {
    for (int c = 1; c <= kColunas; ++c) {
      const QRect cell(kMargem + (c - 1) * kLado + 1, kMargem + (l - 1) * kLado + 1, kLado - 3, kLado - 3);
      const bool marcada = l <= linhas_ && c <= colunas_;
      p.fillRect(cell, marcada ? palette().highlight() : palette().base());
      p.setPen(palette().color(QPalette::Mid));
      p.drawRect(cell);
    }
  }
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(QRect(0, height() - kAlturaLegenda, width(), kAlturaLegenda), Qt::AlignCenter, Legenda());
}

void GradeTabela::mouseMoveEvent(QMouseEvent* event) { Marca(event->position().toPoint()); }

void GradeTabela::mouseReleaseEvent(QMouseEvent* event) {
  Marca(event->position().toPoint());
  if (on_escolha) on_escolha(linhas_, colunas_);
}

void GradeTabela::leaveEvent(QEvent*) {
  linhas_ = colunas_ = 0;
  update();
}

}  // namespace tav::qt
