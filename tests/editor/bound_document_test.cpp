// The bound editor after the view handed back the user's edits.
#include <gtest/gtest.h>

#include "editor/bound_document.h"
#include "support/recording_editor_window.h"

namespace tav::test {
namespace {

// A window whose view holds text the user typed: a flush writes it into the
// shown document, as the paginated view does.
class JanelaComEdicao : public RecordingEditorWindow {
 public:
  std::string digitado;
  void FlushDocument() override {
    if (!shown || digitado.empty()) return;
    Paragraph p;
    p.runs.push_back(Run::Text(digitado));
    shown->body.blocks.assign(1, Block(std::move(p)));
  }
};

TEST(BoundDocument, SearchFindsTextTypedBeforeTheDocumentWasTaken) {
  JanelaComEdicao janela;
  BoundDocument ed(janela);
  ed.Bind(nullptr, "TEXTO_RTF");
  ed.cursor().InsertText("texto antigo", 0);
  ed.Changed();
  // Looked at once, so the editor knows the old paragraph.
  ed.cursor().MoveToStart();
  EXPECT_FALSE(ed.cursor().Find("{{CAMPO}}", FindScope::kAcrossItems));

  janela.digitado = "Novo texto com {{CAMPO}} digitado";
  const std::string rtf = ed.CurrentRtf();
  EXPECT_NE(rtf.find("CAMPO"), std::string::npos);
  ed.cursor().MoveToStart();
  const auto hit = ed.cursor().Find("{{CAMPO}}", FindScope::kAcrossItems);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->start.offset, 15u);
}

// A stored text that says nothing of its page is shown on the editor's own
// page; what an RTF text does say stays.
TEST(BoundDocument, StoredTextsWithoutAPageTakeTheEditorsPage) {
  const PageSetup padrao = PaginaPadrao();
  EXPECT_EQ(DocumentFromStoredText("Escreva Aqui...").page, padrao);
  EXPECT_EQ(DocumentFromStoredText("").page, padrao);
  EXPECT_EQ(DocumentFromStoredText("{\\rtf1\\ansi Texto\\par}").page, padrao);

  const PageSetup parcial = DocumentFromStoredText("{\\rtf1\\ansi\\margl1134\\landscape Texto\\par}").page;
  EXPECT_NEAR(parcial.margin_left_mm, 20, 0.01);
  EXPECT_EQ(parcial.margin_right_mm, padrao.margin_right_mm);
  EXPECT_EQ(parcial.header_mm, padrao.header_mm);
  EXPECT_EQ(parcial.paper_width_mm, padrao.paper_width_mm);
  EXPECT_EQ(parcial.orientation, Orientation::kLandscape);

  const PageSetup carta = DocumentFromStoredText("{\\rtf1\\ansi\\paperw12240\\paperh15840 Texto\\par}").page;
  EXPECT_NEAR(carta.paper_width_mm, 215.9, 0.1);
  EXPECT_EQ(carta.margin_top_mm, padrao.margin_top_mm);

  // An unbound editor shows an empty document on that page too.
  RecordingEditorWindow janela;
  BoundDocument ed(janela);
  ed.Bind(nullptr, "TEXTO_RTF");
  ASSERT_NE(janela.shown, nullptr);
  EXPECT_EQ(janela.shown->page, padrao);
}

}  // namespace
}  // namespace tav::test
