#include "ui/editor/vista_paginas.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDrag>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextLayout>
#include <QWheelEvent>

#include "render/list_labels.h"
#include "render/note_marks.h"
#include "render/page_layout.h"
#include "render/paged_layout.h"
#include "render/story_converter.h"
#include "render/units.h"
#include "ui/editor/largura_colunas.h"

namespace tav::qt {

using render::MmToPx;

namespace {

// `fragment` with the indents of its paragraphs times `fator`.
QTextDocumentFragment EscalaRecuos(const QTextDocumentFragment& fragment, double fator) {
  QTextDocument d;
  QTextCursor(&d).insertFragment(fragment);
  for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
    QTextBlockFormat f = b.blockFormat();
    f.setLeftMargin(f.leftMargin() * fator);
    f.setRightMargin(f.rightMargin() * fator);
    f.setTextIndent(f.textIndent() * fator);
    QTextCursor(b).setBlockFormat(f);
  }
  return QTextDocumentFragment(&d);
}

// The body's text item, without the dashed frame Qt draws around a focused
// item: the sheets already show where the text is.
class TextoCorpo : public QGraphicsTextItem {
 public:
  explicit TextoCorpo(VistaPaginas& vista, double escala) : vista_(vista), escala_(escala) {
    setAcceptHoverEvents(true);
  }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QGraphicsTextItem::paint(painter, &plain, widget);
    render::PaintListLabels(*painter, *document(), option->exposedRect);
  }

 protected:
  // Dropped HTML has its indents in screen pixels, as pasted HTML does:
  // from other programs, and from the view's own drags, which carry what a
  // copy does. Qt's own form of rich text would bypass the scaling.
  void dropEvent(QGraphicsSceneDragDropEvent* event) override {
    const QMimeData* fora = event->mimeData();
    if (fora && vista_.CopiaComNotas(*fora)) {
      SoltaCopiaComNotas(event);
      return;
    }
    if (!fora || !fora->hasHtml()) {
      QGraphicsTextItem::dropEvent(event);
      return;
    }
    QMimeData escalado;
    for (const QString& formato : fora->formats())
      if (formato != QLatin1String("application/x-qrichtext")) escalado.setData(formato, fora->data(formato));
    escalado.setHtml(EscalaRecuos(QTextDocumentFragment::fromHtml(fora->html()), escala_).toHtml());
    event->setMimeData(&escalado);
    QGraphicsTextItem::dropEvent(event);
    event->setMimeData(fora);
  }

  // A drag of this view's text with note references: dropped here, the
  // references keep their notes (HTML would lose them). A move takes the
  // text from where it was; a drop on the dragged text itself does nothing.
  void SoltaCopiaComNotas(QGraphicsSceneDragDropEvent* event) {
    QTextCursor destino(document());
    destino.setPosition(document()->documentLayout()->hitTest(event->pos(), Qt::FuzzyHit));
    QTextCursor origem = textCursor();
    const bool daqui = event->source() == event->widget();
    if (daqui && origem.hasSelection() && destino.position() >= origem.selectionStart() &&
        destino.position() <= origem.selectionEnd()) {
      event->ignore();
      return;
    }
    const bool mover = daqui && event->dropAction() == Qt::MoveAction;
    destino.beginEditBlock();
    if (mover) origem.removeSelectedText();
    vista_.InsereCopiaComNotas(destino);
    destino.endEditBlock();
    setTextCursor(destino);
    event->setDropAction(mover ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
  }

  // The text item would start a drag of the selection with the indents in
  // device pixels; the view starts it instead, with the data of its copy.
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
    const QTextCursor c = textCursor();
    arrasto_ = false;
    if (event->button() == Qt::LeftButton && c.hasSelection()) {
      const int pos = document()->documentLayout()->hitTest(event->pos(), Qt::ExactHit);
      arrasto_ = pos >= c.selectionStart() && pos < c.selectionEnd();
    }
    QGraphicsTextItem::mousePressEvent(event);
  }

  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {
    if (arrasto_ && (event->buttons() & Qt::LeftButton) &&
        (event->screenPos() - event->buttonDownScreenPos(Qt::LeftButton)).manhattanLength() >=
            QApplication::startDragDistance()) {
      arrasto_ = false;
      vista_.ArrastaSelecao(event->widget());
      return;
    }
    QGraphicsTextItem::mouseMoveEvent(event);
  }

  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override {
    arrasto_ = false;
    QGraphicsTextItem::mouseReleaseEvent(event);
  }

  void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override {
    const int pos = document()->documentLayout()->hitTest(event->pos(), Qt::FuzzyHit);
    if (vista_.on_menu_contexto && vista_.on_menu_contexto(event->screenPos(), pos)) {
      event->accept();
      return;
    }
    QGraphicsTextItem::contextMenuEvent(event);
  }

