/*
 * Tests the RTF writer mostly by round trips. A document built in code is written with WriteRtf,
 * read back with ReadRtf and compared with the original, first through a text dump and then with
 * operator==. It is then written again, and the bytes must not change. Varied builds one document
 * that touches styles, pictures, page setup, header, footer and tables nested three deep. Other
 * tests look for exact pieces of output (picture groups, the page colour shape, escaping, options,
 * bad style numbers), and one test feeds the output to LibreOffice when soffice is installed.
 */
#include "formats/rtf/rtf_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "formats/doc_dump.h"
#include "formats/rtf/rtf_reader.h"
#include "support/test_support.h"

namespace tav {
namespace {

// The style index is not checked here, which lets a test pass numbers that do not exist.
Paragraph Para(int style, std::vector<tav::Run> runs) {
  Paragraph p;
  p.style = style;
  p.runs = std::move(runs);
  return p;
}

// Overwrites the cell's first block, so this relies on a new Cell already holding one block.
Cell TextCell(const std::string& text, PreferredWidth width, int text_style = 0, int para_style = 0) {
  Cell c;
  c.width = width;
  c.content.blocks[0] = Para(para_style, {tav::Run::Text(text, text_style)});
  return c;
}

// Each cell's text is the tag followed by its row and column, so tag "p" at row 1, column 2 gives
// "p12". Column c is 60 + 10*c pixels wide: 60, 70 and 80 for three columns.
Table Grid(size_t rows, size_t cols, const std::string& tag) {
  Table t;
  for (size_t r = 0; r < rows; ++r) {
    Row row;
    for (size_t c = 0; c < cols; ++c) {
      row.cells.push_back(TextCell(tag + std::to_string(r) + std::to_string(c), PreferredWidth::Pixels(60 + 10 * c)));
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

// A document with a bit of everything the model holds.
Document Varied() {
  Document d;
  StyleSheet& s = d.styles;
  TextStyle bold;
  bold.bold = true;
  bold.font_name = "Times New Roman";
  bold.size_pt = 12;
  // The returned index is what the runs below use as their text style.
  const int b = s.FindOrAddTextStyle(bold);
  TextStyle fancy;
  fancy.italic = fancy.underline = fancy.strike = fancy.all_caps = fancy.overline = true;
  fancy.color = Color{200, 10, 20};
  fancy.background = Color{0, 128, 0};
  fancy.size_pt = 7.5;
  fancy.script = Script::kSuperscript;
  const int f = s.FindOrAddTextStyle(fancy);
  TextStyle black_on_white;
  black_on_white.background = Color::White();
  black_on_white.font_name = "Courier New";
  const int w = s.FindOrAddTextStyle(black_on_white);
  s.text_styles.push_back(bold);  // an unused duplicate keeps its number
  TextStyle hidden;
  hidden.hidden = true;
  const int h = s.FindOrAddTextStyle(hidden);
  ParaStyle justified;
  justified.name = "Corpo do texto";
  justified.alignment = Alignment::kJustify;
  justified.left_indent = 567;
  justified.right_indent = 283;
  justified.first_indent = -283;
  justified.space_before = 120;
  justified.space_after = 240;
  justified.line_spacing = 360;
  justified.line_multiple = true;
  justified.keep_with_next = true;
  justified.keep_together = true;
  const int j = s.FindOrAddParaStyle(justified);
  ParaStyle exact;
  exact.name = "Exato";
  exact.line_spacing = -280;
  exact.page_break_before = true;
  exact.widow_control = true;
  const int e = s.FindOrAddParaStyle(exact);

  // A new Document's body already holds a block. It is cleared so the body holds only the blocks
  // pushed below.
  d.body.blocks.clear();
  d.body.blocks.push_back(Para(1, {tav::Run::Text("LEI Nº 1.234, DE 5 DE MAIO DE 2026", b)}));
  // Braces, backslashes, characters outside a single code page and one beyond the Basic
  // Multilingual Plane put the writer's escaping through a round trip.
  d.body.blocks.push_back(Para(j, {tav::Run::Text("O {{PREFEITO}} de São João — “aspas”, € ½ ", 0),
                                   tav::Run::Text("ő ☃ \U0001F600 {chaves} \\barra\\", f),
                                   tav::Run::LineBreak(0), tav::Run::Text("\tdepois da quebra", w),
                                   tav::Run::Text(" nota oculta", h)}));
  d.body.blocks.push_back(Para(0, {}));
  Picture pic;
  pic.format = PictureFormat::kPng;
  // The length is given because the bytes contain zeros, which would end a plain C-string literal
  // early.
  pic.data = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  pic.pixel_width = 32;
  pic.pixel_height = 16;
  pic.width_twips = 480;
  pic.height_twips = 240;
  Picture jpeg = pic;
  jpeg.format = PictureFormat::kJpeg;
  // Zero twips sizes check that a picture with no goal size also comes back equal.
  jpeg.width_twips = jpeg.height_twips = 0;
  // Cropped (one side negative: a margin) and scaled, as Word keeps a letterhead's arms.
  Picture cut = pic;
  cut.scale_x = 75;
  cut.scale_y = 120;
  cut.crop_left = 30;
  cut.crop_right = -45;
  cut.crop_top = 12;
  cut.crop_bottom = 7;
  d.body.blocks.push_back(Para(2, {tav::Run::Image(pic, b), tav::Run::Text(" legenda", b), tav::Run::Image(jpeg),
                                   tav::Run::Image(cut)}));
  d.body.blocks.push_back(Para(e, {tav::Run::PageBreak(), tav::Run::Text("nova página")}));

  // The plain grid of generated tables, with a grey heading row.
  Table plain = Grid(3, 3, "p");
  plain.width = PreferredWidth::Percent(100);
  plain.cell_padding_h = 1;
  plain.cell_spacing_h = 1;
  for (Cell& c : plain.rows[0].cells) c.background = Color::Grey();
  plain.rows[0].cells[1].content.blocks.push_back(Para(1, {tav::Run::Text("Item", b)}));
  plain.rows[0].header = true;
  // Block 0 is the paragraph that Grid put in each cell, so paragraph() is valid here.
  plain.rows[1].cells[2].content.blocks[0].paragraph().style = 2;
  plain.rows[1].cells[1].valign = VerticalAlignment::kCenter;
  plain.rows[2].cells[0].valign = VerticalAlignment::kBottom;
  // This leaves an empty paragraph in the cell, which must survive the round trip as one.
  plain.rows[2].cells[2].content.blocks[0].paragraph().runs.clear();
  d.body.blocks.push_back(plain);

  // A ruled grid right after it: stays a table of its own.
  Table ruled = Grid(2, 2, "r");
  ruled.width = PreferredWidth::Pixels(400);
  ruled.alignment = Alignment::kCenter;
  ruled.border = Border{BorderStyle::kSingle, 2, Color{0, 0, 0}};
  ruled.cell_border = Border{BorderStyle::kSingle, 1, Color{128, 128, 128}};
  ruled.cell_padding_v = 2;
  ruled.rows[0].cells[0].borders = CellBorders{Border{BorderStyle::kDouble, 3, Color{255, 0, 0}}, Border{},
                                               Border{BorderStyle::kDashed, 1, Color{0, 0, 255}},
                                               Border{BorderStyle::kDotted, 1, Color{0, 0, 0}}};
  ruled.rows[0].cells[1].padding = Padding{1, 2, 3, 4};
  ruled.rows[1].cells[0].width = PreferredWidth::Percent(25);
  ruled.rows[1].cells[1].width = PreferredWidth::Auto();
  ruled.rows[1].height = -400;
  ruled.rows[1].keep = true;
  d.body.blocks.push_back(ruled);
  d.body.blocks.push_back(Para(0, {tav::Run::Text("entre tabelas")}));

  // Nested three deep; one cell ends with its nested table.
  Table inner = Grid(1, 2, "i");
  inner.rows[0].cells[0].background = Color{1, 2, 3};
  Table middle = Grid(2, 2, "m");
  middle.rows[0].cells[1].content.blocks.push_back(inner);
  // Here the nested table is the cell's first block, with an empty paragraph after it. In row 0,
  // column 1 the nested table is the last block.
  middle.rows[1].cells[0].content.blocks.insert(middle.rows[1].cells[0].content.blocks.begin(), inner);
  middle.rows[1].cells[0].content.blocks.push_back(Para(0, {}));
  Table outer = Grid(2, 3, "o");
  outer.rows[0].cells[1].content.blocks.push_back(middle);
  // Two nested tables follow each other with no paragraph between them.
  outer.rows[1].cells[2].content.blocks = {Block(inner), Block(inner)};
  // Cell (1,0) starts a horizontal merge and also continues the vertical merge begun at (0,0), so
  // it takes part in both.
  outer.rows[1].cells[0].h_merge = CellMerge::kFirst;
  outer.rows[1].cells[1].h_merge = CellMerge::kContinue;
  outer.rows[0].cells[0].v_merge = CellMerge::kFirst;
  outer.rows[1].cells[0].v_merge = CellMerge::kContinue;
  d.body.blocks.push_back(outer);
  d.body.blocks.push_back(Para(0, {tav::Run::Text("fim")}));

  d.header.blocks = {Para(1, {tav::Run::Text("CÂMARA MUNICIPAL", b)}), Para(1, {tav::Run::Text("Estado", 0)})};
  Table foot = Grid(1, 2, "f");
  // The footer begins with a table rather than a paragraph.
  d.footer.blocks = {Block(foot), Para(2, {tav::Run::Text("Rua 1, nº 2")})};

  d.page.SetPaper(PaperSize::kA5);
  d.page.orientation = Orientation::kLandscape;
  d.page.margin_left_mm = 30;
  d.page.margin_right_mm = 25.4;
  d.page.margin_top_mm = 12.3;
  d.page.margin_bottom_mm = 0;
  d.page.header_mm = 10;
  d.page.footer_mm = 7.5;
  d.page_color = Color{255, 242, 204};
  return d;
}

TEST(RtfWriterTest, RoundTripGivesAnEqualModel) {
  std::vector<std::pair<std::string, Document>> docs;
  docs.emplace_back("new document", Document{});
  docs.emplace_back("varied", Varied());
  Document only_table;
  only_table.body.blocks = {Block(Grid(2, 2, "t"))};
  only_table.page.SetPaper(PaperSize::kLegal);
  docs.emplace_back("body ending in a table", only_table);
  Document custom;
  custom.page.paper_width_mm = 100.5;
  custom.page.paper_height_mm = 150.2;
  custom.body.blocks[0].paragraph().runs = {tav::Run::Text("x")};
  custom.styles.text_styles[0].size_pt = 7;
  docs.emplace_back("custom paper", custom);

  // The structured binding gives each case's name, which every failure message below includes.
  for (const auto& [name, doc] : docs) {
    const std::string rtf = WriteRtf(doc);
    Result<Document> back = ReadRtf(rtf);
    ASSERT_TRUE(back.ok()) << name << ": " << back.message();
    // The dump comparison comes first so that a mismatch prints as a readable difference.
    // operator== then checks the whole model, with the RTF printed on failure.
    EXPECT_EQ(test::DumpDocument(*back), test::DumpDocument(doc)) << name;
    EXPECT_TRUE(*back == doc) << name << "\n" << rtf;
    // And once more: writing what was read gives the same bytes.
    EXPECT_EQ(WriteRtf(*back), rtf) << name;
  }
}

// A picture's group as the writer puts it: hex in lines of 64 bytes.
std::string PictGroup(const std::string& words, const std::string& bytes) {
  // Lowercase hex digits, the same as in the writer's output that this string is searched for.
  static const char kHex[] = "0123456789abcdef";
  std::string out = "{\\pict" + words;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A line break goes before each 64-byte stretch, counting from the first byte: 150 bytes get
    // breaks before bytes 0, 64 and 128.
    if (i % 64 == 0) out += '\n';
    // High half of the byte first, then the low half, so byte 0xe9 gives "e9".
    out += kHex[static_cast<unsigned char>(bytes[i]) >> 4];
    out += kHex[static_cast<unsigned char>(bytes[i]) & 15];
  }
  return out + "}";
}

// Read and written back, a picture's group comes out byte for byte as it
// went in: format, sizes, crops, scales and the picture's own bytes.
TEST(RtfWriterTest, PicturesComeBackByteForByte) {
  std::string emf(150, '\0'), wmf(90, '\0');
  // The bytes vary, so a dropped or reordered byte changes the hex and the search fails.
  for (size_t i = 0; i < emf.size(); ++i) emf[i] = static_cast<char>(i * 7 + 1);
  for (size_t i = 0; i < wmf.size(); ++i) wmf[i] = static_cast<char>(255 - i);
  // The control words include negative crops and scales. The whole group is searched for, so the
  // writer must give back each word with its value, in this order.
  const std::pair<std::string, std::string> groups[] = {
      {"\\emfblip\\picw2646\\pich1323\\picwgoal1500\\pichgoal750", emf},
      {"\\wmetafile8\\picw2646\\pich1323\\picwgoal1500\\pichgoal750\\picscalex57\\picscaley143"
       "\\piccropl-120\\piccropr45\\piccropt30\\piccropb-15",
       wmf},
      {"\\pngblip\\picw40\\pich20\\picwgoal600\\pichgoal300\\picscalex200\\piccropl300\\piccropb150",
       std::string("\x89PNG\r\n\x1a\n", 8)},
  };
  for (const auto& [words, bytes] : groups) {
    const std::string group = PictGroup(words, bytes);
    // Each group is wrapped in a minimal document with a single paragraph.
    Result<Document> doc = ReadRtf("{\\rtf1\\ansi " + group + "\\par}");
    ASSERT_TRUE(doc.ok()) << doc.message();
    const std::string rtf = WriteRtf(*doc);
    EXPECT_NE(rtf.find(group), std::string::npos) << group << "\n--- written:\n" << rtf;
  }
}

// Word's form: the background shape's fill as red + green*256 + blue*65536.
TEST(RtfWriterTest, PageColourIsWordsBackgroundShape) {
  Document d;
  // 0x12 + 0x34*256 + 0x56*65536 = 18 + 13312 + 5636096 = 5649426, the fillColor value expected
  // below.
  d.page_color = Color{0x12, 0x34, 0x56};
  const std::string rtf = WriteRtf(d);
  EXPECT_NE(rtf.find("\\viewbksp1"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 5649426}}}}}"),
            std::string::npos)
      << rtf;
  // Before the first paragraph: Word takes it from the document's head only.
  EXPECT_LT(rtf.find("background"), rtf.find("\\pard"));

