/*
 * Exercises the spell checker against the system pt_BR dictionary and against tiny dictionaries
 * written into a temporary folder. It covers loading .aff/.dic pairs and reading their SET
 * encoding, and checking and suggesting in UTF-8 whatever encoding the dictionary uses. It also
 * covers a user dictionary file that keeps added words between runs, session-wide ignoring, and
 * the document walk that reports misspelled words. Tests that need the system dictionary skip
 * themselves when either of its files is absent. MisspelledWords reaches the checker only through
 * a word-check callback, so walking the text and judging words stay apart.
 */
#include "spelling/spell_checker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/encoding.h"
#include "spelling/word_walk.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Fixed install location of the system pt_BR pair; HasSystemPtBr requires both files to exist.
const std::filesystem::path kSystemAff = "/usr/share/hunspell/pt_BR.aff";
const std::filesystem::path kSystemDic = "/usr/share/hunspell/pt_BR.dic";

bool HasSystemPtBr() { return std::filesystem::exists(kSystemAff) && std::filesystem::exists(kSystemDic); }

// Linear search, so suggestion tests pass wherever in the list the expected word appears.
bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// A tiny Latin-1 dictionary, as older pt_BR packages ship it.
void WriteLatin1Dictionary(const std::filesystem::path& folder, const std::string& name) {
  // Only a SET line and a TRY alphabet, no affix rules, so only the listed entries and their case
  // variants are known words.
  WriteFile(folder / (name + ".aff"), "SET ISO8859-1\nTRY aeiouçã\n");
  // The word list is turned into Windows-1252 bytes, which for these letters are the ISO8859-1
  // bytes the .aff declares; the leading 3 is the entry count on the first line.
  WriteFile(folder / (name + ".dic"), Utf8ToCp1252("3\nação\neleição\nmunicípio\n"));
}

TEST(SpellChecker, PortugueseSentenceWithOneWrongWord) {
  if (!HasSystemPtBr()) GTEST_SKIP() << "hunspell-pt-br is not installed";
  SpellChecker checker;
  ASSERT_TRUE(checker.AddDictionary({kSystemAff, kSystemDic}).ok());

  Document doc;
  doc.body.blocks[0].paragraph().runs = {
      Run::Text("A prefeitura publicou o decreto sobre a licitação da merenda escolar com atrazo, "),
      Run::Text("conforme a Lei Orgânica do Município.", 0)};
  // The walk judges each word across both runs through the callback; of the whole sentence only
  // "atrazo" is unknown to pt_BR.
  const auto wrong = MisspelledWords(doc, [&](std::string_view w) { return checker.Check(w); });
  ASSERT_EQ(wrong.size(), 1u);
  EXPECT_EQ(wrong[0].word, "atrazo");
  // Offsets count UTF-8 bytes, so the 'ç' and 'ã' of "licitação" take two bytes each; the expected
  // value is therefore measured from the prefix string rather than written as a number.
  EXPECT_EQ(wrong[0].range.start.offset, std::string("A prefeitura publicou o decreto sobre a licitação da merenda escolar com ").size());
  EXPECT_TRUE(Contains(checker.Suggest("atrazo"), "atraso"));
  // A correctly spelled word yields no suggestions at all.
  EXPECT_TRUE(checker.Suggest("licitação").empty());
  // Accented capitals and words that Hunspell cases itself.
  EXPECT_TRUE(checker.Check("ELEIÇÃO"));
  // Title case is accepted as well; only the form with 's' in place of 'ç' is rejected.
  EXPECT_TRUE(checker.Check("Eleição"));
  EXPECT_FALSE(checker.Check("eleisão"));
}

