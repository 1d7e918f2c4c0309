// Bidding rounds (impRodadaLances) and the classification of written
// proposals (impClassPropostaEscrita).
#include "common/ci_string.h"
#include "procurement/data/lic_doc.h"
#include "procurement/data/lic_sql.h"
#include "procurement/data/lic_util.h"
#include "text/text_helpers.h"

namespace tav {

using namespace lic;
using data::FieldDef;
using data::FieldType;
using text::Arredonda;

namespace {

// The bid order used by both lance queries and by the empty template in the grouped path.
constexpr std::string_view kOrdemLances =
    "ORDER BY CADPRO_LANCE.NUMLIC, CADPRO_LANCE.SESSAO, CADPRO_LANCE.ITEMP, CADPROLIC.CADPRO, CADPRO_LANCE.RODADA, "
    "CADPRO_LANCE.SUBEM";
constexpr std::string_view kModalidadeLeilao = "AND ((CADLIC.MODLIC = 'PP01') OR (CADLIC.MODLIC = 'LEIL')) ";
// The filter text for cdsLista and cdsClassProposta: it keeps rows whose ITEMFINAL is null or 'N'.
constexpr std::string_view kItensNaoFinalizados = "((ITEMFINAL IS NULL) OR (ITEMFINAL = 'N'))";

// The fields of cdsCadProLance: the query's, with the four computed ones
// after NSTATUS.
std::vector<FieldDef> CamposLances(const Dataset& origem) {
  // The four computed fields are added only after a field named NSTATUS (compared
  // case-insensitively). PERCL, if present, is moved to the end; if absent, nothing is appended.
  std::vector<FieldDef> out;
  FieldDef percl;
  for (const FieldDef& f : origem.Fields()) {
    if (EqualsIgnoreCase(f.name, "PERCL")) {
      percl = f;
      continue;
    }
    out.push_back(f);
    out.back().in_update = false;
    if (EqualsIgnoreCase(f.name, "NSTATUS")) {
      out.push_back({"NRODADA", FieldType::kInteger});
      out.push_back({"NSUBEM", FieldType::kInteger});
      out.push_back({"NVALOR", FieldType::kString, 30});
      out.push_back({"VALOR", FieldType::kFloat});
    }
  }
  if (!percl.name.empty()) out.push_back(percl);
  return out;
}

}  // namespace

// Rebuilds cdsCadProLance from every row of origem, then blanks by STATUS what that bid shows. For
// a bid in round 3, rank 2, value 10: "N" or "F" gives null round and rank with value 10; "E"
// blanks only the round; "X" blanks round and value; "D" blanks only the value; any other status
// keeps all three.
void TdmLicDoc::MontaLances(Dataset& origem) {
  // Round, position and value each bid shows, by its status.
  const bool total = campoMenor_ == "VATO";
  // NVALOR is the same label on every row, following the price column in use.
  const std::string nvalor = total ? "Vlr. Lance Tot." : "Vlr. Lance Unit.";
  // Cleared before the rebuild; callers set their own order afterwards.
  cdsCadProLance.SetIndexFieldNames("");
  cdsCadProLance.CreateDataSet(CamposLances(origem));
  for (origem.First(); !origem.Eof(); origem.Next()) {
    cdsCadProLance.Append();
    CopyAll(cdsCadProLance, origem);
    const std::string status = Trim(Text(origem, "STATUS"));
    const Value valor = origem.Get(total ? "VATOL" : "VAUNL");
    Value nrodada = origem.Get("RODADA"), nsubem = origem.Get("SUBEM"), v = valor;
    if (status == "D") {
      v = Value();
    } else if (status == "N" || status == "F") {
      nrodada = nsubem = Value();
    } else if (status == "E") {
      nrodada = Value();
    } else if (status == "X") {
      nrodada = v = Value();
    }
    Set(cdsCadProLance, "NRODADA", nrodada);
    Set(cdsCadProLance, "NSUBEM", nsubem);
    Set(cdsCadProLance, "NVALOR", nvalor);
    Set(cdsCadProLance, "VALOR", v);
    cdsCadProLance.Post();
  }
}

// A tipoRelatorio of "LANCES_LC123" keeps items with an E or X bid in the same session,
// "ITENS_NEGOCIADOS" keeps items with an N bid, and any other value keeps every item.
void TdmLicDoc::impRodadaLances(std::string_view proclic, std::string_view sessao_dada,
                                std::string_view tipoRelatorio) {
  if (!abreLicitacao(proclic, sessao_dada)) return;
  const bool dada = SessaoInformada(sessao_dada);
  const Value sessao = dada ? Value(Trim(sessao_dada)) : Value();
  const int64_t numlic = ProcessKey();
  const std::string tipo = Trim(tipoRelatorio);

  std::string sql = std::string(kSqlLances) + ":NUMLIC " + std::string(kModalidadeLeilao);
  if (dada) sql += "AND CADPRO_LANCE.SESSAO = :SESSAO ";
  const std::string existe =
      "AND (EXISTS(SELECT FIRST 1 X.NUMLIC, X.SESSAO, X.RODADA, X.CODIF, X.ITEMP, X.STATUS             FROM "
      "CADPRO_LANCE X             WHERE X.NUMLIC = CADPRO_LANCE.NUMLIC             AND X.SESSAO = "
      "CADPRO_LANCE.SESSAO             AND X.ITEMP = CADPRO_LANCE.ITEMP ";
  if (tipo == "LANCES_LC123") sql += existe + "            AND ((X.STATUS = 'E') OR (X.STATUS = 'X')))) ";
  if (tipo == "ITENS_NEGOCIADOS") sql += existe + "            AND X.STATUS = 'N')) ";
  sql += kOrdemLances;

  // Without product grouping, the bids go straight through MontaLances.
  if (!itensAgrup_ || vGlobal_) {
    Carregando progresso(editor_, "Carregando ...");
    cdsCadProLance.SetIndexFieldNames("");
    cdsCadProLance.Close();
    Abre(cdsAux, sql, {{"NUMLIC", numlic}, {"SESSAO", sessao}});
    MontaLances(cdsAux);
    cdsAux.Close();
    cdsCadProLance.SetIndexFieldNames("NUMLIC;SESSAO;ITEMP;CADPRO;RODADA;SUBEM");
    return;
  }

  // The session given to carregaListaItens: 1 when none is given, so " 2 " gives 2 and a
  // non-integer throws.
  int64_t n = 1;
  if (dada && !fb::ParseInteger(Trim(sessao_dada), &n))
    throw std::invalid_argument("'" + std::string(sessao_dada) + "' is not a valid integer value");
  // Fills cdsLista with the renumbered items; its copy below maps each product to its new ITEMP.
  carregaListaItens(numlic, static_cast<int>(n), true);
  Carregando progresso(editor_, "Carregando ...");
  Abre(cdsAux, sql, {{"NUMLIC", numlic}, {"SESSAO", sessao}});
  // Bids of equal products merge per round and bidder.
  Dataset lances;
  lances.SetConnection(&editor_.Conexao());
  // An empty template with the query's columns, into which the merged bids are appended.
  lances.SetCommandText(std::string(kSqlLances) + "-1 " + std::string(kModalidadeLeilao) + std::string(kOrdemLances));
  lances.Open();
  // One row per session, round, bidder and product: equal products bid by the same bidder in the
  // same round merge.
  lances.SetIndexFieldNames("NUMLIC;SESSAO;RODADA;CODIF;CADPRO");
  // The renumbered item of each product.
  Dataset itens;
  itens.CopyFrom(cdsLista);
  itens.SetIndexFieldNames("NUMLIC;CADPRO");
  progresso.Etapa("Aguarde Agrupando...", cdsAux.RecordCount());
  for (cdsAux.First(); !cdsAux.Eof(); cdsAux.Next()) {
    progresso.Parte(cdsAux.RecNo());
    if (lances.FindKey({cdsAux.Get("NUMLIC"), cdsAux.Get("SESSAO"), cdsAux.Get("RODADA"), cdsAux.Get("CODIF"),
                        cdsAux.Get("CADPRO")})) {
      lances.Edit();
      const double q = Num(lances, "QUAN1") + Num(cdsAux, "QUAN1");
      Set(lances, "QUAN1", q);
      // With total prices, totals add up and the unit price is derived: 2 units at 10 plus 3 at 20
      // give QUAN1 5, VATOL 30 and VAUNL 6. With unit prices, VAUNL stays as the first row's.
      if (campoMenor_ == "VATO") {
        Set(lances, "VATOL", Num(lances, "VATOL") + Num(cdsAux, "VATOL"));
        if (q != 0) Set(lances, "VAUNL", Arredonda(Num(lances, "VATOL") / q, 5));
      }
      lances.Post();
      continue;
    }
    lances.Append();
    Copy(lances, cdsAux, {"NUMLIC", "SESSAO", "RODADA", "CODIF"});
    // The product's renumbered item, or null when the list has no row for it.
    Set(lances, "ITEMP",
        itens.Active() && itens.FindKey({cdsAux.Get("NUMLIC"), cdsAux.Get("CADPRO")}) ? itens.Get("ITEMP") : Value());
    Copy(lances, cdsAux,
         {"CADPRO", "DISC1", "UNID1", "QUAN1", "VAUNL", "VATOL", "DESCONTO", "PERCL", "LOTELIC", "NLOTELIC", "STATUS",
          "TELA", "SUBEM", "NOME", "TIPO_EMPRESA", "USA_PREFERENCIA", "REPRESENTANTE", "NSTATUS"});
    lances.Post();
  }
  cdsAux.Close();
  lances.SetIndexFieldNames("");
  MontaLances(lances);
  // Orders the result by item, product, round and rank.
  cdsCadProLance.SetIndexFieldNames("NUMLIC;SESSAO;ITEMP;CADPRO;RODADA;SUBEM");
}

// Fills cdsLista with the process's items, merged by product when grouping applies and per item
// otherwise. withAuction widens the modality to LEIL. The list always ends filtered to unfinished
// items and positioned on the first.
void TdmLicDoc::carregaListaItens(int64_t numlic, int sessao, bool withAuction) {
  const std::string modalidade = withAuction ? " AND ((CADLIC.MODLIC = 'PP01') OR (CADLIC.MODLIC = 'LEIL')) "
                                             : " AND (CADLIC.MODLIC = 'PP01') ";
  Carregando progresso(editor_, "Carregando ...");
  bool agrupado = false;
  // Unlike the per-item query, the grouped query always requires the session.
  if (itensAgrup_ && !vGlobal_) {
    Abre(cdsBusca,
         std::string(kSqlListaAgrup) + ":NUMLIC " + "AND CADPRO_PROPOSTA.SESSAO = :SESSAO " + modalidade +
             "ORDER BY CADPRO_PROPOSTA.NUMLIC, CADPRO_PROPOSTA.SESSAO, CADPRO_PROPOSTA.ITEMP",
         {{"NUMLIC", numlic}, {"SESSAO", sessao}});
    if (!cdsBusca.IsEmpty()) {
      agrupado = true;
      Reset(cdsLista);
      // With -1 bound, it yields an empty list with the right columns.
      Abre(cdsLista, std::string(kSqlLista), {{"NUMLIC", -1}, {"SESSAO", -1}});
      cdsLista.SetIndexFieldNames("NUMLIC;SESSAO;CADPRO");
      // On leaving the block, normally or by exception, it cancels any pending edit and clears the
      // index before cdsBusca closes.
      struct LimpaIndice {
        Dataset& ds;
        ~LimpaIndice() {
          if (ds.Active() && ds.State() != data::DatasetState::kBrowse) ds.Cancel();
          ds.SetIndexFieldNames("");
        }
      } limpa{cdsLista};
      progresso.Etapa("Aguarde Agrupando...", cdsBusca.RecordCount());
      // Products are numbered in the order first seen: A, B, A gives 1 and 2.
      int contador = 0;
      for (cdsBusca.First(); !cdsBusca.Eof(); cdsBusca.Next()) {
        progresso.Parte(cdsBusca.RecNo());
        if (cdsLista.FindKey({cdsBusca.Get("NUMLIC"), cdsBusca.Get("SESSAO"), cdsBusca.Get("CADPRO")})) {
          cdsLista.Edit();
          // Only the quantity merges; every other column keeps the first row's value.
          Set(cdsLista, "QUAN1", Num(cdsLista, "QUAN1") + Num(cdsBusca, "QUAN1"));
        } else {
          cdsLista.Append();
          Copy(cdsLista, cdsBusca, {"NUMLIC", "SESSAO"});
          Set(cdsLista, "ITEMP", ++contador);
          Copy(cdsLista, cdsBusca,
               {"ITEM", "CADPRO", "DISC1", "UNID1", "QUAN1", "LOTELIC", "NLOTELIC", "ESTADO", "FINALIZADO",
                "ITEMFINAL"});
        }
        cdsLista.Post();
      }
    }
    cdsBusca.Close();
  }
  if (!agrupado) {
    Reset(cdsLista);
    Abre(cdsLista, std::string(kSqlLista), {{"NUMLIC", numlic}, {"SESSAO", sessao}});
  }
  // Global judgment without lots shows every item under one description.
  if (!cdsLista.IsEmpty() && vGlobal_ && !vGlobalPorLote_) {
    progresso.Etapa("Aguarde...", cdsLista.RecordCount());
    for (cdsLista.First(); !cdsLista.Eof(); cdsLista.Next()) {
      cdsLista.Edit();
      Set(cdsLista, "DISC1", std::string(kPropostaTodos));
      cdsLista.Post();
    }
  }
  cdsLista.SetFilter(kItensNaoFinalizados);
  cdsLista.SetFiltered(true);
  cdsLista.First();
}

void TdmLicDoc::impClassPropostaEscrita(std::string_view proclic, std::string_view sessao_dada) {
  if (!abreLicitacao(proclic, sessao_dada)) return;
  const bool dada = SessaoInformada(sessao_dada);
  const Value sessao = dada ? Value(Trim(sessao_dada)) : Value();
  const int64_t numlic = ProcessKey();
  std::string sql = std::string(kSqlClassProposta) + ":NUMLIC ";
  if (dada) sql += "AND CADPRO_PROPOSTA.SESSAO = :SESSAO ";
  sql += "AND ((PROLICS.STATUS <> 'I') AND (PROLICS.STATUS <> 'N')) ";
  constexpr std::string_view kOrdem =
      "ORDER BY CADPRO_PROPOSTA.NUMLIC, CADPRO_PROPOSTA.SESSAO, CADPRO_PROPOSTA.ITEMP, CADPRO_PROPOSTA.SUBEM, "
      "CADPRO_PROPOSTA.VAUN1, CADPRO_PROPOSTA.VATO1, CADPRO_PROPOSTA.CODIF";

  Carregando progresso(editor_, "Carregando ...");
  Reset(cdsClassProposta);
  if (!itensAgrup_ || vGlobal_) {
    Abre(cdsClassProposta, sql + std::string(kOrdem), {{"NUMLIC", numlic}, {"SESSAO", sessao}});
  } else {
    // Ordered by bidder name and then code, so each bidder's rows are contiguous for the counter
    // below.
    Abre(cdsAux,
         sql + "ORDER BY CADPRO_PROPOSTA.NUMLIC, CADPRO_PROPOSTA.SESSAO, DESFOR.NOMEFOR, CADPRO_PROPOSTA.CODIF, "
               "CADPRO_PROPOSTA.ITEMP, CADPRO_PROPOSTA.ITEM",
         {{"NUMLIC", numlic}, {"SESSAO", sessao}});
    Abre(cdsClassProposta,
         std::string(kSqlClassProposta) + "-1 AND ((PROLICS.STATUS <> 'I') AND (PROLICS.STATUS <> 'N')) " +
             std::string(kOrdem));
    // Keyed on session, bidder and product, so a bidder's repeated product merges into one row.
    cdsClassProposta.SetIndexFieldNames("NUMLIC;SESSAO;CODIF;CADPRO");
    progresso.Etapa("Aguarde Agrupando...", cdsAux.RecordCount());
    std::string fornecedor;
    int contador = 0;
    for (cdsAux.First(); !cdsAux.Eof(); cdsAux.Next()) {
      progresso.Parte(cdsAux.RecNo());
      if (cdsClassProposta.FindKey(
              {cdsAux.Get("NUMLIC"), cdsAux.Get("SESSAO"), cdsAux.Get("CODIF"), cdsAux.Get("CADPRO")})) {
        cdsClassProposta.Edit();
        Set(cdsClassProposta, "QUAN1", Num(cdsClassProposta, "QUAN1") + Num(cdsAux, "QUAN1"));
        // Quantity and total add up; VAUN1 keeps the first row's value.
        Set(cdsClassProposta, "VATO1", Num(cdsClassProposta, "VATO1") + Num(cdsAux, "VATO1"));
        cdsClassProposta.Post();
        continue;
      }
      const std::string codif = Trim(Text(cdsAux, "CODIF"));
      // The counter restarts for each bidder: bidder 7 with A and B, then bidder 9 with A, gives
      // 1, 2, 1.
      if (codif != fornecedor) {
        fornecedor = codif;
        contador = 0;
      }
      cdsClassProposta.Append();
      CopyAll(cdsClassProposta, cdsAux);
      Set(cdsClassProposta, "ITEMP", ++contador);
      cdsClassProposta.Post();
    }
    cdsClassProposta.SetIndexFieldNames("");
    cdsClassProposta.First();
    cdsAux.Close();
  }
  cdsClassProposta.SetFilter(kItensNaoFinalizados);
  cdsClassProposta.SetFiltered(true);
  // Ranks proposals per item by status, rank, prices and then bidder, on top of the
  // unfinished-items filter.
  cdsClassProposta.SetIndexFieldNames("NUMLIC;SESSAO;ITEMP;NSTATUS;SUBEM;VAUN1;VATO1;CODIF");
}

}  // namespace tav
