// The dispatch of section tags in the procurement merge: one table of rows
// {tag, kind, generator} per block, in the order of expansion. A row whose
// generator is empty leaves its tag in the document as typed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "merge/formas_texto.h"
#include "procurement/sections/secao.h"

namespace tav {

// What the generators of one block receive, as the merge stands when the
// block runs (the contract block changes the process and the session).
struct ArgumentosSecao {
  std::string proclic;      // NRO_PROCLIC
  std::string sessao;       // NRO_SESSAO
  std::string licitacao;    // NRO_LICITACAO
  std::string fornecedor;   // NRO_FORNECEDOR
  std::string contrato;     // the contract's CODIGO
  std::string contrato_codif;  // the contract's supplier
  int64_t comissao = 0;     // CODCOMISS of the process
};

enum class TipoSecao {
  kSecao,            // ExpandeTag: the generator inserts at the tag's place
  kTexto,            // the generator's text replaces the placeholder
  kTextoComEstilo,   // the same, with the tag style captured first
};

// A generator of either kind; the text of a kSecao generator is ignored.
using GeradorSecao = std::function<std::string(secoes::SecaoContexto&, const ArgumentosSecao&, int estilo)>;

struct LinhaDespacho {
  std::string_view tag;  // the name between "{{" and "}}"
  TipoSecao tipo;
  GeradorSecao gerador;
};

// Contract block: the signatories and the ordered items (by the contract).
std::span<const LinhaDespacho> DespachoContrato();
// Contract block: the item lists of the contract's process.
std::span<const LinhaDespacho> DespachoContratoLicitacao();
// Process block, the text sections among the values: the requests, before
// the values.
std::span<const LinhaDespacho> DespachoProcessoSolicitacoes();
// Process block, after the values: the allocation lists and the supplier
// summaries.
std::span<const LinhaDespacho> DespachoProcessoResumos();
// Process block: the 53 section tags in order.
std::span<const LinhaDespacho> DespachoProcesso();
// Process block: the commission members (ArgumentosSecao::comissao).
std::span<const LinhaDespacho> DespachoComissao();
// Supplier block.
std::span<const LinhaDespacho> DespachoFornecedor();

// The coded descriptions of the contract and process values; they read the
// entity record through `dm`, which must outlive them.
Tradutores TradutoresCompras(TdmEditor& dm);

// Runs every row of `linhas` in order on ctx.editor. Whatever a generator
// throws reaches the caller.
void ExecutaDespacho(std::span<const LinhaDespacho> linhas, secoes::SecaoContexto& ctx, const ArgumentosSecao& args);

}  // namespace tav
