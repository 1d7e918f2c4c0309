/*
 * Builds and runs the editor's main window. MontaJanela lays out the ribbon, the top bar, a
 * splitter with thumbnails, rulers, the paginated view and the data panel, then the find bar, a
 * cover stacked over the work area and the status bar, and wires the view's callbacks to the
 * status panels, ribbon combos and rulers. The window logic drives the window through the
 * EditorWindow overrides and gets user actions back through the AcoesJanela callbacks given to
 * SetAcoes; a button is enabled only when its callback is set. doc_ is the document shared with
 * the logic: FlushDocument and Inserir collect the view's edits into it, ShowDocument and
 * DocumentChanged display it again, and lugares_ keeps the caret and scroll of each document. Run
 * restores the saved layout, calls on_show once and enters the Qt event loop, which closeEvent or
 * EndProgram leaves; FechaApos makes the close unattended, with an optional picture and RTF
 * capture.
 */
#include "ui/editor/janela_ribbon.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QSettings>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QSplitter>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/safe_file.h"
#include "ui/editor/atalhos.h"
#include "ui/editor/icone_tabela.h"
#include "ui/editor/icones.h"
#include "ui/editor/localizar_barra.h"
#include "ui/editor/miniaturas.h"
#include "ui/editor/navegacao.h"
#include "ui/editor/vista_paginas.h"
#include "ui/editor/regua.h"
#include "formats/rtf/rtf_file.h"
#include "formats/rtf/rtf_writer.h"
#include "render/export.h"
#include "render/page_layout.h"
#include "ui/editor/ribbon.h"

#include "ui/windows/preview_impressao.h"

namespace tav::qt {

namespace {

// True only for the three management mode strings listed; any other mode, including an empty one,
// is false.
bool ModoGestao(const std::string& modo) {
  return modo == "KORV_COMPRAS" || modo == "KORV_ORCAMENTO" || modo == "KORV_CONTAS";
}

}  // namespace

JanelaRibbon::JanelaRibbon(const std::string& modo, QWidget* parent) : QMainWindow(parent), modo_(modo) {
  setObjectName(QStringLiteral("FrmEditorRibbon"));
  setWindowTitle(QStringLiteral("RichView - Editor Tavernel"));
  InstalaTemaIcones();
  MontaJanela();
  // ComandosRibbon is given the whole window and fills ribbon_, so it can only be made after
  // MontaJanela has created ribbon_ and the view.
  comandos_ = std::make_unique<ComandosRibbon>(*this);
  comandos_->Monta(*ribbon_);
  // After the ribbon: the layout buttons follow its layout actions.
  navegacao_ = new NavegacaoVista(editor_);
  navegacao_->on_localizar = [this] { comandos_->Localizar(); };
  navegacao_->on_nao_encontrado = [this](const QString& what) { comandos_->NaoEncontrado(what); };
  // Keeps the navigation's pesquisa equal to the find bar's latest search text.
  localizar_->on_pesquisa = [this](const QString& what) { navegacao_->pesquisa = what; };
  // The keys of the session's language, and the text keys they take over.
  AplicaAtalhos(*this, idioma_);
  editor_->tecla_da_janela = [this](const QKeySequence& k) { return TeclaDaJanela(*this, k); };
  comandos_->LigaVista();
  iconeTabela_ = new IconeTabela(editor_);
  // FormCreate: the management system shows the data panel and hides the
  // field group.
  if (ModoGestao(modo_)) {
    lateral_.PnlDados->show();
    menu_.GroupBoxInserir->hide();
  }
  // The starting zoom; RestauraEstado, called from Run, replaces it with a saved positive zoom.
  editor_->SetZoom(100);
  // Fills the page, line and column panels before the first cursor event does.
  AtualizaStatus();
}

JanelaRibbon::~JanelaRibbon() = default;

void JanelaRibbon::SetAcoes(AcoesJanela acoes) {
  acoes_ = std::move(acoes);
  // Each button and action below is enabled exactly when its callback is set, so SetAcoes can be
  // called again to change them.
  menu_.BitAchar->setEnabled(static_cast<bool>(acoes_.escolher_modelo));
  menu_.BitCopiar->setEnabled(static_cast<bool>(acoes_.inserir_campo));
  capa_.btnGerarLote->setEnabled(static_cast<bool>(acoes_.gerar_lote));
  capa_.btnGerarHTML->setEnabled(static_cast<bool>(acoes_.gerar_html));
  // Actions are found by object name among the window's children; a name that no action carries is
  // skipped.
  if (QAction* a = acao(QStringLiteral("rvActionSave1"))) a->setEnabled(static_cast<bool>(acoes_.salvar));
  if (QAction* a = acao(QStringLiteral("actInsertCabecalho"))) a->setEnabled(static_cast<bool>(acoes_.cabecalho_modelo));
  if (QAction* a = acao(QStringLiteral("actMargemModel"))) a->setEnabled(static_cast<bool>(acoes_.margens_modelo));
  if (QAction* a = acao(QStringLiteral("actOrtografia"))) a->setEnabled(static_cast<bool>(acoes_.ortografia));
  if (QAction* a = acao(QStringLiteral("actImportar"))) a->setEnabled(static_cast<bool>(acoes_.importar));
  if (QAction* a = acao(QStringLiteral("actPDF"))) a->setEnabled(static_cast<bool>(acoes_.pdf));
  if (QAction* a = acao(QStringLiteral("rvActionNew1"))) a->setEnabled(static_cast<bool>(acoes_.novo));
  if (QAction* a = acao(QStringLiteral("rvActionOpen1"))) a->setEnabled(static_cast<bool>(acoes_.abrir));
  // actClose is disabled here whatever acoes_ holds.
  if (QAction* a = acao(QStringLiteral("actClose"))) a->setEnabled(false);
  // Numeracao may now come from acoes_.numeracao, so the view is given the numbering again.
  editor_->SetNumeracao(Numeracao());
}

void JanelaRibbon::MontaJanela() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Central"));
  auto* stack = new QStackedLayout(central);
  // StackAll keeps the work area and the cover laid over each other, with visibility deciding
  // which one is seen.
  stack->setStackingMode(QStackedLayout::StackAll);

