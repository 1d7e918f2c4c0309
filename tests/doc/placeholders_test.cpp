/*
 * Tests the merge operations on a cursor. SubstituiTexto replaces every occurrence of a
 * placeholder in the body, table cells and notes. ContemTexto looks for text without moving the
 * caret. ExpandeTag removes every {{tag}} and runs a generator once, NormalizeBrackets turns
 * double square brackets into braces, and HighlightWords restyles words. Most cases are tables of
 * notation in and notation out with the caret shown, and two randomized tests check replacement
 * against a plain string model and a reused cursor against fresh ones.
 */
#include "doc/placeholders.h"

#include <gtest/gtest.h>

#include "doc/doc_notation.h"
#include "doc/highlight.h"

namespace tav {
namespace {

using test::DocFromNotation;
using test::DumpBody;

// One row of the parameterised replacement test. The name becomes the gtest case name, so it may
// hold only letters, digits and underscores.
struct ReplaceCase {
  const char* name;
  const char* body;
  const char* find;
  const char* replacement;
  bool found;
  const char* expected;  // the body afterwards, "^" at the caret
};

class SubstituiTextoTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(SubstituiTextoTest, ReplacesAsTheMergeExpects) {
  const ReplaceCase& c = GetParam();
  Document doc = DocFromNotation(c.body);
  DocCursor editor(doc);
  // found reports whether anything was replaced. The dump then checks text, styles and the final
  // caret: after the last body replacement, or at the start when the body had none.
  EXPECT_EQ(SubstituiTexto(editor, c.find, c.replacement), c.found);
  EXPECT_EQ(DumpBody(editor), c.expected);
}

// Matches never cross a style change, but adjacent runs of one style count as one item. The value
// takes the placeholder's style, and any CR, LF or CRLF opens a paragraph in that style. Search
// resumes after the inserted value, so a value holding the needle is not replaced again, and
// "aaaaa" with "aa" gives "bb" followed by the unmatched "a".
const ReplaceCase kReplaceCases[] = {
    {"absent_leaves_text_and_caret_at_start", "Sr. {{PREFEITO}}¶fim", "{{VICE}}", "x", false,
     "^Sr. {{PREFEITO}}¶fim"},
    {"three_occurrences_caret_after_third", "{{A}} e {{A}}¶- {{A}} -", "{{A}}", "Ana", true,
     "Ana e Ana¶- Ana^ -"},
    {"lower_case_placeholder_matches", "Sr. {{prefeito}}.", "{{PREFEITO}}", "João", true,
     "Sr. João^."},
    {"accented_capitals_fold", "{{paço}} e {{PAÇO}}", "{{PAÇO}}", "Paço Municipal", true,
     "Paço Municipal e Paço Municipal^"},
    {"accent_is_not_dropped", "{{PACO}}", "{{PAÇO}}", "x", false, "^{{PACO}}"},
    {"shorter_name_not_found_in_longer", "{{NUMERO(SEM ZEROS)}}", "{{NUMERO}}", "00012", false,
     "^{{NUMERO(SEM ZEROS)}}"},
    {"part_in_other_style_not_found", "{{<1>PREFEITO<0>}}", "{{PREFEITO}}", "Ana", false,
     "^{{<1>PREFEITO<0>}}"},
    {"same_style_runs_are_one_item", "<1>{{PRE<1>FEITO}}", "{{PREFEITO}}", "Ana", true, "<1>Ana^"},
    {"value_takes_the_placeholder_style", "Sr. <1>{{PREFEITO}}<0>, bom dia", "{{PREFEITO}}", "Ana",
     true, "Sr. <1>Ana^<0>, bom dia"},
    {"crlf_opens_paragraph", "Autor: {{A}} fim", "{{A}}", "Ana\r\nBia", true,
     "Autor: Ana¶Bia^ fim"},
    {"lone_lf_and_cr_open_paragraphs", "{{A}}", "{{A}}", "a\nb\rc", true, "a¶b¶c^"},
    {"trailing_crlf_leaves_empty_paragraph", "<2>{{AUTORES}}", "{{AUTORES}}",
     "Ana\r\nMESA DIRETORA\r\n", true, "<2>Ana¶<2>MESA DIRETORA¶^"},
    {"replacement_equal_to_find_does_not_loop", "a {{A}} b {{A}}", "{{A}}", "{{A}}", true,
     "a {{A}} b {{A}}^"},
    {"replacement_containing_find_not_rescanned", "{{A}}", "{{A}}", "[{{A}}]", true, "[{{A}}]^"},
    {"empty_replacement_deletes", "x{{A}}y¶{{A}}", "{{A}}", "", true, "xy¶^"},
    {"empty_replacement_of_whole_item", "a <1>{{A}}<0> b", "{{A}}", "", true, "a ^ b"},
    {"matches_do_not_overlap", "aaaaa", "aa", "b", true, "bb^a"},
    {"controls_other_than_tab_dropped", "{{A}}", "{{A}}", "a\tb\x01" "c", true, "a\tbc^"},
    {"brackets_are_plain_text", "[[PREFEITO]]", "[[", "{{", true, "{{^PREFEITO]]"},
    // Notes are merged after the body, by the same rules; the body's caret
    // stays where the body's replacements left it.
    {"footnote_after_the_body", "Lei nº {NUMERO}⟨fn:conforme Lei nº {NUMERO}⟩.", "{NUMERO}", "123", true,
     "Lei nº 123^⟨fn:conforme Lei nº 123⟩."},
    {"note_only_leaves_caret_at_start_and_value_takes_the_style",
     "Art. 1º⟨fn:Lei nº <1>{NUMERO}<0> de 2024⟩ fim", "{NUMERO}", "8.666", true,
     "^Art. 1º⟨fn:Lei nº <1>8.666<0> de 2024⟩ fim"},
    {"endnote_every_occurrence_crlf_opens_note_paragraphs", "x⟨en:{{A}} e {{a}}¶<2>{{A}}⟩", "{{A}}",
     "Ana\r\nBia", true, "^x⟨en:Ana¶Bia e Ana¶Bia¶<2>Ana¶<2>Bia⟩"},
    {"footnote_and_endnote_of_one_paragraph", "a⟨fn:{{A}}⟩ b⟨en:[{{A}}]⟩", "{{A}}", "", true, "^a⟨fn:⟩ b⟨en:[]⟩"},
    {"note_part_in_other_style_not_found", "a⟨fn:{{<1>A<0>}}⟩", "{{A}}", "x", false, "^a⟨fn:{{<1>A<0>}}⟩"},
    {"note_replacement_containing_find_not_rescanned", "a⟨fn:{{A}}⟩", "{{A}}", "[{{A}}]", true,
     "^a⟨fn:[{{A}}]⟩"},
    // Each note once, wherever the body's replacements leave its reference
    // (a note replaced twice would show a second pair of brackets).
    {"notes_between_body_matches", "{{A}}⟨fn:{{A}}⟩{{A}}⟨en:{{A}}⟩", "{{A}}", "[{{A}}]", true,
     "[{{A}}]⟨fn:[{{A}}]⟩[{{A}}]^⟨en:[{{A}}]⟩"},
    {"note_after_a_deleted_item", "a <1>{{A}}<0>⟨fn:{{A}}⟩ b", "{{A}}", "", true, "a ^⟨fn:⟩ b"},
    // The deleted last item leaves the caret after the note; a second pass
    // over the note would remove the "{{A}}" that the first one left.
    {"note_before_a_deleted_last_item", "a⟨fn:{{A}{{A}}}⟩<1>{{A}}", "{{A}}", "", true, "a^⟨fn:{{A}}⟩"},
    {"note_carried_into_a_new_paragraph", "x {{A}}⟨fn:[{{A}}]⟩ y", "{{A}}", "[{{A}}]\r\n", true,
     "x [{{A}}]¶⟨fn:[[{{A}}]¶]⟩^ y"},
};

// Each instantiated case is named after its name field.
INSTANTIATE_TEST_SUITE_P(Cases, SubstituiTextoTest, ::testing::ValuesIn(kReplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SubstituiTextoTest, SearchesFromTheTopWhateverTheCaret) {
  Document doc = DocFromNotation("{{A}}¶meio¶{{A}}");
  DocCursor editor(doc);
  Position end = editor.caret();
  // Block 2 is "{{A}}", five bytes long, so offset 5 puts the caret at the very end of the body.
  end.block = 2;
  end.offset = 5;
  editor.SetCaret(end);
  // Both placeholders are replaced even though the caret starts after them, so the search always
  // begins at the top of the body.
  EXPECT_TRUE(SubstituiTexto(editor, "{{A}}", "x"));
  EXPECT_EQ(DumpBody(editor), "x¶meio¶x^");
}

TEST(SubstituiTextoTest, NewParagraphsKeepTheParagraphStyle) {
  Document doc = DocFromNotation("{{A}}");
  // Paragraph style 1 must be carried to the two paragraphs that the CRLFs create.
  doc.body.blocks[0].paragraph().style = 1;
  DocCursor editor(doc);
  ASSERT_TRUE(SubstituiTexto(editor, "{{A}}", "um\r\ndois\r\ntrês"));
  ASSERT_EQ(doc.body.blocks.size(), 3u);
  for (const Block& b : doc.body.blocks) EXPECT_EQ(b.paragraph().style, 1);
}

TEST(SubstituiTextoTest, TableCellsAreSearchedHeadersAndFootersAreNot) {
  Document doc = DocFromNotation("antes {{A}}");
  Table t;
  t.rows.resize(2);
  for (Row& r : t.rows) r.cells.resize(2);
  t.rows[1].cells[1].content = DocFromNotation("{{A}} na célula").body;
  doc.body.blocks.emplace_back(std::move(t));
  doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("depois {{A}}")}});
  doc.header = DocFromNotation("cabeçalho {{A}}").body;
  doc.footer = DocFromNotation("rodapé {{A}}").body;
  // A full copy taken before the merge, so that header and footer can be compared by value
  // afterwards.
  const Document before = doc;