  // A default document has no page colour, so neither the background group nor viewbksp may
  // appear.
  const std::string white = WriteRtf(Document{});
  EXPECT_EQ(white.find("background"), std::string::npos);
  EXPECT_EQ(white.find("viewbksp"), std::string::npos);
}

TEST(RtfWriterTest, EscapesTextForTheCodePage) {
  Document d;
  d.body.blocks[0].paragraph().runs = {tav::Run::Text("a{b}c\\ é€ ő\tZ\xc2\xa0")};
  const std::string rtf = WriteRtf(d);
  EXPECT_NE(rtf.find("a\\{b\\}c\\\\ \\'e9\\'80 \\u337?\\tab Z\\'a0"), std::string::npos) << rtf;
  // Each byte of the RTF must be below 0x80.
  for (unsigned char ch : rtf) EXPECT_LT(ch, 0x80) << "RTF output is 7-bit";
}

TEST(RtfWriterTest, OptionsLeaveOutHeaderFooterAndPage) {
  Document d = Varied();
  RtfWriteOptions opt;
  opt.header_footer = false;
  opt.page_setup = false;
  // The round trip goes through the options, so the reader only sees what the writer left in.
  Result<Document> back = ReadRtf(WriteRtf(d, opt));
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(back->header.empty());
  EXPECT_TRUE(back->footer.empty());
  // With page setup left out, the reader falls back to Letter paper, even though Varied sets A5.
  EXPECT_EQ(back->page.paper(), PaperSize::kLetter);
  // Leaving out header, footer and page must not change the body.
  EXPECT_EQ(back->body, d.body);
}

