/*
 * Builds the classification part of the closing minutes from the procurement data module, as two
 * tables and as running text. Each public function runs inside ComModulo, loads one list and works
 * on that list's current record. GerarClassificacaoTodosProponentes writes two rows per winning
 * bid and one per other bid. GerarResumoClassificacao walks its list twice: once to size the
 * table, once to fill it. The text writers are chosen in Descritivo by judgement: by lot, global,
 * or by item. All of them find a new bidder by comparing each row's CODIF with the row before, so
 * they rely on each bidder's rows being consecutive.
 */
#include "procurement/sections/resumos/resumo_classificacao.h"

#include <optional>
#include <vector>

#include "common/ci_string.h"
#include "doc/table_builder.h"
#include "text/number_mask.h"
#include "text/text_helpers.h"

namespace tav::secoes {

namespace {

using text::kMascara2a4Decimais;
using text::kMascara2a5Decimais;
using text::kMascaraAte2Decimais;
using text::kMascaraMilharAte5Decimais;
using text::kMascaraMoeda;
using text::kMascaraMoedaCurta;

// --------------------------------------------------------- every bidder

const std::vector<double> kLarguraTodos = {15, 195, 40, 30, 40, 40};

// Writes a winning bid as two rows, first the item row and then the winner row with name,
// "Vencedor", unit value and total. A row with a lot shows "Lote: " with the lot and its DESCR
// instead of the item's DISC1.
void LinhaVencedor(Table& t, const data::Dataset& ds, int estilo) {
  IncluirLinha(t, 6, false);
  const std::string descricao =
      Nulo(ds, "LOTELIC") ? Texto(ds, "DISC1") : "Lote: " + Texto(ds, "LOTELIC") + " " + Texto(ds, "DESCR");
  const double quantidade = Numero(ds, "QUAN1");
  std::vector<Celula> item = {Centro(Texto(ds, "ITEMP")), {descricao}, {Texto(ds, "UNID1")}};
  // Without a quantity the cell keeps only its first empty line.
  if (quantidade > 0) item.push_back(Direita(Formata(kMascaraMilharAte5Decimais, quantidade)));
  EscreveLinha(t, t.rows.size() - 1, item, estilo);

  IncluirLinha(t, 6, true);
  const double valor = Numero(ds, "VALOR");
  // The total is quantity times unit value, rounded to 5 decimals: 3 × 2.5 gives 7.5. With no
  // positive quantity, the unit value itself stands as the total.
  const double total = quantidade <= 0 ? text::Arredonda(valor, 5) : text::Arredonda(quantidade * valor, 5);
  EscreveLinha(t, t.rows.size() - 1,
          {{""}, {Texto(ds, "NOME")}, {"Vencedor"}, {""}, Direita(Formata(kMascara2a5Decimais, valor)),
           Direita(text::FormatNumber(kMascaraMoeda, total))},
          estilo);
}

// A losing bid takes one row: its name, the rank passed in followed by "º", and its unit value.
// The total cell stays empty.
void LinhaProponente(Table& t, const data::Dataset& ds, int classificacao, int estilo) {
  IncluirLinha(t, 6, true);
  EscreveLinha(t, t.rows.size() - 1,
          {{""}, {Texto(ds, "NOME")}, {std::to_string(classificacao) + "º"}, {""},
           Direita(Formata(kMascara2a5Decimais, Numero(ds, "VALOR"))), {""}},
          estilo);
}

// --------------------------------------------------------- summary per bidder

const std::vector<double> kLarguraResumo = {40, 200, 30, 40, 50};

// Builds a total row of the summary table: label, quantity and total, each formatted with 2 as
// Formata's extra argument. The lot and discount cells stay empty.
std::vector<Celula> LinhaTotal(std::string_view rotulo, double qtd, double total) {
  return {{""}, {std::string(rotulo)}, Direita(Formata(kMascaraMilharAte5Decimais, qtd, 2)), {""},
          Direita(Formata(kMascaraMoeda, total, 2))};
}

// --------------------------------------------------------- descriptive text

// Keeps only `codif`'s rows, on top of the loader's own filter.
void FiltraFornecedor(data::Dataset& ds, std::string_view codif) {
  // A blank code leaves the dataset and its filter untouched.
  if (TrimView(codif).empty()) return;
  int64_t n = 0;
  // Pasted into a filter text: only a number may go there.
  if (!fb::ParseInteger(TrimView(codif), &n))
    throw LicDocError("O fornecedor \"" + std::string(codif) + "\" não é um número.");
  const std::string cond = "(CODIF = " + std::to_string(n) + ")";
  // An active, non-empty filter is kept and the supplier condition is ANDed to it. Otherwise the
  // condition becomes the whole filter; for example, codif " 12 " gives "(CODIF = 12)".
  ds.SetFilter(ds.Filtered() && !ds.FilterText().empty() ? ds.FilterText() + " AND " + cond : cond);
  ds.SetFiltered(true);
  // Moves back to the first row so callers walk the filtered set from its start.
  ds.First();
}

std::string Valor(double v) { return Formata(kMascaraMoeda, v, 2); }
std::string Total(double v) { return Formata(kMascaraMoedaCurta, v, 2); }
std::string Percentual(const data::Dataset& ds) { return Formata(kMascaraAte2Decimais, Numero(ds, "PERCF"), 2); }
// The words are built from the value rounded to 2 decimals, so they agree with the printed amount.
std::string ValorComExtenso(double v) { return Valor(v) + " (" + Extenso(text::Arredonda(v, 2)) + ")"; }

// How lots or items of a bidder are named in the running text.
struct Unidade {
  std::string_view nome;   // "lote", "item"
  std::string_view campo;  // LOTELIC, ITEMP
  std::string_view fim;    // after the amount in words of the process total
};
// The ending is written right after the amount in words of the process total in FinalGlobal; the
// item form adds a trailing space after ").".
constexpr Unidade kLote{"lote", "LOTELIC", ")."};
constexpr Unidade kItem{"item", "ITEMP", "). "};

// Appends, for each row of cdsOcorrencia (bidder rows too), " O <unidade> "
// + the value of `campo` + " foi " + its situation.
void Ocorrencias(TdmLicDoc& m, std::string& b, std::string_view unidade, std::string_view campo) {
  data::Dataset& oc = m.cdsOcorrencia;
  // An occurrence set that is not open adds nothing.
  if (!oc.Active()) return;
  for (oc.First(); !oc.Eof(); oc.Next()) {
    // Each occurrence first closes the sentence before it with a period. A text that was still
    // empty therefore begins with " O".
    if (!b.empty()) b += ".";
    b += " O " + std::string(unidade) + " " + Texto(oc, campo) + " foi " + TextoAparado(oc, "SITUACAO");
  }
}

// Closes the text with a bare period under a percentage judgement. Otherwise it adds the process
// total, its amount in words and `fim`. An empty text stays empty, so no total sentence stands
// alone.
void FinalGlobal(std::string& b, bool pct, double p, std::string_view fim) {
  if (b.empty()) return;
  if (pct)
    b += ".";
  else
    b += ". Perfazendo esta licitação o valor global de R$ " + Total(p) + " (" + Extenso(p) + std::string(fim);
}

// Lot or item judgement: per bidder its lots (items) with values, its total
// when it won more than one, then what did not succeed and the process
// total. Relies on the rows of a bidder being consecutive.
std::string PorBlocos(TdmLicDoc& m, const Unidade& u) {
  data::Dataset& ds = m.cdsLicEnc;
  const bool pct = PorPercentual(m);
  std::string b;
  std::optional<std::string> fornecedor;
  double soma_fornecedor = 0, soma_processo = 0;
  int blocos = 0;
  // `fecha` adds a bidder's total only when it won at least two lots or items and their sum is
  // above zero. A bidder with a single one gets no total sentence.
  const auto fecha = [&] {
    if (soma_fornecedor <= 0 || blocos <= 1 || b.empty()) return;
    if (pct)
      b += ".";
    else
      b += ". Perfazendo o valor total de R$ " + Total(soma_fornecedor) + " (" + Extenso(soma_fornecedor) + ")";
  };
  for (ds.First(); !ds.Eof(); ds.Next()) {
    const std::string codif = TextoAparado(ds, "CODIF");
    // The empty optional makes the first row always open a bidder. A bidder that reappears after
    // another one opens a new sentence of its own.
    if (fornecedor != codif) {
      if (fornecedor) fecha();
      fornecedor = codif;
      soma_fornecedor = 0;
      blocos = 0;
      if (!b.empty()) b += ". ";
      b += Texto(ds, "NOME");
    }
    // Trace: bidder A with lot 1 at 100 and lot 2 at 50 gives "A o lote 1, com o valor de R$ …; o
    // lote 2, com …". `fecha` then adds the total of 150.
    if (!b.empty() && blocos > 0) b += ";";
    b += " o " + std::string(u.nome) + " " + Texto(ds, u.campo) + ", com ";
    b += pct ? Percentual(ds) + " %" : "o valor de R$ " + ValorComExtenso(Numero(ds, "VATOF"));
    soma_fornecedor += Numero(ds, "VATOF");
    // The process total adds every row's VATOF unrounded.
    soma_processo += Numero(ds, "VATOF");
    ++blocos;
  }
  // The last bidder has no later change of CODIF to close it, so it is closed here.
  if (fornecedor) fecha();
  Ocorrencias(m, b, u.nome, u.campo);
  FinalGlobal(b, pct, soma_processo, u.fim);
  return b;
}

// Global judgement: a bidder's single lot; no occurrences. The list holds
// the winning proposal once per item, so the rows that repeat the bidder
// before them are the same lot and are told (and added) once.
std::string LoteUnico(TdmLicDoc& m) {
  data::Dataset& ds = m.cdsLicEnc;
  const bool pct = PorPercentual(m);
  std::string b;
  double soma = 0;
  std::optional<std::string> fornecedor;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    const std::string codif = TextoAparado(ds, "CODIF");
    // Only a change from the row before counts. A bidder repeated after another one is written and
    // added again.
    if (fornecedor == codif) continue;
    fornecedor = codif;
    if (!b.empty()) b += ". ";
    b += Texto(ds, "NOME") + " o lote único com ";
    b += pct ? Percentual(ds) + " %" : "o valor de R$ " + ValorComExtenso(Numero(ds, "VATOF"));
    // Each value is rounded to 2 decimals before it is added, so the global total matches the
    // printed values.
    soma += text::Arredonda(Numero(ds, "VATOF"), 2);
  }
  FinalGlobal(b, pct, soma, "). ");
  return b;
}

// Item judgement of the second model: per bidder "NOME:" and its products
// with unit prices; no totals.
std::string ProdutosPorFornecedor(TdmLicDoc& m) {
  data::Dataset& ds = m.cdsLicEnc;
  const bool pct = PorPercentual(m);
  std::string b;
  std::optional<std::string> fornecedor;
  int itens = 0;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    const std::string codif = TextoAparado(ds, "CODIF");
    if (fornecedor != codif) {
      fornecedor = codif;
      itens = 0;
      if (!b.empty()) b += ". ";
      b += Texto(ds, "NOME") + ":";
    }
    // After "NOME:" a bidder's products are joined by ";", each followed by its unit price or
    // percentage.
    if (!b.empty() && itens > 0) b += ";";
    b += " " + Texto(ds, "DISC1");
    b += pct ? " " + Percentual(ds) + " %" : " R$ " + Valor(Numero(ds, "VAUNF"));
    ++itens;
  }
  // Occurrences here name the items by description (DISC1), and no global total follows.
  Ocorrencias(m, b, "item", "DISC1");
  return b;
}

