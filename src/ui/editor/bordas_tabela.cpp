/*
 * Sets table cell borders for the border menu. The table overload first widens the requested range
 * until no merged cell crosses its edge. Then, inside one edit block, it moves the table's own
 * frame and grid onto the cells' border properties and writes the chosen sides of each anchor
 * cell. Every side written is copied onto the facing side of the cells across it.
 */
#include "ui/editor/bordas_tabela.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include <QBrush>
#include <QTextCursor>
#include <QTextTable>

namespace tav::qt {

namespace {

// The order makes (lado + 2) % 4 the opposite side, and each value indexes the three property
// arrays below.
enum Lado { kEsquerdo, kSuperior, kDireito, kInferior };

// One cell side as stored in a format; the default, width 0 with no style, is a cleared side.
struct Aresta {
  qreal largura = 0;
  QTextFrameFormat::BorderStyle estilo = QTextFrameFormat::BorderStyle_None;
  QBrush cor;
};

// These arrays are indexed by Lado, so they must keep the enum's left, top, right, bottom order.
constexpr std::array<QTextFormat::Property, 4> kLargura = {
    QTextFormat::TableCellLeftBorder, QTextFormat::TableCellTopBorder, QTextFormat::TableCellRightBorder,
    QTextFormat::TableCellBottomBorder};
constexpr std::array<QTextFormat::Property, 4> kEstilo = {
    QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellTopBorderStyle,
    QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellBottomBorderStyle};
constexpr std::array<QTextFormat::Property, 4> kCor = {
    QTextFormat::TableCellLeftBorderBrush, QTextFormat::TableCellTopBorderBrush,
    QTextFormat::TableCellRightBorderBrush, QTextFormat::TableCellBottomBorderBrush};

void Poe(QTextTableCellFormat& f, Lado lado, const Aresta& a) {
  f.setProperty(kLargura[lado], a.largura);
  f.setProperty(kEstilo[lado], static_cast<int>(a.estilo));
  f.setProperty(kCor[lado], a.cor);
}

// The cells that anchor the ones in the range, each once, in reading order.
std::vector<QTextTableCell> Ancoras(const QTextTable& t, int linha, int linhas, int coluna, int colunas) {
  std::vector<QTextTableCell> out;
  // A merged cell answers cellAt for every position it covers, so its anchor row and column are
  // recorded to add it only once; a 2x2 merge inside a 3x3 range comes back once.
  std::set<std::pair<int, int>> vistas;
  for (int r = linha; r < linha + linhas; ++r) {
    for (int c = coluna; c < coluna + colunas; ++c) {
      const QTextTableCell cell = t.cellAt(r, c);
      if (cell.isValid() && vistas.insert({cell.row(), cell.column()}).second) out.push_back(cell);
    }
  }
  return out;
}

// The table's frame and grid as borders of its cells, on the sides a cell
// does not set itself; the table then draws no frame of its own. Qt draws a
// collapsed table's inner grid one pixel wide in the frame's colour.
void CelulasComBordas(QTextTable& t) {
  QTextTableFormat tf = t.format();
  // A frame counts only with a positive width and a visible style; otherwise both edges get the
  // cleared Aresta.
  const bool moldura = tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;
  const Aresta fora = moldura ? Aresta{tf.border(), tf.borderStyle(), tf.borderBrush()} : Aresta{};
  const Aresta dentro =
      moldura ? Aresta{1, QTextFrameFormat::BorderStyle_Solid, tf.borderBrush()} : Aresta{};
  // Sides a cell already sets are kept. Unset sides take the frame on the table's outer edge and
  // the one-pixel grid inside.
  for (QTextTableCell cell : Ancoras(t, 0, t.rows(), 0, t.columns())) {
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    const std::array<bool, 4> na_borda = {cell.column() == 0, cell.row() == 0,
                                          cell.column() + cell.columnSpan() >= t.columns(),
                                          cell.row() + cell.rowSpan() >= t.rows()};
    bool mudou = false;
    for (Lado lado : {kEsquerdo, kSuperior, kDireito, kInferior}) {
      if (f.hasProperty(kLargura[lado])) continue;
      Poe(f, lado, na_borda[lado] ? fora : dentro);
      mudou = true;
    }
    if (mudou) cell.setFormat(f);
  }
  // Once the cells hold the frame, the table's own is removed so it is not drawn twice; a table
  // already frameless and collapsed is left as is.
  if (moldura || !tf.borderCollapse()) {
    tf.setBorder(0);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    tf.setBorderCollapse(true);  // cells' own borders count only so
    t.setFormat(tf);
  }
}

// Sets one side of a cell and the facing side of the cells across it.
void PoeLado(QTextTable& t, QTextTableCell cell, Lado lado, const Aresta& a) {
  QTextTableCellFormat f = cell.format().toTableCellFormat();
  Poe(f, lado, a);
  cell.setFormat(f);
  // Neighbours are looked up along the cell's whole span. For a cell at column 3 with columnSpan
  // 2, the right side looks at column 5 in each of its rows, which may be several cells or one
  // merged cell.
  std::vector<QTextTableCell> vizinhas;
  switch (lado) {
    case kEsquerdo:
      if (cell.column() > 0) vizinhas = Ancoras(t, cell.row(), cell.rowSpan(), cell.column() - 1, 1);
      break;
    case kDireito:
      if (cell.column() + cell.columnSpan() < t.columns())
        vizinhas = Ancoras(t, cell.row(), cell.rowSpan(), cell.column() + cell.columnSpan(), 1);
      break;
    case kSuperior:
      if (cell.row() > 0) vizinhas = Ancoras(t, cell.row() - 1, 1, cell.column(), cell.columnSpan());
      break;
    case kInferior:
      if (cell.row() + cell.rowSpan() < t.rows())
        vizinhas = Ancoras(t, cell.row() + cell.rowSpan(), 1, cell.column(), cell.columnSpan());
      break;
  }
  // Left 0 pairs with right 2, and top 1 with bottom 3: kSuperior gives (1 + 2) % 4 = 3.
  const Lado oposto = static_cast<Lado>((lado + 2) % 4);
  for (QTextTableCell v : vizinhas) {
    QTextTableCellFormat vf = v.format().toTableCellFormat();
    Poe(vf, oposto, a);
    v.setFormat(vf);
  }
}

}  // namespace

void AplicaBordas(QTextTable& tabela, int linha, int linhas, int coluna, int colunas, Bordas quais,
                  const Traco& traco) {
  // The start is clamped into the table, and each end stays between 1 and the table size. In a
  // 4-row table, linha 5 with linhas 0 gives linha 3 and fim_linha 4.
  linha = std::clamp(linha, 0, tabela.rows() - 1);
  coluna = std::clamp(coluna, 0, tabela.columns() - 1);
  int fim_linha = std::clamp(linha + std::max(1, linhas), 1, tabela.rows());
  int fim_coluna = std::clamp(coluna + std::max(1, colunas), 1, tabela.columns());
  // Whole merged cells only: widen until no cell crosses the range's edge.
  for (bool mudou = true; mudou;) {
    mudou = false;
    // Each pass reads the anchors of the current range, because growing the range to take in one
    // merged cell can reach another that crosses the new edge.
    for (const QTextTableCell& c : Ancoras(tabela, linha, fim_linha - linha, coluna, fim_coluna - coluna)) {
      const int l0 = std::min(linha, c.row()), c0 = std::min(coluna, c.column());
      const int l1 = std::max(fim_linha, c.row() + c.rowSpan()), c1 = std::max(fim_coluna, c.column() + c.columnSpan());
      if (l0 != linha || c0 != coluna || l1 != fim_linha || c1 != fim_coluna) {
        linha = l0, coluna = c0, fim_linha = l1, fim_coluna = c1;
        mudou = true;
      }
    }
  }

  // Opened before CelulasComBordas, so that the frame conversion and every side written undo as
  // one step.
  QTextCursor passo = tabela.firstCursorPosition();
  passo.beginEditBlock();
  CelulasComBordas(tabela);
  const Aresta pena{traco.largura, traco.estilo, QBrush(traco.cor)};
  for (const QTextTableCell& cell : Ancoras(tabela, linha, fim_linha - linha, coluna, fim_coluna - coluna)) {
    // These mark the sides that lie on the widened range's edge. For the top-left cell of a 2x2
    // range, left and top are outer and right and bottom are inner.
    const std::array<bool, 4> externo = {cell.column() == coluna, cell.row() == linha,
                                         cell.column() + cell.columnSpan() == fim_coluna,
                                         cell.row() + cell.rowSpan() == fim_linha};
    for (Lado lado : {kEsquerdo, kSuperior, kDireito, kInferior}) {
      bool poe = false;
      switch (quais) {
        case Bordas::kTodas:
        // kNenhuma reaches every side, as kTodas does, but writes the cleared Aresta.
        case Bordas::kNenhuma: poe = true; break;
        case Bordas::kExternas: poe = externo[lado]; break;
        case Bordas::kInternas: poe = !externo[lado]; break;
        // The single-side choices change only cells on that outer edge of the range.
        case Bordas::kEsquerda: poe = lado == kEsquerdo && externo[lado]; break;
        case Bordas::kSuperior: poe = lado == kSuperior && externo[lado]; break;
        case Bordas::kDireita: poe = lado == kDireito && externo[lado]; break;
        case Bordas::kInferior: poe = lado == kInferior && externo[lado]; break;
      }
      // Going through PoeLado also sets the matching line on neighbours outside the range.
      if (poe) PoeLado(tabela, tabela.cellAt(cell.row(), cell.column()), lado,
                       quais == Bordas::kNenhuma ? Aresta{} : pena);
    }
  }
  passo.endEditBlock();
}

bool AplicaBordas(const QTextCursor& onde, Bordas quais, const Traco& traco) {
  QTextTable* t = onde.currentTable();
  if (!t) return false;
  // A selection over several cells gives its own range; otherwise the range is the caret's cell
  // with its spans.
  if (onde.hasComplexSelection()) {
    int linha = 0, linhas = 0, coluna = 0, colunas = 0;
    onde.selectedTableCells(&linha, &linhas, &coluna, &colunas);
    AplicaBordas(*t, linha, linhas, coluna, colunas, quais, traco);
  } else {
    const QTextTableCell c = t->cellAt(onde);
    AplicaBordas(*t, c.row(), c.rowSpan(), c.column(), c.columnSpan(), quais, traco);
  }
  return true;
}

}  // namespace tav::qt