TEST(RtfWriterTest, BadStyleNumbersAreWrittenAsStyleZero) {
  Document d;
  // Paragraph style 99 and text style 42 do not exist in a new document's style sheet.
  d.body.blocks[0] = Para(99, {tav::Run::Text("x", 42)});
  Result<Document> back = ReadRtf(WriteRtf(d));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->body.blocks[0].paragraph().style, 0);
  EXPECT_EQ(back->body.blocks[0].paragraph().runs[0].style, 0);
}

// LibreOffice opens our output with the same text.
TEST(RtfWriterTest, LibreOfficeReadsTheSameText) {
  // command -v fails when soffice is not on the PATH, and the test is then skipped rather than
  // failed.
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "soffice is not installed";
  test::TempDir dir;
  Document d = Varied();
  test::WriteFile(dir / "doc.rtf", WriteRtf(d));
  // HOME is pointed at the temporary folder, so anything soffice keeps under HOME goes there
  // instead of the real home.
  const std::string cmd = "cd '" + dir.path().string() + "' && HOME='" + dir.path().string() +
                          "' soffice --headless --convert-to 'txt:Text (encoded):UTF8' doc.rtf >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string txt = test::ReadFile(dir / "doc.txt");
  // Removes a UTF-8 byte order mark if the conversion wrote one at the start.
  if (txt.rfind("\xEF\xBB\xBF", 0) == 0) txt.erase(0, 3);
  // Every paragraph of the body, tables included, appears in order.
  std::vector<std::string> expected = {"LEI Nº 1.234, DE 5 DE MAIO DE 2026",
                                       "O {{PREFEITO}} de São João — “aspas”, € ½ ő ☃ \U0001F600 {chaves} \\barra\\",
                                       "depois da quebra", "legenda", "nova página", "p00", "Item", "p12",
                                       "r00", "r11", "entre tabelas", "o00", "m01", "i00", "i01", "m10", "fim"};
  size_t at = 0;
  for (const std::string& e : expected) {
    const size_t found = txt.find(e, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << e << "\n" << txt;
    // Moving past each match means every expected text must come after the one before it.
    at = found + e.size();
  }
}

}  // namespace
}  // namespace tav
