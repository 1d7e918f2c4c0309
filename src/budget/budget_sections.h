// Which budget generator serves which placeholder or tag, in the order the
// management merge uses them, and the two merge steps built on that.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "budget/allocation_lists.h"
#include "budget/budget_tables.h"
#include "doc/edit.h"

namespace tav::budget {

// A placeholder replaced by a text: "{{" + name + "}}".
struct AllocationListSection {
  std::string_view name;
  std::string (*generator)(TdmEditor& dm, std::string_view nro_licitacao);
};

// A section tag expanded into a table: "{{" + name + "}}".
struct BudgetTableSection {
  std::string_view name;
  void (*generator)(DocCursor& editor, TdmEditor& dm, int tag_style, const BudgetTableLayout& layout);
};

// "UNIDADE ORCAMENTARIA", "FUNCIONAL PROGRAMATICA", "ELEMENTO DE DESPESA",
// "FICHAS", in this order.
std::span<const AllocationListSection> AllocationListSections();

// "LISTA_DE_RECEITA_ORCAMENTARIA", "LISTA_DE_DESPESAS_ORGAO",
// "LISTA_DE_DESPESAS_FUNCAO", "LISTA_DE_DESPESAS_FONTE", in this order.
std::span<const BudgetTableSection> BudgetTableSections();

// Procurement merge: each list is made (whether or not its placeholder is
// in the document) and replaces its placeholder, in the order above.
void SubstituiListasDotacao(DocCursor& editor, TdmEditor& dm, std::string_view nro_licitacao);

// Budget merge: each tag in the order above goes through ExpandeTag, its
// table inserted where the tag was, with the tag style found there. A
// database error propagates, ending the remaining tags.
void ExpandeTabelasOrcamento(DocCursor& editor, TdmEditor& dm, const BudgetTableLayout& layout);

}  // namespace tav::budget
