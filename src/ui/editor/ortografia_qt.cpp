/*
 * Spell checking for a paginated QTextDocument view: word finding, wavy underlines, a check dialog
 * and a context menu. Words are cut by the spelling control's rules on a one-paragraph scratch
 * model, and their UTF-8 offsets are mapped to UTF-16 document positions. RealceOrtografia stores
 * underlines as per-block layout formats: blocks an edit touches are checked at once, the rest on
 * a zero-interval timer in slices. It marks checked blocks with a per-attach user state and
 * batches off-screen changes into pendentes_. OrtografiaJanela attaches it to each body once a
 * dictionary loads, routes context menus to PreencheMenu and opens DialogoOrtografia, which walks
 * misspelled words with ProximaErrada.
 */
#include "ui/editor/ortografia_qt.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QGraphicsTextItem>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "spelling/word_walk.h"
#include "ui/editor/vista_paginas.h"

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

// Anchor at inicio, position at fim, so selectedText() is the range [inicio, fim).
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
  // The text becomes one paragraph with a single text run in a scratch model, so ForEachWord sees
  // the same input shape it sees for the model's own paragraphs.
  Document scratch;
  scratch.body.blocks.assign(1, Paragraph{0, {Run::Text(std::string(utf8.constData(), utf8.size()))}});

  // UTF-16 index of each UTF-8 offset that starts a character (and the end).
  std::vector<int> indice(static_cast<size_t>(utf8.size()) + 1, 0);
  // A byte starts a character unless it is a continuation byte (10xxxxxx). A lead byte of 0xF0 or
  // more begins a 4-byte sequence, which is a surrogate pair in UTF-16, so it counts 2 units.
  // Example "aé": bytes a, C3, A9 give indice {0, 1, 2, 2}.
  int u = 0;
  for (qsizetype b = 0; b < utf8.size(); ++b) {
    const auto c = static_cast<unsigned char>(utf8[b]);
    indice[b] = u;
    if ((c & 0xC0) != 0x80) u += c >= 0xF0 ? 2 : 1;
  }
  // The end entry lets a word that ends the text map its end offset too.
  indice[utf8.size()] = u;

  std::vector<PalavraBloco> out;
  ForEachWord(scratch, [&](const WordRange& w) {
    // Both ends of each word are byte offsets into utf8, turned into UTF-16 offsets within the
    // block through indice.
    const int inicio = indice[w.range.start.offset];
    out.push_back({inicio, indice[w.range.end.offset] - inicio, w.word, w.period_after});
    return true;
  });
  return out;
}

std::optional<PalavraDoc> PalavraEm(const QTextDocument& doc, int posicao) {
  const QTextBlock b = doc.findBlock(posicao);
  if (!b.isValid()) return std::nullopt;
  const int no_bloco = posicao - b.position();
  for (PalavraBloco& w : PalavrasDoTexto(b.text())) {
    // Inclusive at both ends, so a position just after the last letter still finds the word, as a
    // caret placed there would.
    if (no_bloco >= w.inicio && no_bloco <= w.inicio + w.tamanho) {
      return PalavraDoc{b.position() + w.inicio, b.position() + w.inicio + w.tamanho, std::move(w.palavra), w.ponto};
    }
  }
  return std::nullopt;
}

std::optional<PalavraDoc> ProximaErrada(const QTextDocument& doc, int posicao, const WordCheck& check) {
  // Starts at the block holding posicao (clamped to 0) and walks forward; inside that first block,
  // words starting before posicao are skipped.
  for (QTextBlock b = doc.findBlock(std::max(posicao, 0)); b.isValid(); b = b.next()) {
    for (PalavraBloco& w : PalavrasDoTexto(b.text())) {
      const int inicio = b.position() + w.inicio;
      if (inicio < posicao || IsRightWord(w.palavra, w.ponto, check)) continue;
      return PalavraDoc{inicio, inicio + w.tamanho, std::move(w.palavra), w.ponto};
    }
  }
  return std::nullopt;
}

int SubstituiPalavra(QTextDocument& doc, int inicio, int fim, const QString& texto) {
  QTextCursor c = Selecao(doc, inicio, fim);
  // Inserting over the selection replaces it as one edit, and the cursor ends after the new text,
  // which is the returned position.
  c.insertText(texto);  // takes the format of the selection's last letter
  return c.position();
}