  // On a note's reference: its note, instead of selecting a word.
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && vista_.on_nota) {
      const int pos = document()->documentLayout()->hitTest(event->pos(), Qt::FuzzyHit);
      // The click lands before or after the mark's one character.
      for (int at : {pos, pos - 1}) {
        if (const int nota = at >= 0 ? vista_.NotaEm(at) : -1; nota >= 0) {
          event->accept();
          vista_.on_nota(nota);
          return;
        }
      }
    }
    QGraphicsTextItem::mouseDoubleClickEvent(event);
  }

  // The page foot of the view does not show the notes: the mouse over a
  // reference shows its note instead.
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override {
    const int pos = document()->documentLayout()->hitTest(event->pos(), Qt::ExactHit);
    int nota = -1;
    for (int at : {pos, pos - 1}) {
      if (at >= 0 && (nota = vista_.NotaEm(at)) >= 0) break;
    }
    setToolTip(nota >= 0 ? vista_.TextoDaNota(nota) : QString());
    QGraphicsTextItem::hoverMoveEvent(event);
  }

 private:
  VistaPaginas& vista_;
  double escala_;
  bool arrasto_ = false;  // pressed inside the selection
};

// A link keeps the colour and underline its text had before, so that
// removing it gives them back.
constexpr int kCorAntesDoLink = QTextFormat::UserProperty + 1;
constexpr int kSublinhadoAntesDoLink = QTextFormat::UserProperty + 2;
const QColor kCorDoLink(0x00, 0x00, 0xFF);

// The clipboard format of VistaPaginas's copies that hold note references.
constexpr char kFormatoNotas[] = "application/x-tavernel-notas";

// Room around the text in the draft and web layouts, in layout pixels.
constexpr double kFolga = 12;

// Pages laid out before a body is first shown (a short body is then whole
// at once), and then at each idle moment until all are.
constexpr int kPaginasIniciais = 24;
constexpr int kPaginasPorVez = 8;

// Applies `change` to the character format of every piece of [from, to),
// as one undo step. Formats are read first: changing them merges and
// splits the fragments being read.
void PorFragmento(QTextDocument& d, int from, int to, const std::function<void(QTextCharFormat&)>& change) {
  struct Pedaco {
    int inicio, fim;
    QTextCharFormat formato;
  };
  std::vector<Pedaco> pedacos;
  for (QTextBlock b = d.findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const int s = std::max(from, f.position());
      const int e = std::min(to, f.position() + f.length());
      if (s < e) pedacos.push_back({s, e, f.charFormat()});
    }
  }
  QTextCursor edit(&d);
  edit.beginEditBlock();
  for (Pedaco& p : pedacos) {
    change(p.formato);
    QTextCursor k(&d);
    k.setPosition(p.inicio);
    k.setPosition(p.fim, QTextCursor::KeepAnchor);
    k.setCharFormat(p.formato);
  }
  edit.endEditBlock();
}

void TiraLink(QTextCharFormat& f) {
  if (!f.isAnchor()) return;
  f.setAnchor(false);
  f.clearProperty(QTextFormat::AnchorHref);
  if (f.hasProperty(kCorAntesDoLink)) {
    const QBrush antes = f.brushProperty(kCorAntesDoLink);
    if (antes.style() == Qt::NoBrush) f.clearForeground();
    else f.setForeground(antes);
    f.clearProperty(kCorAntesDoLink);
  }
  if (f.hasProperty(kSublinhadoAntesDoLink)) {
    f.setFontUnderline(f.boolProperty(kSublinhadoAntesDoLink));
    f.clearProperty(kSublinhadoAntesDoLink);
  } else if (f.fontUnderline() && f.foreground().color() == kCorDoLink) {
    // A link read from a file has no look of its own to go back to: what
    // wears the link look becomes plain text.
    f.setFontUnderline(false);
    f.clearForeground();
  }
}

void PoeLink(QTextCharFormat& f, const QString& url) {
  if (!f.isAnchor()) {
    f.setProperty(kCorAntesDoLink, f.foreground());
    f.setProperty(kSublinhadoAntesDoLink, f.fontUnderline());
  }
  f.setAnchor(true);
  f.setAnchorHref(url);
  f.setForeground(kCorDoLink);
  f.setFontUnderline(true);
}

QString HrefEm(QTextDocument& d, int pos) {
  if (pos <= 0 || pos >= d.characterCount()) return {};
  QTextCursor k(&d);
  k.setPosition(pos);
  const QTextCharFormat f = k.charFormat();  // of the character before pos
  return f.isAnchor() ? f.anchorHref() : QString();
}

}  // namespace

VistaPaginas::VistaPaginas(QWidget* parent) : QGraphicsView(parent) {
  setObjectName(QStringLiteral("SRichViewEdit1"));
  cena_ = new QGraphicsScene(this);
  setScene(cena_);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setBackgroundBrush(Qt::NoBrush);
  setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  setFocusPolicy(Qt::StrongFocus);
  item_ = new TextoCorpo(*this, escala_);
  item_->setFlag(QGraphicsItem::ItemIsFocusable);
  item_->setScale(1 / escala_);
  cena_->addItem(item_);
  larguras_ = new LarguraColunas(*this);
  corpo_ = nullptr;
  abre_link = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  mais_paginas_.setInterval(0);
  connect(&mais_paginas_, &QTimer::timeout, this, [this] { PaginaMais(); });
  executa_arrasto = [](QDrag& drag, Qt::DropActions actions) { return drag.exec(actions, Qt::MoveAction); };
  Mostra(nullptr);
}

// The column dragger watches the text item: it must not hear of the
// scene's teardown once this view is half destroyed.
VistaPaginas::~VistaPaginas() { delete larguras_; }

