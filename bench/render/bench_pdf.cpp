// PDF export, whole process from RTF file to PDF file: a 30-page document
// with a 1,000-row procurement-style table, and twenty two-page letters in
// one process. The stages of the big one are timed apart as well.
//
//   bench_pdf --benchmark_counters_tabular=true
//   bench_pdf --write-inputs DIR   writes the same RTF files for comparisons
//                                  (DIR/lista.rtf, DIR/cartas/carta_NN.rtf; and
//                                  for looking at rules: DIR/lista_grade.rtf,
//                                  DIR/grade_cortada.rtf)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "doc/document.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "render/export.h"
#include "documentos.h"

namespace fs = std::filesystem;

namespace {

using namespace tav;
using bench::kLorem;
using bench::ListDocument;
using bench::Para;

// A bordered grid whose rows run over page ends: cells of several lines
// and of two paragraphs, a grey row now and then, thicker rules around
// some cells.
Document CutGridDocument() {
  // The heading paragraph comes first, so the grid starts below it and its rows meet the page ends
  // at shifted places.
  Document doc;
  doc.body.blocks = {Para("Grade cortada pelas páginas")};
  Table t;
  for (int r = 0; r < 60; ++r) {
    Row row;
    for (int c = 0; c < 3; ++c) {
      Cell cell;
      cell.width = PreferredWidth::Pixels(c == 1 ? 320 : 120);
      std::string text = "Linha " + std::to_string(r) + " coluna " + std::to_string(c);
      // The middle column gets r % 7 extra 60-character pieces of text, so row heights cycle: row
      // 6 is the tallest, and rows 0 and 7 have none.
      if (c == 1)
        for (int k = 0; k < r % 7; ++k) text += " " + std::string(kLorem).substr(0, 60);
      cell.content.blocks = {Para(text)};
      // Every fifth row's last cell has two paragraphs.
      if (c == 2 && r % 5 == 0) cell.content.blocks.push_back(Para("segundo parágrafo"));
      // Rows 0, 4, 8, … are grey.
      if (r % 4 == 0) cell.background = Color::Grey();
      // Rows 0, 9, 18, … frame their middle cell in red rules 3 wide on all four sides, set per
      // cell beside the table's thin cell_border.
      if (r % 9 == 0 && c == 1) {
        const Border thick{BorderStyle::kSingle, 3, Color{200, 0, 0}};
        cell.borders = CellBorders{thick, thick, thick, thick};
      }
      row.cells.push_back(std::move(cell));
    }
    t.rows.push_back(std::move(row));
  }
  t.cell_padding_h = 4;
  t.cell_padding_v = 2;
  t.cell_border = Border{BorderStyle::kSingle, 1};
  doc.body.blocks.push_back(std::move(t));
  doc.body.blocks.push_back(Para("fim"));
  return doc;
}

// The number n goes into the heading and the addressee, so each of the twenty files differs. The
// 22 justified paragraphs make it run to about two pages.
Document Letter(int n) {
  Document doc;
  const int bold = doc.styles.FindOrAddTextStyle(TextStyle{.size_pt = 12, .bold = true});
  const int justify = doc.styles.FindOrAddParaStyle(ParaStyle{.alignment = Alignment::kJustify, .first_indent = 709, .space_after = 120});
  doc.header.blocks = {Para("CÂMARA MUNICIPAL DE EXEMPLO", bold, 1)};
  doc.footer.blocks = {Para("Rua das Flores, 100", 0, 1)};
  doc.body.blocks = {Para("Ofício nº " + std::to_string(n) + "/2026", bold), Para("Exemplo, 12 de março de 2026.", 0, 2),
                     Para("Ao Senhor Contribuinte número " + std::to_string(n))};
  for (int i = 0; i < 22; ++i) doc.body.blocks.push_back(Para(kLorem, 0, justify));
  Paragraph p = Para("Atenciosamente,");
  doc.body.blocks.push_back(p);
  doc.body.blocks.push_back(Para("Presidente da Câmara", bold, 1));
  return doc;
}

fs::path InputDir() {
  // The static initializer creates the directory once per process, and every benchmark shares it.
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / "tav_bench_pdf";
    fs::create_directories(d / "cartas");
    return d;
  }();
  return dir;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The temporary stream truncates the file and is closed at the end of the statement.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Writes the list, the ruled list, the cut grid and twenty letters, carta_01.rtf to carta_20.rtf.
void WriteInputs(const fs::path& dir) {
  fs::create_directories(dir / "cartas");
  WriteFile(dir / "lista.rtf", WriteRtf(ListDocument()));
  WriteFile(dir / "lista_grade.rtf", WriteRtf(ListDocument(true)));
  WriteFile(dir / "grade_cortada.rtf", WriteRtf(CutGridDocument()));
  for (int i = 1; i <= 20; ++i) {
    char name[32];
    // Zero padding gives the names that BM_TwentyLetters builds and checks for.
    std::snprintf(name, sizeof name, "carta_%02d.rtf", i);
    WriteFile(dir / "cartas" / name, WriteRtf(Letter(i)));
  }
}

// RTF file in, PDF file out; returns the page count.
int Convert(const fs::path& rtf, const fs::path& pdf) {
  // Returns -1 if the RTF cannot be read or the export fails, so callers can tell failure from a
  // page count.
  Result<Document> doc = ReadRtf(ReadFile(rtf));
  if (!doc.ok()) return -1;
  const render::PageLayout layout(*doc);
  render::PdfOptions options;
  options.numbering.numero_pagina = "2";
  if (!render::ExportPdf(layout, pdf.string(), options).ok()) return -1;
  return layout.page_count();
}

void BM_PdfFromRtf_30PageList(benchmark::State& state) {
  const fs::path in = InputDir() / "lista.rtf";
  // Inputs are generated only when missing, so files already written by --write-inputs are used as
  // they are.
  if (!fs::exists(in)) WriteInputs(InputDir());
  int pages = 0;
  // Each iteration overwrites the same PDF; pages keeps the last count.
  for (auto _ : state) pages = Convert(in, InputDir() / "lista.pdf");
  state.counters["pages"] = pages;
  // Checked after the loop, so a failing conversion still runs every iteration before being
  // reported.
  if (pages < 0) state.SkipWithError("conversion failed");
}
BENCHMARK(BM_PdfFromRtf_30PageList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TwentyLetters(benchmark::State& state) {
  // The last letter being present is taken to mean all the inputs exist.
  if (!fs::exists(InputDir() / "cartas" / "carta_20.rtf")) WriteInputs(InputDir());
  int pages = 0;
  for (auto _ : state) {
    // Reset per iteration, so the counter is the sum over one pass of the twenty letters. A failed
    // letter adds -1 to it.
    pages = 0;
    for (int i = 1; i <= 20; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "carta_%02d", i);
      const fs::path base = InputDir() / "cartas" / name;
      pages += Convert(base.string() + ".rtf", base.string() + ".pdf");
    }
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_TwentyLetters)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stages of the big document apart: reading, laying out, painting.
void BM_Stage_ReadRtf(benchmark::State& state) {
  // The RTF is made once outside the timed loop, so only parsing is measured.
  const std::string rtf = WriteRtf(ListDocument());
  for (auto _ : state) benchmark::DoNotOptimize(ReadRtf(rtf));
  state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
}
BENCHMARK(BM_Stage_ReadRtf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Stage_Layout(benchmark::State& state) {
  const Document doc = ListDocument();
  int pages = 0;
  // Each iteration builds and destroys a PageLayout, and both are timed.
  for (auto _ : state) pages = render::PageLayout(doc).page_count();
  state.counters["pages"] = pages;
}
BENCHMARK(BM_Stage_Layout)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same document with a bordered grid, laid out and painted: borders
// take Qt's slower way for tables.
void BM_LayoutAndPdf_GridList(benchmark::State& state) {
  // Laying out and exporting are both inside the timed loop, unlike BM_Stage_PaintPdf.
  const Document doc = ListDocument(true);
  const std::string out = (InputDir() / "lista_grade.pdf").string();
  int pages = 0;
  for (auto _ : state) {
    const render::PageLayout layout(doc);
    pages = layout.page_count();
    benchmark::DoNotOptimize(render::ExportPdf(layout, out).ok());
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_LayoutAndPdf_GridList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Stage_PaintPdf(benchmark::State& state) {
  // The layout is built once, so only the PDF painting is timed, overwriting the same file each
  // time.
  const render::PageLayout layout(ListDocument());
  const std::string out = (InputDir() / "lista_stage.pdf").string();
  for (auto _ : state) benchmark::DoNotOptimize(render::ExportPdf(layout, out).ok());
}
BENCHMARK(BM_Stage_PaintPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees only the program name, so it neither reads nor removes the benchmark flags.
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  // Handled before benchmark::Initialize, so this flag never reaches the library, which would
  // report it as unrecognized. Only the exact two-argument form is accepted.
  if (argc == 3 && std::string(argv[1]) == "--write-inputs") {
    WriteInputs(argv[2]);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
