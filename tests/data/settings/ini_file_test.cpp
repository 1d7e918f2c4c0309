/*
 * Tests how IniFile reads, checks and writes settings files. Read cases are parameterised: each
 * writes its bytes into a fresh TempDir and reads with "<def>" as the default, so a miss shows as
 * that text. Write cases compare the exact bytes left on disk and then read the value back through
 * the same object. Further tests cover CheckReadable's refusals and messages, rereading on each
 * use, refused writes, a missing folder and injected disk faults.
 */
#include "data/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "support/file_faults.h"
#include "support/test_support.h"

namespace tav {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// name becomes the test's name suffix through the instantiation's name generator, so it may hold
// only letters, digits and underscores.
struct ReadCase {
  const char* name;
  std::string file;  // bytes as stored (Windows-1252)
  const char* section;
  const char* key;
  const char* expected;  // UTF-8; the default is "<def>"
};

class IniReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsAsThePlatformDoes) {
  const ReadCase& c = GetParam();
  TempDir dir;
  WriteFile(dir / "f.ini", c.file);
  EXPECT_EQ(IniFile(dir / "f.ini").ReadString(c.section, c.key, "<def>"), c.expected);
}

// The cases pin the reading rules. Names match without case and with blanks trimmed, but blanks
// inside the brackets stay part of the section name. One pair of matching quotes is stripped. An
// empty value comes back empty, not as the default. Only the first section of a name and the first
// key in it are searched. Lines without '=' and unclosed headers are skipped. A trailing ^Z is
// trimmed. Windows-1252 bytes come back as UTF-8, while a file with a UTF-8 BOM is read as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    testing::Values(
        ReadCase{"plain", "[SIS]\r\nServidor=srv\r\n", "SIS", "Servidor", "srv"},
        ReadCase{"names_ignore_case", "[sis]\r\nSERVIDOR=srv\r\n", "Sis", "servidor", "srv"},
        ReadCase{"blanks_trimmed", "  [SIS]  \r\n \t Servidor \t=   srv x  \x1A\r\n", "SIS",
                 "Servidor", "srv x"},
        ReadCase{"asked_names_trimmed", "[SIS]\r\nA=1\r\n", " SIS ", " A ", "1"},
        ReadCase{"blanks_inside_brackets_count", "[ SIS ]\r\nA=1\r\n", "SIS", "A", "<def>"},
        ReadCase{"text_after_bracket", "[SIS] ; note\r\nA=1\r\n", "SIS", "A", "1"},
        ReadCase{"double_quotes_stripped", "[S]\r\nA=\"a b\"\r\n", "S", "A", "a b"},
        ReadCase{"single_quotes_stripped", "[S]\r\nA='x'\r\n", "S", "A", "x"},
        ReadCase{"unmatched_quotes_kept", "[S]\r\nA=\"x'\r\n", "S", "A", "\"x'"},
        ReadCase{"lone_quote_kept", "[S]\r\nA=\"\r\n", "S", "A", "\""},
        ReadCase{"empty_value_is_not_default", "[S]\r\nA=\r\n", "S", "A", ""},
        ReadCase{"value_keeps_equals", "[S]\r\nA=b=c\r\n", "S", "A", "b=c"},
        ReadCase{"missing_key", "[S]\r\nA=1\r\n", "S", "B", "<def>"},
        ReadCase{"missing_section", "[S]\r\nA=1\r\n", "T", "A", "<def>"},
        ReadCase{"key_of_next_section", "[S]\r\n[T]\r\nA=1\r\n", "S", "A", "<def>"},
        ReadCase{"only_first_section_searched", "[S]\r\nA=1\r\n[S]\r\nB=2\r\n", "S", "B", "<def>"},
        ReadCase{"first_key_wins", "[S]\r\nA=1\r\nA=2\r\n", "S", "A", "1"},
        ReadCase{"keys_before_sections_belong_nowhere", "A=1\r\n[S]\r\n", "S", "A", "<def>"},
        ReadCase{"line_without_equals_skipped", "[S]\r\nA\r\nA=2\r\n", "S", "A", "2"},
        ReadCase{"unclosed_header_skipped", "[S]\r\n[T\r\nA=1\r\n", "S", "A", "1"},
        ReadCase{"unclosed_header_opens_nothing", "[S]\r\n[T\r\nA=1\r\n", "T", "A", "<def>"},
        ReadCase{"lf_line_ends", "[S]\nA=1\nB=2", "S", "B", "2"},
        ReadCase{"windows_1252_to_utf8", "[S]\r\nA=Jos\xE9 \x80\r\n", "S", "A", "José €"},
        ReadCase{"utf8_with_bom", "\xEF\xBB\xBF[S]\r\nA=Jos\xC3\xA9\r\n", "S", "A", "José"},
        ReadCase{"empty_key_asked", "[S]\r\n=1\r\n", "S", "", "<def>"}),
    [](const auto& info) { return std::string(info.param.name); });

