/*
 * Builds the editor's main window: a tab ribbon, a top bar for the template and field insertion, a
 * splitter with page thumbnails, the paginated editor with its rulers and a data tree, plus a
 * cover panel stacked over all of it and a ten-panel status bar. The caller plugs in behaviour
 * through SetAcoes callbacks and SetFormHandlers. Buttons and tree double-clicks forward to those
 * callbacks, and Inserir first collects the editor's text into the caller's Document, whose
 * pointer ShowDocument keeps. Run shows the window, fires on_show once and runs the Qt loop until
 * EndProgram or a close, which closeEvent confirms through on_close.
 */
#include "editor/qt/janela_editor.h"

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
#include "editor/qt/icone_tabela.h"
#include "editor/qt/miniaturas.h"
#include "editor/qt/navegacao.h"
#include "editor/qt/pagina_editor.h"
#include "editor/qt/regua.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "render/export.h"
#include "render/page_layout.h"
#include "editor/qt/ribbon.h"

#ifdef TAV_HAS_PREVIEW_IMPRESSAO
#include "windows/qt/preview_impressao.h"
#endif

namespace tav::qt {

namespace {

// True only for these three mode strings; any other value, the empty string included, keeps the
// field group and hides nothing.
bool ModoGestao(const std::string& modo) {
  return modo == "KORV_COMPRAS" || modo == "KORV_ORCAMENTO" || modo == "KORV_CONTAS";
}

}  // namespace

JanelaEditor::JanelaEditor(const std::string& modo, QWidget* parent) : QMainWindow(parent), modo_(modo) {
  setObjectName(QStringLiteral("FrmEditorRibbon"));
  setWindowTitle(QStringLiteral("RichView - Editor Tavernel"));
  MontaJanela();
  // Built only after MontaJanela, because it fills the ribbon_ tab widget and looks up the
  // window's widgets; SetUnidade checks comandos_ for this reason.
  comandos_ = std::make_unique<ComandosRibbon>(*this);
  comandos_->Monta(*ribbon_);
  // After the ribbon: the layout buttons follow its layout actions.
  navegacao_ = new NavegacaoEditor(editor_);
  navegacao_->on_localizar = [this] { comandos_->Localizar(); };
  navegacao_->on_nao_encontrado = [this](const QString& what) { comandos_->NaoEncontrado(what); };
  iconeTabela_ = new IconeTabela(editor_);
  // FormCreate: the management system shows the data panel and hides the
  // field group.
  if (ModoGestao(modo_)) {
    PnlDados_->show();
    GroupBoxInserir_->hide();
  }
  // SetZoom also ends in the editor's on_cursor callback, which now reaches a constructed
  // comandos_ to refresh its combos.
  editor_->SetZoom(100);
  AtualizaStatus();
}

JanelaEditor::~JanelaEditor() = default;

// Each button or action is enabled only when its callback is set, so a missing callback can never
// be clicked; actions are found by object name and any that do not exist are skipped. actClose is
// always disabled here.
void JanelaEditor::SetAcoes(AcoesJanela acoes) {
  acoes_ = std::move(acoes);
  BitAchar_->setEnabled(static_cast<bool>(acoes_.escolher_modelo));
  BitCopiar_->setEnabled(static_cast<bool>(acoes_.inserir_campo));
  btnGerarLote_->setEnabled(static_cast<bool>(acoes_.gerar_lote));
  btnGerarHTML_->setEnabled(static_cast<bool>(acoes_.gerar_html));
  if (QAction* a = acao(QStringLiteral("rvActionSave1"))) a->setEnabled(static_cast<bool>(acoes_.salvar));
  if (QAction* a = acao(QStringLiteral("actInsertCabecalho"))) a->setEnabled(static_cast<bool>(acoes_.cabecalho_modelo));
  if (QAction* a = acao(QStringLiteral("actMargemModel"))) a->setEnabled(static_cast<bool>(acoes_.margens_modelo));
  if (QAction* a = acao(QStringLiteral("actOrtografia"))) a->setEnabled(static_cast<bool>(acoes_.ortografia));
  if (QAction* a = acao(QStringLiteral("actImportar"))) a->setEnabled(static_cast<bool>(acoes_.importar));
  if (QAction* a = acao(QStringLiteral("actPDF"))) a->setEnabled(static_cast<bool>(acoes_.pdf));
  if (QAction* a = acao(QStringLiteral("rvActionNew1"))) a->setEnabled(static_cast<bool>(acoes_.novo));
  if (QAction* a = acao(QStringLiteral("rvActionOpen1"))) a->setEnabled(static_cast<bool>(acoes_.abrir));
  if (QAction* a = acao(QStringLiteral("actClose"))) a->setEnabled(false);
  // Numeracao may now come from the new acoes_.numeracao, so the editor is told again.
  editor_->SetNumeracao(Numeracao());
}

void JanelaEditor::MontaJanela() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Central"));
  auto* stack = new QStackedLayout(central);
  // StackAll keeps the work area shown under the cover panel; the cover hides it only while
  // visible and raised.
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

