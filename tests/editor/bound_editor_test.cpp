// The bound editor after the view handed back the user's edits.
#include <gtest/gtest.h>

#include "editor/bound_editor.h"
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

TEST(BoundEditor, SearchFindsTextTypedBeforeTheDocumentWasTaken) {
  JanelaComEdicao janela;
  BoundEditor ed(janela);
  ed.Bind(nullptr, "TEXTO_RTF");
  ed.editor().InsertText("texto antigo", 0);
  ed.Changed();
  // Looked at once, so the editor knows the old paragraph.
  ed.editor().MoveToStart();
  EXPECT_FALSE(ed.editor().Find("{{CAMPO}}", FindScope::kAcrossItems));

  janela.digitado = "Novo texto com {{CAMPO}} digitado";
  const std::string rtf = ed.CurrentRtf();
  EXPECT_NE(rtf.find("CAMPO"), std::string::npos);
  ed.editor().MoveToStart();
  const auto hit = ed.editor().Find("{{CAMPO}}", FindScope::kAcrossItems);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->start.offset, 15u);
}

}  // namespace
}  // namespace tav::test
