/*
 * Runs ReadRtf over small hand-written RTF strings and checks the Document it builds. Most inputs
 * go through Read, which wraps them in kHead, a fixed header with two fonts and a colour table.
 * Results are inspected in a few ways: body text flattened by Text, run formatting looked up
 * through StyleOf, and paragraph styles, tables, pictures, page set-up, headers and error
 * messages. The table-driven tests loop over local Case structs and tag each failure with the
 * case's input or name, so one bad case doesn't hide the others.
 */
#include "formats/rtf/rtf_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formats/doc_dump.h"

namespace tav {
namespace {

// \deff0 makes Arial the default font and \f1 is Times New Roman. The colour table's first entry
// is empty, so index 1 is red and index 2 is blue. No \fs is set.
const char kHead[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n";

// A failed read is reported but returns an empty Document, so the caller's own checks fail instead
// of the test stopping here.
Document Read(const std::string& body) {
  Result<Document> r = ReadRtf(kHead + body + "}");
  EXPECT_TRUE(r.ok()) << r.message();
  return r.ok() ? *r : Document{};
}

// Paragraph texts of a story, one line each; tables as [cell|cell] rows.
std::string Text(const Story& s) {
  // Each paragraph ends with a newline. A table row becomes one line "[a|b]" after each cell drops
  // its final newline, so a cell with two paragraphs shows its inner newline, as in
  // "[A1|B1\nsecond|]".
  std::string out;
  for (const Block& b : s.blocks) {
    if (const Table* t = b.as_table()) {
      for (const Row& r : t->rows) {
        out += "[";
        for (size_t c = 0; c < r.cells.size(); ++c) {
          std::string inner = Text(r.cells[c].content);
          if (!inner.empty() && inner.back() == '\n') inner.pop_back();
          out += (c ? "|" : "") + inner;
        }
        out += "]\n";
      }
    } else {
      out += b.paragraph().PlainText() + "\n";
    }
  }
  return out;
}

// at() throws on a bad style index instead of reading past the vector.
const TextStyle& StyleOf(const Document& d, const tav::Run& r) { return d.styles.text_styles.at(r.style); }

TEST(RtfReaderTest, DecodesText) {
  struct Case {
    std::string rtf;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"caf\\'e9 \\'80", "café €"},
      {"\\u8364?x", "€x"},
      {"\\u-3908?", "\uF0BC"},                      // negative: counted from 65536
      {"\\uc2\\u8364\\'80\\'80y", "€y"},              // two fallback characters skipped
      {"\\uc0\\u233 e", "ée"},                        // no fallback at all
      {"{\\uc3\\u233 ab}c", "éc"},                    // a group end stops the skipping
      {"\\u-10179?\\u-8704?", "\U0001F600"},          // surrogate pair
      {"\\uc2\\u-10179\\'3f\\'3f\\u-8704??", "\U0001F600"},  // fallback characters between the halves
      {"\\uc0\\u-10179\n\\u-8704 x", "\U0001F600x"},     // a line end is no text
      // Halves without their partner right next to them stand as U+FFFD
      // where they are.
      {"\\u-10179?x\\u-8704?", "\uFFFDx\uFFFD"},
      {"\\u-10179?\\u-10179?\\u-8704?", "\uFFFD\U0001F600"},
      {"{\\u-10179?}{\\u-8704?}", "\uFFFD\uFFFD"},
      {"\\u-10179?\\b\\u-8704?", "\uFFFD\uFFFD"},
      {"\\u-10179?\\u233?", "\uFFFD\u00E9"},
      {"\\u-10179??", "\uFFFD?"},
      {"x\\u-10179?", "x\uFFFD"},
      {"\\u-8704?\\u-10179?", "\uFFFD\uFFFD"},
      {"a\\~b\\_c\\-d", "a\u00A0b\u2011cd"},
      {"\\{x\\}\\\\", "{x}\\"},
      {"a\\tab b\\emdash\\endash\\bullet", "a\tb\u2014\u2013\u2022"},
      {"\\lquote x\\rquote \\ldblquote y\\rdblquote", "\u2018x\u2019\u201Cy\u201D"},
      {"x\\'zzy", "xzzy"},                           // broken escape: its digits stay text
      {"\\u99999999?z", "\uFFFDz"},
  };
  // Every case reads as one paragraph, hence the added newline.
  for (const Case& c : cases) EXPECT_EQ(Text(Read(c.rtf).body), c.text + "\n") << c.rtf;
}

TEST(RtfReaderTest, ReadsWordPadOutput) {
  // WordPad writes no groups around its text and no style sheet.
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
      "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
      "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang22 Of\\'edcio n\\'ba 7 \\b {{\\{\\{VEREADOR\\}\\}}\\b0\\par\r\n"
      "\\pard\\qc segunda\\par\r\n}\r\n";
  Result<Document> r = ReadRtf(rtf);
  ASSERT_TRUE(r.ok()) << r.message();
  const Document& d = *r;
  // The nested groups around the escaped braces don't split the text, which stays one run up to
  // the bold group.
  EXPECT_EQ(Text(d.body), "Ofício nº 7 {{VEREADOR}}\nsegunda\n");
  const Paragraph& p = d.body.blocks[0].paragraph();
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(StyleOf(d, p.runs[0]).font_name, "Calibri");
  // \fs22 counts half-points, so 11 pt.
  EXPECT_EQ(StyleOf(d, p.runs[0]).size_pt, 11);
  EXPECT_TRUE(StyleOf(d, p.runs[1]).bold);
  const ParaStyle& ps = d.styles.para_styles[p.style];
  // \sa200 and \sl276 are kept as given, with \slmult1 marking the line spacing as a multiple.
  EXPECT_EQ(ps.space_after, 200);
  EXPECT_EQ(ps.line_spacing, 276);
  EXPECT_TRUE(ps.line_multiple);
  EXPECT_EQ(d.body.blocks[1].paragraph().style, 1);
}

TEST(RtfReaderTest, PlaceholderSplitByTheProducerIsOneTextItem) {
  // LibreOffice and Word cut text at every editing session (rsid) mark.
  const Document d = Read(
      "\\pard\\plain {\\rtlch\\ltrch\\loch\\f0\\fs24\\insrsid1 Sr. \\{\\{PRE}"
      "{\\rtlch\\ltrch\\loch\\f0\\fs24\\charrsid2 FEI}{\\f0\\fs24 TO\\}}\\'7d {\\b e}\\par");
  // Once the rsid marks are ignored the pieces have the same formatting, so they fold into one
  // run, including the escaped byte after the groups; only the bold "e" differs.
  const Paragraph& p = d.body.blocks[0].paragraph();
  ASSERT_EQ(p.runs.size(), 2u) << test::DumpDocument(d);
  EXPECT_EQ(p.runs[0].text, "Sr. {{PREFEITO}} ");
  EXPECT_EQ(p.runs[1].text, "e");
  EXPECT_TRUE(StyleOf(d, p.runs[1]).bold);
}

TEST(RtfReaderTest, EqualFormattingFoldsIntoOneStyle) {
  const Document d = Read(
      "\\pard {\\b\\f1\\fs20 one}\\par\\pard\\qc {\\fs20\\f1\\b two}{\\b0 three}\\par"
      "\\pard {\\f1\\fs20\\b\\cf1 four}{\\f1\\fs20\\b\\highlight2 five}\\par");
  const auto& b = d.body.blocks;
  ASSERT_EQ(b.size(), 3u);
  const tav::Run& one = b[0].paragraph().runs[0];
  const tav::Run& two = b[1].paragraph().runs[0];
  // Control order doesn't matter: the same formatting in a paragraph with another alignment shares
  // one text style.
  EXPECT_EQ(one.style, two.style);
  EXPECT_EQ(StyleOf(d, one).font_name, "Times New Roman");
  EXPECT_EQ(StyleOf(d, one).size_pt, 10);
  EXPECT_EQ(b[1].paragraph().style, 1) << "centred text uses the \"Centered\" style";
  // \cf1 and \highlight2 index the colour table of kHead.
  EXPECT_EQ(StyleOf(d, b[2].paragraph().runs[0]).color, (Color{255, 0, 0}));
  EXPECT_EQ(StyleOf(d, b[2].paragraph().runs[1]).background, (Color{0, 0, 255}));
  // Text style 0 is the document's plain text.
  EXPECT_EQ(d.styles.text_styles[0].font_name, "Arial");
  // kHead sets no \fs, so the plain text gets RTF's default of 24 half-points, 12 pt.
  EXPECT_EQ(d.styles.text_styles[0].size_pt, 12);
}

TEST(RtfReaderTest, GroupsPlainAndPardRestoreFormatting) {
  const Document d = Read(
      "\\pard\\qr\\b bold{\\i both}\\plain plain\\par after\\par\\pard next\\par");
  const auto& b = d.body.blocks;
  ASSERT_EQ(b.size(), 3u);
  const auto& runs = b[0].paragraph().runs;
  // The three runs are "bold", "both" (bold from outside plus the group's italic) and "plain",
  // which \plain stripped of bold.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(StyleOf(d, runs[0]).bold && !StyleOf(d, runs[0]).italic);
  EXPECT_TRUE(StyleOf(d, runs[1]).bold && StyleOf(d, runs[1]).italic);
  EXPECT_FALSE(StyleOf(d, runs[2]).bold);
  EXPECT_EQ(b[1].paragraph().style, 2) << "\\par keeps the paragraph formatting";
  EXPECT_EQ(b[2].paragraph().style, 0) << "\\pard resets it";
}

// Loop A and Loop B are based on each other and Self on itself; the reader still finishes, and y
// collects both underline and strike from the loop.
TEST(RtfReaderTest, StyleSheetResolvesBasedOnChainsAndSurvivesCycles) {
  const std::string rtf = std::string(kHead) +
      "{\\stylesheet{\\s0\\fs20 Normal;}{\\s1\\b\\sbasedon0 Strong;}{\\s2\\i\\qc\\sbasedon1 Stronger;}"
      "{\\s3\\ul\\sbasedon4 Loop A;}{\\s4\\strike\\sbasedon3 Loop B;}{\\s5\\sbasedon5\\caps Self;}"
      "{\\*\\cs10\\additive\\cf1 Red;}}\n"
      "\\pard\\plain\\s2 x\\par\\pard\\plain\\s3 y\\par\\pard\\plain\\s5 z{\\cs10 w}\\par}";
  Result<Document> r = ReadRtf(rtf);
  ASSERT_TRUE(r.ok()) << r.message();
  const Document& d = *r;
  const tav::Run& x = d.body.blocks[0].paragraph().runs[0];
  EXPECT_TRUE(StyleOf(d, x).bold);
  EXPECT_TRUE(StyleOf(d, x).italic);
  EXPECT_EQ(StyleOf(d, x).size_pt, 10);
  // Alignment, a paragraph property, also comes down the chain: s2 centres.
  EXPECT_EQ(d.styles.para_styles[d.body.blocks[0].paragraph().style].alignment, Alignment::kCenter);
  const tav::Run& y = d.body.blocks[1].paragraph().runs[0];
  EXPECT_TRUE(StyleOf(d, y).underline && StyleOf(d, y).strike);
  const auto& zw = d.body.blocks[2].paragraph().runs;
  ASSERT_EQ(zw.size(), 2u);
  EXPECT_TRUE(StyleOf(d, zw[0]).all_caps);
  // \cs10 is an additive character style laid over the paragraph's formatting.
  EXPECT_EQ(StyleOf(d, zw[1]).color, (Color{255, 0, 0}));
  EXPECT_EQ(d.styles.text_styles[0].size_pt, 10) << "text style 0 follows the Normal style";
}

// Bytes and \'hh escapes are text in the code page of their font: \cpg,
// else the font's \fcharset, else the document's \ansicpg.
TEST(RtfReaderTest, ReadsTextInTheCodePageOfItsFont) {
  struct Case {
    std::string fonts;  // font table entries besides \f0 (Windows-1252)
    std::string body;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"", "\\'e9\\'80", "é€"},
      {"{\\f2\\fcharset204 Arial Cyr;}", "\\f2 \\'cf\\'f0\\'e8\\'ea\\'e0\\'e7", "Приказ"},
      {"{\\f2\\fcharset161 Arial Greek;}", "\\f2 \\'e1\\'e2", "αβ"},
      {"{\\f2\\fcharset238 Arial CE;}", "\\f2 \\'b9\\'9c", "ąś"},
      {"{\\f2\\fcharset162 Arial Tur;}", "\\f2 \\'fe\\'f0", "şğ"},
      {"{\\f2\\fcharset0\\cpg1251 X;}", "\\f2 \\'c0", "А"},
      {"{\\f2\\fcharset128 MS Mincho;}", "\\f2 \\'82\\'a0\\'93\\'fa", "あ日"},
      {"{\\f2\\fcharset128 MS Mincho;}", "\\f2 \\'82", "\uFFFD"},       // a lead byte alone
      {"{\\f2\\fcharset204 Arial Cyr;}", "{\\f2 \\'c0}\\'c0", "АÀ"},  // the font ends with its group
      {"{\\f2\\fcharset204 Arial Cyr;}", "\\f2 \\u1046?\\'c0", "ЖА"},  // \\u stays Unicode
  };
  // Each case adds its own fonts after \f0, and the body picks the font whose code page applies.
  for (const Case& c : cases) {
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}" + c.fonts +
                            "}" + c.body + "\\par}";
    Result<Document> d = ReadRtf(rtf);
    ASSERT_TRUE(d.ok()) << rtf;
    EXPECT_EQ(Text(d->body), c.text + "\n") << rtf;
  }
  // The document's code page is the default for fonts that name none.
  Result<Document> cyr = ReadRtf("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}}\\'c0\\par}");
  ASSERT_TRUE(cyr.ok());
  EXPECT_EQ(Text(cyr->body), "А\n");
}

