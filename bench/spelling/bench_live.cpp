// Live spelling in the editing view on the 30-page list of bench_pdf, with
// the system's pt_BR loaded: what opening the document costs before the
// window takes input (showing it and one pass of the event loop), a key
// press with its relayout and repaint, and one slice of the background
// check. Arg 0 runs the view without spelling, for comparison.
//
//   bench_live_spelling --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextCursor>

#include "documentos.h"
#include "ui/editor/ortografia_qt.h"
#include "ui/editor/vista_paginas.h"

namespace {

using namespace tav;

class NullUi : public Ui {
 public:
  MsgAnswer ShowMessage(const MessageRequest&) override { return MsgAnswer::kOk; }
  void SetProgress(const ProgressState&) override {}
  void SetDictionaryProgress(bool, const std::string&) override {}
  void ProcessPendingEvents() override { QApplication::processEvents(); }
};

struct Janela {
  NullUi ui;
  qt::VistaPaginas view;
  std::unique_ptr<qt::OrtografiaJanela> ortografia;

  explicit Janela(bool com_ortografia, benchmark::State& state) {
    view.resize(1200, 900);
    view.show();
    if (!com_ortografia) return;
    DictionarySettings s;
    s.program_folder = "/nonexistent";
    s.user_dictionary = "/nonexistent/customdic.txt";
    ortografia = std::make_unique<qt::OrtografiaJanela>(view, ui, s);
    ortografia->TimerDicionarioTimer();
    if (!ortografia->ortografia().Carregado()) state.SkipWithError("pt_BR is not installed");
  }
  // Runs the background check to its end; returns the slowest slice (ms).
  double Conclui(int* passos = nullptr) {
    double pior = 0;
    int n = 0;
    while (ortografia && ortografia->realce() && !ortografia->realce()->Concluido()) {
      QElapsedTimer t;
      t.start();
      QApplication::processEvents();
      pior = std::max(pior, t.nsecsElapsed() / 1e6);
      ++n;
    }
    QApplication::processEvents();
    if (passos) *passos = n;
    return pior;
  }
};

void BM_LiveSpelling_Open30PageList(benchmark::State& state) {
  const Document doc = bench::ListDocument(false);
  Janela j(state.range(0) != 0, state);
  double pior = 0;
  int passos = 0;
  for (auto _ : state) {
    j.view.Mostra(&doc);
    QApplication::processEvents();
    state.PauseTiming();
    pior = std::max(pior, j.Conclui(&passos));
    state.ResumeTiming();
  }
  state.counters["slowest_slice_ms"] = pior;
  state.counters["slices"] = passos;
}
BENCHMARK(BM_LiveSpelling_Open30PageList)
    ->ArgName("spelling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_LiveSpelling_KeyPress30PageList(benchmark::State& state) {
  const Document doc = bench::ListDocument(false);
  Janela j(state.range(0) != 0, state);
  j.view.Mostra(&doc);
  j.Conclui();
  j.view.Foca();
  QTextCursor c = j.view.cursor();
  c.setPosition(1);  // inside the title, so the typed text never wraps
  j.view.SetCursor(c);
  QApplication::processEvents();
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(j.view.viewport(), &press);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_LiveSpelling_KeyPress30PageList)
    ->ArgName("spelling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Live spelling's own share of a key press: the edited block (the list's
// longest paragraph) cut into words and checked, as the live check does it.
void BM_LiveSpelling_EditedBlockWork(benchmark::State& state) {
  const Document doc = bench::ListDocument(false);
  Janela j(true, state);
  j.view.Mostra(&doc);
  j.Conclui();
  const QString texto = j.view.corpo().findBlockByNumber(1).text();
  const WordCheck check = j.ortografia->ortografia().Check();
  for (auto _ : state) {
    int erradas = 0;
    for (const qt::PalavraBloco& w : qt::PalavrasDoTexto(texto)) erradas += !IsRightWord(w.palavra, w.ponto, check);
    benchmark::DoNotOptimize(erradas);
  }
  state.counters["chars"] = texto.size();
}
BENCHMARK(BM_LiveSpelling_EditedBlockWork)->Unit(benchmark::kMicrosecond);

// Ignorar Todas in the check dialog's way: only the underlined blocks.
void BM_LiveSpelling_IgnoreAll30PageList(benchmark::State& state) {
  const Document doc = bench::ListDocument(false);
  Janela j(true, state);
  j.view.Mostra(&doc);
  j.Conclui();
  int n = 0;
  for (auto _ : state) {
    j.ortografia->ortografia().LiveSpellIgnoreAll("palavra" + std::to_string(n++));
    j.ortografia->realce()->RechecaSublinhados();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_LiveSpelling_IgnoreAll30PageList)->Unit(benchmark::kMillisecond)->UseRealTime();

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
