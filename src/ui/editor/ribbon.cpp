// The ribbon of the main window: the table of its pages and groups, and the
// builder that turns the table into the tab pages. The commands themselves
// are written one file per area (ribbon_texto.cpp, ribbon_paragrafo.cpp,
// ribbon_arquivo.cpp, ribbon_pagina.cpp, ribbon_exibir.cpp,
// ribbon_tabela.cpp, ribbon_revisao.cpp).
#include "ui/editor/ribbon.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"
#include "ui/editor/ribbon_internal.h"

namespace tav::qt {

namespace ribbon {

QString Texto::Em(const QString& idioma) const {
  if (en && idioma == QLatin1String("en")) return QString::fromUtf8(en);
  if (es && idioma == QLatin1String("es")) return QString::fromUtf8(es);
  return QString::fromUtf8(pt);
}

void BotoesOkCancelar(QDialog& dlg, QFormLayout* form) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  form->addRow(box);
}

QIcon Amostra(const QColor& cor) {
  QPixmap p(16, 16);
  p.fill(cor);
  QPainter painter(&p);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(p.rect().adjusted(0, 0, -1, -1));
  return QIcon(p);
}

namespace {

// The tools of a ribbon group, two to a column. A child of the group.
class Barra : public QObject {
 public:
  explicit Barra(QWidget* group) : QObject(group), group_(group), grid_(new QGridLayout) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(2);
    grid_->setVerticalSpacing(1);
  }
  QGridLayout* grid() const { return grid_; }
  void addAction(QAction* action) {
    auto* b = new QToolButton(group_);
    b->setDefaultAction(action);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Place(b);
  }
  void addWidget(QWidget* widget) { Place(widget); }

 private:
  void Place(QWidget* w) {
    grid_->addWidget(w, count_ % 2, count_ / 2);
    ++count_;
  }
  QWidget* group_;
  QGridLayout* grid_;
  int count_ = 0;
};

// The window's action of a command: its shortcut works anywhere in the
// window, and its hint shows in the status bar.
QAction* NovaAcao(QWidget& janela, const Comando& c) {
  const QString text = QString::fromUtf8(c.texto.pt);
  auto* a = new QAction(text, &janela);
  a->setObjectName(c.nome);
  if (!c.atalho.isEmpty()) {
    a->setShortcut(c.atalho);
    a->setShortcutContext(Qt::WindowShortcut);
  }
  a->setStatusTip(c.dica.isEmpty() ? text.split(QChar(u'\n')).front().remove(QChar(u'&')) : c.dica);
  QObject::connect(a, &QAction::triggered, &janela, [run = c.executa] {
    if (run) run();
  });
  janela.addAction(a);
  if (!c.icone.isNull()) a->setIcon(c.icone);
  if (c.marcavel) {
    a->setCheckable(true);
    a->setChecked(c.marcado);
  }
  if (c.desativado) a->setEnabled(false);
  if (c.ajusta) c.ajusta(*a);
  return a;
}

class Construtor {
 public:
  Construtor(QTabWidget& abas, QWidget& janela) : abas_(abas), janela_(janela) {}

  void MontaPagina(const ribbon::Pagina& p) {
    auto* page = new QWidget(&abas_);
    page->setObjectName(p.nome);
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(2, 2, 2, 2);
    h->setSpacing(2);
    const int aba = abas_.addTab(page, QString::fromUtf8(p.legenda.pt));
    if (p.legenda.Traduzido()) legendas_.push_back({.texto = p.legenda, .aba = aba});
    for (const ribbon::Grupo& g : p.grupos) MontaGrupo(page, g);
    h->addStretch(1);
  }

  std::vector<Legenda> legendas() { return std::move(legendas_); }

