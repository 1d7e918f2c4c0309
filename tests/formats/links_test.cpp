// Hyperlinks through the file formats: HYPERLINK fields of RTF as the
// producers write them, our own RTF, HTML and plain text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/edit.h"
#include "formats/doc_dump.h"
#include "formats/html/html_writer.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "formats/text/text_writer.h"

namespace tav {
namespace {

// Colour 1 of the table is red, which the test for a link's own formatting checks through \cf1.
// The header leaves the \rtf1 group open, and each case adds the closing brace.
const char kHead[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n";

// The body's text runs as "text"@link, paragraphs parted by " | ".
std::string Runs(const Document& doc) {
  std::string out;
  for (const Block& b : doc.body.blocks) {
    if (!b.is_paragraph()) continue;
    if (!out.empty()) out += " | ";
    bool first = true;
    for (const Run& r : b.paragraph().runs) {
      if (!first) out += ", ";
      first = false;
      out += r.is_text() ? "\"" + r.text + "\"" : "<item>";
      if (!r.link.empty()) out += "@" + r.link;
    }
  }
  return out;
}

size_t Count(const std::string& s, const std::string& part) {
  size_t n = 0;
  // Matches do not overlap, since the search starts again after each one: Count("aaaa", "aa") is
  // 2.
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size())) ++n;
  return n;
}

TEST(RtfLinkReadTest, HyperlinkFieldsGiveTheirResultTheTarget) {
  struct Case {
    const char* what;
    const char* body;
    const char* runs;
  };
  const Case cases[] = {
      {"quoted, starred", R"(a {\field{\*\fldinst HYPERLINK "http://a.b/c?x=1"}{\fldrslt texto}} b\par)",
       R"("a ", "texto"@http://a.b/c?x=1, " b")"},
      {"without the star", R"({\field{\fldinst HYPERLINK "http://x.org"}{\fldrslt y}}\par)", R"("y"@http://x.org)"},
      {"lower case", R"({\field{\*\fldinst  hyperlink "http://c"}{\fldrslt y}}\par)", R"("y"@http://c)"},
      {"a place", R"({\field{\*\fldinst HYPERLINK \\l "sec1"}{\fldrslt y}}\par)", R"("y"@#sec1)"},
      {"file, place and switches",
       R"({\field{\*\fldinst HYPERLINK \\o "dica" "doc.rtf" \\l "sec1" \\h}{\fldrslt y}}\par)",
       R"("y"@doc.rtf#sec1)"},
      {"unquoted", R"({\field{\*\fldinst HYPERLINK http://u.v/w \\m}{\fldrslt y}}\par)", R"("y"@http://u.v/w)"},
      {"instruction in pieces",
       R"({\field{\*\fldinst {\insrsid1 HYPER}{\insrsid2 LINK "http://s}{plit.com/" }}{\fldrslt y}}\par)",
       R"("y"@http://split.com/)"},
      {"escapes", R"({\field{\*\fldinst HYPERLINK "file:///C:\\\\d\\\\a\\"b\{c\}\'e9\u231?o"}{\fldrslt y}}\par)",
       R"("y"@file:///C:\d\a"b{c}éço)"},
      {"other field", R"(p. {\field{\*\fldinst PAGE}{\fldrslt 3}}\par)", R"("p. 3")"},
      {"field inside a link",
       R"({\field{\*\fldinst HYPERLINK "http://o"}{\fldrslt a{\field{\*\fldinst PAGE}{\fldrslt 2}}b}}c\par)",
       R"("a2b"@http://o, "c")"},
      {"two links side by side",
       R"({\field{\*\fldinst HYPERLINK "http://1"}{\fldrslt a}}{\field{\*\fldinst HYPERLINK "http://2"}{\fldrslt b}}\par)",
       R"("a"@http://1, "b"@http://2)"},
      {"result over two paragraphs", R"({\field{\*\fldinst HYPERLINK "http://p"}{\fldrslt um\par dois}} tres\par)",
       R"("um"@http://p | "dois"@http://p, " tres")"},
      // Malformed fields keep their text.
      {"no result", R"(a{\field{\*\fldinst HYPERLINK "http://x"}}b\par)", R"("ab")"},
      {"empty instruction", R"({\field{\*\fldinst }{\fldrslt r}}\par)", R"("r")"},
      {"no target", R"({\field{\*\fldinst HYPERLINK}{\fldrslt r}}\par)", R"("r")"},
      {"unbalanced quote", R"({\field{\*\fldinst HYPERLINK "http://q }{\fldrslt r}}\par)", R"("r"@http://q)"},
      {"instruction outside a field", R"({\*\fldinst HYPERLINK "http://x"}z\par)", R"("z")"},
      {"field left open", R"(a{\field{\*\fldinst HYPERLINK "http://t"}{\fldrslt b)", R"("a", "b"@http://t)"},
  };
  for (const Case& c : cases) {
    // The "field left open" case is still short of closing braces after the added one, and the
    // reader must return the text it has read so far.
    Result<Document> doc = ReadRtf(std::string(kHead) + c.body + "}");
    ASSERT_TRUE(doc.ok()) << c.what << ": " << doc.message();
    EXPECT_EQ(Runs(*doc), c.runs) << c.what;
  }
}

TEST(RtfLinkReadTest, TheResultKeepsItsOwnFormattingAndPictures) {
  Result<Document> doc = ReadRtf(std::string(kHead) +
                                 R"({\field{\*\fldinst HYPERLINK "http://f"}{\fldrslt {\b neg}{\cf1 rito})"
                                 R"({\pict\pngblip\picw1\pich1 89504e47}}}\par})");
  ASSERT_TRUE(doc.ok());
  const auto& runs = doc->body.blocks[0].paragraph().runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(doc->styles.text_styles[runs[0].style].bold);
  EXPECT_EQ(doc->styles.text_styles[runs[1].style].color, (Color{255, 0, 0}));
  EXPECT_EQ(runs[2].kind, RunKind::kPicture);
  // The link covers every run of the result, the picture included, and each run keeps its own
  // style.
  for (const tav::Run& r : runs) EXPECT_EQ(r.link, "http://f");
}

// The & checks that the HTML writer escapes a target's ampersand.
const std::string kSite = "http://camara.example/leis?a=1&b=2";

// Links of every kind the writer must quote, next to each other, over a
// break, on a picture and in a table cell.
Document Linked() {
  Document d;
  TextStyle bold;
  bold.bold = true;
  TextStyle link;
  link.color = Color{0, 0, 255};
  link.underline = true;
  const int b = d.styles.FindOrAddTextStyle(bold);
  const int l = d.styles.FindOrAddTextStyle(link);
  // "portal " and "da câmara" have different styles but the same target, so they form one stretch
  // and make one field.
  d.body.blocks[0].paragraph().runs = {Run::Text("Veja o "), Run::Text("portal ", l, kSite),
                                       Run::Text("da câmara", b, kSite), Run::Text(" e a "),
                                       Run::Text("seção 1", l, "#sec1"), Run::Text(".")};
  Paragraph odd;
  // The target holds backslashes, quotes and braces, which RTF must escape, é and € from code page
  // 1252, ő from outside it, and a four-byte UTF-8 character.
  const std::string quoted = "file:///C:\\Leis\\a \"b\" {c} é€ő\xF0\x9D\x84\x9E#x";
  odd.runs = {Run::Text("x", 0, quoted), Run::LineBreak(), Run::Text("y", 0, quoted),
              Run::Text("z", 0, "#"), Run::Text("w", 0, kSite)};
  // The line break gets the same target as x and y on both sides of it, so all three form one
  // stretch.
  odd.runs[1].link = quoted;
  Picture pic;
  pic.data = "\x89PNG";
  pic.pixel_width = pic.pixel_height = 1;
  odd.runs.push_back(Run::Image(pic));
  odd.runs.back().link = "mailto:camara@example.org";
  d.body.blocks.emplace_back(odd);
  Table t;
  t.rows.resize(1);
  t.rows[0].cells.resize(1);
  t.rows[0].cells[0].content.blocks[0].paragraph().runs = {Run::Text("na célula", l, kSite)};
  d.body.blocks.emplace_back(std::move(t));
  d.body.blocks.emplace_back(Paragraph{0, {Run::Text("fim")}});
  return d;
}

TEST(RtfLinkWriteTest, LinksSurviveTheWriterAndReaderExactly) {
  const Document d = Linked();
  const std::string rtf = WriteRtf(d);
  // One field per stretch of one link in a paragraph.
  EXPECT_EQ(Count(rtf, "{\\field{\\*\\fldinst{HYPERLINK "), 7u) << rtf;
  EXPECT_NE(rtf.find("{\\field{\\*\\fldinst{HYPERLINK \"http://camara.example/leis?a=1&b=2\"}}{\\fldrslt{"),
            std::string::npos);
  EXPECT_NE(rtf.find("{HYPERLINK \\\\l \"sec1\"}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{HYPERLINK \"file:///C:\\\\\\\\Leis\\\\\\\\a \\\\\"b\\\\\" \\{c\\} \\'e9\\'80\\u337?"),
            std::string::npos)
      << rtf;
  for (unsigned char ch : rtf) ASSERT_LT(ch, 0x80) << "RTF output is 7-bit";

  Result<Document> back = ReadRtf(rtf);
  ASSERT_TRUE(back.ok()) << back.message();
  EXPECT_EQ(test::DumpDocument(*back), test::DumpDocument(d));
  EXPECT_TRUE(back->body == d.body && back->styles == d.styles);
  // Writing what was read back gives the same bytes again.
  EXPECT_EQ(WriteRtf(*back), rtf);
}

TEST(RtfLinkWriteTest, TextReplacedInsideAReadLinkIsWrittenInsideIt) {
  Result<Document> doc = ReadRtf(std::string(kHead) +
                                 R"(Ver {\field{\*\fldinst HYPERLINK "http://x/\{\{ANO\}\}"}{\fldrslt lei de \{\{ANO\}\}}}.\par})");
  ASSERT_TRUE(doc.ok());
  DocCursor editor(*doc);
  auto m = editor.Find("{{ANO}}", FindScope::kWithinItem);
  ASSERT_TRUE(m);
  // The replacement changes only the text of the linked run.
  editor.Replace(*m, "2024");
  Result<Document> back = ReadRtf(WriteRtf(*doc));
  ASSERT_TRUE(back.ok());
  // The target is the file's own: placeholders merge into text, not targets.
  EXPECT_EQ(Runs(*back), R"("Ver ", "lei de 2024"@http://x/{{ANO}}, ".")");
}

TEST(HtmlLinkTest, LinkedRunsGoInsideOneAnchorWithAnEscapedTarget) {
  Document d = Linked();
  Paragraph hostile;
  // The target holds quotes and angle brackets that must not end the attribute or open a tag.
  hostile.runs = {Run::Text("clique", 0, "javascript:alert(\"x\")\"><script>1</script>"), Run::Text(" aqui")};
  d.body.blocks.emplace_back(hostile);
  HtmlWriteOptions o;
  o.picture_prefix = "p_";
  const std::string html = RenderHtml(d, o, "", nullptr);
  EXPECT_EQ(Count(html, "<a href="), Count(html, "</a>"));
  // The seven stretches of Linked plus the hostile one; the break inside a link does not split its
  // anchor.
  EXPECT_EQ(Count(html, "<a href="), 8u) << html;
  const std::string site = "<a href=\"http://camara.example/leis?a=1&amp;b=2\">";
  const size_t open = html.find(site);
  ASSERT_NE(open, std::string::npos) << html;
  const size_t close = html.find("</a>", open);
  const std::string inside = html.substr(open, close - open);
  EXPECT_NE(inside.find("portal "), std::string::npos);
  EXPECT_NE(inside.find("da câmara"), std::string::npos) << "both runs of the link in one anchor";
  EXPECT_EQ(inside.find(" e a "), std::string::npos);
  EXPECT_NE(html.find("<a href=\"#sec1\">"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"javascript:alert(&quot;x&quot;)&quot;&gt;&lt;script&gt;1&lt;/script&gt;\">"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  // The anchor closes after the span of "clique", so " aqui" goes into its own span outside it.
  EXPECT_NE(html.find("clique</span></a><span class=\"t0\"> aqui"), std::string::npos) << html;
}

TEST(TextLinkTest, PlainTextHasTheLinkTextOnly) {
  TextWriteOptions o;
  // With plain newlines, the sentence can be matched ending in "\n".
  o.crlf = false;
  const std::string text = RenderText(Linked(), o);
  EXPECT_NE(text.find("Veja o portal da câmara e a seção 1.\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("http"), std::string::npos);
  EXPECT_EQ(text.find("#sec1"), std::string::npos);
}

}  // namespace
}  // namespace tav
