/*
 * Builds the windows' read-only grids on QTableWidget and paints their cells through
 * GradeDelegate. The delegate asks the CoresGrade callback for each cell's background from its
 * 1-based row number and its selected and focused state, then lets the widget's style draw only
 * the text, in black. NovaGrade sets a table up for single whole-row selection with no editing,
 * hidden row headers and the last column stretched. AjustaColunas and SelecionaLinha act on such a
 * table afterwards.
 */
#include "ui/windows/grade.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

namespace tav::windows {

void GradeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const bool selected = opt.state.testFlag(QStyle::State_Selected);
  const bool focused = opt.state.testFlag(QStyle::State_HasFocus);
  // Model rows are 0-based and the callback takes record numbers, so row 0 is asked for as record
  // 1.
  const Rgb c = cores_(index.row() + 1, selected, focused);
  painter->fillRect(opt.rect, QColor(c.r, c.g, c.b));
  // The style only draws the text: the colours are the grid's own.
  opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
  opt.backgroundBrush = Qt::NoBrush;
  opt.palette.setColor(QPalette::Text, Qt::black);
  opt.palette.setColor(QPalette::HighlightedText, Qt::black);
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

QTableWidget* NovaGrade(QWidget* parent, const QStringList& titulos, CoresGrade cores) {
  auto* grade = new QTableWidget(0, static_cast<int>(titulos.size()), parent);
  grade->setHorizontalHeaderLabels(titulos);
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade->setSelectionMode(QAbstractItemView::SingleSelection);
  grade->setAlternatingRowColors(false);
  grade->setSortingEnabled(false);
  grade->setWordWrap(false);
  grade->verticalHeader()->setVisible(false);
  grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
  grade->horizontalHeader()->setHighlightSections(false);
  grade->horizontalHeader()->setStretchLastSection(true);
  grade->setItemDelegate(new GradeDelegate(std::move(cores), grade));
  return grade;
}

void AjustaColunas(QTableWidget& grade) {
  // The test c + 1 < count stops before the last column, which the stretched header sizes; with
  // one column or none, nothing is resized.
  for (int c = 0; c + 1 < grade.columnCount(); ++c) grade.resizeColumnToContents(c);
}

void SelecionaLinha(QTableWidget& grade, int row) {
  if (row < 0 || row >= grade.rowCount()) return;
  grade.setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace tav::windows