TEST(SpellChecker, Latin1DictionaryTakesAndGivesUtf8) {
  TempDir dir;
  WriteLatin1Dictionary(dir.path(), "pt_XX");
  // The encoding comes from the .aff's SET line, not from the bytes of the .dic.
  EXPECT_EQ(AffixEncoding(dir / "pt_XX.aff"), "ISO8859-1");
  SpellChecker checker;
  ASSERT_TRUE(checker.AddDictionary({dir / "pt_XX.aff", dir / "pt_XX.dic"}).ok());
  // These UTF-8 arguments match only once converted to the dictionary's Latin-1 bytes.
  EXPECT_TRUE(checker.Check("ação"));
  EXPECT_TRUE(checker.Check("município"));
  EXPECT_FALSE(checker.Check("acão"));
  // The suggestion comes back as UTF-8 "ação", converted from the dictionary's Latin-1 entry.
  EXPECT_TRUE(Contains(checker.Suggest("acão"), "ação"));
  // A letter Latin-1 cannot write is simply not in that dictionary.
  EXPECT_FALSE(checker.Check("açãoł"));
  EXPECT_FALSE(checker.Check("€"));
}

TEST(SpellChecker, AffixEncodingReadsTheSetLine) {
  TempDir dir;
  // The cases: a UTF-8 byte order mark before SET is skipped; a comment line and extra blanks are
  // passed over and the name is upper-cased; a file without SET, or with a key that merely starts
  // with SET, falls back to ISO8859-1.
  struct Case {
    std::string aff;
    std::string encoding;
  } cases[] = {
      {"\xEF\xBB\xBFSET UTF-8\nFLAG UTF-8\n", "UTF-8"},
      {"# comment\nSET  iso8859-15 \n", "ISO8859-15"},
      {"TRY abc\n", "ISO8859-1"},
      {"SETTING x\n", "ISO8859-1"},
  };
  for (const auto& c : cases) {
    WriteFile(dir / "x.aff", c.aff);
    // Each case overwrites the same file, and a failure prints the file's text.
    EXPECT_EQ(AffixEncoding(dir / "x.aff"), c.encoding) << c.aff;
  }
}

TEST(SpellChecker, UnknownEncodingOrMissingFileFailsAndAddsNothing) {
  TempDir dir;
  WriteFile(dir / "a.aff", "SET NO-SUCH-CHARSET\n");
  WriteFile(dir / "a.dic", "1\nabc\n");
  SpellChecker checker;
  // An encoding name the converter does not know fails the load.
  EXPECT_FALSE(checker.AddDictionary({dir / "a.aff", dir / "a.dic"}).ok());
  // b.aff was never written, so a pair with a missing half fails too.
  EXPECT_FALSE(checker.AddDictionary({dir / "b.aff", dir / "a.dic"}).ok());
  // Neither failed call leaves a dictionary behind.
  EXPECT_EQ(checker.dictionary_count(), 0u);
}

TEST(SpellChecker, FindDictionariesPairsDicWithAff) {
  TempDir dir;
  WriteLatin1Dictionary(dir.path(), "pt_BR");
  // An upper-case .DIC extension still counts, and its lower-case .aff partner is found.
  WriteFile(dir / "en_US.DIC", "1\nhouse\n");
  WriteFile(dir / "en_US.aff", "SET UTF-8\n");
  WriteFile(dir / "orphan.dic", "1\nx\n");  // no .aff: left out
  WriteFile(dir / "notes.txt", "");
  // A .dic without its .aff and files of other types are left out; the expected order puts en_US
  // before pt_BR.
  const auto found = FindDictionaries(dir.path());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].dic.filename(), "en_US.DIC");
  EXPECT_EQ(found[1].aff.filename(), "pt_BR.aff");
  // A folder that does not exist yields an empty list rather than an error.
  EXPECT_TRUE(FindDictionaries(dir / "missing").empty());
}