// Word writes each font's PANOSE number in a group of its own before the
// name; LibreOffice an alternative name after it.
TEST(RtfReaderTest, FontNamesAroundGroupsInsideTheirEntry) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}", "Times New Roman"},
      {"{\\f0\\froman\\fprq2\\fcharset0 Liberation Serif{\\*\\falt Times New Roman};}", "Liberation Serif"},
      {"\\f0\\fswiss Arial Narrow;", "Arial Narrow"},
  };
  for (const auto& [entry, name] : cases) {
    // Each entry is read twice: once without any \f in the body, relying on \deff0, and once with
    // \f0 named.
    for (const std::string run : {"", "\\f0 "}) {
      Result<Document> d = ReadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl" + entry + "{\\f1\\fnil Courier New;}}" + run + "x\\par}");
      ASSERT_TRUE(d.ok());
      EXPECT_EQ(StyleOf(*d, d->body.blocks[0].paragraph().runs[0]).font_name, name) << entry << run;
    }
  }
}

TEST(RtfReaderTest, HiddenTextIsKeptOutOfSight) {
  // The hidden text is kept as a run of its own with hidden set, and the text after it goes back
  // to visible.
  const Document d = Read("a{\\v oculto}b\\par");
  ASSERT_EQ(d.body.blocks.size(), 1u);
  const Paragraph& p = d.body.blocks[0].paragraph();
  ASSERT_EQ(p.runs.size(), 3u);
  EXPECT_EQ(p.runs[1].text, "oculto");
  EXPECT_TRUE(StyleOf(d, p.runs[1]).hidden);
  EXPECT_FALSE(StyleOf(d, p.runs[2]).hidden);
}

