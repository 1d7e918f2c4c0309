#include "ui/editor/ortografia_qt.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QGraphicsTextItem>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "ui/editor/vista_paginas.h"
#include "spelling/word_walk.h"

namespace tav::qt {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Puts the caret (with the selection) in the view and scrolls it into sight.
void MostraNaVista(VistaPaginas& editor, const QTextCursor& c) {
  editor.SetCursor(c);
  const QTextBlock b = c.block();
  QRectF r = editor.corpo().documentLayout()->blockBoundingRect(b);
  if (const QTextLayout* l = b.layout()) {
    const QTextLine line = l->lineForTextPosition(c.positionInBlock());
    if (line.isValid()) r = QRectF(r.left() + line.x(), r.top() + line.y(), line.width(), line.height());
  }
  editor.ensureVisible(editor.item().mapRectToScene(r));
}

QTextCursor Selecao(QTextDocument& doc, int inicio, int fim) {
  QTextCursor c(&doc);
  c.setPosition(inicio);
  c.setPosition(fim, QTextCursor::KeepAnchor);
  return c;
}

}  // namespace

// --- Words of a block --------------------------------------------------------

std::vector<PalavraBloco> PalavrasDoTexto(const QString& texto) {
  // The block's text as a one-paragraph document, so that the words are cut
  // exactly as the spelling control cuts the model's.
  const QByteArray utf8 = texto.toUtf8();
  Document scratch;
  scratch.body.blocks.assign(1, Paragraph{0, {Run::Text(std::string(utf8.constData(), utf8.size()))}});

  // UTF-16 index of each UTF-8 offset that starts a character (and the end).
  std::vector<int> indice(static_cast<size_t>(utf8.size()) + 1, 0);
  int u = 0;
  for (qsizetype b = 0; b < utf8.size(); ++b) {
    const auto c = static_cast<unsigned char>(utf8[b]);
    indice[b] = u;
    if ((c & 0xC0) != 0x80) u += c >= 0xF0 ? 2 : 1;
  }
  indice[utf8.size()] = u;

  std::vector<PalavraBloco> out;
  ForEachWord(scratch, [&](const WordRange& w) {
    const int inicio = indice[w.range.start.offset];
    out.push_back({inicio, indice[w.range.end.offset] - inicio, w.word});
    return true;
  });
  return out;
}

std::optional<PalavraDoc> PalavraEm(const QTextDocument& doc, int posicao) {
  const QTextBlock b = doc.findBlock(posicao);
  if (!b.isValid()) return std::nullopt;
  const int no_bloco = posicao - b.position();
  for (PalavraBloco& w : PalavrasDoTexto(b.text())) {
    if (no_bloco >= w.inicio && no_bloco <= w.inicio + w.tamanho) {
      return PalavraDoc{b.position() + w.inicio, b.position() + w.inicio + w.tamanho, std::move(w.palavra)};
    }
  }
  return std::nullopt;
}

std::optional<PalavraDoc> ProximaErrada(const QTextDocument& doc, int posicao, const WordCheck& check) {
  for (QTextBlock b = doc.findBlock(std::max(posicao, 0)); b.isValid(); b = b.next()) {
    for (PalavraBloco& w : PalavrasDoTexto(b.text())) {
      const int inicio = b.position() + w.inicio;
      if (inicio < posicao || check(w.palavra)) continue;
      return PalavraDoc{inicio, inicio + w.tamanho, std::move(w.palavra)};
    }
  }
  return std::nullopt;
}

int SubstituiPalavra(QTextDocument& doc, int inicio, int fim, const QString& texto) {
  QTextCursor c = Selecao(doc, inicio, fim);
  c.insertText(texto);  // takes the format of the selection's last letter
  return c.position();
}

// --- Live spelling -------------------------------------------------------------

RealceOrtografia::RealceOrtografia(QTextDocument* doc, WordCheck check)
    : QSyntaxHighlighter(doc), check_(std::move(check)) {
  setObjectName(QStringLiteral("RealceOrtografia"));
}