  auto* trabalho = new QWidget(central);
  auto* v = new QVBoxLayout(trabalho);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);

  ribbon_ = new QTabWidget(trabalho);
  ribbon_->setObjectName(QStringLiteral("Ribbon1"));
  ribbon_->setDocumentMode(true);
  ribbon_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  v->addWidget(ribbon_);

  MontaBarraMenu(trabalho);
  v->addWidget(menu_.pnMenu);

  MontaPaineis(trabalho);
  v->addWidget(lateral_.Splitter2, 1);
  // The find bar gets a function that returns doc_, not the pointer itself, so it always sees the
  // document shown after ShowDocument switches doc_.
  localizar_ = new LocalizarBarra(*editor_, [this] { return doc_; }, *this, trabalho);
  localizar_->hide();
  v->addWidget(localizar_);
  stack->addWidget(trabalho);

  MontaCapa(central);
  stack->addWidget(capa_.pnlEsconde);
  // The cover is made current and then hidden, so the work area shows until SetCover or
  // SetCoverVisible shows the cover.
  stack->setCurrentWidget(capa_.pnlEsconde);
  capa_.pnlEsconde->hide();
  setCentralWidget(central);

  MontaStatus();

  // The view asks the page numbering when it needs it, so a later SetAcoes numbering is seen.
  editor_->on_numeracao = [this] { return Numeracao(); };
  // Each caret move updates the status panels, the ribbon's combos and style marks, and the rulers
  // along with the thumbnail mark.
  editor_->on_cursor = [this] {
    AtualizaStatus();
    comandos_->AtualizaCombos();
    comandos_->AtualizaMarcas();
    AtualizaReguas();
  };
  // Each edit restarts the single-shot timer, so the thumbnails are drawn once, after edits pause,
  // and only while the strip is shown.
  editor_->on_alterado = [this] {
    if (lateral_.miniaturas->isVisible()) lateral_.timerMiniaturas->start();
  };
}

// The top bar: template, field to insert, help link.
void JanelaRibbon::MontaBarraMenu(QWidget* trabalho) {
  menu_.pnMenu = new QFrame(trabalho);
  menu_.pnMenu->setObjectName(QStringLiteral("pnMenu"));
  menu_.pnMenu->setFrameShape(QFrame::StyledPanel);
  auto* menu = new QHBoxLayout(menu_.pnMenu);
  menu->setContentsMargins(6, 2, 6, 2);
  menu_.GroupBoxModelo = new QGroupBox(QStringLiteral("Selecione o Documento que deseja configurar:"), menu_.pnMenu);
  menu_.GroupBoxModelo->setObjectName(QStringLiteral("GroupBoxModelo"));
  auto* gm = new QHBoxLayout(menu_.GroupBoxModelo);
  menu_.lblModelo = new QLabel(menu_.GroupBoxModelo);
  menu_.lblModelo->setObjectName(QStringLiteral("lblModelo"));
  menu_.lblModelo->setMinimumWidth(220);
  menu_.BitAchar = new QToolButton(menu_.GroupBoxModelo);
  menu_.BitAchar->setObjectName(QStringLiteral("BitAchar"));
  menu_.BitAchar->setText(QStringLiteral("..."));
  menu_.BitAchar->setToolTip(QStringLiteral("Selecionar o modelo do documento"));
  // Disabled until SetAcoes provides escolher_modelo.
  menu_.BitAchar->setEnabled(false);
  connect(menu_.BitAchar, &QToolButton::clicked, this, [this] {
    if (acoes_.escolher_modelo) acoes_.escolher_modelo();
  });
  gm->addWidget(menu_.lblModelo, 1);
  gm->addWidget(menu_.BitAchar);
  menu->addWidget(menu_.GroupBoxModelo);

  menu_.GroupBoxInserir = new QGroupBox(QStringLiteral(" Selecione o Campo a Ser Inserido "), menu_.pnMenu);
  menu_.GroupBoxInserir->setObjectName(QStringLiteral("GroupBoxInserir"));
  auto* gi = new QHBoxLayout(menu_.GroupBoxInserir);
  menu_.cboInserte = new QComboBox(menu_.GroupBoxInserir);
  menu_.cboInserte->setObjectName(QStringLiteral("cboInserte"));
  menu_.cboInserte->setMinimumWidth(320);
  menu_.cboInserte->setMaxVisibleItems(20);
  menu_.BitCopiar = new QPushButton(QStringLiteral("Inserir"), menu_.GroupBoxInserir);
  menu_.BitCopiar->setObjectName(QStringLiteral("BitCopiar"));
  menu_.BitCopiar->setEnabled(false);
  // The combo's current text goes to inserir_campo (not the tree's inserir_no).
  connect(menu_.BitCopiar, &QPushButton::clicked, this,
          [this] { Inserir(menu_.cboInserte->currentText().toStdString(), false); });
  gi->addWidget(menu_.cboInserte, 1);
  gi->addWidget(menu_.BitCopiar);
  menu->addWidget(menu_.GroupBoxInserir);

  auto* ajuda = new QLabel(
      QStringLiteral("<a href=\"%1\">Ajuda - Cabeçalho e Rodapé</a>").arg(QLatin1String(kAjudaCabecalhoUrl)), menu_.pnMenu);
  ajuda->setObjectName(QStringLiteral("lblAjuda"));
  ajuda->setOpenExternalLinks(true);
  menu->addWidget(ajuda);
  menu_.btnPublicacao = new QPushButton(QStringLiteral("Prepara Texto para Publicação"), menu_.pnMenu);
  menu_.btnPublicacao->setObjectName(QStringLiteral("btnPublicacao"));
  // Made hidden, with no click handler connected here.
  menu_.btnPublicacao->hide();
  menu->addWidget(menu_.btnPublicacao);
  menu->addStretch(1);
  // The hidden panel with the type's title.
  menu_.edTitulo = new QLineEdit(menu_.pnMenu);
  menu_.edTitulo->setObjectName(QStringLiteral("edTitulo"));
  menu_.edTitulo->hide();
}

