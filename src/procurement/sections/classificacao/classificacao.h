// Classification sections of a bidding process: the final classification
// (who won each item or lot, per item, per bidder or per cost centre) and
// the classification of the written proposals before the bidding rounds.
//
// Both are table generators: they insert one table at the caret of
// ctx.editor and return nothing. Nothing is inserted when the process is not
// found or its list is empty. Database errors and LicDocError propagate; the
// procurement data module of the call is freed either way.
#pragma once

#include <string_view>

#include "procurement/sections/secao.h"

namespace tav::secoes {

// The final classification of session `sessao` of process `proclic`.
// `variante` is one of "POR_ITEM", "POR_PROPONENTE", "POR_PROPONENTE2",
// "POR_CCUSTO" and their bids-only forms "POR_ITEM_L", "POR_PROPONENTE_L",
// "POR_CCUSTO_L"; any other inserts nothing. Together with the judgement of
// the process (by lot, global or by item) it picks one of nine layouts: a
// shaded list, or a table grouped by bidder (CODIF) or by cost centre
// (CODCCUSTO) with the group totals the layout has. `detalhado` adds the
// product's detailed description in the item layouts. A non-blank `codif`
// keeps that supplier's rows only; it must be a whole number (LicDocError
// otherwise).
void GerarClassificacaoFinal(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo,
                             bool detalhado, std::string_view codif, std::string_view variante);

// The written proposals of the items not yet finished, item by item: a grey
// heading row with the item (or lot) above each item's proposals, with rank,
// bidder, value and status.
void GerarClassificacaoPropostaEscrita(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                                       int estilo);

}  // namespace tav::secoes