void VistaPaginas::Configura(const PageSetup& page) {
  page_ = page;
  // The body's text area must be render::PageLayout's to the 1/64 device
  // pixel the layout keeps lengths in, or the pages break elsewhere: the
  // margins are whole device pixels (Qt rounds frame margins so) and the
  // page is margins plus text area.
  const QRectF area = margens_->body_rect();
  const double s = escala_;
  // A header or footer that reaches past its margin pushes the text back,
  // as on the printed page.
  const PageSetup& laid_out = margens_->page_setup();
  const double topo = std::round((kGap + MmToPx(laid_out.margin_top_mm)) * s);
  const double base = std::round(MmToPx(laid_out.margin_bottom_mm) * s);
  margem_esquerda_ = std::round(MmToPx(page.margin_left_mm) * s);
  margem_direita_ = std::round(MmToPx(page.margin_right_mm) * s);
  largura_texto_ = std::round(area.width() * s * 64) / 64;
  altura_pagina_ = topo + std::round(area.height() * s * 64) / 64 + base;
  largura_corpo_ = area.width() * s;
  acima_ = topo;
  abaixo_ = base;
  // The layout places the text area's left edge at x = 0.
  item_->setPos(margem_esquerda_ / s, 0);
  paginacao_->SetGeometry({largura_corpo_, altura_pagina_ - topo - base, topo, altura_pagina_});
  QTextFrameFormat ff = corpo_->rootFrame()->frameFormat();
  ff.setMargin(0);
  ff.setPadding(0);
  ff.setBorder(0);
  // Qt scales frame margins to the device itself.
  ff.setLeftMargin(margem_esquerda_ / s);
  ff.setRightMargin(margem_direita_ / s);
  ff.setTopMargin(topo / s);
  ff.setBottomMargin(base / s);
  corpo_->rootFrame()->setFrameFormat(ff);
  corpo_->setPageSize(QSizeF(margem_esquerda_ + largura_texto_ + margem_direita_, altura_pagina_));
}

double VistaPaginas::LarguraFolha() const { return corpo_->pageSize().width() / escala_; }

double VistaPaginas::Passo() const { return altura_pagina_ / escala_; }

void VistaPaginas::AplicaLayout() {
  const double margens = margem_esquerda_ + margem_direita_;
  QSizeF page(margens + largura_texto_, altura_pagina_);
  render::PageGeometry g{largura_corpo_, altura_pagina_ - acima_ - abaixo_, acima_, altura_pagina_};
  if (layout_ == LayoutVista::kRascunho) {
    page.setHeight(-1);  // no page breaks
    g.galley = true;
  } else if (layout_ == LayoutVista::kWeb) {
    // The text between the window's edges; the page margins lie outside
    // the scene.
    const double janela = viewport()->width() / (zoom_ / 100.0);
    const double texto = std::max(80.0, janela - 2 * kFolga - 2);
    page = QSizeF(margens + std::round(texto * escala_ * 64) / 64, -1);
    g.width = page.width() - margens;
    g.galley = true;
  }
  if (corpo_->pageSize() != page) corpo_->setPageSize(page);
  const render::PageGeometry& antes = paginacao_->geometry();
  if (antes.width != g.width || antes.height != g.height || antes.top != g.top || antes.pitch != g.pitch ||
      antes.galley != g.galley) {
    paginacao_->SetGeometry(g);
  }
  AtualizaCena();
}

void VistaPaginas::SetLayout(LayoutVista layout) {
  if (layout == layout_) return;
  const int scroll_pos = cursor().position();
  layout_ = layout;
  AplicaLayout();
  // Keep the caret in view.
  QTextCursor c(corpo_);
  c.setPosition(std::clamp(scroll_pos, 0, corpo_->characterCount() - 1));
  const QRectF r = corpo_->documentLayout()->blockBoundingRect(c.block());
  ensureVisible(item_->mapRectToScene(r));
  viewport()->update();
  if (on_layout) on_layout(layout_);
  Avisa();
}

