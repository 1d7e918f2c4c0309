/*
 * Maps placeholder tags to the generators that fill them during the procurement merge, and runs
 * those maps over the open document. Small builders (Tabela, Resumo, Classificacao, Produtos,
 * Simples, Membros, ListaDotacao) wrap the section functions into GeradorSecao closures, each
 * pulling the fields it needs from ArgumentosSecao. Each Despacho* function keeps its rows in a
 * function-local static array, built on the first call and viewed through the returned span for
 * the rest of the program. ExecutaDespacho walks one such table in order, expanding table rows in
 * place and replacing text placeholders with the generated string.
 */
#include "merge/despacho_secoes.h"

#include <array>

#include "budget/allocation_lists.h"
#include "doc/placeholders.h"
#include "procurement/sections/classificacao/classificacao.h"
#include "procurement/sections/lances/lances.h"
#include "procurement/sections/participantes/participantes.h"
#include "procurement/sections/produtos/produtos.h"
#include "procurement/sections/resumos/resumo_classificacao.h"
#include "procurement/sections/resumos/textos_compras.h"

namespace tav {
namespace {

using secoes::SecaoContexto;
using A = ArgumentosSecao;
// One-letter aliases for the three row kinds keep each table row on a single line. S expands a
// table at the tag. T replaces the placeholder with text. E does the same after reading the tag's
// style.
constexpr TipoSecao S = TipoSecao::kSecao;
constexpr TipoSecao T = TipoSecao::kTexto;
constexpr TipoSecao E = TipoSecao::kTextoComEstilo;

using namespace secoes;


// Table generators return no text.
template <typename Corpo>
GeradorSecao Tabela(Corpo corpo) {
  // The closure holds its own copy of corpo, so a temporary lambda can be passed in. The empty
  // string only satisfies GeradorSecao's return type, since ExecutaDespacho discards the result of
  // kSecao rows.
  return [corpo](SecaoContexto& ctx, const A& a, int estilo) {
    corpo(ctx, a, estilo);
    return std::string();
  };
}

// The supplier summaries: the process, the supplier and five switches.
GeradorSecao Resumo(std::string_view valor, std::string_view itens, std::string_view nome, std::string_view vencedores,
                    std::string_view apenas) {
  // [=] copies the five views, not the characters they point at. Every call in this file passes
  // string literals, which live for the whole program.
  return [=](SecaoContexto& ctx, const A& a, int) {
    // The style argument is not used. The process summaries and the supplier block call this with
    // the same switch sets under different tags, each reading whatever a.fornecedor holds when its
    // block runs.
    return GerarFornecedoresItens(ctx, a.licitacao, a.fornecedor, valor, itens, nome, vencedores, apenas);
  };
}

// The supplier filter is always "" here, giving process-wide classifications. The contract and
// supplier tables call GerarClassificacaoFinal directly so they can put a.contrato_codif or
// a.fornecedor in that slot.
GeradorSecao Classificacao(bool detalhado, std::string_view variante) {
  return Tabela([=](SecaoContexto& c, const A& a, int e) {
    // Example: LISTA_DE_CLASSIF_LANCES_POR_PROP_DETALHADA is Classificacao(true,
    // "POR_PROPONENTE_L"). That becomes GerarClassificacaoFinal(c, proclic, sessao, e, true, "",
    // "POR_PROPONENTE_L").
    GerarClassificacaoFinal(c, a.proclic, a.sessao, e, detalhado, "", variante);
  });
}

// Example: LISTA_DE_PRODUTOS_LOTE_P_COTA_RESERVADA is Produtos("COTA_RESERVADA", false, true), and
// LISTA_DE_PRODUTOS_PARA_PREENCHER is Produtos("PREENCHER", true, false).
GeradorSecao Produtos(std::string_view cota, bool com_valores, bool por_lote) {
  return Tabela([=](SecaoContexto& c, const A& a, int e) {
    GerarListaProdutos(c, a.proclic, a.sessao, e, cota, com_valores, por_lote);
  });
}

GeradorSecao ProdutosDetalhada(std::string_view cota) {
  return Tabela([=](SecaoContexto& c, const A& a, int e) { GerarListaProdutosDetalhada(c, a.proclic, a.sessao, e, cota); });
}

// A table generator of the process and session and the style alone.
template <void (*Gerador)(SecaoContexto&, std::string_view, std::string_view, int)>
GeradorSecao Simples() {
  // The function is a template argument, so the lambda captures nothing and each instantiation is
  // a separate generator. Only functions taking exactly (context, process, session, style) fit, so
  // the rows with an extra argument spell out their own lambda.
  return Tabela([](SecaoContexto& c, const A& a, int e) { Gerador(c, a.proclic, a.sessao, e); });
}

// Returns text, not a table, so the member list replaces the placeholder. The int64_t commission
// code is converted to int. The four switches reach GerarMembrosComissao unchanged, and the tables
// pass "SIM" or "" for each.
GeradorSecao Membros(std::string_view cargo, std::string_view cpf, std::string_view rg, std::string_view nome) {
  return [=](SecaoContexto& c, const A& a, int) {
    return GerarMembrosComissao(c, static_cast<int>(a.comissao), cargo, cpf, rg, nome);
  };
}

// Builds the literal searched for in the document; for example, "FICHAS" gives "{{FICHAS}}".
std::string Marca(std::string_view tag) { return "{{" + std::string(tag) + "}}"; }

// Allocation lists: text sections of the process key.
template <std::string (*Lista)(TdmEditor&, std::string_view)>
GeradorSecao ListaDotacao() {
  // Only the editor's dm and the bidding key reach the allocation list; the style and the rest of
  // the context are ignored.
  return [](SecaoContexto& ctx, const A& a, int) { return Lista(ctx.dm, a.licitacao); };
}

}  // namespace

// Built once, on the first call; the returned span stays valid for the program. All three rows
// read a.contrato, and the false/true flag is the only difference between the plain and detailed
// grouped-item rows.
std::span<const LinhaDespacho> DespachoContrato() {
  static const std::array<LinhaDespacho, 3> linhas = {{
      {"LISTA_CPF_ASSINANTES", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarCpfAssinantes(c, a.contrato, e); })},
      {"LISTA_ITENS_PEDIDOS_AGRUPADOS", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarItensPedidosAgrupados(c, a.contrato, false, e); })},
      {"LISTA_ITENS_PEDIDOS_AGRUPADOS_DETALHADA", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarItensPedidosAgrupados(c, a.contrato, true, e); })},
  }};
  return linhas;
}