void RealceOrtografia::highlightBlock(const QString& text) {
  QTextCharFormat errada;
  errada.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  errada.setUnderlineColor(Qt::red);
  for (const PalavraBloco& w : PalavrasDoTexto(text)) {
    if (!check_(w.palavra)) setFormat(w.inicio, w.tamanho, errada);
  }
}

// --- The check dialog ------------------------------------------------------------

DialogoOrtografia::DialogoOrtografia(VistaPaginas& editor, Ortografia& ortografia, Ui& ui,
                                     std::function<void()> rechecar, QWidget* parent)
    : QDialog(parent), editor_(editor), ortografia_(ortografia), ui_(ui), rechecar_(std::move(rechecar)) {
  setObjectName(QStringLiteral("frmOrtografia"));
  setWindowTitle(QString::fromUtf8(kTituloOrtografia));
  auto* grade = new QGridLayout(this);

  grade->addWidget(new QLabel(QStringLiteral("Não consta no dicionário:"), this), 0, 0);
  palavra_ = new QLineEdit(this);
  palavra_->setObjectName(QStringLiteral("edPalavra"));
  palavra_->setReadOnly(true);
  grade->addWidget(palavra_, 1, 0);
  contexto_ = new QTextEdit(this);
  contexto_->setObjectName(QStringLiteral("edContexto"));
  contexto_->setReadOnly(true);
  contexto_->setFixedHeight(72);
  grade->addWidget(contexto_, 2, 0);
  grade->addWidget(new QLabel(QStringLiteral("Alterar para:"), this), 3, 0);
  alterar_para_ = new QLineEdit(this);
  alterar_para_->setObjectName(QStringLiteral("edAlterarPara"));
  grade->addWidget(alterar_para_, 4, 0);
  grade->addWidget(new QLabel(QStringLiteral("Sugestões:"), this), 5, 0);
  sugestoes_ = new QListWidget(this);
  sugestoes_->setObjectName(QStringLiteral("lstSugestoes"));
  grade->addWidget(sugestoes_, 6, 0, 3, 1);

  auto botao = [this, grade](const char* nome, const QString& texto, int linha, void (DialogoOrtografia::*acao)()) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
    grade->addWidget(b, linha, 1);
    return b;
  };
  botao("btnIgnorar", QStringLiteral("Ignorar"), 1, &DialogoOrtografia::Ignorar);
  botao("btnIgnorarTodas", QStringLiteral("Ignorar Todas"), 2, &DialogoOrtografia::IgnorarTodas);
  botao("btnAdicionar", QStringLiteral("Adicionar"), 3, &DialogoOrtografia::Adicionar);
  botao("btnAlterar", QStringLiteral("Alterar"), 4, &DialogoOrtografia::Alterar)->setDefault(true);
  auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
  fechar->setObjectName(QStringLiteral("btnFechar"));
  fechar->setAutoDefault(false);
  connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
  grade->addWidget(fechar, 8, 1);

  connect(sugestoes_, &QListWidget::currentTextChanged, this, [this](const QString& s) {
    if (!s.isEmpty()) alterar_para_->setText(s);
  });
  connect(sugestoes_, &QListWidget::itemDoubleClicked, this, [this] { Alterar(); });
  resize(460, 320);
}

bool DialogoOrtografia::Inicia() {
  Avanca(0);
  return atual_.has_value();
}

void DialogoOrtografia::Avanca(int desde) {
  atual_ = ProximaErrada(editor_.corpo(), desde, ortografia_.Check());
  if (atual_) {
    Mostra(*atual_);
    return;
  }
  QTextCursor c = editor_.cursor();
  c.clearSelection();
  editor_.SetCursor(c);
  hide();
  ui_.ShowMessage({kTituloOrtografia, kMsgVerificacaoConcluida, MsgIcon::kInformation, MsgButtons::kOk, true});
  accept();
}