void VistaPaginas::Mostra(const Document* doc) {
  // A copy from the body shown before refers to notes this one lacks.
  ++corpo_serial_;
  marca_copia_.clear();
  copia_com_notas_ = QTextDocumentFragment();
  mais_paginas_.stop();
  auto* novo = new QTextDocument(this);
  novo->setUseDesignMetrics(true);
  // Laid out by the engine of the printed pages, on the device it lays
  // them out on, so that fonts keep their sizes and pages break as in
  // print; the item scales it to the scene. Ours before any text goes in.
  auto* paginacao = new render::PagedLayout(novo, render::PageGeometry{});
  paginacao->setPaintDevice(render::FineLayoutDevice());
  novo->setDocumentLayout(paginacao);
  QTextDocument* antigo = corpo_;
  corpo_ = novo;
  paginacao_ = paginacao;
  const Document vazio;
  const Document& d = doc ? *doc : vazio;

  base_ = Document{};
  base_.styles = d.styles;
  base_.header = d.header;
  base_.footer = d.footer;
  base_.page = d.page;
  base_.page_color = d.page_color;
  base_.body = Story{};
  margens_ = std::make_unique<render::PageLayout>(base_);

  Configura(d.page);
  paginacao_->SetFilling(true);
  binding_.Fill(*novo, d);
  paginacao_->SetFilling(false);
  MedeNotas();
  novo->clearUndoRedoStacks();
  novo->setModified(false);
  item_->setDocument(novo);
  // A caret of one device pixel would be a fifth of a screen pixel.
  novo->documentLayout()->setProperty("cursorWidth", static_cast<int>(std::lround(escala_)));
  item_->setTextInteractionFlags(doc ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
  delete antigo;

  number_style_ = d.styles.text_styles.empty() ? TextStyle{} : d.styles.text_styles[0];

  connect(novo->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, novo,
          [this] { AtualizaCena(); });
  connect(novo, &QTextDocument::contentsChanged, novo, [this] {
    Avisa();
    if (on_alterado) on_alterado();
  });
  QTextCursor c(novo);
  c.movePosition(QTextCursor::Start);
  item_->setTextCursor(c);
  // The text item may reset the page; the layout needs its own.
  AplicaLayout();
  // The first pages now, the others while the window is idle.
  paginacao_->LayOutMore(kPaginasIniciais);
  AtualizaCena();
  verticalScrollBar()->setValue(verticalScrollBar()->minimum());
  if (on_corpo) on_corpo(*novo);
  Avisa();
  if (on_alterado) on_alterado();
}

Document VistaPaginas::Copia() const { return render::DocumentWithBody(base_, *corpo_, binding_); }

bool VistaPaginas::Modificado() const { return corpo_->isModified(); }

void VistaPaginas::MarcaModificado() {
  corpo_->setModified(true);
  Avisa();
}

void VistaPaginas::MudaCabecalhoRodape(const Story& header, const Story& footer) {
  base_.header = header;
  base_.footer = footer;
  margens_ = std::make_unique<render::PageLayout>(base_);
  Configura(page_);  // a taller or shorter header moves the text
  viewport()->update();
  MarcaModificado();
}

bool VistaPaginas::Recolhe(Document& doc, Position* caret) {
  const bool modified = Modificado();
  if (!modified && !caret) return false;
  StyleSheet styles = doc.styles;
  Position pos;
  Story body = binding_.ToStory(*corpo_, styles, cursor().position(), caret ? &pos : nullptr);
  if (caret) *caret = pos;
  if (!modified) return false;
  doc.styles = std::move(styles);
  doc.body = std::move(body);
  render::TakeLists(*corpo_, doc);
  corpo_->setModified(false);
  return true;
}

QTextCursor VistaPaginas::cursor() const { return item_->textCursor(); }

namespace {

// Lines of text as paragraphs of one text style.
Story StoryDeTexto(const QString& texto, int estilo_texto, int estilo_paragrafo) {
  Story s;
  for (const QString& linha : texto.split(QChar(u'\n'))) {
    Paragraph p;
    p.style = estilo_paragrafo;
    QString limpa = linha;
    limpa.remove(QChar(u'\r'));
    if (!limpa.isEmpty()) p.runs.push_back(Run::Text(limpa.toStdString(), estilo_texto));
    s.blocks.emplace_back(std::move(p));
  }
  return s;
}

void LinhasDe(const Story& story, QStringList& linhas) {
  for (const Block& b : story.blocks) {
    if (const Table* t = b.as_table()) {
      for (const Row& r : t->rows) {
        for (const Cell& c : r.cells) LinhasDe(c.content, linhas);
      }
    } else {
      linhas << QString::fromStdString(b.paragraph().PlainText());
    }
  }
}

}  // namespace

void VistaPaginas::InsereNota(NoteKind kind, const QString& texto) {
  InsereReferencia(binding_.AddNote(Note{kind, StoryDeTexto(texto, 0, 0)}), kind);
}

void VistaPaginas::InsereNota(NoteKind kind, const QTextDocument& texto) {
  InsereReferencia(binding_.AddNote(Note{kind, nota_.ToStory(texto, binding_.note_styles())}), kind);
}

void VistaPaginas::InsereReferencia(int indice, NoteKind kind) {
  QTextCursor c = cursor();
  // The reference takes the look of the text it goes into, not of a
  // picture or another mark next to it.
  QTextCharFormat base = c.charFormat();
  if (base.isImageFormat() || render::IsNoteMark(base)) base = c.blockCharFormat();
  c.insertText(QString(QChar::ObjectReplacementCharacter), render::NoteMarkFormat(base, indice, kind));
  MedeNotas();
  SetCursor(c);
  // The marks after it count one more.
  item_->update();
}

int VistaPaginas::NotaEm(int posicao) const {
  if (posicao < 0 || posicao + 1 >= corpo_->characterCount()) return -1;
  QTextCursor c(corpo_);
  c.setPosition(posicao + 1);  // the format of the character before the cursor
  const QTextCharFormat f = c.charFormat();
  if (!render::IsNoteMark(f)) return -1;
  const int indice = f.property(render::kNoteIndexProperty).toInt();
  return binding_.NoteAt(indice) ? indice : -1;
}

NoteKind VistaPaginas::TipoDaNota(int indice) const {
  const Note* n = binding_.NoteAt(indice);
  return n ? n->kind : NoteKind::kFootnote;
}

QString VistaPaginas::TextoDaNota(int indice) const {
  const Note* n = binding_.NoteAt(indice);
  if (!n) return {};
  QStringList linhas;
  LinhasDe(n->content, linhas);
  return linhas.join(QChar(u'\n'));
}

bool VistaPaginas::AlteraNota(int indice, const QString& texto) {
  const Note* n = binding_.NoteAt(indice);
  if (!n || texto == TextoDaNota(indice)) return false;
  int estilo_texto = 0, estilo_paragrafo = 0;
  if (!n->content.blocks.empty()) {
    if (const Paragraph* p = n->content.blocks.front().as_paragraph()) {
      estilo_paragrafo = p->style;
      if (!p->runs.empty()) estilo_texto = p->runs.front().style;
    }
  }
  binding_.SetNote(indice, Note{n->kind, StoryDeTexto(texto, estilo_texto, estilo_paragrafo)});
  NotaAlterada();
  return true;
}

void VistaPaginas::PreencheNota(int indice, QTextDocument& alvo) {
  Document nota;
  nota.styles = binding_.note_styles();
  if (const Note* n = binding_.NoteAt(indice)) nota.body = n->content;
  nota_.Fill(alvo, nota);
}

bool VistaPaginas::AlteraNota(int indice, const QTextDocument& texto) {
  const Note* n = binding_.NoteAt(indice);
  if (!n) return false;
  StyleSheet estilos = binding_.note_styles();
  Note nova{n->kind, nota_.ToStory(texto, estilos)};
  if (nova == *n) return false;
  binding_.note_styles() = std::move(estilos);
  binding_.SetNote(indice, std::move(nova));
  NotaAlterada();
  return true;
}

void VistaPaginas::NotaAlterada() {
  MedeNotas();
  // The text item knows nothing of it: the body counts as edited.
  corpo_->setModified(true);
  Avisa();
  if (on_alterado) on_alterado();
}

void VistaPaginas::SetCursor(const QTextCursor& c) {
  item_->setTextCursor(c);
  Avisa();
}

void VistaPaginas::Foca() {
  setFocus(Qt::OtherFocusReason);
  cena_->setFocusItem(item_, Qt::OtherFocusReason);
}

void VistaPaginas::SetNumeracao(const render::PageNumbering& numbering) {
  numeracao_ = numbering;
  viewport()->update();
}

void VistaPaginas::SetZoom(int percent) {
  percent = std::clamp(percent, 10, 500);
  zoom_ = percent;
  setTransform(QTransform::fromScale(percent / 100.0, percent / 100.0));
  if (layout_ == LayoutVista::kWeb) AplicaLayout();
  if (on_zoom) on_zoom(percent);
  Avisa();
}

int VistaPaginas::ZoomLarguraPagina() const {
  // The scene holds the sheet and twice the gap on each side; a scroll bar
  // that will appear takes its width.
  const double w = MmToPx(page_.page_width_mm()) + 4 * kGap;
  const int barra = verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  return std::clamp(static_cast<int>((viewport()->width() - barra) * 100.0 / w), 10, 500);
}

int VistaPaginas::ZoomPaginaInteira() const {
  const double h = MmToPx(page_.page_height_mm()) + 2 * kGap;
  return std::min(ZoomLarguraPagina(), std::clamp(static_cast<int>(viewport()->height() * 100.0 / h), 10, 500));
}

int VistaPaginas::Paginas() const { return paginas_; }

bool VistaPaginas::Paginado() const { return paginacao_->complete(); }

void VistaPaginas::Pagina() {
  paginacao_->page_count();
  AtualizaCena();
}

void VistaPaginas::PaginaMais() {
  const int antes = paginas_;
  paginacao_->LayOutMore(kPaginasPorVez);
  AtualizaCena();
  if (paginas_ != antes) Avisa();
}

void VistaPaginas::MedeNotas() {
  // The footnotes' marks as the printed pages number them: in the order
  // of their references.
  int notas = 0;
  while (binding_.NoteAt(notas)) ++notas;
  std::vector<int> numero(notas, 0);
  int contadas = 0;
  for (QTextBlock b = corpo_->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (!render::IsNoteMark(f)) continue;
      const int i = f.property(render::kNoteIndexProperty).toInt();
      if (i >= 0 && i < notas && numero[i] == 0 && binding_.NoteAt(i)->kind == NoteKind::kFootnote) {
        numero[i] = ++contadas;
      }
    }
  }
  std::vector<double> alturas(notas, 0);
  const double largura = margens_->body_rect().width();
  for (int i = 0; i < notas; ++i) {
    const Note& n = *binding_.NoteAt(i);
    if (n.kind != NoteKind::kFootnote) continue;
    const int k = numero[i] > 0 ? numero[i] : ++contadas;
    alturas[i] = render::FootnoteHeight(binding_.note_styles(), n, NoteLabel(NoteKind::kFootnote, k), largura);
  }
  paginacao_->SetFootnoteRoom(std::move(alturas), render::FootnoteRuleRoom());
}

