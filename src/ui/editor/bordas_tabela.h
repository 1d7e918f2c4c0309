// The border commands of the ribbon's table page: which edges of the chosen
// cells get the pen, as a word processor's border menu has them.
#pragma once

#include <QColor>
#include <QTextFrameFormat>

class QTextCursor;
class QTextTable;

namespace tav::qt {

enum class Bordas { kTodas, kExternas, kInternas, kNenhuma, kSuperior, kInferior, kEsquerda, kDireita };

// The pen new borders are drawn with.
struct Traco {
  double largura = 1;  // layout pixels
  QColor cor = Qt::black;
  QTextFrameFormat::BorderStyle estilo = QTextFrameFormat::BorderStyle_Solid;
};

// Sets the edges `quais` names of the cells in rows [linha, linha + linhas)
// and columns [coluna, coluna + colunas) (widened to whole merged cells),
// and the facing edges of their neighbours, which draw the same line. The
// table's own frame and grid become its cells' borders first, so that every
// edge is held by the cells alone. One undo step.
void AplicaBordas(QTextTable& tabela, int linha, int linhas, int coluna, int colunas, Bordas quais,
                  const Traco& traco);

// The same for the cells the caret or the selection is in; false outside tables.
bool AplicaBordas(const QTextCursor& onde, Bordas quais, const Traco& traco);

}  // namespace tav::qt
