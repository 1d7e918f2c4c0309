// The read-only grids of the windows: whole rows selected, one row current,
// rows painted in the suite's two greens with black text, the current row
// in a selection colour of each window's own.
#pragma once

#include <functional>

#include <QStyledItemDelegate>
#include <QTableWidget>

#include "windows/localizar.h"

namespace tav::windows {

// Background of a cell by record number (1-based) and draw state.
using CoresGrade = std::function<Rgb(int record_number, bool selected, bool focused)>;

class GradeDelegate : public QStyledItemDelegate {
 public:
  GradeDelegate(CoresGrade cores, QObject* parent) : QStyledItemDelegate(parent), cores_(std::move(cores)) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  CoresGrade cores_;
};

// A table set up as the windows' grid, with these column titles.
QTableWidget* NovaGrade(QWidget* parent, const QStringList& titulos, CoresGrade cores);

// Fits every column but the last (which takes the rest) to its contents.
void AjustaColunas(QTableWidget& grade);

// Selects row `row` of `grade` as the current one (nothing when out of range).
void SelecionaLinha(QTableWidget& grade, int row);

}  // namespace tav::windows