// All four rows filter by a.contrato_codif. The item lists use the "POR_PROPONENTE2" variant,
// LISTA_ITENS_LICITACAO_FORNECEDOR uses "POR_PROPONENTE", and the detailed supplier list has its
// own generator.
std::span<const LinhaDespacho> DespachoContratoLicitacao() {
  static const std::array<LinhaDespacho, 4> linhas = {{
      {"LISTA_ITENS_LICITACAO", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarClassificacaoFinal(c, a.proclic, a.sessao, e, false, a.contrato_codif, "POR_PROPONENTE2"); })},
      {"LISTA_ITENS_LICITACAO_DETALHADA", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarClassificacaoFinal(c, a.proclic, a.sessao, e, true, a.contrato_codif, "POR_PROPONENTE2"); })},
      {"LISTA_ITENS_LICITACAO_FORNECEDOR", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarClassificacaoFinal(c, a.proclic, a.sessao, e, false, a.contrato_codif, "POR_PROPONENTE"); })},
      {"LISTA_ITENS_LIC_FORNECEDOR_DETALHADA", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarItensFornecedorDetalhada(c, a.proclic, a.sessao, e, a.contrato_codif); })},
  }};
  return linhas;
}

// Both rows are plain text and get style 0, because ExecutaDespacho reads a tag style only for
// kTextoComEstilo rows.
std::span<const LinhaDespacho> DespachoProcessoSolicitacoes() {
  static const std::array<LinhaDespacho, 2> linhas = {{
      {"OBS DAS SOLICITACOES", T, [](SecaoContexto& c, const A& a, int) { return ObterObsSolicitacoes(c, a.licitacao); }},
      {"SOLICITACOES", T, [](SecaoContexto& c, const A& a, int) { return ObterSolicitacoes(c, a.licitacao); }},
  }};
  return linhas;
}

