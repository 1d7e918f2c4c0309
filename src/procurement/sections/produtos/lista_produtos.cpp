// The product lists: of the process (whole, by quota, by lot, with
// estimated prices or blank for bidders to fill), the items released to a
// supplier, and the items ordered under a contract.
#include <optional>

#include "common/ci_string.h"
#include "procurement/sections/produtos/linhas.h"
#include "procurement/sections/produtos/produtos.h"
#include "text/number_mask.h"

namespace tav::secoes {

using produtos::Coluna;
using produtos::Colunas;

namespace {

// The quota as a filter of the product list; "" takes every item.
std::string_view FiltroDaCota(std::string_view cota) {
  // Items with ITEM_LC147 set form the reserved quota, and items without it form the main quota.
  // Any other quota, "" or the blank-list quota included, filters nothing.
  if (cota == kCotaReservada) return "(NOT (ITEM_LC147 IS NULL))";
  if (cota == kCotaPrincipal) return "(ITEM_LC147 IS NULL)";
  return "";
}

// The same rule as FiltroDaCota, tested record by record, for the list that skips items instead of
// filtering.
bool DaCota(const data::Dataset& ds, std::string_view cota) {
  if (cota == kCotaReservada) return !Nulo(ds, "ITEM_LC147");
  if (cota == kCotaPrincipal) return Nulo(ds, "ITEM_LC147");
  return true;
}

// Columns of the ruled product list: headings left, prices right.
const Colunas& ColunasLista(bool com_valores, bool cabecalho) {
  // 30+250+40+40+40 = 400 without prices, and 30+200+5×40 = 430 with them. The heading layout
  // differs only in keeping the price headings left-aligned.
  static const Colunas kSemValores = {{30}, {250}, {40}, {40}, {40}};
  static const Colunas kCabecalhoComValores = {{30}, {200}, {40}, {40}, {40}, {40}, {40}};
  static const Colunas kComValores = {{30}, {200}, {40}, {40}, {40}, {40, kParaRight}, {40, kParaRight}};
  if (!com_valores) return kSemValores;
  return cabecalho ? kCabecalhoComValores : kComValores;
}

std::vector<std::string> CabecalhoLista(bool com_valores) {
  std::vector<std::string> textos = {"Item", "Descrição do Produto", "Qte", "Unid.", "Marca"};
  // Seven headings with prices and five without, one per column of ColunasLista.
  if (com_valores) textos.insert(textos.end(), {"Valor Unit.", "Valor Total"});
  return textos;
}

// Every heading but the first two starts with an empty line, so it lines up with the second line
// of "Lote\nItem". For lot "01" the second heading reads "01\nDescrição do Produto".
std::vector<std::string> CabecalhoLote(const std::string& lote, bool com_valores) {
  std::vector<std::string> textos = {"Lote\nItem", lote + "\n" + "Descrição do Produto", "\nQte", "\nUnidade",
                                     "\nMarca"};
  if (com_valores) textos.insert(textos.end(), {"\nValor Unit.", "\nValor Total"});
  return textos;
}

std::vector<std::string> ItemLista(const data::Dataset& ds, std::string_view cota, bool com_valores) {
  std::vector<std::string> textos = {Texto(ds, "ITEM"),
                                     Texto(ds, "DISC1") + DescricaoDetalhada(Texto(ds, "DISCR1")),
                                     Texto(ds, "QUAN1"), Texto(ds, "UNID1"), Texto(ds, "MARCA")};
  // The blank list leaves the price cells for the bidder.
  if (com_valores && cota != kCotaPreencher) {
    // VAMED1 is the unit price and VATOMED1 the total.
    textos.push_back(text::FormatNumber(text::kMascara2a5Decimais, Numero(ds, "VAMED1")));
    textos.push_back(text::FormatNumber(text::kMascara2a5Decimais, Numero(ds, "VATOMED1")));
  }
  return textos;
}

// Rows of the product list by lot: one per item plus a heading per lot, a
// lot being a run of items with the same LOTELIC (items without lot too).
size_t LinhasPorLote(data::Dataset& ds) {
  size_t linhas = 0;
  // Empty at the start, so the first record always opens a lot, even one whose LOTELIC is "".
  std::optional<std::string> anterior;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    const std::string lote = Texto(ds, "LOTELIC");
    if (lote != anterior) {
      anterior = lote;
      ++linhas;
    }
    // For lots A, A, B this counts A's heading and 2 items, then B's heading and 1 item: 5 rows.
    ++linhas;
  }
  // Leaves the cursor on the first record again after counting.
  ds.First();
  return linhas;
}

const Colunas kColunasDetalhada = {{30}, {40}, {200}, {50}, {40}};
const Colunas kColunaLote = {{360}};
const Colunas kColunasFornecedor = {{25}, {35}, {140}, {40}, {40}, {40}, {40}};
const Colunas kColunasPedidos = {{35}, {225}, {55, kParaRight}, {55, kParaRight}};

// One row per product, brand and unit price, with summed quantity and total, ordered by
// description.
constexpr std::string_view kSqlPedidos =
    "SELECT ICADPED.CADPRO, CADEST.DISC1, CADEST.UNID1, ICADPED.MARCA, ICADPED.PRCUNT, SUM(ICADPED.QTD) AS QTD, "
    "SUM(ICADPED.PRCTOT) AS PRCTOT FROM CADPED INNER JOIN ICADPED ON CADPED.ID_CADPED = ICADPED.ID_CADPED INNER "
    "JOIN CADEST ON ICADPED.CADPRO = CADEST.CADPRO WHERE CONTRATO = "
    "CAST(:CONTRATO AS VARCHAR(1000)) GROUP BY 1,2,3,4,5  ORDER BY CADEST.DISC1 ";

// Like kSqlPedidos, but DISCR1 joins the selected and grouped columns.
constexpr std::string_view kSqlPedidosDetalhada =
    "SELECT ICADPED.CADPRO, CADEST.DISC1, CADEST.UNID1, CADEST.DISCR1, ICADPED.MARCA, ICADPED.PRCUNT, "
    "SUM(ICADPED.QTD) AS QTD, SUM(ICADPED.PRCTOT) AS PRCTOT FROM CADPED INNER JOIN ICADPED ON CADPED.ID_CADPED = "
    "ICADPED.ID_CADPED INNER JOIN CADEST ON ICADPED.CADPRO = CADEST.CADPRO WHERE CONTRATO = "
    "CAST(:CONTRATO AS VARCHAR(1000)) GROUP BY 1,2,3,4,5,6  ORDER BY CADEST.DISC1 ";

}  // namespace

