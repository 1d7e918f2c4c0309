/*
 * A type picker. On its first show, the PDocumento logic loads the `cdsListPar` dataset and each
 * record is copied into a grid row. Moving the grid's current row calls `logica_.Seleciona`,
 * except during that fill. Escolhe shows the picker modally and, after OK, reads the chosen code
 * from the logic.
 */
#include "ui/windows/tf_pdocumento.h"

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/fb/db_error.h"
#include "ui/windows/grade.h"

namespace tav::windows {
namespace {

QString Texto(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

TFPDocumento::TFPDocumento(Ui& ui, fb::Connection& connection, QWidget* parent)
    : QDialog(parent), ui_(ui), logica_(connection) {
  setObjectName("TFPDocumento");
  setWindowTitle("Selecionar Documento ...");

  auto* titulo = new QLabel("Lista de Documentos", this);
  titulo->setObjectName("Titulo");
  QFont fonte = titulo->font();
  fonte.setBold(true);
  fonte.setPointSizeF(fonte.pointSizeF() * 1.4);
  titulo->setFont(fonte);

  QStringList titulos;
  // kColunasTipos gives each grid column both its header and its dataset field.
  for (const ColunaTipo& c : kColunasTipos) titulos << Texto(c.titulo);
  DBGrid1_ = NovaGrade(this, titulos, CorFundoLinhaTipos);
  DBGrid1_->setObjectName("DBGrid1");

  auto* ok = new QPushButton("O&k", this);
  ok->setObjectName("BitOk");
  auto* cancela = new QPushButton("&Cancela", this);
  cancela->setObjectName("BitCancela");
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(ok);
  botoes->addWidget(cancela);

  auto* box = new QVBoxLayout(this);
  box->addWidget(titulo);
  box->addWidget(DBGrid1_, 1);
  box->addLayout(botoes);
  resize(520, 400);

  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancela, &QPushButton::clicked, this, [this] { reject(); });
  // A double-click on a type is a click on OK.
  connect(DBGrid1_, &QTableWidget::doubleClicked, ok, &QPushButton::click);
  connect(DBGrid1_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    // While the grid is being filled, row changes are not passed to the logic. Row −1, which means
    // no current cell, is ignored.
    if (!preenchendo_ && row >= 0) logica_.Seleciona(row);
  });
}

void TFPDocumento::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (mostrado_) return;
  mostrado_ = true;
  // Centred on the screen, not on the opener.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
  FormShow();
}

void TFPDocumento::FormShow() {
  // The grid is emptied before loading. If the load fails, the grid stays empty, the flag is
  // cleared and the error is shown.
  preenchendo_ = true;
  DBGrid1_->clearContents();
  DBGrid1_->setRowCount(0);
  try {
    logica_.FormShow();
  } catch (const fb::DbError& e) {
    preenchendo_ = false;
    ui_.Error(e.what());
    return;
  }
  data::Dataset& ds = logica_.cdsListPar();
  DBGrid1_->setRowCount(ds.RecordCount());
  for (int r = 0; r < ds.RecordCount(); ++r) {
    // Dataset positions here start at 1, so grid row 0 reads record 1. A column whose field is
    // missing from the dataset gets an empty cell.
    ds.MoveTo(r + 1);
    for (int c = 0; c < static_cast<int>(std::size(kColunasTipos)); ++c) {
      const int i = ds.FieldIndex(kColunasTipos[c].campo);
      const QString texto = i < 0 ? QString() : Texto(ds.Get(kColunasTipos[c].campo).AsString());
      auto* item = new QTableWidgetItem(texto);
      if (c == 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      DBGrid1_->setItem(r, c, item);
    }
  }
  // The dataset cursor goes back to the first record, matching grid row 0, which is selected
  // below.
  ds.First();
  preenchendo_ = false;
  AjustaColunas(*DBGrid1_);
  SelecionaLinha(*DBGrid1_, 0);
}

std::optional<int> TFPDocumento::Escolhe(Ui& ui, fb::Connection& connection, QWidget* parent) {
  TFPDocumento janela(ui, connection, parent);
  // Cancel or closing the window gives nullopt. Otherwise the result is whatever CodigoAtual
  // returns for the logic's current record.
  if (janela.exec() != QDialog::Accepted) return std::nullopt;
  return janela.logica().CodigoAtual();
}

}  // namespace tav::windows
