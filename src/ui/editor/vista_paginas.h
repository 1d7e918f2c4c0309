// The paginated editing view of the main window: the body of a Document as
// an editable QTextDocument laid out page by page with the page set-up's
// sheet and margins, each page drawn as a sheet with the document's header,
// footer and page number (painted as render/ paints them) on the page
// colour, and zoom.
//
// The body is one QTextDocument laid out by render::PagedLayout, the
// engine of the printed pages, with the sheet plus the gap between sheets
// as its page pitch: the view's pages break where the printed ones do,
// footnotes' room included, and the sheets are drawn around the text. It
// is laid out on the same fine device as render::PageLayout's pages, and
// the text item scales it down to the scene's layout pixels. A long body
// shows its first pages at once; the others are laid out a few at a time
// while the window is idle (the page count and the scroll bar grow), and
// whatever is painted, clicked or asked about is laid out first.
//
// Besides the print layout the view has a draft layout (the text as
// continuous galley at the page's text width, no sheets, no header or
// footer) and a web layout (the text wrapped to the window's width), both
// on the page colour. A layout is only the body's page size and what is
// drawn around it: the body itself, its caret and its undo history stay as
// they are.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QUrl>

#include <QGraphicsView>
#include <QTextCursor>
#include <QTimer>

#include "doc/document.h"
#include "render/page_number.h"
#include "render/qtext_to_model.h"
#include "render/story_converter.h"

class QDrag;
class QGraphicsTextItem;
class QTextDocument;

namespace tav::render {
class PageLayout;
class PagedLayout;
}

namespace tav::qt {

// The view's layouts, as the ribbon's "Exibir" page offers them.
enum class LayoutVista { kImpressao, kRascunho, kWeb };

class VistaPaginas : public QGraphicsView {
 public:
  explicit VistaPaginas(QWidget* parent = nullptr);
  ~VistaPaginas() override;

  // Shows `doc` for editing (null: one empty A4 page, read-only). The view
  // keeps no pointer to `doc`; the edit history starts empty.
  void Mostra(const Document* doc);

  // Writes the edited body into `doc` (the one shown last; header, footer
  // and page set-up stay). Does nothing and returns false when the body was
  // not edited since it was shown or last collected. `caret`, when given,
  // receives the caret's model position (also when nothing was edited).
  bool Recolhe(Document& doc, Position* caret = nullptr);
  bool Modificado() const;
  // Marks the shown document changed by something other than typing (page
  // set-up, page colour), so that the next save stores it and the window's
  // logic hears of it as of an edit.
  void MarcaModificado();
  // The shown document's header and footer became these (a replace in
  // them): painted anew, the document counts as changed, the body's undo
  // history stays.
  void MudaCabecalhoRodape(const Story& header, const Story& footer);

  QTextDocument& corpo() { return *corpo_; }
  QGraphicsTextItem& item() { return *item_; }
  QTextCursor cursor() const;
  void SetCursor(const QTextCursor& c);

  // Puts the keyboard focus on the text.
  void Foca();

  // The clipboard, as the keys and the ribbon use it. Other programs speak
  // in screen pixels, the body in its device pixels: paragraph indents are
  // scaled on the way in and out (Qt scales the other lengths itself).
  void Colar();
  void Copiar();
  void Recortar();
  // What Copiar puts on the clipboard and a drag of the selection carries:
  // HTML in screen pixels and plain text. None without a selection. A
  // selection with note references also carries a private mark: pasted
  // back into the document it came from (Colar), the references keep their
  // notes, which HTML cannot hold; so do a drag's when dropped back here.
  std::unique_ptr<QMimeData> DadosDaSelecao() const;
  // Whether `mime` is this view's last copy with note references, and its
  // insertion at `c` (each reference with a note of its own).
  bool CopiaComNotas(const QMimeData& mime) const;
  void InsereCopiaComNotas(QTextCursor& c);
  // Drags the selection out from `origem` (the text item's widget); a move
  // to elsewhere removes it here.
  void ArrastaSelecao(QWidget* origem);
  // Runs a drag (QDrag::exec unless replaced); returns what the target did.
  std::function<Qt::DropAction(QDrag&, Qt::DropActions)> executa_arrasto;