TEST(RtfReaderTest, KeepsThePaginationRulesOfParagraphsAndRows) {
  // \keep and \widctlpar set both rules on one paragraph, \nowidctlpar clears widow control on the
  // next, and \trkeep marks the row.
  const Document d = Read(
      "\\pard\\keep\\widctlpar a\\par\\pard\\nowidctlpar b\\par"
      "\\trowd\\trkeep\\cellx1000\\pard\\intbl c\\cell\\row\\pard d\\par");
  ASSERT_EQ(d.body.blocks.size(), 4u);
  const ParaStyle& a = d.styles.para_styles.at(d.body.blocks[0].paragraph().style);
  const ParaStyle& b = d.styles.para_styles.at(d.body.blocks[1].paragraph().style);
  EXPECT_TRUE(a.keep_together);
  EXPECT_TRUE(a.widow_control);
  EXPECT_FALSE(b.keep_together);
  EXPECT_FALSE(b.widow_control);
  EXPECT_TRUE(d.body.blocks[2].table().rows.at(0).keep);
}

TEST(RtfReaderTest, SkipsWhatItDoesNotKeep) {
  // Destinations it has no use for are skipped with all their text, while the field contributes
  // its result text "link"; the footnote group adds nothing to PlainText.
  const Document d = Read(
      "{\\info{\\title T}{\\author A}}{\\*\\unknowndest {\\b x} y}{\\*\\bkmkstart b}"
      "\\unknownword7 a{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}b"
      "{\\footnote note}{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict\\wmetafile8 11}}c\\par");
  ASSERT_EQ(d.body.blocks.size(), 1u);
  const Paragraph& p = d.body.blocks[0].paragraph();
  EXPECT_EQ(p.PlainText(), "alinkbc");
  int pictures = 0;
  for (const tav::Run& r : p.runs) pictures += r.kind == RunKind::kPicture;
  EXPECT_EQ(pictures, 1) << "the shape picture is kept, its fallback skipped";
}

