// Section generators of the auction minutes: the bidding rounds of every
// item, the situation of each item after judgement, the adjudication and
// the items and bidders with occurrences.
//
// All four are table generators: they insert at ctx.editor's caret and
// return nothing. Each loads its data on a fresh procurement data module;
// when the process is not found or the loaded list is empty nothing is
// inserted. Database and dataset errors propagate; what was inserted before
// the error stays. The layout (lot, global or item judgement) follows the
// process's judgement criterion; every text is written in text style
// `estilo`, which becomes 7 points under the standard layout.
#pragma once

#include <string_view>

#include "procurement/sections/secao.h"

namespace tav::secoes {

// {{LISTA_DA_RODADA_DE_LANCES}}: one table of 7 columns; per item a grey
// heading row, then one row per bid in round order (round, position,
// bidder, discount or percentage, value, status).
void GerarRodadaLances(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo);

// {{LISTA_DA_SITUACAO_DOS_ITENS}} and its _ACEITOS / _NAO_ACEITOS forms:
// one shaded list of the items with best bidder, best price and
// situation. `situacao` "S" lists the accepted items, "N" the others, any
// other text all of them. The average quoted value shows under each item
// number when ctx.mostra_preco_medio is set.
void GerarSituacaoItens(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                        std::string_view situacao, int estilo);

// {{LISTA_DA_ADJUDICACAO}}: one shaded list of the accepted items with a
// winner, whether each was adjudicated and why.
void GerarAdjudicacao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo);

// {{LISTA_DE_ITENS_COM_OCORRENCIAS}}: items not accepted and bidders not
// qualified, written as a sequence of one-row tables (a grey heading line,
// then per record the item line and, for a bidder, its line and reason).
void GerarItensComOcorrencias(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                              int estilo);

}  // namespace tav::secoes
