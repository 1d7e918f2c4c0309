// Sections about the people of a bidding process: the accredited bidders
// and their representatives, the bidders' qualification, the signature
// lines of the representatives, and the process record's opinions,
// publications, appeals and dated occurrences.
//
// Every generator loads its list through a fresh procurement data module
// (ComModulo) with `proclic` and `sessao` as the merge hands them over, and
// writes every text in text style `estilo` (the tag's style). Table
// generators insert at ctx.editor's caret and write nothing when the
// process is not found or the list is empty; text generators return the
// text that replaces their tag. Database and dataset errors propagate.
#pragma once

#include <string>
#include <string_view>

#include "procurement/sections/secao.h"

namespace tav::secoes {

// ---------------------------------------------------------------- bidders

// The accredited bidders, one shaded list table: 5 columns (code and bids,
// bidder and representative, company type and CPF, CNPJ and RG, contracting
// preference) when the modality is "PREGÃO PRESENCIAL" or "LEILÃO", else 4
// (code; bidder, representative and status; company type and CPF;
// preference, RG and reason). `selecao` "S" lists only the bidders that
// claim the small-business preference.
void GerarListaCredenciados(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo,
                            std::string_view selecao);

// One sentence naming every accredited bidder with its representative
// ("ALFA (CNPJ)  representada pelo(a) Sr.(a.) ..."), joined by ", " and a
// final " e ", ended by ".". `selecao` "S" keeps the bidders that claim the
// preference; a non-blank `codif` keeps that supplier only. "" when there
// is nobody to name. Throws data::DatasetError when `codif` is not a whole
// number.
std::string GerarDescritivoCredenciamento(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                                          int estilo, std::string_view selecao, std::string_view codif);

// Signature lines of the accredited bidders, two per row (left to right):
// a line of underscores, then the representative's name, CPF, RG and the
// company in the auction modalities, only the company otherwise.
void GerarAssinaturaCredenciados(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo);

// The bidders' qualification, one shaded list table of 5 columns (code,
// bidder, company type, representative, situation). `selecao` "S" lists
// the qualified bidders, "N" the disqualified ones, anything else ("T")
// all of them. Only auction processes (MODLIC PP01) have this list.
void GerarListaHabilitacao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo,
                           std::string_view selecao);

// "ALFA Habilitado, BETA Inabilitado e GAMA Habilitado.": every bidder and
// its situation; a non-blank `codif` keeps that supplier only. "" when
// there is nobody to name. Throws data::DatasetError when `codif` is not a
// whole number.
std::string GerarDescritivoHabilitacao(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                                       int estilo, std::string_view codif);

// ---------------------------------------------------------------- record of the process
//
// The four lists below are made of one-row tables, one per line, inserted
// in order: the heading line(s) with grey cells, then the line(s) of each
// record, unshaded.

// Opinions: who issued it, their document, the kind of opinion and its
// date on one line, the opinion's text on the next.
void GerarListaPareceres(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo);

// Publications: supplier or newspaper and details, number and pages, type
// and notice, date and official act, two lines per cell.
void GerarListaPublicacoes(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo);

// Appeals of the session (session 1 when `sessao` names none): appellant,
// date, time and pages on one line, the appeal's text on the next.
void GerarListaRecursos(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo);

// Occurrences: date, time and description, in date and time order.
void GerarListaOcorrencias(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao, int estilo);

// The occurrences as sentences: "Às 09:30h do dia 10/05/2018 Aberta a
// sessão." for each, separated by a blank; each ends with "." (added when
// the description lacks it). "Nenhuma ocorrência foi registrada." when
// there is none.
std::string GerarDescritivoOcorrencias(SecaoContexto& ctx, std::string_view proclic, std::string_view sessao,
                                       int estilo);

}  // namespace tav::secoes
