// Footnotes and endnotes through the file formats: our own RTF round trip,
// RTF as Word writes notes, plain text and HTML.
#include <gtest/gtest.h>

#include <string>

#include "formats/doc_dump.h"
#include "formats/html/html_writer.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "formats/text/text_writer.h"

namespace tav {
namespace {

// Builds a paragraph from the given runs; style indexes the paragraph styles and defaults to 0.
Paragraph Para(std::initializer_list<Run> runs, int style = 0) {
  Paragraph p;
  p.style = style;
  p.runs = runs;
  return p;
}

Story StoryOf(std::initializer_list<Block> blocks) {
  Story s;
  s.blocks = blocks;
  return s;
}

// A body with a footnote of two formatted paragraphs, an endnote in a table
// cell, and a second footnote whose note ends with a table.
Document NotesDocument() {
  // FindOrAddTextStyle returns each style's index in text_styles, and the runs below use these
  // indexes. b also formats the first reference mark itself.
  Document doc;
  TextStyle bold;
  bold.bold = true;
  TextStyle red;
  red.color = Color{192, 0, 0};
  red.italic = true;
  const int b = doc.styles.FindOrAddTextStyle(bold);
  const int r = doc.styles.FindOrAddTextStyle(red);

  // The note's second paragraph takes paragraph style 1 and a red italic run, so formatting inside
  // notes has to survive the round trip too.
  Story foot = StoryOf({Para({Run::Text("Conforme a "), Run::Text("Lei 100", b)}), Para({Run::Text("de 2020.", r)}, 1)});
  Table t;
  t.rows.resize(1);
  t.rows[0].cells.resize(2);
  // An endnote whose reference sits inside a table cell.
  t.rows[0].cells[0].content = StoryOf({Para({Run::Text("célula"), Run::NoteRef(NoteKind::kEndnote,
                                                                                StoryOf({Para({Run::Text("Anexo I")})}))})});
  Table in_note;
  in_note.rows.resize(1);
  in_note.rows[0].cells.resize(1);
  in_note.rows[0].cells[0].content = StoryOf({Para({Run::Text("x")})});

  // The second footnote's content ends with a table, not a paragraph.
  doc.body = StoryOf({Para({Run::Text("Art. 1º"), Run::NoteRef(NoteKind::kFootnote, foot, b), Run::Text(" fim.")}),
                      Block(t),
                      Para({Run::Text("Art. 2º"), Run::NoteRef(NoteKind::kFootnote,
                                                              StoryOf({Para({Run::Text("tabela:")}), Block(in_note)}))})});
  return doc;
}

// Equality is checked three ways: dump, operator== and a byte-identical second write.
TEST(NotesRtfTest, OwnRtfRoundTripKeepsNotesAndTheirFormatting) {
  const Document doc = NotesDocument();
  const std::string rtf = WriteRtf(doc);
  Result<Document> back = ReadRtf(rtf);
  ASSERT_TRUE(back.ok()) << back.message();
  EXPECT_EQ(test::DumpDocument(*back), test::DumpDocument(doc));
  EXPECT_TRUE(*back == doc);
  EXPECT_EQ(WriteRtf(*back), rtf);
  // Word's form: the mark, then the note's group holding the mark again.
  EXPECT_NE(rtf.find("{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn}"), std::string::npos);
  // The endnote is marked by \ftnalt and uses the same \chftn mark.
  EXPECT_NE(rtf.find("{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn}"), std::string::npos);
}

// Three reference forms: a \chftn mark inside a character style, a bare \chftn before an endnote,
// and a literal "*" followed by a note group that has no \chftn.
TEST(NotesRtfTest, ReadsNotesAsWordWritesThem) {
  Result<Document> doc = ReadRtf(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
      "Texto{\\cs17\\super \\chftn {\\footnote \\pard\\plain \\s15\\fs20 {\\cs17\\super \\chftn }{ Nota de }{\\b "
      "rodap\\'e9}.}} segue"
      "{\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn} Fim.}"
      "{\\super *}{\\super{\\footnote\\pard\\plain{\\super *} Marca.}}.\\par}");
  ASSERT_TRUE(doc.ok()) << doc.message();
  const Paragraph& p = doc->body.blocks.at(0).paragraph();
  // Seven runs: text, note, text, note, the literal mark, its note and the final full stop.
  ASSERT_EQ(p.runs.size(), 7u) << test::DumpDocument(*doc);
  EXPECT_EQ(p.runs[0].text, "Texto");
  ASSERT_EQ(p.runs[1].kind, RunKind::kNote);
  EXPECT_EQ(p.runs[1].note->kind, NoteKind::kFootnote);
  EXPECT_EQ(p.runs[2].text, " segue");
  ASSERT_EQ(p.runs[3].kind, RunKind::kNote);
  EXPECT_EQ(p.runs[3].note->kind, NoteKind::kEndnote);
  // A mark of its own stays text; its note is read as a numbered one.
  EXPECT_EQ(p.runs[4].text, "*");
  ASSERT_EQ(p.runs[5].kind, RunKind::kNote);
  EXPECT_EQ(p.runs[6].text, ".");

  const Story& foot = p.runs[1].note->content;
  ASSERT_EQ(foot.blocks.size(), 1u);
  const Paragraph& fp = foot.blocks[0].paragraph();
  // The \chftn inside the note is dropped but the space after it is kept, and the three groups
  // give three runs.
  EXPECT_EQ(fp.PlainText(), " Nota de rodapé.");
  ASSERT_EQ(fp.runs.size(), 3u);
  EXPECT_TRUE(doc->styles.text_styles[fp.runs[1].style].bold);
  // \fs20 counts half-points, so 10 pt.
  EXPECT_EQ(doc->styles.text_styles[fp.runs[0].style].size_pt, 10);
  EXPECT_EQ(p.runs[3].note->content.blocks[0].paragraph().PlainText(), " Fim.");
  // A note without \chftn keeps its own "*" as text.
  EXPECT_EQ(p.runs[5].note->content.blocks[0].paragraph().PlainText(), "* Marca.");
}

TEST(NotesTextTest, ReferencesShowTheirMarksAndNotesFollowTheBody) {
  const Document doc = NotesDocument();
  TextWriteOptions o;
  o.crlf = false;
  // Footnotes are numbered 1 and 2 and the endnote i. Notes follow the body after a blank line,
  // footnotes first. Each note opens with its bracketed mark, and the table inside a note is
  // flattened to its cell text.
  EXPECT_EQ(RenderText(doc, o),
            "Art. 1º[1] fim.\n"
            "célula[i]\n"
            "\n"
            "Art. 2º[2]\n"
            "\n"
            "[1] Conforme a Lei 100\n"
            "de 2020.\n"
            "[2] tabela:\n"
            "x\n"
            "[i] Anexo I\n");
}

TEST(NotesHtmlTest, ReferencesAreSuperscriptMarksAndNotesFollowTheBody) {
  const Document doc = NotesDocument();
  HtmlWriteOptions o;
  o.picture_prefix = "p_";
  const std::string html = RenderHtml(doc, o, "", nullptr);
  const size_t ref1 = html.find("<sup>1</sup>");
  const size_t refi = html.find("<sup>i</sup>");
  const size_t rule = html.find("<hr>");
  // Searching from the <hr> finds the notes and not the references, since each note opens with its
  // mark again, followed by a space.
  const size_t note1 = html.find("<sup>1</sup> ", rule);
  const size_t note2 = html.find("<sup>2</sup> ", rule);
  const size_t notei = html.find("<sup>i</sup> ", rule);
  ASSERT_NE(rule, std::string::npos);
  EXPECT_LT(ref1, rule);
  EXPECT_LT(refi, rule);
  ASSERT_NE(note1, std::string::npos);
  EXPECT_LT(note1, html.find("Conforme a"));
  EXPECT_LT(note1, note2);
  EXPECT_LT(note2, notei);
  EXPECT_LT(html.find("Anexo I"), html.find("</body>"));
  EXPECT_GT(html.find("Anexo I"), notei);
}

}  // namespace
}  // namespace tav
