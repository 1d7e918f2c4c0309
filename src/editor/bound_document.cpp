/*
 * Shows a database row's stored text as a Document and writes it back as RTF. Bind stores the
 * dataset and field, then Refresh loads the row. Show replaces the document, rebuilds the caret
 * editor on it and records `baseline_`. WriteBack compares the current RTF with `baseline_` and
 * touches the field only when they differ.
 */
#include "editor/bound_document.h"

#include <fstream>
#include <sstream>

#include "formats/rtf/rtf_file.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"

namespace tav {

PageSetup PaginaPadrao() {
  PageSetup p;
  p.paper_width_mm = 210;
  p.paper_height_mm = 297;
  p.orientation = Orientation::kPortrait;
  p.margin_left_mm = 35;
  p.margin_right_mm = 15;
  p.margin_top_mm = 25;
  p.margin_bottom_mm = 25;
  p.header_mm = 10;
  p.footer_mm = 10;
  return p;
}

// Leading spaces, tabs and line breaks are skipped first; for example "  \n{\rtf1..." gives b = 3.
// RTF that fails to parse falls back to being inserted as plain text.
Document DocumentFromStoredText(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && (text[b] == ' ' || text[b] == '\r' || text[b] == '\n' || text[b] == '\t')) ++b;
  if (text.substr(b, 5) == "{\\rtf") {
    RtfReadOptions options;
    options.default_page = PaginaPadrao();
    Result<Document> doc = ReadRtf(text, options);
    if (doc.ok()) return std::move(doc).value();
  }
  Document doc;
  doc.page = PaginaPadrao();
  if (!text.empty()) {
    DocCursor ed(doc);
    ed.InsertText(text, 0);
  }
  return doc;
}

BoundDocument::BoundDocument(EditorWindow& window)
    : window_(window), editor_(std::make_unique<DocCursor>(doc_)) {}

void BoundDocument::Bind(data::Dataset* dataset, std::string field) {
  dataset_ = dataset;
  field_ = std::move(field);
  Refresh();
}

void BoundDocument::Show(Document doc) {
  doc_ = std::move(doc);
  // The caret editor is rebuilt on the replaced document, so no caret state carries over from the
  // old text.
  editor_ = std::make_unique<DocCursor>(doc_);
  // The baseline is the loaded text as the writer renders it, so a row that is only viewed writes
  // nothing back.
  baseline_ = WriteRtf(doc_);
  window_.ShowDocument(&doc_);
}

void BoundDocument::Refresh() {
  // A missing dataset, a closed or empty one, or an unknown field all show an empty document on
  // the standard page.
  if (!dataset_ || !dataset_->Active() || dataset_->IsEmpty() || dataset_->FieldIndex(field_) < 0) {
    Show(DocumentFromStoredText({}));
    return;
  }
  Show(DocumentFromStoredText(dataset_->Get(field_).AsString()));
}

void BoundDocument::Changed() { window_.DocumentChanged(); }

std::string BoundDocument::CurrentRtf() {
  window_.FlushDocument();
  // The view may have rewritten the paragraphs: the caret editor's
  // summaries must follow, or later searches miss the user's text.
  editor_->Refresh();
  return WriteRtf(doc_);
}

void BoundDocument::WriteBack() {
  if (!dataset_ || !dataset_->Active()) return;
  const data::DatasetState st = dataset_->State();
  if (st != data::DatasetState::kEdit && st != data::DatasetState::kInsert) return;
  std::string rtf = CurrentRtf();
  // When the text is unchanged since loading or the last write, the field is left untouched.
  if (rtf == baseline_) return;
  dataset_->FieldByName(field_).Set(rtf);
  baseline_ = std::move(rtf);
}

Status BoundDocument::LoadFile(const std::filesystem::path& path) {
  Result<Document> doc = ReadRtfFile(path);
  if (!doc.ok()) return Status::Error(doc.message());
  // Edit is only entered from browse state; a row already in edit or insert state stays as it is.
  if (dataset_ && dataset_->Active() && !dataset_->IsEmpty() && dataset_->State() == data::DatasetState::kBrowse)
    dataset_->Edit();
  doc_ = std::move(doc).value();
  editor_ = std::make_unique<DocCursor>(doc_);
  // Unlike a row's text, a loaded file counts as a change.
  baseline_.clear();
  window_.ShowDocument(&doc_);
  return Status::Ok();
}

}  // namespace tav