TEST(SpellChecker, UserDictionaryRoundTrip) {
  TempDir dir;
  WriteLatin1Dictionary(dir.path(), "pt_XX");
  const auto user = dir / "customdic.txt";
  // A word written by an older version in Windows-1252, without a final
  // line break.
  WriteFile(user, Utf8ToCp1252("Tavernelândia"));
  {
    SpellChecker checker;
    ASSERT_TRUE(checker.AddDictionary({dir / "pt_XX.aff", dir / "pt_XX.dic"}).ok());
    // Loading reads the Windows-1252 word although it lacks a final line break, and the word then
    // checks as UTF-8.
    ASSERT_TRUE(checker.SetUserDictionary(user).ok());
    EXPECT_TRUE(checker.Check("Tavernelândia"));
    EXPECT_FALSE(checker.Check("Zlq"));
    ASSERT_TRUE(checker.AddToUserDictionary("Zlq").ok());
    ASSERT_TRUE(checker.AddToUserDictionary("Zlq").ok());  // not written twice
    EXPECT_TRUE(checker.Check("Zlq"));
    // A word holding a line break, or only blanks, is refused, since each line of the file stands
    // for one word.
    EXPECT_FALSE(checker.AddToUserDictionary("a\nb").ok());
    EXPECT_FALSE(checker.AddToUserDictionary(" ").ok());
  }
  // Once the checker is gone, the old bytes stay as they were, the missing line break is added
  // before the first appended word, and Zlq appears only once.
  EXPECT_EQ(ReadFile(user), Utf8ToCp1252("Tavernelândia") + "\nZlq\n");
  SpellChecker next_run;
  ASSERT_TRUE(next_run.AddDictionary({dir / "pt_XX.aff", dir / "pt_XX.dic"}).ok());
  ASSERT_TRUE(next_run.SetUserDictionary(user).ok());
  // A fresh checker reading the same file knows both the old and the added word.
  EXPECT_TRUE(next_run.Check("Zlq"));
  EXPECT_TRUE(next_run.Check("Tavernelândia"));
}

TEST(SpellChecker, MissingUserDictionaryIsCreatedByTheFirstWord) {
  TempDir dir;
  SpellChecker checker;
  ASSERT_TRUE(checker.SetUserDictionary(dir / "customdic.txt").ok());
  // Setting the path does not create the file; only the first added word does, followed by a line
  // break.
  EXPECT_FALSE(std::filesystem::exists(dir / "customdic.txt"));
  ASSERT_TRUE(checker.AddToUserDictionary("decretação").ok());
  EXPECT_EQ(ReadFile(dir / "customdic.txt"), "decretação\n");
  // Unwritable place: the word still counts for this session.
  SpellChecker other;
  ASSERT_TRUE(other.SetUserDictionary(dir / "no" / "such" / "customdic.txt").ok());
  EXPECT_FALSE(other.AddToUserDictionary("xyz").ok());
  EXPECT_TRUE(other.Check("xyz"));
}

TEST(SpellChecker, IgnoreAllLastsTheSession) {
  TempDir dir;
  WriteLatin1Dictionary(dir.path(), "pt_XX");
  SpellChecker checker;
  ASSERT_TRUE(checker.AddDictionary({dir / "pt_XX.aff", dir / "pt_XX.dic"}).ok());
  EXPECT_FALSE(checker.Check("Anexo"));  // cached as wrong first
  checker.IgnoreAll("Anexo");
  // The earlier negative result must not outlive IgnoreAll, or the word would stay flagged.
  EXPECT_TRUE(checker.Check("Anexo"));
  // An ignored word counts as correct, so it gets no suggestions.
  EXPECT_TRUE(checker.Suggest("Anexo").empty());
  SpellChecker fresh;
  ASSERT_TRUE(fresh.AddDictionary({dir / "pt_XX.aff", dir / "pt_XX.dic"}).ok());
  // Ignoring lives only in that checker; a new one on the same dictionary still rejects the word.
  EXPECT_FALSE(fresh.Check("Anexo"));
}


