/*
 * Copies a found document's text into the editor's bound row through ImportaDocumento, then
 * refreshes the editor so the new text shows.
 */
#include "windows/importa_editor.h"

namespace tav::windows {

bool ImportaNoEditor(data::Dataset& modelo, BoundDocument& editor, int empresa, const DocumentoEncontrado& doc) {
  if (!editor.dataset()) return false;
  if (!ImportaDocumento(modelo, *editor.dataset(), empresa, doc)) return false;
  editor.Refresh();
  return true;
}

}  // namespace tav::windows
