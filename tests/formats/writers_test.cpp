/*
 * Tests the plain-text and HTML writers. RenderText and RenderHtml build output in memory, while
 * WriteText and WriteHtml write files; HTML pictures go into files beside the page or into a given
 * folder. Helpers build option structs and a document holding a shaded two-row table. The
 * failing-disk tests inject a fault into each file step and require that the earlier file stay as
 * it was and that nothing new be left behind.
 */
#include <gtest/gtest.h>

#include <functional>

#include "formats/html/html_writer.h"
#include "formats/text/text_writer.h"
#include "doc/table_builder.h"
#include "doc/doc_notation.h"
#include "support/file_faults.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::DocFromNotation;

// Folder and prefix default to empty, and only the tests that check where pictures go set them.
HtmlWriteOptions Html(std::string title, std::filesystem::path folder = {}, std::string prefix = {}) {
  HtmlWriteOptions o;
  o.title = std::move(title);
  o.picture_folder = std::move(folder);
  o.picture_prefix = std::move(prefix);
  return o;
}

// Encoding defaults to UTF-8; crlf must always be given.
TextWriteOptions Text(bool crlf, TextWriteOptions::Encoding encoding = TextWriteOptions::Encoding::kUtf8) {
  TextWriteOptions o;
  o.crlf = crlf;
  o.encoding = encoding;
  return o;
}

bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// The table sits between the paragraphs "Título" and "depois" and has columns 50 and 150 wide.
// Cell (0,0) holds text with a line break, and cell (1,0) stays empty.
Document WithTable() {
  Document doc = DocFromNotation("Título¶depois");
  Table t = MakeTable(2, {50, 150});
  AddCellText(t, 0, 0, "Item\nCódigo", 0, kParaCentered);
  AddCellText(t, 0, 1, "Descrição", 0);
  AddCellText(t, 1, 1, "x", 0);
  ShadeRow(t, 0);
  Finish(t);
  doc.body.blocks.insert(doc.body.blocks.begin() + 1, Block(std::move(t)));
  return doc;
}

TEST(TextWriterTest, OneLinePerParagraphAndPerCellLine) {
  Document doc = WithTable();
  doc.body.blocks[0].paragraph().runs.push_back(Run::LineBreak());
  doc.body.blocks[0].paragraph().runs.push_back(Run::Text("linha 2"));
  doc.header = DocFromNotation("cabeçalho").body;
  // The "\n" in "Item\nCódigo" splits that cell into two lines, and the empty cell (1,0) gives an
  // empty line. The header set above never appears in the output.
  EXPECT_EQ(RenderText(doc, Text(false)),
            "Título\nlinha 2\nItem\nCódigo\nDescrição\n\nx\ndepois\n");
  // Default options end lines with CRLF, and the empty paragraph between a and b gives an empty
  // line.
  EXPECT_EQ(RenderText(DocFromNotation("a¶¶b")), "a\r\n\r\nb\r\n");
  // In Windows-1252, ç, ã and € become the single bytes E7, E3 and 80.
  EXPECT_EQ(RenderText(DocFromNotation("ação €"),
                       Text(true, TextWriteOptions::Encoding::kWindows1252)),
            "a\xE7\xE3o \x80\r\n");
}

// Hidden text is kept in the document but is no part of what a reader sees.
TEST(WritersTest, HiddenTextIsLeftOutOfTextAndHtml) {
  Document doc = DocFromNotation("visível");
  TextStyle hidden;
  hidden.hidden = true;
  // The hidden style's index from FindOrAddTextStyle becomes the run's text style.
  doc.body.blocks[0].paragraph().runs.push_back(Run::Text(" oculto", doc.styles.FindOrAddTextStyle(hidden)));
  EXPECT_EQ(RenderText(doc), "visível\r\n");
  const std::string html = RenderHtml(doc, HtmlWriteOptions{}, "p", nullptr);
  EXPECT_TRUE(Has(html, "visível"));
  EXPECT_FALSE(Has(html, "oculto"));
}

TEST(TextWriterTest, WriteFailsWithThePath) {
  test::TempDir dir;
  const auto file = dir / "texto.txt";
  ASSERT_TRUE(WriteText(DocFromNotation("x"), file).ok());
  EXPECT_EQ(test::ReadFile(file), "x\r\n");
  // A path under folders that do not exist must fail, with the file's name in the message.
  const Status bad = WriteText(DocFromNotation("x"), dir / "no" / "such" / "t.txt");
  EXPECT_FALSE(bad.ok());
  EXPECT_TRUE(Has(bad.message(), "t.txt"));
}

