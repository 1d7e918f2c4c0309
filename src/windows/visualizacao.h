// TFVisualizacao without a screen: the zoom box, the page buttons and their
// counter, the highlight of MARCARTEXTO in style 6 "Destaque" and the
// reading of the document's record. The Qt window implements the preview
// surface and calls these on its events.
#pragma once

#include <string>
#include <string_view>

#include "common/ui.h"
#include "data/fb/connection.h"
#include "doc/document.h"

namespace tav::windows {

// What the logic needs of the page preview.
class PreviewSurface {
 public:
  virtual ~PreviewSurface() = default;
  virtual void SetZoomPercent(int percent) = 0;
  virtual void FitPageWidth() = 0;
  virtual void FitFullPage() = 0;
  virtual int ZoomPercent() const = 0;
  virtual int PageCount() const = 0;
  // 1-based.
  virtual int CurrentPage() const = 0;
  virtual void GoToPage(int page) = 0;
};

// The zoom box's items, in order.
inline constexpr std::string_view kZoomItems[] = {"200%", "150%", "100%", "75%", "50%", "25%", "10%",
                                                  "Page width", "Full page"};

// Text style 6 "Destaque": Tahoma 12 pt, the text's colour left as the
// default black, yellow background.
TextStyle EstiloDestaque();
inline constexpr int kEstiloDestaque = 6;

// The style number the highlight uses in `doc`: 6, set to "Destaque" when
// the sheet has no style 6 yet (shorter sheets are padded with plain
// styles) or already holds it; when the document brought a style 6 of its
// own, that one stays for its text and the highlight gets a number of its
// own.
int PreparaEstiloDestaque(Document& doc);

// Gives every occurrence of each blank-separated word of `marcar` (case
// ignored) the highlight style. Returns the occurrences restyled.
int MarcaTexto(Document& doc, std::string_view marcar);

// TEXTO_RTF of the record the preview shows; empty when there is none (an
// empty page). Throws fb::DbError.
std::string LeDocumento(fb::Connection& connection, int empresa, int tipo, std::string_view ano, int numero);

class Visualizacao {
 public:
  Visualizacao(Ui& ui, PreviewSurface& preview) : ui_(ui), preview_(preview) {}

  // FormShow's end: zoom 100 %.
  void Mostra();

  // AplicaZoom on cmbClick, cmbExit and Enter (the key is then swallowed).
  void AplicaZoom();
  // SRVPreview1ZoomChanged.
  void ZoomMudou();

  void BitFirstClick();
  void BitPrevClick();
  void BitNextClick();
  void BitLastClick();

  std::string& cmb() { return cmb_; }
  const std::string& Label1() const { return label1_; }

 private:
  void AtualizaContador();

  Ui& ui_;
  PreviewSurface& preview_;
  std::string cmb_;
  std::string label1_;
};

}  // namespace tav::windows
