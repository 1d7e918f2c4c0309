// 10,000 rows of 20 KB RTF texts read into a dataset, and 1,000 of them
// edited and applied, each timed next to isql-fb running the same SELECT or
// the same UPDATE script on the same database (embedded engine both).
// Each timing includes attaching to the database, as isql's does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/dataset/dataset.h"
#include "data/fb/connection.h"
#include "data/fb/statement.h"

namespace {

namespace fs = std::filesystem;
using tav::data::Dataset;
using tav::fb::Connection;
using tav::fb::ConnectionSettings;

// Number of rows that CreateDatabase inserts, with IDs 1 to kRows. BM_DatasetRead expects exactly
// this many records from its SELECT.
constexpr int kRows = 10000;
// Both apply benchmarks rewrite the rows with IDs 1 to kEdited.
constexpr int kEdited = 1000;
// Rtf returns exactly this many bytes: kTextSize - 1 bytes of body, then the closing brace.
constexpr size_t kTextSize = 20 * 1024;

// The process id in the name keeps concurrent runs apart. main deletes the whole folder after the
// benchmarks.
fs::path Folder() { return fs::temp_directory_path() / ("tav-bench-data-" + std::to_string(::getpid())); }
std::string DbPath() { return (Folder() / "bench.fdb").string(); }

// The creator, both dataset benchmarks and RunIsql's command line all use this file and this user,
// so they work on the same data.
ConnectionSettings Settings() {
  ConnectionSettings s;
  s.database = DbPath();
  s.user = "SYSDBA";
  return s;
}

// An RTF text of about 20 KB; `seed` makes each one differ.
std::string Rtf(int seed) {
  std::string s = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\qj\\f0\\fs24 Documento " +
                  std::to_string(seed) + " ";
  const char* words[] = {"licitacao ", "contrato ", "prefeitura ", "municipio ", "decreto ", "\\b artigo\\b0  ",
                         "paragrafo \\par ", "camara ", "vereador ", "\\'e7\\'e3o "};
  // Cycles through the ten words, starting at seed % 10, so neighbouring seeds begin differently.
  // Seed 3, for example, begins with "municipio ". The last word can overshoot the size, and
  // resize cuts it back.
  for (int i = 0; s.size() < kTextSize - 1; ++i) s += words[(i + seed) % 10];
  s.resize(kTextSize - 1);
  return s + "}";
}

// The table is created before the transaction opens. All kRows inserts run through one prepared
// statement inside a single transaction, committed once.
void CreateDatabase() {
  fs::create_directories(Folder());
  Connection c;
  c.Create(Settings(), 16384);
  c.ExecuteImmediate("CREATE TABLE DOCS (ID INTEGER NOT NULL PRIMARY KEY, TXT BLOB SUB_TYPE 1)");
  tav::fb::Transaction t(c);
  tav::fb::Statement ins(c, "INSERT INTO DOCS (ID, TXT) VALUES (:ID, :TXT)");
  for (int i = 1; i <= kRows; ++i) {
    ins.SetParam("ID", i);
    ins.SetParam("TXT", Rtf(i));
    ins.Execute(&t);
  }
  t.Commit();
}

// isql output is discarded so that the timing covers the run alone. A failure is only reported,
// and the iteration still counts.
void RunIsql(const fs::path& script) {
  const std::string cmd = std::string(TAV_ISQL) + " -q -user SYSDBA " + DbPath() + " -i " + script.string() +
                          " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "isql-fb failed: %s\n", cmd.c_str());
}

// The connection is opened inside the loop, so every iteration pays for the attach, as each isql
// run does.
void BM_DatasetRead(benchmark::State& state) {
  for (auto _ : state) {
    Connection c;
    c.Open(Settings());
    Dataset ds;
    ds.SetConnection(&c);
    ds.SetCommandText("SELECT ID, TXT FROM DOCS");
    ds.Open();
    if (ds.RecordCount() != kRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(ds.Get("TXT"));
  }
}

void BM_IsqlRead(benchmark::State& state) {
  const fs::path script = Folder() / "read.sql";
  // Written once, outside the timed loop. SET BLOB ALL makes isql print the blob text, so both
  // sides fetch the contents.
  std::ofstream(script) << "SET BLOB ALL;\nSELECT ID, TXT FROM DOCS;\n";
  for (auto _ : state) RunIsql(script);
}

void BM_DatasetApply(benchmark::State& state) {
  int round = 0;
  for (auto _ : state) {
    ++round;
    Connection c;
    c.Open(Settings());
    Dataset ds;
    ds.SetConnection(&c);
    ds.SetCommandText("SELECT ID, TXT FROM DOCS WHERE ID <= :N");
    ds.SetParam("N", kEdited);
    ds.SetKeyFields("ID");
    // Open is paused so that only the edits and ApplyUpdates are timed.
    state.PauseTiming();
    ds.Open();  // reading is measured above; here only the edits and the apply
    state.ResumeTiming();
    for (ds.First(); !ds.Eof(); ds.Next()) {
      ds.Edit();
      // The seed round * kRows + ID never falls in the 1 to kRows range used at creation, and it
      // changes every round. Round 1, ID 7 gives 10007; round 2, ID 7 gives 20007.
      ds.FieldByName("TXT") = Rtf(round * kRows + static_cast<int>(ds.Get("ID").int_value()));
      ds.Post();
    }
    // A nonzero result from ApplyUpdates is treated as a failed apply.
    if (ds.ApplyUpdates(0) != 0) state.SkipWithError("apply failed");
  }
}

void BM_IsqlApply(benchmark::State& state) {
  const fs::path script = Folder() / "apply.sql";
  // Starting at 1000 keeps these seeds (1001 * kRows + id and up) away from the small round
  // numbers that BM_DatasetApply uses.
  int round = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    {
      std::ofstream out(script);
      ++round;
      for (int id = 1; id <= kEdited; ++id) {
        std::string text;
        // Single quotes are doubled for the SQL literal. Rtf's words contain \'e7, so without this
        // each UPDATE would end its string early.
        for (char ch : Rtf(round * kRows + id)) {
          text += ch;
          if (ch == '\'') text += '\'';
        }
        out << "UPDATE DOCS SET TXT = '" << text << "' WHERE ID = " << id << ";\n";
      }
      out << "COMMIT;\n";
    }
    state.ResumeTiming();
    RunIsql(script);
  }
}

BENCHMARK(BM_DatasetRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IsqlRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DatasetApply)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IsqlApply)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Runs after flag parsing and before any benchmark, even when the filter selects none.
  CreateDatabase();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code overload keeps a failed cleanup from throwing.
  fs::remove_all(Folder(), ec);
  return 0;
}
