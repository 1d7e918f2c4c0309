// Links in the model: runs of different links stay apart, a search within
// one text item stops at a link's edge, and the edits keep a link on the
// text that lies inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/edit.h"

namespace tav {
namespace {

const std::string kL = "http://camara.example/leis?n=1&a=2";
const std::string kM = "#art2";

struct R {
  std::string text;
  std::string link;
  int style = 0;
};

Document DocOf(const std::vector<R>& runs) {
  Document doc;
  Paragraph& p = doc.body.blocks[0].paragraph();
  for (const R& r : runs) p.runs.push_back(Run::Text(r.text, r.style, r.link));
  TextStyle bold;
  bold.bold = true;
  doc.styles.FindOrAddTextStyle(bold);  // style 1
  return doc;
}

// The body's runs as "text[style]@link" (style and link only when set),
// paragraphs parted by "|".
std::string Dump(const Document& doc) {
  std::string out;
  for (const Block& b : doc.body.blocks) {
    if (!out.empty()) out += " | ";
    bool first = true;
    for (const Run& r : b.paragraph().runs) {
      if (!first) out += ", ";
      first = false;
      out += "\"" + r.text + "\"";
      if (r.style != 0) out += "[" + std::to_string(r.style) + "]";
      if (!r.link.empty()) out += "@" + r.link;
    }
  }
  return out;
}

TEST(RunLinkTest, TheLinkIsPartOfWhatARunIs) {
  EXPECT_NE(Run::Text("a", 0, kL), Run::Text("a", 0));
  EXPECT_NE(Run::Text("a", 0, kL), Run::Text("a", 0, kM));
  EXPECT_EQ(Run::Text("a", 0, kL), Run::Text("a", 0, kL));
  EXPECT_TRUE(Run::Text("a", 0, kL).JoinsText(Run::Text("b", 0, kL)));
  EXPECT_FALSE(Run::Text("a", 0, kL).JoinsText(Run::Text("b", 0)));
  EXPECT_FALSE(Run::Text("a", 0, kL).JoinsText(Run::Text("b", 1, kL)));
}

TEST(DocEditorLinkTest, AMatchWithinOneItemNeverRunsAcrossALinksEdge) {
  struct Case {
    std::vector<R> runs;
    FindScope scope;
    bool found;
  };
  const Case cases[] = {
      {{{"a {{SI", kL}, {"TE}} b", ""}}, FindScope::kWithinItem, false},
      {{{"a {{SI", kL}, {"TE}} b", kM}}, FindScope::kWithinItem, false},
      {{{"a {{SI", kL}, {"TE}} b", ""}}, FindScope::kAcrossItems, true},
      // One link cut into two runs is still one item.
      {{{"a {{SI", kL}, {"TE}} b", kL}}, FindScope::kWithinItem, true},
      {{{"x", kL}, {"a {{SITE}} b", ""}}, FindScope::kWithinItem, true},
  };
  for (const Case& c : cases) {
    Document doc = DocOf(c.runs);
    DocCursor editor(doc);
    EXPECT_EQ(editor.Find("{{site}}", c.scope).has_value(), c.found) << Dump(doc);
  }
}

TEST(DocEditorLinkTest, AReplacedPlaceholderLeavesItsValueInTheLink) {
  struct Case {
    std::vector<R> runs;
    const char* value;
    std::string expected;
  };
  const Case cases[] = {
      {{{"Veja {{SITE}} agora", kL}}, "o portal", "\"Veja o portal agora\"@" + kL},
      {{{"ir: ", ""}, {"{{SITE}}", kL}, {" fim", ""}}, "A\r\nB",
       "\"ir: \", \"A\"@" + kL + " | \"B\"@" + kL + ", \" fim\""},
      {{{"ir: ", ""}, {"{{SITE}}", kL, 1}, {" fim", ""}}, "portal", "\"ir: \", \"portal\"[1]@" + kL + ", \" fim\""},
      {{{"ir: ", ""}, {"{{SITE}}", kL}, {" fim", ""}}, "", "\"ir: \", \" fim\""},
      // Only the text of the link holds the value: a placeholder beside it
      // stays out of it.
      {{{"site", kL}, {"{{SITE}}", ""}}, "x", "\"site\"@" + kL + ", \"x\""},
  };
  for (const Case& c : cases) {
    Document doc = DocOf(c.runs);
    DocCursor editor(doc);
    int replaced = 0;
    while (auto m = editor.Find("{{SITE}}", FindScope::kWithinItem)) {
      editor.Replace(*m, c.value);
      ++replaced;
    }
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(Dump(doc), c.expected);
  }
}

TEST(DocEditorLinkTest, InsertedTextJoinsALinkOnlyFromInsideIt) {
  struct Case {
    std::vector<R> runs;
    size_t run, offset;  // the caret
    std::string expected;
  };
  const Case cases[] = {
      {{{"abc", kL}}, 0, 1, "\"aXbc\"@" + kL},
      // At either edge of a link the text stays out of it.
      {{{"ab", kL}, {"cd", ""}}, 0, 2, "\"ab\"@" + kL + ", \"Xcd\""},
      {{{"ab", ""}, {"cd", kL}}, 1, 0, "\"abX\", \"cd\"@" + kL},
      {{{"ab", kL}}, 0, 2, "\"ab\"@" + kL + ", \"X\""},
      {{{"ab", kL}}, 0, 0, "\"X\", \"ab\"@" + kL},
      {{{"ab", kL}, {"cd", kM}}, 0, 2, "\"ab\"@" + kL + ", \"X\", \"cd\"@" + kM},
      // Between two runs of one link (a style change inside it): in the link.
      {{{"ab", kL}, {"cd", kL, 1}}, 0, 2, "\"abX\"@" + kL + ", \"cd\"[1]@" + kL},
      {{{"ab", kL}, {"cd", kL, 1}}, 1, 0, "\"ab\"@" + kL + ", \"Xcd\"[1]@" + kL},
  };
  for (const Case& c : cases) {
    Document doc = DocOf(c.runs);
    DocCursor editor(doc);
    editor.SetCaret(Position{StoryKind::kBody, {}, 0, c.run, c.offset});
    editor.InsertText("X");
    EXPECT_EQ(Dump(doc), c.expected);
  }
  // Two lines typed inside a link: both halves stay in it.
  Document doc = DocOf({{"abcd", kL}});
  DocCursor editor(doc);
  editor.SetCaret(Position{StoryKind::kBody, {}, 0, 0, 2});
  editor.InsertText("1\r\n2");
  EXPECT_EQ(Dump(doc), "\"ab1\"@" + kL + " | \"2cd\"@" + kL);
}

TEST(DocEditorLinkTest, RestylingPartOfALinkKeepsTheLinkOnEveryPiece) {
  Document doc = DocOf({{"abcdef", kL}});
  DocCursor editor(doc);
  editor.ApplyTextStyle(
      TextRange{Position{StoryKind::kBody, {}, 0, 0, 2}, Position{StoryKind::kBody, {}, 0, 0, 4}}, 1);
  EXPECT_EQ(Dump(doc), "\"ab\"@" + kL + ", \"cd\"[1]@" + kL + ", \"ef\"@" + kL);
}

}  // namespace
}  // namespace tav
