/*
 * Ties each budget name to its generator in two fixed arrays and runs them in array order for the
 * two merges. The list merge wraps each name as "{{name}}" and replaces that text with the
 * generated line. The table merge gives each name to ExpandeTag, whose callback gets the cursor
 * and the tag style found at the tag.
 */
#include "budget/budget_sections.h"

#include <array>

#include "doc/placeholders.h"

namespace tav::budget {

namespace {

constexpr std::array<AllocationListSection, 4> kListas = {{
    {"UNIDADE ORCAMENTARIA", &listaUnidadesOrcamentarias},
    {"FUNCIONAL PROGRAMATICA", &listaFuncionalProgramatica},
    {"ELEMENTO DE DESPESA", &listaElementosDespesa},
    {"FICHAS", &listaFichas},
}};

constexpr std::array<BudgetTableSection, 4> kTabelas = {{
    {"LISTA_DE_RECEITA_ORCAMENTARIA", &tabelaReceitaOrcamentaria},
    {"LISTA_DE_DESPESAS_ORGAO", &tabelaDespesasOrgao},
    {"LISTA_DE_DESPESAS_FUNCAO", &tabelaDespesasFuncao},
    {"LISTA_DE_DESPESAS_FONTE", &tabelaDespesasFonte},
}};

std::string Placeholder(std::string_view name) { return "{{" + std::string(name) + "}}"; }

}  // namespace

std::span<const AllocationListSection> AllocationListSections() { return kListas; }

std::span<const BudgetTableSection> BudgetTableSections() { return kTabelas; }

void SubstituiListasDotacao(DocCursor& editor, TdmEditor& dm, std::string_view nro_licitacao) {
  // The generator runs before the replacement, so each list's query reaches the database even when
  // its placeholder is absent.
  for (const AllocationListSection& s : kListas)
    SubstituiTexto(editor, Placeholder(s.name), s.generator(dm, nro_licitacao));
}

void ExpandeTabelasOrcamento(DocCursor& editor, TdmEditor& dm, const BudgetTableLayout& layout) {
  for (const BudgetTableSection& s : kTabelas) {
    // s, dm and layout are captured by reference; the cursor and tag style come from ExpandeTag.
    ExpandeTag(editor, s.name, [&](DocCursor& e, int tag_style) { s.generator(e, dm, tag_style, layout); });
  }
}

}  // namespace tav::budget
