// The allocation lists of a bidding process: the budget units, functional-
// programmatic classifications, expense elements and allocation numbers
// (fichas) that pay its purchase requests, each as one line of text that
// replaces its placeholder.
//
// Each list runs its query on the editor data module's `cdsVer`, with the
// process key bound as :NUMLIC, and leaves `cdsVer` closed. Entries are
// built from trimmed fields, in query order, separated by "; " (no trailing
// separator); no row gives "". Any database or field error gives
// kErroAoProcessar instead; only a request to end the program (the
// connection could not be made) propagates.
#pragma once

#include <string>
#include <string_view>

#include "data/module/dm_editor.h"

namespace tav::budget {

inline constexpr std::string_view kErroAoProcessar = "ERRO AO PROCESSAR...";

// PODER/ORGAO/UNIDADE - NOME_UNI, ordered by PODER, ORGAO, UNIDADE.
std::string listaUnidadesOrcamentarias(TdmEditor& dm, std::string_view nro_licitacao);
// FUNCAO.SUBFUNCAO.PROGRAMA.PROJATIV.ACAO - NOME_ACAO.
std::string listaFuncionalProgramatica(TdmEditor& dm, std::string_view nro_licitacao);
// CATEC - NOME_CATEC, ordered by category, group, modality, element, unfolding.
std::string listaElementosDespesa(TdmEditor& dm, std::string_view nro_licitacao);
// The allocation numbers, ascending.
std::string listaFichas(TdmEditor& dm, std::string_view nro_licitacao);

}  // namespace tav::budget