int SubstituiTodas(QTextDocument& doc, const std::string& palavra, const QString& texto) {
  std::vector<std::pair<int, int>> onde;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    // Most blocks lack the word: their words are not cut at all.
    if (!b.text().contains(QString::fromStdString(palavra))) continue;
    for (const PalavraBloco& w : PalavrasDoTexto(b.text())) {
      if (w.palavra == palavra) onde.emplace_back(b.position() + w.inicio, b.position() + w.inicio + w.tamanho);
    }
  }
  if (onde.empty()) return 0;
  QTextCursor c(&doc);
  // One edit block makes every replacement a single undo step.
  c.beginEditBlock();
  // From the end, so that earlier positions stay where they are.
  for (auto it = onde.rbegin(); it != onde.rend(); ++it) {
    c.setPosition(it->first);
    c.setPosition(it->second, QTextCursor::KeepAnchor);
    c.insertText(texto);
  }
  c.endEditBlock();
  return static_cast<int>(onde.size());
}

// --- Live spelling -------------------------------------------------------------

namespace {

// Block states are shared by whoever marks blocks; each attach uses a state
// of its own, so a body checked before is checked again.
int NovaGeracao() {
  // Masking keeps each generation non-negative, so it can never equal -1, the state AoMudar writes
  // to mark a block as unchecked.
  static int geracao = 0x5e11;
  return ++geracao & 0x3fffffff;
}

}  // namespace

// Parented to the document, so it is deleted with it. Agenda starts the first pass on the next
// event loop turn; nothing is checked in the constructor.
RealceOrtografia::RealceOrtografia(QTextDocument* doc, WordCheck check, Visiveis visiveis)
    : QObject(doc), doc_(doc), check_(std::move(check)), visiveis_(std::move(visiveis)), timer_(new QTimer(this)),
      geracao_(NovaGeracao()) {
  setObjectName(QStringLiteral("RealceOrtografia"));
  timer_->setInterval(0);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] { Passo(); });
  connect(doc, &QTextDocument::contentsChange, this, [this](int de, int rem, int ins) { AoMudar(de, rem, ins); });
  Agenda();
}

RealceOrtografia::~RealceOrtografia() {
  // doc_ is a QPointer, so it is null once the document is gone and there are no layouts left to
  // clear.
  if (!doc_) return;  // the body is going: nothing to clear
  int de = -1, ate = -1;
  // Clears the underline formats of every block that has any and widens [de, ate) from the first
  // such block to the end of the last, so one markContentsDirty call relays them all.
  for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
    if (!b.layout() || b.layout()->formats().isEmpty()) continue;
    b.layout()->clearFormats();
    if (de < 0) de = b.position();
    ate = b.position() + b.length();
  }
  if (de >= 0) doc_->markContentsDirty(de, ate - de);
}

void RealceOrtografia::Agenda() {
  // Many calls before the pass runs start the single-shot timer only once.
  if (!timer_->isActive()) timer_->start();
}

bool RealceOrtografia::ChecaBloco(const QTextBlock& b, int& de, int& ate, bool adiar) {
  QTextBlock bloco = b;
  QTextLayout* layout = bloco.layout();
  if (!layout) return false;
  QTextCharFormat errada;
  errada.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  errada.setUnderlineColor(Qt::red);
  QList<QTextLayout::FormatRange> novas;
  for (const PalavraBloco& w : PalavrasDoTexto(bloco.text())) {
    ++palavras_;
    if (!IsRightWord(w.palavra, w.ponto, check_)) novas.append({w.inicio, w.tamanho, errada});
  }
  // Unchanged underlines only need the checked mark; touching the layout would cost a relayout for
  // nothing.
  if (novas == layout->formats()) {
    bloco.setUserState(geracao_);
    return false;
  }
  // The deferred path leaves the block's state untouched; Aplica sets it when the formats are
  // drawn. The clock starts with the first kept entry so Passo can draw the batch after
  // kAplicarCada.
  if (adiar) {
    // Marked checked when drawn (Aplica).
    if (pendentes_.empty()) desde_pendente_.start();
    pendentes_.push_back({bloco.position(), std::move(novas)});
    return false;
  }
  bloco.setUserState(geracao_);
  layout->setFormats(novas);
  // de and ate only grow, covering every changed block of the pass for one relayout.
  if (de < 0 || bloco.position() < de) de = bloco.position();
  ate = std::max(ate, bloco.position() + bloco.length());
  return true;
}