// The four allocation rows share ListaDotacao and differ only in the list function. In the Resumo
// rows the switches go valor, itens, nome, vencedores, apenas; for example, APENAS FORN VENCEDORES
// passes "", "", "NAO", "SIM", "SIM".
std::span<const LinhaDespacho> DespachoProcessoResumos() {
  static const std::array<LinhaDespacho, 9> linhas = {{
      {"UNIDADE ORCAMENTARIA", T, ListaDotacao<budget::listaUnidadesOrcamentarias>()},
      {"FUNCIONAL PROGRAMATICA", T, ListaDotacao<budget::listaFuncionalProgramatica>()},
      {"ELEMENTO DE DESPESA", T, ListaDotacao<budget::listaElementosDespesa>()},
      {"FICHAS", T, ListaDotacao<budget::listaFichas>()},
      {"FORNECEDORES HABILITADOS", T, [](SecaoContexto& c, const A& a, int) { return GerarFornecedoresHabilitados(c, a.licitacao, "A"); }},
      {"FORNECEDORES E ITENS COTADOS", T, Resumo("", "SIM", "SIM", "", "")},
      {"FORNECEDORES E ITENS VENCEDORES", T, Resumo("", "SIM", "SIM", "SIM", "")},
      {"APENAS FORN E ITENS VENCEDORES", T, Resumo("", "SIM", "SIM", "SIM", "SIM")},
      {"APENAS FORN VENCEDORES", T, Resumo("", "", "NAO", "SIM", "SIM")},
  }};
  return linhas;
}

