// Links of the model in the QTextDocument the pages and the view are made
// from, and in the PDF written from it.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

#include "render/export.h"
#include "render/story_converter.h"
#include "support/test_support.h"

namespace tav::render {
namespace {

const std::string kSite = "http://camara.example/leis";

// One paragraph of three runs, where only the middle run "portal" carries both the red style and
// the link.
Document Linked() {
  Document doc;
  TextStyle red;
  red.color = Color{255, 0, 0};
  const int s = doc.styles.FindOrAddTextStyle(red);
  doc.body.blocks[0].paragraph().runs = {Run::Text("Veja o "), Run::Text("portal", s, kSite),
                                         Run::Text(" da câmara.")};
  return doc;
}

// Walks the fragments of the first block only. Every anchor found must keep the red of its text
// style with no underline, and exactly one anchor may exist.
TEST(StoryConverterLinks, LinkedRunsBecomeAnchorsWithTheirOwnLook) {
  const Document doc = Linked();
  QTextDocument q;
  FillTextDocument(q, doc.styles, doc.body);
  std::vector<std::string> anchors;
  for (auto it = q.begin().begin(); !it.atEnd(); ++it) {
    const QTextCharFormat f = it.fragment().charFormat();
    if (!f.isAnchor()) continue;
    anchors.push_back(it.fragment().text().toStdString() + " -> " + f.anchorHref().toStdString());
    EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0)) << "the text style's colour, not a link blue";
    EXPECT_FALSE(f.fontUnderline());
  }
  EXPECT_EQ(anchors, std::vector<std::string>{"portal -> " + kSite});
}

TEST(StoryConverterLinks, ThePdfKeepsTheLink) {
  tav::test::TempDir dir;
  const std::string pdf = (dir.path() / "link.pdf").string();
  ASSERT_TRUE(ExportPdf(Linked(), pdf).ok());
  const std::string bytes = tav::test::ReadFile(pdf);
  // Looks for the link's URI string in the raw file bytes instead of parsing the PDF.
  EXPECT_NE(bytes.find("/URI (" + kSite + ")"), std::string::npos);
}

}  // namespace
}  // namespace tav::render