std::string Descritivo(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                       std::string_view codif, std::string_view variante, bool segundo_modelo) {
  return ComModulo(ctx, [&](TdmLicDoc& m) -> std::string {
    m.impLicEnc(proclic, sessao, "", variante, true);
    m.impOcorrencia(proclic, sessao);
    // An empty list returns "" before `codif` is parsed, so an invalid code only throws when there
    // is data.
    if (!TemDados(m, m.cdsLicEnc)) return {};
    FiltraFornecedor(m.cdsLicEnc, codif);
    // A supplier filter that leaves no rows also gives "".
    if (m.cdsLicEnc.IsEmpty()) return {};
    // Lot judgement needs vGlobal and vGlobalPorLote together. Plain global judgement writes a
    // single lot per bidder. Anything else is item judgement.
    if (m.vGlobal() && m.vGlobalPorLote()) return PorBlocos(m, kLote);
    if (m.vGlobal()) return LoteUnico(m);
    return segundo_modelo ? ProdutosPorFornecedor(m) : PorBlocos(m, kItem);
  });
}

}  // namespace

void GerarClassificacaoTodosProponentes(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                                        int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impLicEncTodos(proclic, sessao);
    data::Dataset& ds = m.cdsLicEncTodos;
    if (!TemDados(m, ds)) return;

    // The table starts with the heading row only; each bid appends its own rows through
    // IncluirLinha.
    Table t = MakeTable(1, kLarguraTodos, TableGrid::kRuled);
    EscreveLinha(t, 0,
            {Centro("Item\n"), Centro("Descrição do Item\nProponente / Fornecedor"), Centro("Unidade\nClassificação"),
             Centro("QTD\n"), Centro("Valor Unitário (R$)"), Centro("Valor Total (R$)")},
            estilo);
    ShadeRow(t, 0);
    SetHeadingRows(t, 1);

    // Ranks restart at the winner; a cheaper bid before it keeps the rank it had.
    int classificacao = 1;
    // The rank starts at 1, so a non-winner listed before any winner is ranked 2º.
    for (ds.First(); !ds.Eof(); ds.Next()) {
      if (Texto(ds, "VENCEDOR") == "S") {
        LinhaVencedor(t, ds, estilo);
        classificacao = 1;
      } else {
        LinhaProponente(t, ds, ++classificacao, estilo);
      }
    }

    // The closing row shows the process's VALOR1 from cdsLIC, not a sum of the rows above.
    IncluirLinha(t, 6, false);
    EscreveLinha(t, t.rows.size() - 1,
            {{""}, {"Total Geral"}, {""}, Centro(""), Centro(""),
             Direita(Formata(kMascaraMoeda, Numero(m.cdsLIC, "VALOR1")))},
            estilo);
    ShadeRow(t, t.rows.size() - 1);
    InsereTabela(ctx, std::move(t), estilo);
    // Clears the list's index order and closes it once the table has been inserted.
    ds.SetIndexFieldNames("");
    ds.Close();
  });
}