// The thumbnail strip, the paginated editor with its rulers, and the data
// panel.
void JanelaRibbon::MontaPaineis(QWidget* trabalho) {
  lateral_.Splitter2 = new QSplitter(Qt::Horizontal, trabalho);
  lateral_.Splitter2->setObjectName(QStringLiteral("Splitter2"));
  lateral_.miniaturas = new Miniaturas(lateral_.Splitter2);
  lateral_.miniaturas->hide();
  auto* area = new QWidget(lateral_.Splitter2);
  area->setObjectName(QStringLiteral("pnlEditor"));
  auto* grade = new QGridLayout(area);
  grade->setContentsMargins(0, 0, 0, 0);
  grade->setSpacing(0);
  editor_ = new VistaPaginas(area);
  lateral_.reguaH = new Regua(Qt::Horizontal, *editor_, area);
  lateral_.reguaV = new Regua(Qt::Vertical, *editor_, area);
  lateral_.cantoReguas = new QWidget(area);
  // The corner cell is as wide as the vertical ruler and as tall as the horizontal one, so in the
  // 2x2 grid both rulers line up with the view's edges.
  lateral_.cantoReguas->setFixedSize(lateral_.reguaV->sizeHint().width(), lateral_.reguaH->sizeHint().height());
  grade->addWidget(lateral_.cantoReguas, 0, 0);
  grade->addWidget(lateral_.reguaH, 0, 1);
  grade->addWidget(lateral_.reguaV, 1, 0);
  grade->addWidget(editor_, 1, 1);
  lateral_.timerMiniaturas = new QTimer(this);
  lateral_.timerMiniaturas->setSingleShot(true);
  // 600 ms after the last edit restarted it, AtualizaMiniaturas redraws the strip.
  lateral_.timerMiniaturas->setInterval(600);
  connect(lateral_.timerMiniaturas, &QTimer::timeout, this, [this] { AtualizaMiniaturas(); });
  // A click on a thumbnail shows that page of the given total and gives the keyboard back to the
  // view.
  lateral_.miniaturas->on_pagina = [this](int i, int total) {
    editor_->MostraPagina(i, total);
    editor_->Foca();
  };
  lateral_.PnlDados = new QWidget(lateral_.Splitter2);
  lateral_.PnlDados->setObjectName(QStringLiteral("PnlDados"));
  auto* pd = new QVBoxLayout(lateral_.PnlDados);
  pd->setContentsMargins(2, 2, 2, 2);
  auto* titulo = new QLabel(QStringLiteral("Árvore de Dados"), lateral_.PnlDados);
  titulo->setObjectName(QStringLiteral("lblArvore"));
  titulo->setAlignment(Qt::AlignCenter);
  QFont tf = titulo->font();
  tf.setBold(true);
  titulo->setFont(tf);
  lateral_.TreeView1 = new QTreeWidget(lateral_.PnlDados);
  lateral_.TreeView1->setObjectName(QStringLiteral("TreeView1"));
  lateral_.TreeView1->setHeaderHidden(true);
  lateral_.TreeView1->setToolTip(QStringLiteral("Dar um duplo clique para Inserir"));
  connect(lateral_.TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    // Top-level and child items alike insert their own text through inserir_no.
    if (item) Inserir(item->text(0).toStdString(), true);
  });
  auto* rodape = new QLabel(QStringLiteral("Dar um duplo clique para Inserir"), lateral_.PnlDados);
  rodape->setObjectName(QStringLiteral("lblArvoreRodape"));
  rodape->setAlignment(Qt::AlignCenter);
  pd->addWidget(titulo);
  pd->addWidget(lateral_.TreeView1, 1);
  pd->addWidget(rodape);
  lateral_.Splitter2->addWidget(lateral_.miniaturas);
  lateral_.Splitter2->addWidget(area);
  lateral_.Splitter2->addWidget(lateral_.PnlDados);
  // Only the view stretches when the window is resized; the initial widths are the thumbnail width
  // plus 50, 900 for the view and 260 for the data panel.
  lateral_.Splitter2->setStretchFactor(0, 0);
  lateral_.Splitter2->setStretchFactor(1, 1);
  lateral_.Splitter2->setStretchFactor(2, 0);
  lateral_.Splitter2->setSizes({Miniaturas::kLargura + 50, 900, 260});
}