  // The top bar: template, field to insert, help link.
  pnMenu_ = new QFrame(trabalho);
  pnMenu_->setObjectName(QStringLiteral("pnMenu"));
  pnMenu_->setFrameShape(QFrame::StyledPanel);
  auto* menu = new QHBoxLayout(pnMenu_);
  menu->setContentsMargins(6, 2, 6, 2);
  GroupBoxModelo_ = new QGroupBox(QStringLiteral("Selecione o Documento que deseja configurar:"), pnMenu_);
  GroupBoxModelo_->setObjectName(QStringLiteral("GroupBoxModelo"));
  auto* gm = new QHBoxLayout(GroupBoxModelo_);
  lblModelo_ = new QLabel(GroupBoxModelo_);
  lblModelo_->setObjectName(QStringLiteral("lblModelo"));
  lblModelo_->setMinimumWidth(220);
  BitAchar_ = new QToolButton(GroupBoxModelo_);
  BitAchar_->setObjectName(QStringLiteral("BitAchar"));
  BitAchar_->setText(QStringLiteral("..."));
  BitAchar_->setToolTip(QStringLiteral("Selecionar o modelo do documento"));
  BitAchar_->setEnabled(false);
  // Calls only a set callback; the button also stays disabled until SetAcoes provides one.
  connect(BitAchar_, &QToolButton::clicked, this, [this] {
    if (acoes_.escolher_modelo) acoes_.escolher_modelo();
  });
  gm->addWidget(lblModelo_, 1);
  gm->addWidget(BitAchar_);
  menu->addWidget(GroupBoxModelo_);

  GroupBoxInserir_ = new QGroupBox(QStringLiteral(" Selecione o Campo a Ser Inserido "), pnMenu_);
  GroupBoxInserir_->setObjectName(QStringLiteral("GroupBoxInserir"));
  auto* gi = new QHBoxLayout(GroupBoxInserir_);
  cboInserte_ = new QComboBox(GroupBoxInserir_);
  cboInserte_->setObjectName(QStringLiteral("cboInserte"));
  cboInserte_->setMinimumWidth(320);
  cboInserte_->setMaxVisibleItems(20);
  BitCopiar_ = new QPushButton(QStringLiteral("Inserir"), GroupBoxInserir_);
  BitCopiar_->setObjectName(QStringLiteral("BitCopiar"));
  BitCopiar_->setEnabled(false);
  // false selects the inserir_campo callback, as opposed to inserir_no for tree nodes.
  connect(BitCopiar_, &QPushButton::clicked, this,
          [this] { Inserir(cboInserte_->currentText().toStdString(), false); });
  gi->addWidget(cboInserte_, 1);
  gi->addWidget(BitCopiar_);
  menu->addWidget(GroupBoxInserir_);

  auto* ajuda = new QLabel(
      QStringLiteral("<a href=\"%1\">Ajuda - Cabeçalho e Rodapé</a>").arg(QLatin1String(kAjudaCabecalhoUrl)), pnMenu_);
  ajuda->setObjectName(QStringLiteral("lblAjuda"));
  ajuda->setOpenExternalLinks(true);
  menu->addWidget(ajuda);
  btnPublicacao_ = new QPushButton(QStringLiteral("Prepara Texto para Publicação"), pnMenu_);
  btnPublicacao_->setObjectName(QStringLiteral("btnPublicacao"));
  btnPublicacao_->hide();
  menu->addWidget(btnPublicacao_);
  menu->addStretch(1);
  // The hidden panel with the type's title.
  edTitulo_ = new QLineEdit(pnMenu_);
  edTitulo_->setObjectName(QStringLiteral("edTitulo"));
  edTitulo_->hide();
  v->addWidget(pnMenu_);