// ASCII text as UTF-16, each character two bytes.
std::string Utf16(std::string_view ascii, bool little_endian) {
  // Example: "AB" gives 'A',0,'B',0 little-endian and 0,'A',0,'B' big-endian; only ASCII input
  // maps this way.
  std::string out;
  for (char c : ascii) {
    out += little_endian ? c : '\0';
    out += little_endian ? '\0' : c;
  }
  return out;
}

std::string RandomBytes(size_t n) {
  // A fixed seed gives the same bytes on every run, so a failure repeats.
  std::mt19937 rng(20260105);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

// What the start-up refuses to take for settings, and what it accepts.
TEST(IniFileTest, CheckReadableNamesTheFileAndWhatIsWrong) {
  using namespace std::string_literals;
  const std::string text = "[SIS]\r\nBANCO=CAMARA.FDB\r\n";
  // A case writes its bytes as sis.ini, or makes a folder there when bytes is nullopt. It then
  // expects the message to hold the quoted path and the reason text, or expects success when
  // reason is empty. The "s" suffix on the NUL case keeps the bytes after the NUL, which a plain
  // literal turned into std::string would cut off.
  const struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: a folder in the file's place
    const char* reason;                // empty: readable
  } cases[] = {
      {"random bytes", RandomBytes(600), "não é um arquivo de texto"},
      {"UTF-16 LE with BOM", "\xFF\xFE" + Utf16(text, true), "UTF-16 LE"},
      {"UTF-16 BE with BOM", "\xFE\xFF" + Utf16(text, false), "UTF-16 BE"},
      {"UTF-16 LE without BOM", Utf16(text, true), "UTF-16 LE"},
      {"UTF-16 BE without BOM", Utf16(text, false), "UTF-16 BE"},
      {"a NUL byte", "[SIS]\r\nBANCO=CAMARA\0.FDB\r\n"s, "byte nulo (linha 2)"},
      {"an escape byte", "[SIS]\r\n\r\nA=\x1B[0m\r\n", "byte 1B hex na linha 3"},
      {"a folder", std::nullopt, "é uma pasta"},
      // Windows-1252 with accents, UTF-8 with its mark, tabs, ^Z, nothing.
      {"Windows-1252", "[SIS]\r\nDocumentos_Modelo=C:\\Modelos\\A\xE7\xE3o\\\r\n\t; \x93ok\x94 \x80\x1A", ""},
      {"UTF-8 with BOM", "\xEF\xBB\xBF[SIS]\nDocumentos_Modelo=A\xC3\xA7\xC3\xA3o\n", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    // Failures inside the loop are labelled with the case's name.
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto path = dir / "sis.ini";
    if (c.bytes) WriteFile(path, *c.bytes);
    else std::filesystem::create_directory(path);
    const Status st = IniFile(path).CheckReadable();
    if (*c.reason == '\0') {
      EXPECT_TRUE(st.ok()) << st.message();
      continue;
    }
    // ASSERT ends the whole test at the first wrongly accepted case, since the message checks
    // below would then be meaningless.
    ASSERT_FALSE(st.ok());
    // The path must appear inside double quotes.
    EXPECT_NE(st.message().find("\"" + path.string() + "\""), std::string::npos) << st.message();
    EXPECT_NE(st.message().find(c.reason), std::string::npos) << st.message();
  }
  TempDir dir;
  EXPECT_TRUE(IniFile(dir / "missing.ini").CheckReadable().ok());  // reads as empty
}

TEST(IniFileTest, MissingFileReadsAsEmpty) {
  TempDir dir;
  const IniFile ini(dir / "none.ini");
  EXPECT_EQ(ini.ReadString("S", "A", "d"), "d");
  EXPECT_FALSE(ini.ValueExists("S", "A"));
}

// No cache is kept: the second read through the same object sees the rewrite.
TEST(IniFileTest, ReadsTheFileAgainAtEachUse) {
  TempDir dir;
  const IniFile ini(dir / "f.ini");
  WriteFile(ini.path(), "[S]\r\nA=1\r\n");
  EXPECT_EQ(ini.ReadString("S", "A"), "1");
  WriteFile(ini.path(), "[S]\r\nA=2\r\n");
  EXPECT_EQ(ini.ReadString("S", "A"), "2");
}

// An empty before means no file is written first; after holds the exact bytes expected on disk.
struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

class IniWriteTest : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyTheKeysLine) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const IniFile ini(dir / "f.ini");
  // With no before text, no file exists, so the case checks that WriteString creates it.
  if (!c.before.empty()) WriteFile(ini.path(), c.before);
  ASSERT_TRUE(ini.WriteString(c.section, c.key, c.value).ok());
  EXPECT_EQ(ReadFile(ini.path()), c.after);
  std::string_view written = c.value;
  // The read-back expectation drops leading blanks as WriteString does: "  v" reads back as "v".
  // For an all-blank value, find_first_not_of gives npos, and min clamps it to the size, leaving
  // an empty view.
  written.remove_prefix(std::min(written.find_first_not_of(' '), written.size()));
  EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), written);
}

