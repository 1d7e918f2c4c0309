// impLicEnc and impSituacaoItens on a generated auction: N items, 30
// bidders with a written proposal for every item, 5 bidding rounds in which
// every bidder bids on every item (the last round closes with a final bid),
// on the embedded engine. The databases are built once per item count
// under $TMPDIR and reused, with fresh index statistics.
//
//   bench_procurement [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "data/fb/connection.h"
#include "data/fb/statement.h"
#include "data/module/dm_editor.h"
#include "leilao_gerado.h"
#include "procurement/data/lic_doc.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Both constants go into the generated data, but the cached file name carries only the item count.
// After changing them, delete the tav_bench_proc_* files.
constexpr int kBidders = 30;
constexpr int kRounds = 5;

// Answers every message with OK and ignores progress, so nothing waits on a user.
class SilentUi : public Ui {
 public:
  MsgAnswer ShowMessage(const MessageRequest&) override { return MsgAnswer::kOk; }
  void SetProgress(const ProgressState&) override {}
  void SetDictionaryProgress(bool, const std::string&) override {}
  void ProcessPendingEvents() override {}
};

// Statements of a script: split at ";" outside quotes and comments.
std::vector<std::string> Statements(const std::string& script) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    // The quoted text is copied whole, delimiters included, so a ';' inside quotes does not split
    // a statement.
    if (c == '\'' || c == '"') {
      const size_t end = script.find(c, i + 1);
      cur.append(script, i, end - i + 1);
      i = end;
    } else if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
      i = script.find('\n', i);
    } else if (c == '/' && i + 1 < script.size() && script[i + 1] == '*') {
      i = script.find("*/", i) + 1;
    } else if (c == ';') {
      // Statements made only of whitespace are dropped.
      if (cur.find_first_not_of(" \r\n\t") != std::string::npos) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

fb::ConnectionSettings Embedded(const fs::path& path) {
  fb::ConnectionSettings s;
  s.database = path.string();
  return s;
}

// Built once per item count and reused while the file exists.
fs::path Database(int items) {
  const fs::path path = fs::temp_directory_path() / ("tav_bench_proc_" + std::to_string(items) + ".fdb");
  if (fs::exists(path)) return path;
  // The build happens under a pid-suffixed name and is renamed only when complete. An interrupted
  // build therefore never leaves a file that the exists check would accept.
  const fs::path partial = path.string() + "." + std::to_string(::getpid());
  fs::remove(partial);
  fb::Connection c;
  c.Create(Embedded(partial));
  std::ifstream f(fs::path(TAV_SCHEMA_DIR) / "management.sql");
  std::stringstream script;
  script << f.rdbuf();
  for (const std::string& s : Statements(script.str())) {
    // Statements never returns a blank statement, so find_first_not_of cannot return npos here.
    // The trimmed copy is used only for the COMMIT test; the statement itself runs untrimmed.
    const std::string u = s.substr(s.find_first_not_of(" \r\n\t"));
    if (u.rfind("COMMIT", 0) != 0) c.ExecuteImmediate(s);
  }
  c.ExecuteImmediate("INSERT INTO PARAMCOPRAS (ID, AGRUPACAO) VALUES (1, '0')");
  bench::LeilaoGerado l;
  l.itens = items;
  l.proponentes = kBidders;
  l.rodadas = kRounds;
  bench::InsereLeilao(c, l);
  // Index statistics are refreshed after the bulk insert.
  bench::AtualizaEstatisticas(c);
  c.Close();
  fs::rename(partial, path);
  return path;
}

// One editor data module per database, as the editor keeps one.
TdmEditor& Editor(int items) {
  // ui is declared before the map, so it is destroyed after every editor that holds it.
  static SilentUi ui;
  static std::map<int, std::unique_ptr<TdmEditor>> editors;
  // On first use for a count, operator[] inserts a null pointer, which the check below fills.
  auto& e = editors[items];
  if (!e) {
    e = std::make_unique<TdmEditor>(ui, ConnectionRequest{{fs::temp_directory_path()}, "KORV_COMPRAS", "", ""});
    e->ConexaoAtual().Open(Embedded(Database(items)));
  }
  return *e;
}

// The editor's connection stays open across iterations, so no attach is timed. Each iteration
// times one TdmLicDoc and its query.
void BM_impLicEnc(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  TdmEditor& editor = Editor(items);
  SilentUi ui;
  for (auto _ : state) {
    TdmLicDoc m(editor, ui, LicDocContexto{false, "", "1"});
    m.impLicEnc("000001/26", "1", "", "POR_ITEM", true);
    // One row per item is expected.
    if (m.cdsLicEnc.RecordCount() != items) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(m.cdsLicEnc.Get("VATOF"));
  }
  // Together with Complexity() below, this fits the growth of the time over 250 to 2000 items.
  state.SetComplexityN(items);
}

void BM_impSituacaoItens(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  TdmEditor& editor = Editor(items);
  SilentUi ui;
  for (auto _ : state) {
    TdmLicDoc m(editor, ui, LicDocContexto{false, "", "1"});
    m.impSituacaoItens("000001/26", "1", "T");
    if (m.cdsItemSit.RecordCount() != items) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(m.cdsItemSit.Get("VAMENOR"));
  }
  state.SetComplexityN(items);
}

BENCHMARK(BM_impLicEnc)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_impSituacaoItens)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tav

BENCHMARK_MAIN();