  // The thumbnail strip, the paginated editor with its rulers, and the
  // data panel.
  Splitter2_ = new QSplitter(Qt::Horizontal, trabalho);
  Splitter2_->setObjectName(QStringLiteral("Splitter2"));
  miniaturas_ = new Miniaturas(Splitter2_);
  miniaturas_->hide();
  auto* area = new QWidget(Splitter2_);
  area->setObjectName(QStringLiteral("pnlEditor"));
  auto* grade = new QGridLayout(area);
  grade->setContentsMargins(0, 0, 0, 0);
  grade->setSpacing(0);
  editor_ = new PaginaEditor(area);
  reguaH_ = new Regua(Qt::Horizontal, *editor_, area);
  reguaV_ = new Regua(Qt::Vertical, *editor_, area);
  cantoReguas_ = new QWidget(area);
  // The corner takes the vertical ruler's width and the horizontal ruler's height, so the rulers'
  // row and column line up with the editor.
  cantoReguas_->setFixedSize(reguaV_->sizeHint().width(), reguaH_->sizeHint().height());
  grade->addWidget(cantoReguas_, 0, 0);
  grade->addWidget(reguaH_, 0, 1);
  grade->addWidget(reguaV_, 1, 0);
  grade->addWidget(editor_, 1, 1);
  timerMiniaturas_ = new QTimer(this);
  timerMiniaturas_->setSingleShot(true);
  // Debounce: on_alterado restarts this single-shot timer at each edit, so the thumbnails are
  // rebuilt only 600 ms after the last change.
  timerMiniaturas_->setInterval(600);
  connect(timerMiniaturas_, &QTimer::timeout, this, [this] { AtualizaMiniaturas(); });
  // A thumbnail click shows page i of total and gives the focus back to the text.
  miniaturas_->on_pagina = [this](int i, int total) {
    editor_->MostraPagina(i, total);
    editor_->Foca();
  };
  PnlDados_ = new QWidget(Splitter2_);
  PnlDados_->setObjectName(QStringLiteral("PnlDados"));
  auto* pd = new QVBoxLayout(PnlDados_);
  pd->setContentsMargins(2, 2, 2, 2);
  auto* titulo = new QLabel(QStringLiteral("Árvore de Dados"), PnlDados_);
  titulo->setObjectName(QStringLiteral("lblArvore"));
  titulo->setAlignment(Qt::AlignCenter);
  QFont tf = titulo->font();
  tf.setBold(true);
  titulo->setFont(tf);
  TreeView1_ = new QTreeWidget(PnlDados_);
  TreeView1_->setObjectName(QStringLiteral("TreeView1"));
  TreeView1_->setHeaderHidden(true);
  TreeView1_->setToolTip(QStringLiteral("Dar um duplo clique para Inserir"));
  connect(TreeView1_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    // Every node, top-level or child, passes its own text to inserir_no.
    if (item) Inserir(item->text(0).toStdString(), true);
  });
  auto* rodape = new QLabel(QStringLiteral("Dar um duplo clique para Inserir"), PnlDados_);
  rodape->setObjectName(QStringLiteral("lblArvoreRodape"));
  rodape->setAlignment(Qt::AlignCenter);
  pd->addWidget(titulo);
  pd->addWidget(TreeView1_, 1);
  pd->addWidget(rodape);
  // The order of these calls sets the indexes 0 (thumbnails), 1 (editor) and 2 (data panel) that
  // the stretch factors and sizes below use.
  Splitter2_->addWidget(miniaturas_);
  Splitter2_->addWidget(area);
  Splitter2_->addWidget(PnlDados_);
  // Only the editor area grows when the window is resized; the side panels keep their widths.
  Splitter2_->setStretchFactor(0, 0);
  Splitter2_->setStretchFactor(1, 1);
  Splitter2_->setStretchFactor(2, 0);
  Splitter2_->setSizes({Miniaturas::kLargura + 50, 900, 260});
  v->addWidget(Splitter2_, 1);
  stack->addWidget(trabalho);

  // The cover of view-only and batch runs.
  pnlEsconde_ = new QFrame(central);
  pnlEsconde_->setObjectName(QStringLiteral("pnlEsconde"));
  pnlEsconde_->setAutoFillBackground(true);
  QPalette pal = pnlEsconde_->palette();
  pal.setColor(QPalette::Window, QColor(0x53, 0x53, 0x53));
  pal.setColor(QPalette::WindowText, Qt::white);
  pnlEsconde_->setPalette(pal);
  auto* capa = new QVBoxLayout(pnlEsconde_);
  capa->addStretch(1);
  lblCapa_ = new QLabel(pnlEsconde_);
  lblCapa_->setObjectName(QStringLiteral("lblCapa"));
  lblCapa_->setAlignment(Qt::AlignCenter);
  QFont cf = lblCapa_->font();
  cf.setPointSize(18);
  cf.setBold(true);
  lblCapa_->setFont(cf);
  capa->addWidget(lblCapa_);
  pnlBarras_ = new QWidget(pnlEsconde_);
  pnlBarras_->setObjectName(QStringLiteral("pnlBarras"));
  auto* barras = new QVBoxLayout(pnlBarras_);
  auto* gerando = new QLabel(QStringLiteral("Gerando Documentos"), pnlBarras_);
  gerando->setObjectName(QStringLiteral("lblGerando"));
  gerando->setAlignment(Qt::AlignCenter);
  gerando->setFont(cf);
  lblDoc_ = new QLabel(pnlBarras_);
  lblDoc_->setObjectName(QStringLiteral("lblDoc"));
  lblDoc_->setAlignment(Qt::AlignCenter);
  lblContato_ = new QLabel(pnlBarras_);
  lblContato_->setObjectName(QStringLiteral("lblContato"));
  lblContato_->setAlignment(Qt::AlignCenter);
  ProgressLote_ = new QProgressBar(pnlBarras_);
  ProgressLote_->setObjectName(QStringLiteral("ProgressLote"));
  ProgressLote_->setFixedWidth(480);
  auto* botoes = new QHBoxLayout();
  btnGerarLote_ = new QPushButton(QStringLiteral("Gerar Lote"), pnlBarras_);
  btnGerarLote_->setObjectName(QStringLiteral("btnGerarLote"));
  btnGerarHTML_ = new QPushButton(QStringLiteral("Gerar HTML"), pnlBarras_);
  btnGerarHTML_->setObjectName(QStringLiteral("btnGerarHTML"));
  btnGerarLote_->setEnabled(false);
  btnGerarHTML_->setEnabled(false);
  connect(btnGerarLote_, &QPushButton::clicked, this, [this] {
    if (acoes_.gerar_lote) acoes_.gerar_lote();
  });
  connect(btnGerarHTML_, &QPushButton::clicked, this, [this] {
    if (acoes_.gerar_html) acoes_.gerar_html();
  });
  botoes->addStretch(1);
  botoes->addWidget(btnGerarLote_);
  botoes->addWidget(btnGerarHTML_);
  botoes->addStretch(1);
  barras->addWidget(gerando);
  barras->addWidget(lblDoc_);
  barras->addWidget(lblContato_);
  barras->addWidget(ProgressLote_, 0, Qt::AlignHCenter);
  barras->addLayout(botoes);
  capa->addWidget(pnlBarras_);
  capa->addStretch(2);
  // The batch bars stay hidden until a CoverState asks for them.
  pnlBarras_->hide();
  stack->addWidget(pnlEsconde_);
  // The cover is made current but then hidden, so the work area shows until SetCover makes it
  // visible and raises it.
  stack->setCurrentWidget(pnlEsconde_);
  pnlEsconde_->hide();
  setCentralWidget(central);

  // The status bar: ten panels; a hint replaces them while it shows.
  QStatusBar* stat1 = statusBar();
  stat1->setObjectName(QStringLiteral("stat1"));
  // A width of 0 sets no minimum; the last panel gets stretch 1 and takes the remaining width.
  static const int kLarguras[10] = {90, 130, 90, 90, 260, 110, 120, 200, 140, 0};
  for (int i = 0; i < 10; ++i) {
    paineis_[i] = new QLabel(stat1);
    paineis_[i]->setObjectName(QStringLiteral("stat1_%1").arg(i));
    paineis_[i]->setFrameShape(QFrame::Panel);
    paineis_[i]->setFrameShadow(QFrame::Sunken);
    if (kLarguras[i] > 0) paineis_[i]->setMinimumWidth(kLarguras[i]);
    stat1->addWidget(paineis_[i], i == 9 ? 1 : 0);
  }

  // The editor asks for the numbering each time it paints, so a later change in acoes_.numeracao
  // shows without another SetNumeracao.
  editor_->on_numeracao = [this] { return Numeracao(); };
  // Every cursor move, click, scroll or zoom in the editor refreshes the status panels, the
  // ribbon's font combos and the rulers.
  editor_->on_cursor = [this] {
    AtualizaStatus();
    comandos_->AtualizaCombos();
    AtualizaReguas();
  };
  editor_->on_alterado = [this] {
    if (miniaturas_->isVisible()) timerMiniaturas_->start();
  };
}