// The cases show that a write touches only the key's line. Other lines, comments, malformed lines
// and LF or CRLF ends stay byte for byte. The key keeps its own spelling and the blanks around
// '=', while the old value and its trailing blanks are replaced. A new key goes right after the
// section's last non-blank line. A new section is appended with CRLF, ending an unterminated last
// line first. Values are stored as Windows-1252 unless the file starts with a UTF-8 BOM.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteTest,
    testing::Values(
        WriteCase{"existing_key_other_case",
                  "; top\r\n[SIS]\r\nA=1\r\nCarregar_Dicionario = S  \r\nZ=9\r\n\r\n[KORV]\r\nA=2\r\n",
                  "sis", "CARREGAR_DICIONARIO", "N",
                  "; top\r\n[SIS]\r\nA=1\r\nCarregar_Dicionario = N\r\nZ=9\r\n\r\n[KORV]\r\nA=2\r\n"},
        WriteCase{"lf_line_kept_lf", "[S]\nA=1\nB=2\n", "S", "A", "x", "[S]\nA=x\nB=2\n"},
        WriteCase{"last_line_without_end", "[S]\r\nA=1", "S", "A", "2", "[S]\r\nA=2"},
        WriteCase{"new_key_before_blank_separator", "[S]\r\nA=1\r\n\r\n[T]\r\nB=2\r\n", "S", "C",
                  "3", "[S]\r\nA=1\r\nC=3\r\n\r\n[T]\r\nB=2\r\n"},
        WriteCase{"new_key_in_unterminated_section", "[S]\r\nA=1", "S", "C", "3",
                  "[S]\r\nA=1\r\nC=3\r\n"},
        WriteCase{"new_key_in_empty_section", "[S]\r\n[T]\r\n", "S", "C", "3",
                  "[S]\r\nC=3\r\n[T]\r\n"},
        WriteCase{"new_section_appended", "[S]\r\nA=1\r\n", "T", "B", "2",
                  "[S]\r\nA=1\r\n[T]\r\nB=2\r\n"},
        WriteCase{"new_section_after_unterminated_line", "[S]\r\nA=1", "T", "B", "2",
                  "[S]\r\nA=1\r\n[T]\r\nB=2\r\n"},
        WriteCase{"malformed_lines_survive", "[S]\r\ngarbage\r\n[broken\r\nA=1\r\n=x\r\n", "S",
                  "A", "2", "[S]\r\ngarbage\r\n[broken\r\nA=2\r\n=x\r\n"},
        WriteCase{"first_of_duplicate_sections", "[S]\r\nA=1\r\n[S]\r\nA=5\r\n", "S", "A", "2",
                  "[S]\r\nA=2\r\n[S]\r\nA=5\r\n"},
        WriteCase{"missing_file_created", "", "S", "A", "1", "[S]\r\nA=1\r\n"},
        WriteCase{"value_stored_in_windows_1252", "[S]\r\nA=1\r\n", "S", "A", "São",
                  "[S]\r\nA=S\xE3o\r\n"},
        WriteCase{"utf8_file_stays_utf8", "\xEF\xBB\xBF[S]\r\nA=1\r\n", "S", "A", "São",
                  "\xEF\xBB\xBF[S]\r\nA=S\xC3\xA3o\r\n"},
        WriteCase{"leading_blanks_dropped", "[S]\r\nA=1\r\n", "S", "A", "  v",
                  "[S]\r\nA=v\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each refused write would change the file's layout: an empty key or section, '=' in a key, ']' in
// a section, or a line break in a key or value. The final check shows that none of them wrote
// anything.
TEST(IniFileTest, RefusesWhatWouldBreakTheFile) {
  TempDir dir;
  const IniFile ini(dir / "f.ini");
  const std::string before = "[S]\r\nA=1\r\n";
  WriteFile(ini.path(), before);
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } bad[] = {{"S", "", "1"},       {"", "A", "1"},       {"S", "A=B", "1"},
             {"S]", "A", "1"},     {"S", "A", "x\r\ny"}, {"S", "A\nB", "1"}};
  for (const auto& b : bad) {
    EXPECT_FALSE(ini.WriteString(b.section, b.key, b.value).ok()) << b.section << "/" << b.key;
  }
  EXPECT_EQ(ReadFile(ini.path()), before);
}

TEST(IniFileTest, WriteReportsAFolderThatDoesNotExist) {
  TempDir dir;
  // The missing parent folder "no" is not created; the error names the file.
  const IniFile ini(dir / "no" / "f.ini");
  const Status st = ini.WriteString("S", "A", "1");
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.message().find("f.ini"), std::string::npos);
}

TEST(IniFileTest, AFailingDiskLeavesTheFileAsItWas) {
  TempDir dir;
  const IniFile ini(dir / "f.ini");
  WriteFile(ini.path(), "[S]\r\nA=1\r\n");
  test::ExpectFaultsLeaveFolderAsItWas(dir.path(), [&] { return ini.WriteString("S", "A", "2"); },
                                       {ini.path().string()});
  // After the faulted runs, a plain write still succeeds and reads back, so nothing left from a
  // failed attempt blocks later writes.
  ASSERT_TRUE(ini.WriteString("S", "A", "2").ok());
  EXPECT_EQ(ini.ReadString("S", "A"), "2");
}

}  // namespace
}  // namespace tav
