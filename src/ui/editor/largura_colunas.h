// Column widths of the body's tables set with the mouse: a drag on the rule
// between two columns (in the text, or on the horizontal ruler's markers)
// moves that rule; the two columns share the width they had, neither
// narrower than kLarguraMinimaMm. The drop is one undo step, and the new
// widths reach the model when the body is collected.
//
// Everything goes through the table's column width constraints and the
// document layout's hitTest and bounding rects, so it holds on any layout
// of the body.
#pragma once

#include <optional>
#include <vector>

#include <QGraphicsItem>
#include <QPointF>

class QGraphicsLineItem;
class QTextDocument;
class QTextTable;

namespace tav::qt {

class VistaPaginas;

constexpr double kLarguraMinimaMm = 4;

// The x of each column edge of `tabela` in the body's device pixels, left
// to right (columns + 1 of them); empty when the table is not laid out.
std::vector<double> BordasDasColunas(const QTextTable& tabela);

// Moves the rule between column `coluna` and the next one to `x` (body
// device pixels), clamped so that neither gets narrower than the minimum
// at `escala` device pixels per layout pixel. The tables the same model
// table was split into change with it. One undo step; false when nothing
// changed.
bool MoveDivisa(QTextTable& tabela, int coluna, double x, double escala);

// The rule between two columns under `pos` (body device pixels), within
// `folga` device pixels.
struct Divisa {
  QTextTable* tabela = nullptr;
  int coluna = -1;  // the column left of the rule
  double x = 0;
  double topo = 0, base = 0;  // the table's extent
};
std::optional<Divisa> DivisaEm(QTextDocument& corpo, QPointF pos, double folga);

// Watches the view's text item: over a rule the pointer becomes a split
// cursor, a drag shows a guide and the drop moves the rule. The scene owns
// it.
class LarguraColunas : public QGraphicsItem {
 public:
  explicit LarguraColunas(VistaPaginas& vista);

  QRectF boundingRect() const override { return {}; }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

 protected:
  bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;

 private:
  // Tolerance around a rule: three screen pixels.
  double Folga() const;

  VistaPaginas& vista_;
  std::optional<Divisa> arrasto_;
  QGraphicsLineItem* guia_ = nullptr;
  bool cursor_posto_ = false;
};

}  // namespace tav::qt