QRectF VistaPaginas::FolhaNaCena(int index) const {
  const double w = MmToPx(page_.page_width_mm());
  const double h = MmToPx(page_.page_height_mm());
  return QRectF(0, index * Passo() + kGap, w, h);
}

void VistaPaginas::MostraPagina(int index, int total) {
  double top = 0;
  if (layout_ == LayoutVista::kImpressao) {
    // A page the layout has not reached yet is laid out first.
    if (index >= paginas_ && !paginacao_->complete()) {
      paginacao_->LayOutMore(index - paginas_ + 2);
      AtualizaCena();
    }
    top = FolhaNaCena(std::clamp(index, 0, paginas_ - 1)).top() - kGap / 2;
  } else {
    const QRectF cena = sceneRect();
    const int n = std::max(1, total);
    top = cena.top() + cena.height() * std::clamp(index, 0, n - 1) / n;
  }
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->value() + mapFromScene(QPointF(0, top)).y());
}

int VistaPaginas::PaginaDoCursor() const {
  const QTextCursor c = cursor();
  const QTextBlock b = c.block();
  double y = corpo_->documentLayout()->blockBoundingRect(b).top();
  if (const QTextLayout* l = b.layout()) {
    const QTextLine line = l->lineForTextPosition(c.positionInBlock());
    if (line.isValid()) y += line.y();
  }
  return std::clamp(static_cast<int>(y / altura_pagina_) + 1, 1, paginas_);
}

