// The classification of the written proposals: one grey heading row per
// item (or lot), then that item's proposals in their loaded order.
#include <string>
#include <utility>
#include <vector>

#include "doc/table_builder.h"
#include "procurement/sections/classificacao/classificacao.h"
#include "procurement/sections/classificacao/linhas.h"
#include "text/number_mask.h"

namespace tav::secoes {

namespace {


// One record of cdsClassProposta, read once.
struct Proposta {
  // Text fields copied from the current record, named after the dataset fields they come from.
  std::string itemp, cadpro, disc1, unid1, lotelic, nlotelic, subem, codif, nome, marca, nstatus, itemlance;
  double quan1 = 0, perc = 0, vaun1 = 0, vato1 = 0;
};

// Copies the current record, so the table can be written in plan order after a single pass over
// the dataset.
Proposta Le(const data::Dataset& ds) {
  Proposta p;
  p.itemp = Texto(ds, "ITEMP");
  p.cadpro = Texto(ds, "CADPRO");
  p.disc1 = Texto(ds, "DISC1");
  p.unid1 = Texto(ds, "UNID1");
  p.lotelic = Texto(ds, "LOTELIC");
  p.nlotelic = Texto(ds, "NLOTELIC");
  p.subem = Texto(ds, "SUBEM");
  p.codif = Texto(ds, "CODIF");
  p.nome = Texto(ds, "NOME");
  p.marca = Texto(ds, "MARCA");
  p.nstatus = Texto(ds, "NSTATUS");
  p.itemlance = Texto(ds, "ITEMLANCE");
  p.quan1 = Numero(ds, "QUAN1");
  p.perc = Numero(ds, "PERC");
  p.vaun1 = Numero(ds, "VAUN1");
  p.vato1 = Numero(ds, "VATO1");
  return p;
}

// Percentages use the up-to-two-decimals mask; Valor uses the two-to-five-decimals mask for unit
// and total values.
std::string Percentual(double v) { return Formata(text::kMascaraAte2Decimais, v); }
std::string Valor(double v) { return Formata(text::kMascara2a5Decimais, v); }

// Chooses widths, heading cells and data cells from the judgement case and the percentage label,
// both fixed at construction.
class Layout {
 public:
  explicit Layout(const TdmLicDoc& m)
      : caso_(CasoJulgamento(m)), percentual_(classificacao::NomePercentual(m)) {}

  // Both sets sum to 360 (20+35+145+50+35+35+40 and 20+40+225+35+40); the item set has seven
  // columns and the others five, matching the cell counts of Cabecalho and Dados.
  std::vector<double> Larguras() const {
    if (caso_ == Julgamento::kItem) return {20, 35, 145, 50, 35, 35, 40};
    return {20, 40, 225, 35, 40};
  }

  Linha Cabecalho(const Proposta& p) const {
    // Each heading cell has three lines: a label, the item's own value from p, and the title of
    // the data column below, e.g. "Item\n3\nClassif." for item 3.
    const std::string item = "Item\n" + p.itemp + "\nClassif.";
    const std::string status = "\nStatus\nLance";
    switch (caso_) {
      case Julgamento::kLote:
        return {{item},
                {"Lote\n" + p.lotelic + "\nCódigo"},
                {"Descrição do Lote\n" + p.nlotelic + "\nProponente / Fornecedor"},
                {"\n" + percentual_ + "\nValor Total"},
                {status}};
      case Julgamento::kGlobal:
        return {{item},
                {"\n\nCódigo"},
                {"Descrição\nProposta para todos os itens\nProponente / Fornecedor"},
                {"\n" + percentual_ + "\nValor Total"},
                {status}};
      case Julgamento::kItem:
        break;
    }
    // The item layout, reached for kItem and for any case the switch does not return from; its
    // fifth cell's last line titles the data column as the percentage label, or "Valor Unitário"
    // when prices are judged.
    return {{item},
            {"Código\n" + p.cadpro + "\nCódigo"},
            {"Descrição do Produto/Serviço\n" + p.disc1 + "\nProponente / Fornecedor"},
            {"\n\nMarca"},
            {"Unidade\n" + p.unid1 + "\n" + (PorPercentual() ? percentual_ : std::string("Valor Unitário"))},
            {"Quantidade\n" + Formata(text::kMascaraAte5Decimais, p.quan1) + "\nValor Total", kParaRight},
            {status}};
  }

  Linha Dados(const Proposta& p) const {
    const std::string status = p.nstatus + "\n" + p.itemlance;
    if (caso_ != Julgamento::kItem) {
      // Outside the item layout one cell carries the percentage over the total, or just the total
      // when prices are judged.
      const std::string valor = PorPercentual() ? Percentual(p.perc) + "\n" + Valor(p.vato1) : Valor(p.vato1);
      return {{p.subem}, {p.codif}, {p.nome}, {valor, kParaRight}, {status}};
    }
    return {{p.subem},
            {p.codif},
            {p.nome},
            {p.marca},
            {PorPercentual() ? Percentual(p.perc) : Valor(p.vaun1), kParaRight},
            {Valor(p.vato1), kParaRight},
            {status}};
  }

 private:
  // NomePercentual returns an empty text only when neither percentage criterion is set.
  bool PorPercentual() const { return !percentual_.empty(); }

  Julgamento caso_;
  std::string percentual_;  // "% Desconto", "% Acréscimo" or "" (prices)
};

}  // namespace

void GerarClassificacaoPropostaEscrita(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                                       int estilo) {
  ComModulo(ctx, [&](TdmLicDoc& m) {
    m.impClassPropostaEscrita(proclic, sessao);
    data::Dataset& ds = m.cdsClassProposta;
    if (!TemDados(m, ds)) return;

    std::vector<Proposta> propostas;
    std::vector<std::string> itens;
    // propostas and itens grow together, so a plan record index k names the k-th record read in
    // both.
    for (ds.First(); !ds.Eof(); ds.Next()) {
      propostas.push_back(Le(ds));
      itens.push_back(propostas.back().itemp);
    }
    // One heading row per item, then its proposals; no totals.
    const std::vector<GroupedRow> plano = PlanGroupedRows(itens, {}, false);
    const Layout layout(m);
    Table table = MakeTable(plano.size(), layout.Larguras());
    for (size_t i = 0; i < plano.size(); ++i) {
      // A heading row is written from the record the plan points it at, which supplies the item's
      // code, description and quantity.
      const Proposta& p = propostas[plano[i].record];
      if (plano[i].kind == GroupedRowKind::kHeading) {
        EscreveLinha(table, i, layout.Cabecalho(p), estilo);
        ShadeRow(table, i);
      } else {
        EscreveLinha(table, i, layout.Dados(p), estilo);
      }
    }
    // Each heading names its item: none repeats on the next page.
    KeepGroupHeadings(table, plano, ctx.editor.styles(), false);
    InsereTabela(ctx, std::move(table), estilo);
    // The index order is cleared and the dataset closed only after the table is inserted.
    ds.SetIndexFieldNames("");
    ds.Close();
  });
}

}  // namespace tav::secoes
