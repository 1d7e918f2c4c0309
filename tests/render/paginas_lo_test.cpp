// Our pages against LibreOffice's for documents written the way Word and
// LibreOffice write them: where each line of text lands. The references
// (tests/fixtures/paginas/NAME.lo.txt) are the lines of LibreOffice's PDF of
// the same RTF, written by bench/render/lado_a_lado.py --referencia; the
// PNG pairs it writes with --png are the pages to look at side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <QXmlStreamReader>

#include "formats/rtf/rtf_file.h"
#include "render/export.h"
#include "render/page_layout.h"
#include "render_test_util.h"
#include "support/test_support.h"

namespace tav::render {
namespace {

struct Line {
  int page = 0;
  double top = 0;  // points from the sheet's top
  double left = 0;
  std::string text;
};

// The lines of the PDF: the words pdftotext -bbox finds at one height of a
// page (tops within 2 pt), left to right, as lado_a_lado.py groups them for
// the references. pdftotext's own lines depend on how it guesses columns.
std::vector<Line> PdfLines(const std::string& pdf) {
  const std::string xml = test::RunCapture("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  struct Word {
    double top, left;
    std::string text;
  };
  std::vector<std::vector<Word>> pages;
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  while (!reader.atEnd()) {
    reader.readNext();
    if (!reader.isStartElement()) continue;
    if (reader.name() == u"page") {
      pages.emplace_back();
    } else if (reader.name() == u"word" && !pages.empty()) {
      const double top = reader.attributes().value("yMin").toDouble();
      const double left = reader.attributes().value("xMin").toDouble();
      pages.back().push_back({top, left, reader.readElementText().toStdString()});
    }
  }
  std::vector<Line> lines;
  for (size_t p = 0; p < pages.size(); ++p) {
    std::vector<Word>& words = pages[p];
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
      return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    size_t i = 0;
    while (i < words.size()) {
      size_t j = i + 1;
      while (j < words.size() && words[j].top - words[i].top < 2.0) ++j;
      const double top = words[i].top;
      std::sort(words.begin() + i, words.begin() + j, [](const Word& a, const Word& b) { return a.left < b.left; });
      Line line{static_cast<int>(p) + 1, top, words[i].left, {}};
      for (size_t k = i; k < j; ++k) line.text += (k > i ? " " : "") + words[k].text;
      lines.push_back(std::move(line));
      i = j;
    }
  }
  return lines;
}

std::vector<Line> Reference(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<Line> lines;
  std::string row;
  while (std::getline(in, row)) {
    if (row.empty() || row[0] == '#') continue;
    std::istringstream fields(row);
    Line line;
    std::string page, top, left;
    std::getline(fields, page, '\t');
    std::getline(fields, top, '\t');
    std::getline(fields, left, '\t');
    std::getline(fields, line.text);
    line.page = std::stoi(page);
    line.top = std::stod(top);
    line.left = std::stod(left);
    lines.push_back(line);
  }
  return lines;
}

int Pages(const std::vector<Line>& lines) { return lines.empty() ? 0 : lines.back().page; }

struct Case {
  const char* name;
  // How far a line may lie from LibreOffice's: fonts are the same files, but
  // each program rounds line heights its own way, and that adds up down a page.
  double tolerance_pt;
};

class PaginasComoLibreOffice : public testing::TestWithParam<Case> {};

TEST_P(PaginasComoLibreOffice, EachLineLandsWhereLibreOfficePutsIt) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext missing";
  const Case c = GetParam();
  const auto rtf = tav::test::Fixture(std::string("paginas/") + c.name + ".rtf");
  const std::vector<Line> expected = Reference(tav::test::Fixture(std::string("paginas/") + c.name + ".lo.txt"));
  ASSERT_FALSE(expected.empty());

  auto doc = ReadRtfFile(rtf);
  ASSERT_TRUE(doc.ok()) << doc.status().message();
  tav::test::TempDir dir;
  const std::string pdf = (dir / "paginas.pdf").string();
  const PageLayout layout(*doc, Pagination::kOwn);
  ASSERT_TRUE(ExportPdf(layout, pdf).ok());
  const std::vector<Line> ours = PdfLines(pdf);

  ASSERT_EQ(Pages(ours), Pages(expected));
  for (int page = 1; page <= Pages(expected); ++page) {
    auto first = [page](const std::vector<Line>& lines) {
      for (const Line& l : lines)
        if (l.page == page) return l.text;
      return std::string();
    };
    EXPECT_EQ(first(ours), first(expected)) << "first line of page " << page;
  }
  // In reading order, the n-th line of a text is matched with the n-th of
  // the same text on our side. A few lines may not match at all: a note's
  // mark in superscript is a line of its own to pdftotext on one side and
  // part of the note's line on the other.
  size_t from = 0;
  int misplaced = 0;
  size_t missing = 0;
  for (const Line& want : expected) {
    size_t i = from;
    while (i < ours.size() && ours[i].text != want.text) ++i;
    if (i == ours.size()) {
      if (++missing <= 5) std::cerr << "page " << want.page << ": no line \"" << want.text << "\"\n";
      continue;
    }
    from = i + 1;
    const Line& got = ours[i];
    if (got.page != want.page || std::abs(got.top - want.top) > c.tolerance_pt) {
      if (++misplaced <= 5)
        ADD_FAILURE() << "\"" << want.text << "\": page " << got.page << " at " << got.top << " pt; LibreOffice: page "
                      << want.page << " at " << want.top << " pt";
    }
  }
  EXPECT_EQ(misplaced, 0) << "lines out of place";
  EXPECT_LE(missing, expected.size() / 20) << "lines of LibreOffice's pages not found on ours";
}

INSTANTIATE_TEST_SUITE_P(Documentos, PaginasComoLibreOffice,
                         testing::Values(Case{"ata_lo", 4.0}, Case{"contrato_word", 3.0}, Case{"oficio_word", 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tav::render
