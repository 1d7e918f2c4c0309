// Items that did not succeed and bidders that were not qualified, as a
// sequence of aligned one-row tables.
#include <string>
#include <vector>

#include "common/ci_string.h"
#include "doc/table_builder.h"
#include "procurement/sections/lances/lances.h"
#include "procurement/sections/lances/linhas.h"
#include "text/number_mask.h"

namespace tav::secoes {

using namespace internal;

namespace {

struct LayoutOcorrencia {
  Larguras larguras;
  Linha cabecalho;
  // Column of the bidder code in the bidder lines; the name and the reason
  // go in the next one, the bidder's status in the last. Cells from this
  // column on are grey in the bidder headings.
  size_t col_codigo;
};

LayoutOcorrencia LayoutDe(Julgamento julg) {
  switch (julg) {
    case Julgamento::kLote:
      return {{25, 45, 210, 80}, {{"Item"}, {"Lote"}, {"Descrição do Lote"}, {"Situação"}}, 1};
    case Julgamento::kGlobal:
      return {{25, 255, 80}, {{"Item"}, {"Descrição"}, {"Situação"}}, 0};
    case Julgamento::kItem:
      break;
  }
  return {{25, 35, 150, 35, 35, 80},
          {{"Item"}, {"Código"}, {"Descrição do Produto/Serviço"}, {"Unidade"}, {"Quantidade"}, {"Situação"}},
          1};
}

Linha LinhaItem(Julgamento julg, const data::Dataset& ds) {
  const std::string item = Texto(ds, "ITEMP");
  const std::string situacao = Texto(ds, "SITUACAO");
  switch (julg) {
    case Julgamento::kLote:
      return {{item}, {Texto(ds, "LOTELIC")}, {Texto(ds, "NLOTELIC")}, {situacao}};
    case Julgamento::kGlobal:
      return {{item}, {"Proposta para todos os itens"}, {situacao}};
    case Julgamento::kItem:
      break;
  }
  return {{item},
          {Texto(ds, "CADPRO")},
          {Texto(ds, "DISC1")},
          {Texto(ds, "UNID1")},
          {Formata(text::kMascaraAte5Decimais, Numero(ds, "QUAN1")), kParaRight},
          {situacao}};
}

// A bidder line of the layout: " " in every cell but the code, the name
// and the last one.
Linha LinhaProponente(const LayoutOcorrencia& l, std::string codigo, std::string nome, std::string ultima) {
  Linha linha(l.larguras.size(), Celula{" "});
  linha[l.col_codigo].texto = std::move(codigo);
  linha[l.col_codigo + 1].texto = std::move(nome);
  linha.back().texto = std::move(ultima);
  return linha;
}

// Adds `linha` to `linhas` as a table of its own; cells from
// `primeira_cinza` on are grey.
void AcrescentaLinha(std::vector<Table>& linhas, const LayoutOcorrencia& l, const Linha& linha,
                     size_t primeira_cinza, int estilo) {
  Table tabela = MakeTable(1, l.larguras);
  EscreveLinha(tabela, 0, linha, estilo);
  for (size_t c = primeira_cinza; c < tabela.rows[0].cells.size(); ++c)
    tabela.rows[0].cells[c].background = Color::Grey();
  linhas.push_back(std::move(tabela));
}

constexpr size_t kSemCinza = static_cast<size_t>(-1);

}  // namespace

void GerarItensComOcorrencias(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                              int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impOcorrencia(proclic, sessao);
    data::Dataset& ds = m.cdsOcorrencia;
    if (!TemDados(m, ds)) return;
    const Julgamento julg = CasoJulgamento(m);
    const LayoutOcorrencia layout = LayoutDe(julg);

    // The lines are one list: inserted together, so that they line up.
    std::vector<Table> linhas;
    AcrescentaLinha(linhas, layout, layout.cabecalho, 0, estilo);
    std::string item_anterior;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      AcrescentaLinha(linhas, layout, LinhaItem(julg, ds), kSemCinza, estilo);
      // A record of the item itself (CODIF -1) counts as the change of
      // item, so its bidders come without the two heading lines.
      const bool proponente = Numero(ds, "CODIF") >= 0;
      const std::string item = TextoAparado(ds, "ITEMP");
      if (item != item_anterior) {
        item_anterior = item;
        if (proponente) {
          AcrescentaLinha(linhas, layout, LinhaProponente(layout, "Código", "Proponente / Fornecedor", "Situação"),
                      layout.col_codigo, estilo);
          AcrescentaLinha(linhas, layout, LinhaProponente(layout, " ", "Motivo", " "), layout.col_codigo, estilo);
        }
      }
      if (proponente) {
        AcrescentaLinha(linhas, layout,
                    LinhaProponente(layout, Texto(ds, "CODIF"), Texto(ds, "NOME"), Texto(ds, "NSTATUSFOR")),
                    kSemCinza, estilo);
        AcrescentaLinha(linhas, layout, LinhaProponente(layout, " ", Texto(ds, "MOTIVOFOR"), " "), kSemCinza, estilo);
      }
    }
    MarcaTitulos(linhas, 1);
    InsereTabelas(ctx, std::move(linhas), estilo);
    ds.SetIndexFieldNames("");
    ds.Close();
  });
}

}  // namespace tav::secoes
