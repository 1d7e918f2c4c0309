// The first tab's editor bound to the text column of a document row: the
// row's RTF is shown as a `Document`; posting the row writes the document
// back as RTF, and only when it changed (saving twice without a change
// writes nothing the second time).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/editor_window.h"
#include "common/result.h"
#include "data/dataset/dataset.h"
#include "doc/document.h"
#include "doc/edit.h"

namespace tav {

// The page an editor starts with, and what a stored text that gives no page
// of its own is shown on: A4, margins left 35, right 15, top and bottom
// 25 mm, header and footer 10 mm from the edges.
PageSetup PaginaPadrao();

// The document a stored text holds: RTF when it starts like RTF, otherwise
// the text itself as paragraphs ("INSERIR TEXTO", "Escreva Aqui..."). What
// the text does not say of its page comes from PaginaPadrao().
Document DocumentFromStoredText(std::string_view text);

class BoundDocument {
 public:
  explicit BoundDocument(EditorWindow& window);
  BoundDocument(const BoundDocument&) = delete;
  BoundDocument& operator=(const BoundDocument&) = delete;

  // Binds to `field` of `dataset` (null: unbound, an empty document).
  void Bind(data::Dataset* dataset, std::string field);
  data::Dataset* dataset() const { return dataset_; }
  const std::string& field() const { return field_; }

  // Shows the text of the bound row (an empty document when the dataset is
  // closed or has no row). Call after the dataset opened or moved, or after
  // the field was set by code.
  void Refresh();

  // Before a post: takes the view's edits and, when the document differs
  // from what was loaded, writes it as RTF into the field (the dataset must
  // be in edit or insert state then).
  void WriteBack();

  // Loads an RTF file into the editor in place of the shown text; the
  // dataset goes into edit state so that the next save stores it. Fails
  // with the path when the file cannot be read or parsed.
  Status LoadFile(const std::filesystem::path& path);

  // The shown document and its caret. After changing it, call Changed().
  Document& document() { return doc_; }
  DocCursor& cursor() { return *editor_; }
  void Changed();

  // The document as RTF (the view's edits taken first).
  std::string CurrentRtf();

 private:
  void Show(Document doc);

  EditorWindow& window_;
  data::Dataset* dataset_ = nullptr;
  std::string field_;
  Document doc_;
  std::unique_ptr<DocCursor> editor_;
  std::string baseline_;  // RTF of the document as loaded or last written
};

}  // namespace tav
