// Lists through the file formats: RTF as Word, LibreOffice and older
// programs write them, our own RTF round trip, HTML and plain text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/lists.h"
#include "formats/doc_dump.h"
#include "formats/html/html_writer.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "formats/text/text_writer.h"
#include "support/test_support.h"

namespace tav {
namespace {

// The text of each paragraph of `story` in document order (cells too).
void Texts(const Story& story, std::vector<std::string>& out) {
  // Recurses into every cell of every row, so a table's paragraphs come out row by row and left to
  // right, between the paragraphs around the table; nested tables flatten the same way.
  for (const Block& b : story.blocks) {
    if (const Table* t = b.as_table()) {
      for (const Row& r : t->rows) {
        for (const Cell& c : r.cells) Texts(c.content, out);
      }
    } else {
      out.push_back(b.paragraph().PlainText());
    }
  }
}

// Our writer names unnamed paragraph styles; names are not what lists keep.
Document Unnamed(Document doc) {
  // Clears every paragraph style's name so the round-trip comparisons see only formatting; the
  // parameter is taken by value, so the caller's document keeps its names.
  for (ParaStyle& p : doc.styles.para_styles) p.name.clear();
  return doc;
}

// One RTF fixture. name is the file under rtf/ without .rtf and also names the test instance;
// labels and texts hold one entry per paragraph in the order Texts walks them, with an empty label
// for a paragraph outside any list.
struct ListFixture {
  const char* name;
  std::vector<std::string> labels;
  std::vector<std::string> texts;
};

class RtfListsTest : public ::testing::TestWithParam<ListFixture> {};

TEST_P(RtfListsTest, ReadsLabelsOnceAndRoundTrips) {
  const ListFixture& f = GetParam();
  Result<Document> doc = ReadRtf(test::ReadFile(test::Fixture(std::string("rtf/") + f.name + ".rtf")));
  ASSERT_TRUE(doc.ok()) << doc.message();
  // The whole dump is printed on failure, so a wrong label can be traced to the list and level the
  // paragraph was given.
  EXPECT_EQ(ListLabels(*doc, doc->body), f.labels) << test::DumpDocument(*doc);
  // The label written for readers without lists is not text of the item.
  std::vector<std::string> texts;
  Texts(doc->body, texts);
  EXPECT_EQ(texts, f.texts);

  // The round trip must hold three ways: the re-read document dumps the same, compares equal, and
  // writes byte for byte the same RTF as the first write.
  const std::string rtf = WriteRtf(*doc);
  Result<Document> back = ReadRtf(rtf);
  ASSERT_TRUE(back.ok()) << back.message();
  EXPECT_EQ(test::DumpDocument(Unnamed(*back)), test::DumpDocument(Unnamed(*doc)));
  EXPECT_TRUE(Unnamed(*back) == Unnamed(*doc));
  EXPECT_EQ(WriteRtf(*back), rtf);
}

// The last argument names each instance after its fixture, so a failure reads as
// Files/RtfListsTest.ReadsLabelsOnceAndRoundTrips/handmade_lo_lists.
INSTANTIATE_TEST_SUITE_P(
    Files, RtfListsTest,
    ::testing::Values(
        ListFixture{"handmade_word_lists",
                    {"1.", "a)", "b)", "i.", "2.", "", "\u2022", "o", "\u25AA", "Art. 1\u00BA", "Art. 2\u00BA", "3.",
                     "", "1.", "2."},
                    {"Objeto do contrato.", "Primeiro item.", "Segundo item.", "Subitem.", "Prazo.",
                     "Par\u00E1grafo comum.", "Marcador.", "Marcador interno.", "Quadrado.",
                     "Fica aprovado o contrato.", "Revogam-se as disposi\u00E7\u00F5es em contr\u00E1rio.",
                     "Na c\u00E9lula.", "Outra.", "Reiniciado.", "Continua."}},
        ListFixture{"handmade_lo_lists",
                    {"1.", "1.1.", "1.2.", "2.", "\u2022", "\u25E6"},
                    {"Primeira cl\u00E1usula", "Subcl\u00E1usula", "Outra", "Segunda", "Item", "Subitem"}},
        ListFixture{"handmade_pn_lists",
                    {"1.", "2.", "\u2022", "c)", "IV -", ""},
                    {"Um", "Dois", "Ponto", "Letra", "Romano", "Fim"}}),
    [](const ::testing::TestParamInfo<ListFixture>& i) { return std::string(i.param.name); });

// Indents are in twips: level 1 of the bullet list sits 1440 in and its first line hangs 360 back,
// so the bullet stands at 1080. label_style indexes text_styles, here a style whose font is
// Symbol.
TEST(RtfListsTest, WordListsKeepLevelsIndentsAndLabelFont) {
  Result<Document> doc = ReadRtf(test::ReadFile(test::Fixture("rtf/handmade_word_lists.rtf")));
  ASSERT_TRUE(doc.ok());
  ASSERT_EQ(doc->lists.size(), 3u);
  const ListDefinition& bullets = doc->lists[1];
  EXPECT_EQ(bullets.id, 1459301373);
  ASSERT_EQ(bullets.levels.size(), 3u);
  EXPECT_EQ(bullets.levels[0].format, NumberFormat::kBullet);
  EXPECT_EQ(bullets.levels[1].left_indent, 1440);
  EXPECT_EQ(bullets.levels[1].first_indent, -360);
  ASSERT_GE(bullets.levels[0].label_style, 0);
  EXPECT_EQ(doc->styles.text_styles[bullets.levels[0].label_style].font_name, "Symbol");
  const ListLevel& art = doc->lists[2].levels.at(0);
  // %1 stands for the first level's number, which gives the fixture's "Art. 1º" and "Art. 2º";
  // kSpace makes the text writer put a space, not a tab, after the label.
  EXPECT_EQ(art.text, "Art. %1\u00BA");
  EXPECT_EQ(art.follow, LabelFollow::kSpace);
  EXPECT_TRUE(doc->lists[2].simple);
  ASSERT_EQ(doc->list_overrides.size(), 4u);
  // start_at holds one optional start per level; in this override only level 0 is set, to 1.
  EXPECT_EQ(doc->list_overrides[3].start_at, (std::vector<std::optional<int>>{1}));
}

// 41 levels are offered and 9 kept. A start of 2147483647 labels as 32767 and an override start of
// -4 as 0. Level 50 and the unknown or extreme \ls numbers give no label, while level -3 gets the
// same label as level 0.
TEST(RtfListsTest, HostileNumbersNeitherCrashNorGrow) {
  std::string levels;
  for (int i = 0; i < 40; ++i) levels += "{\\listlevel\\levelnfc0}";
  Result<Document> doc = ReadRtf(
      "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat2147483647{\\leveltext\\'ff\\'08\\'00\\'09;}"
      "{\\levelnumbers\\'01\\'02\\'03;}}" + levels + "\\listid7}}"
      "{\\listoverridetable{\\listoverride\\listid8\\ls1}{\\listoverride\\listid7\\ls2}"
      "{\\listoverride\\listid7{\\lfolevel\\listoverridestartat\\levelstartat-4}\\ls3}}"
      "\\pard\\ls1{\\listtext X.\\tab}a\\par\\pard\\ls2\\ilvl50 b\\par\\pard\\ls2\\ilvl-3 c\\par"
      "\\pard\\ls999999 d\\par\\pard\\ls-2147483648 e\\par\\pard\\ls3 f\\par}");
  ASSERT_TRUE(doc.ok()) << doc.message();
  ASSERT_EQ(doc->lists.size(), 1u);
  EXPECT_EQ(doc->lists[0].levels.size(), 9u);
  EXPECT_EQ(doc->list_overrides.size(), 2u);  // the one of a missing list is dropped
  // A label carries what follows the number, here a tab.
  EXPECT_EQ(ListLabels(*doc, doc->body), (std::vector<std::string>{"", "", "32767\t", "", "", "0\t"}));
  std::vector<std::string> texts;
  Texts(doc->body, texts);
  // Paragraph a's list override was dropped, so its \listtext stays in the text instead of being
  // taken as a label.
  EXPECT_EQ(texts, (std::vector<std::string>{"X.\ta", "b", "c", "d", "e", "f"}));
  // Even this input must survive a write and a read unchanged.
  Result<Document> back = ReadRtf(WriteRtf(*doc));
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(Unnamed(*back) == Unnamed(*doc)) << test::DumpDocument(*back) << "\n" << test::DumpDocument(*doc);
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

TEST(ListWritersTest, HtmlNestsListsByLevelAndPlainTextShowsLabels) {
  Result<Document> doc = ReadRtf(test::ReadFile(test::Fixture("rtf/handmade_word_lists.rtf")));
  ASSERT_TRUE(doc.ok());
  const std::string html = RenderHtml(*doc, {}, "", nullptr);
  // "1." is the browser's own numbering; "a)" under it is written out, in a
  // list nested inside the first item; the first list ends before the
  // plain paragraph.
  const size_t outer = html.find("<ol type=\"1\"><li><p");
  const size_t inner = html.find("<ol style=\"list-style:none\"><li><p class=\"p4\"><span class=\"t0\">a)&nbsp;</span>");
  const size_t roman = html.find("<ol type=\"i\"><li>");
  // second marks where the nested list closes inside the first item and the next item of the outer
  // list begins.
  const size_t second = html.find("</li></ol>\n</li>\n<li><p");
  const size_t plain = html.find("Par\u00E1grafo comum");
  ASSERT_NE(outer, std::string::npos) << html;
  ASSERT_NE(inner, std::string::npos) << html;
  EXPECT_LT(outer, inner);
  EXPECT_LT(inner, roman);
  EXPECT_LT(roman, second);
  EXPECT_LT(second, plain);
  EXPECT_EQ(html.find("1.&nbsp;"), std::string::npos);  // not numbered twice
  // Bullet levels are written as <ul> with a CSS marker style instead of written-out labels.
  EXPECT_NE(html.find("<ul style=\"list-style-type:disc\"><li>"), std::string::npos);
  EXPECT_NE(html.find("<ul style=\"list-style-type:circle\"><li>"), std::string::npos);
  // A label the browser can't number, such as "Art. 1º", is written into the text and followed by
  // a non-breaking space.
  EXPECT_NE(html.find("Art. 1\u00BA&nbsp;</span>"), std::string::npos);
  // The list that goes on after the restarted one starts at its own number.
  EXPECT_NE(html.find("<ol type=\"1\" start=\"2\"><li><p class=\"p3\"><span class=\"t0\">Continua."), std::string::npos)
      << html;

  // crlf off so the expected lines can use plain \n.
  TextWriteOptions unix;
  unix.crlf = false;
  const std::string text = RenderText(*doc, unix);
  // Each list paragraph starts with its label and a tab, except the Art. list, whose label is
  // followed by a space. The plain paragraph has no label at all.
  for (const char* line : {"1.\tObjeto do contrato.\n", "a)\tPrimeiro item.\n", "i.\tSubitem.\n",
                           "\u2022\tMarcador.\n", "Art. 2\u00BA Revogam-se", "3.\tNa c\u00E9lula.\n",
                           "\nPar\u00E1grafo comum.\n", "1.\tReiniciado.\n2.\tContinua.\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

}  // namespace
}  // namespace tav
