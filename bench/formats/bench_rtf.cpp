// RTF read and write throughput on a generated 10 MB document of paragraphs
// and procurement-style tables, and the size of the model against the RTF.
//
//   bench_rtf --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "doc/document.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"

// Live heap bytes, counted by the global allocation functions below.
namespace {
std::atomic<long long> g_live{0};
constexpr size_t kHeader = alignof(std::max_align_t);
}  // namespace

void* operator new(size_t n) {
  void* p = std::malloc(n + kHeader);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  g_live.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
  return static_cast<char*>(p) + kHeader;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - kHeader;
  g_live.fetch_sub(static_cast<long long>(*reinterpret_cast<size_t*>(base)), std::memory_order_relaxed);
  std::free(base);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void* operator new[](size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

using tav::Document;

// About `target` bytes of RTF: an act with headings, body paragraphs in a few
// styles, and every few paragraphs a grid of bids with a grey heading row.
Document MakeDocument(size_t target) {
  Document d;
  tav::TextStyle bold;
  bold.bold = true;
  const int b = d.styles.FindOrAddTextStyle(bold);
  tav::TextStyle small;
  small.size_pt = 7;
  const int s = d.styles.FindOrAddTextStyle(small);
  d.body.blocks.clear();
  // One unit: four paragraphs and a 12 x 6 table.
  std::vector<tav::Block> unit;
  for (int i = 0; i < 4; ++i) {
    tav::Paragraph p;
    p.style = i == 0 ? 1 : 0;
    p.runs.push_back(tav::Run::Text("Art. 12 ", b));
    p.runs.push_back(tav::Run::Text(
        "Fica homologado o resultado do pregão presencial nº {{NRO PROC. LICITATORIO}}, adjudicando-se o "
        "objeto ao licitante vencedor, conforme ata da sessão pública e parecer da comissão.", 0));
    unit.emplace_back(std::move(p));
  }
  tav::Table t;
  t.cell_padding_h = 1;
  t.cell_spacing_h = 1;
  for (int r = 0; r < 12; ++r) {
    tav::Row row;
    for (int c = 0; c < 6; ++c) {
      tav::Cell cell;
      cell.width = tav::PreferredWidth::Pixels(40 + 20 * c);
      if (r == 0) cell.background = tav::Color::Grey();
      cell.content.blocks[0].paragraph().style = c >= 4 ? 2 : 0;
      std::string text = "Fornecedor";
      if (r > 0) {
        text = "Item ";
        text += std::to_string(r * 10 + c);
        text += " 1.234,50";
      }
      cell.content.blocks[0].paragraph().runs.push_back(tav::Run::Text(std::move(text), s));
      row.cells.push_back(std::move(cell));
    }
    t.rows.push_back(std::move(row));
  }
  unit.emplace_back(std::move(t));
  d.body.blocks = unit;
  const size_t unit_bytes = tav::WriteRtf(d).size();
  while (d.body.blocks.size() / unit.size() * unit_bytes < target) {
    d.body.blocks.insert(d.body.blocks.end(), unit.begin(), unit.end());
  }
  return d;
}

const std::string& TenMegabytes() {
  static const std::string rtf = tav::WriteRtf(MakeDocument(10u << 20));
  return rtf;
}

void BM_ReadRtf(benchmark::State& state) {
  const std::string& rtf = TenMegabytes();
  for (auto _ : state) {
    tav::Result<Document> doc = tav::ReadRtf(rtf);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State& state) {
  const tav::Result<Document> doc = tav::ReadRtf(TenMegabytes());
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = tav::WriteRtf(*doc);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

// Heap the model holds after reading, against the RTF it came from.
void BM_ModelMemory(benchmark::State& state) {
  const std::string& rtf = TenMegabytes();
  long long model = 0;
  for (auto _ : state) {
    const long long before = g_live.load();
    tav::Result<Document> doc = tav::ReadRtf(rtf);
    model = g_live.load() - before;
    benchmark::DoNotOptimize(doc);
  }
  state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
  state.counters["model_bytes"] = static_cast<double>(model);
  state.counters["model_per_rtf"] = static_cast<double>(model) / static_cast<double>(rtf.size());
}
BENCHMARK(BM_ModelMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