TEST(RtfReaderTest, KeepsPictureDataSizeAndFormat) {
  // Hex digits may be split by a line end and mix upper and lower case; \bin3 takes the next three
  // bytes raw. Shown sizes apply the percent scales: 300 × 50 / 100 = 150 and 600 × 200 / 100 =
  // 1200.
  const Document d = Read(
      "x{\\pict\\pngblip\\picw10\\pich20\\picwgoal300\\pichgoal600\\picscalex50\\picscaley200 "
      "89504E\n470d0a}{\\pict\\jpegblip\\bin3 \xff\xd8\xff}\\par");
  const auto& runs = d.body.blocks[0].paragraph().runs;
  ASSERT_EQ(runs.size(), 3u);
  ASSERT_EQ(runs[1].kind, RunKind::kPicture);
  const Picture& png = *runs[1].picture;
  EXPECT_EQ(png.format, PictureFormat::kPng);
  EXPECT_EQ(png.data, std::string("\x89PNG\r\n", 6));
  EXPECT_EQ(png.pixel_width, 10);
  EXPECT_EQ(png.pixel_height, 20);
  EXPECT_EQ(png.width_twips, 300);
  EXPECT_EQ(png.height_twips, 600);
  EXPECT_EQ(png.scale_x, 50);
  EXPECT_EQ(png.scale_y, 200);
  EXPECT_EQ(png.ShownWidthTwips(), 150);
  EXPECT_EQ(png.ShownHeightTwips(), 1200);
  EXPECT_EQ(runs[2].picture->format, PictureFormat::kJpeg);
  EXPECT_EQ(runs[2].picture->data, "\xff\xd8\xff");
}

