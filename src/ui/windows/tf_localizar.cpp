/*
 * A search dialog over stored documents. The filter widgets are copied into a FiltroBusca, and the
 * Localizar logic `logica_` runs the query and holds the type list, the result rows, the current
 * row and the sort. The grid is always rebuilt from `logica_.linhas()`. The grid's current row
 * flows back into `logica_.SetAtual`, except while `preenchendo_` is set during a refill.
 * Importing and viewing both act on `logica_.atual()`. Import hands the row to
 * `contexto_.importa`, and the dialog always closes with reject.
 */
#include "ui/windows/tf_localizar.h"

#include <cstdio>
#include <iterator>

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/fb/db_error.h"
#include "ui/windows/grade.h"
#include "ui/windows/tf_visualizacao.h"

namespace tav::windows {
namespace {

// The order here is both the grid's column order and the order of the cells written in
// PreencheGrade. A clicked header section is looked up here by index to pick the sort column.
constexpr Coluna kColunas[] = {Coluna::kAno, Coluna::kNumero, Coluna::kData, Coluna::kTitulo, Coluna::kEmenta};

// Enter in the words box runs the search; the key goes no further, so no
// button of the dialog takes it.
class EnterFilter : public QObject {
 public:
  EnterFilter(QObject* parent, std::function<void()> on_enter) : QObject(parent), on_enter_(std::move(on_enter)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        on_enter_();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> on_enter_;
};

QString Texto(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The short date of the locale: day/month/year.
QString Data(const fb::Value& v) {
  fb::Date d;
  if (v.kind() == fb::Value::Kind::kDate) {
    d = v.date();
  } else if (v.kind() == fb::Value::Kind::kTimestamp) {
    d = v.timestamp().date;
  } else {
    return Texto(v.AsString());
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
  return QString::fromLatin1(buf);
}

QPushButton* Botao(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

}  // namespace

// `logica_` receives `contexto_.sessao_empresa` after the context has been moved into the member.
// This works because `contexto_` is declared before `logica_`.
TFLocalizar::TFLocalizar(Ui& ui, fb::Connection& connection, LocalizarContexto contexto, QWidget* parent)
    : QDialog(parent), ui_(ui), connection_(connection), contexto_(std::move(contexto)),
      logica_(ui, connection, contexto_.sessao_empresa) {
  setObjectName("TFLocalizar");
  setWindowTitle("Localizar Documento...");

  auto* titulo = new QLabel("Importar de Documento Existente", this);
  titulo->setObjectName("Titulo");
  QFont fonte = titulo->font();
  fonte.setBold(true);
  fonte.setPointSizeF(fonte.pointSizeF() * 1.4);
  titulo->setFont(fonte);

  RzComboBox1_ = new QComboBox(this);
  RzComboBox1_->setObjectName("RzComboBox1");
  RzComboBox1_->setEditable(false);
  mk1_ = Edit(this, "mk1");
  mk2_ = Edit(this, "mk2");
  msk_ = Edit(this, "msk");
  msk_->installEventFilter(new EnterFilter(this, [this] { BitPesquisarClick(); }));
  auto* pesquisar = Botao(this, "BitPesquisar", "&Pesquisar");

  auto* filtros = new QGridLayout;
  filtros->addWidget(new QLabel("Selecione o Tipo de Documento:", this), 0, 0);
  filtros->addWidget(RzComboBox1_, 1, 0);
  filtros->addWidget(new QLabel("Exercicio:", this), 0, 1);
  filtros->addWidget(mk1_, 1, 1);
  filtros->addWidget(new QLabel("Número:", this), 0, 2);
  filtros->addWidget(mk2_, 1, 2);
  filtros->addWidget(new QLabel("Ementa/1° Paragrafo:", this), 2, 0, 1, 3);
  filtros->addWidget(msk_, 3, 0, 1, 3);
  filtros->addWidget(pesquisar, 3, 3);
  filtros->setColumnStretch(0, 3);
  filtros->setColumnStretch(1, 1);
  filtros->setColumnStretch(2, 1);

  QStringList titulos;
  for (Coluna c : kColunas) titulos << Texto(TituloColuna(c));
  DBGrid1_ = NovaGrade(this, titulos, CorFundoLinha);
  DBGrid1_->setObjectName("DBGrid1");
  // Clickable headers drive the sort handled below.
  DBGrid1_->horizontalHeader()->setSectionsClickable(true);

  auto* importar = Botao(this, "btnok", "Importar DOC");
  auto* ver = Botao(this, "BitAbrirDoc", "&Ver Docum.");
  auto* sair = Botao(this, "btncancel", "&Sair");
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(importar);
  botoes->addWidget(ver);
  botoes->addStretch(1);
  botoes->addWidget(sair);

  RzStatusBar1_ = new QLabel(this);
  RzStatusBar1_->setObjectName("RzStatusBar1");
  RzStatusBar1_->setFrameShape(QFrame::Panel);
  RzStatusBar1_->setFrameShadow(QFrame::Sunken);

  auto* box = new QVBoxLayout(this);
  box->addWidget(titulo);
  box->addLayout(filtros);
  box->addWidget(DBGrid1_, 1);
  box->addLayout(botoes);
  box->addWidget(RzStatusBar1_);
  resize(820, 560);

  connect(pesquisar, &QPushButton::clicked, this, [this] { BitPesquisarClick(); });
  connect(importar, &QPushButton::clicked, this, [this] { btnokClick(); });
  connect(ver, &QPushButton::clicked, this, [this] { BitAbrirDocClick(); });
  connect(sair, &QPushButton::clicked, this, [this] { reject(); });
  // A double-click on a row does the same as "Importar DOC", including closing the window.
  connect(DBGrid1_, &QTableWidget::doubleClicked, this, [this](const QModelIndex&) { btnokClick(); });
  connect(DBGrid1_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    // A refill resets the rows and fires this signal. The guard keeps those calls from overwriting
    // the logic's current row. Row −1, which means no current cell, is ignored.
    if (!preenchendo_ && row >= 0) logica_.SetAtual(row);
  });
  connect(DBGrid1_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    // A section outside kColunas is ignored. Otherwise the logic changes the sort for that column
    // and the grid is rebuilt in the new order.
    if (section < 0 || section >= static_cast<int>(std::size(kColunas))) return;
    logica_.ClicaTitulo(kColunas[section]);
    PreencheGrade();
  });
}

void TFLocalizar::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Types are loaded only on the first show, so hiding and showing the dialog again keeps the
  // user's choice.
  if (mostrado_) return;
  mostrado_ = true;
  FormShow();
}

void TFLocalizar::FormShow() {
  RzComboBox1_->clear();
  int atual = 0;
  try {
    // The returned index picks the type to select. If the read fails, index 0 is kept and the
    // combo lists whatever `tipos()` still holds.
    atual = logica_.CarregaTipos(contexto_.sessao_tipo);
  } catch (const fb::DbError& e) {
    ui_.Error(e.what());
  }
  for (const TipoDocumento& t : logica_.tipos()) RzComboBox1_->addItem(Texto(t.titulo), Texto(t.valor));
  RzComboBox1_->setCurrentIndex(atual);
}

void TFLocalizar::BitPesquisarClick() {
  FiltroBusca f;
  f.tipo_texto = RzComboBox1_->currentText().toStdString();
  f.tipo_valor = RzComboBox1_->currentData().toString().toStdString();
  f.exercicio = mk1_->text().toStdString();
  f.numero = mk2_->text().toStdString();
  f.palavras = msk_->text().toStdString();
  // A stopping message sends the focus back to the type list.
  if (!MontaBusca(f, contexto_.sessao_empresa).consulta) {
    logica_.Pesquisar(f);
    RzComboBox1_->setFocus();
    return;
  }
  if (!logica_.Pesquisar(f)) return;  // refused: the previous result stays
  PreencheGrade();
  RzStatusBar1_->setText(Texto(logica_.Registros()));
}

void TFLocalizar::PreencheGrade() {
  // The flag stays set while rows and cells are created, and is cleared before SelecionaLinha.
  // That way the final selection reaches the logic again through the guarded handler.
  preenchendo_ = true;
  const auto& linhas = logica_.linhas();
  DBGrid1_->clearContents();
  DBGrid1_->setRowCount(static_cast<int>(linhas.size()));
  for (int r = 0; r < static_cast<int>(linhas.size()); ++r) {
    const DocumentoEncontrado& d = linhas[r];
    const QString celulas[] = {Texto(d.ano), QString::number(d.numero), Data(d.data), Texto(d.titulo),
                               Texto(d.ementa)};
    for (int c = 0; c < static_cast<int>(std::size(celulas)); ++c) {
      auto* item = new QTableWidgetItem(celulas[c]);
      // Column 1 is the number, so it is right-aligned like the figures it holds.
      if (c == 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      DBGrid1_->setItem(r, c, item);
    }
  }
  preenchendo_ = false;
  AjustaColunas(*DBGrid1_);
  SelecionaLinha(*DBGrid1_, logica_.atual());
}

void TFLocalizar::btnokClick() {
  const auto& linhas = logica_.linhas();
  // With no rows or no import callback, the button only closes the window. A database error during
  // the import is shown, and the window closes anyway.
  if (!linhas.empty() && contexto_.importa) {
    try {
      contexto_.importa(linhas.at(logica_.atual()));
    } catch (const fb::DbError& e) {
      ui_.Error(e.what());
    }
  }
  reject();
}

void TFLocalizar::BitAbrirDocClick() {
  // The view opens only when the logic allows it for the current row.
  if (!logica_.PodeVisualizar()) return;
  const DocumentoEncontrado& d = logica_.linhas().at(logica_.atual());
  TFVisualizacao janela(ui_, connection_, contexto_.empresa_atual, this);
  janela.ABRIR_COMO = "VISUALIZAR";
  // Type and number are passed as decimal text, for example 123 becomes "123", because
  // TFVisualizacao parses them back into integers. The year is passed as it is stored.
  janela.NUMERO_VIS = std::to_string(d.numero);
  janela.ANO_VIS = d.ano;
  janela.TIPO_VIS = std::to_string(d.tipo);
  // The preview opens in a normal window state rather than maximized.
  janela.setWindowState(Qt::WindowNoState);
  if (contexto_.mostra_modal) {
    contexto_.mostra_modal(janela);
  } else {
    janela.exec();
  }
}

}  // namespace tav::windows