void JanelaEditor::AtualizaReguas() {
  reguaH_->update();
  reguaV_->update();
  // Thumbnails exist per printed page only in print layout; PaginaVisivel counts from 1 while
  // thumbnail indexes count from 0.
  if (miniaturas_->isVisible() && editor_->layout() == LayoutVista::kImpressao)
    miniaturas_->MarcaPagina(editor_->PaginaVisivel() - 1);
}

void JanelaEditor::AtualizaMiniaturas() {
  // Stopped first so that a timeout still pending does not rebuild the thumbnails a second time
  // after a direct call.
  timerMiniaturas_->stop();
  miniaturas_->Atualiza(editor_->Copia(), Numeracao());
}

void JanelaEditor::SetUnidade(Unidade u) {
  unidade_ = u;
  reguaH_->SetUnidade(u);
  reguaV_->SetUnidade(u);
  // comandos_ is null while the constructor is still in MontaJanela; the combo is set only when
  // the unit's name is found and differs from the current choice.
  if (QComboBox* units = comandos_ ? comandos_->cmbUnits : nullptr) {
    const int i = units->findText(QString::fromLatin1(NomeUnidade(u).data(), static_cast<qsizetype>(NomeUnidade(u).size())));
    if (i >= 0 && i != units->currentIndex()) units->setCurrentIndex(i);
  }
}