  void SetNumeracao(const render::PageNumbering& numbering);
  const render::PageNumbering& numeracao() const { return numeracao_; }
  const PageSetup& pagina() const { return page_; }
  // The shown document's page colour (none: white sheets).
  const std::optional<Color>& CorPagina() const { return base_.page_color; }

  // Zoom in percent (10 to 500).
  int zoom() const { return zoom_; }
  void SetZoom(int percent);
  // The zoom that fits the sheet's width, or the whole sheet, in the view.
  int ZoomLarguraPagina() const;
  int ZoomPaginaInteira() const;

  // The pages laid out so far (all of them once Paginado()).
  int Paginas() const;
  bool Paginado() const;
  // Lays out the pages still waiting, at once.
  void Pagina();
  // The body's layout.
  render::PagedLayout& paginacao() const { return *paginacao_; }
  // 1-based: the page of the caret, and the page in the middle of the view.
  int PaginaDoCursor() const;
  int PaginaVisivel() const;
  // The caret's line and column (1-based) in its paragraph.
  int LinhaDoCursor() const;
  int ColunaDoCursor() const;

  // The body is laid out on render::FineLayoutDevice(): its lengths
  // (indents, positions in the layout) are this many device pixels per
  // layout pixel, and the text item is scaled down by as much.
  double EscalaCorpo() const { return escala_; }

  // Where page `index` (0-based) lies in the scene (layout pixels).
  QRectF FolhaNaCena(int index) const;
  // Scrolls page `index` (0-based, clamped) to the top of the view; in the
  // draft and web layouts, which have no pages, to the place `index` of
  // `total` pages down the text.
  void MostraPagina(int index, int total = 0);

  LayoutVista layout() const { return layout_; }
  void SetLayout(LayoutVista layout);
  // The sheet's width in the scene: the page's in print and draft layout,
  // the window's in web layout. The text lies between the page margins
  // inside it.
  double LarguraFolha() const;

  // The shown document with the body as the view holds it now (header,
  // footer and page set-up as shown). The view's modified flag stays.
  Document Copia() const;

  // --- Hyperlinks: a link is text whose format carries its target.
  // Makes the selection a link to `url` (nothing selected: inserts `texto`,
  // else `url`, as a link). An empty `url` removes the link instead.
  void InsereLink(const QString& url, const QString& texto = {});
  // Removes the link at the caret (the whole link) or in the selection.
  void RemoveLink();
  // Gives the whole link at the caret the target `url` (empty: removes
  // it). False when the caret is on no link.
  bool AlteraLink(const QString& url);
  // The target of the link at the caret, or of the one at `viewport_pos`;
  // empty when there is none.
  QString LinkNoCursor() const;
  QString LinkEm(const QPoint& viewport_pos) const;
  // Opens a link on Ctrl+click (QDesktopServices unless replaced).
  std::function<bool(const QUrl&)> abre_link;

  // --- Notes: a reference is one character of the text, drawn as its
  // note's mark (render/note_marks.h); the notes' texts are kept beside the
  // text and go into the model with it. The page foot of this view keeps
  // the room of its footnotes, as the printed page does, but shows no notes
  // there: the preview, print and PDF do.
  // Inserts at the caret (in place of the selection) a reference to a new
  // note of `kind` holding `texto`, one paragraph a line.
  void InsereNota(NoteKind kind, const QString& texto);
  // Which note the reference at character `posicao` stands for; -1 when
  // that character is no reference.
  int NotaEm(int posicao) const;
  // A note's kind and its text, one line a paragraph (cells of its tables
  // too).
  NoteKind TipoDaNota(int indice) const;
  QString TextoDaNota(int indice) const;
  // Gives note `indice` the text `texto`, one paragraph a line, in the
  // style of its first paragraph; the view counts as edited. The same text
  // leaves the note as it is, formatting and all. False when there is no
  // such note or nothing changed.
  bool AlteraNota(int indice, const QString& texto);
  // The note dialog edits a note's text with its formatting: PreencheNota
  // fills `alvo` (empty) with note `indice` (indice < 0: one empty
  // paragraph in the first text style, for a new note); AlteraNota and
  // InsereNota then take what the user made of it, each format as a style
  // of the document (new ones added). AlteraNota is false when there is no
  // such note or nothing changed.
  void PreencheNota(int indice, QTextDocument& alvo);
  bool AlteraNota(int indice, const QTextDocument& texto);
  void InsereNota(NoteKind kind, const QTextDocument& texto);
  // A double click on a reference, with its note.
  std::function<void(int indice)> on_nota;

