// Item situation (impSituacaoItens) and adjudication (impItemAdj): one
// skeleton, two sets of queries and columns.
#include <set>

#include "common/ci_string.h"
#include "procurement/data/lic_doc.h"
#include "procurement/data/lic_sql.h"
#include "procurement/data/lic_util.h"
#include "text/text_helpers.h"

namespace tav {

using namespace lic;
using text::Arredonda;

// Holds everything that differs between the situation and adjudication reports: the target
// dataset, the SQL heads, the modality condition, the list kind and the lot-query tail.
// CarregaSituacao reads only this and the module's flags.
struct TdmLicDoc::PerfilSituacao {
  // When true, the rows get VAMENOR, PERCL, the mean prices and the caller's S/N filter. When
  // false, they get the adjudication columns and end filtered to accepted rows with a supplier.
  bool situacao;  // impSituacaoItens; false: impItemAdj
  Dataset* ds;
  // Each SQL head ends just before the process key, so that chave (":NUMLIC " plus modalidade) can
  // be appended. agrup feeds the by-product path, itens and por_item feed the per-item path, and
  // global and lote feed the global overrides.
  std::string_view agrup, itens, por_item, global, lote;
  // A complete item query with -1 where the other heads bind :NUMLIC. The grouped path opens it
  // and then appends its merged rows.
  std::string shape;
  std::string_view modalidade;
  // The session condition used only by the item query. The other queries use kCondSessaoProposta.
  std::string_view sessao_itens;
  std::string_view ordem_itens;
  // Passed to buscaMenorValorItem, which uses it to choose the variant of the winning-bid query.
  std::string_view kind;
  // Appended after the lot query's session condition. The adjudication variant also groups by the
  // first five columns.
  std::string cauda_lote;
};

namespace {

// Rows with this situation get no winner lookup and are never turned into "Fracassado" (situation
// report only).
constexpr std::string_view kNaoRealizado = "Não Realizado";

// The proposals with their process (the modality condition reads it), and
// the proposal columns the rest of the item queries read once they are
// folded (see DobraPropostas).
constexpr std::string_view kPropostasComModalidade =
    " FROM CADPRO_PROPOSTA INNER JOIN CADLIC ON CADLIC.NUMLIC = CADPRO_PROPOSTA.NUMLIC ";
// Passed to DobraPropostas together with the proposal join when the situation item query is built.
constexpr std::string_view kColunasItens =
    "CADPRO_PROPOSTA.NUMLIC, CADPRO_PROPOSTA.SESSAO, CADPRO_PROPOSTA.ITEMP, CADPRO_PROPOSTA.ITEM, "
    "CADPRO_PROPOSTA.QUAN1, CADPRO_PROPOSTA.LOTELIC";

}  // namespace

// The situacao argument "S" keeps accepted rows, "N" keeps the rest, and any other value leaves
// the rows unfiltered. If abreLicitacao finds no process, cdsItemSit is left untouched.
void TdmLicDoc::impSituacaoItens(std::string_view proclic, std::string_view sessao, std::string_view situacao) {
  if (!abreLicitacao(proclic, sessao)) return;
  PerfilSituacao p;
  p.situacao = true;
  p.ds = &cdsItemSit;
  p.agrup = kSqlSitAgrup;
  p.itens = kSqlSitItens;
  p.por_item = kSqlSitPorItem;
  p.global = kSqlSitGlobal;
  p.lote = kSqlSitLote;
  p.shape = std::string(kSqlSitShape);
  // The situation report accepts both modalities; the adjudication report accepts PP01 only.
  p.modalidade = "AND ((CADLIC.MODLIC = 'PP01') OR (CADLIC.MODLIC = 'LEIL')) ";
  p.sessao_itens = kCondSessaoProposta;
  p.ordem_itens = kOrdemProposta;
  p.kind = "ITENS_SIT";
  p.cauda_lote = std::string(kPrimeiroFornecedor) + "ORDER BY CADPROLIC.LOTELIC";
  CarregaSituacao(p, sessao, situacao);
}

// Same pipeline as impSituacaoItens, into cdsItemAdj. There is no situation filter; the result
// ends filtered to accepted rows that have a supplier.
void TdmLicDoc::impItemAdj(std::string_view proclic, std::string_view sessao) {
  if (!abreLicitacao(proclic, sessao)) return;
  PerfilSituacao p;
  p.situacao = false;
  p.ds = &cdsItemAdj;
  p.agrup = kSqlAdjAgrup;
  p.itens = kSqlAdjItens;
  p.por_item = kSqlAdjPorItem;
  p.global = kSqlAdjGlobal;
  p.lote = kSqlAdjLote;
  p.shape = std::string(kSqlAdjItens) +
            "-1 AND CADLIC.MODLIC = 'PP01' ORDER BY CADPRO_STATUS.NUMLIC, CADPRO_STATUS.SESSAO, CADPRO_STATUS.ITEMP";
  p.modalidade = "AND CADLIC.MODLIC = 'PP01' ";
  p.sessao_itens = "AND CADPRO_STATUS.SESSAO = :SESSAO ";
  p.ordem_itens = "ORDER BY CADPRO_STATUS.NUMLIC, CADPRO_STATUS.SESSAO, CADPRO_STATUS.ITEMP";
  p.kind = "ITENS_ADJ";
  p.cauda_lote = std::string(kPrimeiroFornecedor) + "GROUP BY 1, 2, 3, 4, 5 " + "ORDER BY CADPROLIC.LOTELIC";
  CarregaSituacao(p, sessao, "");
}

// Fills the rows, merged by product when the process groups items, or one per item otherwise.
// Global judgment then overrides them for the whole process or per lot, and rows with no supplier
// are marked failed. abreLicitacao must have run first, because ProcessKey, itensAgrup_, vGlobal_
// and campoMenor_ come from it.
void TdmLicDoc::CarregaSituacao(const PerfilSituacao& p, std::string_view sessao_dada, std::string_view situacao) {
  Dataset& ds = *p.ds;
  // A blank session or "..." means all sessions: SESSAO is bound null and no session condition is
  // added.
  const bool dada = SessaoInformada(sessao_dada);
  const Value sessao = dada ? Value(Trim(sessao_dada)) : Value();
  const int64_t numlic = ProcessKey();
  const std::string chave = ":NUMLIC " + std::string(p.modalidade);
  const std::string cond_sessao = dada ? std::string(kCondSessaoProposta) : std::string();

  // Clears the previous supplier before each lookup, so a row with no winner keeps a null CODIF
  // and is marked "Fracassado" at the end.
  const auto limpa_fornecedor = [&] {
    Set(ds, "CODIF", Value());
    Set(ds, "NOME", Value());
    if (p.situacao) {
      Set(ds, "VAMENOR", 0.0);
      Set(ds, "PERCL", 0.0);
    }
  };
  // Looks the winner up and copies it into the row being edited.
  const auto vencedor = [&](bool global) {
    // A global lookup prices by the total stem VATO; otherwise it uses campoMenor_. VAMENOR reads
    // the stem plus "L", so "VAUN" reads VAUNL.
    if (p.situacao && Trim(Text(ds, "SITUACAO")) == kNaoRealizado) return;
    buscaMenorValorItem(p.kind, static_cast<int>(Int(ds, "SESSAO")), global ? "VATO" : campoMenor_,
                        Text(ds, "CADPRO"), Text(ds, "ITEMP"));
    // With no winner, the cleared supplier fields stay null.
    if (cdsMenorValorItem.IsEmpty()) return;
    Copy(ds, cdsMenorValorItem, {"CODIF", "NOME"});
    if (p.situacao) {
      Set(ds, "VAMENOR", cdsMenorValorItem.Get(global ? std::string("VATOL") : campoMenor_ + "L"));
      Set(ds, "PERCL", cdsMenorValorItem.Get("PERCL"));
    }
  };
  // Takes the adjudication status and columns from the current cdsAux row.
  const auto situacao_adj = [&] {
    Set(ds, "SITUACAO", cdsAux.Get("ACEITO"));
    Copy(ds, cdsAux, {"ADJUDICADO", "DESC_ADJUDICADO", "ADJMOTIVO"});
  };

  Carregando progresso(editor_, "Carregando ...");
  // Lives for the whole load: it empties the candidate-bid cache and enables it, and its
  // destructor disables it again even when the load throws.
  CargaLances lances(*this);
  try {
    if (p.situacao) {
      // The filter left by the last S/N call must not hide rows of this load.
      ds.Close();  // closing clears the filter
      ds.SetFiltered(false);
      ds.SetFilter("");
    }
    Reset(ds);
    bool agrupado = false;
    // Merging by product only happens when items are grouped and judgment is not global. If the
    // grouped query is empty, the per-item path runs instead.
    if (itensAgrup_ && !vGlobal_) {
      Abre(cdsAux, std::string(p.agrup) + chave + cond_sessao + std::string(kOrdemProposta),
           {{"NUMLIC", numlic}, {"SESSAO", sessao}});
      if (!cdsAux.IsEmpty()) {
        agrupado = true;
        Abre(ds, p.shape);
        // Keyed on process, session and product, so repeats of a product within a session merge
        // into one row.
        ds.SetIndexFieldNames("NUMLIC;SESSAO;CADPRO");
        progresso.Etapa("Aguarde Agrupando...", cdsAux.RecordCount());
        int contador = 0;
        for (cdsAux.First(); !cdsAux.Eof(); cdsAux.Next()) {
          progresso.Parte(cdsAux.RecNo());
          if (ds.FindKey({cdsAux.Get("NUMLIC"), cdsAux.Get("SESSAO"), cdsAux.Get("CADPRO")})) {
            ds.Edit();
            const double q = Num(ds, "QUAN1") + Num(cdsAux, "QUAN1");
            Set(ds, "QUAN1", q);
            if (p.situacao) {
              // With unit means, the total is rebuilt as merged quantity × VAMED1. With total
              // means, the totals are summed and the unit mean is derived: quantities 2 and 3 with
              // totals 10 and 20 give QUAN1 5, VATOMED1 30 and VAMED1 6. A zero quantity keeps the
              // old VAMED1.
              if (campoMedia_ != "VATOMED1") {
                Set(ds, "VATOMED1", Arredonda(q * Num(ds, "VAMED1"), 5));
              } else {
                Set(ds, "VATOMED1", Num(ds, "VATOMED1") + Num(cdsAux, "VATOMED1"));
                if (q != 0) Set(ds, "VAMED1", Arredonda(Num(ds, "VATOMED1") / q, 5));
              }
              // Overwritten, not summed: the latest merged row's value stays.
              Set(ds, "VACOTADA", cdsAux.Get(campoMedia_));
            }
            ds.Post();
            continue;
          }
          ds.Append();
          Copy(ds, cdsAux, {"NUMLIC", "SESSAO"});
          // Products are numbered in the order first seen, across all sessions: A, B, A gives
          // ITEMP 1 and 2.
          Set(ds, "ITEMP", ++contador);
          Copy(ds, cdsAux, {"ITEM", "CADPRO", "DISC1", "UNID1", "QUAN1", "LOTELIC", "NLOTELIC"});
          Set(ds, "SITUACAO", cdsAux.Get("ACEITO"));
          if (p.situacao) {
            Copy(ds, cdsAux, {"VAMED1", "VATOMED1", "NEGOCIADO"});
            Set(ds, "VACOTADA", cdsAux.Get(campoMedia_));
          } else {
            Copy(ds, cdsAux, {"ADJUDICADO", "DESC_ADJUDICADO", "ADJMOTIVO"});
          }
          limpa_fornecedor();
          // The winner is looked up only when a product first appears. In this path it is looked
          // up by product, not by item number.
          vencedor(false);
          ds.Post();
        }
        // Clears the index so the later steps walk the rows in query order.
        ds.SetIndexFieldNames("");
      }
      cdsAux.Close();
    }

    if (!agrupado) {
      const std::string cond_itens = chave + (dada ? std::string(p.sessao_itens) : "");
      // The situation item query is built by DobraPropostas from the proposal join and item
      // columns; the adjudication query is plain concatenation.
      Abre(ds,
           p.situacao ? DobraPropostas(p.itens, kPropostasComModalidade, kColunasItens, cond_itens, p.ordem_itens)
                      : std::string(p.itens) + cond_itens + std::string(p.ordem_itens),
           {{"NUMLIC", numlic}, {"SESSAO", sessao}});
      if (!vGlobal_) {
        // Matches per-item rows to loaded items by NUMLIC and ITEM. Per-item rows with no loaded
        // item are skipped.
        ds.SetIndexFieldNames("NUMLIC;ITEM");
        Abre(cdsAux,
             DobraPropostas(p.por_item, kPropostasComModalidade, kColunasPorItem, chave + cond_sessao, kOrdemProposta),
             {{"NUMLIC", numlic}, {"SESSAO", sessao}});
        progresso.Etapa("Aguarde...", cdsAux.RecordCount());
        for (cdsAux.First(); !cdsAux.Eof(); cdsAux.Next()) {
          progresso.Parte(cdsAux.RecNo());
          if (!ds.FindKey({cdsAux.Get("NUMLIC"), cdsAux.Get("ITEM")})) continue;
          ds.Edit();
          if (p.situacao) {
            Copy(ds, cdsAux, {"VAMED1", "VATOMED1", "NEGOCIADO"});
            Set(ds, "VACOTADA", cdsAux.Get(campoMedia_));
            Set(ds, "SITUACAO", cdsAux.Get("ACEITO"));
          } else {
            situacao_adj();
          }
          limpa_fornecedor();
          vencedor(false);
          ds.Post();
        }
        ds.SetIndexFieldNames("");
        cdsAux.Close();
      }
    }

    // Global judgment without lots: only the first row of the global query is applied, to every
    // item, and each description becomes kPropostaTodos. If that query is empty, only DISC1
    // changes.
    if (vGlobal_ && !vGlobalPorLote_ && !ds.IsEmpty()) {
      Abre(cdsAux, std::string(p.global) + chave + cond_sessao, {{"NUMLIC", numlic}, {"SESSAO", sessao}});
      progresso.Etapa("Aguarde...", ds.RecordCount());
      cdsAux.First();
      for (ds.First(); !ds.Eof(); ds.Next()) {
        progresso.Parte(ds.RecNo());
        ds.Edit();
        Set(ds, "DISC1", std::string(kPropostaTodos));
        if (!cdsAux.IsEmpty()) {
          if (p.situacao) {
            Set(ds, "VATOMED1", cdsAux.Get("VATOMED1"));
            Set(ds, "VACOTADA", cdsAux.Get("VATOMED1"));
            Set(ds, "NEGOCIADO", cdsAux.Get("NEGOCIADO"));
            Set(ds, "SITUACAO", cdsAux.Get("ACEITO"));
          } else {
            situacao_adj();
          }
          limpa_fornecedor();
          vencedor(true);
        }
        ds.Post();
      }
      cdsAux.Close();
    }

    if (vGlobal_ && vGlobalPorLote_ && !ds.IsEmpty()) {
      // Each lot row edits the one record FindKey lands on for that lot. Lots with no loaded item
      // are skipped.
      ds.SetIndexFieldNames("NUMLIC;LOTELIC");
      Abre(cdsAux, std::string(p.lote) + chave + cond_sessao + p.cauda_lote, {{"NUMLIC", numlic}, {"SESSAO", sessao}});
      progresso.Etapa("Aguarde...", cdsAux.RecordCount());
      for (cdsAux.First(); !cdsAux.Eof(); cdsAux.Next()) {
        progresso.Parte(cdsAux.RecNo());
        if (!ds.FindKey({numlic, cdsAux.Get("LOTELIC")})) continue;
        ds.Edit();
        if (p.situacao) {
          Set(ds, "VATOMED1", cdsAux.Get("VATOMED1"));
          Set(ds, "VACOTADA", cdsAux.Get("VATOMED1"));
          Set(ds, "SITUACAO", cdsAux.Get("ACEITO"));
        } else {
          situacao_adj();
        }
        limpa_fornecedor();
        vencedor(true);
        ds.Post();
      }
      ds.SetIndexFieldNames("");
      cdsAux.Close();
    }

    ds.First();
    // Items nobody won failed (an item not bid for in the session stays as it is).
    if (!ds.IsEmpty()) {
      // Item numbers are gathered first, so each number is handled once. FindKey then edits the
      // record it lands on for that number.
      std::set<int64_t> sem_fornecedor;
      for (ds.First(); !ds.Eof(); ds.Next())
        if (Blank(ds.Get("CODIF"))) sem_fornecedor.insert(Int(ds, "ITEMP"));
      ds.SetIndexFieldNames("ITEMP");
      for (int64_t itemp : sem_fornecedor) {
        if (!ds.FindKey({itemp})) continue;
        if (p.situacao && Trim(Text(ds, "SITUACAO")) == kNaoRealizado) continue;
        ds.Edit();
        Set(ds, "SITUACAO", "Fracassado");
        ds.Post();
      }
      ds.SetIndexFieldNames("");
      ds.First();
    }
  } catch (...) {
    // Discards a pending edit or append before rethrowing. The adjudication rows that did load
    // still get their accepted-with-supplier filter.
    if (ds.Active() && ds.State() != data::DatasetState::kBrowse) ds.Cancel();
    if (!p.situacao && ds.Active() && !ds.IsEmpty()) {
      ds.SetIndexFieldNames("");
      ds.SetFilter("(SITUACAO = 'Aceito') AND (CODIF IS NOT NULL)");
      ds.SetFiltered(true);
    }
    throw;
  }

  if (p.situacao) {
    if (situacao == "S")
      ds.SetFilter("(SITUACAO = 'Aceito') OR (SITUACAO = 'Ac.Out.Sessão')");
    else if (situacao == "N")
      ds.SetFilter("(SITUACAO <> 'Aceito') AND (SITUACAO <> 'Ac.Out.Sessão')");
    else
      ds.SetFilter("");
    // Filtering is turned on only for "S" or "N". Any other value shows every row.
    ds.SetFiltered(situacao == "S" || situacao == "N");
  } else if (!ds.IsEmpty()) {
    // An empty adjudication result stays unfiltered.
    ds.SetFilter("(SITUACAO = 'Aceito') AND (CODIF IS NOT NULL)");
    ds.SetFiltered(true);
  }
  if (ds.Active()) ds.First();
}

}  // namespace tav