QAction* JanelaEditor::acao(const QString& object_name) const {
  return findChild<QAction*>(object_name);
}

QCheckBox& JanelaEditor::chDicionario() { return *comandos_->chDicionario; }

QMenu* JanelaEditor::mnuTabela() { return comandos_->mnuTabela; }

QComboBox& JanelaEditor::cmbUnits() { return *comandos_->cmbUnits; }

void JanelaEditor::MostraReguaVertical(bool reguas, LayoutVista layout) {
  // The vertical ruler shows only in print layout; the corner follows it, checked with isVisibleTo
  // so the result holds before the window is shown.
  reguaV_->setVisible(reguas && layout == LayoutVista::kImpressao);
  cantoReguas_->setVisible(reguaV_->isVisibleTo(this));
}

void JanelaEditor::SetStatusPanel(int index, const std::string& text) {
  // Indexes outside 0..9 are ignored.
  if (index < 0 || index >= 10) return;
  paineis_[index]->setText(QString::fromStdString(text));
}

void JanelaEditor::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void JanelaEditor::SetSidePanelsVisible(bool visible) { PnlDados_->setVisible(visible); }

void JanelaEditor::SetCoverVisible(bool visible) {
  // Only the visibility is set; caption, texts and progress take CoverState's defaults, which
  // SetCover applies as well.
  CoverState c;
  c.visible = visible;
  SetCover(c);
}