void RealceOrtografia::Aplica(int& de, int& ate) {
  for (Pendente& p : pendentes_) {
    QTextBlock b = doc_->findBlock(p.posicao);
    // A kept entry names its block by start position. If the text shifted so that no block starts
    // there any more, the entry is dropped rather than drawn on the wrong block.
    if (!b.isValid() || b.position() != p.posicao || !b.layout()) continue;
    b.setUserState(geracao_);
    b.layout()->setFormats(p.formatos);
    if (de < 0 || b.position() < de) de = b.position();
    ate = std::max(ate, b.position() + b.length());
  }
  pendentes_.clear();
}

void RealceOrtografia::AoMudar(int de_pos, int removidos, int inseridos) {
  if (!doc_) return;
  // Kept underlines move with the text; those of the edited blocks go (the
  // blocks are checked again below). All are drawn with this edit.
  if (!pendentes_.empty()) {
    // Entries before the edited block keep their position. Those at or after the end of the
    // removed text move by the size change, e.g. an edit at 100 that removes 5 and inserts 2 moves
    // an entry at 150 to 147. Entries in between are dropped, since those blocks are checked again
    // below.
    const int bloco_editado = doc_->findBlock(de_pos).position();
    std::vector<Pendente> mantidos;
    for (Pendente& p : pendentes_) {
      if (p.posicao < bloco_editado) {
        mantidos.push_back(std::move(p));
      } else if (p.posicao >= de_pos + removidos) {
        p.posicao += inseridos - removidos;
        mantidos.push_back(std::move(p));
      }
    }
    pendentes_ = std::move(mantidos);
  }
  int de = -1, ate = -1;
  // Drawing the kept underlines now joins their relayout with the one this edit causes anyway.
  Aplica(de, ate);
  // The blocks the edit touched, now; a large paste leaves the blocks past
  // the first slice to the background.
  int n = 0;
  const int fim = de_pos + inseridos;
  // Covers every block from the one holding the edit start to the one holding the end of the
  // inserted text; a deletion touches just the block at de_pos.
  for (QTextBlock b = doc_->findBlock(de_pos); b.isValid() && b.position() <= fim; b = b.next()) {
    if (n++ < kBlocosPorPasso) {
      ChecaBloco(b, de, ate);
      continue;
    }
    // State -1 makes the background pass check this block even if it had been checked before.
    // proximo_ moves back to it so the background resumes here.
    b.setUserState(-1);
    if (proximo_ < 0 || b.position() < proximo_) proximo_ = b.position();
    Agenda();
    break;
  }
  // Inside the change: the layout takes this with the edit, in one pass.
  if (de >= 0) doc_->markContentsDirty(de, ate - de);
}

void RealceOrtografia::VisiveisMudaram() {
  visiveis_pendentes_ = true;
  Agenda();
}