TEST(RtfReaderTest, ReadsPageSetUp) {
  // Twips become millimetres rounded to a tenth: 1701 gives 30.0, 709 gives 12.5 and 354 (6.24 mm)
  // gives 6.2. 11906 by 8391 is A5 laid wider than tall, hence landscape.
  const Document d = Read(
      "\\paperw11906\\paperh8391\\margl1701\\margr1134\\margt850\\margb567\\headery709\\footery354 x\\par");
  EXPECT_EQ(d.page.paper(), PaperSize::kA5);
  EXPECT_EQ(d.page.orientation, Orientation::kLandscape);
  EXPECT_DOUBLE_EQ(d.page.page_width_mm(), 210);
  EXPECT_DOUBLE_EQ(d.page.margin_left_mm, 30);
  EXPECT_DOUBLE_EQ(d.page.margin_right_mm, 20);
  EXPECT_DOUBLE_EQ(d.page.margin_top_mm, 15);
  EXPECT_DOUBLE_EQ(d.page.margin_bottom_mm, 10);
  EXPECT_DOUBLE_EQ(d.page.header_mm, 12.5);
  EXPECT_DOUBLE_EQ(d.page.footer_mm, 6.2);

  const Document plain = Read("x\\par");
  EXPECT_EQ(plain.page.paper(), PaperSize::kLetter) << "RTF's own default";
}

// The page colour is the fill of the document's background shape; other
// shapes and other shape properties say nothing about it.
TEST(RtfReaderTest, PageColourComesFromTheBackgroundShapeOnly) {
  // fillColor holds red in the low byte: 13434879 is 0xCCFFFF, which gives red 0xFF, green 0xFF
  // and blue 0xCC, and 65280 (0xFF00) gives pure green. 268435700 has a bit set above the 24
  // colour bits and gives no colour.
  const std::string word_shape =
      "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 13434879}}{\\sp{\\sn fillBackColor}{\\sv 255}}"
      "{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn lineColor}{\\sv 0}}{\\sp{\\sn fBackground}{\\sv 1}}";
  struct Case {
    const char* name;
    std::string rtf;
    std::optional<Color> expected;
  };
  const Case cases[] = {
      {"as Word writes it", "\\viewkind4\\viewbksp1{\\*\\background{\\shp{\\*\\shpinst\\shpleft0\\shptop0" + word_shape +
                                "}}}\\sectd x\\par",
       Color{0xFF, 0xFF, 0xCC}},
      {"spaces around the value", "{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn  fillColor }{\\sv  65280 }}}}}x\\par",
       Color{0, 255, 0}},
      {"no background", "\\viewbksp1 x\\par", std::nullopt},
      {"a shape in the text", "x{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 255}}}}\\par", std::nullopt},
      {"a background in the header", "{\\header{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 255}}}}}h\\par}x\\par",
       std::nullopt},
      {"not filled",
       "{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 255}}{\\sp{\\sn fFilled}{\\sv 0}}}}}x\\par",
       std::nullopt},
      {"no fill colour", "{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn lineColor}{\\sv 255}}}}}x\\par", std::nullopt},
      {"a scheme colour", "{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 268435700}}}}}x\\par",
       std::nullopt},
      {"not a number", "{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 12ab}}}}}x\\par", std::nullopt},
  };
  for (const Case& c : cases) {
    const Document d = Read(c.rtf);
    EXPECT_EQ(d.page_color, c.expected) << c.name;
    EXPECT_EQ(Text(d.body), "x\n") << c.name << ": the shape's text stays out of the body";
  }
}