// The cover of view-only and batch runs.
void JanelaRibbon::MontaCapa(QWidget* central) {
  capa_.pnlEsconde = new QFrame(central);
  capa_.pnlEsconde->setObjectName(QStringLiteral("pnlEsconde"));
  capa_.pnlEsconde->setAutoFillBackground(true);
  QPalette pal = capa_.pnlEsconde->palette();
  // Dark grey background with white text, so the cover hides the work area beneath it completely.
  pal.setColor(QPalette::Window, QColor(0x53, 0x53, 0x53));
  pal.setColor(QPalette::WindowText, Qt::white);
  capa_.pnlEsconde->setPalette(pal);
  auto* capa = new QVBoxLayout(capa_.pnlEsconde);
  capa->addStretch(1);
  capa_.lblCapa = new QLabel(capa_.pnlEsconde);
  capa_.lblCapa->setObjectName(QStringLiteral("lblCapa"));
  capa_.lblCapa->setAlignment(Qt::AlignCenter);
  QFont cf = capa_.lblCapa->font();
  cf.setPointSize(18);
  cf.setBold(true);
  capa_.lblCapa->setFont(cf);
  capa->addWidget(capa_.lblCapa);
  capa_.pnlBarras = new QWidget(capa_.pnlEsconde);
  capa_.pnlBarras->setObjectName(QStringLiteral("pnlBarras"));
  auto* barras = new QVBoxLayout(capa_.pnlBarras);
  auto* gerando = new QLabel(QStringLiteral("Gerando Documentos"), capa_.pnlBarras);
  gerando->setObjectName(QStringLiteral("lblGerando"));
  gerando->setAlignment(Qt::AlignCenter);
  // Shares the 18-point bold font of the cover caption.
  gerando->setFont(cf);
  capa_.lblDoc = new QLabel(capa_.pnlBarras);
  capa_.lblDoc->setObjectName(QStringLiteral("lblDoc"));
  capa_.lblDoc->setAlignment(Qt::AlignCenter);
  capa_.lblContato = new QLabel(capa_.pnlBarras);
  capa_.lblContato->setObjectName(QStringLiteral("lblContato"));
  capa_.lblContato->setAlignment(Qt::AlignCenter);
  capa_.ProgressLote = new QProgressBar(capa_.pnlBarras);
  capa_.ProgressLote->setObjectName(QStringLiteral("ProgressLote"));
  capa_.ProgressLote->setFixedWidth(480);
  auto* botoes = new QHBoxLayout();
  capa_.btnGerarLote = new QPushButton(QStringLiteral("Gerar Lote"), capa_.pnlBarras);
  capa_.btnGerarLote->setObjectName(QStringLiteral("btnGerarLote"));
  capa_.btnGerarHTML = new QPushButton(QStringLiteral("Gerar HTML"), capa_.pnlBarras);
  capa_.btnGerarHTML->setObjectName(QStringLiteral("btnGerarHTML"));
  capa_.btnGerarLote->setEnabled(false);
  capa_.btnGerarHTML->setEnabled(false);
  connect(capa_.btnGerarLote, &QPushButton::clicked, this, [this] {
    if (acoes_.gerar_lote) acoes_.gerar_lote();
  });
  connect(capa_.btnGerarHTML, &QPushButton::clicked, this, [this] {
    if (acoes_.gerar_html) acoes_.gerar_html();
  });
  capa_.btnCancelarLote = new QPushButton(QStringLiteral("Cancelar"), capa_.pnlBarras);
  capa_.btnCancelarLote->setObjectName(QStringLiteral("btnCancelarLote"));
  connect(capa_.btnCancelarLote, &QPushButton::clicked, this, [this] {
    // The batch stops after the document it is on.
    capa_.lote_cancelado = true;
    capa_.btnCancelarLote->setEnabled(false);
    capa_.btnCancelarLote->setText(QStringLiteral("Cancelando..."));
  });
  botoes->addStretch(1);
  botoes->addWidget(capa_.btnGerarLote);
  botoes->addWidget(capa_.btnGerarHTML);
  botoes->addWidget(capa_.btnCancelarLote);
  botoes->addStretch(1);
  barras->addWidget(gerando);
  barras->addWidget(capa_.lblDoc);
  barras->addWidget(capa_.lblContato);
  barras->addWidget(capa_.ProgressLote, 0, Qt::AlignHCenter);
  barras->addLayout(botoes);
  capa->addWidget(capa_.pnlBarras);
  capa->addStretch(2);
  capa_.pnlBarras->hide();
}