int VistaPaginas::PaginaVisivel() const {
  const QPointF centre = mapToScene(viewport()->rect().center());
  return std::clamp(static_cast<int>(centre.y() / Passo()) + 1, 1, paginas_);
}

int VistaPaginas::LinhaDoCursor() const {
  const QTextCursor c = cursor();
  const QTextBlock b = c.block();
  int line = 0;
  if (const QTextLayout* l = b.layout()) {
    const QTextLine tl = l->lineForTextPosition(c.positionInBlock());
    if (tl.isValid()) line = tl.lineNumber();
  }
  return b.firstLineNumber() + line + 1;
}

int VistaPaginas::ColunaDoCursor() const { return cursor().positionInBlock() + 1; }

void VistaPaginas::AtualizaCena() {
  paginas_ = std::max(1, paginacao_->pages_laid_out());
  if (paginacao_->complete()) mais_paginas_.stop();
  else if (!mais_paginas_.isActive()) mais_paginas_.start();
  if (layout_ == LayoutVista::kImpressao) {
    const double w = MmToPx(page_.page_width_mm());
    cena_->setSceneRect(QRectF(-2 * kGap, 0, w + 4 * kGap, paginas_ * Passo() + kGap));
  } else {
    // The text column alone: the page margins stay outside the scene.
    const double left = MmToPx(page_.margin_left_mm) - kFolga;
    const double right = LarguraFolha() - MmToPx(page_.margin_right_mm) + kFolga;
    const double top = kGap + MmToPx(page_.margin_top_mm) - kFolga;
    const double bottom =
        corpo_->documentLayout()->documentSize().height() / escala_ - MmToPx(page_.margin_bottom_mm) + kFolga;
    cena_->setSceneRect(QRectF(left, top, right - left, std::max(bottom - top, 2 * kFolga)));
  }
  viewport()->update();
}

void VistaPaginas::Avisa() {
  if (on_cursor) on_cursor();
}

void VistaPaginas::drawBackground(QPainter* painter, const QRectF& rect) {
  painter->fillRect(rect, QColor(0x80, 0x80, 0x80));
  const QColor folha = margens_ ? margens_->SheetColor() : QColor(Qt::white);
  if (layout_ != LayoutVista::kImpressao) {
    painter->fillRect(sceneRect().intersected(rect), folha);
    return;
  }
  const double ml = MmToPx(page_.margin_left_mm);
  const double mr = MmToPx(page_.margin_right_mm);
  const double mt = MmToPx(page_.margin_top_mm);
  const double mb = MmToPx(page_.margin_bottom_mm);
  for (int i = 0; i < paginas_; ++i) {
    const QRectF sheet = FolhaNaCena(i);
    if (!sheet.adjusted(0, 0, 4, 4).intersects(rect)) continue;
    painter->fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
    painter->fillRect(sheet, folha);
    // The margin rectangle.
    QPen pen(QColor(0xC0, 0xC0, 0xC0), 0, Qt::DotLine);
    painter->setPen(pen);
    painter->drawRect(sheet.adjusted(ml, mt, -mr, -mb));
  }
}

void VistaPaginas::drawForeground(QPainter* painter, const QRectF& rect) {
  // Header, footer and page numbers belong to the print layout.
  if (!margens_ || layout_ != LayoutVista::kImpressao) return;
  const double ml = MmToPx(page_.margin_left_mm);
  const double mr = MmToPx(page_.margin_right_mm);
  const double mb = MmToPx(page_.margin_bottom_mm);
  render::PageNumbering numeracao = on_numeracao ? on_numeracao() : numeracao_;
  // The number's band is the page's background, as on the printed page.
  if (margens_->page_color()) numeracao.background = *margens_->page_color();
  for (int i = 0; i < paginas_; ++i) {
    const QRectF sheet = FolhaNaCena(i);
    if (!sheet.intersects(rect)) continue;
    painter->save();
    painter->translate(sheet.topLeft());
    const render::PageFrame frame{QRectF(QPointF(0, 0), sheet.size()), ml, mr, mb};
    render::FillPageNumberBand(*painter, frame, numeracao);
    margens_->PaintHeaderFooter(*painter);
    render::DrawPageNumber(*painter, frame, i + 1, paginas_, number_style_, numeracao);
    painter->restore();
  }
}

void VistaPaginas::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) SetZoom(static_cast<int>(std::lround(zoom_ * std::pow(1.1, steps))));
    event->accept();
    return;
  }
  QGraphicsView::wheelEvent(event);
}

