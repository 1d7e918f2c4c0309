// The first underline after the window shows costs a dictionary load plus a
// check of the whole body; later checks hit the checker's word cache.
#include <benchmark/benchmark.h>

#include <random>

#include "spelling/dicionario.h"

namespace tav {
namespace {

// One pt_BR dictionary, as its .aff affix file and .dic word list; when these paths are missing,
// LoadSpellChecker fails and each benchmark is skipped with an error.
const std::vector<DictionaryFiles> kPtBr = {{"/usr/share/hunspell/pt_BR.aff", "/usr/share/hunspell/pt_BR.dic"}};

// About 20 pages of a decree: 8000 words, one in a hundred misspelled.
Document TwentyPages() {
  // Words are drawn with repetition, so the body holds at most as many distinct words as this
  // table and kWrong hold together.
  static const char* kWords[] = {
      "o", "prefeito", "municipal", "no", "uso", "de", "suas", "atribuições", "legais", "decreta", "artigo",
      "fica", "aprovado", "regulamento", "licitação", "processo", "contratação", "serviços", "públicos",
      "secretaria", "administração", "orçamento", "exercício", "dotação", "empenho", "fornecedor", "proposta",
      "comissão", "julgamento", "habilitação", "documentos", "publicação", "revogadas", "disposições",
      "contrário", "vigor", "data", "câmara", "vereadores", "lei", "orgânica", "município", "parágrafo",
      "único", "inciso", "alínea", "conforme", "previsto", "edital", "preço", "global", "item", "lote"};
  static const char* kWrong[] = {"licitassão", "orssamento", "munisípio", "exersício", "fornesedor"};
  // A fixed seed: every run builds the same 8000 words, so timings compare across runs.
  std::mt19937 rng(7);
  Document doc;
  // Cleared first so the body holds only the 200 generated paragraphs, whatever a default Document
  // starts with.
  doc.body.blocks.clear();
  for (int p = 0; p < 200; ++p) {
    std::string text;
    for (int w = 0; w < 40; ++w) {
      if (!text.empty()) text += ' ';
      // One rng() call decides the 1-in-100 misspelling and a second picks the word; 200
      // paragraphs of 40 words give the 8000 words.
      text += rng() % 100 == 0 ? kWrong[rng() % std::size(kWrong)] : kWords[rng() % std::size(kWords)];
    }
    Paragraph para;
    para.runs.push_back(Run::Text(text + "."));
    doc.body.blocks.push_back(para);
  }
  return doc;
}

void BM_LoadPtBr(benchmark::State& state) {
  for (auto _ : state) {
    auto checker = LoadSpellChecker(kPtBr, {});
    if (!checker.ok()) state.SkipWithError("pt_BR is not installed");
    benchmark::DoNotOptimize(checker);
  }
}
// Three iterations only, since each one loads the whole dictionary.
BENCHMARK(BM_LoadPtBr)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckTwentyPagesCold(benchmark::State& state) {
  const Document doc = TwentyPages();
  for (auto _ : state) {
    // Loading is outside the timed region, so each iteration times only the first full check of
    // the body with a fresh checker.
    state.PauseTiming();
    auto checker = LoadSpellChecker(kPtBr, {});
    if (!checker.ok()) state.SkipWithError("pt_BR is not installed");
    state.ResumeTiming();
    auto wrong = MisspelledWords(doc, [&](std::string_view w) { return checker.value()->Check(w); });
    benchmark::DoNotOptimize(wrong);
  }
}
BENCHMARK(BM_CheckTwentyPagesCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckTwentyPagesWarm(benchmark::State& state) {
  const Document doc = TwentyPages();
  auto checker = LoadSpellChecker(kPtBr, {});
  if (!checker.ok()) state.SkipWithError("pt_BR is not installed");
  const WordCheck check = [&](std::string_view w) { return checker.value()->Check(w); };
  (void)MisspelledWords(doc, check);
  // The untimed pass just above has already run every word through this checker, so the timed loop
  // measures only repeated checks.
  for (auto _ : state) {
    auto wrong = MisspelledWords(doc, check);
    benchmark::DoNotOptimize(wrong);
  }
}
// No iteration cap, unlike the two benchmarks above: the library chooses the count.
BENCHMARK(BM_CheckTwentyPagesWarm)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
