// The ribbon of the main window: the table of its pages and groups, and the
// builder that turns the table into the tab pages. The commands themselves
// are written one file per area (ribbon_texto.cpp, ribbon_paragrafo.cpp,
// ribbon_arquivo.cpp, ribbon_pagina.cpp, ribbon_exibir.cpp,
// ribbon_tabela.cpp, ribbon_revisao.cpp).
#include "ui/editor/ribbon.h"

#include <algorithm>
#include <string>

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "ui/editor/icones.h"
#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"
#include "ui/editor/ribbon_internal.h"
#include "render/format_properties.h"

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

// Icons drawn small beside a caption, or large over it.
constexpr int kIconePequeno = 16;
constexpr int kIconeGrande = 32;

// A caption that is a symbol ("N", "x²", "A+") says less than its picture:
// such a button shows the picture alone, the caption as its tip.
bool LegendaCurta(const QString& texto) { return QString(texto).remove(QChar(u'&')).size() <= 3; }

// Styles a ribbon button for its picture: large over the caption, small
// beside it, or the caption alone.
void EstiloDoBotao(QToolButton* b, const QIcon& icone, bool grande, const QString& texto) {
  b->setAutoRaise(true);
  if (icone.isNull()) {
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return;
  }
  b->setIcon(icone);
  if (grande) {
    b->setIconSize(QSize(kIconeGrande, kIconeGrande));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  } else {
    b->setIconSize(QSize(kIconePequeno, kIconePequeno));
    const bool legenda = !LegendaCurta(texto);
    b->setToolButtonStyle(legenda ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    // Shown beside the picture while the page has room for it.
    b->setProperty("legenda", legenda);
  }
}

// The tools of a ribbon group, two to a column; a large one takes a whole
// column. A child of the group.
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
    const IconeComando icone = IconeDoComando(action->objectName());
    EstiloDoBotao(b, icone.icone, icone.grande, action->text());
    if (icone.grande) PlaceLarge(b);
    else Place(b);
  }
  void addWidget(QWidget* widget, bool grande = false) {
    if (grande) PlaceLarge(widget);
    else Place(widget);
  }
  // Where the last widget went.
  int row() const { return row_; }
  int column() const { return column_; }
  int rowSpan() const { return span_; }

 private:
  void Place(QWidget* w) {
    row_ = count_ % 2;
    column_ = count_ / 2;
    span_ = 1;
    grid_->addWidget(w, row_, column_);
    ++count_;
  }
  void PlaceLarge(QWidget* w) {
    if (count_ % 2) ++count_;
    row_ = 0;
    column_ = count_ / 2;
    span_ = 2;
    grid_->addWidget(w, 0, column_, 2, 1);
    count_ += 2;
  }
  QWidget* group_;
  QGridLayout* grid_;
  int count_ = 0;
  int row_ = 0, column_ = 0, span_ = 1;
};

// A widget of a group (a list, a check box) lent to the group's menu while
// the group is collapsed, and given back to its place when it opens again.
class WidgetEmprestado : public QWidgetAction {
 public:
  WidgetEmprestado(QWidget* w, QWidget* grupo, QGridLayout* grid, int row, int column, int span, QObject* parent)
      : QWidgetAction(parent), w_(w), grupo_(grupo), grid_(grid), row_(row), column_(column), span_(span) {
    setObjectName(w->objectName());
  }

 protected:
  QWidget* createWidget(QWidget* parent) override {
    if (!w_ || emprestado_) return nullptr;
    emprestado_ = true;
    w_->setParent(parent);
    return w_;
  }
  void deleteWidget(QWidget* w) override {
    if (w != w_) return;
    emprestado_ = false;
    if (!grupo_) {
      // The group went first (the window is closing): nowhere to go back.
      delete w;
      return;
    }
    w->setParent(grupo_);
    grid_->addWidget(w, row_, column_, span_, 1);
    w->show();
  }

 private:
  QPointer<QWidget> w_;
  QPointer<QWidget> grupo_;
  QGridLayout* grid_;
  int row_, column_, span_;
  bool emprestado_ = false;
};