namespace {

// A status panel: as wide as its place in the bar when there is room, as
// narrow as its text when there is not. A panel that may be cut gives way
// down to `letras` letters (the file path to a few, the entity keeps the
// start of its name).
class PainelStatus : public QLabel {
 public:
  PainelStatus(int largura, int letras, QWidget* parent) : QLabel(parent), largura_(largura), letras_(letras) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
  }
  // At least the scaled place width, wider when the text needs it: place 90 with an average letter
  // width of 8 px gives 90*8/7 = 102 px.
  QSize sizeHint() const override {
    const QSize s = QLabel::sizeHint();
    return {std::max(s.width(), Escala(largura_)), s.height()};
  }
  // With letras at 0 Qt's own minimum holds, so the panel never cuts its text; otherwise the
  // minimum is capped at that many average letters plus both frame sides, e.g. 6 letters of 7 px
  // with a 1 px frame gives 44 px.
  QSize minimumSizeHint() const override {
    const QSize s = QLabel::minimumSizeHint();
    if (letras_ <= 0) return s;
    return {std::min(s.width(), fontMetrics().averageCharWidth() * letras_ + 2 * frameWidth()), s.height()};
  }

 private:
  // The widths were chosen for 96 dpi and the standard font.
  int Escala(int px) const { return px * fontMetrics().averageCharWidth() / 7; }
  int largura_;
  int letras_;
};

}  // namespace

// The status bar: ten panels; a hint replaces them while it shows.
void JanelaRibbon::MontaStatus() {
  QStatusBar* stat1 = statusBar();
  stat1->setObjectName(QStringLiteral("stat1"));
  // Panel 9 has no place width and stretch 1, so it takes the rest of the bar; panel 4 may shrink
  // to 6 letters, panel 9 to 20, and the others never below their text.
  static const int kLarguras[10] = {90, 130, 90, 90, 260, 110, 120, 200, 140, 0};
  for (int i = 0; i < 10; ++i) {
    paineis_[i] = new PainelStatus(kLarguras[i], i == 4 ? 6 : i == 9 ? 20 : 0, stat1);
    paineis_[i]->setObjectName(QStringLiteral("stat1_%1").arg(i));
    stat1->addWidget(paineis_[i], i == 9 ? 1 : 0);
  }
}

void JanelaRibbon::AtualizaReguas() {
  lateral_.reguaH->update();
  lateral_.reguaV->update();
  // The thumbnail mark follows the page in view only in the print layout; the strip counts from 0,
  // so page 1 marks thumbnail 0.
  if (lateral_.miniaturas->isVisible() && editor_->layout() == LayoutVista::kImpressao)
    lateral_.miniaturas->MarcaPagina(editor_->PaginaVisivel() - 1);
}

void JanelaRibbon::AtualizaMiniaturas() {
  // Stopping the timer keeps a pending edit from triggering a second redraw right after this one.
  lateral_.timerMiniaturas->stop();
  lateral_.miniaturas->Atualiza(editor_->Copia(), Numeracao());
}

void JanelaRibbon::SetUnidade(Unidade u) {
  unidade_ = u;
  lateral_.reguaH->SetUnidade(u);
  lateral_.reguaV->SetUnidade(u);
  // comandos_ is still null when this runs before the constructor has made it; the combo is
  // changed only when it lists the unit's name and shows another one.
  if (QComboBox* units = comandos_ ? comandos_->cmbUnits : nullptr) {
    const int i = units->findText(QString::fromLatin1(NomeUnidade(u).data(), static_cast<qsizetype>(NomeUnidade(u).size())));
    if (i >= 0 && i != units->currentIndex()) units->setCurrentIndex(i);
  }
}

QAction* JanelaRibbon::acao(const QString& object_name) const {
  // Searches the window's children recursively; null when no action has that name.
  return findChild<QAction*>(object_name);
}

QCheckBox& JanelaRibbon::chDicionario() { return *comandos_->chDicionario; }

QMenu* JanelaRibbon::mnuTabela() { return comandos_->mnuTabela; }

QComboBox& JanelaRibbon::cmbUnits() { return *comandos_->cmbUnits; }

void JanelaRibbon::MostraReguaVertical(bool reguas, LayoutVista layout) {
  lateral_.reguaV->setVisible(reguas && layout == LayoutVista::kImpressao);
  // isVisibleTo judges visibility relative to the window, so the corner follows the ruler even
  // while the window itself is hidden.
  lateral_.cantoReguas->setVisible(lateral_.reguaV->isVisibleTo(this));
}

void JanelaRibbon::SetStatusPanel(int index, const std::string& text) {
  // An index outside the ten panels is ignored.
  if (index < 0 || index >= 10) return;
  paineis_[index]->setText(QString::fromStdString(text));
}

void JanelaRibbon::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void JanelaRibbon::SetSidePanelsVisible(bool visible) { lateral_.PnlDados->setVisible(visible); }

void JanelaRibbon::SetCoverVisible(bool visible) {
  // Every other field keeps CoverState's defaults, so caption, bars and texts are reset along with
  // the visibility.
  CoverState c;
  c.visible = visible;
  SetCover(c);
}

