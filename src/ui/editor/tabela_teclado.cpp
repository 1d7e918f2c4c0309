#include "ui/editor/tabela_teclado.h"

#include <QTextCursor>
#include <QTextTable>

namespace tav::qt {

namespace {

// A cell that starts at (r, k), not one covered by a merged cell.
bool Inicia(const QTextTable& t, int r, int k) {
  const QTextTableCell cell = t.cellAt(r, k);
  return cell.isValid() && cell.row() == r && cell.column() == k;
}

// The next (or previous) cell in reading order; invalid past the ends.
QTextTableCell Vizinha(const QTextTable& t, const QTextTableCell& de, bool adiante) {
  const int colunas = t.columns();
  int i = de.row() * colunas + de.column();
  for (i += adiante ? 1 : -1; i >= 0 && i < t.rows() * colunas; i += adiante ? 1 : -1) {
    if (Inicia(t, i / colunas, i % colunas)) return t.cellAt(i / colunas, i % colunas);
  }
  return {};
}

void SelecionaTexto(QTextCursor& c, const QTextTableCell& cell) {
  c.setPosition(cell.firstPosition());
  c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
}

}  // namespace

bool TeclaNaTabela(QTextCursor& c, int key, Qt::KeyboardModifiers modificadores) {
  const Qt::KeyboardModifiers mods = modificadores & ~Qt::KeypadModifier;
  const bool tab = key == Qt::Key_Tab && mods == Qt::NoModifier;
  const bool volta = key == Qt::Key_Backtab && (mods == Qt::ShiftModifier || mods == Qt::NoModifier);
  const bool tabulacao = key == Qt::Key_Tab && mods == Qt::ControlModifier;
  if (!tab && !volta && !tabulacao) return false;
  QTextTable* t = c.currentTable();
  if (!t) return false;
  if (tabulacao) {
    c.insertText(QStringLiteral("\t"));
    return true;
  }
  const QTextTableCell atual = t->cellAt(c);
  QTextTableCell alvo = Vizinha(*t, atual, tab);
  if (!alvo.isValid()) {
    // Shift+Tab in the first cell stays there; Tab in the last adds a row.
    if (volta) return true;
    c.beginEditBlock();
    t->appendRows(1);
    c.endEditBlock();
    alvo = t->cellAt(t->rows() - 1, 0);
  }
  SelecionaTexto(c, alvo);
  return true;
}

}  // namespace tav::qt
