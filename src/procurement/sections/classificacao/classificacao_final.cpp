// The final classification: nine layouts, three judgement cases (lot,
// global, item) by three forms (a shaded list in item order, grouped by
// bidder, grouped by cost centre).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ci_string.h"
#include "data/fb/value.h"
#include "doc/table_builder.h"
#include "procurement/sections/classificacao/classificacao.h"
#include "procurement/sections/classificacao/linhas.h"
#include "text/number_mask.h"

namespace tav::secoes {

namespace {


// What a global proposal stands for in place of a product.
constexpr std::string_view kTodosOsItens = "Proposta para todos os itens";

// Maps to the three layout families: the shaded list, grouping by CODIF, and grouping by
// CODCCUSTO.
enum class Forma : uint8_t { kLista, kPorProponente, kPorCentroCusto };

// The "_L" variants share their base form. POR_PROPONENTE2 differs from POR_PROPONENTE only
// through the layout's proponente2 flag. Any other text gives nullopt, and the caller inserts
// nothing.
std::optional<Forma> FormaDaVariante(std::string_view variante) {
  if (variante == "POR_ITEM" || variante == "POR_ITEM_L") return Forma::kLista;
  if (variante == "POR_PROPONENTE" || variante == "POR_PROPONENTE2" || variante == "POR_PROPONENTE_L")
    return Forma::kPorProponente;
  if (variante == "POR_CCUSTO" || variante == "POR_CCUSTO_L") return Forma::kPorCentroCusto;
  return std::nullopt;
}

// Which total rows a grouped layout writes.
enum class Totais : uint8_t {
  kNenhum,
  kEntreGrupos,  // before each new group, not after the last
  kTodos,
};

// One record of cdsLicEnc, read once; the table is built from these.
struct Registro {
  // Codes and texts are kept as read, so the layout prints them unformatted. Only the numbers pass
  // through the masks.
  std::string itemp, cadpro, disc1, discr1, marca, unid1, codif, nome, lotelic, nlotelic, codccusto, nccusto;
  double quan1 = 0, vaunf = 0, vatof = 0, percf = 0;
};

// Reads the current row of `ds` only; the caller moves the cursor.
Registro Le(const data::Dataset& ds) {
  Registro r;
  r.itemp = Texto(ds, "ITEMP");
  r.cadpro = Texto(ds, "CADPRO");
  r.disc1 = Texto(ds, "DISC1");
  r.discr1 = Texto(ds, "DISCR1");
  r.marca = Texto(ds, "MARCA");
  r.unid1 = Texto(ds, "UNID1");
  r.codif = Texto(ds, "CODIF");
  r.nome = Texto(ds, "NOME");
  r.lotelic = Texto(ds, "LOTELIC");
  r.nlotelic = Texto(ds, "NLOTELIC");
  r.codccusto = Texto(ds, "CODCCUSTO");
  r.nccusto = Texto(ds, "NCCUSTO");
  r.quan1 = Numero(ds, "QUAN1");
  r.vaunf = Numero(ds, "VAUNF");
  r.vatof = Numero(ds, "VATOF");
  r.percf = Numero(ds, "PERCF");
  return r;
}

std::string Percentual(double v) { return Formata(text::kMascaraAte2Decimais, v); }
std::string Valor(double v) { return Formata(text::kMascara2a5Decimais, v); }
std::string Quantidade(double v) { return Formata(text::kMascaraAte5Decimais, v); }

// Keeps only supplier `codif`'s rows, on top of the loader's filter.
void RestringeFornecedor(data::Dataset& ds, std::string_view codif) {
  int64_t numero = 0;
  // The code goes into a filter text: only a number may go there.
  if (!fb::ParseInteger(TrimView(codif), &numero))
    throw LicDocError("O fornecedor \"" + std::string(codif) + "\" não é um número.");
  const std::string condicao = "(CODIF = " + std::to_string(numero) + ")";
  // The supplier condition is ANDed onto an active filter, so the loader's rows stay restricted.
  // For filter F and codif " 12 ", the new filter is "F AND (CODIF = 12)".
  if (ds.Filtered() && !TrimView(ds.FilterText()).empty())
    ds.SetFilter(ds.FilterText() + " AND " + condicao);
  else
    ds.SetFilter(condicao);
  ds.SetFiltered(true);
  // The cursor is put back on the first row that passes the new filter.
  ds.First();
}

// The rows of one layout.
class Layout {
 public:
  // The judgement case and the percentage caption are taken from the module once, when the layout
  // is built.
  Layout(const TdmLicDoc& m, Forma forma, bool detalhado, bool proponente2)
      : caso_(CasoJulgamento(m)),
        forma_(forma),
        detalhado_(detalhado),
        proponente2_(proponente2),
        percentual_(classificacao::NomePercentual(m)) {}

