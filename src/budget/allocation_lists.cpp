/*
 * Builds each allocation list by running one query on the shared dataset cdsVer and joining each
 * row's pieces into one line. Lista does all the work; the four public functions only choose the
 * query, the ORDER BY and the pieces of an entry. Every path out of Lista closes cdsVer, so the
 * dataset is free for the next caller.
 */
#include "budget/allocation_lists.h"

#include <exception>
#include <initializer_list>

#include "budget/budget_sql.h"
#include "common/ci_string.h"
#include "data/module/connection_setup.h"

namespace tav::budget {

namespace {

// One piece of an entry: a field (trimmed) or a literal separator.
struct Peca {
  // True: texto names a field read from the current row; false: texto is copied as it is.
  bool campo;
  std::string_view texto;
};

Peca F(std::string_view name) { return {true, name}; }
Peca L(std::string_view text) { return {false, text}; }

std::string Lista(TdmEditor& dm, std::string_view query, std::string_view nro_licitacao,
                  std::string_view order_by, std::initializer_list<Peca> entrada) {
  data::Dataset& ds = dm.cdsVer;
  std::string texto;
  try {
    // The key goes to the server as it was handed over; one that is not a
    // number fails there, like any other query error.
    ds.Reopen(std::string(query) + std::string(sql::kNumlicParam) + std::string(sql::kFichaNaoNula) +
                  std::string(order_by),
              {{"NUMLIC", std::string(nro_licitacao)}});
    // Each row adds its pieces and then "; ". For example, PODER 1, ORGAO 2, UNIDADE 3 and
    // NOME_UNI "X" give "1/2/3 - X; ".
    for (ds.First(); !ds.Eof(); ds.Next()) {
      for (const Peca& p : entrada) texto += p.campo ? Trim(ds.FieldByName(p.texto).AsString()) : std::string(p.texto);
      texto += "; ";
    }
    ds.Close();
  } catch (const ProgramEndRequested&) {
    ds.Close();
    throw;
  } catch (const std::exception&) {
    ds.Close();
    return std::string(kErroAoProcessar);
  }
  // Drops the last "; ". With no rows texto stays empty, and "" is returned.
  if (texto.size() >= 2) texto.resize(texto.size() - 2);
  return texto;
}

}  // namespace

std::string listaUnidadesOrcamentarias(TdmEditor& dm, std::string_view nro_licitacao) {
  return Lista(dm, sql::kUnidadesOrcamentarias, nro_licitacao, "ORDER BY 1,2,3 ",
               {F("PODER"), L("/"), F("ORGAO"), L("/"), F("UNIDADE"), L(" - "), F("NOME_UNI")});
}

std::string listaFuncionalProgramatica(TdmEditor& dm, std::string_view nro_licitacao) {
  return Lista(dm, sql::kFuncionalProgramatica, nro_licitacao, "ORDER BY 1,2,3,4,5 ",
               {F("FUNCAO"), L("."), F("SUBFUNCAO"), L("."), F("PROGRAMA"), L("."), F("PROJATIV"), L("."), F("ACAO"),
                L(" - "), F("NOME_ACAO")});
}

std::string listaElementosDespesa(TdmEditor& dm, std::string_view nro_licitacao) {
  return Lista(dm, sql::kElementosDespesa, nro_licitacao, "ORDER BY 1,2,3,4,5 ",
               {F("CATEC"), L(" - "), F("NOME_CATEC")});
}

std::string listaFichas(TdmEditor& dm, std::string_view nro_licitacao) {
  return Lista(dm, sql::kFichas, nro_licitacao, "ORDER BY 1 ", {F("FICHA")});
}

}  // namespace tav::budget
