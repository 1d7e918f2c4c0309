/*
 * Checks that importing a found document's text into a bound editor takes effect only while the
 * underlying record is in edit state. A search on the demo database supplies the source row. The
 * target is a single record of the text table, and the editor is bound to its text field. After a
 * successful import the editor shows the new text, while the record stays in edit state with
 * nothing posted.
 */
#include "windows/importa_editor.h"

#include <gtest/gtest.h>

#include "support/recording_editor_window.h"
#include "support/recording_ui.h"
#include "windows/demo_database.h"

namespace tav::windows {
namespace {

// The body's paragraph texts, one per line.
std::string Texto(const Document& doc) {
  // Only paragraph blocks contribute, so the result compares body text without depending on any
  // other kind of block.
  std::string out;
  for (const Block& b : doc.body.blocks)
    if (b.is_paragraph()) out += b.paragraph().PlainText() + "\n";
  return out;
}

TEST(ImportaNoEditorTest, TheEditorShowsTheImportedTextUnsaved) {
  test::DemoDatabase db;
  test::RecordingUi ui;
  Localizar win(ui, db.connection(), 1);
  // The two terms narrow the search to a single summary, which supplies the source row for both
  // import calls below.
  ASSERT_TRUE(win.Pesquisar({"TODOS...", "0", "", "", "água;semana"}));
  ASSERT_EQ(win.linhas().size(), 1u);

  data::Dataset modelo;
  modelo.SetConnection(&db.connection());
  data::Dataset documento;
  documento.SetConnection(&db.connection());
  documento.SetCommandText("SELECT * FROM WQ_RTF WHERE COD_EMP_RTF = 1 AND TIPO_RTF = 2 AND NUMERO_RTF = 7");
  documento.Open();
  ASSERT_EQ(documento.RecordCount(), 1);
  test::RecordingEditorWindow window;
  BoundDocument editor(window);
  editor.Bind(&documento, "TEXTO_RTF");
  const std::string antes = Texto(editor.document());
  // The target's text must not already hold the word, so finding it afterwards shows that the
  // import replaced the editor's content.
  ASSERT_EQ(antes.find("Conscientização"), std::string::npos);

  // Not being edited: the editor keeps its text.
  EXPECT_FALSE(ImportaNoEditor(modelo, editor, 1, win.linhas()[0]));
  EXPECT_EQ(Texto(editor.document()), antes);

  // The same source row is used again, so the two import calls differ only in the dataset's state.
  documento.Edit();
  EXPECT_TRUE(ImportaNoEditor(modelo, editor, 1, win.linhas()[0]));
  EXPECT_NE(Texto(editor.document()).find("Semana Municipal de Conscientização"), std::string::npos);
  EXPECT_EQ(documento.State(), data::DatasetState::kEdit);
  EXPECT_EQ(documento.ChangeCount(), 0);  // nothing applied to the server
}

}  // namespace
}  // namespace tav::windows
