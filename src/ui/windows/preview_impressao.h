// The print preview of the view-only starts: the document's body on the
// pages of a report with its own margins, shown until the user closes it.
#pragma once

#include "common/editor_window.h"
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

}  // namespace tav