void GerarResumoClassificacao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impListaResumoLicEncPorProponente(proclic, sessao);
    data::Dataset& ds = m.cdsLicEncResumo;
    if (!TemDados(m, ds)) return;

    // Only under lot judgement is the lot column filled and a total written per bidder.
    const bool por_lote = m.vGlobal() && m.vGlobalPorLote();
    // `dados` reads the current record, so it is called only inside the walk.
    const auto dados = [&] {
      return std::vector<Celula>{
          {por_lote ? Texto(ds, "LOTELIC") : std::string()},
          {Texto(ds, "CODIF") + "-" + Texto(ds, "NOME")},
          Direita(text::FormatNumber(kMascaraMilharAte5Decimais, Numero(ds, "QTD"))),
          Direita(text::FormatNumber(kMascara2a4Decimais, Numero(ds, "DESCONTO"))),
          Direita(Formata(kMascara2a5Decimais, Numero(ds, "TOTAL")))};
    };

    // One row per bidder change for its total row (lot judgement only).
    size_t fornecedores = 0;
    // Counts runs of the same CODIF, not distinct bidders: A, B, A counts three. This matches the
    // totals written in the second walk.
    if (por_lote) {
      std::string anterior;
      for (ds.First(); !ds.Eof(); ds.Next()) {
        const std::string codif = TextoAparado(ds, "CODIF");
        if (codif != anterior) {
          anterior = codif;
          ++fornecedores;
        }
      }
    }
    // The table holds the heading, one row per record, one per bidder run and the overall total.
    // For example, 5 records of 2 bidders under lot judgement give 5 + 2 + 2 = 9 rows. Total rows
    // not written, because their total is not above zero, stay empty at the end.
    Table t = MakeTable(static_cast<size_t>(ds.RecordCount()) + fornecedores + 2, kLarguraResumo);
    EscreveLinha(t, 0,
            {{por_lote ? "Lote" : ""}, {"Proponente/Fornecedor"}, Direita("Qtde. Itens"),
             Direita("Média Descto(%)"), Direita("Total dos Itens")},
            estilo);
    ShadeRow(t, 0);
    SetHeadingRows(t, 1);

    size_t linha = 1;
    double qtd = 0, total = 0;                        // the whole list
    double qtd_fornecedor = 0, total_fornecedor = 0;  // the current bidder (lot judgement)
    std::optional<std::string> fornecedor;
    // Writes the bidder total only when it is above zero, then resets both sums either way.
    const auto total_do_fornecedor = [&] {
      if (total_fornecedor > 0)
        EscreveLinha(t, linha++, LinhaTotal("Total do Proponente", qtd_fornecedor, total_fornecedor), estilo);
      qtd_fornecedor = total_fornecedor = 0;
    };
    for (ds.First(); !ds.Eof(); ds.Next()) {
      if (por_lote) {
        const std::string codif = TextoAparado(ds, "CODIF");
        // Closes the previous bidder before the first row of the next one is written.
        if (fornecedor && *fornecedor != codif) total_do_fornecedor();
        fornecedor = codif;
      }
      EscreveLinha(t, linha++, dados(), estilo);
      qtd += Numero(ds, "QTD");
      total += Numero(ds, "TOTAL");
      // The bidder sums also grow outside lot judgement, but they are written only under it.
      qtd_fornecedor += Numero(ds, "QTD");
      total_fornecedor += Numero(ds, "TOTAL");
    }
    if (por_lote) total_do_fornecedor();
    // The overall total goes into the row after the last one written.
    if (total > 0) EscreveLinha(t, linha, LinhaTotal("Total", qtd, total), estilo);

    InsereTabela(ctx, std::move(t), estilo);
    ds.SetIndexFieldNames("");
    ds.Close();
  });
}

std::string GerarDescritivoClassificacao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                                         int /*estilo*/, std::string_view codif, std::string_view variante) {
  // `estilo` is not used. The first model reports items one block per item.
  return Descritivo(ctx, proclic, sessao, codif, variante, false);
}

std::string GerarDescritivoClassificacaoMod2(SecaoContexto& ctx, std::string_view proclic,
                                             std::string_view sessao, int /*estilo*/, std::string_view codif,
                                             std::string_view variante) {
  // The second model only changes item judgement. Under either global judgement it writes the same
  // text as the first model.
  return Descritivo(ctx, proclic, sessao, codif, variante, true);
}

}  // namespace tav::secoes
