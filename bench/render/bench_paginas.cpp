// Our own pages (PagedLayout) under editing: one key press, Enter,
// Backspace joining paragraphs and a pasted paragraph, in the body on page
// 1 and inside a table cell, on a document of about 300 pages with ruled
// tables and on a 3-page one (targets: at most 10 ms, and at most 1.5 times
// the 3-page cost); and laying out plus painting the first page of the
// 300-page document (target: at most 300 ms). A 1 MB and a 10 MB word.
//
//   bench_paginas --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <memory>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "documentos.h"
#include "render/page_layout.h"
#include "render/paged_layout.h"
#include "render/story_converter.h"

namespace {

using namespace tav;

// Sections of a heading, text and a ruled table of 12 rows, some 0.6 of a
// page each.
Document Sections(int sections) {
  Document doc;
  const int bold = doc.styles.FindOrAddTextStyle(TextStyle{.size_pt = 12, .bold = true});
  const int justify = doc.styles.FindOrAddParaStyle(ParaStyle{.alignment = Alignment::kJustify, .space_after = 120});
  const int heading = doc.styles.FindOrAddParaStyle(ParaStyle{.space_before = 240, .keep_with_next = true});
  doc.body.blocks.clear();
  for (int s = 0; s < sections; ++s) {
    doc.body.blocks.push_back(bench::Para("Seção " + std::to_string(s + 1), bold, heading));
    for (int i = 0; i < 6; ++i) doc.body.blocks.push_back(bench::Para(bench::kLorem, 0, justify));
    Table t;
    for (int r = 0; r < 12; ++r) {
      Row row;
      row.header = r == 0;
      for (int c = 0; c < 4; ++c) {
        Cell cell;
        cell.width = PreferredWidth::Pixels(c == 1 ? 300 : 90);
        cell.content.blocks = {bench::Para(r == 0 ? "Coluna" : "Item " + std::to_string(r) + "." + std::to_string(c))};
        row.cells.push_back(std::move(cell));
      }
      t.rows.push_back(std::move(row));
    }
    t.cell_border = Border{BorderStyle::kSingle, 1};
    t.cell_padding_h = 2;
    doc.body.blocks.push_back(std::move(t));
  }
  return doc;
}

// A document filled into a QTextDocument that our pages lay out (all of
// it, or only what is asked for).
struct Laid {
  explicit Laid(const Document& model, bool whole = true) {
    Document sheet;  // the page set-up alone: where the text goes
    sheet.page = model.page;
    const render::PageLayout pages(sheet, render::Pagination::kOwn);
    doc.setDocumentMargin(0);
    doc.setUseDesignMetrics(true);
    doc.setUndoRedoEnabled(false);
    const double k = pages.device_scale();
    layout = new render::PagedLayout(
        &doc, render::PageGeometry{pages.body_rect().width() * k, pages.body_rect().height() * k, pages.body_top(),
                                   pages.body().pageSize().height()});
    layout->setPaintDevice(render::FineLayoutDevice());
    doc.setDocumentLayout(layout);
    layout->SetFilling(true);
    render::FillTextDocument(doc, model.styles, model.body, k);
    layout->SetFilling(false);
    if (whole) layout->page_count();
  }
  QTextCursor InBody() {
    QTextCursor c(&doc);
    c.setPosition(doc.firstBlock().next().position() + 10);
    return c;
  }
  QTextCursor InCell() {
    for (QTextFrame* f : doc.rootFrame()->childFrames()) {
      if (auto* t = qobject_cast<QTextTable*>(f)) return t->cellAt(2, 1).firstCursorPosition();
    }
    return InBody();
  }
  QTextDocument doc;
  render::PagedLayout* layout = nullptr;
};

enum Edit { kKey, kEnter, kBackspace, kPaste };

void Editing(benchmark::State& state, Edit edit, bool in_cell) {
  Laid laid(Sections(static_cast<int>(state.range(0))));
  QTextCursor c = in_cell ? laid.InCell() : laid.InBody();
  for (auto _ : state) {
    switch (edit) {
      case kKey: c.insertText(QStringLiteral("x")); break;
      case kEnter: c.insertBlock(); break;
      case kBackspace:
        state.PauseTiming();
        c.insertBlock();
        laid.layout->page_count();
        state.ResumeTiming();
        c.deletePreviousChar();
        break;
      case kPaste: c.insertText(QString::fromUtf8(bench::kLorem)); break;
    }
    benchmark::DoNotOptimize(laid.layout->page_count());
  }
  state.counters["pages"] = laid.layout->page_count();
}

void BM_Key_Body(benchmark::State& s) { Editing(s, kKey, false); }
void BM_Key_Cell(benchmark::State& s) { Editing(s, kKey, true); }
void BM_Enter_Body(benchmark::State& s) { Editing(s, kEnter, false); }
void BM_Backspace_Body(benchmark::State& s) { Editing(s, kBackspace, false); }
void BM_Paste_Body(benchmark::State& s) { Editing(s, kPaste, false); }
// 2 sections: 3 pages; 500 sections: about 300.
BENCHMARK(BM_Key_Body)->ArgName("sections")->Arg(2)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Key_Cell)->ArgName("sections")->Arg(2)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Enter_Body)->ArgName("sections")->Arg(2)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Backspace_Body)->ArgName("sections")->Arg(2)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Paste_Body)->ArgName("sections")->Arg(2)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the text to its first page painted: the pages after it wait.
void BM_FirstPage_300Pages(benchmark::State& state) {
  const Document model = Sections(500);
  int pages = 0;
  for (auto _ : state) {
    auto laid = std::make_unique<Laid>(model, false);
    QImage image(800, 1100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(1 / 4.5, 1 / 4.5);
    laid->layout->PaintPage(painter, 0);
    state.PauseTiming();
    pages = laid->layout->page_count();
    laid.reset();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_FirstPage_300Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text alone going into the document, laid out nowhere: the floor under
// the figure above.
void BM_Fill_300Pages(benchmark::State& state) {
  const Document model = Sections(500);
  for (auto _ : state) {
    auto laid = std::make_unique<Laid>(model, false);
    state.PauseTiming();
    laid.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Fill_300Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongWord(benchmark::State& state) {
  Document model;
  model.body.blocks = {bench::Para(std::string(static_cast<size_t>(state.range(0)) << 20, 'x'))};
  for (auto _ : state) {
    Laid laid(model);
    benchmark::DoNotOptimize(laid.layout->page_count());
  }
}
BENCHMARK(BM_LongWord)->ArgName("MB")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
