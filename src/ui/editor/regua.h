// The rulers of the paginated view: the horizontal one over the view shows
// the sheet, its left and right margins and the indents of the caret's
// paragraph; the vertical one beside the view shows the caret's sheet with
// its top and bottom margins. Both count from the margin in the chosen unit
// and follow the view's zoom and scrolling.
#pragma once

#include <vector>

#include <QString>
#include <QWidget>

#include "ui/editor/unidades.h"

namespace tav::qt {

class VistaPaginas;

class Regua : public QWidget {
 public:
  Regua(Qt::Orientation orientation, VistaPaginas& editor, QWidget* parent = nullptr);

  Qt::Orientation orientacao() const { return orientacao_; }
  Unidade unidade() const { return unidade_; }
  void SetUnidade(Unidade u);

  // Where things lie along the ruler, in the ruler's own pixels: the sheet's
  // edges, the text area between the margins, and (horizontal ruler) the
  // caret paragraph's left, first-line and right indents. The vertical ruler
// measures the caret's sheet, or the sheet in view when the caret's is not.
  struct Geometria {
    double folha_inicio = 0, folha_fim = 0;
    double texto_inicio = 0, texto_fim = 0;
    double recuo_esquerdo = 0, recuo_primeira = 0, recuo_direito = 0;
    // (Horizontal ruler) the column edges of the table at the caret, left
    // to right; those between two columns can be dragged.
    std::vector<double> colunas;
  };
  Geometria Calcula() const;

  // The labels drawn: position along the ruler and text.
  struct Rotulo {
    double posicao;
    QString texto;
  };
  std::vector<Rotulo> Rotulos() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Ruler pixels from and to the body's device pixels (horizontal ruler).
  double DoCorpo(double x) const;
  double ParaCorpo(double x) const;
  // The inner column edge near ruler position `x` (-1: none); its index
  // in Geometria::colunas.
  int ColunaEm(double x) const;

  // Pixels of the ruler per millimetre of the page.
  double Escala() const;

  Qt::Orientation orientacao_;
  VistaPaginas& editor_;
  Unidade unidade_ = Unidade::kMm;
  int arrasto_ = -1;  // the column edge being dragged
  double arrasto_x_ = 0;
};

}  // namespace tav::qt
