#include "merge/despacho_secoes.h"

#include <array>

#include "budget/allocation_lists.h"
#include "merge/placeholders.h"

namespace tav {
namespace {

using secoes::SecaoContexto;
using A = ArgumentosSecao;
constexpr TipoSecao S = TipoSecao::kSecao;
constexpr TipoSecao T = TipoSecao::kTexto;
constexpr TipoSecao E = TipoSecao::kTextoComEstilo;

// A row whose generator is not part of this build yet.
const GeradorSecao kAusente{};

std::string Marca(std::string_view tag) { return "{{" + std::string(tag) + "}}"; }

// Allocation lists: text sections of the process key.
template <std::string (*Lista)(TdmEditor&, std::string_view)>
GeradorSecao ListaDotacao() {
  return [](SecaoContexto& ctx, const A& a, int) { return Lista(ctx.dm, a.licitacao); };
}

}  // namespace

std::span<const LinhaDespacho> DespachoContrato() {
  static const std::array<LinhaDespacho, 3> linhas = {{
      {"LISTA_CPF_ASSINANTES", S, kAusente},                    // (contract, style)
      {"LISTA_ITENS_PEDIDOS_AGRUPADOS", S, kAusente},           // (contract, not detailed, style)
      {"LISTA_ITENS_PEDIDOS_AGRUPADOS_DETALHADA", S, kAusente},  // (contract, detailed, style)
  }};
  return linhas;
}

std::span<const LinhaDespacho> DespachoContratoLicitacao() {
  static const std::array<LinhaDespacho, 4> linhas = {{
      {"LISTA_ITENS_LICITACAO", S, kAusente},                 // final classification, contract supplier, POR_PROPONENTE2
      {"LISTA_ITENS_LICITACAO_DETALHADA", S, kAusente},       // the same, detailed
      {"LISTA_ITENS_LICITACAO_FORNECEDOR", S, kAusente},      // not detailed, POR_PROPONENTE
      {"LISTA_ITENS_LIC_FORNECEDOR_DETALHADA", S, kAusente},  // supplier's detailed items
  }};
  return linhas;
}

std::span<const LinhaDespacho> DespachoProcessoSolicitacoes() {
  static const std::array<LinhaDespacho, 2> linhas = {{
      {"OBS DAS SOLICITACOES", T, kAusente},
      {"SOLICITACOES", T, kAusente},
  }};
  return linhas;
}

std::span<const LinhaDespacho> DespachoProcessoResumos() {
  static const std::array<LinhaDespacho, 9> linhas = {{
      {"UNIDADE ORCAMENTARIA", T, ListaDotacao<budget::listaUnidadesOrcamentarias>()},
      {"FUNCIONAL PROGRAMATICA", T, ListaDotacao<budget::listaFuncionalProgramatica>()},
      {"ELEMENTO DE DESPESA", T, ListaDotacao<budget::listaElementosDespesa>()},
      {"FICHAS", T, ListaDotacao<budget::listaFichas>()},
      {"FORNECEDORES HABILITADOS", T, kAusente},          // (licitacao, "A")
      {"FORNECEDORES E ITENS COTADOS", T, kAusente},      // ("", SIM, SIM, "", "")
      {"FORNECEDORES E ITENS VENCEDORES", T, kAusente},   // ("", SIM, SIM, SIM, "")
      {"APENAS FORN E ITENS VENCEDORES", T, kAusente},    // ("", SIM, SIM, SIM, SIM)
      {"APENAS FORN VENCEDORES", T, kAusente},            // ("", "", NAO, SIM, SIM)
  }};
  return linhas;
}

std::span<const LinhaDespacho> DespachoProcesso() {
  static const std::array<LinhaDespacho, 53> linhas = {{
      {"LISTA_DE_PRODUTOS", S, kAusente},
      {"LISTA_DE_PRODUTOS_COTA_PRINCIPAL", S, kAusente},
      {"LISTA_DE_PRODUTOS_COTA_RESERVADA", S, kAusente},
      {"LISTA_DE_PRODUTOS_COM_VALORES", S, kAusente},
      {"LISTA_DE_PRODUTOS_COM_VALORES_COTA_PRINCIPAL", S, kAusente},
      {"LISTA_DE_PRODUTOS_COM_VALORES_COTA_RESERVADA", S, kAusente},
      {"LISTA_DE_PRODUTOS_LOTE_P", S, kAusente},
      {"LISTA_DE_PRODUTOS_LOTE_P_COTA_PRINCIPAL", S, kAusente},
      {"LISTA_DE_PRODUTOS_LOTE_P_COTA_RESERVADA", S, kAusente},
      {"LISTA_DE_PRODUTOS_DETALHADA", S, kAusente},
      {"LISTA_DE_PRODUTOS_DETALHADA_COTA_PRINCIPAL", S, kAusente},
      {"LISTA_DE_PRODUTOS_DETALHADA_COTA_RESERVADA", S, kAusente},
      {"LISTA_DE_PRODUTOS_PARA_PREENCHER", S, kAusente},
      {"LISTA_DA_COMISSAO", S, kAusente},
      {"LISTA_DE_PROP_CREDENC", S, kAusente},
      {"LISTA_DE_PROP_CREDENC_LEI123", S, kAusente},
      {"DESCRITIVO_DE_PROP_CREDENC", E, kAusente},
      {"DESCRITIVO_DE_PROP_CREDENC_LEI123", E, kAusente},
      {"LISTA_DE_CLASS_PROPOSTA_ESCRITA", S, kAusente},
      {"LISTA_DA_RODADA_DE_LANCES", S, kAusente},
      {"LISTA_DA_SITUACAO_DOS_ITENS", S, kAusente},
      {"LISTA_DA_SITUACAO_DOS_ITENS_ACEITOS", S, kAusente},
      {"LISTA_DA_SITUACAO_DOS_ITENS_NAO_ACEITOS", S, kAusente},
      {"LISTA_DA_HABILITACAO", S, kAusente},
      {"LISTA_DA_HABILITACAO_SIM", S, kAusente},
      {"LISTA_DA_HABILITACAO_NAO", S, kAusente},
      {"DESCRITIVO_DA_HABILITACAO", E, kAusente},
      {"LISTA_DA_ADJUDICACAO", S, kAusente},
      {"LISTA_DE_CLASSIF_FINAL", S, kAusente},
      {"LISTA_DE_CLASSIF_FINAL_DETALHADA", S, kAusente},
      {"LISTA_DE_CLASSIF_FINAL_TODOS_PROP", S, kAusente},
      {"LISTA_DE_CLASSIF_FINAL_POR_PROP", S, kAusente},
      {"LISTA_DE_CLASSIF_FINAL_POR_PROP_DETALHADA", S, kAusente},
      {"DESCRITIVO_CLASSIF_FINAL_POR_PROP", E, kAusente},
      {"DESCRITIVO_CLASSIF_FINAL_POR_PROP_MOD2", E, kAusente},
      {"LISTA_DE_CLASSIF_FINAL_POR_CCUSTO", S, kAusente},
      {"LISTA_DE_CLASSIF_FINAL_POR_CCUSTO_DETALHADA", S, kAusente},
      {"LISTA_DE_CLASSIF_LANCES", S, kAusente},
      {"LISTA_DE_CLASSIF_LANCES_DETALHADA", S, kAusente},
      {"LISTA_DE_CLASSIF_LANCES_POR_PROP", S, kAusente},
      {"LISTA_DE_CLASSIF_LANCES_POR_PROP_DETALHADA", S, kAusente},
      {"LISTA_DE_CLASSIF_LANCES_POR_CCUSTO", S, kAusente},
      {"LISTA_DE_CLASSIF_LANCES_POR_CCUSTO_DETALHADA", S, kAusente},
      {"LISTA_RESUMO_CLAS_FINAL_POR_PROP", S, kAusente},
      {"LISTA_DE_ITENS_COM_OCORRENCIAS", S, kAusente},
      {"LISTA_DE_ASSINATURA_COMISSAO", S, kAusente},
      {"LISTA_DE_ASSINATURA_COMISSAO_SEM_DOCS", S, kAusente},
      {"LISTA_DE_ASSINATURA_PROP_CREDENC", S, kAusente},
      {"LISTA_DE_PARECERES", S, kAusente},
      {"LISTA_DE_PUBLICACOES", S, kAusente},
      {"LISTA_DE_RECURSOS", S, kAusente},
      {"LISTA_DE_OCORRENCIAS", S, kAusente},
      {"DESCRITIVO_DE_OCORRENCIAS", E, kAusente},
  }};
  return linhas;
}

std::span<const LinhaDespacho> DespachoComissao() {
  static const std::array<LinhaDespacho, 4> linhas = {{
      {"MEM_NOME", T, kAusente},               // name "SIM"
      {"MEM_CARGO_NOME", T, kAusente},         // office and name "SIM"
      {"MEM_CARGO_NOME_CPF_RG", T, kAusente},  // office, CPF, RG and name "SIM"
      {"MEM_PRINCIPAL_NOME", T, kAusente},
  }};
  return linhas;
}

std::span<const LinhaDespacho> DespachoFornecedor() {
  static const std::array<LinhaDespacho, 12> linhas = {{
      {"LISTA_DE_CLASSIF_FINAL_PROP", S, kAusente},
      {"LISTA_DE_CLASSIF_FINAL_PROP_DETALHADA", S, kAusente},
      {"DESCRITIVO_DE_PROP_CREDENC_POR_PROP", E, kAusente},
      {"DESCRITIVO_DA_HABILITACAO_POR_PROP", E, kAusente},
      {"FORNECEDOR E ITENS COTADOS", T, kAusente},       // ("", SIM, SIM, "", "")
      {"FORNECEDOR E ITENS VENCEDORES", T, kAusente},    // ("", SIM, SIM, SIM, "")
      {"ITENS DO FORN VENCIDOR", T, kAusente},           // ("", SIM, "", SIM, "")
      {"LISTAR FORN VENCEDOR", T, kAusente},             // ("", "", NAO, SIM, "")
      {"FORNEDOR VENCEDOR E VALOR", T, kAusente},        // (SIM, "", NAO, SIM, "")
      {"VALOR FORN VENCEDOR", T, kAusente},              // (SIM, "", "", "", "")
      {"VALOR FORN VENCEDOR EXTENSO", T, kAusente},      // (SIM_EX, "", "", "", "")
      {"NUMERO DO CONTRATO", T, kAusente},
  }};
  return linhas;
}

const Tradutores& TradutoresCompras() {
  static const Tradutores t{};
  return t;
}

void ExecutaDespacho(std::span<const LinhaDespacho> linhas, SecaoContexto& ctx, const ArgumentosSecao& args) {
  DocEditor& editor = ctx.editor;
  for (const LinhaDespacho& l : linhas) {
    if (!l.gerador) continue;
    switch (l.tipo) {
      case TipoSecao::kSecao:
        ExpandeTag(editor, l.tag, [&](DocEditor&, int estilo) { l.gerador(ctx, args, estilo); });
        break;
      case TipoSecao::kTexto:
        SubstituiTexto(editor, Marca(l.tag), l.gerador(ctx, args, 0));
        break;
      case TipoSecao::kTextoComEstilo: {
        const int estilo = TagStyle(editor, l.tag);
        SubstituiTexto(editor, Marca(l.tag), l.gerador(ctx, args, estilo));
        break;
      }
    }
  }
}

}  // namespace tav