// The array size is fixed at 53. More initializers fail to compile. Fewer would leave trailing
// rows with an empty tag and an empty generator, which ExecutaDespacho skips. Rows run in this
// order on the same document.
std::span<const LinhaDespacho> DespachoProcesso() {
  static const std::array<LinhaDespacho, 53> linhas = {{
      {"LISTA_DE_PRODUTOS", S, Produtos("TODOS", false, false)},
      {"LISTA_DE_PRODUTOS_COTA_PRINCIPAL", S, Produtos("COTA_PRINCIPAL", false, false)},
      {"LISTA_DE_PRODUTOS_COTA_RESERVADA", S, Produtos("COTA_RESERVADA", false, false)},
      {"LISTA_DE_PRODUTOS_COM_VALORES", S, Produtos("TODOS", true, false)},
      {"LISTA_DE_PRODUTOS_COM_VALORES_COTA_PRINCIPAL", S, Produtos("COTA_PRINCIPAL", true, false)},
      {"LISTA_DE_PRODUTOS_COM_VALORES_COTA_RESERVADA", S, Produtos("COTA_RESERVADA", true, false)},
      {"LISTA_DE_PRODUTOS_LOTE_P", S, Produtos("TODOS", false, true)},
      {"LISTA_DE_PRODUTOS_LOTE_P_COTA_PRINCIPAL", S, Produtos("COTA_PRINCIPAL", false, true)},
      {"LISTA_DE_PRODUTOS_LOTE_P_COTA_RESERVADA", S, Produtos("COTA_RESERVADA", false, true)},
      {"LISTA_DE_PRODUTOS_DETALHADA", S, ProdutosDetalhada("TODOS")},
      {"LISTA_DE_PRODUTOS_DETALHADA_COTA_PRINCIPAL", S, ProdutosDetalhada("COTA_PRINCIPAL")},
      {"LISTA_DE_PRODUTOS_DETALHADA_COTA_RESERVADA", S, ProdutosDetalhada("COTA_RESERVADA")},
      {"LISTA_DE_PRODUTOS_PARA_PREENCHER", S, Produtos("PREENCHER", true, false)},
      {"LISTA_DA_COMISSAO", S, Simples<GerarListaComissao>()},
      {"LISTA_DE_PROP_CREDENC", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarListaCredenciados(c, a.proclic, a.sessao, e, ""); })},
      {"LISTA_DE_PROP_CREDENC_LEI123", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarListaCredenciados(c, a.proclic, a.sessao, e, "S"); })},
      {"DESCRITIVO_DE_PROP_CREDENC", E, [](SecaoContexto& c, const A& a, int e) { return GerarDescritivoCredenciamento(c, a.proclic, a.sessao, e, "N", ""); }},
      {"DESCRITIVO_DE_PROP_CREDENC_LEI123", E, [](SecaoContexto& c, const A& a, int e) { return GerarDescritivoCredenciamento(c, a.proclic, a.sessao, e, "S", ""); }},
      {"LISTA_DE_CLASS_PROPOSTA_ESCRITA", S, Simples<GerarClassificacaoPropostaEscrita>()},
      {"LISTA_DA_RODADA_DE_LANCES", S, Simples<GerarRodadaLances>()},
      {"LISTA_DA_SITUACAO_DOS_ITENS", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarSituacaoItens(c, a.proclic, a.sessao, "T", e); })},
      {"LISTA_DA_SITUACAO_DOS_ITENS_ACEITOS", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarSituacaoItens(c, a.proclic, a.sessao, "S", e); })},
      {"LISTA_DA_SITUACAO_DOS_ITENS_NAO_ACEITOS", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarSituacaoItens(c, a.proclic, a.sessao, "N", e); })},
      {"LISTA_DA_HABILITACAO", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarListaHabilitacao(c, a.proclic, a.sessao, e, "T"); })},
      {"LISTA_DA_HABILITACAO_SIM", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarListaHabilitacao(c, a.proclic, a.sessao, e, "S"); })},
      {"LISTA_DA_HABILITACAO_NAO", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarListaHabilitacao(c, a.proclic, a.sessao, e, "N"); })},
      {"DESCRITIVO_DA_HABILITACAO", E, [](SecaoContexto& c, const A& a, int e) { return GerarDescritivoHabilitacao(c, a.proclic, a.sessao, e, ""); }},
      {"LISTA_DA_ADJUDICACAO", S, Simples<GerarAdjudicacao>()},
      {"LISTA_DE_CLASSIF_FINAL", S, Classificacao(false, "POR_ITEM")},
      {"LISTA_DE_CLASSIF_FINAL_DETALHADA", S, Classificacao(true, "POR_ITEM")},
      {"LISTA_DE_CLASSIF_FINAL_TODOS_PROP", S, Simples<GerarClassificacaoTodosProponentes>()},
      {"LISTA_DE_CLASSIF_FINAL_POR_PROP", S, Classificacao(false, "POR_PROPONENTE")},
      {"LISTA_DE_CLASSIF_FINAL_POR_PROP_DETALHADA", S, Classificacao(true, "POR_PROPONENTE")},
      {"DESCRITIVO_CLASSIF_FINAL_POR_PROP", E, [](SecaoContexto& c, const A& a, int e) { return GerarDescritivoClassificacao(c, a.proclic, a.sessao, e, "", "POR_PROPONENTE"); }},
      {"DESCRITIVO_CLASSIF_FINAL_POR_PROP_MOD2", E, [](SecaoContexto& c, const A& a, int e) { return GerarDescritivoClassificacaoMod2(c, a.proclic, a.sessao, e, "", "POR_PROPONENTE"); }},
      {"LISTA_DE_CLASSIF_FINAL_POR_CCUSTO", S, Classificacao(false, "POR_CCUSTO")},
      {"LISTA_DE_CLASSIF_FINAL_POR_CCUSTO_DETALHADA", S, Classificacao(true, "POR_CCUSTO")},
      {"LISTA_DE_CLASSIF_LANCES", S, Classificacao(false, "POR_ITEM_L")},
      {"LISTA_DE_CLASSIF_LANCES_DETALHADA", S, Classificacao(true, "POR_ITEM_L")},
      {"LISTA_DE_CLASSIF_LANCES_POR_PROP", S, Classificacao(false, "POR_PROPONENTE_L")},
      {"LISTA_DE_CLASSIF_LANCES_POR_PROP_DETALHADA", S, Classificacao(true, "POR_PROPONENTE_L")},
      {"LISTA_DE_CLASSIF_LANCES_POR_CCUSTO", S, Classificacao(false, "POR_CCUSTO_L")},
      {"LISTA_DE_CLASSIF_LANCES_POR_CCUSTO_DETALHADA", S, Classificacao(true, "POR_CCUSTO_L")},
      {"LISTA_RESUMO_CLAS_FINAL_POR_PROP", S, Simples<GerarResumoClassificacao>()},
      {"LISTA_DE_ITENS_COM_OCORRENCIAS", S, Simples<GerarItensComOcorrencias>()},
      {"LISTA_DE_ASSINATURA_COMISSAO", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarAssinaturaComissao(c, a.proclic, a.sessao, true, e); })},
      {"LISTA_DE_ASSINATURA_COMISSAO_SEM_DOCS", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarAssinaturaComissao(c, a.proclic, a.sessao, false, e); })},
      {"LISTA_DE_ASSINATURA_PROP_CREDENC", S, Simples<GerarAssinaturaCredenciados>()},
      {"LISTA_DE_PARECERES", S, Simples<GerarListaPareceres>()},
      {"LISTA_DE_PUBLICACOES", S, Simples<GerarListaPublicacoes>()},
      {"LISTA_DE_RECURSOS", S, Simples<GerarListaRecursos>()},
      {"LISTA_DE_OCORRENCIAS", S, Simples<GerarListaOcorrencias>()},
      {"DESCRITIVO_DE_OCORRENCIAS", E, [](SecaoContexto& c, const A& a, int e) { return GerarDescritivoOcorrencias(c, a.proclic, a.sessao, e); }},
  }};
  return linhas;
}

