// The editing view on a long document: showing it, and typing into it (one
// key press at the start of the body, the view's relayout and repaint
// included). The 30-page list of bench_pdf, borderless and ruled.
//
//   bench_vista --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>

#include "documentos.h"
#include "ui/editor/vista_paginas.h"

namespace {

using namespace tav;

void BM_View_Show30PageList(benchmark::State& state) {
  const Document doc = bench::ListDocument(state.range(0) != 0);
  qt::VistaPaginas view;
  view.resize(1200, 900);
  for (auto _ : state) {
    view.Mostra(&doc);
    QApplication::processEvents();
  }
  state.counters["pages"] = view.Paginas();
}
BENCHMARK(BM_View_Show30PageList)->ArgName("grid")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_View_TypeKey30PageList(benchmark::State& state) {
  const Document doc = bench::ListDocument(state.range(0) != 0);
  qt::VistaPaginas view;
  view.resize(1200, 900);
  view.Mostra(&doc);
  view.show();
  view.Foca();
  QTextCursor c = view.cursor();
  c.setPosition(1);  // inside the title, so the typed text never wraps
  view.SetCursor(c);
  QApplication::processEvents();
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(view.viewport(), &press);
    QApplication::processEvents();
  }
  state.counters["pages"] = view.Paginas();
}
BENCHMARK(BM_View_TypeKey30PageList)->ArgName("grid")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
