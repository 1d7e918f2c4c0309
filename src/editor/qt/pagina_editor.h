// The paginated editing view of the main window: the body of a Document as
// an editable QTextDocument laid out page by page with the page set-up's
// sheet and margins, each page drawn as a sheet with the document's header,
// footer and page number (painted as render/ paints them), and zoom.
//
// The body is one QTextDocument whose page is the sheet plus the gap
// between sheets; its root frame's margins are the page margins (the gap
// added on top), so Qt breaks it into pages the way render/ does and the
// sheets can be drawn around the text.
#pragma once

#include <functional>
#include <memory>

#include <QGraphicsView>
#include <QTextCursor>

#include "doc/document.h"
#include "render/page_number.h"
#include "render/qtext_to_model.h"

class QGraphicsTextItem;
class QTextDocument;

namespace tav::render {
class PageLayout;
}

namespace tav::qt {

class PaginaEditor : public QGraphicsView {
 public:
  explicit PaginaEditor(QWidget* parent = nullptr);
  ~PaginaEditor() override;

  // Shows `doc` for editing (null: one empty A4 page, read-only). The view
  // keeps no pointer to `doc`; the edit history starts empty.
  void Mostra(const Document* doc);

  // Writes the edited body into `doc` (the one shown last; header, footer
  // and page set-up stay). Does nothing and returns false when the body was
  // not edited since it was shown or last collected. `caret`, when given,
  // receives the caret's model position (also when nothing was edited).
  bool Recolhe(Document& doc, Position* caret = nullptr);
  bool Modificado() const;

  QTextDocument& corpo() { return *corpo_; }
  QGraphicsTextItem& item() { return *item_; }
  QTextCursor cursor() const;
  void SetCursor(const QTextCursor& c);

  // Puts the keyboard focus on the text.
  void Foca();

  void SetNumeracao(const render::PageNumbering& numbering);
  const render::PageNumbering& numeracao() const { return numeracao_; }
  const PageSetup& pagina() const { return page_; }

  // Zoom in percent (10 to 500).
  int zoom() const { return zoom_; }
  void SetZoom(int percent);
  // The zoom that fits the sheet's width, or the whole sheet, in the view.
  int ZoomLarguraPagina() const;
  int ZoomPaginaInteira() const;

  int Paginas() const;
  // 1-based: the page of the caret, and the page in the middle of the view.
  int PaginaDoCursor() const;
  int PaginaVisivel() const;
  // The caret's line and column (1-based) in its paragraph.
  int LinhaDoCursor() const;
  int ColunaDoCursor() const;

  // Where page `index` (0-based) lies in the scene (layout pixels).
  QRectF FolhaNaCena(int index) const;

  // Called after the caret moved, the text changed or the view scrolled.
  std::function<void()> on_cursor;
  std::function<void(int)> on_zoom;
  // The page-number settings, asked at each paint (SetNumeracao's when unset).
  std::function<render::PageNumbering()> on_numeracao;
  // A new body was put in place (every Mostra).
  std::function<void(QTextDocument&)> on_corpo;

 protected:
  void drawBackground(QPainter* painter, const QRectF& rect) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void Configura(const PageSetup& page);
  void AtualizaCena();
  void Avisa();

  static constexpr double kGap = 16;  // between sheets, in layout pixels

  QGraphicsScene* cena_;
  QTextDocument* corpo_;
  QGraphicsTextItem* item_;
  render::BodyBinding binding_;
  std::unique_ptr<render::PageLayout> margens_;  // header and footer of the shown document
  PageSetup page_;
  TextStyle number_style_;
  render::PageNumbering numeracao_;
  int zoom_ = 100;
  int paginas_ = 1;
};

}  // namespace tav::qt
