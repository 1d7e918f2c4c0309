// The bidding rounds of an auction session, item by item.
#include <string>
#include <vector>

#include "doc/table_builder.h"
#include "procurement/sections/lances/lances.h"
#include "procurement/sections/lances/linhas.h"
#include "text/number_mask.h"

namespace tav::secoes {

using namespace internal;

namespace {

// Seven widths summing to 360, used for every judgement case; CabecalhoItem and Lance both build
// seven cells.
const Larguras kLarguras{25, 25, 35, 145, 35, 35, 60};

Linha CabecalhoItem(const TdmLicDoc& m, Julgamento julg, const data::Dataset& ds) {
  // "% Desconto" is the label whenever the lowest-increase criterion is not set, including when
  // prices are judged.
  const std::string percentual = m.vMenorAcrescimo() ? "% Acréscimo" : "% Desconto";
  // The value column's title comes from the record's own NVALOR field.
  const std::string nvalor = Texto(ds, "NVALOR");
  Linha l{{"Item\n" + Texto(ds, "ITEMP") + "\nRodada"},
          {"\n\nNº Lance"},
          {},
          {},
          {"\n\n" + percentual},
          {"\n\n" + nvalor},
          {"\n\nSituação"}};
  // Lot and global headings fill columns 2 and 3; the item heading also replaces columns 4 and 5
  // to show unit and quantity above the titles, with quantity right-aligned.
  switch (julg) {
    case Julgamento::kLote:
      l[2].texto = "Lote\n" + Texto(ds, "LOTELIC") + "\nCódigo";
      l[3].texto = "Descrição do Lote\n" + Texto(ds, "NLOTELIC") + "\nProponente / Fornecedor";
      break;
    case Julgamento::kGlobal:
      l[2].texto = "\n\nCódigo";
      l[3].texto = "Descrição\nProposta para todos os itens\nProponente / Fornecedor";
      break;
    case Julgamento::kItem:
      l[2].texto = "Código\n" + Texto(ds, "CADPRO") + "\nCódigo";
      l[3].texto = "Descrição do Produto/Serviço\n" + Texto(ds, "DISC1") + "\nProponente / Fornecedor";
      l[4].texto = "Unidade\n" + Texto(ds, "UNID1") + "\n" + percentual;
      l[5] = {"Quantidade\n" + Formata(text::kMascaraAte5Decimais, Numero(ds, "QUAN1")) + "\n" + nvalor, kParaRight};
      break;
  }
  return l;
}

Linha Lance(const TdmLicDoc& m, Julgamento julg, const data::Dataset& ds) {
  // Only the item layout puts amounts on the right; a percentage stays left.
  const int direita = julg == Julgamento::kItem ? kParaRight : kParaLeft;
  // PERCL is shown left-aligned with the two-decimal mask; otherwise DESCONTO takes the value mask
  // and the layout's alignment.
  Celula coluna4 = PorPercentual(m)
                       ? Celula{FormataCampo(ds, "PERCL", text::kMascaraAte2Decimais), kParaLeft}
                       : Celula{FormataCampo(ds, "DESCONTO", text::kMascara2a5Decimais), direita};
  return {{Texto(ds, "NRODADA")},
          {Texto(ds, "NSUBEM")},
          {Texto(ds, "CODIF")},
          {Texto(ds, "NOME")},
          std::move(coluna4),
          {FormataCampo(ds, "VALOR", text::kMascara2a5Decimais), direita},
          {Texto(ds, "NSTATUS")}};
}

}  // namespace

void GerarRodadaLances(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impRodadaLances(proclic, sessao, "RODADA_LANCES");
    data::Dataset& ds = m.cdsCadProLance;
    if (!TemDados(m, ds)) return;
    const Julgamento julg = CasoJulgamento(m);

    // One heading row per item and one row per bid: the table has exactly
    // the rows it fills, whatever the item numbers are.
    std::vector<std::string> itens;
    // Collects each record's item in dataset order, so position k in itens is the k-th record.
    for (ds.First(); !ds.Eof(); ds.Next()) itens.push_back(Texto(ds, "ITEMP"));
    const std::vector<GroupedRow> plano = PlanGroupedRows(itens, {}, false);

    Table tabela = MakeTable(plano.size(), kLarguras);
    for (size_t o = 0; o < plano.size(); ++o) {
      // The plan counts records from 0 as they were collected; MoveTo is given the position plus
      // one, so record 0 is visited as 1. The dataset is reread here rather than copied.
      ds.MoveTo(static_cast<int>(plano[o].record) + 1);
      if (plano[o].kind == GroupedRowKind::kHeading) {
        EscreveLinha(tabela, o, CabecalhoItem(m, julg, ds), estilo);
        ShadeRow(tabela, o);
      } else {
        EscreveLinha(tabela, o, Lance(m, julg, ds), estilo);
      }
    }
    // Each heading names its item: none repeats on the next page.
    KeepGroupHeadings(tabela, plano, ctx.editor.styles(), false);
    InsereTabela(ctx, std::move(tabela), estilo);
    // The index order is cleared and the dataset closed only after the table is inserted.
    ds.SetIndexFieldNames("");
    ds.Close();
  });
}

}  // namespace tav::secoes