void RealceOrtografia::Passo() {
  if (!doc_) return;
  QElapsedTimer relogio;
  relogio.start();
  int de = -1, ate = -1;
  int feitos = 0;
  // A pass stops at kBlocosPorPasso blocks or kTempoPorPasso ms, whichever comes first, so typing
  // stays responsive.
  const auto cabe = [&] { return feitos < kBlocosPorPasso && relogio.elapsed() < kTempoPorPasso; };

  // The blocks on screen first.
  if (visiveis_pendentes_) {
    // Without a visiveis callback the range is {-1, -1} and only the background walk runs.
    const auto [primeira, ultima] = visiveis_ ? visiveis_() : std::pair<int, int>{-1, -1};
    bool completos = true;
    if (primeira >= 0) {
      // std::max guards against a last position before the first, so at least the first visible
      // block is covered.
      for (QTextBlock b = doc_->findBlock(primeira); b.isValid() && b.position() <= std::max(ultima, primeira);
           b = b.next()) {
        if (b.userState() == geracao_) continue;
        if (!cabe()) {
          completos = false;
          break;
        }
        ChecaBloco(b, de, ate);
        ++feitos;
      }
    }
    // When the budget ran out on screen, the flag stays set and the next pass resumes with the
    // visible blocks.
    visiveis_pendentes_ = !completos;
    // What is on screen is drawn now, with whatever was kept.
    if (de >= 0) Aplica(de, ate);
  }
  // Then the body from where the background stopped.
  if (proximo_ >= 0) {
    QTextBlock b = doc_->findBlock(proximo_);
    // Changes found here are deferred (adiar) and batched, because each drawing relayouts the
    // body.
    for (; b.isValid() && cabe(); b = b.next()) {
      if (b.userState() == geracao_) continue;
      ChecaBloco(b, de, ate, /*adiar=*/true);
      ++feitos;
    }
    // An invalid block means the walk reached the end of the body, so the background is done (-1).
    proximo_ = b.isValid() ? b.position() : -1;
  }
  // The kept underlines are drawn when the walk is done, or once the oldest has waited
  // kAplicarCada ms.
  if (!pendentes_.empty() && (proximo_ < 0 || desde_pendente_.elapsed() >= kAplicarCada)) Aplica(de, ate);
  if (de >= 0) doc_->markContentsDirty(de, ate - de);
  // Only schedules another pass while work remains; otherwise the timer stays idle until an edit
  // or a scroll.
  if (proximo_ >= 0 || visiveis_pendentes_) Agenda();
}

void RealceOrtografia::rehighlight() {
  if (!doc_) return;
  int de = -1, ate = -1;
  // Kept entries are discarded, not drawn: every block is checked again right away, without
  // deferring.
  pendentes_.clear();
  for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) ChecaBloco(b, de, ate);
  proximo_ = -1;
  visiveis_pendentes_ = false;
  if (de >= 0) doc_->markContentsDirty(de, ate - de);
}

void RealceOrtografia::RechecaSublinhados() {
  if (!doc_) return;
  int de = -1, ate = -1;
  // Kept underlines are drawn first so that the blocks that have them count as underlined in the
  // loop below.
  Aplica(de, ate);
  for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
    // Only blocks that have underlines are checked. After a word became right, a block without
    // underlines cannot gain any.
    if (b.layout() && !b.layout()->formats().isEmpty()) ChecaBloco(b, de, ate);
  }
  if (de >= 0) doc_->markContentsDirty(de, ate - de);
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

  // Builds one button in column 1 at the given row and wires its click to the member function.
  // Auto-default is off, so Enter triggers only the default button, Alterar.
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
  botao("btnAlterarTodas", QStringLiteral("Alterar Todas"), 5, &DialogoOrtografia::AlterarTodas);
  auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
  fechar->setObjectName(QStringLiteral("btnFechar"));
  fechar->setAutoDefault(false);
  connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
  grade->addWidget(fechar, 8, 1);

  // Selecting a suggestion copies it into "Alterar para"; an empty text, as when the list is
  // cleared, leaves the field as it is.
  connect(sugestoes_, &QListWidget::currentTextChanged, this, [this](const QString& s) {
    if (!s.isEmpty()) alterar_para_->setText(s);
  });
  connect(sugestoes_, &QListWidget::itemDoubleClicked, this, [this] { Alterar(); });
  resize(460, 320);
}

bool DialogoOrtografia::Inicia() {
  // The walk starts at document position 0, whatever the caret's position.
  Avanca(0);
  return atual_.has_value();
}

void DialogoOrtografia::Avanca(int desde) {
  atual_ = ProximaErrada(editor_.corpo(), desde, ortografia_.Check());
  if (atual_) {
    Mostra(*atual_);
    return;
  }
  // No misspelled word is left: the selection is dropped, the dialog is hidden before the message,
  // and accept() ends it.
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

  // The word in its paragraph, the word alone in red. Each piece is put in
  // with its own format: the edit's last format would spill over the text.
  const QTextBlock b = editor_.corpo().findBlock(p.inicio);
  const QString texto = b.text();
  const int inicio = p.inicio - b.position();
  const int fim = p.fim - b.position();
  contexto_->clear();
  QTextCursor c(contexto_->document());
  QTextCharFormat normal;
  QTextCharFormat vermelho;
  vermelho.setForeground(Qt::red);
  vermelho.setFontWeight(QFont::Bold);
  c.insertText(texto.left(inicio), normal);
  c.insertText(texto.mid(inicio, fim - inicio), vermelho);
  // The caret is put just after the red word so that ensureCursorVisible scrolls the context box
  // to it.
  const int depois = c.position();
  c.insertText(texto.mid(fim), normal);
  c.setPosition(depois);
  contexto_->setTextCursor(c);
  contexto_->ensureCursorVisible();

  sugestoes_->clear();
  const std::vector<std::string> s = ortografia_.LiveSpellGetSuggestions(p.palavra);
  for (const auto& w : s) sugestoes_->addItem(Q(w));
  // Without suggestions, "Alterar para" holds the word itself for the user to edit; otherwise the
  // first suggestion is selected and copied in.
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
  // The text between the stored positions must still equal the word; any edit in the body since it
  // was shown can break this.
  return c.selectedText() == Q(atual_->palavra);
}