TEST(RtfReaderTest, KeepsOneHeaderAndOneFooter) {
  // Of the three header groups only \headerr is kept, centred paragraph and all; the first-page
  // and left-page ones are dropped.
  const Document d = Read(
      "{\\headerf\\pard first page\\par}{\\headerr\\pard\\qc \\{\\{PREFEITO\\}\\}\\par two\\par}"
      "{\\headerl\\pard left\\par}{\\footer\\pard foot\\par}body\\par");
  EXPECT_EQ(Text(d.header), "{{PREFEITO}}\ntwo\n");
  EXPECT_EQ(d.header.blocks[0].paragraph().style, 1);
  EXPECT_EQ(Text(d.footer), "foot\n");
  EXPECT_EQ(Text(d.body), "body\n");
}

TEST(RtfReaderTest, ReadsTableCellsWidthsColoursAndAlignment) {
  // Twips become pixels at 15 twips each: \cellx1500 gives 100 px, \brdrw15 a 1 px border and
  // \trpaddl15 1 px padding. \trftsWidth2 counts fiftieths of a percent, so 5000 is 100%;
  // \clftsWidth3 counts twips, so 3000 is 200 px.
  const Document d = Read(
      "\\pard before\\par"
      "\\trowd\\trgaph108\\trleft0\\trpaddl15\\trpaddfl3\\trftsWidth2\\trwWidth5000"
      "\\clvertalc\\clcbpat1\\clbrdrt\\brdrs\\brdrw15\\brdrcf2\\cellx1500"
      "\\clftsWidth3\\clwWidth3000\\cellx4500\\cellx6000"
      "\\pard\\intbl\\qc A1\\cell\\pard\\intbl B1\\par second\\cell\\cell\\row"
      "\\trowd\\cellx1500\\cellx4500\\pard\\intbl A2\\cell B2\\cell\\row"
      "\\pard after\\par");
  // A \par inside a cell starts a second paragraph of that cell instead of leaving the table.
  ASSERT_EQ(d.body.blocks.size(), 3u) << test::DumpDocument(d);
  EXPECT_EQ(Text(d.body), "before\n[A1|B1\nsecond|]\n[A2|B2]\nafter\n");
  const Table& t = d.body.blocks[1].table();
  EXPECT_EQ(t.width, PreferredWidth::Percent(100));
  EXPECT_EQ(t.cell_padding_h, 1);
  const Cell& a1 = t.rows[0].cells[0];
  EXPECT_EQ(a1.width, PreferredWidth::Pixels(100)) << "from the right edges";
  EXPECT_EQ(a1.background, (Color{255, 0, 0}));
  EXPECT_EQ(a1.valign, VerticalAlignment::kCenter);
  ASSERT_TRUE(a1.borders.has_value());
  EXPECT_EQ(a1.borders->top, (Border{BorderStyle::kSingle, 1, Color{0, 0, 255}}));
  EXPECT_FALSE(a1.borders->left.visible());
  EXPECT_EQ(a1.content.blocks[0].paragraph().style, 1);
  EXPECT_EQ(t.rows[0].cells[1].width, PreferredWidth::Pixels(200)) << "from \\clwWidth";
  EXPECT_EQ(t.rows[0].cells[2].content.blocks.size(), 1u) << "an empty cell holds one empty paragraph";
}

