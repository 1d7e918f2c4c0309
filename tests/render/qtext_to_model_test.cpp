// The editor's way back: model -> QTextDocument (as the view edits it) ->
// model keeps text styles, paragraph formats, tables with their widths and
// colours, pictures' bytes, and what the user changed.
#include <gtest/gtest.h>

#include <numeric>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "formats/doc_dump.h"
#include "formats/rtf/rtf_reader.h"
#include "ui/editor/vista_paginas.h"
#include "render/qtext_to_model.h"
#include "render/story_converter.h"
#include "render/units.h"
#include "support/test_support.h"

namespace tav {
namespace {

using render::BodyBinding;
using render::DocumentWithBody;

// If the fixture does not read, this records a non-fatal failure and returns an empty Document, so
// the other fixtures in a loop still run.
Document ReadFixture(const std::string& name) {
  Result<Document> doc = ReadRtf(test::ReadFile(test::Fixture("rtf/" + name + ".rtf")));
  EXPECT_TRUE(doc.ok()) << name << ": " << doc.message();
  return doc.ok() ? std::move(doc).value() : Document{};
}

// Where the body is laid out on the way: no device, the fine device pages
// are laid out on, or the editing view itself.
enum class Via { kPlain, kFineDevice, kView };

// kView goes through the editor view, which must not report a change just from showing the
// document. The other two routes fill a bare QTextDocument through BodyBinding and read it back
// with the same binding.
Document RoundTrip(const Document& doc, Via via = Via::kPlain) {
  if (via == Via::kView) {
    qt::VistaPaginas view;
    view.Mostra(&doc);
    EXPECT_FALSE(view.Modificado());
    return view.Copia();
  }
  QTextDocument q;
  // The paint device is set before Fill, because the indents Fill writes depend on the layout's
  // device, as IndentsAreScaledToTheDeviceAndBack checks.
  if (via == Via::kFineDevice) q.documentLayout()->setPaintDevice(render::FineLayoutDevice());
  BodyBinding binding;
  binding.Fill(q, doc);
  EXPECT_FALSE(q.isModified());
  return DocumentWithBody(doc, q, binding);
}

TEST(QTextToModel, FixturesComeBackAsTheyWere) {
  // Every fixture is tried on each of the three routes. The dumps are compared first because their
  // difference is readable, then body and styles by value.
  for (Via via : {Via::kPlain, Via::kFineDevice, Via::kView}) {
    for (const char* name :
         {"lo_decreto_a5", "handmade_word_nested", "lo_html_lista", "lo_links", "handmade_word_link"}) {
      SCOPED_TRACE(testing::Message() << name << " via " << static_cast<int>(via));
      const Document doc = ReadFixture(name);
      const Document back = RoundTrip(doc, via);
      EXPECT_EQ(test::DumpDocument(back), test::DumpDocument(doc));
      EXPECT_EQ(back.body, doc.body);
      EXPECT_EQ(back.styles, doc.styles);
      // And once more: the way there and back is stable.
      EXPECT_EQ(RoundTrip(back, via), back);
    }
  }
}

TEST(QTextToModel, PaginationRulesComeBack) {
  // What only our own pages read (keep with next, row heights) rides in
  // the formats and comes back with the rest.
  Document doc;
  ParaStyle heading;
  heading.keep_with_next = true;
  doc.styles.para_styles.push_back(heading);
  Paragraph title;
  // The heading style was pushed last, so its index is the size minus one.
  title.style = static_cast<int>(doc.styles.para_styles.size()) - 1;
  title.runs.push_back(Run::Text("Título"));
  Table t;
  // One positive and one negative row height. Each must come back with the same value and sign.
  for (const int height : {420, -720}) {
    Row row;
    row.height = height;
    row.cells.resize(1);
    row.cells[0].content.blocks = {Paragraph{0, {Run::Text("célula")}}};
    t.rows.push_back(row);
  }
  doc.body.blocks = {title, t, Paragraph{0, {Run::Text("Fim.")}}};
  for (Via via : {Via::kPlain, Via::kView}) {
    SCOPED_TRACE(static_cast<int>(via));
    const Document back = RoundTrip(doc, via);
    ASSERT_EQ(back.body.blocks.size(), 3u);
    const Paragraph& p = back.body.blocks[0].paragraph();
    EXPECT_TRUE(back.styles.para_styles.at(p.style).keep_with_next);
    ASSERT_TRUE(back.body.blocks[1].is_table());
    ASSERT_EQ(back.body.blocks[1].table().rows.size(), 2u);
    EXPECT_EQ(back.body.blocks[1].table().rows[0].height, 420);
    EXPECT_EQ(back.body.blocks[1].table().rows[1].height, -720);
  }
}

// What Qt's formats cannot show or hold — hidden text, keep rules — still
// comes back from the view unchanged, and hidden text is not in the view's text.
TEST(QTextToModel, HiddenTextAndKeepRulesComeBack) {
  // Hidden runs, in a paragraph and in a table cell, together with keep rules on both the
  // paragraph and the row.
  Result<Document> read = ReadRtf(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\keep\\keepn\\widctlpar vis{\\v oculto}\\'edvel\\par"
      "\\trowd\\trkeep\\trrh400\\cellx2000\\pard\\intbl c{\\v h}\\cell\\row\\pard fim\\par}");
  ASSERT_TRUE(read.ok()) << read.message();
  const Document& doc = *read;
  for (Via via : {Via::kPlain, Via::kView}) {
    SCOPED_TRACE(static_cast<int>(via));
    const Document back = RoundTrip(doc, via);
    EXPECT_EQ(test::DumpDocument(back), test::DumpDocument(doc));
    EXPECT_EQ(back.body, doc.body);
  }
  QTextDocument q;
  BodyBinding binding;
  binding.Fill(q, doc);
  // Hidden text stays in the model but is left out of the text Qt holds, while the visible text
  // around it is there.
  EXPECT_FALSE(q.toPlainText().contains(QStringLiteral("oculto")));
  EXPECT_TRUE(q.toPlainText().contains(QStringLiteral("vis")));
}

TEST(QTextToModel, IndentsAreScaledToTheDeviceAndBack) {
  // Qt scales most lengths of formats to the layout's device itself, but
  // not paragraph indents: on the fine device they must be as many times
  // larger, and come back as they were.
  Document doc;
  ParaStyle indented;
  indented.left_indent = 720;
  indented.first_indent = -360;
  indented.right_indent = 1440;
  const int style = static_cast<int>(doc.styles.para_styles.size());
  doc.styles.para_styles.push_back(indented);
  doc.body.blocks[0] = Paragraph{style, {Run::Text("Art. 1º Fica instituído o programa.")}};
  QTextDocument q;
  q.documentLayout()->setPaintDevice(render::FineLayoutDevice());
  BodyBinding binding;
  binding.Fill(q, doc);
  const QTextBlockFormat f = q.begin().blockFormat();
  // Each indent is TwipsToPx of its twips times kFineLayoutScale, and the negative first-line
  // indent stays negative.
  EXPECT_DOUBLE_EQ(f.leftMargin(), render::TwipsToPx(720) * render::kFineLayoutScale);
  EXPECT_DOUBLE_EQ(f.textIndent(), render::TwipsToPx(-360) * render::kFineLayoutScale);
  EXPECT_DOUBLE_EQ(f.rightMargin(), render::TwipsToPx(1440) * render::kFineLayoutScale);
  const Document back = DocumentWithBody(doc, q, binding);
  // The style index may differ, so the style found through the paragraph is compared by value with
  // the one written.
  EXPECT_EQ(back.styles.para_styles[back.body.blocks[0].paragraph().style], indented);
}

// The preferred table width is the sum of the column widths, 380.5 px for {40, 250.5, 90}. Each
// cell holds "row.column", and every cell of row 0 is grey.
Table Grid(size_t rows, const std::vector<double>& widths_px) {
  Table t;
  t.width = PreferredWidth::Pixels(std::accumulate(widths_px.begin(), widths_px.end(), 0.0));
  for (size_t r = 0; r < rows; ++r) {
    Row row;
    for (size_t c = 0; c < widths_px.size(); ++c) {
      Cell cell;
      cell.width = PreferredWidth::Pixels(widths_px[c]);
      cell.content.blocks[0].paragraph().runs.push_back(Run::Text(std::to_string(r) + "." + std::to_string(c)));
      if (r == 0) cell.background = Color::Grey();
      row.cells.push_back(std::move(cell));
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

TEST(QTextToModel, ALongTableStackedForQtComesBackAsOne) {
  Document doc;
  doc.body.blocks.clear();
  doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("Antes")}});
  // With 57 rows Fill stacks several QTextTables, as the ASSERT below requires. The fractional
  // width 250.5 must also survive the trip.
  doc.body.blocks.emplace_back(Grid(57, {40, 250.5, 90}));
  doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("Depois")}});
  QTextDocument q;
  BodyBinding binding;
  binding.Fill(q, doc);
  int tables = 0;
  // Counts QTextTables among the root frame's direct children only.
  for (QTextFrame* f : q.rootFrame()->childFrames()) tables += qobject_cast<QTextTable*>(f) ? 1 : 0;
  ASSERT_GT(tables, 1) << "the table was expected to go in as a stack";
  const Document back = DocumentWithBody(doc, q, binding);
  // All the stacked pieces must come back as one table between the two paragraphs, equal to the
  // original.
  EXPECT_EQ(back.body, doc.body);
}

