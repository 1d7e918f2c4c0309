// TdmLicDoc: the procurement data module. A section generator creates one,
// calls one loader (the imp... routines), walks the datasets the loader
// leaves open (filtered, indexed, on the first row) and frees the module.
//
// Every loader first opens the process through abreLicitacao and does
// nothing more when it is not found. Long loads show the editor's progress
// window and close it on every exit, also when an error propagates.
// Database errors (fb::DbError) and dataset misuse (data::DatasetError)
// propagate to the caller; the module never writes to the database.
//
// The module works on the editor data module's connection and must not
// outlive it. Not copyable.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "data/dataset/dataset.h"
#include "data/module/dm_editor.h"

namespace tav {

namespace fb {
class Statement;
class Transaction;
}

// What the procurement hand-off says about the document being merged.
struct LicDocContexto {
  // The document type is a contract document: the process is found through
  // the contract whose CODIGO is `chave`.
  bool documento_contrato = false;
  // CHAVE of "KORV_DOC_COMPRAS".
  std::string chave;
  // NRO_LICITACAO of "KORV_DOC_COMPRAS": the process key (NUMLIC).
  std::string nro_licitacao;
};

// CHAVE and NRO_LICITACAO read from KORV.INI section "KORV_DOC_COMPRAS".
LicDocContexto LeContextoCompras(const SettingsLocation& where, bool documento_contrato);

// A process cannot be asked for as the hand-off describes it (a process key
// that is not a number).
class LicDocError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when `sessao` names a session: trimmed, neither empty nor "...".
bool SessaoInformada(std::string_view sessao);

class TdmLicDoc {
 public:
  // Runs DataModuleCreate (reads PARAMCOPRAS row 1). Throws fb::DbError.
  TdmLicDoc(TdmEditor& editor, Ui& ui, LicDocContexto contexto);
  ~TdmLicDoc();
  TdmLicDoc(const TdmLicDoc&) = delete;
  TdmLicDoc& operator=(const TdmLicDoc&) = delete;

  // --- Opening a process ---------------------------------------------------
  // Opens cdsLIC on the process `proclic` (session `sessao` for the SESSAO
  // label) and derives the judgement flags. False when `proclic` is blank or
  // the process is not found. Throws LicDocError when NRO_LICITACAO is
  // needed and is not a whole number.
  bool abreLicitacao(std::string_view proclic, std::string_view sessao);

  // --- Closed bidding ------------------------------------------------------
  // tipoRelatorio: POR_ITEM, POR_PROPONENTE, POR_CCUSTO, POR_CCUSTO_E_PROP,
  // POR_PROPONENTE2, POR_ITEM_L, POR_PROPONENTE_L, POR_CCUSTO_L.
  void impLicEnc(std::string_view proclic, std::string_view sessao, std::string_view codif,
                 std::string_view tipoRelatorio, bool antesLicEnc);
  void carregaLicEncSub1(std::string_view tipoRelatorio);
  void filtroLicEncSub1();
  void impListaResumoLicEncPorProponente(std::string_view proclic, std::string_view sessao);
  // A session that is not a number skips the load silently.
  void impLicEncTodos(std::string_view proclic, std::string_view sessao);

  // --- Item situation and adjudication -------------------------------------
  // situacao "S": accepted items only; "N": the others; else all.
  void impSituacaoItens(std::string_view proclic, std::string_view sessao, std::string_view situacao);
  void impItemAdj(std::string_view proclic, std::string_view sessao);

  // --- Bidding rounds, proposals -------------------------------------------
  // tipoRelatorio: RODADA_LANCES, LANCES_LC123, ITENS_NEGOCIADOS.
  void impRodadaLances(std::string_view proclic, std::string_view sessao, std::string_view tipoRelatorio);
  void impClassPropostaEscrita(std::string_view proclic, std::string_view sessao);

  // --- Lists ---------------------------------------------------------------
  void impForHab(std::string_view proclic, std::string_view sessao);
  void impListaProponentes(std::string_view proclic, std::string_view sessao);
  void impListaComissao(std::string_view proclic, std::string_view sessao);
  void impListaItensLiberadaPorProponente(std::string_view proclic, std::string_view sessao, std::string_view codif);
  void impListaOcorrencias(std::string_view proclic, std::string_view sessao);
  void impListaPareceres(std::string_view proclic, std::string_view sessao);
  void impListaPublicacoes(std::string_view proclic, std::string_view sessao);
  void impListaRecursosInterposicao(std::string_view proclic, std::string_view sessao);
  void impListaProdutos(std::string_view proclic, std::string_view sessao);
  void impOcorrencia(std::string_view proclic, std::string_view sessao);