void DialogoOrtografia::Mostra(const PalavraDoc& p) {
  MostraNaVista(editor_, Selecao(editor_.corpo(), p.inicio, p.fim));
  palavra_->setText(Q(p.palavra));

  // The word in its paragraph, in red.
  const QTextBlock b = editor_.corpo().findBlock(p.inicio);
  contexto_->setPlainText(b.text());
  QTextCursor c(contexto_->document());
  c.setPosition(p.inicio - b.position());
  c.setPosition(p.fim - b.position(), QTextCursor::KeepAnchor);
  QTextCharFormat vermelho;
  vermelho.setForeground(Qt::red);
  vermelho.setFontWeight(QFont::Bold);
  c.mergeCharFormat(vermelho);
  c.clearSelection();  // a selection would hide the red
  contexto_->setTextCursor(c);
  contexto_->ensureCursorVisible();

  sugestoes_->clear();
  const std::vector<std::string> s = ortografia_.LiveSpellGetSuggestions(p.palavra);
  for (const auto& w : s) sugestoes_->addItem(Q(w));
  if (s.empty()) {
    alterar_para_->setText(Q(p.palavra));
  } else {
    sugestoes_->setCurrentRow(0);
    alterar_para_->setText(Q(s.front()));
  }
  alterar_para_->setFocus();
  alterar_para_->selectAll();
}

bool DialogoOrtografia::AtualValida() const {
  if (!atual_) return false;
  QTextCursor c = Selecao(editor_.corpo(), atual_->inicio, atual_->fim);
  return c.selectedText() == Q(atual_->palavra);
}

void DialogoOrtografia::Alterar() {
  if (!atual_) return;
  if (!AtualValida()) {
    Avanca(atual_->inicio);
    return;
  }
  const int fim = SubstituiPalavra(editor_.corpo(), atual_->inicio, atual_->fim, alterar_para_->text());
  Avanca(fim);
}

void DialogoOrtografia::Ignorar() {
  if (!atual_) return;
  Avanca(AtualValida() ? atual_->fim : atual_->inicio);
}

void DialogoOrtografia::IgnorarTodas() {
  if (!atual_) return;
  ortografia_.LiveSpellIgnoreAll(atual_->palavra);
  if (rechecar_) rechecar_();
  Avanca(atual_->inicio);
}

void DialogoOrtografia::Adicionar() {
  if (!atual_) return;
  if (Status s = ortografia_.AdicionaPalavra(atual_->palavra); !s.ok()) ui_.Warning(s.message());
  if (rechecar_) rechecar_();
  Avanca(atual_->inicio);
}

// --- The window's spelling --------------------------------------------------------

OrtografiaJanela::OrtografiaJanela(VistaPaginas& editor, Ui& ui, DictionarySettings settings)
    : editor_(&editor),
      ui_(ui),
      ortografia_(ui, std::move(settings),
                  Ortografia::Callbacks{[this] { IniciaCorretor(); },
                                        [this] {
                                          if (editor_) editor_->Foca();
                                        }}) {
  editor.viewport()->installEventFilter(this);
  // The view makes a new body for every document it shows.
  editor.on_corpo = [this](QTextDocument& corpo) {
    if (ativo_) Anexa(corpo);
  };
}

OrtografiaJanela::~OrtografiaJanela() {
  if (dialogo_) delete dialogo_.data();
  if (realce_) delete realce_.data();
  if (editor_) {
    editor_->on_corpo = nullptr;
    editor_->viewport()->removeEventFilter(this);
  }
}

void OrtografiaJanela::TimerDicionarioTimer() { ortografia_.TimerDicionarioTimer(); }