void JanelaRibbon::SetCover(const CoverState& cover) {
  capa_.lblCapa->setText(QString::fromStdString(cover.caption));
  capa_.lblCapa->setVisible(!cover.caption.empty());
  // A new batch starts with nothing cancelled.
  if (cover.bars && !capa_.pnlBarras->isVisible() && cover.done == 0) {
    capa_.lote_cancelado = false;
    capa_.btnCancelarLote->setEnabled(true);
    capa_.btnCancelarLote->setText(QStringLiteral("Cancelar"));
  }
  capa_.pnlBarras->setVisible(cover.bars);
  capa_.lblDoc->setText(QString::fromStdString(cover.documento));
  capa_.lblContato->setText(QString::fromStdString(cover.contato));
  QFont f = capa_.lblContato->font();
  // A size of zero or less falls back to the application font's size.
  f.setPointSize(cover.contato_font_size > 0 ? cover.contato_font_size : QApplication::font().pointSize());
  capa_.lblContato->setFont(f);
  // The range is at least 0 to 1, so a total of 0 does not turn the bar into a busy indicator; the
  // value is clamped into it, e.g. done 7 of total 5 shows 5.
  capa_.ProgressLote->setRange(0, std::max(1, cover.total));
  capa_.ProgressLote->setValue(std::clamp(cover.done, 0, std::max(1, cover.total)));
  capa_.pnlEsconde->setVisible(cover.visible);
  if (cover.visible) capa_.pnlEsconde->raise();
  // The cover must paint before the long work behind it starts.
  capa_.pnlEsconde->repaint();
}

bool JanelaRibbon::BatchCancelRequested() {
  // Socket notifiers are left out so WatchReadable callbacks do not run in the middle of a batch,
  // while a click on Cancelar is still handled.
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  return capa_.lote_cancelado;
}

void JanelaRibbon::FocusEditor() { editor_->Foca(); }

void JanelaRibbon::StartOneShotTimer(int interval_ms, std::function<void()> on_fire) {
  // A negative interval becomes 0, so the callback runs on a later pass of the event loop; tied to
  // this window, it does not fire after the window is destroyed.
  QTimer::singleShot(std::max(0, interval_ms), this, [fire = std::move(on_fire)] { fire(); });
}

Status JanelaRibbon::LoadFile(const std::filesystem::path& path) {
  // The file is read first, so a failed read leaves doc_ and the view untouched.
  Result<Document> doc = ReadRtfFile(path);
  if (!doc.ok()) return Status::Error(doc.message());
  if (!doc_) return Status::Error("Nenhum documento aberto no editor");
  *doc_ = std::move(doc).value();
  editor_->Mostra(doc_);
  editor_->corpo().setModified(true);
  return Status::Ok();
}

void JanelaRibbon::ShowDocument(Document* document) {
  // The outgoing document's caret, anchor and scroll are saved only when the document really
  // changes.
  if (doc_ && document != doc_) {
    const QTextCursor c = editor_->cursor();
    lugares_[doc_] = {c.anchor(), c.position(), editor_->verticalScrollBar()->value(),
                      editor_->horizontalScrollBar()->value()};
  }
  doc_ = document;
  editor_->Mostra(document);
  editor_->SetNumeracao(Numeracao());
  // A saved place is used once and erased; positions are clamped to the last character, e.g. 500
  // in a 120-character body becomes 119, and the scroll bars are set after the cursor so they end
  // on the saved values.
  if (auto it = lugares_.find(document); it != lugares_.end() && document) {
    const Lugar l = it->second;
    lugares_.erase(it);
    const int fim = editor_->corpo().characterCount() - 1;
    QTextCursor c(&editor_->corpo());
    c.setPosition(std::clamp(l.ancora, 0, fim));
    c.setPosition(std::clamp(l.posicao, 0, fim), QTextCursor::KeepAnchor);
    editor_->SetCursor(c);
    editor_->verticalScrollBar()->setValue(l.vertical);
    editor_->horizontalScrollBar()->setValue(l.horizontal);
  }
  // Another document: other styles in the list.
  comandos_->AtualizaMarcas();
  AtualizaStatus();
}

void JanelaRibbon::MantemLugaresDe(const std::vector<const Document*>& vivos) {
  // Each saved place whose document is not in `vivos` is erased; a document listed twice changes
  // nothing.
  std::erase_if(lugares_, [&vivos](const auto& l) { return std::find(vivos.begin(), vivos.end(), l.first) == vivos.end(); });
}

namespace {

constexpr const char* kChaveGeometria = "janela/geometria";
constexpr const char* kChaveZoom = "janela/zoom";
constexpr const char* kChavePagina = "janela/pagina";

std::unique_ptr<QSettings> Estado(const QString& arquivo) {
  // With a file name, an INI file at that path; without one, the platform's native user settings.
  if (!arquivo.isEmpty()) return std::make_unique<QSettings>(arquivo, QSettings::IniFormat);
  return std::make_unique<QSettings>(QStringLiteral("Tavernel"), QStringLiteral("editor"));
}

}  // namespace

void JanelaRibbon::GuardaEstado() {
  std::unique_ptr<QSettings> s = Estado(arquivo_estado_);
  s->setValue(QLatin1String(kChaveGeometria), saveGeometry());
  s->setValue(QLatin1String(kChaveZoom), editor_->zoom());
  // With no ribbon page the page key is left as it was.
  if (QWidget* pagina = ribbon_->currentWidget()) s->setValue(QLatin1String(kChavePagina), pagina->objectName());
  // sync writes now, so status() below reports whether the write worked.
  s->sync();
  // Settings that cannot be written cost the next run its layout, not this
  // run its result: said, not failed.
  if (s->status() != QSettings::NoError)
    std::fprintf(stderr, "tavernel-editor: o estado da janela não foi gravado em \"%s\"\n", qPrintable(s->fileName()));
}