// MEM_PRINCIPAL_NOME bypasses Membros and asks ObterMembroPrincipal directly, with the same int
// conversion of a.comissao.
std::span<const LinhaDespacho> DespachoComissao() {
  static const std::array<LinhaDespacho, 4> linhas = {{
      {"MEM_NOME", T, Membros("", "", "", "SIM")},
      {"MEM_CARGO_NOME", T, Membros("SIM", "", "", "SIM")},
      {"MEM_CARGO_NOME_CPF_RG", T, Membros("SIM", "SIM", "SIM", "SIM")},
      {"MEM_PRINCIPAL_NOME", T, [](SecaoContexto& c, const A& a, int) { return ObterMembroPrincipal(c, static_cast<int>(a.comissao)); }},
  }};
  return linhas;
}

// Every row reads a.fornecedor, so this block's output depends on which supplier ArgumentosSecao
// names when it runs. The valor switch is "SIM" or "SIM_EX" only in the value rows; "SIM_EX"
// appears only in the EXTENSO one.
std::span<const LinhaDespacho> DespachoFornecedor() {
  static const std::array<LinhaDespacho, 12> linhas = {{
      {"LISTA_DE_CLASSIF_FINAL_PROP", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarClassificacaoFinal(c, a.proclic, a.sessao, e, false, a.fornecedor, "POR_PROPONENTE"); })},
      {"LISTA_DE_CLASSIF_FINAL_PROP_DETALHADA", S, Tabela([](SecaoContexto& c, const A& a, int e) { GerarClassificacaoFinal(c, a.proclic, a.sessao, e, true, a.fornecedor, "POR_PROPONENTE"); })},
      {"DESCRITIVO_DE_PROP_CREDENC_POR_PROP", E, [](SecaoContexto& c, const A& a, int e) { return GerarDescritivoCredenciamento(c, a.proclic, a.sessao, e, "N", a.fornecedor); }},
      {"DESCRITIVO_DA_HABILITACAO_POR_PROP", E, [](SecaoContexto& c, const A& a, int e) { return GerarDescritivoHabilitacao(c, a.proclic, a.sessao, e, a.fornecedor); }},
      {"FORNECEDOR E ITENS COTADOS", T, Resumo("", "SIM", "SIM", "", "")},
      {"FORNECEDOR E ITENS VENCEDORES", T, Resumo("", "SIM", "SIM", "SIM", "")},
      {"ITENS DO FORN VENCIDOR", T, Resumo("", "SIM", "", "SIM", "")},
      {"LISTAR FORN VENCEDOR", T, Resumo("", "", "NAO", "SIM", "")},
      {"FORNEDOR VENCEDOR E VALOR", T, Resumo("SIM", "", "NAO", "SIM", "")},
      {"VALOR FORN VENCEDOR", T, Resumo("SIM", "", "", "", "")},
      {"VALOR FORN VENCEDOR EXTENSO", T, Resumo("SIM_EX", "", "", "", "")},
      {"NUMERO DO CONTRATO", T, [](SecaoContexto& c, const A& a, int) { return ObterNumeroContrato(c, a.licitacao, a.fornecedor); }},
  }};
  return linhas;
}

