// Short procurement texts that replace placeholders of the management merge:
// suppliers with their items and values, qualified suppliers, a supplier's
// contracts, the purchase requests of a process and their notes, the
// descriptions of contract codes and the price-registry label.
//
// The query generators take the process key NUMLIC (NRO_LICITACAO, not the
// PROCLIC the section tables take) and run their own small queries on the
// vehicles cdsVer, cdsVerAux and cdsBusca of the editor data module; no
// procurement data module is made. Process keys and supplier codes are bound
// as parameters. They never raise for a failed query: a key that is not a
// whole number, or any database error, gives the generator's fixed error
// text, which lands in the document and lets the merge go on.
#pragma once

#include <string>
#include <string_view>

#include "procurement/sections/secao.h"

namespace tav::secoes {

// Returned by the query generators when their query fails.
inline constexpr std::string_view kErroAoProcessar = "ERRO AO PROCESSAR...";
// ObterNumeroContrato's text for a failed query.
inline constexpr std::string_view kErroNumeroContrato = "Contrato Nº ";

// The suppliers of process `numlic` that quoted (status "A" in PROLIC and a
// positive sum of their item values), in CODIF order, each as one sentence.
// `codif` not blank keeps only that supplier. Options ("SIM", "NAO",
// "SIM_EX" or empty):
//   vencedores "SIM": only items the supplier won (SUBEM 1) are listed, and
//     the phrase speaks of the lowest price;
//   apenas_vencedores "SIM": only suppliers that won some item;
//   nome "SIM": " NOME" + phrase; "NAO": " NOME"; else no name;
//   valor "SIM": the supplier's total of won items ("#,0.00"); "SIM_EX": the
//     same followed by the amount in words in brackets; after a name "SIM"
//     it reads " .Valor Total dos Itens " + total;
//   lista_itens "SIM": " 1, 3" (ITEMP of the listed items).
// A supplier without listed items gets "Nenhum" whatever the options; each
// supplier ends with ".  ". Example (winners, names, items): " ALFA. Cotou o
// menor preço para os itens:  1, 3.   BETA. Cotou ... 2.  ".
std::string GerarFornecedoresItens(SecaoContexto& ctx, std::string_view numlic, std::string_view codif,
                                   std::string_view valor, std::string_view lista_itens, std::string_view nome,
                                   std::string_view vencedores, std::string_view apenas_vencedores);

// The names (PROLIC.NOME) of the bidders of `numlic` whose STATUS equals
// `status` (every bidder when `status` is blank), in the order read, joined
// by ", " and " e " before the last: "ALFA, BETA e GAMA". No bidder: "".
std::string GerarFornecedoresHabilitados(SecaoContexto& ctx, std::string_view numlic, std::string_view status);

// "Contrato Nº " + CODIGO + " Ano: " + ANO + CR for each contract of
// supplier `codif` in process `numlic`; "" when there is none.
std::string ObterNumeroContrato(SecaoContexto& ctx, std::string_view numlic, std::string_view codif);

// The purchase requests (NUMORC, trimmed) of `numlic`: "10, 11 e 12".
std::string ObterSolicitacoes(SecaoContexto& ctx, std::string_view numlic);

// The notes (OBS, trimmed) of the purchase requests of `numlic` that have
// one, an empty line (CR LF CR LF) between two notes.
std::string ObterObsSolicitacoes(SecaoContexto& ctx, std::string_view numlic);

// What the code descriptions depend on: EST and MEXER of the entity record.
struct EntidadeCliente {
  std::string estado;     // EST
  std::string exercicio;  // MEXER
};

// EST and MEXER of cdsCliente, opened first when it is closed (empty texts
// when the entity has no row). Throws what opening the dataset throws.
EntidadeCliente LeEntidadeCliente(TdmEditor& dm);

// The description of contract code `codigo` of kind `tipo` ("TIPOCO",
// "REGEXE", "GARANT", "TIPOCOOBRA"; compared trimmed, case ignored): the
// first entry of the kind's list whose first two characters (one for
// "REGEXE") equal `codigo` exactly. "" when nothing matches or the kind is
// unknown. The lists of "TIPOCO" and "GARANT" depend on the entity's state,
// and those of "TIPOCO" in "MT" on its year (up to 2011, or later; a year
// that is not a number counts as later).
std::string TraduzirCodigo(std::string_view tipo, std::string_view codigo, const EntidadeCliente& cliente);
// The same, reading the entity from the editor data module only for the two
// kinds that need it.
std::string TraduzirCodigo(TdmEditor& dm, std::string_view tipo, std::string_view codigo);

// "SISTEMA DE REGISTRO DE PREÇOS" when `registro_preco` trimmed is "S"; "".
std::string TextoRegistroPreco(std::string_view registro_preco);

}  // namespace tav::secoes