  // `estilos`: the document's, for the kept group headings' styles.
  Table Monta(const std::vector<Registro>& registros, int estilo, StyleSheet& estilos) const {
    // Only the grouped forms use the style sheet, to keep the group headings.
    return forma_ == Forma::kLista ? Lista(registros, estilo) : Agrupada(registros, estilo, estilos);
  }

 private:
  // An empty caption means the process is judged on prices, so unit values are printed instead of
  // percentages.
  bool PorPercentual() const { return !percentual_.empty(); }

  // Heading of the percentage column: right-aligned, except that the global
  // layouts keep the empty form on the left.
  Celula CabecalhoPercentual() const {
    if (PorPercentual()) return Direita("\n" + percentual_);
    return {"\n", caso_ == Julgamento::kGlobal ? kParaLeft : kParaRight};
  }
  std::string PercentualOuVazio(const Registro& r) const { return PorPercentual() ? Percentual(r.percf) : ""; }
  std::string PercentualOuUnitario(const Registro& r) const {
    return PorPercentual() ? Percentual(r.percf) : Valor(r.vaunf);
  }

  // ------------------------------------------------------------ list (L1, G1, I1)

  std::vector<double> LargurasLista() const {
    // Every layout's widths add up to 360 (35+245+40+40, 25+35+220+40+40), so the table width is
    // the same whatever the case.
    if (caso_ == Julgamento::kGlobal) return {35, 245, 40, 40};
    return {25, 35, 220, 40, 40};
  }

  // Each row is two lines: the item or lot on top and the bidder below. The heading gives each
  // cell two captions to match.
  Linha CabecalhoLista() const {
    switch (caso_) {
      case Julgamento::kLote:
        return {{"Item\n"}, {"Lote\nCódigo"}, {"Descrição do Lote\nProponente / Fornecedor"}, CabecalhoPercentual(),
                Direita("\nValor Total")};
      case Julgamento::kGlobal:
        return {{"Item\nCódigo"}, {"Descrição\nProponente / Fornecedor"}, CabecalhoPercentual(),
                Direita("\nValor Total")};
      case Julgamento::kItem:
        break;
    }
    return {{"Item\n"},
            {"Código\nCódigo"},
            {"Descrição do Produto/Serviço\nProponente / Fornecedor"},
            Direita("Unidade\n" + (PorPercentual() ? percentual_ : std::string("Valor Unitário"))),
            Direita("Quantidade\nValor Total")};
  }

  Linha DadosLista(const Registro& r) const {
    switch (caso_) {
      case Julgamento::kLote:
        return {{r.itemp + "\n"}, {r.lotelic + "\n" + r.codif}, {r.nlotelic + "\n" + r.nome},
                Direita("\n" + PercentualOuVazio(r)), Direita("\n" + Valor(r.vatof))};
      case Julgamento::kGlobal:
        // A global proposal has no product or lot, so kTodosOsItens stands in its description.
        return {{r.itemp + "\n" + r.codif}, {std::string(kTodosOsItens) + "\n" + r.nome},
                Direita(PercentualOuVazio(r)), Direita("\n" + Valor(r.vatof))};
      case Julgamento::kItem:
        break;
    }
    // With `detalhado`, the detailed description becomes an extra line between the product name
    // and the bidder.
    const std::string descricao = detalhado_ ? r.disc1 + "\n" + r.discr1 : r.disc1;
    return {{r.itemp + "\n"}, {r.cadpro + "\n" + r.codif}, {descricao + "\n" + r.nome},
            Direita(r.unid1 + "\n" + PercentualOuUnitario(r)),
            Direita(Quantidade(r.quan1) + "\n" + Valor(r.vatof))};
  }

