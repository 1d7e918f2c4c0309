// Closed-bidding list: who won each item, at what price.
#include <set>

#include "common/ci_string.h"
#include "procurement/data/lic_doc.h"
#include "procurement/data/lic_sql.h"
#include "procurement/data/lic_util.h"
#include "text/text_helpers.h"

namespace tav {

using namespace lic;
using text::Arredonda;

namespace {

// True for the three cost-centre layouts. These turn merging off in impLicEnc and switch the item
// query to one row per CADPROLIC_DETALHE entry.
bool CentroCusto(std::string_view tipo) {
  return tipo == "POR_CCUSTO" || tipo == "POR_CCUSTO_E_PROP" || tipo == "POR_CCUSTO_L";
}

// The layouts ending in _L pick winners with the "ITENS_LANCE" kind. Every other layout uses
// "ITENS_ENC".
bool SoLances(std::string_view tipo) {
  return tipo == "POR_ITEM_L" || tipo == "POR_PROPONENTE_L" || tipo == "POR_CCUSTO_L";
}

// The final index of cdsLicEnc, then that of cdsLicEncSub1; null: as loaded.
struct IndiceLayout {
  const char* enc;
  const char* sub1;
};

// Names are matched exactly, so callers pass a trimmed name. POR_CCUSTO_E_PROP has no sub-list
// index. POR_PROPONENTE2 and the _L layouts keep both datasets in load order.
IndiceLayout Indices(std::string_view tipo) {
  if (tipo == "POR_ITEM") return {"NUMLIC;ITEMP", "NUMLIC;ITEMP;ITEM"};
  if (tipo == "POR_PROPONENTE") return {"NUMLIC;CODIF;ITEMP", "NUMLIC;CODIF;ITEMP;ITEM"};
  if (tipo == "POR_CCUSTO") return {"NUMLIC;CODCCUSTO;ITEMP", "NUMLIC;CODCCUSTO;ITEMP;ITEM"};
  if (tipo == "POR_CCUSTO_E_PROP") return {"NUMLIC;CODCCUSTO;CODIF;ITEMP", nullptr};
  return {nullptr, nullptr};
}

// For cost-centre layouts, ITEM, CADPRO, CODCCUSTO and QUAN1 are taken from CADPROLIC_DETALHE
// instead of the process item. The CADEST and CENTROCUSTO joins follow them. Each swap depends on
// the fragment appearing in kSqlLicEncItens exactly as written here.
std::string ItemQuery(bool centro_custo) {
  std::string sql(kSqlLicEncItens);
  if (!centro_custo) return sql;
  sql = ReplaceOnce(sql, "CADPRO_STATUS.ITEM,", "CADPROLIC_DETALHE.ITEM,");
  sql = ReplaceOnce(sql, "CADPROLIC.CADPRO,", "CADPROLIC_DETALHE.CADPRO,");
  sql = ReplaceOnce(sql, "CADPROLIC.CODCCUSTO,", "CADPROLIC_DETALHE.CODCCUSTO,");
  sql = ReplaceOnce(sql, "CADPROLIC.QUAN1,", "CADPROLIC_DETALHE.QUAN1,");
  sql = ReplaceOnce(sql, "CADEST.CADPRO = CADPROLIC.CADPRO", "CADEST.CADPRO = CADPROLIC_DETALHE.CADPRO");
  sql = ReplaceOnce(sql, "CENTROCUSTO.CODCCUSTO = CADPROLIC.CODCCUSTO",
                    "CENTROCUSTO.CODCCUSTO = CADPROLIC_DETALHE.CODCCUSTO");
  // The CADPROLIC join is kept and the detail join is placed right after it, because the detail
  // join's condition refers to CADPROLIC.
  const std::string join =
      "LEFT JOIN CADPROLIC ON CADPROLIC.NUMLIC = CADPRO_STATUS.NUMLIC AND CADPROLIC.ITEM = CADPRO_STATUS.ITEM ";
  return ReplaceOnce(sql, join,
                     join + "LEFT JOIN CADPROLIC_DETALHE ON CADPROLIC_DETALHE.NUMLIC = CADPROLIC.NUMLIC AND "
                            "CADPROLIC_DETALHE.ITEM_CADPROLIC = CADPROLIC.ITEM ");
}

// Clears every winner column before a lookup. An item whose lookup leaves cdsMenorValorItem empty
// then keeps a null CODIF, so the failed-item pass marks it.
void LimpaVencedor(Dataset& ds) {
  for (std::string_view f :
       {"CODIF", "NOME", "TIPO_EMPRESA", "REPRESENTANTE", "CPF", "RG", "MOTIVO", "MARCA", "STATUS", "SUBEM"})
    Set(ds, f, Value());
  Set(ds, "VAUNF", 0.0);
  Set(ds, "VATOF", 0.0);
  Set(ds, "PERCF", 0.0);
}

}  // namespace

// With antesLicEnc false nothing is loaded here. Only the sub-list is rebuilt, from whatever
// cdsLicEnc already holds.
void TdmLicDoc::impLicEnc(std::string_view proclic, std::string_view sessao_dada, std::string_view codif,
                          std::string_view tipoRelatorio, bool antesLicEnc) {
  if (!abreLicitacao(proclic, sessao_dada)) return;
  // Cost-centre layouts never merge; the setting comes back whatever happens.
  struct Restaura {
    bool& flag;
    bool saved;
    ~Restaura() { flag = saved; }
  } restaura{itensAgrup_, itensAgrup_};
  const bool ccusto = CentroCusto(tipoRelatorio);
  if (ccusto) itensAgrup_ = false;
  const std::string kind = SoLances(tipoRelatorio) ? "ITENS_LANCE" : "ITENS_ENC";

  if (antesLicEnc) {
    // A given session is never bound as passed. The SESSAO parameter is the process's ULT_SESSAO,
    // and with no session it is a null Value.
    const bool dada = SessaoInformada(sessao_dada);
    // The list always shows the last session when one is given.
    const Value sessao = dada ? cdsLIC.Get("ULT_SESSAO") : Value();
    const int64_t numlic = ProcessKey();

    // Copies the winner left by buscaMenorValorItem into the row being edited.
    const auto copia_vencedor = [&](bool global) {
      if (cdsMenorValorItem.IsEmpty()) return;
      Copy(cdsLicEnc, cdsMenorValorItem, {"CODIF", "NOME", "TIPO_EMPRESA", "REPRESENTANTE", "CPF", "RG"});
      if (global) {
        Set(cdsLicEnc, "VAUNF", cdsMenorValorItem.Get(campoMenor_ + "L"));
        Set(cdsLicEnc, "VATOF", cdsMenorValorItem.Get(campoMenor_ + "L"));
      } else if (campoMenor_ != "VATO") {
        Set(cdsLicEnc, "VAUNF", cdsMenorValorItem.Get(campoMenor_ + "L"));
        Set(cdsLicEnc, "VATOF", Arredonda(Num(cdsLicEnc, "QUAN1") * Num(cdsLicEnc, "VAUNF"), 5));
      } else {
        Set(cdsLicEnc, "VATOF", cdsMenorValorItem.Get("VATOL"));
        const double q = Num(cdsLicEnc, "QUAN1");
        if (q > 0) Set(cdsLicEnc, "VAUNF", Arredonda(Num(cdsLicEnc, "VATOF") / q, 5));
      }
      Set(cdsLicEnc, "PERCF", cdsMenorValorItem.Get("PERCL"));
      Copy(cdsLicEnc, cdsMenorValorItem, {"MOTIVO", "MARCA", "STATUS", "SUBEM"});
    };
    // Looks up the winner of the current cdsLicEnc row from its ULT_SESSAO, CADPRO and ITEMP. The
    // result is at most one row in cdsMenorValorItem.
    const auto busca = [&](std::string_view stem) {
      buscaMenorValorItem(kind, static_cast<int>(Int(cdsLicEnc, "ULT_SESSAO")), stem, Text(cdsLicEnc, "CADPRO"),
                          Text(cdsLicEnc, "ITEMP"));
    };
    // The session condition goes into the proposal queries only when a session was given.
    const std::string cond_sessao = dada ? std::string(kCondSessaoProposta) : std::string();
    // With vazio the keys are -1. The dataset then gets the item query's columns without the
    // process's rows, and the merging loop appends those rows itself.
    const auto abre_itens = [&](bool vazio) {
      std::string sql = ItemQuery(ccusto);
      if (dada) sql += " AND CADPRO_STATUS.SESSAO = :SESSAO ";
      sql += " ORDER BY CADPRO_STATUS.NUMLIC, CADPRO_STATUS.SESSAO, CADPRO_STATUS.ITEMP";
      if (vazio)
        Abre(cdsLicEnc, sql, {{"NUMLIC", -1}, {"SESSAO", -1}});
      else
        Abre(cdsLicEnc, sql, {{"NUMLIC", numlic}, {"SESSAO", sessao}});
    };

    Carregando progresso(editor_, "Carregando ...");
    // While this guard lives, winner lookups use the session's bids read once, instead of one
    // sorting query per item.
    CargaLances lances(*this);
    try {
      Reset(cdsLicEnc);
      bool agrupado = false;
      // Merging by product happens only for non-global processes. For a global process the
      // per-item query opens instead.
      if (itensAgrup_ && !vGlobal_) {
        Abre(cdsAux, std::string(kSqlLicEncAgrup) + ":NUMLIC " + cond_sessao + std::string(kOrdemProposta),
             {{"NUMLIC", numlic}, {"SESSAO", sessao}});
        // When the merged query returns no rows, agrupado stays false and the ordinary per-item
        // load runs.
        if (!cdsAux.IsEmpty()) {
          agrupado = true;
          abre_itens(true);
          // Keyed by process, session and product, so a product seen again in the same session
          // adds to its row. For example, QUAN1 4 at VAUNF 2 plus another 6 gives QUAN1 10 and
          // VATOF 20.
          cdsLicEnc.SetIndexFieldNames("NUMLIC;ULT_SESSAO;CADPRO");
          progresso.Etapa("Aguarde Agrupando...", cdsAux.RecordCount());
          int contador = 0;
          for (cdsAux.First(); !cdsAux.Eof(); cdsAux.Next()) {
            progresso.Parte(cdsAux.RecNo());
            if (cdsLicEnc.FindKey({cdsAux.Get("NUMLIC"), cdsAux.Get("SESSAO"), cdsAux.Get("CADPRO")})) {
              cdsLicEnc.Edit();
              const double q = Num(cdsLicEnc, "QUAN1") + Num(cdsAux, "QUAN1");
              Set(cdsLicEnc, "QUAN1", q);
              if (campoMenor_ != "VATO")
                Set(cdsLicEnc, "VATOF", Arredonda(q * Num(cdsLicEnc, "VAUNF"), 5));
              else if (q > 0)
                Set(cdsLicEnc, "VAUNF", Arredonda(Num(cdsLicEnc, "VATOF") / q, 5));
              cdsLicEnc.Post();
            } else {
              cdsLicEnc.Append();
              Set(cdsLicEnc, "NUMLIC", cdsAux.Get("NUMLIC"));
              Set(cdsLicEnc, "ULT_SESSAO", cdsAux.Get("SESSAO"));
              // Merged rows no longer match the process item numbers, so ITEMP is renumbered 1, 2,
              // 3… in cdsAux order across all sessions.
              Set(cdsLicEnc, "ITEMP", ++contador);
              Copy(cdsLicEnc, cdsAux,
                   {"ITEM", "CADPRO", "DISC1", "DISCR1", "CODCCUSTO", "NCCUSTO", "UNID1", "QUAN1", "LOTELIC", "NLOTELIC"});
              Set(cdsLicEnc, "SITUACAO", cdsAux.Get("ACEITO"));
              Set(cdsLicEnc, "ACEITO", "S");
              Set(cdsLicEnc, "ADJUDICADO", cdsAux.Get("ADJUDICADO"));
              LimpaVencedor(cdsLicEnc);
              busca(campoMenor_);
              copia_vencedor(false);
              cdsLicEnc.Post();
            }
          }
          cdsLicEnc.SetIndexFieldNames("");
        }
        cdsAux.Close();
      }

      if (!agrupado) {
        abre_itens(false);
        // Global processes skip the per-item winner lookup. Their prices come from the global or
        // per-lot pass below.
        if (!vGlobal_) {
          // Proposal rows are matched to item rows by NUMLIC and ITEM. For cost-centre layouts the
          // proposal query also reads ITEM from the detail table, so it matches the detail rows
          // loaded above.
          cdsLicEnc.SetIndexFieldNames("NUMLIC;ITEM");
          std::string sql(kSqlLicEncPorItem);
          if (ccusto) {
            sql = ReplaceOnce(sql, "CADPRO_PROPOSTA.ITEM,", "CADPROLIC_DETALHE.ITEM,");
            sql = ReplaceOnce(sql, "WHERE CADPRO_PROPOSTA.NUMLIC = ",
                              "LEFT JOIN CADPROLIC_DETALHE ON CADPROLIC_DETALHE.NUMLIC = CADPROLIC.NUMLIC AND "
                              "CADPROLIC_DETALHE.ITEM_CADPROLIC = CADPROLIC.ITEM WHERE CADPRO_PROPOSTA.NUMLIC = ");
          }
          Abre(cdsAux, DobraPropostas(sql, " FROM CADPRO_PROPOSTA ", kColunasPorItem, ":NUMLIC " + cond_sessao,
                                      kOrdemProposta),
               {{"NUMLIC", numlic}, {"SESSAO", sessao}});
          progresso.Etapa("Aguarde...", cdsAux.RecordCount());
          for (cdsAux.First(); !cdsAux.Eof(); cdsAux.Next()) {
            progresso.Parte(cdsAux.RecNo());
            // Proposal rows whose item is not in cdsLicEnc are skipped.
            if (!cdsLicEnc.FindKey({cdsAux.Get("NUMLIC"), cdsAux.Get("ITEM")})) continue;
            cdsLicEnc.Edit();
            Set(cdsLicEnc, "SITUACAO", cdsAux.Get("ACEITO"));
            Set(cdsLicEnc, "ADJUDICADO", cdsAux.Get("ADJUDICADO"));
            LimpaVencedor(cdsLicEnc);
            busca(campoMenor_);
            copia_vencedor(false);
            cdsLicEnc.Post();
          }
          cdsLicEnc.SetIndexFieldNames("");
          cdsAux.Close();
        }
      }

      // Whole-process global price: every item row gets the kPropostaTodos description. cdsAux is
      // only positioned on its first row, so every row takes that row's SITUACAO and ADJUDICADO.
      // An empty cdsAux changes only DISC1.
      if (vGlobal_ && !vGlobalPorLote_ && !cdsLicEnc.IsEmpty()) {
        Abre(cdsAux, std::string(kSqlLicEncGlobal) + ":NUMLIC " + cond_sessao, {{"NUMLIC", numlic}, {"SESSAO", sessao}});
        progresso.Etapa("Aguarde...", cdsLicEnc.RecordCount());
        cdsAux.First();
        for (cdsLicEnc.First(); !cdsLicEnc.Eof(); cdsLicEnc.Next()) {
          progresso.Parte(cdsLicEnc.RecNo());
          cdsLicEnc.Edit();
          Set(cdsLicEnc, "DISC1", std::string(kPropostaTodos));
          if (!cdsAux.IsEmpty()) {
            Set(cdsLicEnc, "SITUACAO", cdsAux.Get("ACEITO"));
            Set(cdsLicEnc, "ADJUDICADO", cdsAux.Get("ADJUDICADO"));
            LimpaVencedor(cdsLicEnc);
            // The global lookup always asks for the total stem, whatever campoMenor_ is.
            busca("VATO");
            copia_vencedor(true);
          }
          cdsLicEnc.Post();
        }
        cdsAux.Close();
      }

      if (vGlobal_ && vGlobalPorLote_ && !cdsLicEnc.IsEmpty()) {
        // Per-lot global price: each lot row of cdsAux edits the single cdsLicEnc row that FindKey
        // positions on for that process and lot.
        cdsLicEnc.SetIndexFieldNames("NUMLIC;LOTELIC");
        Abre(cdsAux,
             std::string(kSqlLicEncLote) + ":NUMLIC " + cond_sessao + std::string(kPrimeiroFornecedor) + "GROUP BY 1, 2, 3 " +
                 "ORDER BY CADPRO_STATUS.LOTELIC",
             {{"NUMLIC", numlic}, {"SESSAO", sessao}});
        progresso.Etapa("Aguarde...", cdsAux.RecordCount());
        for (cdsAux.First(); !cdsAux.Eof(); cdsAux.Next()) {
          progresso.Parte(cdsAux.RecNo());
          if (!cdsLicEnc.FindKey({numlic, cdsAux.Get("LOTELIC")})) continue;
          cdsLicEnc.Edit();
          Set(cdsLicEnc, "SITUACAO", cdsAux.Get("ACEITO"));
          Set(cdsLicEnc, "ADJUDICADO", cdsAux.Get("ADJUDICADO"));
          LimpaVencedor(cdsLicEnc);
          busca("VATO");
          copia_vencedor(true);
          cdsLicEnc.Post();
        }
        cdsLicEnc.SetIndexFieldNames("");
        cdsAux.Close();
      }

      // Items nobody won failed.
      if (cdsLicEnc.Active() && !cdsLicEnc.IsEmpty()) {
        std::set<int64_t> sem_vencedor;
        for (cdsLicEnc.First(); !cdsLicEnc.Eof(); cdsLicEnc.Next())
          if (Blank(cdsLicEnc.Get("CODIF"))) sem_vencedor.insert(Int(cdsLicEnc, "ITEMP"));
        cdsLicEnc.SetIndexFieldNames("ITEMP");
        for (int64_t itemp : sem_vencedor) {
          if (!cdsLicEnc.FindKey({itemp})) continue;
          cdsLicEnc.Edit();
          Set(cdsLicEnc, "SITUACAO", "Fracassado");
          cdsLicEnc.Post();
        }
        cdsLicEnc.SetIndexFieldNames("");
      }
    } catch (...) {
      // A pending edit is cancelled and the usual filter is still applied, so callers see
      // cdsLicEnc in its normal state. A failure of the filter itself is dropped so that the
      // original exception is the one rethrown. The sub-list is not rebuilt on this path.
      if (cdsLicEnc.Active()) {
        if (cdsLicEnc.State() != data::DatasetState::kBrowse) cdsLicEnc.Cancel();
        try {
          FiltraLicEnc(codif, tipoRelatorio);
        } catch (...) {
        }
      }
      throw;
    }
    if (cdsLicEnc.Active()) FiltraLicEnc(codif, tipoRelatorio);
  }
  carregaLicEncSub1(tipoRelatorio);
}

// Keeps only accepted, adjudicated rows with a winner. A supplier given as " 42 " adds "CODIF =
// 42", while "abc" throws LicDocError before the filter changes. The index follows the layout and
// the cursor ends on the first row.
void TdmLicDoc::FiltraLicEnc(std::string_view codif, std::string_view tipoRelatorio) {
  std::string filtro = "(SITUACAO = 'Aceito') AND (CODIF IS NOT NULL) AND (ADJUDICADO = 'S')";
  if (!TrimView(codif).empty()) {
    int64_t n = 0;
    // Pasted into a filter text: only a number may go there.
    if (!fb::ParseInteger(TrimView(codif), &n))
      throw LicDocError("O fornecedor \"" + std::string(codif) + "\" não é um número.");
    filtro += " AND (CODIF = " + std::to_string(n) + ")";
  }
  cdsLicEnc.SetFilter(filtro);
  cdsLicEnc.SetFiltered(true);
  const IndiceLayout indices = Indices(TrimView(tipoRelatorio));
  if (indices.enc) cdsLicEnc.SetIndexFieldNames(indices.enc);
  cdsLicEnc.First();
}

void TdmLicDoc::carregaLicEncSub1(std::string_view tipoRelatorio) {
  // cdsLicEncSub1 is always left open, with key -1 and so without process rows, whenever it is not
  // filled. Only a global process with winning rows fills it.
  Reset(cdsLicEncSub1);
  Abre(cdsLicEncSub1, std::string(kSqlLicEncSub1), {{"NUMLIC", -1}});
  if (!(vGlobal_ && cdsLicEnc.Active() && !cdsLicEnc.IsEmpty())) return;

  try {
    struct Restaura {
      bool& flag;
      bool saved;
      ~Restaura() { flag = saved; }
    } restaura{itensAgrup_, itensAgrup_};
    // Only POR_CCUSTO and POR_CCUSTO_E_PROP turn merging off here. The original setting returns
    // when the block ends, thrown or not.
    if (tipoRelatorio == "POR_CCUSTO" || tipoRelatorio == "POR_CCUSTO_E_PROP") itensAgrup_ = false;
    // The process key is read from the cursor row of cdsLicEnc, which FiltraLicEnc left on the
    // first visible row.
    const Value numlic = cdsLicEnc.Get("NUMLIC");
    if (itensAgrup_) {
      Abre(cdsAux, std::string(kSqlLicEncSub1Agrup), {{"NUMLIC", numlic}});
      cdsLicEncSub1.SetIndexFieldNames("NUMLIC;CODIF;CADPRO");
      std::string fornecedor;
      int contador = 0;
      for (cdsAux.First(); !cdsAux.Eof(); cdsAux.Next()) {
        // A product already listed for the same supplier only adds its quantity. The other columns
        // keep the first row's values.
        if (cdsLicEncSub1.FindKey({cdsAux.Get("NUMLIC"), cdsAux.Get("CODIF"), cdsAux.Get("CADPRO")})) {
          cdsLicEncSub1.Edit();
          Set(cdsLicEncSub1, "QUAN1", Num(cdsLicEncSub1, "QUAN1") + Num(cdsAux, "QUAN1"));
          cdsLicEncSub1.Post();
          continue;
        }
        const std::string codif = Trim(Text(cdsAux, "CODIF"));
        // ITEMP restarts whenever CODIF differs from the previous new row's CODIF. Suppliers
        // arriving as 5, 5, 7 get ITEMP 1, 2, 1.
        if (codif != fornecedor) {
          fornecedor = codif;
          contador = 0;
        }
        cdsLicEncSub1.Append();
        Copy(cdsLicEncSub1, cdsAux,
             {"NUMLIC", "REQUI", "CODIF", "NOME", "CADPRO", "DISC1", "UNID1", "CODCCUSTO", "QUAN1", "VAUN1", "VATO1",
              "MODLIC", "NUMPRO", "SUBEM", "STATUS", "MOTIVO", "ITEM", "MARCA", "NUMPED", "NUMORC", "ITEMORCPED",
              "NCCUSTO", "FICHA", "ITEM_MASK", "CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO", "DESDOBRO",
              "BALCO_TCE", "ORDEMITEM", "ULT_SESSAO"});
        Set(cdsLicEncSub1, "ITEMP", ++contador);
        Copy(cdsLicEncSub1, cdsAux, {"LOTELIC", "NLOTELIC", "QTDADT", "QTDPED", "PERC"});
        cdsLicEncSub1.Post();
      }
      cdsLicEncSub1.SetIndexFieldNames("");
      cdsLicEncSub1.First();
      cdsLicEnc.First();
      cdsAux.Close();
    } else {
      Abre(cdsLicEncSub1, std::string(kSqlLicEncSub1), {{"NUMLIC", numlic}});
    }
  } catch (...) {
    // Any pending edit is cancelled and the index and filter are still applied before the error is
    // rethrown.
    if (cdsLicEncSub1.Active() && cdsLicEncSub1.State() != data::DatasetState::kBrowse) cdsLicEncSub1.Cancel();
    IndexaSub1(tipoRelatorio);
    throw;
  }
  IndexaSub1(tipoRelatorio);
}

void TdmLicDoc::IndexaSub1(std::string_view tipoRelatorio) {
  // A closed or empty sub-list gets neither index nor filter.
  if (!cdsLicEncSub1.Active() || cdsLicEncSub1.IsEmpty()) return;
  const IndiceLayout indices = Indices(TrimView(tipoRelatorio));
  if (indices.sub1) cdsLicEncSub1.SetIndexFieldNames(indices.sub1);
  filtroLicEncSub1();
}

// Shows the sub-list rows belonging to the current cdsLicEnc row, so it can be called again each
// time cdsLicEnc moves. Rows must have status C or null, the same supplier when one is set, the
// same lot for per-lot prices, and the same cost centre only under the POR_CCUSTO sub-list index.
void TdmLicDoc::filtroLicEncSub1() {
  if (!vGlobal_ || !cdsLicEnc.Active() || cdsLicEnc.IsEmpty() || !cdsLicEncSub1.Active()) return;
  std::string filtro = "((STATUS = 'C') OR (STATUS IS NULL))";
  if (vGlobalPorLote_) {
    std::string lote = Text(cdsLicEnc, "LOTELIC");
    // LOTELIC is compared as quoted text with its quotes escaped. CODIF and CODCCUSTO go in as
    // integers.
    filtro += " AND (LOTELIC = '" + ReplaceQuotes(lote) + "')";
  }
  if (!Blank(cdsLicEnc.Get("CODIF"))) filtro += " AND (CODIF = " + std::to_string(Int(cdsLicEnc, "CODIF")) + ") ";
  if (AsciiUpper(Trim(cdsLicEncSub1.IndexFieldNames())) == "NUMLIC;CODCCUSTO;ITEMP;ITEM" &&
      !Blank(cdsLicEnc.Get("CODCCUSTO")))
    filtro += " AND (CODCCUSTO = " + std::to_string(Int(cdsLicEnc, "CODCCUSTO")) + ") ";
  cdsLicEncSub1.SetFilter(filtro);
  cdsLicEncSub1.SetFiltered(true);
  cdsLicEncSub1.First();
}

void TdmLicDoc::impListaResumoLicEncPorProponente(std::string_view proclic, std::string_view sessao) {
  // Loads the supplier layout with no supplier filter. cdsLicEnc then holds only won, adjudicated
  // rows ordered by supplier and item.
  impLicEnc(proclic, sessao, "", "POR_PROPONENTE", true);
  if (!cdsLIC.Active() || cdsLIC.IsEmpty()) return;
  Reset(cdsLicEncResumo);
  Abre(cdsLicEncResumo, std::string(kSqlLicEncResumo));
  if (!cdsLicEnc.Active()) return;
  if (vGlobal_ && vGlobalPorLote_) {
    cdsLicEncResumo.SetIndexFieldNames("CODIF;LOTELIC");
    for (cdsLicEnc.First(); !cdsLicEnc.Eof(); cdsLicEnc.Next()) {
      // Per-lot prices give one summary row per supplier and lot. Its TOTAL is the VATOF of the
      // first cdsLicEnc row seen for that pair.
      if (cdsLicEncResumo.FindKey({cdsLicEnc.Get("CODIF"), cdsLicEnc.Get("LOTELIC")})) continue;
      int qtd = 0;
      // Items of this lot in the winner's proposal.
      if (cdsLicEncSub1.Active()) {
        // This count replaces the sub-list filter set by filtroLicEncSub1 and clears it
        // afterwards. The sub-list is therefore left unfiltered.
        cdsLicEncSub1.SetFilter("LOTELIC = '" + ReplaceQuotes(Text(cdsLicEnc, "LOTELIC")) + "' AND CODIF = " +
                                std::to_string(Int(cdsLicEnc, "CODIF")));
        cdsLicEncSub1.SetFiltered(true);
        qtd = cdsLicEncSub1.RecordCount();
        cdsLicEncSub1.SetFiltered(false);
        cdsLicEncSub1.SetFilter("");
      }
      cdsLicEncResumo.Append();
      Copy(cdsLicEncResumo, cdsLicEnc, {"CODIF", "NOME", "LOTELIC"});
      Set(cdsLicEncResumo, "DESCONTO", 0.0);
      Set(cdsLicEncResumo, "TOTAL", cdsLicEnc.Get("VATOF"));
      Set(cdsLicEncResumo, "QTD", qtd);
      cdsLicEncResumo.Post();
    }
  } else {
    cdsLicEncResumo.SetIndexFieldNames("CODIF");
    for (cdsLicEnc.First(); !cdsLicEnc.Eof(); cdsLicEnc.Next()) {
      // Otherwise there is one row per supplier, counting items and summing VATOF rounded to 5
      // places. Items of 10.5 and 4.25 give QTD 2 and TOTAL 14.75.
      if (cdsLicEncResumo.FindKey({cdsLicEnc.Get("CODIF")})) {
        cdsLicEncResumo.Edit();
        Set(cdsLicEncResumo, "QTD", Num(cdsLicEncResumo, "QTD") + 1);
        Set(cdsLicEncResumo, "TOTAL", Arredonda(Num(cdsLicEncResumo, "TOTAL") + Num(cdsLicEnc, "VATOF"), 5));
      } else {
        cdsLicEncResumo.Append();
        Copy(cdsLicEncResumo, cdsLicEnc, {"CODIF", "NOME"});
        Set(cdsLicEncResumo, "DESCONTO", 0.0);
        Set(cdsLicEncResumo, "QTD", 1);
        Set(cdsLicEncResumo, "TOTAL", cdsLicEnc.Get("VATOF"));
        // An empty lot keeps these rows in order under the final NOME;LOTELIC index.
        Set(cdsLicEncResumo, "LOTELIC", "");
      }
      cdsLicEncResumo.Post();
    }
  }
  cdsLicEncResumo.SetIndexFieldNames("NOME;LOTELIC");
  cdsLicEncResumo.First();
  cdsLicEnc.First();
}

void TdmLicDoc::impLicEncTodos(std::string_view proclic, std::string_view sessao) {
  Carregando progresso(editor_, "Carregando ...");
  try {
    int64_t numero = 1;
    // A blank session means session 1 and a numeric session is used as given. Any other text
    // returns with nothing opened.
    if (!TrimView(sessao).empty() && !fb::ParseInteger(TrimView(sessao), &numero)) return;  // "..." and the like
    if (abreLicitacao(proclic, sessao)) {
      cdsLicEncTodos.Close();
      Abre(cdsLicEncTodos, std::string(kSqlLicEncTodos), {{"NUMLIC", ProcessKey()}, {"SESSAO", numero}});
    }
  } catch (const std::exception&) {
    // The suite ignores any failure of this list: the section comes out empty.
  }
}

}  // namespace tav
