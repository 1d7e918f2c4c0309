// The situation of each item after judgement, and the adjudication.
#include <functional>
#include <string>

#include "doc/table_builder.h"
#include "procurement/sections/lances/lances.h"
#include "procurement/sections/lances/linhas.h"
#include "text/number_mask.h"

namespace tav::secoes {

using namespace internal;

namespace {

// Description shown for the single global proposal, in both situation and adjudication rows.
constexpr std::string_view kTodosOsItens = "Proposta para todos os itens";

// A list of one grey heading row and one row per record from the first,
// every second data row grey.
Table ListaSombreada(data::Dataset& ds, const Larguras& larguras, const Linha& cabecalho,
                     const std::function<Linha(const data::Dataset&)>& linha_de, int estilo) {
  // One row per counted record plus the heading: 4 records give 5 rows.
  Table tabela = MakeTable(static_cast<size_t>(ds.RecordCount()) + 1, larguras);
  EscreveLinha(tabela, 0, cabecalho, estilo);
  ShadeRow(tabela, 0);
  SetHeadingRows(tabela, 1);
  RowShading sombra;
  size_t linha = 1;
  // Stops at the end of the data or when the rows run out, so the table never exceeds RecordCount
  // + 1 rows; rows not reached stay empty.
  for (ds.First(); !ds.Eof() && linha < tabela.rows.size(); ds.Next(), ++linha) {
    EscreveLinha(tabela, linha, linha_de(ds), estilo);
    // sombra decides for each data row whether to shade it, giving the alternation described
    // above.
    if (sombra.NextDataRow()) ShadeRow(tabela, linha);
  }
  return tabela;
}

std::string Quantidade(const data::Dataset& ds) {
  return Formata(text::kMascaraAte5Decimais, Numero(ds, "QUAN1"));
}

// ---------------------------------------------------------------- situation

struct LayoutSituacao {
  Julgamento julg;
  bool media;       // the average quoted value under the item number
  bool desconto;    // judged by the highest discount
  bool acrescimo;   // judged by the lowest increase
  // True when either percentage criterion is set; if both are, the heading label uses the discount
  // one.
  bool percentual() const { return desconto || acrescimo; }
};

// Every heading cell has two lines: the first titles the item line of each data row, the second
// its bidder or price line.
Linha CabecalhoSituacao(const LayoutSituacao& s) {
  const bool item = s.julg == Julgamento::kItem;
  // With media off the first cell keeps "Item\n", so the line count still matches the data rows.
  Linha l{{s.media ? "Item\nMédia Cotada" : "Item\n"}, {}, {}, {}, {item ? "Quantidade\nSituação" : "\nSituação"}};
  switch (s.julg) {
    case Julgamento::kLote:
      l[1].texto = "Lote\nCódigo";
      l[2].texto = "Descrição do Lote\nProponente / Fornecedor";
      break;
    case Julgamento::kGlobal:
      l[1].texto = "\nCódigo";
      l[2].texto = "Descrição\nProponente / Fornecedor";
      break;
    case Julgamento::kItem:
      l[1].texto = "Código\nCódigo";
      l[2].texto = "Descrição do Produto/Serviço\nProponente / Fornecedor";
      break;
  }
  const std::string preco = s.desconto    ? "% Desconto\nMelhor Preço"
                            : s.acrescimo ? "% Acréscimo\nMelhor Preço"
                                          : "\nMelhor Preço";
  // Lot and global headings put the price label right-aligned without a unit line.
  if (!item) {
    l[3] = {preco, kParaRight};
  } else if (s.percentual()) {
    l[3] = {"Unidade\n" + preco, kParaRight};
  } else {
    // Without a percentage the item heading stays on the left, over values
    // on the right.
    l[3] = {"Unidade\nMelhor Preço", kParaLeft};
  }
  return l;
}

// Builds five cells whose lines line up with the titles from CabecalhoSituacao.
Linha Situacao(const LayoutSituacao& s, const data::Dataset& ds) {
  const std::string melhor = Formata(text::kMascara2a5Decimais, Numero(ds, "VAMENOR"));
  const std::string percl = Formata(text::kMascaraAte2Decimais, Numero(ds, "PERCL"));
  const std::string codif = Texto(ds, "CODIF");
  const std::string nome = Texto(ds, "NOME");
  const bool item = s.julg == Julgamento::kItem;

  Linha l(5);
  // Without the average the second line is empty, keeping the item number on the first line.
  l[0].texto = Texto(ds, "ITEMP") + "\n" +
               (s.media ? Formata(text::kMascara2a5Decimais, Numero(ds, "VACOTADA")) : std::string());
  switch (s.julg) {
    case Julgamento::kLote:
      l[1].texto = Texto(ds, "LOTELIC") + "\n" + codif;
      l[2].texto = Texto(ds, "NLOTELIC") + "\n" + nome;
      break;
    case Julgamento::kGlobal:
      l[1].texto = "\n" + codif;
      l[2].texto = std::string(kTodosOsItens) + "\n" + nome;
      break;
    case Julgamento::kItem:
      l[1].texto = Texto(ds, "CADPRO") + "\n" + codif;
      l[2].texto = Texto(ds, "DISC1") + "\n" + nome;
      break;
  }
  // The price cell stacks like its heading. An item with a percentage gives UNID1, PERCL and
  // VAMENOR on three lines. An item without one gives UNID1 then VAMENOR. A lot or global row
  // without a percentage gives an empty line, then VAMENOR.
  std::string preco = (s.percentual() ? percl : std::string()) + "\n" + melhor;
  if (item) preco = Texto(ds, "UNID1") + (s.percentual() ? "\n" : "") + preco;
  l[3] = {std::move(preco), kParaRight};
  // The quantity line is empty outside the item layout, matching the "\nSituação" heading.
  l[4].texto = (item ? Quantidade(ds) : std::string()) + "\n" + Texto(ds, "SITUACAO");
  return l;
}

// ---------------------------------------------------------------- adjudication

const Larguras kLargurasAdjudicacao{25, 35, 180, 35, 85};
// Both width sets sum to 360; the global layout has four columns and the others five, matching the
// cells from CabecalhoAdjudicacao and Adjudicacao.
const Larguras kLargurasAdjudicacaoGlobal{25, 200, 35, 100};

Linha CabecalhoAdjudicacao(Julgamento julg) {
  switch (julg) {
    case Julgamento::kLote:
      return {{"Item\nCódigo"}, {"Lote\n"}, {"Descrição do Lote\nProponente / Fornecedor"}, {"\nAdjudicado"},
              {"\nMotivo"}};
    case Julgamento::kGlobal:
      return {{"Item\nCódigo"}, {"Descrição\nProponente / Fornecedor"}, {"\nAdjudicado"}, {"\nMotivo"}};
    case Julgamento::kItem:
      break;
  }
  return {{"Item\nCódigo"}, {"Código\n"}, {"Descrição do Produto/Serviço\nProponente / Fornecedor"},
          {"Unidade\nAdjudicado"}, {"Quantidade\nMotivo"}};
}

Linha Adjudicacao(Julgamento julg, const data::Dataset& ds) {
  // Item number over bidder code, under the "Item\nCódigo" title; every other cell also puts the
  // item line first and the bidder line second.
  const std::string item = Texto(ds, "ITEMP") + "\n" + Texto(ds, "CODIF");
  const std::string nome = Texto(ds, "NOME");
  const std::string adjudicado = Texto(ds, "DESC_ADJUDICADO");
  const std::string motivo = Texto(ds, "ADJMOTIVO");
  switch (julg) {
    case Julgamento::kLote:
      return {{item}, {Texto(ds, "LOTELIC") + "\n"}, {Texto(ds, "NLOTELIC") + "\n" + nome}, {"\n" + adjudicado},
              {"\n" + motivo}};
    case Julgamento::kGlobal:
      return {{item}, {std::string(kTodosOsItens) + "\n" + nome}, {"\n" + adjudicado}, {"\n" + motivo}};
    case Julgamento::kItem:
      break;
  }
  return {{item}, {Texto(ds, "CADPRO") + "\n"}, {Texto(ds, "DISC1") + "\n" + nome},
          {Texto(ds, "UNID1") + "\n" + adjudicado}, {Quantidade(ds) + "\n" + motivo}};
}

}  // namespace

void GerarSituacaoItens(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                        std::string_view situacao, int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    // situacao is handed to the load, which does the selection; nothing here filters records.
    m.impSituacaoItens(proclic, sessao, situacao);
    data::Dataset& ds = m.cdsItemSit;
    if (!TemDados(m, ds)) return;
    // The percentage flags and the average switch are read once and shared by the heading and
    // every row.
    const LayoutSituacao layout{CasoJulgamento(m), ctx.mostra_preco_medio, m.vMaiorDesconto(), m.vMenorAcrescimo()};
    // Five widths summing to 360 for every judgement case, one per cell of Situacao.
    Table tabela = ListaSombreada(
        ds, {40, 35, 185, 40, 60}, CabecalhoSituacao(layout),
        [&](const data::Dataset& d) { return Situacao(layout, d); }, estilo);
    InsereTabela(ctx, std::move(tabela), estilo);
    ds.SetIndexFieldNames("");
    ds.Close();
  });
}

void GerarAdjudicacao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impItemAdj(proclic, sessao);
    data::Dataset& ds = m.cdsItemAdj;
    if (!TemDados(m, ds)) return;
    const Julgamento julg = CasoJulgamento(m);
    // The global case needs the four-column widths to match its four-cell rows.
    Table tabela = ListaSombreada(
        ds, julg == Julgamento::kGlobal ? kLargurasAdjudicacaoGlobal : kLargurasAdjudicacao,
        CabecalhoAdjudicacao(julg), [&](const data::Dataset& d) { return Adjudicacao(julg, d); }, estilo);
    InsereTabela(ctx, std::move(tabela), estilo);
    // Clears the index and closes the dataset after insertion, as the situation list does.
    ds.SetIndexFieldNames("");
    ds.Close();
  });
}

}  // namespace tav::secoes
