// 250 SubstituiTexto calls on a generated 300-page document: 300 x 40
// paragraphs of about 90 characters in three text styles, one placeholder in
// every tenth paragraph (each of 250 names about five times), a small table
// with placeholders in its cells every 100 paragraphs, and 50 of the 250
// names absent, as many catalogue fields are. Target: under 50 ms for all.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "doc/edit.h"
#include "doc/placeholders.h"

namespace tav {
namespace {

constexpr int kPages = 300;
constexpr int kParagraphsPerPage = 40;
constexpr int kNames = 250;
constexpr int kPresentNames = 200;

std::string Name(int k) { return "{{CAMPO " + std::to_string(k) + "}}"; }

Document MakeDocument() {
  Document doc;
  TextStyle bold;
  bold.bold = true;
  TextStyle big;
  big.size_pt = 12;
  const int s_bold = doc.styles.FindOrAddTextStyle(bold);
  const int s_big = doc.styles.FindOrAddTextStyle(big);
  doc.body.blocks.clear();
  const std::string filler =
      "Considerando o disposto na legislação municipal vigente e o que consta do processo, ";
  int next_name = 0;
  for (int i = 0; i < kPages * kParagraphsPerPage; ++i) {
    Paragraph p;
    p.style = i % 7 == 0 ? 1 : 0;
    p.runs.push_back(Run::Text(filler, 0));
    if (i % 10 == 0) {
      p.runs.push_back(Run::Text(Name(next_name++ % kPresentNames), s_bold));
      p.runs.push_back(Run::Text(" fica aprovado.", 0));
    } else {
      p.runs.push_back(Run::Text("decreta ", s_big));
    }
    doc.body.blocks.emplace_back(std::move(p));
    if (i % 100 == 99) {
      Table t;
      t.rows.resize(5);
      for (int r = 0; r < 5; ++r) {
        t.rows[r].cells.resize(4);
        for (int c = 0; c < 4; ++c) {
          const std::string text = r == 0 ? "Coluna " + std::to_string(c)
                                          : (c == 3 ? Name((r * 37 + i) % kPresentNames) : "1.234,50");
          t.rows[r].cells[c].content.blocks[0].paragraph().runs.push_back(Run::Text(text, 0));
        }
      }
      doc.body.blocks.emplace_back(std::move(t));
    }
  }
  return doc;
}

void BM_SubstituiTexto250(benchmark::State& state) {
  const Document original = MakeDocument();
  std::vector<std::string> values;
  for (int k = 0; k < kNames; ++k) {
    // Some values span paragraphs, as the author lists do.
    values.push_back(k % 25 == 0 ? "Primeira linha\r\nSegunda linha" : "Valor do campo " + std::to_string(k));
  }
  int replaced = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Document doc = original;
    state.ResumeTiming();
    DocCursor editor(doc);
    replaced = 0;
    for (int k = 0; k < kNames; ++k) replaced += SubstituiTexto(editor, Name(k), values[k]) ? 1 : 0;
    benchmark::DoNotOptimize(doc);
  }
  state.counters["names_replaced"] = replaced;
}
BENCHMARK(BM_SubstituiTexto250)->Unit(benchmark::kMillisecond);

// One call that finds nothing: the cost of a full search of the body.
void BM_SubstituiTextoAbsent(benchmark::State& state) {
  Document doc = MakeDocument();
  DocCursor editor(doc);
  for (auto _ : state) benchmark::DoNotOptimize(SubstituiTexto(editor, "{{NAO EXISTE}}", "x"));
}
BENCHMARK(BM_SubstituiTextoAbsent)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tav