  DocCursor editor(doc);
  ASSERT_TRUE(SubstituiTexto(editor, "{{A}}", "x\r\ny"));
  // In the dump " / " separates rows and " ¦ " separates cells. The table is three empty cells,
  // then the replaced cell split into two paragraphs. The caret ends after the last body
  // replacement, in the final paragraph.
  EXPECT_EQ(DumpBody(editor), "antes x¶y¶{T  ¦  /  ¦ x¶y na célula T}¶depois x¶y^");
  EXPECT_EQ(doc.header, before.header);
  EXPECT_EQ(doc.footer, before.footer);
}

TEST(SubstituiTextoTest, NotesOfTableCellsAreSearchedToo) {
  Document doc = DocFromNotation("antes⟨fn:[{{N}}]⟩");
  Table t;
  t.rows.resize(2);
  for (Row& r : t.rows) r.cells.resize(2);
  // Cell stories come straight from the notation parser, since only the story is needed. The outer
  // document already carries styles 0 to 5.
  t.rows[0].cells[0].content = test::internal::StoryFromNotation("{{N}}⟨en:a {{N}}⟩");
  t.rows[0].cells[1].content = test::internal::StoryFromNotation("célula⟨fn:Lei nº <3>{{N}}<0>.⟩ fim");
  t.rows[1].cells[1].content = test::internal::StoryFromNotation("⟨fn:{{N}}⟩");
  doc.body.blocks.emplace_back(std::move(t));
  doc.body.blocks.emplace_back(Paragraph{0, {Run::Text("depois")}});
  DocCursor editor(doc);
  // A value that holds the placeholder shows a note replaced twice.
  ASSERT_TRUE(SubstituiTexto(editor, "{{N}}", "({{N}})"));
  // Every {{N}} in a note shows one pair of parentheses, so each note is merged exactly once. The
  // caret ends after the cell's body replacement. The lower-right cell, holding only a note
  // reference, shows that cells are searched for notes even without body text.
  EXPECT_EQ(DumpBody(editor), "antes⟨fn:[({{N}})]⟩¶{T ({{N}})^⟨en:a ({{N}})⟩ ¦ célula⟨fn:Lei nº <3>({{N}})<0>.⟩ fim /  ¦ "
                              "⟨fn:({{N}})⟩ T}¶depois");
}