void JanelaEditor::SetCover(const CoverState& cover) {
  lblCapa_->setText(QString::fromStdString(cover.caption));
  lblCapa_->setVisible(!cover.caption.empty());
  pnlBarras_->setVisible(cover.bars);
  lblDoc_->setText(QString::fromStdString(cover.documento));
  lblContato_->setText(QString::fromStdString(cover.contato));
  QFont f = lblContato_->font();
  // A size of 0 or less falls back to the application font's size.
  f.setPointSize(cover.contato_font_size > 0 ? cover.contato_font_size : QApplication::font().pointSize());
  lblContato_->setFont(f);
  // The range is at least 0..1, so a total of 0 never gives Qt's busy range 0..0; with total 0 and
  // done 5 the bar reads 1 of 1.
  ProgressLote_->setRange(0, std::max(1, cover.total));
  ProgressLote_->setValue(std::clamp(cover.done, 0, std::max(1, cover.total)));
  pnlEsconde_->setVisible(cover.visible);
  if (cover.visible) pnlEsconde_->raise();
  // The cover must paint before the long work behind it starts.
  pnlEsconde_->repaint();
}

void JanelaEditor::FocusEditor() { editor_->Foca(); }

void JanelaEditor::StartOneShotTimer(int interval_ms, std::function<void()> on_fire) {
  // Negative intervals become 0; the timer is tied to this window, so it does not fire once the
  // window is destroyed.
  QTimer::singleShot(std::max(0, interval_ms), this, [fire = std::move(on_fire)] { fire(); });
}

// Reads the whole file as bytes and parses it as RTF before it checks doc_; each failure returns
// an error Status and leaves the shown document unchanged.
Status JanelaEditor::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::Error("Não foi possível abrir o arquivo " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  Result<Document> doc = ReadRtf(bytes.str());
  if (!doc.ok()) return Status::Error(path.string() + ": " + doc.message());
  if (!doc_) return Status::Error("Nenhum documento aberto no editor");
  *doc_ = std::move(doc).value();
  editor_->Mostra(doc_);
  // Marked modified so that a later FlushDocument or Inserir writes the text back, since Recolhe
  // skips an unmodified body.
  editor_->corpo().setModified(true);
  return Status::Ok();
}

void JanelaEditor::ShowDocument(Document* document) {
  doc_ = document;
  // A null document shows an empty, read-only page, because PaginaEditor::Mostra turns text
  // interaction off for it.
  editor_->Mostra(document);
  editor_->SetNumeracao(Numeracao());
  AtualizaStatus();
}

void JanelaEditor::FlushDocument() {
  // Recolhe writes the body and styles back only when the text was edited since the last fill or
  // flush.
  if (doc_) editor_->Recolhe(*doc_);
}

// Refills the editor after doc_ was changed elsewhere, for example by an insertion callback.
void JanelaEditor::DocumentChanged() {
  // Keep the caret and the scroll position where the user was.
  const int pos = editor_->cursor().position();
  const int scroll = editor_->verticalScrollBar()->value();
  editor_->Mostra(doc_);
  editor_->SetNumeracao(Numeracao());
  QTextCursor c(&editor_->corpo());
  // characterCount counts the final paragraph separator, so valid positions run from 0 to
  // characterCount - 1; for a body "abc" the count is 4 and a saved position 9 becomes 3.
  c.setPosition(std::clamp(pos, 0, editor_->corpo().characterCount() - 1));
  editor_->SetCursor(c);
  // Restored after the refill; the scroll bar limits the value to the new document's range.
  editor_->verticalScrollBar()->setValue(scroll);
}

void JanelaEditor::SetPanelVisible(WindowPanel panel, bool visible) {
  switch (panel) {
    case WindowPanel::kMenu: pnMenu_->setVisible(visible); break;
    case WindowPanel::kFieldInsert: GroupBoxInserir_->setVisible(visible); break;
    case WindowPanel::kDataTree: PnlDados_->setVisible(visible); break;
  }
}

void JanelaEditor::SetFieldList(const std::vector<std::string>& items) {
  // Replaces the whole list.
  cboInserte_->clear();
  for (const std::string& s : items) cboInserte_->addItem(QString::fromStdString(s));
}

// Two levels only: each pair is a top node and its children; the first top node is opened.
void JanelaEditor::SetDataTree(const std::vector<std::pair<std::string, std::vector<std::string>>>& nodes) {
  TreeView1_->clear();
  for (const auto& [node, children] : nodes) {
    auto* top = new QTreeWidgetItem(TreeView1_, QStringList{QString::fromStdString(node)});
    for (const std::string& child : children) new QTreeWidgetItem(top, QStringList{QString::fromStdString(child)});
  }
  if (TreeView1_->topLevelItemCount() > 0) TreeView1_->topLevelItem(0)->setExpanded(true);
}

