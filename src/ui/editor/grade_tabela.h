// The table-size picker shown under the ribbon's table button: a grid of
// cells the mouse sweeps over, the size under it, a click inserts.
#pragma once

#include <functional>

#include <QWidget>

namespace tav::qt {

class GradeTabela : public QWidget {
 public:
  static constexpr int kLinhas = 8, kColunas = 10, kLado = 18;

  explicit GradeTabela(QWidget* parent = nullptr);

  // The size under the mouse (0 x 0: outside the grid).
  int linhas() const { return linhas_; }
  int colunas() const { return colunas_; }
  // The caption under the grid: "3 x 2 Tabela", or "Cancelar".
  QString Legenda() const;
  // The centre of cell (linha, coluna), 1-based, for the mouse.
  QPoint CentroDe(int linha, int coluna) const;

  std::function<void(int linhas, int colunas)> on_escolha;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Marca(const QPoint& p);

  int linhas_ = 0, colunas_ = 0;
};

}  // namespace tav::qt