TEST(QTextToModel, PicturesKeepTheirOwnBytes) {
  Document doc;
  Picture emf;
  emf.format = PictureFormat::kEmf;
  // The bytes include NULs, so the string is built with an explicit length, sizeof minus the
  // literal's terminator, and the embedded zeros are kept.
  static const char kBytes[] = "\x01\x00\x00\x00 metafile bytes Qt cannot draw";
  emf.data = std::string(kBytes, sizeof kBytes - 1);
  emf.pixel_width = 40;
  emf.pixel_height = 20;
  emf.width_twips = 600;
  emf.height_twips = 300;
  Paragraph& p = doc.body.blocks[0].paragraph();
  p.runs = {Run::Text("Brasão: "), Run::Image(emf), Run::Text(" fim")};
  const Document back = RoundTrip(doc);
  ASSERT_EQ(back.body.blocks.size(), 1u);
  const auto& runs = back.body.blocks[0].paragraph().runs;
  ASSERT_EQ(runs.size(), 3u);
  ASSERT_EQ(runs[1].kind, RunKind::kPicture);
  // The whole Picture, bytes included, must come back equal even though Qt cannot draw these
  // bytes.
  EXPECT_EQ(*runs[1].picture, emf);
}

// A paragraph, a 2x2 table with a grey heading cell, and a bold style.
Document SmallDocument() {
  Document doc;
  TextStyle bold;
  bold.bold = true;
  // The index of the bold style is kept so that "mundo" can refer to it.
  const int b = doc.styles.FindOrAddTextStyle(bold);
  doc.body.blocks.clear();
  doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("Olá "), Run::Text("mundo", b)}});
  Table t = Grid(2, {100, 200});
  // Only cell (0, 0) keeps its grey and its text. Cell (0, 1) is left plain and empty.
  t.rows[0].cells[1].background.reset();
  t.rows[0].cells[1].content.blocks[0].paragraph().runs.clear();
  doc.body.blocks.emplace_back(std::move(t));
  doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("Fim")}});
  return doc;
}

