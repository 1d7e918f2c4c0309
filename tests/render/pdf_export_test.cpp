// The PDF export on a disk that fails: QPdfWriter itself never says so.
#include <gtest/gtest.h>

#include <cerrno>

#include "render/export.h"
#include "render_test_util.h"
#include "support/file_faults.h"
#include "support/test_support.h"

namespace tav::render {
namespace {

using internal::FileStep;

TEST(PdfExport, EachFailedWriteStepLeavesTheEarlierPdf) {
  tav::test::TempDir dir;
  const std::string pdf = (dir / "out.pdf").string();
  tav::test::WriteFile(pdf, "%PDF earlier good copy");
  const PageLayout layout(test::PagedDocument(3));
  tav::test::ExpectFaultsLeaveFolderAsItWas(dir.path(), [&] { return ExportPdf(layout, pdf); }, {pdf});
  ASSERT_TRUE(ExportPdf(layout, pdf).ok());
  EXPECT_EQ(tav::test::ReadFile(pdf).substr(0, 5), "%PDF-");
}

TEST(PdfExport, ADiskThatFillsWhileThePagesAreDrawnFailsTheExport) {
  tav::test::TempDir dir;
  const std::string pdf = (dir / "out.pdf").string();
  const PageLayout layout(test::PagedDocument(80));
  ASSERT_TRUE(ExportPdf(layout, pdf).ok());
  const std::string earlier = tav::test::ReadFile(pdf);
  // The first write then happens while pages are still being drawn.
  ASSERT_GT(earlier.size(), 64u * 1024) << "the PDF must outgrow the write buffer";
  tav::test::ExpectFaultsLeaveFolderAsItWas(dir.path(), [&] { return ExportPdf(layout, pdf); }, {pdf},
                                            {{FileStep::kWrite, 1, ENOSPC}});
}

}  // namespace
}  // namespace tav::render