  // --- Winning bid of one item ----------------------------------------------
  // listKind: ITENS_SIT, ITENS_LANCE, ITENS_ADJ, ITENS_ENC. Leaves the
  // winning bid (or, failing counting bids, the best written proposal where
  // the kind allows it) in cdsMenorValorItem: one row or none. Does nothing
  // while cdsLIC holds no process. Throws std::invalid_argument for an item
  // that is not a number when items are identified by number.
  void buscaMenorValorItem(std::string_view listKind, int sessao, std::string_view priceStem,
                           std::string_view product, std::string_view item);
  // The winning-bid query for a kind; empty for an unknown kind.
  static std::string preparaMenorValorItem(std::string_view listKind, bool byProduct);

  // --- State ---------------------------------------------------------------
  const std::string& ORDEM_PAR() const { return ORDEM_PAR_; }
  bool itensAgrup() const { return itensAgrup_; }
  const std::string& campoMedia() const { return campoMedia_; }
  const std::string& campoMenor() const { return campoMenor_; }
  bool vGlobal() const { return vGlobal_; }
  bool vGlobalPorLote() const { return vGlobalPorLote_; }
  bool vMaiorDesconto() const { return vMaiorDesconto_; }
  bool vMenorAcrescimo() const { return vMenorAcrescimo_; }

  // --- Datasets --------------------------------------------------------------
  data::Dataset cdsLIC;
  data::Dataset cdsLicEnc, cdsLicEncSub1, cdsLicEncResumo, cdsLicEncTodos;
  data::Dataset cdsMenorValorItem;
  data::Dataset cdsItemSit, cdsItemAdj;
  data::Dataset cdsCadProLance, cdsLista;
  data::Dataset cdsClassProposta;
  data::Dataset cdsFor, qrProponentes, cdsLicitComiss, cdsCadProLic, cdsLicEncLib, cdsListaOcorrencias,
      cdsOcorrencia, cdsParecer, cdsPublicLic, cdsRecursoInterposicaoLic;
  // Scratch datasets: each operation sets the SQL text before opening.
  data::Dataset cdsAux, cdsBusca, cdsBusca_1;

 private:
  struct PerfilSituacao;
  void DataModuleCreate();
  void FiltraLicEnc(std::string_view codif, std::string_view tipoRelatorio);
  void IndexaSub1(std::string_view tipoRelatorio);
  void cdsLICAfterOpen();
  void WireErrorEvents(data::Dataset& dataset);
  void menorValorProposta(std::string_view listKind, int sessao, std::string_view priceStem,
                          std::string_view product, std::string_view item, bool byProduct);
  void CarregaSituacao(const PerfilSituacao& perfil, std::string_view sessao, std::string_view situacao);
  void carregaListaItens(int64_t numlic, int sessao, bool withAuction);
  void MontaLances(data::Dataset& origem);
  using Params = std::initializer_list<std::pair<std::string_view, fb::Value>>;
  // Closes `dataset`, sets its text and exactly these parameters, opens it.
  void Abre(data::Dataset& dataset, std::string sql, Params params = {});
  fb::Statement& Prepara(const std::string& sql);
  // Where the per-item statements run: the connection's transaction when
  // one is active, else one read-only transaction of the module.
  fb::Transaction* Leitura();
  int64_t ProcessKey() const;

  // While a loader runs, the winning bid of each item is picked from the
  // session's counting bids read once (item, round, bidder, rank, status)
  // and only the winner's row is asked for, instead of sorting every bid
  // of every item on the server. Outside a load each call asks the server.
  class CargaLances {
   public:
    explicit CargaLances(TdmLicDoc& m);
    ~CargaLances();
    CargaLances(const CargaLances&) = delete;
    CargaLances& operator=(const CargaLances&) = delete;

   private:
    TdmLicDoc& m_;
  };
  struct LancesSessao;
  // The winner found that way into cdsMenorValorItem; false when the bids
  // leave it open (a tie of round, rank and status, or many bids that do
  // not count) and the full query must decide.
  bool VencedorPorCandidatos(std::string_view listKind, int sessao, int64_t item, bool* found);
  void CopiaVencedor(fb::Statement& st);
  std::map<std::pair<std::string, int>, std::unique_ptr<LancesSessao>> lances_;
  bool lances_ativos_ = false;
  // Winners asked in this load: the first few go to the server, since a
  // load that asks only a few (one per lot) would not repay the reading.
  int vencedores_carga_ = 0;

  TdmEditor& editor_;
  Ui& ui_;
  LicDocContexto contexto_;
  // Statements go before the transaction they may run in.
  std::unique_ptr<fb::Transaction> leitura_;
  std::map<std::string, std::unique_ptr<fb::Statement>> statements_;

  std::string ORDEM_PAR_;
  bool itensAgrup_ = false;
  std::string campoMedia_ = "VAMED1";
  std::string campoMenor_ = "VAUN";
  bool vGlobal_ = false;
  bool vGlobalPorLote_ = false;
  bool vMaiorDesconto_ = false;
  bool vMenorAcrescimo_ = false;
};

}  // namespace tav