void JanelaEditor::SetDictionaryChecked(bool checked) { comandos_->chDicionario->setChecked(checked); }

// Returns the check state of the ribbon's chDicionario box.
bool JanelaEditor::NaoCarregarDicionario() const { return comandos_->chDicionario->isChecked(); }

void JanelaEditor::SetTemplateGroup(const std::string& caption, bool button_visible) {
  GroupBoxModelo_->setTitle(QString::fromStdString(caption));
  BitAchar_->setVisible(button_visible);
}

void JanelaEditor::SetTemplateLabel(const std::string& title) {
  lblModelo_->setText(QString::fromStdString(title));
  // The hidden edTitulo_ holds the same title as the visible label.
  edTitulo_->setText(QString::fromStdString(title));
}

void JanelaEditor::ShowPreview(const Document& document, const PreviewMargins& margins) {
#ifdef TAV_HAS_PREVIEW_IMPRESSAO
  MostraPreviewImpressao(this, document, margins);
#else
  // The pages as images in a modal window.
  Document d = document;
  d.page.margin_top_mm = margins.top;
  d.page.margin_left_mm = margins.left;
  d.page.margin_right_mm = margins.right;
  d.page.margin_bottom_mm = margins.bottom;
  const render::PageLayout layout(d);
  QDialog dlg(this);
  dlg.setObjectName(QStringLiteral("ReportPreview"));
  dlg.setWindowTitle(QStringLiteral("Visualização"));
  auto* v = new QVBoxLayout(&dlg);
  auto* area = new QScrollArea(&dlg);
  auto* pages = new QWidget(area);
  auto* pv = new QVBoxLayout(pages);
  for (int i = 0; i < layout.page_count(); ++i) {
    auto* l = new QLabel(pages);
    l->setPixmap(QPixmap::fromImage(render::RenderPageImage(layout, i, 72)));
    pv->addWidget(l, 0, Qt::AlignHCenter);
  }
  area->setWidget(pages);
  area->setAlignment(Qt::AlignHCenter);
  v->addWidget(area);
  dlg.resize(720, 900);
  dlg.exec();
#endif
}

void JanelaEditor::SetFormHandlers(std::function<void()> on_show, std::function<bool()> on_close) {
  on_show_ = std::move(on_show);
  on_close_ = std::move(on_close);
}

void JanelaEditor::Raise() {
  // A minimised window is brought back maximised; otherwise it is only shown.
  if (isMinimized()) showMaximized();
  else show();
  raise();
  activateWindow();
}

void JanelaEditor::WatchReadable(int fd, std::function<void()> on_readable) {
  // The notifier is a child of the window and is kept in notifiers_; the callback runs each time
  // the descriptor becomes readable.
  auto* n = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(n, &QSocketNotifier::activated, this, [fire = std::move(on_readable)] { fire(); });
  notifiers_.push_back(n);
}

void JanelaEditor::EndProgram(int exit_code) {
  // Once ended_ is set, Run does not start the loop and closeEvent accepts without asking; a
  // running loop exits at once with this code.
  ended_ = true;
  exit_code_ = exit_code;
  if (in_loop_) QCoreApplication::exit(exit_code);
}

void JanelaEditor::FechaApos(int ms, std::string captura) {
  // Run uses the delay to schedule FechaSemUsuario; a non-empty captura is the path of the picture
  // taken before closing.
  fecha_apos_ms_ = ms;
  captura_ = std::move(captura);
}