  // Asked when a key could be the text's own (Ctrl+A, Ctrl+Z...): true lets
  // the window's shortcut have it instead.
  std::function<bool(const QKeySequence&)> tecla_da_janela;
  // A key pressed in the text before the text item sees it: true when it
  // was handled (Tab in a table cell).
  std::function<bool(QKeyEvent&)> on_tecla;
  // A context menu asked at character `posicao` (-1: outside the text);
  // true when one was shown, else the text's own shows.
  std::function<bool(const QPoint& global, int posicao)> on_menu_contexto;

  // Called after the caret moved, the text changed or the view scrolled.
  std::function<void()> on_cursor;
  std::function<void(int)> on_zoom;
  // The page-number settings, asked at each paint (SetNumeracao's when unset).
  std::function<render::PageNumbering()> on_numeracao;
  // A new body was put in place (every Mostra).
  std::function<void(QTextDocument&)> on_corpo;
  // The body's text changed (typing, undo, a new body).
  std::function<void()> on_alterado;
  // The layout changed (SetLayout).
  std::function<void(LayoutVista)> on_layout;

 protected:
  bool event(QEvent* event) override;
  void drawBackground(QPainter* painter, const QRectF& rect) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Configura(const PageSetup& page);
  // The body's page size and the scene for the current layout.
  void AplicaLayout();
  // Tab, Enter or Space after a typed address: the address becomes a link.
  void DetectaEndereco();
  // The characters [first, second) of the link at the caret; empty when
  // the caret is on none.
  std::pair<int, int> FaixaDoLink() const;
  void AtualizaCena();
  void Avisa();
  // A reference to note `indice` at the caret, in place of the selection.
  void InsereReferencia(int indice, NoteKind kind);
  // A note's text changed: the body counts as edited.
  void NotaAlterada();
  // The room each footnote takes at its page's foot, from the notes as
  // they are now.
  void MedeNotas();
  // A few more pages laid out while the window is idle.
  void PaginaMais();
  // From the top of one sheet to the next, in the scene.
  double Passo() const;

  static constexpr double kGap = 16;  // between sheets, in layout pixels

  QGraphicsScene* cena_;
  QTextDocument* corpo_;
  render::PagedLayout* paginacao_ = nullptr;  // corpo_'s
  QTimer mais_paginas_;
  QGraphicsTextItem* item_;
  // Column widths by dragging; it watches item_, so it goes first on close.
  QGraphicsItem* larguras_ = nullptr;
  render::BodyBinding binding_;
  render::BodyBinding nota_;  // the note in the dialog, as PreencheNota filled it
  std::unique_ptr<render::PageLayout> margens_;  // header and footer of the shown document
  Document base_;  // the shown document without its body
  PageSetup page_;
  TextStyle number_style_;
  render::PageNumbering numeracao_;
  // The body's page in device pixels: margins, text width, page height
  // (sheet and gap).
  double escala_ = render::kFineLayoutScale;
  double margem_esquerda_ = 0, margem_direita_ = 0, largura_texto_ = 0, altura_pagina_ = 0;
  // The text area as the printed pages have it: its width, and the room
  // above it (the gap and the top margin) and below it on each page.
  double largura_corpo_ = 0, acima_ = 0, abaixo_ = 0;
  int zoom_ = 100;
  int paginas_ = 1;
  // The last copied selection that held note references, for Colar; its
  // mark names the body it came from (each Mostra makes a new one).
  int corpo_serial_ = 0;
  mutable int copia_serial_ = 0;
  mutable QTextDocumentFragment copia_com_notas_;
  mutable QByteArray marca_copia_;
  LayoutVista layout_ = LayoutVista::kImpressao;
};

}  // namespace tav::qt