// Gives "" for a blank or "." description. Otherwise it returns "\r" followed by the untrimmed
// text, to be appended after DISC1.
std::string DescricaoDetalhada(std::string_view texto) {
  const std::string_view aparado = TrimView(texto);
  if (aparado.empty() || aparado == ".") return {};
  return "\r" + std::string(texto);
}

void GerarListaProdutos(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo,
                        std::string_view cota, bool com_valores, bool por_lote) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impListaProdutos(proclic, sessao);
    data::Dataset& ds = m.cdsCadProLic;
    // An empty quota filter also turns filtering off.
    if (ds.Active()) {
      const std::string_view filtro = FiltroDaCota(cota);
      ds.SetFilter(filtro);
      ds.SetFiltered(!filtro.empty());
    }
    // When the quota leaves no item, nothing is written.
    if (!TemDados(m, ds)) return;
    // Sorting by LOTELIC and then ITEM keeps each lot's items together, which the lot counting and
    // the headings in the loop rely on.
    ds.SetIndexFieldNames(por_lote ? "LOTELIC;ITEM" : "ITEM");

    // Without lots: one row per item plus the list's heading. By lot: the lot headings replace
    // that heading.
    const size_t linhas = por_lote ? LinhasPorLote(ds) : static_cast<size_t>(ds.RecordCount()) + 1;
    // Headings use the all-left layout, and items use the layout with right-aligned prices.
    const Colunas& cabecalho = ColunasLista(com_valores, true);
    const Colunas& colunas = ColunasLista(com_valores, false);
    Table tabela = produtos::NovaTabela(linhas, colunas, TableGrid::kBlackRules);
    size_t linha = 0;
    if (!por_lote) produtos::EscreveLinha(tabela, linha++, cabecalho, CabecalhoLista(com_valores), estilo, true);
    std::optional<std::string> lote_anterior;
    for (ds.First(); !ds.Eof() && linha < linhas; ds.Next()) {
      if (por_lote) {
        const std::string lote = Texto(ds, "LOTELIC");
        // Opens a lot under the same rule LinhasPorLote counted, so the rows it writes fit the
        // table.
        if (lote != lote_anterior) {
          lote_anterior = lote;
          produtos::EscreveLinha(tabela, linha++, cabecalho, CabecalhoLote(lote, com_valores), estilo, true);
        }
      }
      produtos::EscreveLinha(tabela, linha++, colunas, ItemLista(ds, cota, com_valores), estilo);
    }
    // By lot each lot has its heading: the list has no heading of its own.
    if (!por_lote) SetHeadingRows(tabela, 1);
    InsereTabela(ctx, std::move(tabela), estilo);
  });
}