// dm is captured by reference, so the returned Tradutores must not be called after dm is gone.
Tradutores TradutoresCompras(TdmEditor& dm) {
  Tradutores t;
  // The translator receives (valor, chave) and passes them on to TraduzirCodigo as (chave, valor).
  t.traduzir_codigo = [&dm](std::string_view valor, std::string_view chave) { return TraduzirCodigo(dm, chave, valor); };
  // The price-registration text needs no record, so this lambda captures nothing.
  t.registro_preco = [](std::string_view valor) { return TextoRegistroPreco(valor); };
  return t;
}

void ExecutaDespacho(std::span<const LinhaDespacho> linhas, SecaoContexto& ctx, const ArgumentosSecao& args) {
  DocCursor& editor = ctx.editor;
  for (const LinhaDespacho& l : linhas) {
    // A row with no generator is skipped before any search, so its tag stays in the document as
    // typed.
    if (!l.gerador) continue;
    switch (l.tipo) {
      case TipoSecao::kSecao:
        // ExpandeTag supplies a cursor and the tag's style. The cursor is ignored because
        // generators write through ctx, and their returned string is dropped.
        ExpandeTag(editor, l.tag, [&](DocCursor&, int estilo) { l.gerador(ctx, args, estilo); });
        break;
      case TipoSecao::kTexto:
      case TipoSecao::kTextoComEstilo: {
        // The style is read before the replacement, while the tag is still in the document; plain
        // kTexto rows get 0.
        const int estilo = l.tipo == TipoSecao::kTextoComEstilo ? TagStyle(editor, l.tag) : 0;
        // The text is only read when its placeholder is there: on a large
        // process each text costs a query over every item. The caret ends
        // where a replacement that found nothing leaves it.
        const std::string marca = Marca(l.tag);
        // When the marker is missing, the generator is never called, so an absent tag runs no
        // query and its generator cannot throw here.
        if (!ContemTexto(editor, marca)) {
          editor.MoveToStart();
          break;
        }
        // The generator runs only now, once, and its string is handed to SubstituiTexto together
        // with the marker.
        SubstituiTexto(editor, marca, l.gerador(ctx, args, estilo));
        break;
      }
    }
  }
}

}  // namespace tav
