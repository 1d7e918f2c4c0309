// Product lists of a bidding process or contract, and the commission that
// conducts the process with its signature blocks and the contract's
// signatories.
//
// Table generators insert at ctx.editor's caret and return nothing; they
// insert nothing when their data is empty (or the process is not found).
// Database errors propagate to the merge, except in the two text
// generators, which return their fixed error text instead.
#pragma once

#include <string>
#include <string_view>

#include "procurement/sections/secao.h"

namespace tav::secoes {

// Quota selectors of the product lists.
inline constexpr std::string_view kCotaTodos = "TODOS";
inline constexpr std::string_view kCotaPrincipal = "COTA_PRINCIPAL";  // items not reserved (ITEM_LC147 null)
inline constexpr std::string_view kCotaReservada = "COTA_RESERVADA";  // items reserved (ITEM_LC147 set)
inline constexpr std::string_view kCotaPreencher = "PREENCHER";       // every item, price cells left blank

// The detailed description as it follows the short one in a cell: "" when
// `texto` trimmed is empty or ".", otherwise a carriage return (a new line
// of the cell) followed by `texto`.
std::string DescricaoDetalhada(std::string_view texto);

// The product list of the process in one table with black rules: a grey
// heading row, then one row per item of the quota `cota` (item, description
// with its detailed description, quantity, unit, brand and, `com_valores`,
// the estimated unit and total prices, left blank for "PREENCHER").
// `por_lote` orders by lot and opens each lot with a grey heading row.
void GerarListaProdutos(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo,
                        std::string_view cota, bool com_valores, bool por_lote);

// The product list as lines of one-row tables: a grey heading line, then per
// item of the quota a line with code, description (and detailed
// description), unit and quantity, each lot opened by a grey lot line.
void GerarListaProdutosDetalhada(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo,
                                 std::string_view cota);

// The items released to supplier `codif` (all suppliers when blank) as
// lines of one-row tables: two grey heading lines, then per item a line
// with quantity and prices and, when it has a lot or a brand, a second line.
void GerarItensFornecedorDetalhada(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo,
                                   std::string_view codif);

// The items ordered under contract `contrato`, summed by product, brand and
// unit price, in one shaded list table. Nothing for a blank contract code
// (no query runs) or a contract without orders. Uses the editor data
// module's cdsAux and leaves it closed.
void GerarItensPedidosAgrupados(SecaoContexto& ctx, std::string_view contrato, bool detalhado, int estilo);

// The commission members linked to the process in one shaded list table:
// ordinance, its date, name, office, CPF and RG.
void GerarListaComissao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo);

// Signature lines of the commission members, two per row; `com_documentos`
// adds CPF, RG and the appointing ordinance under each name.
void GerarAssinaturaComissao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                             bool com_documentos, int estilo);

// The members of commission `codcomiss` in one sentence, e.g.
// "Presidente: ANA; Membro: JOSÉ e Membro: RUI". Each of `cargo`, `cpf`,
// `rg` and `nome` is "SIM" to include that part of every member. A
// commission without members gives "". Any error gives
// "ERRO AO PROCESSAR...". Uses the editor data module's cdsVer.
std::string GerarMembrosComissao(SecaoContexto& ctx, int codcomiss, std::string_view cargo, std::string_view cpf,
                                 std::string_view rg, std::string_view nome);

// The name of the first member (lowest CODIGO) of commission `codcomiss`,
// "" when it has none; any error gives "Erro ao processar!". Uses cdsVer.
std::string ObterMembroPrincipal(SecaoContexto& ctx, int codcomiss);

// The signatories of contract `contrato` (CPF, name, entity or supplier) in
// one shaded list table. Nothing for a blank code (no query runs) or a
// contract without signatories. Uses cdsAux and leaves it closed.
void GerarCpfAssinantes(SecaoContexto& ctx, std::string_view contrato, int estilo);

}  // namespace tav::secoes