// Unlike GerarListaProdutos, this does not filter the dataset; items outside the quota are skipped
// in the loop.
void GerarListaProdutosDetalhada(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo,
                                 std::string_view cota) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impListaProdutos(proclic, sessao);
    data::Dataset& ds = m.cdsCadProLic;
    if (!TemDados(m, ds)) return;
    std::vector<Table> linhas;
    produtos::AcrescentaLinha(linhas, kColunasDetalhada,
                          {"Item", "Código", "Descrição do Produto/Serviço", "Unidade", "Quantidade"}, estilo, true);
    // Starts as "", so items without a lot that come before any lot get no lot line.
    std::string lote_anterior;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      if (!DaCota(ds, cota)) continue;
      const std::string lote = TextoAparado(ds, "LOTELIC");
      if (lote != lote_anterior) {
        lote_anterior = lote;
        // A full-width 360 line, e.g. "01 - MEDICAMENTOS", in grey.
        produtos::AcrescentaLinha(linhas, kColunaLote, {lote + " - " + TextoAparado(ds, "NLOTELIC")}, estilo, true);
      }
      std::string descricao = Texto(ds, "DISC1");
      const std::string detalhe = Texto(ds, "DISCR1");
      // The detail goes on a new line only when it is not blank.
      if (!TrimView(detalhe).empty()) descricao += "\n" + detalhe;
      produtos::AcrescentaLinha(linhas, kColunasDetalhada,
                            {Texto(ds, "ITEM"), Texto(ds, "CADPRO"), descricao, Texto(ds, "UNID1"),
                             Formata(text::kMascaraAte5Decimais, Numero(ds, "QUAN1"))},
                            estilo);
    }
    // Only the first table, the column headings, is marked as a heading.
    MarcaTitulos(linhas, 1);
    InsereTabelas(ctx, std::move(linhas), estilo);
  });
}

void GerarItensFornecedorDetalhada(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo,
                                   std::string_view codif) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    // Loads the items released to supplier `codif`.
    m.impListaItensLiberadaPorProponente(proclic, sessao, codif);
    data::Dataset& ds = m.cdsLicEncLib;
    if (!TemDados(m, ds)) return;
    std::vector<Table> linhas;
    produtos::AcrescentaLinha(linhas, kColunasFornecedor,
                          {"Item", "Código", "Descrição do Produto/Serviço", "Unidade", "Quantidade",
                           "Valor Unitário", "Valor Total"},
                          estilo, true);
    // A second heading line shows where each item's lot and brand appear.
    produtos::AcrescentaLinha(linhas, kColunasFornecedor, {" ", "Lote", "Descrição do Lote", "Marca", " ", " ", " "}, estilo,
                          true);
    for (ds.First(); !ds.Eof(); ds.Next()) {
      produtos::AcrescentaLinha(linhas, kColunasFornecedor,
                            {Texto(ds, "ITEM"), Texto(ds, "CADPRO"), Texto(ds, "DISC1"),
                             Texto(ds, "UNID1"), Formata(text::kMascara2a5Decimais, Numero(ds, "QUAN1")),
                             Formata(text::kMascara2a5Decimais, Numero(ds, "VAUN1")),
                             Formata(text::kMascara2a5Decimais, Numero(ds, "VATO1"))},
                            estilo);
      const std::string lote = Texto(ds, "LOTELIC");
      const std::string marca = Texto(ds, "MARCA");
      // A lot and brand line is added only when one of them is non-blank.
      if (!TrimView(lote).empty() || !TrimView(marca).empty()) {
        produtos::AcrescentaLinha(linhas, kColunasFornecedor,
                              {" ", lote + " ", Texto(ds, "NLOTELIC") + " ", marca + " ", " ", " ", " "}, estilo);
      }
    }
    // Both heading lines are marked as headings.
    MarcaTitulos(linhas, 2);
    InsereTabelas(ctx, std::move(linhas), estilo);
  });
}

void GerarItensPedidosAgrupados(SecaoContexto& ctx, std::string_view contrato, bool detalhado, int estilo) {
  // The same key guard as GerarCpfAssinantes.
  if (TrimView(contrato).empty() || contrato.size() > produtos::kMaxChave) return;
  produtos::ComConsulta(
      ctx.dm, ctx.dm.cdsAux, std::string(detalhado ? kSqlPedidosDetalhada : kSqlPedidos),
      {{"CONTRATO", std::string(contrato)}}, [&](data::Dataset& ds) {
        if (ds.IsEmpty()) return;
        // The third heading line appears only in the detailed form, matching DISCR1, which only
        // the detailed query selects.
        const std::string descricao = detalhado ? "Descrição do Produto/Serviço\nMarca\nDescrição Detalhada"
                                                : "Descrição do Produto/Serviço\nMarca";
        Table tabela = produtos::TabelaLista(
            kColunasPedidos, {"Código", descricao, "Unidade\nQuantidade", "Valor Unitário\nValor Total"}, ds, estilo,
            [detalhado](const data::Dataset& r) -> std::vector<std::string> {
              std::string produto = Texto(r, "DISC1") + "\n" + Texto(r, "MARCA");
              // DISCR1 is read only with `detalhado`, the only case whose query returns it.
              if (detalhado) produto += "\n" + Texto(r, "DISCR1");
              // Quantities use the up-to-5-decimal mask; prices use the 2-to-5-decimal mask.
              return {Texto(r, "CADPRO"), produto,
                      Texto(r, "UNID1") + "\n" + Formata(text::kMascaraAte5Decimais, Numero(r, "QTD")),
                      Formata(text::kMascara2a5Decimais, Numero(r, "PRCUNT")) + "\n" +
                          Formata(text::kMascara2a5Decimais, Numero(r, "PRCTOT"))};
            });
        InsereTabela(ctx, std::move(tabela), estilo);
      });
}

}  // namespace tav::secoes
