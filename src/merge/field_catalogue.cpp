/*
 * Holds the placeholder lists offered for each merge mode, and turns such a list into a tree of
 * groups. In a list, a line starting with "===" is a group heading, a "{{...}}" line is a field,
 * and an empty line is a spacer. Shared fragments (the entity's standard fields, the document data
 * and the supplier fields) are spliced into the budget and procurement lists by Junta. Each list
 * is a function-local static built on first use and returned by const reference. CatalogoDoModo
 * picks a list for a mode, and MontaArvoreDados strips the markers to build a DataTree.
 */
#include "merge/field_catalogue.h"

#include "common/ci_string.h"
#include "editor/main_form.h"

namespace tav {

namespace {

// The entity's standard fields: the budget catalogue's first group, and the
// "DADOS PADRAO" group of the procurement ones.
constexpr const char* kCamposPadrao[] = {
    "{{INSTITUICAO}}",
    "{{CNPJ INSTITUICAO}}",
    "{{TITULO PREFEITO}}",
    "{{NOME PREFEITO}}",
    "{{CPF PREFEITO}}",
    "{{EXERCICIO}}",
    "{{MUNICIPIO}}",
    "{{ENDERECO}}",
    "{{ESTADO}}",
    "{{DESCRICAO DO ESTADO}}",
    "{{DATA DO DIA}}",
    "{{DATA DO DIA EXTENSO}}",
};

// The second group both procurement catalogues open with: the generated
// document's data.
constexpr const char* kDadosDocumento[] = {
    "",
    "====DADOS DO DOCUMENTO============",
    "{{DT_DOC_GERADO}}",
    "{{DT_DOC_GERADO_EXTENSO}}",
    "{{TITULO_DOC_GERADO}}",
    "",
};

// The supplier's fields, listed in both procurement catalogues under their
// own headings.
constexpr const char* kCamposFornecedor[] = {
    "{{CODIGO_FORN}}",
    "{{CNPJ_FORN}}",
    "{{NOME_FORN}}",
    "{{ENDERECO_FORN}}",
    "{{ENDERECO_NUM_FORN}}",
    "{{COMPLE_FORN}}",
    "{{BAIRRO_FORN}}",
    "{{CEP_FORN}}",
    "{{CIDADE_FORN}}",
    "{{UF_FORN}}",
    "{{INS_MUNICIPAL_FORN}}",
    "{{INS_ESTATUAL_FRON}}",
    "{{OBS_FRON}}",
    "{{BANCO_FORN}}",
    "{{AGENCIA_FORN}}",
    "{{CONTA_FORN}}",
    "{{TELEFONE_FORN}}",
    "{{FAX_FORN}}",
    "{{CONTATO_FORN}}",
    "{{EMAIL_FORN}}",
    "{{SITE_FORN}}",
    "{{FANTASIA_FORN}}",
};

using Linhas = std::initializer_list<const char*>;

// The lines of `partes`, one after the other.
template <typename... Partes>
std::vector<std::string> Junta(const Partes&... partes) {
  // A comma fold appends each part in argument order; std::begin and std::end accept both the C
  // arrays and the Linhas initializer lists. Example: Junta(Linhas{"===ENTIDADE==="},
  // kCamposPadrao) yields 1 + 12 = 13 lines, heading first.
  std::vector<std::string> itens;
  (itens.insert(itens.end(), std::begin(partes), std::end(partes)), ...);
  // Each const char* was turned into a std::string on insertion, so the returned list owns all its
  // text.
  return itens;
}

}  // namespace

// Holds 25 contact fields, which CatalogoSecretaria appends under its CONTATO heading. Being
// static, the returned reference stays valid for the program.
const std::vector<std::string>& PlaceholdersContato() {
  static const std::vector<std::string> kItens = {
      "{{CONTATO_COD}}",      "{{CONTATO_NOME}}",  "{{CONTATO_FISICA_JURIDICA}}", "{{CONTATO_TERMO}}",
      "{{CONTATO_CNPJ}}",     "{{CONTATO_RG}}",    "{{CONTATO_DTNASC}}",          "{{CONTATO_SEXO}}",
      "{{CONTATO_NACIONALIDADE}}", "{{CONTATO_ESTADOCIVIL}}", "{{CONTATO_FUNCI}}", "{{CONTATO_CARGO}}",
      "{{CONTATO_FONE}}",     "{{CONTATO_FAX}}",   "{{CONTATO_EMAIL}}",           "{{CONTATO_GRUPO}}",
      "{{CONTATO_ABRE}}",     "{{CONTATO_ENDERECO}}", "{{CONTATO_NUMERO}}",       "{{CONTATO_COMPLE}}",
      "{{CONTATO_BAIRRO}}",   "{{CONTATO_CEP}}",   "{{CONTATO_CIDADE}}",          "{{CONTATO_UF}}",
      "{{CONTATO_OBS}}"};
  return kItens;
}

const std::vector<std::string>& CatalogoSecretaria() {
  // A lambda run once at first use builds the list, because the contact fields are appended after
  // the literal lines rather than written into the initializer.
  static const std::vector<std::string> kItens = [] {
    std::vector<std::string> v = {
        "===ENTIDADE===========================================",
        "{{PREFEITO}}",
        "{{VICE PREFEITO}}",
        "{{PRESIDENTE CAMARA}}",
        "{{VICE PRESIDENTE CAMARA}}",
        "{{PREFEITURA MUNICIPAL}}",
        "{{AUTORES E CARGOS}}",
        "{{AUTORES}}",
        "{{COMARCA}}",
        "{{PACO}}",
        "{{MUNICIPIO}}",
        "{{DESCRICAO DO ESTADO}}",
        "===SISTEMA============================================",
        "{{DATA EXTENSO}}",
        "===DOCUMENTO==========================================",
        "{{EXERCICIO}}",
        "{{NUMERO}}",
        "{{NUMERO(SEM ZEROS)}}",
        "{{DATA DOCUMENTO}}",
        "{{DATA DOCUMENTO EXTENSO}}",
        "{{OBSERVACAO}}",
        "{{EMENTA / PARAGRAFO}}",
        "{{LIVRO}}",
        "{{FOLHA}}",
        "{{RESPONSAVEL}}",
        "===CONTATO============================================",
    };
    // These go after the last heading, so MontaArvoreDados files all 25 contact fields under the
    // CONTATO group.
    for (const std::string& c : PlaceholdersContato()) v.push_back(c);
    // The trailing empty line gives this list the same closing spacer as the others;
    // MontaArvoreDados drops it.
    v.emplace_back();
    return v;
  }();
  return kItens;
}

// Also returned for kModoContas. The list holds the ENTIDADE heading, the 12 standard fields, then
// the totals and table groups, and ends with an empty line.
const std::vector<std::string>& CatalogoOrcamento() {
  static const std::vector<std::string> kItens = Junta(
      Linhas{"===ENTIDADE==========================================="}, kCamposPadrao, Linhas{
      "===TOTALIZADORES===========================================",
      "{{VLR_ORC_RECEITA}}",
      "{{VLR_ORC_RECEITA_EXTENSO}}",
      "{{VLR_ORC_DESPESA}}",
      "{{VLR_ORC_DESPESA_EXTENSO}}",
      "{{VLR_ORC_FISCAL}}",
      "{{VLR_ORC_FISCAL_EXTENSO}}",
      "{{VLR_ORC_SEGURIDADE}}",
      "{{VLR_ORC_SEGURIDADE_EXTENSO}}",
      "===TABELAS===========================================",
      "{{LISTA_DE_RECEITA_ORCAMENTARIA}}",
      "{{LISTA_DE_DESPESAS_ORGAO}}",
      "{{LISTA_DE_DESPESAS_FUNCAO}}",
      "{{LISTA_DE_DESPESAS_FONTE}}",
      "",
  });
  return kItens;
}

// Procurement catalogues: each group ends with an empty line except the last
// group of the bidding one; the group headings are spelled as the suite
// spells them (the contract list group keeps its blank before the "=").
const std::vector<std::string>& CatalogoContrato() {
  // Order: standard data, then document data, contract fields, supplier fields, amendment and
  // lists. kDadosDocumento opens with the blank line that closes the standard group. The seven
  // tags of the LISTAS group are the rows of DespachoContrato and DespachoContratoLicitacao.
  static const std::vector<std::string> kItens = Junta(
      Linhas{"", "====DADOS PADRAO=================="}, kCamposPadrao, kDadosDocumento, Linhas{
      "====DADOS DO CONTRATO=============",
      "{{NRO_CONTRATO}}",
      "{{ANO_CONTRATO}}",
      "{{FUNDAMENTO_LEGAL}}",
      "{{NRO_PROC_LICITACAO}}",
      "{{NRO_LICITACAO_TCE}}",
      "{{MODALIDADE_LICITACAO}}",
      "{{NRO_MODALIDADE_LICITACAO}}",
      "{{ARTIGO_INCISO_LICITACAO}}",
      "{{PROC_ADMINISTRATIVO}}",
      "{{VALOR_CONTRATO}}",
      "{{VALOR_CONTRATO_EXTENSO}}",
      "{{DT_ASSINATURA}}",
      "{{DT_ASSINATURA_EXTENSO}}",
      "{{TIPO_CONTRATO}}",
      "{{REGIME_EXEC_CONTRATO}}",
      "{{GARANTIA_CONTRATO}}",
      "{{DT_VIGENCIA_INICIAL}}",
      "{{DT_VIGENCIA_INICIAL_EXTENSO}}",
      "{{DT_VIGENCIA_FINAL}}",
      "{{DT_VIGENCIA_FINAL_EXTENSO}}",
      "{{OBJETO_RESUMIDO_CONTRATO}}",
      "{{OBJETO_COMPLETO_CONTRATO}}",
      "{{RESPONSAVEL_CONTRATO}}",
      "{{CPF_RESPONSAVEL_CONTRATO}}",
      "{{OBJETIVO_CONTRATO}}",
      "{{NRO_OBRA_CONTRATO}}",
      "{{TIPO_CONTRATO_OBRA}}",
      "{{CONTA_CONTABIL_PCASP}}",
      "{{CONTR_ENCARGOS}}",
      "{{RESP_PESSOA_JURIDICA}}",
      "{{NRO_DETALHADO_CONTRATO}}",
      "{{FORMA_PAGAMENTO_CONTRATO}}",
      "{{DT_PUBLIC_CONTRATO}}",
      "{{DT_PUBLIC_CONTRATO_EXTENSO}}",
      "{{VEICULO_PUBLIC_CONTRATO}}",
      "",
      "====DADOS FORNECEDOR==============",
  }, kCamposFornecedor, Linhas{
      "",
      "====DADOS DO ADITAMENTO / AJUSTE==",
      "{{AD_NRO_TERMO}}",
      "{{AD_DT_INSCRICAO}}",
      "{{AD_DT_INSCRICAO_EXTENSO}}",
      "{{AD_DT_ASSINATURA}}",
      "{{AD_DT_ASSINATURA_EXTENSO}}",
      "{{AD_DESCRICAO}}",
      "{{AD_DT_ENC}}",
      "{{AD_DT_ENC_EXTENSO}}",
      "{{AD_TIPO_HISTORICO}}",
      "{{AD_TIPO_ALTERACAO}}",
      "{{AD_VALOR_COMPLEMENTO}}",
      "{{AD_VALOR_COMPLEMENTO_EXTENSO}}",
      "{{AD_DT_PUBLICACAO}}",
      "{{AD_DT_PUBLICACAO_EXTENSO}}",
      "{{AD_ORGAO_OFICIAL}}",
      "",
      "====LISTAS =======================",
      "{{LISTA_ITENS_LICITACAO}}",
      "{{LISTA_ITENS_LICITACAO_DETALHADA}}",
      "{{LISTA_ITENS_LICITACAO_FORNECEDOR}}",
      "{{LISTA_ITENS_LIC_FORNECEDOR_DETALHADA}}",
      "{{LISTA_CPF_ASSINANTES}}",
      "{{LISTA_ITENS_PEDIDOS_AGRUPADOS}}",
      "{{LISTA_ITENS_PEDIDOS_AGRUPADOS_DETALHADA}}",
      "",
  });
  return kItens;
}

const std::vector<std::string>& CatalogoCompras() {
  // Same opening as CatalogoContrato, then the process groups. LISTAS holds the 53 tags of
  // DespachoProcesso in another order, and the SOLICITAÇÕES lines are the rows of
  // DespachoProcessoSolicitacoes. The allocation lines and the supplier situation group are
  // DespachoProcessoResumos, the members are DespachoComissao, and the per-proponent group's
  // twelve tags are DespachoFornecedor.
  static const std::vector<std::string> kItens = Junta(
      Linhas{"", "====DADOS PADRAO=================="}, kCamposPadrao, kDadosDocumento, Linhas{
      "====DADOS DAS SOLICITAÇÕES========",
      "{{OBS DAS SOLICITACOES}}",
      "{{SOLICITACOES}}",
      "",
      "====DADOS DA LICITACAO============",
      "{{NRO PROC. LICITATORIO}}",
      "{{NRO PROC. LICITATORIO TCE}}",
      "{{NRO MODALIDADE}}",
      "{{ANO MODALIDADE}}",
      "{{NRO DO PROCESSO}}",
      "{{ANO DO PROCESSO}}",
      "{{NRO DO PEDIDO}}",
      "{{MODALIDADE}}",
      "{{ARTIGO_INCISO}}",
      "{{REGISTRO_DE_PRECO}}",
      "{{NRO_CONTROLE_ATA_RP}}",
      "",
      "{{DATA EDITAL}}",
      "{{DATA EDITAL EXTENSO}}",
      "{{HORA EDITAL}}",
      "{{HORA EDITAL EXTENSO}}",
      "",
      "{{DATA ABERTURA}}",
      "{{DATA ABERTURA EXTENSO}}",
      "{{HORA ABERTURA}}",
      "{{HORA ABERTURA EXTENSO}}",
      "",
      "{{DATA ABERTURA ENVELOPE}}",
      "{{DATA ABERTURA ENVELOPE EXT}}",
      "{{HORA ABERTURA ENVELOPE}}",
      "{{HORA ABERTURA ENVELOPE EXTENSO}}",
      "",
      "{{DATA REALIZACAO}}",
      "{{DATA REALIZACAO EXT}}",
      "{{HORA REALIZACAO}}",
      "{{HORA REALIZACAO EXTENSO}}",
      "{{LOCAL_REALIZACAO}}",
      "",
      "{{DATA PUBLICACAO}}",
      "{{DATA PUBLICACAO EXTENSO}}",
      "{{HORA PUBLICACAO}}",
      "{{HORA PUBLICACAO EXTENSO}}",
      "{{TIPO PUBLICACAO}}",
      "{{NRO PUBLICACAO}}",
      "{{VEICULO PUBLICAO}}",
      "",
      "{{DATA ENCERRAMENTO}}",
      "{{DATA ENCERRAMENTO EXTENSO}}",
      "{{HORA ENCERRAMENTO}}",
      "{{HORA ENCERRAMENTO EXTENSO}}",
      "",
      "{{OBJETO DA LICITACAO}}",
      "{{DETALHAMENTO DO OBJETO}}",
      "{{CRITERIO DE JULGAMENTO}}",
      "{{TIPO DE LANCAMENTO}}",
      "{{INDICE DE CORRECAO}}",
      "{{CONDICAO DE PAGAMENTO}}",
      "{{PRAZO DE ENTREGA}}",
      "{{PRAZO DE ENTREGA EXTENSO}}",
      "{{VALIDADE DA PROPOSTA}}",
      "{{REAJUSTE}}",
      "{{DATA ORDEM SERVICO}}",
      "{{TEXTO DA ATA}}",
      "",
      "{{DATA HOMOLOGACAO}}",
      "{{DATA HOMOLOGACAO EXTENSO}}",
      "{{DATA ADJUDICACAO}}",
      "{{DATA ADJUDICACAO EXTENSO}}",
      "",
      "{{VALOR PREVISTO}}",
      "{{VALOR PREVISTO EXTENSO}}",
      "{{VALOR APOS ENCERRAMENTO}}",
      "{{VALOR APOS ENCERRAMENTO EXTENSO}}",
      "{{REDUCAO_ACRESCIMO}}",
      "{{REDUCAO_ACRESCIMO EXTENSO}}",
      "",
      "{{UNIDADE ORCAMENTARIA}}",
      "{{FUNCIONAL PROGRAMATICA}}",
      "{{ELEMENTO DE DESPESA}}",
      "{{FICHAS}}",
      "",
      "====DADOS DA SESSÃO===============",
      "{{NRO_SESSAO}}",
      "{{DATA_REALIZACAO}}",
      "{{DATA_REALIZACAO_EXTENSO}}",
      "{{HORA_REALIZACAO}}",
      "{{DATA_ENC}}",
      "{{DATA_ENC_EXTENSO}}",
      "{{HORA_ENC}}",
      "{{LOCAL_REALIZACAO_SESSAO}}",
      "{{DETALHAMENTO_MOTIVO}}",
      "",
      "====LISTAS========================",
      "{{LISTA_DE_PRODUTOS}}",
      "{{LISTA_DE_PRODUTOS_COTA_PRINCIPAL}}",
      "{{LISTA_DE_PRODUTOS_COTA_RESERVADA}}",
      "{{LISTA_DE_PRODUTOS_COM_VALORES}}",
      "{{LISTA_DE_PRODUTOS_COM_VALORES_COTA_PRINCIPAL}}",
      "{{LISTA_DE_PRODUTOS_COM_VALORES_COTA_RESERVADA}}",
      "{{LISTA_DE_PRODUTOS_LOTE_P}}",
      "{{LISTA_DE_PRODUTOS_LOTE_P_COTA_PRINCIPAL}}",
      "{{LISTA_DE_PRODUTOS_LOTE_P_COTA_RESERVADA}}",
      "{{LISTA_DE_PRODUTOS_DETALHADA}}",
      "{{LISTA_DE_PRODUTOS_DETALHADA_COTA_PRINCIPAL}}",
      "{{LISTA_DE_PRODUTOS_DETALHADA_COTA_RESERVADA}}",
      "{{LISTA_DE_PRODUTOS_PARA_PREENCHER}}",
      "{{LISTA_DA_COMISSAO}}",
      "{{LISTA_DE_PROP_CREDENC}}",
      "{{LISTA_DE_PROP_CREDENC_LEI123}}",
      "{{LISTA_DE_CLASS_PROPOSTA_ESCRITA}}",
      "{{LISTA_DA_RODADA_DE_LANCES}}",
      "{{LISTA_DA_SITUACAO_DOS_ITENS}}",
      "{{LISTA_DA_SITUACAO_DOS_ITENS_ACEITOS}}",
      "{{LISTA_DA_SITUACAO_DOS_ITENS_NAO_ACEITOS}}",
      "{{LISTA_DA_HABILITACAO}}",
      "{{LISTA_DA_HABILITACAO_SIM}}",
      "{{LISTA_DA_HABILITACAO_NAO}}",
      "{{LISTA_DA_ADJUDICACAO}}",
      "{{LISTA_DE_CLASSIF_FINAL}}",
      "{{LISTA_DE_CLASSIF_FINAL_DETALHADA}}",
      "{{LISTA_DE_CLASSIF_FINAL_POR_PROP}}",
      "{{LISTA_DE_CLASSIF_FINAL_POR_PROP_DETALHADA}}",
      "{{LISTA_DE_CLASSIF_FINAL_POR_CCUSTO}}",
      "{{LISTA_DE_CLASSIF_FINAL_POR_CCUSTO_DETALHADA}}",
      "{{LISTA_DE_CLASSIF_LANCES}}",
      "{{LISTA_DE_CLASSIF_LANCES_DETALHADA}}",
      "{{LISTA_DE_CLASSIF_LANCES_POR_PROP}}",
      "{{LISTA_DE_CLASSIF_LANCES_POR_PROP_DETALHADA}}",
      "{{LISTA_DE_CLASSIF_LANCES_POR_CCUSTO}}",
      "{{LISTA_DE_CLASSIF_LANCES_POR_CCUSTO_DETALHADA}}",
      "{{LISTA_DE_CLASSIF_FINAL_TODOS_PROP}}",
      "{{LISTA_RESUMO_CLAS_FINAL_POR_PROP}}",
      "{{LISTA_DE_ITENS_COM_OCORRENCIAS}}",
      "{{LISTA_DE_OCORRENCIAS}}",
      "{{LISTA_DE_ASSINATURA_COMISSAO}}",
      "{{LISTA_DE_ASSINATURA_COMISSAO_SEM_DOCS}}",
      "{{LISTA_DE_ASSINATURA_PROP_CREDENC}}",
      "{{LISTA_DE_PARECERES}}",
      "{{LISTA_DE_PUBLICACOES}}",
      "{{LISTA_DE_RECURSOS}}",
      "{{DESCRITIVO_DE_PROP_CREDENC}}",
      "{{DESCRITIVO_DE_PROP_CREDENC_LEI123}}",
      "{{DESCRITIVO_DA_HABILITACAO}}",
      "{{DESCRITIVO_CLASSIF_FINAL_POR_PROP}}",
      "{{DESCRITIVO_CLASSIF_FINAL_POR_PROP_MOD2}}",
      "{{DESCRITIVO_DE_OCORRENCIAS}}",
      "",
      "====COMISSÕES / PORTARIAS=========",
      "{{CODIGO_COMISSAO}}",
      "{{PORTARIA}}",
      "{{DATA_PORTARIA}}",
      "{{DATA_PORTARIA_EXT}}",
      "",
      "====MEMBROS DA COMISSÃO===========",
      "{{MEM_NOME}}",
      "{{MEM_CARGO_NOME}}",
      "{{MEM_CARGO_NOME_CPF_RG}}",
      "{{MEM_PRINCIPAL_NOME}}",
      "",
      "===SITUAÇÃO DO FORNECEDOR=========",
      "{{FORNECEDORES HABILITADOS}}",
      "{{FORNECEDORES E ITENS COTADOS}}",
      "{{FORNECEDORES E ITENS VENCEDORES}}",
      "{{APENAS FORN E ITENS VENCEDORES}}",
      "{{APENAS FORN VENCEDORES}}",
      "",
      "===SITUAÇÃO DO FORNECEDOR (IMPRIME POR PROPONENTE)=======",
      "{{LISTA_DE_CLASSIF_FINAL_PROP}}",
      "{{LISTA_DE_CLASSIF_FINAL_PROP_DETALHADA}}",
      "{{FORNECEDOR E ITENS COTADOS}}",
      "{{FORNECEDOR E ITENS VENCEDORES}}",
      "{{ITENS DO FORN VENCIDOR}}",
      "{{LISTAR FORN VENCEDOR}}",
      "{{VALOR FORN VENCEDOR}}",
      "{{VALOR FORN VENCEDOR EXTENSO}}",
      "{{FORNEDOR VENCEDOR E VALOR}}",
      "{{NUMERO DO CONTRATO}}",
      "{{DESCRITIVO_DE_PROP_CREDENC_POR_PROP}}",
      "{{DESCRITIVO_DA_HABILITACAO_POR_PROP}}",
      "",
      "====DADOS FORNECEDOR (IMPRIME POR PROPONENTE)=======",
  }, kCamposFornecedor, Linhas{
      "{{REPRESENTANTE_FORN_NOME}}",
      "{{REPRESENTANTE_FORN_CPF}}",
      "{{REPRESENTANTE_FORN_RG}}",
      "",
      "====DADOS DA ENTIDADE==============",
      "{{ENT_ENDERECO}}",
      "{{ENT_BAIRRO}}",
      "{{ENT_CEP}}",
      "{{ENT_TELEFONE}}",
      "{{ENT_FAX}}",
      "",
      "====DADOS DA ENTIDADE (CARGOS)=====",
      "{{ENT_AUTORIDADE_MAIOR}}",
      "{{ENT_AUTORIDADE_MAIOR_CPF}}",
      "{{ENT_AUTORIDADE_MAIOR_CARGO}}",
      "{{ENT_CONTADOR}}",
      "{{ENT_CONTADOR_CPF}}",
      "{{ENT_CONTADOR_CRC}}",
      "{{ENT_CONTADOR_CRC_UF}}",
      "{{ENT_CONTADOR_CARGO}}",
      "{{ENT_TESOUREIRO}}",
      "{{ENT_TESOUREIRO_CPF}}",
      "{{ENT_TESOUREIRO_CARGO}}",
      "{{ENT_AUTORIZADOR_DEPESA}}",
      "{{ENT_AUTORIZADOR_DEPESA_CPF}}",
      "{{ENT_AUTORIZADOR_DEPESA_CARGO}}",
      "{{ENT_SECRETARIO_FINANCAS}}",
      "{{ENT_SECRETARIO_FINANCAS_CPF}}",
      "{{ENT_SECRETARIO_FINANCAS_CARGO}}",
  });
  return kItens;
}

const std::vector<std::string>& CatalogoDoModo(std::string_view modo, bool contrato) {
  // Only kModoCompras looks at contrato.
  if (modo == kModoCompras) return contrato ? CatalogoContrato() : CatalogoCompras();
  // Budget and accounts share one list; any other mode, unknown ones included, falls through to
  // CatalogoSecretaria.
  if (modo == kModoOrcamento || modo == kModoContas) return CatalogoOrcamento();
  return CatalogoSecretaria();
}

// The comparison after TrimView is exact.
bool EhModeloContrato(std::string_view controle) { return TrimView(controle) == "CONTRATO"; }

// Builds a list of (name, children) pairs. Items before the first heading become top-level entries
// with no children. From the first heading on, every field lands under the most recent heading.
DataTree MontaArvoreDados(const std::vector<std::string>& itens) {
  DataTree tree;
  bool grupo = false;
  for (const std::string& item : itens) {
    // An item shorter than three characters, the empty spacer included, compares unequal and takes
    // the field path.
    if (item.compare(0, 3, "===") == 0) {
      // Example: "====LISTAS =======================" becomes ">>LISTAS ". Every '=' is removed
      // wherever it appears, while spaces and accented bytes are kept.
      std::string nome = ">>";
      for (char c : item)
        if (c != '=') nome += c;
      // A heading starts a group with no children; if no field follows it before the next heading,
      // the group stays empty.
      tree.emplace_back(nome, std::vector<std::string>{});
      // grupo is never reset, so after the first heading no item becomes top-level again.
      grupo = true;
      continue;
    }
    std::string resto;
    // Each "{{" or "}}" pair is skipped as a unit, and lone braces are kept. Example:
    // "{{NUMERO(SEM ZEROS)}}" gives "NUMERO(SEM ZEROS)", and "{{{A}}}" gives "{A}".
    for (size_t i = 0; i < item.size(); ++i) {
      if (i + 1 < item.size() && ((item[i] == '{' && item[i + 1] == '{') || (item[i] == '}' && item[i + 1] == '}'))) {
        ++i;
        continue;
      }
      resto += item[i];
    }
    // Spacers, and anything left blank once the braces are gone (such as "{{}}"), are dropped. A
    // kept name is stored untrimmed.
    if (Trim(resto).empty()) continue;
    if (grupo)
      tree.back().second.push_back(resto);
    else
      tree.emplace_back(resto, std::vector<std::string>{});
  }
  return tree;
}

}  // namespace tav
