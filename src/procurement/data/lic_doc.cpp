/*
 * Opens a procurement process into cdsLIC and derives the flags the reports read: product
 * grouping, global or per-lot judgment, and whether prices are unit or total. It also finds the
 * winning bid of an item into cdsMenorValorItem. Queries either go through Abre into client
 * datasets, or run as statements prepared once per SQL text inside one shared read-only
 * transaction, which abreLicitacao commits at the start of each load. buscaMenorValorItem tries a
 * per-load candidate cache, then the direct winning-bid query, then the cheapest written proposal.
 * ProcessKey and the flags are valid only after abreLicitacao has found a row.
 */
#include "procurement/data/lic_doc.h"

#include <algorithm>

#include "common/ci_string.h"
#include "data/dataset/compare.h"
#include "data/fb/statement.h"
#include "data/ini_file.h"
#include "data/module/erro_banco.h"
#include "procurement/data/lic_sql.h"
#include "procurement/data/lic_util.h"

namespace tav {

using namespace lic;
using data::FieldDef;
using data::FieldType;

// Reads CHAVE and NRO_LICITACAO from the KORV_DOC_COMPRAS section of the settings file at the
// given location.
LicDocContexto LeContextoCompras(const SettingsLocation& where, bool documento_contrato) {
  const IniFile ini(KorvIniPath(where));
  LicDocContexto c;
  c.documento_contrato = documento_contrato;
  c.chave = ini.ReadString("KORV_DOC_COMPRAS", "CHAVE");
  c.nro_licitacao = ini.ReadString("KORV_DOC_COMPRAS", "NRO_LICITACAO");
  return c;
}

// " 2 " counts as a session; "", "  " and " ... " do not.
bool SessaoInformada(std::string_view sessao) {
  const std::string_view s = TrimView(sessao);
  return !s.empty() && s != "...";
}

TdmLicDoc::TdmLicDoc(TdmEditor& editor, Ui& ui, LicDocContexto contexto)
    : editor_(editor), ui_(ui), contexto_(std::move(contexto)) {
  // Only the scratch datasets get error translation.
  for (data::Dataset* ds : {&cdsAux, &cdsBusca, &cdsBusca_1}) WireErrorEvents(*ds);
  // Every post of these datasets turns a null percentage into 0.
  cdsLicEnc.BeforePost = [](data::Dataset& ds) {
    if (ds.Get("PERCF").is_null()) Set(ds, "PERCF", 0.0);
  };
  cdsItemSit.BeforePost = [](data::Dataset& ds) {
    if (ds.Get("PERCL").is_null()) Set(ds, "PERCL", 0.0);
  };
  DataModuleCreate();
}

TdmLicDoc::~TdmLicDoc() = default;

// Database errors are translated for the user. A failed delete is cancelled; any other reconcile
// failure is skipped.
void TdmLicDoc::WireErrorEvents(data::Dataset& ds) {
  // The module writes nothing; these only speak for a faulty scratch query.
  ds.OnPostError = [this](data::Dataset&, const std::exception& e) {
    TraduzErroBanco(ui_, editor_.where(), e.what());
  };
  ds.OnReconcileError = [this](data::Dataset&, const data::ReconcileError& e) {
    TraduzErroBanco(ui_, editor_.where(), e.message);
    return e.kind == data::UpdateStatus::kDeleted ? data::ReconcileAction::kCancel : data::ReconcileAction::kSkip;
  };
}

// Closes, binds the editor's connection, reopens with the parameters and then trims the computed
// text fields.
void TdmLicDoc::Abre(data::Dataset& ds, std::string sql, Params params) {
  ds.Close();  // closed even when no connection can be made
  ds.SetConnection(&editor_.Conexao());
  ds.Reopen(std::move(sql), params);
  TrimComputedTexts(ds);
}

// Keyed by the full SQL text, so each distinct text is prepared once for the module's lifetime and
// reused. The unique_ptr keeps the returned reference stable as the map grows.
fb::Statement& TdmLicDoc::Prepara(const std::string& sql) {
  auto& slot = statements_[sql];
  if (!slot) slot = std::make_unique<fb::Statement>(editor_.Conexao(), sql);
  return *slot;
}

// Returns nullptr while the connection has its own transaction. Otherwise every statement shares
// one read-only transaction until abreLicitacao commits it.
fb::Transaction* TdmLicDoc::Leitura() {
  fb::Connection& c = editor_.Conexao();
  if (c.InTransaction()) return nullptr;
  // A transaction per query would commit once per item.
  if (!leitura_ || !leitura_->active()) {
    fb::TransactionOptions o;
    o.read_only = true;
    leitura_ = std::make_unique<fb::Transaction>(c, o);
  }
  return leitura_.get();
}

// The current cdsLIC row's NUMLIC, read by every query of a load.
int64_t TdmLicDoc::ProcessKey() const { return Int(cdsLIC, "NUMLIC"); }

void TdmLicDoc::DataModuleCreate() {
  Abre(cdsBusca, std::string(kSqlParamCompras));
  if (!cdsBusca.IsEmpty()) {
    // Grouping is on only when AGRUPACAO is "1"; with no parameter row it is off.
    itensAgrup_ = Trim(Text(cdsBusca, "AGRUPACAO")) == "1";
    ORDEM_PAR_ = Text(cdsBusca, "LICITACAOORDEM");
  } else {
    itensAgrup_ = false;
    ORDEM_PAR_.clear();
  }
  cdsBusca.Close();
  // The judgment flags start false, and the price columns start at the unit variants.
  vGlobal_ = vGlobalPorLote_ = vMaiorDesconto_ = vMenorAcrescimo_ = false;
  campoMedia_ = "VAMED1";
  campoMenor_ = "VAUN";
}

// Returns false, with cdsLIC closed, for a blank proclic or when no process row matches. The
// query's filter depends on the client's LICNAOENT: no extra condition, the contract key, or the
// process number from settings.
bool TdmLicDoc::abreLicitacao(std::string_view proclic, std::string_view sessao) {
  cdsLIC.Close();
  // Each load reads what is committed when it starts.
  if (leitura_) leitura_->Commit();
  if (TrimView(proclic).empty()) return false;

  editor_.AbreCliente();
  const bool sem_numero = Trim(Text(editor_.cdsCliente, "LICNAOENT")) == "S";

  std::string sql(kSqlLicHead);
  std::vector<std::pair<std::string, Value>> params;
  if (sem_numero) {
    sql += kSqlLicWhere;
  } else if (contexto_.documento_contrato) {
    sql += kSqlLicContratoJoin;
    sql += kSqlLicWhere;
    sql += kSqlLicContratoCond;
    params.emplace_back("CHAVE", contexto_.chave);
  } else {
    // The suite pasted this value into the text; bound, it must be a number.
    int64_t numlic = 0;
    // "12" binds as 12; "12a" throws LicDocError.
    if (!fb::ParseInteger(Trim(contexto_.nro_licitacao), &numlic))
      throw LicDocError("O número da licitação (NRO_LICITACAO) não é um número: \"" + contexto_.nro_licitacao +
                        "\".");
    sql += kSqlLicWhere;
    sql += kSqlLicNumlicCond;
    params.emplace_back("NRO_LICITACAO", numlic);
  }
  cdsLIC.Close();  // closed even when no connection can be made
  cdsLIC.SetConnection(&editor_.Conexao());
  cdsLIC.SetQuery(sql, {{"PROCLIC", std::string(proclic)},
                        {"SESSAO", SessaoInformada(sessao) ? Value(std::string(sessao)) : Value("-1")}});
  for (auto& [name, value] : params) cdsLIC.SetParam(name, value);
  cdsLIC.Open();
  // Runs explicitly, so the flags always follow the newly opened row.
  cdsLICAfterOpen();
  return !cdsLIC.IsEmpty();
}

// Sets the flags for the opened process. vGlobal_ and vGlobalPorLote_ are only ever raised here;
// they go false only in DataModuleCreate.
void TdmLicDoc::cdsLICAfterOpen() {
  const bool com_linha = cdsLIC.Active() && !cdsLIC.IsEmpty();
  if (com_linha) {
    const std::string agrup = Trim(Text(cdsLIC, "ITENS_AGRUP"));
    // ITENS_AGRUP "S" or "N" turns grouping off; any other value keeps the parameter's setting.
    if (agrup == "S" || agrup == "N") itensAgrup_ = false;
  }
  vMaiorDesconto_ = vMenorAcrescimo_ = false;
  if (com_linha) {
    const std::string julg = Trim(Text(cdsLIC, "DISCR7"));
    static constexpr std::string_view kGlobais[] = {"Menor Preco Global",    "Melhor Tecnica Global",
                                                    "Tecnica e Preco Global", "Maior Desconto Global",
                                                    "Menor Acrescimo Global", "Maior Preco Global"};
    // Exact match on the trimmed DISCR7 text.
    if (std::find(std::begin(kGlobais), std::end(kGlobais), julg) != std::end(kGlobais)) vGlobal_ = true;
    if (vGlobal_) {
      Abre(cdsBusca,
           "SELECT FIRST 1 CADPROLIC.NUMLIC FROM CADPROLIC WHERE CADPROLIC.NUMLIC = :NUMLIC AND (CADPROLIC.LOTELIC IS NULL)",
           {{"NUMLIC", ProcessKey()}});
      // Judgment is global by lot when the process has no item without a lot.
      if (cdsBusca.IsEmpty() || cdsBusca.Get("NUMLIC").is_null()) vGlobalPorLote_ = true;
      cdsBusca.Close();
    }
    vMaiorDesconto_ = julg == "Maior Desconto" || julg == "Maior Desconto Global";
    vMenorAcrescimo_ = julg == "Menor Acrescimo" || julg == "Menor Acrescimo Global";
  }
  // Global judgment, or a presencial auction with CTLANCE "T", prices by totals; otherwise by
  // unit. With cdsLIC closed and no global judgment, the columns stay as they were.
  if (vGlobal_) {
    campoMedia_ = "VATOMED1";
    campoMenor_ = "VATO";
  } else if (cdsLIC.Active()) {
    const bool pregao = com_linha && Trim(Text(cdsLIC, "LICIT")) == "PREGÃO PRESENCIAL";
    if (pregao && Trim(Text(cdsLIC, "CTLANCE")) == "T") {
      campoMedia_ = "VATOMED1";
      campoMenor_ = "VATO";
    } else {
      campoMedia_ = "VAMED1";
      campoMenor_ = "VAUN";
    }
  }
}

// ------------------------------------------------ Winning bid of an item ----

std::string TdmLicDoc::preparaMenorValorItem(std::string_view listKind, bool byProduct) {
  // An unsupported kind yields an empty string, which buscaMenorValorItem treats as nothing to
  // look up.
  const std::string kind = Trim(listKind);
  if (kind != "ITENS_SIT" && kind != "ITENS_LANCE" && kind != "ITENS_ADJ" && kind != "ITENS_ENC") return {};
  std::string sql(kSqlMenorValor);
  // By product, the query matches on CADPRO instead of the item number.
  if (byProduct) sql = ReplaceOnce(sql, "CADPRO_LANCE.ITEMP = :ITEMP", "CADPROLIC.CADPRO = :CADPRO");
  if (kind == "ITENS_LANCE") {
    sql = ReplaceOnce(sql, "AND (COALESCE(CADPRO_PROPOSTA.STATUSFOR,'')<>'I') ", "");
  } else if (kind == "ITENS_ADJ" || kind == "ITENS_ENC") {
    // For adjudication and the closing list, status E counts whatever its TELA is. The bidder must
    // also be enabled, have STATUSFOR H, and have no disabled PROLICS row in that session.
    sql = ReplaceOnce(sql,
                      "(CADPRO_LANCE.STATUS = 'F' OR CADPRO_LANCE.STATUS = 'N' OR ((CADPRO_LANCE.STATUS || "
                      "COALESCE(CADPRO_LANCE.TELA, '')) = 'EL') OR CADPRO_LANCE.STATUS = 'L')",
                      "(CADPRO_LANCE.STATUS = 'F' OR CADPRO_LANCE.STATUS = 'N' OR CADPRO_LANCE.STATUS = 'E' OR "
                      "CADPRO_LANCE.STATUS = 'L')");
    sql = ReplaceOnce(sql, "(COALESCE(CADPRO_PROPOSTA.STATUSFOR,'')<>'I')",
                      "(COALESCE(PROLICS.HABILITADO, 'S') = 'S') AND (COALESCE(CADPRO_PROPOSTA.STATUSFOR, 'H') = 'H') "
                      "AND (NOT EXISTS(SELECT FIRST 1 LS.NUMLIC, LS.SESSAO, LS.CODIF                 FROM PROLICS LS  "
                      "               WHERE LS.NUMLIC = CADPRO_LANCE.NUMLIC                 AND LS.SESSAO = "
                      "CADPRO_LANCE.SESSAO                 AND LS.CODIF = CADPRO_LANCE.CODIF                 AND "
                      "(COALESCE(LS.HABILITADO, 'S') = 'N')))");
  }
  return sql;
}

namespace {

// Recreated on each lookup, so cdsMenorValorItem holds at most one row.
std::vector<FieldDef> MenorValorFields() {
  return {{"SESSAO", FieldType::kInteger},       {"RODADA", FieldType::kInteger},
          {"CODIF", FieldType::kInteger},        {"NOME", FieldType::kString, 255},
          {"REPRESENTANTE", FieldType::kString, 100}, {"VAUNL", FieldType::kFloat},
          {"VATOL", FieldType::kFloat},          {"SUBEM", FieldType::kInteger},
          {"STATUS", FieldType::kString, 1},     {"PERCL", FieldType::kFloat},
          {"VAMED1", FieldType::kFloat},         {"VATOMED1", FieldType::kFloat},
          {"MOTIVO", FieldType::kString, 255},   {"MARCA", FieldType::kString, 50},
          {"TIPO_EMPRESA", FieldType::kString, 10}, {"CPF", FieldType::kString, 25},
          {"RG", FieldType::kString, 20}};
}

// " 7" gives 7; a non-integer throws invalid_argument.
int64_t ItemNumber(std::string_view item) {
  int64_t n = 0;
  if (!fb::ParseInteger(TrimView(item), &n))
    throw std::invalid_argument("'" + std::string(item) + "' is not a valid integer value");
  return n;
}

// The status condition of a winning-bid query, as the query has it.
std::string_view CondicaoStatus(std::string_view sql) {
  // Cuts from the first status bracket to its closing "STATUS = 'L')". Both variants from
  // preparaMenorValorItem end that way; any other text throws logic_error.
  const size_t from = sql.find("(CADPRO_LANCE.STATUS = 'F'");
  constexpr std::string_view kFim = "CADPRO_LANCE.STATUS = 'L')";
  const size_t to = sql.find(kFim, from);
  if (from == std::string_view::npos || to == std::string_view::npos)
    throw std::logic_error("winning-bid query without its status condition");
  return sql.substr(from, to + kFim.size() - from);
}

}  // namespace

// A counting bid of an item, as the winning-bid query orders them.
struct TdmLicDoc::LancesSessao {
  // A counting bid in the last round of an item that has any counting bids.
  struct Lance {
    int64_t rodada;
    bool subem_nulo;
    int64_t subem;
    std::string status;
    int64_t codif;
  };
  // Round descending, rank descending (a null rank last), status ascending.
  static bool Antes(const Lance& a, const Lance& b) {
    // Round 3 comes before round 2; within a round, rank 5 comes before rank 2, which comes before
    // a null rank.
    if (a.rodada != b.rodada) return a.rodada > b.rodada;
    if (a.subem_nulo != b.subem_nulo) return b.subem_nulo;
    if (a.subem != b.subem) return a.subem > b.subem;
    return a.status < b.status;
  }
  // The bidder is not compared, so tied bids have no client-side order.
  static bool Empate(const Lance& a, const Lance& b) {
    return a.rodada == b.rodada && a.subem_nulo == b.subem_nulo && a.subem == b.subem && a.status == b.status;
  }
  // Item number to bids, sorted by Antes.
  std::map<int64_t, std::vector<Lance>> por_item;
};

// Starts each load with an empty cache and a zero lookup count.
TdmLicDoc::CargaLances::CargaLances(TdmLicDoc& m) : m_(m) {
  m_.lances_.clear();
  m_.lances_ativos_ = true;
  m_.vencedores_carga_ = 0;
}

TdmLicDoc::CargaLances::~CargaLances() {
  m_.lances_ativos_ = false;
  m_.lances_.clear();
}

// Copies by name each statement column the schema has; fields with no column stay null.
void TdmLicDoc::CopiaVencedor(fb::Statement& st) {
  cdsMenorValorItem.Append();
  for (const auto& f : cdsMenorValorItem.Fields())
    if (st.ColumnIndex(f.name) >= 0) Set(cdsMenorValorItem, f.name, st[f.name]);
  cdsMenorValorItem.Post();
}

// Returns true when the answer is settled, with found set, and false to leave the item to the
// direct server query. An item with no counting bid is settled as not found.
bool TdmLicDoc::VencedorPorCandidatos(std::string_view listKind, int sessao, int64_t item, bool* found) {
  const std::string kind = Trim(listKind);
  const std::string sql = preparaMenorValorItem(kind, false);
  auto& slot = lances_[{kind, sessao}];
  if (!slot) {
    slot = std::make_unique<LancesSessao>();
    // Only the last round in which an item has counting bids can hold its
    // winner; reading every bid of the session to the client would cost
    // more than the queries it saves.
    const std::string cond(CondicaoStatus(sql));
    // The status condition is used twice: to find each item's last counting round, and to keep
    // only counting bids within that round.
    fb::Statement& st = Prepara(
        "SELECT CADPRO_LANCE.ITEMP, CADPRO_LANCE.RODADA, CADPRO_LANCE.SUBEM, CADPRO_LANCE.STATUS, CADPRO_LANCE.CODIF "
        "FROM (SELECT CADPRO_LANCE.ITEMP, MAX(CADPRO_LANCE.RODADA) AS RODADA FROM CADPRO_LANCE "
        "WHERE CADPRO_LANCE.NUMLIC = :NUMLIC AND CADPRO_LANCE.SESSAO = :SESSAO AND " + cond +
        " GROUP BY CADPRO_LANCE.ITEMP) M "
        "INNER JOIN CADPRO_LANCE ON CADPRO_LANCE.NUMLIC = :NUMLIC AND CADPRO_LANCE.SESSAO = :SESSAO "
        "AND CADPRO_LANCE.ITEMP = M.ITEMP AND CADPRO_LANCE.RODADA = M.RODADA "
        // Not a condition an index could serve: the bids are found by key.
        "WHERE (CASE WHEN " + cond + " THEN 1 ELSE 0 END) = 1");
    st.SetParam("NUMLIC", ProcessKey());
    st.SetParam("SESSAO", sessao);
    st.Open(Leitura());
    while (st.Fetch()) {
      const Value& subem = st[2];
      slot->por_item[st[0].AsInt64()].push_back(
          {st[1].AsInt64(), subem.is_null(), subem.is_null() ? 0 : subem.AsInt64(), st[3].AsString(), st[4].AsInt64()});
    }
    st.Close();
    // Sorts each item's bids into winning order once per kind and session.
    for (auto& [_, lances] : slot->por_item) std::stable_sort(lances.begin(), lances.end(), LancesSessao::Antes);
  }
  const auto it = slot->por_item.find(item);
  if (it == slot->por_item.end()) {
    *found = false;
    return true;
  }
  const std::vector<LancesSessao::Lance>& lances = it->second;
  // The first bid in that order whose bidder counts wins; each one that
  // does not count costs a query, so a long run of them goes to the server,
  // as does a last round where no bidder counts (an earlier round decides).
  constexpr size_t kTentativas = 4;
  // The full winning-bid query, narrowed to one round and bidder, so every eligibility rule still
  // applies to each candidate.
  fb::Statement& st = Prepara(ReplaceOnce(
      sql, "CADPRO_LANCE.ITEMP = :ITEMP",
      "CADPRO_LANCE.ITEMP = :ITEMP AND CADPRO_LANCE.RODADA = :RODADA AND CADPRO_LANCE.CODIF = :CODIF"));
  for (size_t i = 0; i < lances.size(); ++i) {
    // If bids a to e are all rejected, the fifth goes to the server after four queries.
    if (i == kTentativas) return false;
    // Equal bids in order: the server's sort decides between them.
    if (i + 1 < lances.size() && LancesSessao::Empate(lances[i], lances[i + 1])) return false;
    st.SetParam("NUMLIC", ProcessKey());
    st.SetParam("SESSAO", sessao);
    st.SetParam("ITEMP", item);
    st.SetParam("RODADA", lances[i].rodada);
    st.SetParam("CODIF", lances[i].codif);
    st.Open(Leitura());
    if (st.Fetch()) {
      CopiaVencedor(st);
      st.Close();
      *found = true;
      return true;
    }
    st.Close();
  }
  return false;
}

// Does nothing when there is no process row or the kind is unsupported. Lookups are by product
// when grouping applies and judgment is not global.
void TdmLicDoc::buscaMenorValorItem(std::string_view listKind, int sessao, std::string_view priceStem,
                                    std::string_view product, std::string_view item) {
  if (!cdsLIC.Active() || cdsLIC.IsEmpty()) return;
  const bool byProduct = itensAgrup_ && !vGlobal_;
  const std::string sql = preparaMenorValorItem(listKind, byProduct);
  if (sql.empty()) return;

  cdsMenorValorItem.CreateDataSet(MenorValorFields());
  bool found = false;
  constexpr int kDiretos = 16;
  // The counter rises only during a load and not by product, so in a load the first 16 item
  // lookups query directly and the 17th onward use the candidate cache.
  if (!(lances_ativos_ && !byProduct && ++vencedores_carga_ > kDiretos &&
        VencedorPorCandidatos(listKind, sessao, ItemNumber(item), &found))) {
    // One prepared statement per kind, run once per item: preparing each
    // time would dominate.
    fb::Statement& st = Prepara(sql);
    st.SetParam("NUMLIC", ProcessKey());
    st.SetParam("SESSAO", sessao);
    if (byProduct)
      st.SetParam("CADPRO", std::string(product));
    else
      st.SetParam("ITEMP", ItemNumber(item));
    st.Open(Leitura());
    // Only the first row, in the query's order, is taken.
    found = st.Fetch();
    if (found) CopiaVencedor(st);
    st.Close();
  }
  // With no winning bid, the written proposals decide.
  if (!found) menorValorProposta(listKind, sessao, priceStem, product, item, byProduct);
}

// Only the closing, adjudication and situation lists fall back to proposals. It relies on
// buscaMenorValorItem having just recreated cdsMenorValorItem.
void TdmLicDoc::menorValorProposta(std::string_view listKind, int sessao, std::string_view priceStem,
                                   std::string_view product, std::string_view item, bool byProduct) {
  const std::string kind = Trim(listKind);
  std::string sql;
  int64_t subem = 0;
  const auto bind = [&](fb::Statement& st) {
    st.SetParam("NUMLIC", ProcessKey());
    st.SetParam("SESSAO", sessao);
    if (byProduct)
      st.SetParam("CADPRO", std::string(product));
    else
      st.SetParam("ITEMP", ItemNumber(item));
  };
  if (kind == "ITENS_ENC" || kind == "ITENS_ADJ") {
    sql = std::string(kSqlPropostaEnc);
    if (byProduct) {
      sql = ReplaceOnce(sql, "AND CADPRO_PROPOSTA.ITEMP = :ITEMP ", "AND CADPROLIC.CADPRO = :CADPRO ");
      sql = ReplaceOnce(sql, "AND P.ITEMP = :ITEMP ", "AND PL.CADPRO = :CADPRO ");
    }
  } else if (kind == "ITENS_SIT") {
    std::string first(kSqlPropostaSitSubem);
    sql = std::string(kSqlPropostaSit);
    if (byProduct) {
      first = ReplaceOnce(first, "AND CADPRO_PROPOSTA.ITEMP = :ITEMP ", "AND CADPROLIC.CADPRO = :CADPRO ");
      sql = ReplaceOnce(sql, "AND CADPRO_PROPOSTA.ITEMP = :ITEMP ", "AND CADPROLIC.CADPRO = :CADPRO ");
    }
    fb::Statement& st = Prepara(first);
    bind(st);
    st.Open(Leitura());
    // The situation list first picks the rank, defaulting to 1 when there is no row or the rank is
    // null, and binds it into the main query.
    subem = st.Fetch() && !st["SUBEM"].is_null() ? st["SUBEM"].AsInt64() : 1;
    st.Close();
  } else {
    return;  // bids only
  }

  fb::Statement& st = Prepara(sql);
  bind(st);
  if (kind == "ITENS_SIT") st.SetParam("SUBEM", subem);
  st.Open(Leitura());
  // Cheapest first by the price column; equal prices keep the query order.
  const std::string price = std::string(TrimView(priceStem)) + "1";
  std::vector<std::vector<Value>> rows;
  while (st.Fetch()) rows.push_back(st.row());
  if (rows.empty()) return;
  const int pcol = st.ColumnIndex(price);
  const auto col = [&](std::string_view name) { return st.ColumnIndex(name); };
  auto best = rows.begin();
  if (pcol >= 0)
    for (auto it = rows.begin(); it != rows.end(); ++it)
      if (data::CompareValues((*it)[pcol], (*best)[pcol]) < 0) best = it;
  const std::vector<Value>& r = *best;

  cdsMenorValorItem.Append();
  Set(cdsMenorValorItem, "SESSAO", sessao);
  // A proposal is recorded as round 1, rank 1, status "L", with its VAUN1, VATO1 and PERC as the
  // bid prices.
  Set(cdsMenorValorItem, "RODADA", 1);
  for (std::string_view f : {"CODIF", "NOME", "TIPO_EMPRESA", "REPRESENTANTE", "CPF", "RG", "VAMED1", "VATOMED1",
                             "MOTIVO", "MARCA"})
    Set(cdsMenorValorItem, f, r[col(f)]);
  Set(cdsMenorValorItem, "VAUNL", r[col("VAUN1")]);
  Set(cdsMenorValorItem, "VATOL", r[col("VATO1")]);
  Set(cdsMenorValorItem, "PERCL", r[col("PERC")]);
  Set(cdsMenorValorItem, "SUBEM", 1);
  Set(cdsMenorValorItem, "STATUS", "L");
  cdsMenorValorItem.Post();
}

}  // namespace tav