bool VistaPaginas::event(QEvent* event) {
  // Tab goes to the scene before keyPressEvent sees it, so the end of a
  // typed address is caught here.
  if (event->type() == QEvent::ShortcutOverride && tecla_da_janela) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (tecla_da_janela(QKeySequence(k->keyCombination()))) {
      event->ignore();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && item_->textInteractionFlags() != Qt::NoTextInteraction) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (on_tecla && on_tecla(*k)) {
      Avisa();
      return true;
    }
    // The text item's own clipboard keys would skip the indent scaling.
    const bool editavel = item_->textInteractionFlags() & Qt::TextEditable;
    if (k->matches(QKeySequence::Copy)) {
      Copiar();
      return true;
    }
    if (editavel && k->matches(QKeySequence::Paste)) {
      Colar();
      Avisa();
      return true;
    }
    if (editavel && k->matches(QKeySequence::Cut)) {
      Recortar();
      Avisa();
      return true;
    }
    const int key = k->key();
    const bool fim_de_palavra =
        key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
    if (fim_de_palavra && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) DetectaEndereco();
  }
  return QGraphicsView::event(event);
}

void VistaPaginas::Colar() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (!mime) return;
  QTextCursor c = cursor();
  if (CopiaComNotas(*mime)) {
    c.beginEditBlock();
    c.removeSelectedText();
    InsereCopiaComNotas(c);
    c.endEditBlock();
  } else if (mime->hasHtml()) {
    c.insertFragment(EscalaRecuos(QTextDocumentFragment::fromHtml(mime->html()), escala_));
  } else if (mime->hasText()) {
    c.insertText(mime->text());
  } else {
    return;
  }
  SetCursor(c);
}

bool VistaPaginas::CopiaComNotas(const QMimeData& mime) const {
  return !marca_copia_.isEmpty() && mime.data(QString::fromLatin1(kFormatoNotas)) == marca_copia_;
}

void VistaPaginas::InsereCopiaComNotas(QTextCursor& c) {
  // As it was copied, in device pixels. Each reference gets a note of its
  // own (a copy pasted twice is two).
  const int inicio = c.position();
  c.insertFragment(copia_com_notas_);
  const int fim = c.position();
  std::vector<std::pair<int, int>> marcas;  // position, note
  for (QTextBlock b = corpo_->findBlock(inicio); b.isValid() && b.position() < fim; b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!render::IsNoteMark(f.charFormat())) continue;
      for (int i = 0; i < f.length(); ++i) {
        const int at = f.position() + i;
        if (at >= inicio && at < fim) marcas.emplace_back(at, f.charFormat().property(render::kNoteIndexProperty).toInt());
      }
    }
  }
  for (const auto& [at, nota] : marcas) {
    const Note* n = binding_.NoteAt(nota);
    if (!n) continue;
    QTextCursor m(corpo_);
    m.setPosition(at);
    m.setPosition(at + 1, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setProperty(render::kNoteIndexProperty, binding_.AddNote(*n));
    m.mergeCharFormat(f);
  }
  if (!marcas.empty()) MedeNotas();
}

std::unique_ptr<QMimeData> VistaPaginas::DadosDaSelecao() const {
  const QTextCursor c = cursor();
  if (!c.hasSelection()) return nullptr;
  auto mime = std::make_unique<QMimeData>();
  const QTextDocumentFragment selecao = c.selection();
  bool com_notas = false;
  for (QTextBlock b = corpo_->findBlock(c.selectionStart()); b.isValid() && b.position() < c.selectionEnd() && !com_notas;
       b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.position() + f.length() > c.selectionStart() && f.position() < c.selectionEnd() &&
          render::IsNoteMark(f.charFormat())) {
        com_notas = true;
        break;
      }
    }
  }
  if (com_notas) {
    copia_com_notas_ = selecao;
    marca_copia_ = QByteArray::number(corpo_serial_) + '/' + QByteArray::number(++copia_serial_);
    mime->setData(QString::fromLatin1(kFormatoNotas), marca_copia_);
  }
  mime->setHtml(EscalaRecuos(selecao, 1 / escala_).toHtml());
  mime->setText(c.selectedText().replace(QChar::ParagraphSeparator, QChar(u'\n')));
  return mime;
}

void VistaPaginas::Copiar() {
  if (auto mime = DadosDaSelecao()) QApplication::clipboard()->setMimeData(mime.release());
}

void VistaPaginas::ArrastaSelecao(QWidget* origem) {
  QTextCursor c = cursor();
  auto mime = DadosDaSelecao();
  if (!mime) return;
  auto* drag = new QDrag(origem);
  drag->setMimeData(mime.release());
  const bool editavel = item_->textInteractionFlags() & Qt::TextEditable;
  const Qt::DropAction feita = executa_arrasto(*drag, editavel ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction);
  // A move into the view itself has removed the text where it was already.
  if (feita == Qt::MoveAction && drag->target() != origem) {
    c.removeSelectedText();
    SetCursor(c);
    Avisa();
  }
  drag->deleteLater();
}

void VistaPaginas::Recortar() {
  QTextCursor c = cursor();
  if (!c.hasSelection()) return;
  Copiar();
  c.removeSelectedText();
  SetCursor(c);
}

void VistaPaginas::keyPressEvent(QKeyEvent* event) {
  QGraphicsView::keyPressEvent(event);
  Avisa();
}