  Table Lista(const std::vector<Registro>& registros, int estilo) const {
    // The table has one heading row plus one row per record.
    Table table = MakeTable(registros.size() + 1, LargurasLista());
    EscreveLinha(table, 0, CabecalhoLista(), estilo);
    ShadeRow(table, 0);
    SetHeadingRows(table, 1);
    RowShading sombra;
    for (size_t i = 0; i < registros.size(); ++i) {
      EscreveLinha(table, i + 1, DadosLista(registros[i]), estilo);
      // RowShading decides which data rows get shading.
      if (sombra.NextDataRow()) ShadeRow(table, i + 1);
    }
    return table;
  }

  // ------------------------------------------------------------ grouped (L2/L3, G2/G3, I2/I3)

  bool PorProponente() const { return forma_ == Forma::kPorProponente; }

  // These widths also add up to 360. The item case has seven columns, with quantity and unit value
  // kept apart.
  std::vector<double> LargurasGrupo() const {
    switch (caso_) {
      case Julgamento::kLote: return {20, 40, 220, 40, 40};
      case Julgamento::kGlobal: return {30, 250, 40, 40};
      case Julgamento::kItem: break;
    }
    return {20, 35, 165, 35, 35, 35, 35};
  }

  // Lot layouts total every group unless the variant is POR_PROPONENTE2. Global layouts write no
  // totals. Item layouts write totals only between groups for POR_PROPONENTE2, and all of them
  // otherwise.
  Totais TotaisDoLayout() const {
    switch (caso_) {
      case Julgamento::kLote: return proponente2_ ? Totais::kNenhum : Totais::kTodos;
      case Julgamento::kGlobal: return Totais::kNenhum;
      case Julgamento::kItem: break;
    }
    return proponente2_ ? Totais::kEntreGrupos : Totais::kTodos;
  }

  // The records are expected to arrive grouped by this key; PlanGroupedRows receives them in this
  // order.
  const std::string& Chave(const Registro& r) const { return PorProponente() ? r.codif : r.codccusto; }

  Linha CabecalhoGrupo(const Registro& r) const {
    // The contract's item list names no bidder: it is the contract's own.
    std::string codigo, nome;
    // For POR_PROPONENTE2, code and name stay blank, so the heading shows only the column
    // captions.
    if (!proponente2_) {
      codigo = PorProponente() ? r.codif : r.codccusto;
      nome = PorProponente() ? r.nome : r.nccusto;
    }
    switch (caso_) {
      case Julgamento::kLote:
        return {{"\nItem"}, {codigo + "\nLote"}, {nome + "\nDescrição do Lote"}, CabecalhoPercentual(),
                Direita("\nValor Total")};
      case Julgamento::kGlobal:
        return {{codigo + "\nItem"}, {nome + "\nDescrição"}, CabecalhoPercentual(), Direita("\nValor Total")};
      case Julgamento::kItem:
        break;
    }
    return {{"\nItem"},
            {codigo + "\nCódigo"},
            {nome + "\nDescrição do Produto/Serviço"},
            {"\nUnidade"},
            Direita("\nQuantidade"),
            Direita("\n" + (PorPercentual() ? percentual_ : std::string("Valor Unitário"))),
            Direita("\nValor Total")};
  }

  std::string DescricaoItem(const Registro& r) const {
    std::string texto = r.disc1;
    if (detalhado_) texto += "\n" + r.discr1;
    // The brand goes on its own line in detailed mode and otherwise follows a space: "Caneta" with
    // brand "ABC" gives "Caneta Marca: ABC".
    if (!TrimView(r.marca).empty()) texto += (detalhado_ ? "\n" : " ") + std::string("Marca: ") + r.marca;
    return texto;
  }

  Linha DadosGrupo(const Registro& r) const {
    switch (caso_) {
      case Julgamento::kLote:
        return {{r.itemp}, {r.lotelic}, {r.nlotelic}, Direita(PercentualOuVazio(r)), Direita(Valor(r.vatof))};
      case Julgamento::kGlobal:
        return {{r.itemp}, {std::string(kTodosOsItens)}, Direita(PercentualOuVazio(r)),
                Direita(Valor(r.vatof))};
      case Julgamento::kItem:
        break;
    }
    return {{r.itemp},
            {r.cadpro},
            {DescricaoItem(r)},
            {r.unid1},
            Direita(Quantidade(r.quan1)),
            Direita(PercentualOuUnitario(r)),
            Direita(Valor(r.vatof))};
  }

