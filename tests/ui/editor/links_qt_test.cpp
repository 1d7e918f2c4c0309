// Links made in the editing view reach the model, and so the saved RTF,
// and come back as links when the saved document is shown again.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include "ui/editor/vista_paginas.h"
#include "formats/doc_dump.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"

namespace tav {
namespace {

const QString kSite = QStringLiteral("https://camara.example/leis?a=1&b=2");

// The char format at the character after `pos` of the view's body.
QTextCharFormat FormatAfter(qt::VistaPaginas& view, int pos) {
  QTextCursor c(&view.corpo());
  c.setPosition(pos + 1);
  return c.charFormat();
}

int PositionOf(qt::VistaPaginas& view, const QString& text) {
  const QTextCursor found = view.corpo().find(text);
  EXPECT_FALSE(found.isNull()) << text.toStdString();
  return found.isNull() ? 0 : found.selectionStart();
}

TEST(PaginaEditorLinks, ALinkMadeInTheViewSurvivesSaveAndReload) {
  Document doc;
  doc.body.blocks[0].paragraph().runs = {Run::Text("Veja o portal da câmara.")};
  qt::VistaPaginas view;
  view.Mostra(&doc);
  // A link on selected text, and one inserted at the end with its own text.
  view.SetCursor(view.corpo().find(QStringLiteral("portal")));
  view.InsereLink(kSite);
  QTextCursor end(&view.corpo());
  end.movePosition(QTextCursor::End);
  view.SetCursor(end);
  view.InsereLink(QStringLiteral("#sec1"), QStringLiteral(" seção 1"));

  const Document saved = view.Copia();
  const Paragraph& p = saved.body.blocks[0].paragraph();
  std::vector<std::pair<std::string, std::string>> links;
  for (const tav::Run& r : p.runs) {
    if (!r.link.empty()) links.emplace_back(r.text, r.link);
  }
  EXPECT_EQ(links, (std::vector<std::pair<std::string, std::string>>{{"portal", kSite.toStdString()},
                                                                      {" seção 1", "#sec1"}}));
  EXPECT_EQ(p.PlainText(), "Veja o portal da câmara. seção 1");

  Result<Document> back = ReadRtf(WriteRtf(saved));
  ASSERT_TRUE(back.ok()) << back.message();
  EXPECT_EQ(test::DumpDocument(*back), test::DumpDocument(saved));

  qt::VistaPaginas again;
  again.Mostra(&*back);
  const int portal = PositionOf(again, QStringLiteral("portal"));
  for (int i = 0; i < 6; ++i) {
    const QTextCharFormat f = FormatAfter(again, portal + i);
    EXPECT_TRUE(f.isAnchor()) << i;
    EXPECT_EQ(f.anchorHref(), kSite) << i;
  }
  // The look the view gave the link came back with it.
  EXPECT_EQ(FormatAfter(again, portal).foreground().color(), QColor(0, 0, 255));
  EXPECT_TRUE(FormatAfter(again, portal).fontUnderline());
  EXPECT_FALSE(FormatAfter(again, portal - 1).isAnchor()) << "the space before the link";
  EXPECT_FALSE(FormatAfter(again, portal + 6).isAnchor()) << "the space after the link";
  EXPECT_EQ(FormatAfter(again, PositionOf(again, QStringLiteral("seção"))).anchorHref(), QStringLiteral("#sec1"));

  QTextCursor caret(&again.corpo());
  caret.setPosition(portal + 2);
  again.SetCursor(caret);
  EXPECT_EQ(again.LinkNoCursor(), kSite);
  // Shown again without an edit, the body is the saved one.
  EXPECT_EQ(again.Copia().body, back->body);

  // Removing a link read back also takes its look away: the view has no
  // earlier look of that text to restore.
  again.RemoveLink();
  EXPECT_FALSE(FormatAfter(again, portal).isAnchor());
  EXPECT_FALSE(FormatAfter(again, portal).fontUnderline());
  EXPECT_NE(FormatAfter(again, portal).foreground().color(), QColor(0, 0, 255));
  const Document unlinked = again.Copia();
  for (const tav::Run& r : unlinked.body.blocks[0].paragraph().runs) {
    if (r.text.find("portal") == std::string::npos) continue;
    EXPECT_TRUE(r.link.empty());
    EXPECT_FALSE(unlinked.styles.text_styles[r.style].underline);
  }
}

}  // namespace
}  // namespace tav
