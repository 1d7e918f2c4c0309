// The print preview of the view-only starts: the document's body on the
// pages of a report with its own margins, shown until the user closes it.
#pragma once

#include "common/editor_window.h"
#include "render/page_number.h"
#include "doc/document.h"

class QWidget;

namespace tav {

// What the preview prints: the body alone (the header and footer belong to
// the editor's pages, not to the report), on the document's paper and
// orientation, with `margins`.
Document DocumentoPreviewImpressao(const Document& doc, const PreviewMargins& margins);

// Shows the pages of DocumentoPreviewImpressao(doc, margins) in a modal
// print-preview window over `parent` (zoom, page buttons, printing) and
// returns when the user closes it. Nothing is written anywhere.
void MostraPreviewImpressao(QWidget* parent, const tav::Document& doc, const tav::PreviewMargins& margins);

// The same window showing `doc` as printing prints it: header, footer, page
// set-up and page numbers (the editor's "Visualizar").
void MostraPaginasComoImpressas(QWidget* parent, const tav::Document& doc,
                                const tav::render::PageNumbering& numbering);

}  // namespace tav