// A right edge not past the one before it (or past the row's left edge)
// gives the narrowest cell, one pixel, instead of none, and the next cell is
// measured from there; edges and lengths at the ends of the 32-bit range
// neither overflow nor make lengths longer than any paper.
TEST(RtfReaderTest, CellEdgesThatDoNotAdvanceGiveTheNarrowestCell) {
  const auto px = [](double v) { return PreferredWidth::Pixels(v); };
  // pct takes fiftieths of a percent, as RTF counts them, so pct(5000) is 100%.
  const auto pct = [](double fiftieths) { return PreferredWidth::Percent(fiftieths / 50.0); };
  struct Case {
    std::string name;
    std::string row;
    std::vector<PreferredWidth> widths;
  };
  // In the decreasing case, 3000 gives 200 px and 1000 is not past 3000, so it gives 1 px (15
  // twips). 4500 is then measured from 3015: (4500 - 3015) / 15 = 99 px. The left-edge cases work
  // the same way from \trleft500.
  const std::vector<Case> cases = {
      {"decreasing", "\\cellx3000\\cellx1000\\cellx4500", {px(200), px(1), px(99)}},
      {"equal", "\\cellx3000\\cellx3000", {px(200), px(1)}},
      {"at the left edge", "\\trleft500\\cellx500\\cellx2000", {px(1), px(99)}},
      {"left of the left edge", "\\trleft500\\cellx-9000\\cellx2000", {px(1), px(99)}},
      // The narrow cell counts in the span: the wide one is a share of it.
      {"after a relative edge", "\\cellx65535\\cellx1000", {pct(4999), pct(1)}},
      {"32-bit extremes",
       "\\trleft-2147483648\\cellx2147483647\\cellx-2147483648\\cellx2147483647",
       {pct(5000), pct(1), pct(1)}},
      {"preferred widths past the page", "\\clftsWidth3\\clwWidth2147483647\\cellx100"
                                         "\\clftsWidth2\\clwWidth-2147483648\\cellx200"
                                         "\\clftsWidth2\\clwWidth2147483647\\cellx300",
       {px(2112), pct(0), pct(5000)}},
  };
  for (const Case& c : cases) {
    std::string cells;
    for (size_t i = 0; i < c.widths.size(); ++i) cells += "x\\cell ";
    const Document d = Read("\\trowd" + c.row + "\\pard\\intbl " + cells + "\\row");
    ASSERT_EQ(d.body.blocks.size(), 1u) << c.name;
    const Row& row = d.body.blocks[0].table().rows.at(0);
    ASSERT_EQ(row.cells.size(), c.widths.size()) << c.name;
    for (size_t i = 0; i < c.widths.size(); ++i) EXPECT_EQ(row.cells[i].width, c.widths[i]) << c.name << " " << i;
  }

  // Every length below is held to 31680 twips (2112 px) either way: padding, spacing, border
  // width, line spacing, indents and a picture's shown size. Line spacing keeps its sign, a
  // negative \trspdt gives 0 and a negative \trwWidth a zero-pixel width.
  const Document d = Read(
      "\\trowd\\trgaph2147483647\\trpaddt2147483647\\trspdl2147483647\\trspdt-2147483648"
      "\\trbrdrt\\brdrs\\brdrw2147483647\\trftsWidth3\\trwWidth-2147483648"
      "\\clpadl2147483647\\clpadt-2147483648\\cellx100\\pard\\intbl x\\cell\\row"
      "\\pard\\sl-2147483648\\li2147483647\\fi-2147483648 y\\par"
      "{\\pict\\pngblip\\picwgoal2147483647\\pichgoal2147483647\\picscaley10000 00}\\par");
  const Table& t = d.body.blocks.at(0).table();
  EXPECT_EQ(t.cell_padding_h, 2112);
  EXPECT_EQ(t.cell_padding_v, 2112);
  EXPECT_EQ(t.cell_spacing_h, 2112);
  EXPECT_EQ(t.cell_spacing_v, 0);
  EXPECT_EQ(t.border.width, 2112);
  EXPECT_EQ(t.width, PreferredWidth::Pixels(0));
  EXPECT_EQ(t.rows[0].cells[0].padding, (Padding{2112, 0, 0, 0}));
  const ParaStyle& y = d.styles.para_styles.at(d.body.blocks.at(1).paragraph().style);
  EXPECT_EQ(y.line_spacing, -31680);
  EXPECT_EQ(y.left_indent, 31680);
  EXPECT_EQ(y.first_indent, -31680);
  const Picture& pic = *d.body.blocks.at(2).paragraph().runs.at(0).picture;
  EXPECT_EQ(pic.ShownWidthTwips(), 31680);
  EXPECT_EQ(pic.ShownHeightTwips(), 31680);
}