void DialogoOrtografia::Alterar() {
  if (!atual_) return;
  if (!AtualValida()) {
    // A stale word is not replaced; the walk searches again from where it was.
    Avanca(atual_->inicio);
    return;
  }
  const int fim = SubstituiPalavra(editor_.corpo(), atual_->inicio, atual_->fim, alterar_para_->text());
  // The walk goes on after the inserted text, so the replacement is not checked again here.
  Avanca(fim);
}

void DialogoOrtografia::AlterarTodas() {
  if (!atual_) return;
  if (!AtualValida()) {
    Avanca(atual_->inicio);
    return;
  }
  // The ones before the shown word change too; the walk goes on after it.
  const QString novo = alterar_para_->text();
  const int antes = atual_->inicio;
  int deslocamento = 0;
  {
    const std::string velho = atual_->palavra;
    int n_antes = 0;
    // Replacements before the shown word move its position. Each one shifts it by the length
    // difference, in UTF-16 units. Example: two earlier "qe" replaced by "que" move a word at 50
    // by 2 to 52, and the walk resumes at 52 + 3 = 55.
    for (QTextBlock b = editor_.corpo().begin(); b.isValid() && b.position() < antes; b = b.next()) {
      for (const PalavraBloco& w : PalavrasDoTexto(b.text())) {
        if (w.palavra == velho && b.position() + w.inicio < antes) ++n_antes;
      }
    }
    deslocamento = n_antes * (static_cast<int>(novo.size()) - static_cast<int>(Q(velho).size()));
    SubstituiTodas(editor_.corpo(), velho, novo);
  }
  Avanca(antes + deslocamento + static_cast<int>(novo.size()));
}

void DialogoOrtografia::Ignorar() {
  if (!atual_) return;
  // A valid word is skipped past its end; a stale one is searched for again from its old start.
  Avanca(AtualValida() ? atual_->fim : atual_->inicio);
}

void DialogoOrtografia::IgnorarTodas() {
  if (!atual_) return;
  ortografia_.LiveSpellIgnoreAll(atual_->palavra);
  if (rechecar_) rechecar_();
  // The word is now ignored, so searching from its start moves on to the next misspelled word.
  Avanca(atual_->inicio);
}

void DialogoOrtografia::Adicionar() {
  if (!atual_) return;
  // A failed write is reported, but the walk still goes on.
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
                                          // The second callback only refocuses the view, and only
                                          // while it still exists.
                                          if (editor_) editor_->Foca();
                                        }}) {
  // The viewport receives the context menu events that eventFilter turns into the spelling menu.
  editor.viewport()->installEventFilter(this);
  // Blocks scrolled into view are checked next.
  for (QScrollBar* barra : {editor.verticalScrollBar(), editor.horizontalScrollBar()}) {
    connect(barra, &QScrollBar::valueChanged, this, [this] {
      if (realce_) realce_->VisiveisMudaram();
    });
  }
  // The view makes a new body for every document it shows.
  editor.on_corpo = [this](QTextDocument& corpo) {
    // While live spelling is on, each new body the view makes gets its own highlighter.
    if (ativo_) Anexa(corpo);
  };
}

OrtografiaJanela::~OrtografiaJanela() {
  // Both are QPointers; a dialog or highlighter already deleted with its document is null and is
  // skipped.
  if (dialogo_) delete dialogo_.data();
  if (realce_) delete realce_.data();
  if (editor_) {
    // The view may outlive this object, so its hook and the filter are removed to keep it from
    // calling into freed memory.
    editor_->on_corpo = nullptr;
    editor_->viewport()->removeEventFilter(this);
  }
}