  Linha Total(double soma) const {
    // The total row has as many empty cells as the layout has columns. The caption goes in the
    // third cell and the sum in the last, for example cells 2 and 6 in the item layout.
    Linha linha(LargurasGrupo().size());
    linha[2].texto = PorProponente() ? "Total do Proponente" : "Total do Centro de Custo";
    linha.back() = Direita(Formata(text::kMascaraMoeda, soma, 2));
    return linha;
  }

  Table Agrupada(const std::vector<Registro>& registros, int estilo, StyleSheet& estilos) const {
    std::vector<std::string> chaves;
    std::vector<double> valores;
    // Group keys and values are passed as parallel vectors, one entry per record, in record order.
    for (const Registro& r : registros) {
      chaves.push_back(Chave(r));
      valores.push_back(r.vatof);
    }
    const Totais totais = TotaisDoLayout();
    // The plan lists heading, data and total rows, each pointing back to its record index or
    // carrying a group sum. Totals are asked for unless the layout writes none.
    std::vector<GroupedRow> plano = PlanGroupedRows(chaves, valores, totais != Totais::kNenhum);
    // kEntreGrupos drops only the final total. Groups A and B give heading A, data, total A,
    // heading B, data, and no total B.
    if (totais == Totais::kEntreGrupos && !plano.empty() && plano.back().kind == GroupedRowKind::kTotal)
      plano.pop_back();

    // The table has exactly one row per planned row.
    Table table = MakeTable(plano.size(), LargurasGrupo());
    for (size_t i = 0; i < plano.size(); ++i) {
      const GroupedRow& linha = plano[i];
      switch (linha.kind) {
        case GroupedRowKind::kHeading:
          EscreveLinha(table, i, CabecalhoGrupo(registros[linha.record]), estilo);
          ShadeRow(table, i);
          break;
        case GroupedRowKind::kData:
          EscreveLinha(table, i, DadosGrupo(registros[linha.record]), estilo);
          break;
        case GroupedRowKind::kTotal:
          EscreveLinha(table, i, Total(linha.total), estilo);
          break;
      }
    }
    // The contract's list names no bidder in its one heading: that heading
    // is only column captions, and repeats on each page.
    KeepGroupHeadings(table, plano, estilos, proponente2_);
    return table;
  }

  Julgamento caso_;
  Forma forma_;
  bool detalhado_;
  bool proponente2_;
  std::string percentual_;  // "% Desconto", "% Acréscimo" or "" (prices)
};

}  // namespace

void GerarClassificacaoFinal(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo,
                             bool detalhado, std::string_view codif, std::string_view variante) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impLicEnc(proclic, sessao, "", variante, true);
    data::Dataset& ds = m.cdsLicEnc;
    // Returns without inserting when TemDados finds nothing to show.
    if (!TemDados(m, ds)) return;
    // The supplier filter is applied before the emptiness check, so a supplier without rows
    // inserts nothing.
    if (!TrimView(codif).empty()) RestringeFornecedor(ds, codif);
    if (ds.IsEmpty()) return;
    const std::optional<Forma> forma = FormaDaVariante(variante);
    if (!forma) return;

    std::vector<Registro> registros;
    registros.reserve(static_cast<size_t>(ds.RecordCount()));
    // The rows are copied once, so the layout builds the table without moving the dataset's
    // cursor.
    for (ds.First(); !ds.Eof(); ds.Next()) registros.push_back(Le(ds));
    // Only the exact variant POR_PROPONENTE2 sets the flag that blanks the group headings and
    // changes the totals.
    const Layout layout(m, *forma, detalhado, variante == "POR_PROPONENTE2");
    InsereTabela(ctx, layout.Monta(registros, estilo, ctx.editor.styles()), estilo);
    // Index and dataset are cleared only after the table is inserted, since the records were
    // already copied out.
    ds.SetIndexFieldNames("");
    ds.Close();
  });
}

}  // namespace tav::secoes