TEST(ContemTextoTest, SeesNotesAndKeepsTheCaret) {
  Document doc = DocFromNotation("{{A}} texto⟨fn:Lei {{NUMERO}}⟩ fim");
  DocCursor editor(doc);
  ASSERT_TRUE(SubstituiTexto(editor, "{{A}}", "x"));
  // ContemTexto must leave the caret where it was, whether it finds the text (here only in the
  // footnote, with case folded) or not.
  const Position caret = editor.caret();
  EXPECT_TRUE(ContemTexto(editor, "{{numero}}"));
  EXPECT_EQ(editor.caret(), caret);
  EXPECT_FALSE(ContemTexto(editor, "{{OUTRO}}"));
  EXPECT_EQ(editor.caret(), caret);
  EXPECT_EQ(DumpBody(editor), "x^ texto⟨fn:Lei {{NUMERO}}⟩ fim");
}

// ---------------------------------------------------------------- ExpandeTag

// A generator that writes what it was given, so the cases show where it ran.
TagGenerator Marker(int* calls) {
  // Each call counts itself and inserts "[G<style>]" in style 0, so the dump shows where the
  // generator ran and which style it was given.
  return [calls](DocCursor& editor, int style) {
    ++*calls;
    editor.InsertText("[G" + std::to_string(style) + "]", 0);
  };
}