// Legal Portuguese that is not misspelled: abbreviations the dictionary
// holds with their period, ordinals, the Roman numerals of incisos,
// numbers with separators, e-mail and web addresses.
TEST(SpellChecker, LegalTextFlagsOnlyRealMistakes) {
  TempDir dir;
  WriteFile(dir / "lei.aff", "SET UTF-8\n");
  // Twelve entries, matching the count line; "Art." and "inc." are stored with their period, so a
  // word followed by a period is accepted when the dictionary holds it that way, while a bare
  // "Art" is flagged.
  WriteFile(dir / "lei.dic", "12\nArt.\ninc.\nda\ndo\nlei\no\nprazo\ne\ninciso\nescreva\npara\nveja\n");
  SpellChecker checker;
  ASSERT_TRUE(checker.AddDictionary({dir / "lei.aff", dir / "lei.dic"}).ok());
  const WordCheck check = [&](std::string_view w) { return checker.Check(w); };
  struct Case {
    std::string text;
    std::vector<std::string> flagged;
  } cases[] = {
      {"Art. 5º da lei", {}},
      {"§ 2º do Art. 1.º e inc. II", {}},
      {"inciso I, II, XIV e XLIX", {}},
      {"1º 2ª 1.º 10ª 3.ª", {}},
      {"o prazo 1.234,56 12/2026 lei 8.666/93", {}},
      {"escreva para fulano.tal@prefeitura.gov.br e (compras@exemplo.com.br)", {}},
      {"veja https://www.exemplo.gov.br/licitacoes e www.transparencia.sp.gov.br.", {}},
      {"Artt. 5 e Art sem ponto", {"Artt", "Art", "sem", "ponto"}},
      {"inciso IIII, IL e xiv", {"IIII", "IL", "xiv"}},
      {"o prazoo. veja gov.br", {"prazoo", "gov", "br"}},
  };
  // Ordinals, upper-case Roman numerals, numbers and dates with separators, and whole e-mail and
  // web addresses are never flagged. Malformed numerals such as "IIII" and "IL", lower-case "xiv",
  // and "gov.br" standing alone as no address are checked as words and flagged.
  for (const Case& c : cases) {
    Document doc;
    doc.body.blocks[0].paragraph().runs = {Run::Text(c.text)};
    std::vector<std::string> got;
    // Only the word texts are compared; positions are tested in the walk's own tests.
    for (const WordRange& w : MisspelledWords(doc, check)) got.push_back(w.word);
    EXPECT_EQ(got, c.flagged) << c.text;
  }
}

TEST(SpellChecker, LegalAbbreviationsOfTheSystemDictionary) {
  if (!HasSystemPtBr()) GTEST_SKIP() << "hunspell-pt-br is not installed";
  SpellChecker checker;
  ASSERT_TRUE(checker.AddDictionary({kSystemAff, kSystemDic}).ok());
  const WordCheck check = [&](std::string_view w) { return checker.Check(w); };
  Document doc;
  doc.body.blocks[0].paragraph().runs = {Run::Text("Art. 2º do Decreto, inciso XIV, § 1º: Artt. 3")};
  std::vector<std::string> got;
  for (const WordRange& w : MisspelledWords(doc, check)) got.push_back(w.word);
  // With the full dictionary only the doubled 't' is flagged; the section sign, ordinals and the
  // Roman numeral all pass.
  EXPECT_EQ(got, std::vector<std::string>{"Artt"});
  // Its first suggestion keeps the word's case.
  const std::vector<std::string> s = checker.Suggest("Artt");
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(SameCaseFirst("Artt", {s.front()}), std::vector<std::string>{s.front()});
  // The top suggestion for a title-case word is not its all-capital form.
  EXPECT_NE(s.front(), "ART");
}

TEST(SpellChecker, SuggestionsInTheWordsCaseComeFirst) {
  using V = std::vector<std::string>;
  struct Case {
    std::string word;
    V suggestions, expected;
  } cases[] = {
      {"Artt", {"ART", "Arte", "art", "Arts"}, {"Arte", "Arts", "ART", "art"}},
      {"ARTT", {"Arte", "ARTE", "arte", "ART"}, {"ARTE", "ART", "Arte", "arte"}},
      {"licitaçao", {"Licitação", "licitação"}, {"licitação", "Licitação"}},
      {"ÓRGAO", {"órgão", "Órgão", "ÓRGÃO"}, {"ÓRGÃO", "órgão", "Órgão"}},
      {"d'agua", {"D'água", "d'água"}, {"d'água", "D'água"}},
      {"Xyz", {"ABC", "abc"}, {"ABC", "abc"}},  // none in its case: order kept
  };
  // Suggestions in the word's case pattern (title, all capitals or all lower) move to the front in
  // their given order, and the rest follow in theirs. For title-case "Artt", "Arte" and "Arts" go
  // ahead of "ART" and "art"; with no match the list is unchanged.
  for (const Case& c : cases) EXPECT_EQ(SameCaseFirst(c.word, c.suggestions), c.expected) << c.word;
}

}  // namespace
}  // namespace tav