bool JanelaRibbon::RestauraEstado() {
  std::unique_ptr<QSettings> s = Estado(arquivo_estado_);
  const QByteArray geometria = s->value(QLatin1String(kChaveGeometria)).toByteArray();
  // Without usable geometry nothing else is restored either, and Run falls back to a maximised
  // window.
  if (geometria.isEmpty() || !restoreGeometry(geometria)) return false;
  bool ok = false;
  const int zoom = s->value(QLatin1String(kChaveZoom)).toInt(&ok);
  // The zoom is applied only when it reads as a positive integer.
  if (ok && zoom > 0) editor_->SetZoom(zoom);
  const QString pagina = s->value(QLatin1String(kChavePagina)).toString();
  for (int i = 0; i < ribbon_->count(); ++i)
    if (!pagina.isEmpty() && ribbon_->widget(i)->objectName() == pagina) ribbon_->setCurrentIndex(i);
  return true;
}

void JanelaRibbon::FlushDocument() {
  // The view's edits are written into the document; without one nothing happens.
  if (doc_) editor_->Recolhe(*doc_);
}

void JanelaRibbon::DocumentChanged() {
  // Keep the caret and the scroll position where the user was.
  const int pos = editor_->cursor().position();
  const int scroll = editor_->verticalScrollBar()->value();
  editor_->Mostra(doc_);
  editor_->SetNumeracao(Numeracao());
  QTextCursor c(&editor_->corpo());
  // Clamped because the changed document may be shorter: position 300 in a body of 200 characters
  // becomes 199.
  c.setPosition(std::clamp(pos, 0, editor_->corpo().characterCount() - 1));
  editor_->SetCursor(c);
  editor_->verticalScrollBar()->setValue(scroll);
}

void JanelaRibbon::SetPanelVisible(WindowPanel panel, bool visible) {
  switch (panel) {
    case WindowPanel::kMenu: menu_.pnMenu->setVisible(visible); break;
    case WindowPanel::kFieldInsert: menu_.GroupBoxInserir->setVisible(visible); break;
    case WindowPanel::kDataTree: lateral_.PnlDados->setVisible(visible); break;
  }
}

void JanelaRibbon::SetFieldList(const std::vector<std::string>& items) {
  menu_.cboInserte->clear();
  // Items keep their order; duplicates are kept.
  for (const std::string& s : items) menu_.cboInserte->addItem(QString::fromStdString(s));
}

void JanelaRibbon::SetDataTree(const std::vector<std::pair<std::string, std::vector<std::string>>>& nodes) {
  lateral_.TreeView1->clear();
  for (const auto& [node, children] : nodes) {
    // Two levels: each node at the top with its children under it.
    auto* top = new QTreeWidgetItem(lateral_.TreeView1, QStringList{QString::fromStdString(node)});
    for (const std::string& child : children) new QTreeWidgetItem(top, QStringList{QString::fromStdString(child)});
  }
  // Only the first top-level node is expanded.
  if (lateral_.TreeView1->topLevelItemCount() > 0) lateral_.TreeView1->topLevelItem(0)->setExpanded(true);
}

void JanelaRibbon::SetDictionaryChecked(bool checked) { comandos_->chDicionario->setChecked(checked); }

// The check box's state is returned as it stands.
bool JanelaRibbon::NaoCarregarDicionario() const { return comandos_->chDicionario->isChecked(); }

void JanelaRibbon::SetTemplateGroup(const std::string& caption, bool button_visible) {
  menu_.GroupBoxModelo->setTitle(QString::fromStdString(caption));
  menu_.BitAchar->setVisible(button_visible);
}

void JanelaRibbon::SetTemplateLabel(const std::string& title) {
  menu_.lblModelo->setText(QString::fromStdString(title));
  menu_.edTitulo->setText(QString::fromStdString(title));
}

void JanelaRibbon::ShowPreview(const Document& document, const PreviewMargins& margins) {
  MostraPreviewImpressao(this, document, margins);
}

void JanelaRibbon::SetFormHandlers(std::function<void()> on_show, std::function<bool()> on_close) {
  execucao_.on_show = std::move(on_show);
  execucao_.on_close = std::move(on_close);
}

void JanelaRibbon::Raise() {
  // A minimised window comes back maximised; otherwise show keeps its current state.
  if (isMinimized()) showMaximized();
  else show();
  raise();
  activateWindow();
}

void JanelaRibbon::WatchReadable(int fd, std::function<void()> on_readable) {
  // The notifier is a child of the window and lives as long as it; each time the descriptor is
  // readable the callback runs.
  auto* n = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(n, &QSocketNotifier::activated, this, [fire = std::move(on_readable)] { fire(); });
  execucao_.notifiers.push_back(n);
}

void JanelaRibbon::EndProgram(int exit_code) {
  // `ended` stops Run from entering the event loop and closeEvent from asking on_close; the code
  // is kept over the loop's own return value.
  execucao_.ended = true;
  execucao_.exit_code = exit_code;
  if (execucao_.in_loop) QCoreApplication::exit(exit_code);
}

void JanelaRibbon::FechaApos(int ms, std::string captura) {
  // Only stored here; Run starts the timer when it shows the window.
  execucao_.fecha_apos_ms = ms;
  execucao_.captura = std::move(captura);
}