TEST(HtmlWriterTest, PageWithTitleEscapedTextFormattingAndTable) {
  Document doc = WithTable();
  doc.body.blocks[0].paragraph().style = kParaCentered;
  doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("a < b & \"c\"", 1)}});
  // The "<" and ">" in the title must come out escaped inside <title>.
  const std::string html = RenderHtml(doc, Html("Lei <15>"), "", nullptr);

  EXPECT_TRUE(Has(html, "<title>Lei &lt;15&gt;</title>"));
  EXPECT_TRUE(Has(html, "<meta charset=\"utf-8\">"));
  EXPECT_TRUE(Has(html, "a &lt; b &amp; &quot;c&quot;"));
  EXPECT_TRUE(Has(html, ".p1{margin:0;white-space:pre-wrap;text-align:center"));
  EXPECT_TRUE(Has(html, "<p class=\"p1\"><span class=\"t0\">Título</span></p>"));
  EXPECT_TRUE(Has(html, ".t1{font-family:'Arial';font-size:10pt;font-weight:bold"));
  EXPECT_TRUE(Has(html, "width:100%"));
  // 50 and 150 pixels share the table out as a quarter and three quarters.
  EXPECT_TRUE(Has(html, "width:25%;vertical-align:top"));
  EXPECT_TRUE(Has(html, "width:75%;vertical-align:top"));
  EXPECT_TRUE(Has(html, "background-color:#f0f0f0"));
  // Both lines of cell (0,0) become paragraphs of the centred class p1 inside the cell.
  EXPECT_TRUE(Has(html, "<span class=\"t0\">Item</span></p>\n<p class=\"p1\"><span class=\"t0\">Código"));
  // Headers are not part of the page.
  doc.header = DocFromNotation("CABEÇALHO").body;
  EXPECT_FALSE(Has(RenderHtml(doc, {}, "", nullptr), "CABEÇALHO"));
}

TEST(HtmlWriterTest, PageColourIsTheBodysBackground) {
  Document doc = DocFromNotation("x");
  // No body rule is written while the page colour is unset.
  EXPECT_FALSE(Has(RenderHtml(doc, {}, "", nullptr), "body{"));
  doc.page_color = Color{0xff, 0xf2, 0xcc};
  EXPECT_TRUE(Has(RenderHtml(doc, {}, "", nullptr), "body{background-color:#fff2cc}"));
}

TEST(HtmlWriterTest, MergedCellsSpan) {
  Document doc;
  Table t = MakeTable(2, {10, 10, 10});
  t.rows[0].cells[0].h_merge = CellMerge::kFirst;
  t.rows[0].cells[1].h_merge = CellMerge::kContinue;
  t.rows[0].cells[2].v_merge = CellMerge::kFirst;
  t.rows[1].cells[2].v_merge = CellMerge::kContinue;
  Finish(t);
  doc.body.blocks.emplace_back(std::move(t));
  const std::string html = RenderHtml(doc, {}, "", nullptr);
  // Three columns 10 wide each: the merged pair takes 20 of 30, which is 66.67%.
  EXPECT_TRUE(Has(html, "<td colspan=\"2\" style=\"width:66.67%"));
  EXPECT_TRUE(Has(html, "<td rowspan=\"2\""));
  // Row 0 has two cells, row 1 two (its third is covered).
  size_t tds = 0;
  // Counts each "<td" in the page, stepping one past each match.
  for (size_t at = html.find("<td"); at != std::string::npos; at = html.find("<td", at + 1)) ++tds;
  EXPECT_EQ(tds, 4u);
}

TEST(HtmlWriterTest, PicturesAreWrittenNextToThePageUnderTheirOwnNames) {
  test::TempDir dir;
  Document doc = DocFromNotation("foto:");
  Picture png;
  png.format = PictureFormat::kPng;
  png.data = std::string("\x89PNG\r\n\x1a\n", 8) + "dados";
  // Twips become pixels at 15 to one, so 1500 and 750 twips give 100 and 50 pixels, as checked
  // below.
  png.width_twips = 1500;
  png.height_twips = 750;
  doc.body.blocks[0].paragraph().runs.push_back(Run::Image(png));
  doc.body.blocks[0].paragraph().runs.push_back(Run::Image(png));

  ASSERT_TRUE(WriteHtml(doc, dir / "LEI15.html", Html("Lei")).ok());
  // Pictures are named after the page's stem with a running number from 1, even when two pictures
  // hold the same bytes.
  EXPECT_EQ(test::ReadFile(dir / "LEI15_1.png"), png.data);
  EXPECT_EQ(test::ReadFile(dir / "LEI15_2.png"), png.data);
  const std::string html = test::ReadFile(dir / "LEI15.html");
  EXPECT_TRUE(Has(html, "<img src=\"LEI15_1.png\" alt=\"\" width=\"100\" height=\"50\">"));

  // A picture folder of its own is referred to relative to the page.
  ASSERT_TRUE(WriteHtml(doc, dir / "OF12.html", Html("", dir / "img")).ok());
  EXPECT_EQ(test::ReadFile(dir / "img" / "OF12_1.png"), png.data);
  EXPECT_TRUE(Has(test::ReadFile(dir / "OF12.html"), "src=\"img/OF12_1.png\""));
}