struct TagCase {
  const char* name;
  const char* body;
  const char* tag;
  bool found;
  const char* expected;
};

class ExpandeTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(ExpandeTagTest, RemovesTagsAndGeneratesOnce) {
  const TagCase& c = GetParam();
  Document doc = DocFromNotation(c.body);
  DocCursor editor(doc);
  int calls = 0;
  // The generator runs only when a tag was found and removed, and then exactly once.
  EXPECT_EQ(ExpandeTag(editor, c.tag, Marker(&calls)), c.found);
  EXPECT_EQ(calls, c.found ? 1 : 0);
  EXPECT_EQ(DumpBody(editor), c.expected);
}

// Every body occurrence of the tag is deleted, and the generator runs once, where the last one
// stood. It is given the style of the first tag the search meets after the caret, which is why the
// second case passes 0 although the last tag was style 1.
const TagCase kTagCases[] = {
    {"absent_generator_not_called", "texto", "LISTA_X", false, "^texto"},
    {"tag_style_is_the_style_at_the_tag", "a <4>{{LISTA_X}}<0> b", "LISTA_X", true, "a [G4]^ b"},
    {"twice_generated_once_at_the_last", "x {{LISTA_X}} y¶z <1>{{LISTA_X}}<0> w", "LISTA_X", true,
     "x  y¶z [G0]^ w"},
    {"tag_case_ignored", "{{lista_x}}", "LISTA_X", true, "[G0]^"},
    // The style search runs across items, the removal does not: the tag is
    // left alone and nothing is generated.
    {"tag_split_over_styles_stays", "<1>{{LISTA<2>_X}}", "LISTA_X", false,
     "^<1>{{LISTA<2>_X}}"},
    // A generated section belongs in the body: tags in notes stay as typed.
    {"tag_in_a_note_stays_the_body_one_expands", "a⟨fn:{{LISTA_X}}⟩ <4>{{LISTA_X}}<0> b", "LISTA_X", true,
     "a⟨fn:{{LISTA_X}}⟩ [G4]^ b"},
    {"tag_only_in_a_note_is_not_expanded", "a⟨en:<1>{{LISTA_X}}⟩ b", "LISTA_X", false,
     "^a⟨en:<1>{{LISTA_X}}⟩ b"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExpandeTagTest, ::testing::ValuesIn(kTagCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExpandeTagTest, StyleComesFromTheFirstMatchBelowTheCaret) {
  // Two occurrences in different styles: the search from the top meets the
  // first one, the generator runs at the second.
  Document doc = DocFromNotation("<3>{{LISTA}}<0>¶<5>{{LISTA}}");
  DocCursor editor(doc);
  int style = -1;
  // The first tag below the caret is in style 3, so 3 is passed even though the generator runs
  // where the style-5 tag was.
  ASSERT_TRUE(ExpandeTag(editor, "LISTA", [&](DocCursor&, int s) { style = s; }));
  EXPECT_EQ(style, 3);
}

TEST(ExpandeTagTest, TagAboveTheCaretIsExpandedWithStyleZero) {
  Document doc = DocFromNotation("<4>{{LISTA_A}}<0>¶{{P}}¶fim");
  DocCursor editor(doc);
  // The previous step left the caret after its last replacement.
  ASSERT_TRUE(SubstituiTexto(editor, "{{P}}", "valor"));
  int calls = 0;
  // The caret now sits after "valor", below the tag, so the style search finds nothing ahead and
  // passes 0. The tag is still found and replaced by the generator's output.
  EXPECT_TRUE(ExpandeTag(editor, "LISTA_A", Marker(&calls)));
  EXPECT_EQ(DumpBody(editor), "[G0]^¶valor¶fim");
}

TEST(ExpandeTagTest, ContinuesFromWhereAReplacementFoundNothing) {
  // SubstituiTexto that finds nothing leaves the caret at the top, so the
  // next tag's style search sees the whole body.
  Document doc = DocFromNotation("<4>{{LISTA_A}}<0>¶fim");
  DocCursor editor(doc);
  // Nothing was found, so the caret stays at the top and the style search meets the style-4 tag.
  EXPECT_FALSE(SubstituiTexto(editor, "{{NADA}}", "x"));
  int calls = 0;
  EXPECT_TRUE(ExpandeTag(editor, "LISTA_A", Marker(&calls)));
  EXPECT_EQ(DumpBody(editor), "[G4]^¶fim");
}

TEST(ExpandeTagTest, TablesOfAGeneratorFollowEachOtherAtTheTag) {
  Document doc = DocFromNotation("antes¶{{LISTA}}¶depois");
  DocCursor editor(doc);
  auto one_cell = [](const char* text) {
    Table t;
    t.rows.resize(1);
    t.rows[0].cells.resize(1);
    t.rows[0].cells[0].content.blocks[0].paragraph().runs.push_back(Run::Text(text));
    return t;
  };
  // Each InsertTable leaves the caret at the start of the empty remainder after the table, so the
  // second table follows the first, and the emptied tag paragraph ends up after both.
  ASSERT_TRUE(ExpandeTag(editor, "LISTA", [&](DocCursor& e, int) {
    e.InsertTable(one_cell("t1"));
    e.InsertTable(one_cell("t2"));
  }));
  EXPECT_EQ(DumpBody(editor), "antes¶{T t1 T}¶{T t2 T}¶^¶depois");
}

TEST(ExpandeTagTest, GeneratorErrorsReachTheCallerWithTheTagGone) {
  Document doc = DocFromNotation("a {{LISTA}} b");
  DocCursor editor(doc);
  EXPECT_THROW(ExpandeTag(editor, "LISTA", [](DocCursor&, int) { throw std::runtime_error("db"); }),
               std::runtime_error);
  // The tag is removed before the generator runs, so the exception reaches the caller with the tag
  // already gone; only the two spaces around it remain.
  EXPECT_EQ(DumpBody(doc), "a  b");
}

// ---------------------------------------------------------------- brackets

TEST(NormalizeBracketsTest, EveryDoubleBracketBecomesABrace) {
  // Pairs are taken from the left: "]]]" gives "}}]" and "[[[X]]" gives "{{[X}}". A lone "[["
  // still converts, and runs of another style are handled the same way.
  Document doc = DocFromNotation("[[PREFEITO]] e [[ solto¶<1>]]]<0> [[[X]]");
  DocCursor editor(doc);
  EXPECT_TRUE(NormalizeBrackets(editor));
  EXPECT_EQ(DumpBody(doc), "{{PREFEITO}} e {{ solto¶<1>}}]<0> {{[X}}");
  EXPECT_TRUE(SubstituiTexto(editor, "{{PREFEITO}}", "Ana"));
  // Once no double bracket is left, NormalizeBrackets reports false.
  EXPECT_FALSE(NormalizeBrackets(editor));
}

TEST(NormalizeBracketsTest, NotesToo) {
  // The secretariat's order: brackets first, then the fields.
  Document doc = DocFromNotation("Lei⟨fn:conforme Lei nº <1>[[NUMERO]]⟩ e⟨en:[[NUMERO]]]⟩");
  DocCursor editor(doc);
  EXPECT_TRUE(NormalizeBrackets(editor));
  // Brackets in both notes become braces first, so the field is then replaced inside the notes as
  // well. The endnote's extra "]" stays.
  EXPECT_TRUE(SubstituiTexto(editor, "{{NUMERO}}", "00013"));
  EXPECT_EQ(DumpBody(doc), "Lei⟨fn:conforme Lei nº <1>00013⟩ e⟨en:00013]⟩");
}

// ---------------------------------------------------------------- highlight

TEST(HighlightWordsTest, EveryOccurrenceOfEveryWordAcrossItems) {
  // The second paragraph spells the word across two styled items. Matching runs across items and
  // folds case, but "camara" without the accent stays unmatched, which gives the count of 3.
  Document doc = DocFromNotation("A Câmara municipal¶<1>CÂ<2>MARA<0> e camara");
  DocCursor editor(doc);
  // Two blanks make an empty word, which highlights nothing.
  EXPECT_EQ(HighlightWords(editor, "câmara  MUNICIPAL", GreenHighlight), 3);

  auto style_of = [&](size_t block, size_t run) {
    const Paragraph& p = doc.body.blocks[block].paragraph();
    return doc.styles.text_styles[p.runs[run].style];
  };
  // Each distinct source style gets its own highlighted number: 6 from plain, 7 from bold and 8
  // from italic.
  TextStyle green_plain = GreenHighlight(TextStyle{});
  // "A " | "Câmara" | " " | "municipal"
  EXPECT_EQ(DumpBody(doc), "A <6>Câmara<0> <6>municipal¶<7>CÂ<8>MARA<0> e camara");
  EXPECT_EQ(style_of(0, 1), green_plain);
  EXPECT_TRUE(style_of(1, 0).bold);  // each item keeps its own look
  // The highlight adds a green background (checked on the bold item) and white text (checked on
  // the italic item), while each item keeps its own bold or italic.
  EXPECT_EQ(style_of(1, 0).background, (Color{0, 128, 0}));
  EXPECT_TRUE(style_of(1, 1).italic);
  EXPECT_EQ(style_of(1, 1).color, Color::White());
}

TEST(HighlightWordsTest, FixedStyleNumberAndNoWords) {
  Document doc = DocFromNotation("lei da lei");
  DocCursor editor(doc);
  // An empty or blank word list highlights nothing and returns 0. With a fixed style number,
  // matched text is set straight to style 5 instead of a derived style.
  EXPECT_EQ(HighlightWords(editor, "", 5), 0);
  EXPECT_EQ(HighlightWords(editor, " ", 5), 0);
  // Only the two whole "lei" words match, and the " da " between them keeps style 0.
  EXPECT_EQ(HighlightWords(editor, "LEI", 5), 2);
  EXPECT_EQ(DumpBody(doc), "<5>lei<0> da <5>lei");
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// Random bodies against a plain string model: within each stretch of one
// style, replacing left to right without looking at inserted text again.
TEST(SubstituiTextoTest, AgreesWithAStringModelOnRandomBodies) {
  // A fixed-seed linear congruential generator keeps the 300 rounds reproducible. next(n) takes
  // the high bits of the state and returns a value from 0 to n-1.
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const char* const kNeedles[] = {"ab", "a", "{{a}}", "ba", "aa"};
  const char* const kValues[] = {"", "x", "ab", "{{a}}", "bab"};
  for (int round = 0; round < 300; ++round) {
    std::string notation;
    const uint32_t paragraphs = 1 + next(3);
    for (uint32_t p = 0; p < paragraphs; ++p) {
      if (p > 0) notation += "¶";
      const uint32_t runs = 1 + next(4);
      for (uint32_t r = 0; r < runs; ++r) {
        notation += "<" + std::to_string(next(2)) + ">";
        const uint32_t len = 1 + next(6);
        // Bodies built only from a, b, { and } make overlapping and brace-shaped matches frequent.
        for (uint32_t i = 0; i < len; ++i) notation += "ab{}"[next(4)];
      }
    }
    const std::string needle = kNeedles[next(5)];
    const std::string value = kValues[next(5)];

    // The model: the dump without caret has one "<n>" per change of style,
    // so replacing inside each piece between style marks is the rule.
    Document doc = DocFromNotation(notation);
    const std::string before = DumpBody(doc);
    std::string expected;
    bool any = false;
    for (size_t i = 0; i < before.size();) {
      // A piece ends at the next style mark or paragraph sign, whichever comes first. npos is the
      // largest size_t, so min picks whichever of the two is present.
      const size_t mark = std::min(before.find('<', i), before.find("¶", i));
      const size_t end = mark == std::string::npos ? before.size() : mark;
      std::string piece = before.substr(i, end - i);
      // The search restarts after the inserted value, not after the old match, so inserted text is
      // never rescanned. For example, needle "a" with value "ab" turns "aa" first into "aba" and
      // then into "abab".
      for (size_t at = piece.find(needle); at != std::string::npos; at = piece.find(needle, at + value.size())) {
        piece.replace(at, needle.size(), value);
        any = true;
      }
      expected += piece;
      if (end == before.size()) break;
      // Style marks and paragraph signs are copied through unchanged: a "<n>" is skipped up to its
      // ">", and a "¶" by its byte length.
      const size_t skip = before[end] == '<' ? before.find('>', end) + 1 : end + std::string("¶").size();
      expected += before.substr(end, skip - end);
      i = skip;
    }

    DocCursor editor(doc);
    // any is true exactly when the model replaced something, and it must match what SubstituiTexto
    // returns.
    EXPECT_EQ(SubstituiTexto(editor, needle, value), any) << notation << " " << needle << "→" << value;
    // The dump merges items of one style, so an empty item left behind, or
    // a style mark that should have gone, shows here.
    std::string got = DumpBody(doc);
    // The expected text is parsed and dumped again, so both sides merge same-style runs the same
    // way before they are compared.
    std::string want = DumpBody(DocFromNotation(expected));
    EXPECT_EQ(got, want) << notation << " " << needle << "→" << value;
  }
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// The editor remembers which paragraphs cannot hold a needle. A long run of
// merge steps on one editor must end exactly as the same steps with that
// knowledge dropped before each one.
TEST(SubstituiTextoTest, RepeatedStepsOnOneEditorMatchFreshSearches) {
  uint32_t seed = 777;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  auto random_text = [&](uint32_t paragraphs) {
    std::string notation;
    const char* const kPieces[] = {"a", "b", "{", "}", "á", "Á", "{{a}}", "ab"};
    for (uint32_t p = 0; p < paragraphs; ++p) {
      if (p > 0) notation += "¶";
      for (uint32_t r = 0, runs = 1 + next(3); r < runs; ++r) {
        notation += "<" + std::to_string(next(2)) + ">";
        for (uint32_t i = 0, len = 1 + next(5); i < len; ++i) notation += kPieces[next(8)];
      }
    }
    return notation;
  };
  const char* const kNeedles[] = {"{{a}}", "ab", "á", "a{", "b}", "{{A}}"};
  const char* const kValues[] = {"", "x", "x\r\ny", "{{a}}", "Á", "ab\n\nb"};

  for (int round = 0; round < 60; ++round) {
    Document doc = DocFromNotation(random_text(2 + next(4)));
    for (uint32_t t = 0, tables = next(3); t < tables; ++t) {
      Table table;
      table.rows.resize(1 + next(2));
      for (Row& row : table.rows) {
        row.cells.resize(1 + next(2));
        for (Cell& cell : row.cells) cell.content = DocFromNotation(random_text(1 + next(2))).body;
      }
      // Each table goes in at a random block index, from before the first block up to after the
      // last.
      doc.body.blocks.insert(doc.body.blocks.begin() + next(doc.body.blocks.size() + 1), Block(table));
    }
    // A deep copy, so the two cursors edit separate documents.
    Document fresh_doc = doc;
    DocCursor kept(doc);
    DocCursor fresh(fresh_doc);

    for (int step = 0; step < 12; ++step) {
      // Refresh drops what the fresh cursor remembered from earlier steps. The fresh cursor
      // therefore acts as a new search each time, while the kept one carries its knowledge on.
      fresh.Refresh();
      const uint32_t op = next(4);
      const std::string needle = kNeedles[next(6)];
      const std::string value = kValues[next(6)];
      // The generator adds a table and new paragraphs whose text contains candidate needles, so
      // later steps on the kept cursor meet text it has not searched before.
      auto generator = [&](DocCursor& e, int) {
        Table t;
        t.rows.resize(1);
        t.rows[0].cells.resize(1);
        t.rows[0].cells[0].content = DocFromNotation("ab{{a}}").body;
        e.InsertTable(t);
        e.InsertText("b\r\na{{a}}");
      };
      if (op <= 1) {
        // Both cursors run the same operation every step, and their results and full dumps must
        // agree. ASSERT ends the test at the first difference in the dumps, so later steps do not
        // pile up follow-on failures.
        EXPECT_EQ(SubstituiTexto(kept, needle, value), SubstituiTexto(fresh, needle, value));
      } else if (op == 2) {
        EXPECT_EQ(ExpandeTag(kept, "a", generator), ExpandeTag(fresh, "a", generator));
      } else {
        EXPECT_EQ(HighlightWords(kept, "ab á", 1), HighlightWords(fresh, "ab á", 1));
      }
      ASSERT_EQ(DumpBody(kept), DumpBody(fresh)) << "round " << round << " step " << step;
    }
  }
}

}  // namespace
}  // namespace tav
