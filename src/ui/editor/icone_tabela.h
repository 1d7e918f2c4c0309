// The small icon at the top-left corner of the table holding the caret; a
// click on it selects all rows of that table.
#pragma once

#include <QGraphicsItem>

class QTextTable;

namespace tav::qt {

class VistaPaginas;

class IconeTabela : public QGraphicsItem {
 public:
  static constexpr double kLado = 11;  // scene pixels

  // Adds the icon to `view`'s scene; it follows the caret from then on.
  explicit IconeTabela(VistaPaginas* view);

  // Where the icon is for the caret's table; hidden when there is none.
  void Atualiza();
  QTextTable* tabela() const { return tabela_; }

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  VistaPaginas* view_;
  QTextTable* tabela_ = nullptr;
};

}  // namespace tav::qt
