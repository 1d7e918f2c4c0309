/*
 * Tests the preview window against a fake preview surface: the zoom box, the page buttons and the
 * page counter. It also tests highlighting search words in a document through a dedicated text
 * style, and reading a stored document from the demo database.
 */
#include "windows/visualizacao.h"

#include <gtest/gtest.h>

#include "doc/doc_notation.h"
#include "support/recording_ui.h"
#include "windows/demo_database.h"

namespace tav::windows {
namespace {

using test::RecordingUi;

// Records the last zoom and fit request. It has three pages and starts on the first.
class FakePreview : public PreviewSurface {
 public:
  int zoom = 0;
  std::string fit;
  int pages = 3;
  int page = 1;
  // Setting a percentage clears the recorded fit, so each case sees only its latest request.
  void SetZoomPercent(int p) override {
    zoom = p;
    fit.clear();
  }
  void FitPageWidth() override { fit = "width"; }
  void FitFullPage() override { fit = "full"; }
  int ZoomPercent() const override { return zoom; }
  int PageCount() const override { return pages; }
  int CurrentPage() const override { return page; }
  void GoToPage(int p) override { page = p; }
};

TEST(VisualizacaoTest, ZoomBoxRules) {
  struct Case {
    std::string text;
    int zoom;  // expected zoom afterwards (starts at 100)
    std::string fit;
    bool error;
  };
  // Accepted values run from 10 to 500 inclusive, allowing surrounding spaces and one trailing
  // percent sign. Anything else leaves the zoom at 100 and shows exactly one message. The two
  // named entries choose a fit instead of a percentage.
  const Case cases[] = {
      {"250", 250, "", false},   {" 250% ", 250, "", false}, {"10", 10, "", false},
      {"500%", 500, "", false},  {"5", 100, "", true},       {"501", 100, "", true},
      {"abc", 100, "", true},    {"", 100, "", true},        {"50%%", 100, "", true},
      {"Page width", 100, "width", false},                   {"Full page", 100, "full", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RecordingUi ui;
    FakePreview p;
    Visualizacao v(ui, p);
    // Mostra brings the zoom to 100 before the box is edited, since the fake starts at 0.
    v.Mostra();
    v.cmb() = c.text;
    v.AplicaZoom();
    EXPECT_EQ(p.zoom, c.zoom);
    EXPECT_EQ(p.fit, c.fit);
    ASSERT_EQ(ui.messages.size(), c.error ? 1u : 0u);
    if (c.error) {
      EXPECT_EQ(ui.messages[0].text, "Insira um número entre 10 e 500");
      EXPECT_EQ(ui.messages[0].caption, "Scale");
    }
  }
}

TEST(VisualizacaoTest, ZoomChangeWritesTheBox) {
  RecordingUi ui;
  FakePreview p;
  Visualizacao v(ui, p);
  p.zoom = 75;
  // The box shows the surface's current zoom followed by a percent sign.
  v.ZoomMudou();
  EXPECT_EQ(v.cmb(), "75%");
}

TEST(VisualizacaoTest, PageButtonsAndCounter) {
  RecordingUi ui;
  FakePreview p;
  Visualizacao v(ui, p);
  // The counter reads current page of page count. Next on the last page and Prev on the first page
  // do not move past the ends.
  v.BitLastClick();
  EXPECT_EQ(v.Label1(), "3 of 3");
  v.BitNextClick();
  EXPECT_EQ(v.Label1(), "3 of 3");
  v.BitPrevClick();
  EXPECT_EQ(v.Label1(), "2 of 3");
  v.BitFirstClick();
  v.BitPrevClick();
  EXPECT_EQ(v.Label1(), "1 of 3");
}

TEST(VisualizacaoTest, HighlightUsesStyleSixDestaque) {
  Document doc = test::DocFromNotation("A Câmara aprova a lei da câmara");
  // Matching ignores case, accented capitals included, and counts each occurrence of every word:
  // Câmara, lei and câmara make 3. An empty search marks nothing.
  EXPECT_EQ(MarcaTexto(doc, "CÂMARA lei"), 3);
  ASSERT_GT(doc.styles.text_styles.size(), 6u);
  const TextStyle& s = doc.styles.text_styles[6];
  EXPECT_EQ(s.font_name, "Tahoma");
  EXPECT_EQ(s.size_pt, 12);
  EXPECT_EQ(s.background, (Color{255, 255, 0}));
  EXPECT_EQ(test::DumpBody(doc), "A <6>Câmara<0> aprova a <6>lei<0> da <6>câmara");
  EXPECT_EQ(MarcaTexto(doc, ""), 0);
}

TEST(VisualizacaoTest, ADocumentsOwnStyleSixKeepsItsLook) {
  Document doc = test::DocFromNotation("<6>titulo<0> e lei");
  TextStyle proprio;
  proprio.bold = true;
  doc.styles.text_styles.resize(7);
  doc.styles.text_styles[6] = proprio;
  // The document already uses style 6 for its own text, so MarcaTexto must leave that style as it
  // was.
  EXPECT_EQ(MarcaTexto(doc, "lei"), 1);
  EXPECT_EQ(doc.styles.text_styles[6], proprio);
  // PreparaEstiloDestaque returns the index it chose for the highlight style, which here must not
  // be the taken index 6.
  const int n = PreparaEstiloDestaque(doc);
  EXPECT_NE(n, 6);
  EXPECT_EQ(doc.styles.text_styles[n], EstiloDestaque());
}

TEST(VisualizacaoTest, ReadsTheRecordOrNothing) {
  test::DemoDatabase db;
  // An existing record yields its RTF text, and a missing one yields an empty string rather than
  // an error.
  EXPECT_NE(LeDocumento(db.connection(), 1, 1, "2026", 13).find("{\\rtf"), std::string::npos);
  EXPECT_EQ(LeDocumento(db.connection(), 1, 1, "2026", 999), "");
}

}  // namespace
}  // namespace tav::windows