 private:
  // A group: its tools over its caption, and a line after it.
  void MontaGrupo(QWidget* page, const ribbon::Grupo& grupo) {
    auto* g = new QWidget(page);
    g->setObjectName(grupo.nome);
    auto* v = new QVBoxLayout(g);
    v->setContentsMargins(4, 2, 4, 0);
    v->setSpacing(0);
    auto* bar = new Barra(g);
    auto* label = new QLabel(QString::fromUtf8(grupo.legenda.pt), g);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #555;"));
    v->addLayout(bar->grid(), 1);
    v->addWidget(label);
    page->layout()->addWidget(g);
    auto* sep = new QFrame(page);
    sep->setFrameShape(QFrame::VLine);
    sep->setFrameShadow(QFrame::Sunken);
    page->layout()->addWidget(sep);
    if (grupo.legenda.Traduzido()) legendas_.push_back({.texto = grupo.legenda, .rotulo = label});
    for (const Comando& c : grupo.comandos) {
      if (c.widget) {
        bar->addWidget(c.widget(g));
      } else if (!c.menu.empty()) {
        bar->addWidget(BotaoDeMenu(g, c));
      } else if (c.repetido) {
        if (auto* a = janela_.findChild<QAction*>(c.nome)) bar->addAction(a);
      } else {
        bar->addAction(Acao(c));
      }
    }
  }

  QAction* Acao(const Comando& c) {
    QAction* a = NovaAcao(janela_, c);
    if (c.texto.Traduzido()) legendas_.push_back({.texto = c.texto, .acao = a});
    return a;
  }

  // The button "btnX" that opens the menu "mnuX" of the command's items.
  QToolButton* BotaoDeMenu(QWidget* group, const Comando& c) {
    auto* menu = new QMenu(&janela_);
    menu->setObjectName(QString(c.nome).replace(QStringLiteral("btn"), QStringLiteral("mnu")));
    for (const Comando& item : c.menu) {
      if (item.nome.isEmpty()) menu->addSeparator();
      else if (item.no_menu) item.no_menu(*menu);
      else menu->addAction(Acao(item));
    }
    auto* b = new QToolButton(group);
    b->setObjectName(c.nome);
    b->setText(QString::fromUtf8(c.texto.pt));
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (c.texto.Traduzido()) legendas_.push_back({.texto = c.texto, .botao = b});
    return b;
  }

  QTabWidget& abas_;
  QWidget& janela_;
  std::vector<Legenda> legendas_;
};

}  // namespace

std::vector<Legenda> Monta(QTabWidget& abas, QWidget& janela, const std::vector<Pagina>& paginas) {
  Construtor construtor(abas, janela);
  for (const Pagina& p : paginas) construtor.MontaPagina(p);
  return construtor.legendas();
}

}  // namespace ribbon

ComandosRibbon::ComandosRibbon(JanelaRibbon& janela) : j_(janela), ed_(janela.vista()) {}

ComandosRibbon::~ComandosRibbon() = default;

std::vector<ribbon::Pagina> ComandosRibbon::Paginas() {
  return {
      {"PaginaInicial",
       {"Página Inicial"},
       {AreaDeTransferencia(), Fonte(), Paragrafo(), Lista(), Edicao(), Imprimir(), Opcoes(), Revisao()}},
      {"PaginaAvancado",
       {"Avançado", "Advanced", "Avanzado"},
       {Inserir(), Fundo(), ConfigurarPagina(), NotasDeRodape()}},
      {"PaginaExibir",
       {"Exibir", "View", "Vista"},
       {ModosDeExibicao(), Zoom(), OpcoesDeExibicao(), Visualizar(), Cabecalho()}},
      {"PaginaTabela",
       {"Tabela", "Table", "Tabla"},
       {TabelaInserir(), TabelaExcluir(), TabelaBordas(), TabelaOperacoes()}},
      {"PaginaParametros", {"Parâmetros"}, {Dicionario()}},
  };
}

void ComandosRibbon::Monta(QTabWidget& abas) {
  legendas_ = ribbon::Monta(abas, j_, Paginas());
  ed_.on_nota = [this](int indice) { DialogoNota(ed_.TipoDaNota(indice), indice); };
  abas.setFixedHeight(abas.sizeHint().height());
}

}  // namespace tav::qt