void VistaPaginas::DetectaEndereco() {
  QTextCursor c = cursor();
  if (c.hasSelection()) return;
  const int pos = c.position();
  const QString antes_do_cursor = HrefEm(*corpo_, pos);
  // Inside a link the space belongs to it.
  if (!antes_do_cursor.isEmpty() && HrefEm(*corpo_, pos + 1) == antes_do_cursor) return;
  if (antes_do_cursor.isEmpty()) {
    // A typed address before the caret becomes a link.
    const QTextBlock b = c.block();
    const QString antes = b.text().left(c.positionInBlock());
    const int inicio = static_cast<int>(antes.lastIndexOf(QRegularExpression(QStringLiteral("\\s")))) + 1;
    QString palavra = antes.mid(inicio);
    while (!palavra.isEmpty() && QStringLiteral(".,;:!?)]\"'").contains(palavra.back())) palavra.chop(1);
    static const QRegularExpression endereco(QStringLiteral("^(https?://|ftp://|mailto:|www\\.)\\S+$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (palavra.size() < 5 || !endereco.match(palavra).hasMatch()) return;
    const QString url = palavra.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)
                            ? QStringLiteral("http://") + palavra
                            : palavra;
    const int de = b.position() + inicio;
    PorFragmento(*corpo_, de, de + static_cast<int>(palavra.size()), [&url](QTextCharFormat& f) { PoeLink(f, url); });
  }
  // What is typed next is no longer part of the link.
  QTextCursor k(corpo_);
  k.setPosition(pos);
  QTextCharFormat f = k.charFormat();
  TiraLink(f);
  k.setCharFormat(f);
  item_->setTextCursor(k);
}

void VistaPaginas::InsereLink(const QString& url, const QString& texto) {
  if (url.trimmed().isEmpty()) {
    RemoveLink();
    return;
  }
  QTextCursor c = cursor();
  if (c.hasSelection()) {
    PorFragmento(*corpo_, c.selectionStart(), c.selectionEnd(), [&url](QTextCharFormat& f) { PoeLink(f, url); });
    SetCursor(cursor());
    return;
  }
  QTextCharFormat antes = c.charFormat();
  TiraLink(antes);
  QTextCharFormat link = antes;
  PoeLink(link, url);
  c.insertText(texto.isEmpty() ? url : texto, link);
  c.setCharFormat(antes);
  SetCursor(c);
}

std::pair<int, int> VistaPaginas::FaixaDoLink() const {
  const int pos = cursor().position();
  QString href = HrefEm(*corpo_, pos + 1);
  if (href.isEmpty()) href = HrefEm(*corpo_, pos);
  if (href.isEmpty()) return {pos, pos};
  int de = pos;
  int ate = pos;
  while (de > 0 && HrefEm(*corpo_, de) == href) --de;
  while (HrefEm(*corpo_, ate + 1) == href) ++ate;
  return {de, ate};
}

void VistaPaginas::RemoveLink() {
  const QTextCursor c = cursor();
  const auto [de, ate] = c.hasSelection() ? std::pair(c.selectionStart(), c.selectionEnd()) : FaixaDoLink();
  if (de >= ate) return;
  PorFragmento(*corpo_, de, ate, [](QTextCharFormat& f) { TiraLink(f); });
  SetCursor(cursor());
}

bool VistaPaginas::AlteraLink(const QString& url) {
  const auto [de, ate] = FaixaDoLink();
  if (de >= ate) return false;
  const QString alvo = url.trimmed();
  PorFragmento(*corpo_, de, ate, [&alvo](QTextCharFormat& f) {
    if (alvo.isEmpty()) TiraLink(f);
    else PoeLink(f, alvo);
  });
  SetCursor(cursor());
  return true;
}

QString VistaPaginas::LinkNoCursor() const {
  const QTextCursor c = cursor();
  if (c.hasSelection()) return HrefEm(*corpo_, c.selectionStart() + 1);
  const QString depois = HrefEm(*corpo_, c.position() + 1);
  return depois.isEmpty() ? HrefEm(*corpo_, c.position()) : depois;
}

QString VistaPaginas::LinkEm(const QPoint& viewport_pos) const {
  const QPointF at = item_->mapFromScene(mapToScene(viewport_pos));
  return corpo_->documentLayout()->anchorAt(at);
}

void VistaPaginas::mousePressEvent(QMouseEvent* event) {
  // Ctrl+click follows a link; a plain click edits it as text.
  if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
    const QString href = LinkEm(event->position().toPoint());
    if (!href.isEmpty()) {
      if (abre_link) abre_link(QUrl::fromUserInput(href));
      event->accept();
      return;
    }
  }
  // A click beside the text (grey area, below the last line) puts the caret
  // at the nearest place instead of taking the focus away.
  if (!itemAt(event->position().toPoint()) && item_->textInteractionFlags() != Qt::NoTextInteraction) {
    const QPointF at = item_->mapFromScene(mapToScene(event->position().toPoint()));
    const int pos = corpo_->documentLayout()->hitTest(at, Qt::FuzzyHit);
    Foca();
    if (pos >= 0) {
      QTextCursor c(corpo_);
      c.setPosition(pos);
      item_->setTextCursor(c);
    }
    event->accept();
    Avisa();
    return;
  }
  QGraphicsView::mousePressEvent(event);
  Avisa();
}

void VistaPaginas::mouseReleaseEvent(QMouseEvent* event) {
  QGraphicsView::mouseReleaseEvent(event);
  Avisa();
}

void VistaPaginas::scrollContentsBy(int dx, int dy) {
  QGraphicsView::scrollContentsBy(dx, dy);
  Avisa();
}

void VistaPaginas::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  // The web layout wraps the text to the window.
  if (layout_ == LayoutVista::kWeb) AplicaLayout();
  Avisa();
}

}  // namespace tav::qt
