// Golden readings of RTF files made by other programs, and the inputs that
// once broke the reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/doc_dump.h"
#include "formats/html/html_writer.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "formats/text/text_writer.h"
#include "support/test_support.h"

namespace tav {
namespace {

class RtfFixtureTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RtfFixtureTest, ReadsAsTheGoldenDumpSays) {
  const std::string name = GetParam();
  Result<Document> doc = ReadRtf(test::ReadFile(test::Fixture("rtf/" + name + ".rtf")));
  ASSERT_TRUE(doc.ok()) << doc.message();
  const std::string dump = test::DumpDocument(*doc);
  const auto golden = test::Fixture("rtf/" + name + ".dump");
  if (std::getenv("TAV_UPDATE_GOLDEN") != nullptr) test::WriteFile(golden, dump);
  EXPECT_EQ(dump, test::ReadFile(golden));
}

INSTANTIATE_TEST_SUITE_P(Files, RtfFixtureTest,
                         ::testing::Values("lo_decreto_a5", "lo_html_lista", "handmade_word_nested", "lo_links",
                                           "handmade_word_link", "handmade_word_notes"));

TEST(RtfFixtureTest, LibreOfficeDocumentKeepsWhatTheMergeNeeds) {
  Result<Document> doc = ReadRtf(test::ReadFile(test::Fixture("rtf/lo_decreto_a5.rtf")));
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(doc->page.paper(), PaperSize::kA5);
  EXPECT_EQ(doc->page.orientation, Orientation::kLandscape);
  // The bold placeholder is one text item of its own bold style.
  const Paragraph& p = doc->body.blocks[1].paragraph();
  ASSERT_GE(p.runs.size(), 2u);
  EXPECT_EQ(p.runs[1].text, "{{PREFEITO}}");
  EXPECT_TRUE(doc->styles.text_styles[p.runs[1].style].bold);
  const Table& t = doc->body.blocks[3].table();
  EXPECT_EQ(t.rows[0].cells[0].background, Color::Grey());
  EXPECT_EQ(t.rows[1].cells[1].background, (Color{255, 255, 0}));
}

// Every file in crash/ reads without crashing (the result may be an error),
// and what it reads survives the writer: write, read and write again gives
// the same RTF. This is what the fuzzer checks. The other writers take it too.
TEST(RtfCrashTest, FormerCrashInputsReadSafely) {
  const auto dir = test::Fixture("rtf/crash");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    Result<Document> doc = ReadRtf(test::ReadFile(entry.path()));
    if (!doc.ok()) continue;
    EXPECT_FALSE(doc->body.blocks.empty()) << entry.path();
    const std::string once = WriteRtf(*doc);
    Result<Document> again = ReadRtf(once);
    ASSERT_TRUE(again.ok()) << entry.path() << ": " << again.message();
    EXPECT_EQ(WriteRtf(*again), once) << entry.path();
    std::vector<HtmlPicture> pictures;
    EXPECT_NE(RenderHtml(*doc, {}, "", &pictures).find("</html>"), std::string::npos) << entry.path();
    RenderText(*doc);
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace tav