TEST(QTextToModel, EditsMadeInTheViewReachTheModel) {
  const Document doc = SmallDocument();
  QTextDocument q;
  BodyBinding binding;
  binding.Fill(q, doc);

  QTextCursor c(&q);
  // Bold text typed after "mundo", and the paragraph centred.
  c.movePosition(QTextCursor::EndOfBlock);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  // Merging bold into the cursor's format makes the inserted text bold. That text must then join
  // the existing bold run and style instead of adding a new style.
  c.mergeCharFormat(bold);
  c.insertText(" novo");
  QTextBlockFormat centre = c.blockFormat();
  centre.setAlignment(Qt::AlignHCenter);
  c.setBlockFormat(centre);
  // Text typed into the grey cell, and the last cell turned yellow.
  QTextTable* table = nullptr;
  for (QTextFrame* f : q.rootFrame()->childFrames())
    if (auto* t = qobject_cast<QTextTable*>(f)) table = t;
  ASSERT_NE(table, nullptr);
  // The last cursor position of cell (0, 0) is after its text "0.0", so "x" is appended to it.
  QTextCursor cell = table->cellAt(0, 0).lastCursorPosition();
  cell.insertText("x");
  QTextTableCell yellow = table->cellAt(1, 1);
  // The background is set on the cell's own format. It must come back as the cell's background,
  // not as a shade on the text.
  QTextCharFormat cf = yellow.format();
  cf.setBackground(QColor(255, 255, 0));
  yellow.setFormat(cf);
  // Confirms that Qt registered the edits before the model is rebuilt from them.
  ASSERT_TRUE(q.isModified());

  const Document back = DocumentWithBody(doc, q, binding);
  ASSERT_EQ(back.body.blocks.size(), 3u);
  const Paragraph& p = back.body.blocks[0].paragraph();
  EXPECT_EQ(back.styles.para_styles[p.style].alignment, Alignment::kCenter);
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(p.runs[0].text, "Olá ");
  EXPECT_EQ(p.runs[1].text, "mundo novo");
  EXPECT_EQ(p.runs[1].style, 1) << "equal formatting folds into the existing bold style";
  EXPECT_EQ(back.styles.text_styles.size(), doc.styles.text_styles.size());

  const Table& t = back.body.blocks[1].table();
  ASSERT_EQ(t.rows.size(), 2u);
  const Cell& grey = t.rows[0].cells[0];
  EXPECT_EQ(grey.background, Color::Grey());
  const tav::Run& x = grey.content.blocks[0].paragraph().runs.back();
  EXPECT_EQ(grey.content.blocks[0].paragraph().PlainText(), "0.0x");
  EXPECT_FALSE(back.styles.text_styles[x.style].background) << "the cell's shade is not the text's";
  EXPECT_EQ(t.rows[1].cells[1].background, (Color{255, 255, 0}));
  // The recoloured cell keeps its 200 px width, and header and page must come back equal to doc's.
  EXPECT_EQ(t.rows[1].cells[1].width, PreferredWidth::Pixels(200));
  EXPECT_EQ(back.header, doc.header);
  EXPECT_EQ(back.page, doc.page);
}

