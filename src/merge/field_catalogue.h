// The placeholders a template can receive from the field list and the data
// tree, grouped under headings, per system.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav {

// The secretariat catalogue (52 lines) and the budget one (28 lines):
// headings ("===" GROUP "==="...), placeholders and empty lines, in order.
const std::vector<std::string>& CatalogoSecretaria();
const std::vector<std::string>& CatalogoOrcamento();

// The procurement catalogues: the contract one (107 lines) and the one of
// every other procurement document (252 lines). Both start with an empty
// line.
const std::vector<std::string>& CatalogoContrato();
const std::vector<std::string>& CatalogoCompras();

// The catalogue of a command-line run mode: "KORV_COMPRAS" gives the
// contract or the procurement one as `contrato` says, "KORV_ORCAMENTO" and
// "KORV_CONTAS" the budget one, any other mode the secretariat one.
const std::vector<std::string>& CatalogoDoModo(std::string_view modo, bool contrato);

// Whether a template's CONTROLE marks a contract model: exactly "CONTRATO"
// once the surrounding blanks are gone.
bool EhModeloContrato(std::string_view controle);

// The 25 contact placeholders, "{{CONTATO_COD}}" to "{{CONTATO_OBS}}".
const std::vector<std::string>& PlaceholdersContato();

using DataTree = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The data tree of a catalogue: a heading becomes a top-level node ">>" +
// the heading without its "="; a placeholder without its braces becomes a
// child of the last heading (a top-level node before any heading); lines
// that are blank once the braces are gone add nothing.
DataTree MontaArvoreDados(const std::vector<std::string>& itens);

}  // namespace tav
