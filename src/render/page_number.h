// The page number of the document type, painted into the bottom margin of
// every page (the editor's page-paint handler `SRichViewEdit1PaintPage`).
// The editor's pages, the preview and the PDF all paint it through here.
#pragma once

#include <string>
#include <string_view>

#include <QRectF>

#include "doc/document.h"

class QPainter;

namespace tav::render {

// Settings of the document type (`NumeroPagina`, `PosicaoNumero`, read from
// WQ_PARAMETROS; these defaults when the type has none) and of the run.
struct PageNumbering {
  std::string numero_pagina = "0";   // "0" none, "1" the number, "2" number " de " count
  std::string posicao_numero = "C";  // "E" left, "C" centre, "D" right
  bool procurement = false;          // run mode "KORV_COMPRAS": nothing is painted at all
  Color background = Color::White(); // the editor's background colour
};

// The text T: "" for "0" (and anything unknown), "3" for "1", "3 de 10" for "2".
std::string PageNumberText(std::string_view numero_pagina, int page, int page_count);

// A page as the painter sees it: the page rectangle and the margins that
// place the number, in the painter's units (layout pixels).
struct PageFrame {
  QRectF page;
  double margin_left = 0;
  double margin_right = 0;
  double margin_bottom = 0;
};

// Fills the band of the page that lies in the bottom margin (full page
// width, from the bottom edge up by the bottom margin) with the background
// colour. Nothing in procurement mode.
void FillPageNumberBand(QPainter& painter, const PageFrame& frame, const PageNumbering& numbering);

// Draws T for page `page` (1-based) of `page_count` in the font and colour
// of `style` (the document's text style 0). The text's top edge lies at the
// middle of the bottom margin; "E" starts it at the left margin, "C" centres
// it between the page's edges, "D" ends it at the right margin; any other
// position draws nothing. Nothing in procurement mode.
void DrawPageNumber(QPainter& painter, const PageFrame& frame, int page, int page_count,
                    const TextStyle& style, const PageNumbering& numbering);

}  // namespace tav::render