TEST(QTextToModel, TheCaretMapsToItsModelPosition) {
  const Document doc = SmallDocument();
  QTextDocument q;
  BodyBinding binding;
  binding.Fill(q, doc);
  QTextTable* table = nullptr;
  for (QTextFrame* f : q.rootFrame()->childFrames())
    if (auto* t = qobject_cast<QTextTable*>(f)) table = t;
  ASSERT_NE(table, nullptr);

  struct Case {
    int qt_position;
    Position expected;
  };
  Position in_cell;
  in_cell.cells = {CellStep{1, 1, 0}};
  in_cell.offset = 2;  // "1.|0"
  Position in_word;
  in_word.run = 1;
  in_word.offset = 3;  // "mun|do"
  Position after_accent;
  after_accent.offset = 4;  // after "Olá": its "á" takes two bytes
  // Qt positions count characters. "Olá " takes positions 0 to 3 and "mundo" starts at 4, so 7
  // falls after "mun" in run 1. Position 3 is after "Olá", which is byte offset 4 in the model. In
  // cell (1, 0), which holds "1.0", two past its first position gives offset 2.
  const Case cases[] = {
      {table->cellAt(1, 0).firstPosition() + 2, in_cell},
      {7, in_word},
      {3, after_accent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qt_position);
    // A fresh copy for each case, since ToStory receives a modifiable StyleSheet and whatever it
    // does to it must not carry into the next case.
    StyleSheet styles = doc.styles;
    Position got;
    binding.ToStory(q, styles, c.qt_position, &got);
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace tav