void OrtografiaJanela::actOrtografiaExecute() {
  if (!editor_ || (dialogo_ && dialogo_->isVisible())) return;
  const bool carregado = ortografia_.CarregaDicionario();
  editor_->Foca();
  if (!carregado) return;
  dialogo_ = new DialogoOrtografia(*editor_, ortografia_, ui_, [this] { Rechecar(); }, editor_->window());
  connect(dialogo_, &QDialog::finished, dialogo_, &QObject::deleteLater);
  if (dialogo_->Inicia()) dialogo_->open();
}

void OrtografiaJanela::Desativa() {
  ativo_ = false;
  if (dialogo_) dialogo_->reject();
  if (realce_) delete realce_.data();
  ortografia_.Desativa();
}

void OrtografiaJanela::IniciaCorretor() {
  ativo_ = true;
  if (editor_) Anexa(editor_->corpo());
}

void OrtografiaJanela::Anexa(QTextDocument& corpo) {
  if (realce_ && realce_->document() == &corpo) return;
  if (realce_) delete realce_.data();
  // Owned by the body: it goes when the view drops the body.
  realce_ = new RealceOrtografia(&corpo, ortografia_.Check());
}

void OrtografiaJanela::Rechecar() {
  if (realce_) realce_->rehighlight();
}

void OrtografiaJanela::IgnorarTodas(const std::string& palavra) {
  ortografia_.LiveSpellIgnoreAll(palavra);
  Rechecar();
}

void OrtografiaJanela::Adicionar(const std::string& palavra) {
  if (Status s = ortografia_.AdicionaPalavra(palavra); !s.ok()) ui_.Warning(s.message());
  Rechecar();
}

bool OrtografiaJanela::PreencheMenu(QMenu& menu, int posicao) {
  if (!editor_ || !realce_) return false;
  std::optional<PalavraDoc> p = PalavraEm(editor_->corpo(), posicao);
  if (!p || ortografia_.SpellingCheck(p->palavra)) return false;

  const std::vector<std::string> sugestoes = ortografia_.LiveSpellGetSuggestions(p->palavra);
  for (const std::string& s : sugestoes) {
    QAction* a = menu.addAction(Q(s));
    QFont f = a->font();
    f.setBold(true);
    a->setFont(f);
    const QString texto = Q(s);
    const QString original = Q(p->palavra);
    connect(a, &QAction::triggered, this, [this, p = *p, texto, original] {
      if (!editor_) return;
      // The word may have moved since the menu opened.
      if (Selecao(editor_->corpo(), p.inicio, p.fim).selectedText() != original) return;
      const int fim = SubstituiPalavra(editor_->corpo(), p.inicio, p.fim, texto);
      QTextCursor c(&editor_->corpo());
      c.setPosition(fim);
      editor_->SetCursor(c);
    });
  }
  if (sugestoes.empty()) menu.addAction(QString::fromUtf8(kMenuSemSugestoes))->setEnabled(false);
  menu.addSeparator();
  connect(menu.addAction(QString::fromUtf8(kMenuIgnorarTodas)), &QAction::triggered, this,
          [this, w = p->palavra] { IgnorarTodas(w); });
  connect(menu.addAction(QString::fromUtf8(kMenuAdicionar)), &QAction::triggered, this,
          [this, w = p->palavra] { Adicionar(w); });
  return true;
}

bool OrtografiaJanela::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ContextMenu || !editor_ || watched != editor_->viewport()) return false;
  auto* e = static_cast<QContextMenuEvent*>(event);
  int posicao = -1;
  if (e->reason() == QContextMenuEvent::Keyboard) {
    posicao = editor_->cursor().position();
  } else {
    const QPointF at = editor_->item().mapFromScene(editor_->mapToScene(e->pos()));
    posicao = editor_->corpo().documentLayout()->hitTest(at, Qt::ExactHit);
  }
  if (posicao < 0) return false;
  QMenu menu(editor_);
  menu.setObjectName(QStringLiteral("mnuOrtografia"));
  if (!PreencheMenu(menu, posicao)) return false;
  menu.exec(e->globalPos());
  return true;
}

}  // namespace tav::qt