TEST(RtfReaderTest, ReadsNestedTablesAsWordWritesThem) {
  // Word marks nesting depth with \itap and ends nested cells and rows with \nestcell and
  // \nestrow; the nested row's properties come in \*\nesttableprops, and the \nonesttables
  // fallback is skipped.
  const Document d = Read(
      "\\trowd\\cellx3000\\cellx6000"
      "\\pard\\intbl outer\\par"
      "\\pard\\intbl\\itap2 in1\\nestcell in2\\nestcell"
      "{\\*\\nesttableprops\\trowd\\clcbpat1\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
      "\\pard\\intbl\\itap1\\cell\\pard\\intbl right\\cell"
      "\\pard\\intbl{\\trowd\\cellx3000\\cellx6000\\row}\\pard after\\par");
  // Cell 0 ends with an empty paragraph, so Text drops only one of its two final newlines, leaving
  // "[in1|in2]\n" before "|right".
  EXPECT_EQ(Text(d.body), "[outer\n[in1|in2]\n|right]\nafter\n") << test::DumpDocument(d);
  const Story& cell = d.body.blocks[0].table().rows[0].cells[0].content;
  ASSERT_EQ(cell.blocks.size(), 3u) << "Word's paragraph after a nested table stays";
  ASSERT_TRUE(cell.blocks[1].is_table());
  EXPECT_EQ(cell.blocks[1].table().rows[0].cells[0].background, (Color{255, 0, 0}));
}

TEST(RtfReaderTest, BadInputGivesAnErrorOrWhatCouldBeRead) {
  struct Case {
    std::string name;
    std::string rtf;
    bool ok;
    std::string text_or_error;
  };
  // Errors give the line and column of the offending spot. After the seven characters of "{\rtf1
  // ", column 10007 is the 10000th added brace, the one that would open group 10001.
  const std::string deep(100000, '{');
  // In "long word", column 9 is the backslash of the 33-letter word. In "huge itap", the 32
  // brackets show the nesting depth is held to 32 tables.
  const std::vector<Case> cases = {
      {"not rtf", "hello", false, "not an RTF document at line 1, column 1"},
      {"empty", "", false, "not an RTF document at line 1, column 1"},
      {"long word", "{\\rtf1 x\\abcdefghijabcdefghijabcdefghijabc y}", false,
       "control word too long at line 1, column 9"},
      {"deep nesting", "{\\rtf1 " + deep, false, "groups nested too deep at line 1, column 10007"},
      {"truncated", "{\\rtf1 {\\b kept\\par half", true, "kept\nhalf\n"},
      {"truncated in a table", "{\\rtf1 \\trowd\\cellx100\\intbl a\\cell", true, "[a]\n"},
      {"huge bin", "{\\rtf1 a{\\pict\\bin999999999 xyz", true, "a\n"},
      {"trailing bytes", "{\\rtf1 a\\par}}}garbage{", true, "a\n"},
      {"huge itap", "{\\rtf1 \\intbl\\itap2000000000 x\\nestcell\\nestrow\\par}", true, std::string(32, '[') + "x]\n[\n" + std::string(31, ']') + "]\n"},
      {"row without cells", "{\\rtf1 \\row\\cell\\nestrow x}", true, "[]\nx\n"},
      {"broken unicode", "{\\rtf1 \\u\\u-\\uc-5\\u65 b}", true, "Ab\n"},
      // A cut inside an escape is a cut like any other.
      {"cut after a backslash", "{\\rtf1 {\\b kept\\par half\\", true, "kept\nhalf\n"},
      {"cut after \\'", "{\\rtf1 kept\\'", true, "kept\n"},
      {"cut after \\'4", "{\\rtf1 kept\\'4", true, "kept\n"},
      {"cut in a table", "{\\rtf1 \\trowd\\cellx100\\intbl a\\cell b\\cell\\'e", true, "[a|b]\n"},
  };
  // By default a cut input keeps what was read before the cut and closes what is open, and an
  // escape left unfinished adds nothing.
  for (const Case& c : cases) {
    Result<Document> r = ReadRtf(c.rtf);
    ASSERT_EQ(r.ok(), c.ok) << c.name << ": " << r.message();
    if (r.ok()) {
      EXPECT_EQ(Text(r->body), c.text_or_error) << c.name << "\n" << test::DumpDocument(*r);
    } else {
      EXPECT_EQ(r.message(), c.text_or_error) << c.name;
    }
  }
  // With allow_truncated off, a missing closing brace is an error; the cut escape is reported at
  // column 12, where its backslash stands.
  RtfReadOptions strict;
  strict.allow_truncated = false;
  EXPECT_FALSE(ReadRtf("{\\rtf1 {\\b half", strict).ok());
  const Result<Document> cut = ReadRtf("{\\rtf1 half\\'4", strict);
  ASSERT_FALSE(cut.ok());
  EXPECT_EQ(cut.message(), "unexpected end of input at line 1, column 12");
}

}  // namespace
}  // namespace tav
