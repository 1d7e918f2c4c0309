// "Importar DOC" on the editor: the chosen document's text replaces the one
// of the document row being edited and the editor shows it at once.
#pragma once

#include "data/dataset/dataset.h"
#include "editor/bound_document.h"
#include "windows/localizar.h"

namespace tav::windows {

// ImportaDocumento into the editor's bound row (cdsRTF), then the editor
// shows the new text; it stays unsaved until the user saves. Nothing changes
// when the editor is unbound, the row is not in edit or insert state or the
// document has no text record. Throws fb::DbError.
bool ImportaNoEditor(data::Dataset& modelo, BoundDocument& editor, int empresa, const DocumentoEncontrado& doc);

}  // namespace tav::windows
