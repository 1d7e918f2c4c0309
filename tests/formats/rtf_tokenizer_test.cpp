/*
 * Checks the RTF tokenizer and the keyword table from the outside. Cut runs a Tokenizer to its end
 * and turns each token into a short string, so each case puts an input beside its expected token
 * list. Separate tests cover SkipGroup, which must step over a whole group, and the keyword table,
 * which must be strictly sorted with each name found by FindKeyword.
 */
#include "formats/rtf/rtf_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/rtf/rtf_keywords.h"

namespace tav::rtf {
namespace {

// Tokens written compactly: "{", "}", "\word", "\word=N", "sym:c", "hex:N",
// "text:...", "bin:N".
std::vector<std::string> Cut(std::string_view input) {
  // Reads tokens until kEnd or kError. An error ends the list with the tokenizer's message, which
  // carries the line and column, so no later token is ever shown.
  Tokenizer tz(input);
  std::vector<std::string> out;
  for (;;) {
    const Token t = tz.Next();
    switch (t.kind) {
      case TokenKind::kGroupStart: out.push_back("{"); break;
      case TokenKind::kGroupEnd: out.push_back("}"); break;
      case TokenKind::kControlWord:
        out.push_back("\\" + std::string(t.text) + (t.has_param ? "=" + std::to_string(t.param) : ""));
        break;
      case TokenKind::kControlSymbol: out.push_back(std::string("sym:") + t.symbol); break;
      case TokenKind::kHex: out.push_back("hex:" + std::to_string(t.param)); break;
      case TokenKind::kBadHex: out.push_back("badhex"); break;
      case TokenKind::kText: out.push_back("text:" + std::string(t.text)); break;
      // Binary tokens show only their length, since their bytes may hold any value.
      case TokenKind::kBinary: out.push_back("bin:" + std::to_string(t.text.size())); break;
      case TokenKind::kEnd: return out;
      case TokenKind::kError: out.push_back("error:" + tz.error().ToString()); return out;
    }
  }
}

TEST(RtfTokenizerTest, CutsTheInput) {
  struct Case {
    std::string input;
    std::vector<std::string> tokens;
  };
  // Hex escapes come out as numbers: e9 is 233 and C7 is 199. A 32-letter control word is accepted
  // but 33 letters fail. \bin3 takes the space as its delimiter, then the three bytes "{}\" as
  // data, which leaves x as text.
  const std::vector<Case> cases = {
      {"{\\rtf1 Hi}", {"{", "\\rtf=1", "text:Hi", "}"}},
      // One space after a word belongs to it; a second one is text.
      {"\\b  x", {"\\b", "text: x"}},
      {"\\fs-24x", {"\\fs=-24", "text:x"}},
      {"\\li0\\ri12", {"\\li=0", "\\ri=12"}},
      {"a\r\nb", {"text:a", "text:b"}},
      {"\\'e9\\'C7", {"hex:233", "hex:199"}},
      {"\\'zz", {"badhex", "text:zz"}},
      {"\\{\\}\\\\\\~\\*", {"sym:{", "sym:}", "sym:\\", "sym:~", "sym:*"}},
      {"\\\nx", {"sym:\n", "text:x"}},
      {"\\bin3 {}\\x", {"bin:3", "text:x"}},
      // A length past the end takes what is there.
      {"\\bin2147483647 abc", {"bin:3"}},
      {"\\bin-5 x", {"bin:0", "text:x"}},
      {"\\fs99999999999", {"error:bad numeric parameter at line 1, column 1"}},
      {"ab\n\\abcdefghijabcdefghijabcdefghijabc", {"text:ab", "error:control word too long at line 2, column 1"}},
      {"\\abcdefghijabcdefghijabcdefghijab", {"\\abcdefghijabcdefghijabcdefghijab"}},
      {"x\\", {"text:x", "error:unexpected end of input at line 1, column 2"}},
      {"\\'4", {"error:unexpected end of input at line 1, column 1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Cut(c.input), c.tokens) << c.input;
}

TEST(RtfTokenizerTest, SkipGroupStepsOverNestingEscapesAndBinaryData) {
  // After "{" and "\*", SkipGroup must get past the escaped brace in {a\}b}, the two brace bytes
  // that \bin2 takes as data, and the nested "{ }". It stops at the last "}", so only " after" is
  // left.
  Tokenizer tz("{\\*\\x {a\\}b} \\bin2 }}{ }} after");
  ASSERT_EQ(tz.Next().kind, TokenKind::kGroupStart);
  ASSERT_EQ(tz.Next().kind, TokenKind::kControlSymbol);
  ASSERT_TRUE(tz.SkipGroup());
  const Token t = tz.Next();
  ASSERT_EQ(t.kind, TokenKind::kText);
  EXPECT_EQ(t.text, " after");
  Tokenizer cut("{\\*\\x {never closed");
  cut.Next();
  // A group the input never closes makes SkipGroup report failure.
  EXPECT_FALSE(cut.SkipGroup());
}

TEST(RtfKeywordsTest, TableIsSortedAndFindsEveryEntry) {
  size_t n = 0;
  const Keyword* table = KeywordTable(n);
  ASSERT_GT(n, 100u);
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) {
      // Strictly less, so a repeated name fails as well.
      EXPECT_LT(table[i - 1].name, table[i].name);
    }
    // Each lookup must return that very entry, not just one with an equal name.
    EXPECT_EQ(FindKeyword(table[i].name), &table[i]);
  }
  EXPECT_EQ(FindKeyword("nosuchword"), nullptr);
  EXPECT_EQ(FindKeyword(""), nullptr);
}

}  // namespace
}  // namespace tav::rtf