// A full or failing disk: the earlier file stays, nothing is left beside
// it, and the message names the file and the system's reason.
TEST(WritersOnAFailingDisk, EachFailedStepLeavesTheEarlierFile) {
  const Document doc = DocFromNotation("Texto novo¶segunda linha");
  struct Case {
    const char* name;
    std::function<Status(const std::filesystem::path&)> write;
  };
  const Case cases[] = {
      {"t.txt", [&](const std::filesystem::path& f) { return WriteText(doc, f); }},
      {"a.txt",
       [&](const std::filesystem::path& f) {
         return WriteText(doc, f, Text(true, TextWriteOptions::Encoding::kWindows1252));
       }},
      {"p.html", [&](const std::filesystem::path& f) { return WriteHtml(doc, f, Html("Lei")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto file = dir / c.name;
    test::WriteFile(file, "earlier good copy");
    // Runs the write under each injected fault and expects the folder unchanged afterwards, with a
    // failure message that names the file.
    test::ExpectFaultsLeaveFolderAsItWas(dir.path(), [&] { return c.write(file); }, {file.string()});
    // After all the faults, a plain write must still succeed and replace the earlier content.
    ASSERT_TRUE(c.write(file).ok());
    EXPECT_NE(test::ReadFile(file), "earlier good copy");
  }
}

TEST(WritersOnAFailingDisk, APictureThatCannotBeWrittenKeepsTheEarlierPage) {
  test::TempDir dir;
  Document doc = DocFromNotation("foto:");
  Picture png;
  png.format = PictureFormat::kPng;
  png.data = std::string("\x89PNG\r\n\x1a\n", 8) + "dados";
  doc.body.blocks[0].paragraph().runs.push_back(Run::Image(png));
  const auto page = dir / "LEI15.html";
  test::WriteFile(page, "earlier page");
  // The earlier picture holds the same bytes, so whichever file fails the
  // folder must look as before.
  test::WriteFile(dir / "LEI15_1.png", png.data);
  std::vector<test::FileFault> faults;
  // Each fault is tried twice: as given, and again on the second file written, which is the page.
  for (const test::FileFault& f : test::EveryFault()) {
    faults.push_back(f);
    faults.push_back({f.step, 2, f.error});  // the page, after the picture
  }
  // The folder's path is passed because the failing file may be either the picture or the page,
  // and both lie in that folder.
  test::ExpectFaultsLeaveFolderAsItWas(dir.path(), [&] { return WriteHtml(doc, page, Html("Lei")); },
                                       {dir.path().string()}, faults);
}

TEST(HtmlWriterTest, BitmapsGetAFileHeader) {
  Document doc;
  Picture bmp;
  bmp.format = PictureFormat::kBmp;
  std::string dib(40, '\0');
  dib[0] = 40;   // header size
  // Offset 14 of the 40-byte header holds bits per pixel. At 24 there is no palette, so the pixels
  // follow straight after the headers.
  dib[14] = 24;  // bits per pixel: no palette
  dib += std::string(4, '\x7f');
  bmp.data = dib;
  doc.body.blocks[0].paragraph().runs.push_back(Run::Image(bmp));
  std::vector<HtmlPicture> pictures;
  // The vector collects each picture's file name and bytes. Prefix "p" and the first picture give
  // "p1.bmp".
  RenderHtml(doc, Html("", {}, "p"), "", &pictures);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].file_name, "p1.bmp");
  const std::string& f = pictures[0].bytes;
  ASSERT_EQ(f.size(), 14 + dib.size());
  EXPECT_EQ(f.substr(0, 2), "BM");
  // The file size is 14 + 44 = 58, small enough that the low byte at offset 2 holds all of it.
  EXPECT_EQ(static_cast<unsigned char>(f[2]), 14 + dib.size());
  // 14 bytes of file header plus 40 bytes of header give 54.
  EXPECT_EQ(static_cast<unsigned char>(f[10]), 54);  // pixels start after both headers
  EXPECT_EQ(f.substr(14), dib);
}

}  // namespace
}  // namespace tav