void JanelaEditor::FechaSemUsuario() {
  // Set first so that closeEvent closes even if on_close answers no.
  fechamento_automatico_ = true;
  // A modal window left open (a dialog, a box) is cancelled first; the
  // window closes once its loop has ended.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
    // Checked again every 20 ms until no modal widget other than this window is left.
    QTimer::singleShot(20, this, [this] { FechaSemUsuario(); });
    return;
  }
  if (!captura_.empty()) {
    // The picture is made in memory: QImage::save says nothing of a full disk.
    QByteArray png;
    QBuffer buffer(&png);
    Status s = buffer.open(QIODevice::WriteOnly) && grab().save(&buffer, "PNG")
                   ? WriteFileAtomically(captura_, std::string_view(png.constData(), static_cast<size_t>(png.size())))
                   : Status::Error("não foi possível gravar \"" + captura_ + "\": a imagem não foi gerada");
    // For review: the document as shown, beside the picture.
    if (s.ok() && doc_) {
      // The RTF sits beside the picture with the extension replaced: "out/tela.png" gives
      // "out/tela.rtf".
      s = WriteFileAtomically(std::filesystem::path(captura_).replace_extension(".rtf"), WriteRtf(editor_->Copia()));
    }
    if (!s.ok()) {
      // Nobody is at the window: the run says it and does not end in success.
      std::fprintf(stderr, "tavernel-editor: %s\n", s.message().c_str());
      // An exit code already set to an error is kept.
      if (exit_code_ == 0) exit_code_ = 1;
    }
    // Cleared so that another call does not grab the window a second time.
    captura_.clear();
  }
  close();
}

int JanelaEditor::Run() {
  // The work area's size also where no window manager maximises it.
  if (QScreen* s = screen()) resize(s->availableGeometry().size());
  showMaximized();
  if (fecha_apos_ms_ > 0) QTimer::singleShot(fecha_apos_ms_, this, [this] { FechaSemUsuario(); });
  // on_show runs at most once, even when Run is called again.
  if (!shown_) {
    shown_ = true;
    if (on_show_) on_show_();
  }
  // on_show may already have ended the program or closed the window, in which case no loop is
  // started.
  if (!ended_ && isVisible()) {
    in_loop_ = true;
    const int rc = QApplication::exec();
    in_loop_ = false;
    // A code given to EndProgram wins over exec's return value.
    if (!ended_) exit_code_ = rc;
  }
  hide();
  return exit_code_;
}

void JanelaEditor::closeEvent(QCloseEvent* event) {
  // When the program has ended or a close is already under way, the close is accepted without
  // asking again.
  if (!ended_ && !closing_) {
    closing_ = true;
    // The user cancelled a question of the close: the window stays, and a
    // later close asks again.
    if (on_close_ && !on_close_() && !fechamento_automatico_) {
      // Reset so that the next close asks on_close again.
      closing_ = false;
      event->ignore();
      return;
    }
  }
  event->accept();
  // Closing the window ends the loop started by Run, with the current exit code.
  if (in_loop_) QCoreApplication::exit(exit_code_);
}

void JanelaEditor::AtualizaStatus() {
  // Panels 0 to 3 show the visible page, the cursor's page of the total, and the cursor's line and
  // column, all counted from 1.
  const int n = editor_->Paginas();
  paineis_[0]->setText(Traduz("stat:0").arg(editor_->PaginaVisivel()));
  paineis_[1]->setText(Traduz("stat:1").arg(editor_->PaginaDoCursor()).arg(n));
  paineis_[2]->setText(Traduz("stat:2").arg(editor_->LinhaDoCursor()));
  paineis_[3]->setText(Traduz("stat:3").arg(editor_->ColunaDoCursor()));
}

render::PageNumbering JanelaEditor::Numeracao() const {
  // A numbering callback from SetAcoes wins; otherwise the default numbering turns procurement on
  // only in KORV_COMPRAS mode.
  if (acoes_.numeracao) return acoes_.numeracao();
  render::PageNumbering n;
  n.procurement = modo_ == "KORV_COMPRAS";
  return n;
}

void JanelaEditor::Inserir(const std::string& texto, bool no_da_arvore) {
  // Tree nodes go to inserir_no, combo fields to inserir_campo; nothing happens without a callback
  // or a shown document.
  const auto& acao = no_da_arvore ? acoes_.inserir_no : acoes_.inserir_campo;
  if (!acao || !doc_) return;
  Position caret;
  // Writes pending edits into doc_ and gets the caret's position in the document model, even when
  // nothing was edited, so the callback inserts at the caret.
  editor_->Recolhe(*doc_, &caret);
  acao(texto, caret);
  editor_->Foca();
}

void JanelaEditor::Informa(const QString& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Atenção"), text, QMessageBox::Ok, this);
  box.exec();
}

}  // namespace tav::qt