// Groups that collapse only after every other group of their page: the
// commands used most.
constexpr const char* kRecolhemPorUltimo[] = {"grpClipboard", "grpFont", "grpOpcoes"};

// How much of a group shows.
enum class Forma { kAberta, kCompacta, kRecolhida };

// A page of the ribbon: its groups side by side. When the page is narrower
// than all its groups, they give way one by one, from the right and the
// least used first, as word processors do: first their small buttons drop
// their captions (the caption stays as the tip), then, still short of room,
// each group collapses into a button with the group's caption that opens
// its commands as a menu.
class PaginaRibbon : public QWidget {
 public:
  struct GrupoMontado {
    QWidget* cheio = nullptr;
    QGridLayout* grade = nullptr;
    QLabel* rotulo = nullptr;
    QToolButton* recolhido = nullptr;
    QMenu* menu = nullptr;
    std::vector<WidgetEmprestado*> widgets;
    int prioridade = 0;  // lower gives way first
    Forma forma = Forma::kAberta;
    // The open width measured while the group's widgets were in it.
    int largura_aberta = 0;
  };

  explicit PaginaRibbon(QWidget* parent) : QWidget(parent), h_(new QHBoxLayout(this)) {
    h_->setContentsMargins(2, 2, 2, 2);
    h_->setSpacing(2);
    // The page decides which groups show; its size limits are its own.
    h_->setSizeConstraint(QLayout::SetNoConstraint);
  }
  QHBoxLayout* layout_() const { return h_; }
  void Adiciona(GrupoMontado g) { grupos_.push_back(std::move(g)); }
  void Fim() {
    h_->addStretch(1);
    for (size_t i = 0; i < grupos_.size(); ++i) {
      const std::string nome = grupos_[i].cheio->objectName().toStdString();
      const bool ultimo = std::find_if(std::begin(kRecolhemPorUltimo), std::end(kRecolhemPorUltimo),
                                       [&](const char* n) { return nome == n; }) != std::end(kRecolhemPorUltimo);
      grupos_[i].prioridade = static_cast<int>(grupos_.size() - i) + (ultimo ? 1000 : 0);
    }
    Distribui();
  }

  // Every group collapsed: the narrowest the page can be.
  QSize minimumSizeHint() const override {
    int w = Fixo();
    for (const GrupoMontado& g : grupos_) w += g.recolhido->sizeHint().width();
    return {w, Altura()};
  }
  QSize sizeHint() const override {
    int w = Fixo();
    for (const GrupoMontado& g : grupos_) w += Largura(g, Forma::kAberta);
    return {w, Altura()};
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    Distribui();
  }
  bool event(QEvent* e) override {
    // Captions of another language change the groups' widths.
    if (e->type() == QEvent::LayoutRequest && !distribuindo_) Distribui();
    return QWidget::event(e);
  }

 private:
  int Altura() const {
    int h = 0;
    for (const GrupoMontado& g : grupos_) h = std::max({h, g.cheio->sizeHint().height(), g.recolhido->sizeHint().height()});
    return h + 4;
  }
  // Margins, separators and spacing: what no group can give back.
  int Fixo() const {
    const int n = static_cast<int>(grupos_.size());
    const int sep = n > 0 ? h_->itemAt(2)->sizeHint().width() : 0;
    return 4 + n * sep + 2 * h_->spacing() * n;
  }

