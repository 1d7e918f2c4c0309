// The placeholders a template can receive from the field list and the data
// tree, grouped under headings, per system.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tav {

// The secretariat catalogue (52 lines) and the budget one (28 lines):
// headings ("===" GROUP "==="...), placeholders and empty lines, in order.
const std::vector<std::string>& CatalogoSecretaria();
const std::vector<std::string>& CatalogoOrcamento();

// The 25 contact placeholders, "{{CONTATO_COD}}" to "{{CONTATO_OBS}}".
const std::vector<std::string>& PlaceholdersContato();

using DataTree = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The data tree of a catalogue: a heading becomes a top-level node ">>" +
// the heading without its "="; a placeholder without its braces becomes a
// child of the last heading (a top-level node before any heading); lines
// that are blank once the braces are gone add nothing.
DataTree MontaArvoreDados(const std::vector<std::string>& itens);

}  // namespace tav
