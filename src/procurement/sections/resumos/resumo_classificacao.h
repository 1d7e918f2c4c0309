// The closing minutes' classification beyond the final tables: every bidder
// of every item with its rank, one summary line per bidder, and the
// classification as running text with the amounts written out.
//
// Each call makes its own procurement data module (ComModulo), loads one
// list and frees the module; database errors go on to the merge. An empty
// list inserts nothing or returns "".
#pragma once

#include <string>
#include <string_view>

#include "procurement/sections/secao.h"

namespace tav::secoes {

// Every item with its winner and the other bidders in the order loaded
// (cheapest first), in the ruled grid of six columns: per winning bid one
// row for the item (number, description or lot, unit, quantity) and one
// for the winner ("Vencedor", unit value, total); per other bid one row
// with its rank ("2º", ...) and unit value; a grey "Total Geral" row with
// the process's VALOR1 at the end. Loads impLicEncTodos.
void GerarClassificacaoTodosProponentes(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                                        int estilo);

// One line per bidder (per bidder and lot under lot judgement): code and
// name, items won, mean discount, total; totals per bidder (lot judgement)
// and overall when they are above zero. Loads
// impListaResumoLicEncPorProponente.
void GerarResumoClassificacao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo);

// The classification as one paragraph: per bidder its lots, items or single
// lot with value and amount in words (or percentage under a discount or
// surcharge judgement), the bidder's total when it won more than one, the
// items or lots that did not succeed, and the process total. `codif` not
// blank keeps one supplier (a code that is not a number throws
// LicDocError). Loads impLicEnc with `variante` and impOcorrencia.
std::string GerarDescritivoClassificacao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                                         int estilo, std::string_view codif, std::string_view variante);

// The same text, except under item judgement: per bidder "NOME:" and its
// products with unit prices (or percentages), the items that did not
// succeed by description, and no totals.
std::string GerarDescritivoClassificacaoMod2(SecaoContexto& ctx, std::string_view proclic,
                                             std::string_view sessao, int estilo, std::string_view codif,
                                             std::string_view variante);

}  // namespace tav::secoes