void OrtografiaJanela::TimerDicionarioTimer() { ortografia_.TimerDicionarioTimer(); }

void OrtografiaJanela::actOrtografiaExecute() {
  // Only one dialog at a time: the action does nothing while one is visible.
  if (!editor_ || (dialogo_ && dialogo_->isVisible())) return;
  const bool carregado = ortografia_.CarregaDicionario();
  editor_->Foca();
  if (!carregado) return;
  dialogo_ = new DialogoOrtografia(*editor_, ortografia_, ui_, [this] { Rechecar(); }, editor_->window());
  // The dialog deletes itself when it ends; dialogo_ then becomes null.
  connect(dialogo_, &QDialog::finished, dialogo_, &QObject::deleteLater);
  // When Inicia finds no word it has already shown the end message and accepted, so nothing is
  // opened.
  if (dialogo_->Inicia()) dialogo_->open();
}

void OrtografiaJanela::Desativa() {
  // Cleared first so that a body shown afterwards is not attached again.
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
  // Attaching to the body already watched does nothing. Otherwise the old highlighter is deleted,
  // which clears its underlines.
  if (realce_ && realce_->document() == &corpo) return;
  if (realce_) delete realce_.data();
  // Owned by the body: it goes when the view drops the body. Nothing is
  // checked here: the view takes input at once and the background starts
  // with the blocks on screen.
  realce_ = new RealceOrtografia(&corpo, ortografia_.Check(), [this]() -> std::pair<int, int> {
    if (!editor_) return {-1, -1};
    // The viewport rectangle goes through the scene into the text item's coordinates, where the
    // layout can hit-test it.
    const QRectF cena = editor_->mapToScene(editor_->viewport()->rect()).boundingRect();
    const QRectF no_item = editor_->item().mapRectFromScene(cena);
    QAbstractTextDocumentLayout* layout = editor_->corpo().documentLayout();
    const int primeira = layout->hitTest(no_item.topLeft(), Qt::FuzzyHit);
    const int ultima = layout->hitTest(no_item.bottomRight(), Qt::FuzzyHit);
    // A failed hit at the top starts at 0; a failed hit at the bottom extends to the end of the
    // body.
    return {std::max(primeira, 0), ultima < 0 ? editor_->corpo().characterCount() : ultima};
  });
}

void OrtografiaJanela::Rechecar() {
  if (realce_) realce_->RechecaSublinhados();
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
  // Without a highlighter, live spelling is off and the view's own menu is left alone.
  if (!editor_ || !realce_) return false;
  std::optional<PalavraDoc> p = PalavraEm(editor_->corpo(), posicao);
  if (!p || IsRightWord(p->palavra, p->ponto, ortografia_.Check())) return false;

  const std::vector<std::string> sugestoes = ortografia_.LiveSpellGetSuggestions(p->palavra);
  for (const std::string& s : sugestoes) {
    QAction* a = menu.addAction(Q(s));
    QFont f = a->font();
    f.setBold(true);
    a->setFont(f);
    const QString texto = Q(s);
    const QString original = Q(p->palavra);
    // The word is captured by value; its positions are only used after checking that the text
    // there is unchanged.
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
  // A menu opened from the keyboard uses the caret. A mouse click maps the point through the scene
  // to the item and needs an exact hit on text.
  if (e->reason() == QContextMenuEvent::Keyboard) {
    posicao = editor_->cursor().position();
  } else {
    const QPointF at = editor_->item().mapFromScene(editor_->mapToScene(e->pos()));
    posicao = editor_->corpo().documentLayout()->hitTest(at, Qt::ExactHit);
  }
  // Returning false lets the view show its usual menu when the click is off text or the word there
  // is not misspelled.
  if (posicao < 0) return false;
  QMenu menu(editor_);
  menu.setObjectName(QStringLiteral("mnuOrtografia"));
  if (!PreencheMenu(menu, posicao)) return false;
  menu.exec(e->globalPos());
  // The event is consumed so the view does not open its own menu on top of this one.
  return true;
}

}  // namespace tav::qt