void JanelaRibbon::FechaSemUsuario() {
  // Set first, so closeEvent ignores a refusal from on_close and does not save the window state.
  execucao_.fechamento_automatico = true;
  // A modal window left open (a dialog, a box) is cancelled first; the
  // window closes once its loop has ended.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
    // Tried again every 20 ms until no modal window other than this one is left.
    QTimer::singleShot(20, this, [this] { FechaSemUsuario(); });
    return;
  }
  if (!execucao_.captura.empty()) {
    // The picture is made in memory: QImage::save says nothing of a full disk.
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG is written atomically only when the buffer opened and the picture was saved into it.
    Status s = buffer.open(QIODevice::WriteOnly) && grab().save(&buffer, "PNG")
                   ? WriteFileAtomically(execucao_.captura, std::string_view(png.constData(), static_cast<size_t>(png.size())))
                   : Status::Error("não foi possível gravar \"" + execucao_.captura + "\": a imagem não foi gerada");
    // For review: the document as shown, beside the picture.
    if (s.ok() && doc_) {
      // Only after the picture succeeded: "out/shot.png" gives "out/shot.rtf", with the view's
      // copy of the text.
      s = WriteFileAtomically(std::filesystem::path(execucao_.captura).replace_extension(".rtf"), WriteRtf(editor_->Copia()));
    }
    if (!s.ok()) {
      // Nobody is at the window: the run says it and does not end in success.
      std::fprintf(stderr, "tavernel-editor: %s\n", s.message().c_str());
      // A nonzero code already set, e.g. by EndProgram, is kept.
      if (execucao_.exit_code == 0) execucao_.exit_code = 1;
    }
    // Cleared so a later close makes no second capture.
    execucao_.captura.clear();
  }
  close();
}

int JanelaRibbon::Run() {
  if (RestauraEstado()) {
    show();
  } else {
    // The work area's size also where no window manager maximises it.
    if (QScreen* s = screen()) resize(s->availableGeometry().size());
    showMaximized();
  }
  // The unattended close counts from when the window is shown.
  if (execucao_.fecha_apos_ms > 0) QTimer::singleShot(execucao_.fecha_apos_ms, this, [this] { FechaSemUsuario(); });
  // on_show runs on the first Run only.
  if (!execucao_.shown) {
    execucao_.shown = true;
    if (execucao_.on_show) execucao_.on_show();
  }
  // The loop is skipped when on_show already ended the program or closed the window.
  if (!execucao_.ended && isVisible()) {
    execucao_.in_loop = true;
    const int rc = QApplication::exec();
    execucao_.in_loop = false;
    // The loop's return value counts only when EndProgram gave no code.
    if (!execucao_.ended) execucao_.exit_code = rc;
  }
  hide();
  return execucao_.exit_code;
}

void JanelaRibbon::closeEvent(QCloseEvent* event) {
  // `closing` keeps on_close from being asked again when a close arrives while its question is
  // open.
  if (!execucao_.ended && !execucao_.closing) {
    execucao_.closing = true;
    // The user cancelled a question of the close: the window stays, and a
    // later close asks again.
    if (execucao_.on_close && !execucao_.on_close() && !execucao_.fechamento_automatico) {
      execucao_.closing = false;
      event->ignore();
      return;
    }
  }
  event->accept();
  // Only a close the user made saves geometry, zoom and ribbon page.
  if (!execucao_.fechamento_automatico) GuardaEstado();
  // Ends the event loop that Run entered, with the code set so far.
  if (execucao_.in_loop) QCoreApplication::exit(execucao_.exit_code);
}

void JanelaRibbon::AtualizaStatus() {
  // Both page panels name the page in view, so that they never disagree
  // while the user scrolls away from the caret (its place is in the line
  // and column panels).
  const int n = editor_->Paginas();
  const int pagina = editor_->PaginaVisivel();
  // Each text comes from the window's language with the numbers filled in; panel 1 takes the page
  // and then the page count.
  paineis_[0]->setText(Traduz("stat:0").arg(pagina));
  paineis_[1]->setText(Traduz("stat:1").arg(pagina).arg(n));
  paineis_[2]->setText(Traduz("stat:2").arg(editor_->LinhaDoCursor()));
  paineis_[3]->setText(Traduz("stat:3").arg(editor_->ColunaDoCursor()));
}

render::PageNumbering JanelaRibbon::Numeracao() const {
  // The logic's numbering when set; otherwise a default whose procurement flag is on only in the
  // purchases mode.
  if (acoes_.numeracao) return acoes_.numeracao();
  render::PageNumbering n;
  n.procurement = modo_ == "KORV_COMPRAS";
  return n;
}

void JanelaRibbon::Inserir(const std::string& texto, bool no_da_arvore) {
  const auto& acao = no_da_arvore ? acoes_.inserir_no : acoes_.inserir_campo;
  // Nothing happens without the chosen callback or without a document.
  if (!acao || !doc_) return;
  Position caret;
  // The view's edits and the caret are collected into doc_ first, so the callback inserts into the
  // current text at the current place.
  editor_->Recolhe(*doc_, &caret);
  acao(texto, caret);
  editor_->Foca();
}

void JanelaRibbon::Informa(const QString& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Atenção"), text, QMessageBox::Ok, this);
  // Modal: returns once the user presses OK.
  box.exec();
}

}  // namespace tav::qt