  // A small button with a picture and a caption, which the compact form
  // shows as the picture alone.
  static bool Compactavel(const QWidget* w) {
    const auto* b = qobject_cast<const QToolButton*>(w);
    return b && !b->icon().isNull() && b->iconSize().width() == kIconePequeno &&
           b->property("legenda").toBool();
  }
  // Measured on a button of the same picture and caption outside the
  // page, once per caption: the page measures at every resize.
  int LarguraCompacta(const QToolButton* b) const { return Mede(b, false); }
  int LarguraComLegenda(const QToolButton* b) const { return Mede(b, true); }
  int Mede(const QToolButton* b, bool legenda) const {
    const QString chave = legenda ? b->text() : QString();
    if (auto it = medidas_.find(chave); it != medidas_.end()) return it.value();
    QToolButton medida;
    medida.setIcon(b->icon());
    medida.setIconSize(b->iconSize());
    medida.setAutoRaise(true);
    if (legenda) medida.setText(b->text());
    medida.setToolButtonStyle(legenda ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    const int largura = medida.sizeHint().width();
    medidas_.insert(chave, largura);
    return largura;
  }

  // The group's width in `forma`, from its columns of tools and its caption.
  int Largura(const GrupoMontado& g, Forma forma) const {
    if (forma == Forma::kRecolhida) return g.recolhido->sizeHint().width();
    if (g.forma == Forma::kRecolhida && !g.widgets.empty()) return g.largura_aberta;
    int grade = 0;
    int colunas = 0;
    for (int c = 0; c < g.grade->columnCount(); ++c) {
      int coluna = 0;
      for (int r = 0; r < g.grade->rowCount(); ++r) {
        QLayoutItem* item = g.grade->itemAtPosition(r, c);
        if (!item || !item->widget()) continue;
        QWidget* w = item->widget();
        int largura = item->sizeHint().width();
        if (Compactavel(w)) {
          const auto* b = static_cast<const QToolButton*>(w);
          largura = forma == Forma::kCompacta ? LarguraCompacta(b) : LarguraComLegenda(b);
        }
        coluna = std::max(coluna, largura);
      }
      if (coluna > 0) {
        grade += coluna;
        ++colunas;
      }
    }
    grade += std::max(0, colunas - 1) * g.grade->horizontalSpacing();
    const QMargins m = g.cheio->layout()->contentsMargins();
    return std::max(grade, g.rotulo->sizeHint().width()) + m.left() + m.right();
  }

  void Distribui() {
    if (grupos_.empty() || distribuindo_) return;
    distribuindo_ = true;
    for (GrupoMontado& g : grupos_)
      if (g.forma != Forma::kRecolhida || g.widgets.empty()) g.largura_aberta = Largura(g, Forma::kAberta);
    std::vector<size_t> ordem(grupos_.size());
    for (size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
    std::stable_sort(ordem.begin(), ordem.end(),
                     [this](size_t a, size_t b) { return grupos_[a].prioridade < grupos_[b].prioridade; });
    std::vector<Forma> formas(grupos_.size(), Forma::kAberta);
    int total = Fixo();
    for (const GrupoMontado& g : grupos_) total += g.largura_aberta;
    // Captions go first, group by group; then whole groups.
    for (Forma passo : {Forma::kCompacta, Forma::kRecolhida}) {
      for (size_t i : ordem) {
        if (total <= width()) break;
        const int antes = formas[i] == Forma::kAberta ? grupos_[i].largura_aberta : Largura(grupos_[i], formas[i]);
        const int depois = Largura(grupos_[i], passo);
        if (depois >= antes) continue;
        formas[i] = passo;
        total -= antes - depois;
      }
    }
    // A group collapsed late may have freed more than was missing: the
    // most used get back what still fits.
    auto largura = [this](size_t i, Forma f) {
      return f == Forma::kAberta ? grupos_[i].largura_aberta : Largura(grupos_[i], f);
    };
    for (auto it = ordem.rbegin(); it != ordem.rend(); ++it) {
      const size_t i = *it;
      for (Forma maior : {Forma::kCompacta, Forma::kAberta}) {
        if (formas[i] <= maior) continue;
        const int ganho = largura(i, maior) - largura(i, formas[i]);
        if (total + ganho > width()) continue;
        total += ganho;
        formas[i] = maior;
      }
    }
    for (size_t i = 0; i < grupos_.size(); ++i) MudaForma(grupos_[i], formas[i]);
    distribuindo_ = false;
  }

  static void MudaForma(GrupoMontado& g, Forma forma) {
    if (g.forma == forma) return;
    const bool recolhe = forma == Forma::kRecolhida, recolhia = g.forma == Forma::kRecolhida;
    if (recolhe != recolhia) {
      // The widgets move to the menu, where they head the group's commands.
      QAction* primeira = g.menu->actions().value(0);
      for (WidgetEmprestado* w : g.widgets) {
        if (recolhe) g.menu->insertAction(primeira, w);
        else g.menu->removeAction(w);
      }
      g.cheio->setVisible(!recolhe);
      g.recolhido->setVisible(recolhe);
    }
    for (QToolButton* b : g.cheio->findChildren<QToolButton*>()) {
      if (!Compactavel(b)) continue;
      b->setToolButtonStyle(forma == Forma::kCompacta ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    }
    g.forma = forma;
  }

  QHBoxLayout* h_;
  std::vector<GrupoMontado> grupos_;
  bool distribuindo_ = false;
  mutable QHash<QString, int> medidas_;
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
  else if (const IconeComando i = IconeDoComando(c.nome); !i.icone.isNull()) a->setIcon(i.icone);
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
    auto* page = new PaginaRibbon(&abas_);
    page->setObjectName(p.nome);
    const int aba = abas_.addTab(page, QString::fromUtf8(p.legenda.pt));
    if (p.legenda.Traduzido()) legendas_.push_back({.texto = p.legenda, .aba = aba});
    for (const ribbon::Grupo& g : p.grupos) MontaGrupo(page, g);
    page->Fim();
  }

  std::vector<Legenda> legendas() { return std::move(legendas_); }

 private:
  // A group: its tools over its caption, and a line after it; beside it,
  // hidden until the page is too narrow, the group as one menu button.
  void MontaGrupo(PaginaRibbon* page, const ribbon::Grupo& grupo) {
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

    PaginaRibbon::GrupoMontado montado;
    montado.cheio = g;
    montado.grade = bar->grid();
    montado.rotulo = label;
    montado.menu = new QMenu(&janela_);
    montado.menu->setObjectName(QStringLiteral("mnu") + grupo.nome);
    montado.recolhido = new QToolButton(page);
    montado.recolhido->setObjectName(grupo.nome + QStringLiteral("Recolhido"));
    montado.recolhido->setText(QString::fromUtf8(grupo.legenda.pt));
    montado.recolhido->setMenu(montado.menu);
    montado.recolhido->setPopupMode(QToolButton::InstantPopup);
    montado.recolhido->setAutoRaise(true);
    montado.recolhido->setToolButtonStyle(Qt::ToolButtonTextOnly);
    montado.recolhido->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    montado.recolhido->hide();

    page->layout_()->addWidget(g);
    page->layout_()->addWidget(montado.recolhido);
    auto* sep = new QFrame(page);
    sep->setFrameShape(QFrame::VLine);
    sep->setFrameShadow(QFrame::Sunken);
    page->layout_()->addWidget(sep);
    if (grupo.legenda.Traduzido()) {
      legendas_.push_back({.texto = grupo.legenda, .rotulo = label});
      legendas_.push_back({.texto = grupo.legenda, .botao = montado.recolhido});
    }
    // Submenus take their buttons' captions, which the language may change.
    std::vector<std::pair<QMenu*, QToolButton*>> submenus;
    for (const Comando& c : grupo.comandos) {
      if (c.widget) {
        QWidget* w = c.widget(g);
        bar->addWidget(w);
        montado.widgets.push_back(
            new WidgetEmprestado(w, g, bar->grid(), bar->row(), bar->column(), bar->rowSpan(), montado.menu));
      } else if (!c.menu.empty()) {
        QToolButton* b = BotaoDeMenu(g, c);
        bar->addWidget(b, IconeDoComando(c.nome).grande);
        montado.menu->addMenu(b->menu());
        submenus.emplace_back(b->menu(), b);
      } else if (c.repetido) {
        if (auto* a = janela_.findChild<QAction*>(c.nome)) {
          bar->addAction(a);
          montado.menu->addAction(a);
        }
      } else {
        QAction* a = Acao(c);
        bar->addAction(a);
        montado.menu->addAction(a);
      }
    }
    QObject::connect(montado.menu, &QMenu::aboutToShow, montado.menu, [submenus] {
      for (const auto& [menu, botao] : submenus) menu->setTitle(botao->text());
    });
    page->Adiciona(std::move(montado));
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
    menu->setTitle(QString::fromUtf8(c.texto.pt));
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
    const IconeComando icone = IconeDoComando(c.nome);
    EstiloDoBotao(b, icone.icone, icone.grande, b->text());
    menu->setIcon(icone.icone);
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
       {AreaDeTransferencia(), Fonte(), Paragrafo(), Lista(), Estilos(), Edicao(), Imprimir(), Opcoes(), Revisao()}},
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

namespace {

// The toggles of the text and paragraph groups and when each shows pressed.
struct Marca {
  const char* acao;
  bool (*ligada)(const QTextCharFormat& texto, const QTextBlockFormat& paragrafo);
};
Qt::Alignment Horizontal(const QTextBlockFormat& f) {
  const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
  // Unset, or the reading direction's start: the left in our documents.
  return a == 0 || a == Qt::AlignLeading ? Qt::AlignLeft : a;
}
constexpr Marca kMarcas[] = {
    {"actNegrito", [](const QTextCharFormat& t, const QTextBlockFormat&) { return t.fontWeight() >= QFont::DemiBold; }},
    {"actItalico", [](const QTextCharFormat& t, const QTextBlockFormat&) { return t.fontItalic(); }},
    {"actSublinhado", [](const QTextCharFormat& t, const QTextBlockFormat&) { return t.fontUnderline(); }},
    {"actTachado", [](const QTextCharFormat& t, const QTextBlockFormat&) { return t.fontStrikeOut(); }},
    {"actSobrescrito",
     [](const QTextCharFormat& t, const QTextBlockFormat&) {
       return t.verticalAlignment() == QTextCharFormat::AlignSuperScript;
     }},
    {"actSubscrito",
     [](const QTextCharFormat& t, const QTextBlockFormat&) {
       return t.verticalAlignment() == QTextCharFormat::AlignSubScript;
     }},
    {"actEsquerda", [](const QTextCharFormat&, const QTextBlockFormat& p) { return Horizontal(p) == Qt::AlignLeft; }},
    {"actCentro", [](const QTextCharFormat&, const QTextBlockFormat& p) { return Horizontal(p) == Qt::AlignHCenter; }},
    {"actDireita", [](const QTextCharFormat&, const QTextBlockFormat& p) { return Horizontal(p) == Qt::AlignRight; }},
    {"actJustificado",
     [](const QTextCharFormat&, const QTextBlockFormat& p) { return Horizontal(p) == Qt::AlignJustify; }},
    {"actMarcadores",
     [](const QTextCharFormat&, const QTextBlockFormat& p) {
       return p.hasProperty(render::kListProperty) && p.boolProperty(render::kListBulletProperty);
     }},
    {"actNumeracao",
     [](const QTextCharFormat&, const QTextBlockFormat& p) {
       return p.hasProperty(render::kListProperty) && !p.boolProperty(render::kListBulletProperty);
     }},
};

}  // namespace

void ComandosRibbon::AtualizaMarcas() {
  const QTextCursor c = ed_.cursor();
  const QTextCharFormat texto = c.charFormat();
  const QTextBlockFormat paragrafo = c.blockFormat();
  for (const Marca& m : kMarcas)
    if (QAction* a = j_.acao(QLatin1String(m.acao))) a->setChecked(m.ligada(texto, paragrafo));
  AtualizaEstilos();
}

void ComandosRibbon::Monta(QTabWidget& abas) {
  legendas_ = ribbon::Monta(abas, j_, Paginas());
  // The toggles press and release with the format they apply, and with
  // the caret (JanelaRibbon's on_cursor).
  for (const Marca& m : kMarcas) {
    QAction* a = j_.acao(QLatin1String(m.acao));
    if (!a) continue;
    a->setCheckable(true);
    QObject::connect(a, &QAction::triggered, &j_, [this] { AtualizaMarcas(); });
  }
  ed_.on_nota = [this](int indice) { DialogoNota(ed_.TipoDaNota(indice), indice); };
  abas.setFixedHeight(abas.sizeHint().height());
}

}  // namespace tav::qt
