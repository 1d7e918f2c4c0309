#include "merge/field_catalogue.h"

#include "common/ci_string.h"

namespace tav {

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
    for (const std::string& c : PlaceholdersContato()) v.push_back(c);
    v.emplace_back();
    return v;
  }();
  return kItens;
}

const std::vector<std::string>& CatalogoOrcamento() {
  static const std::vector<std::string> kItens = {
      "===ENTIDADE===========================================",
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
  };
  return kItens;
}

DataTree MontaArvoreDados(const std::vector<std::string>& itens) {
  DataTree tree;
  bool grupo = false;
  for (const std::string& item : itens) {
    if (item.compare(0, 3, "===") == 0) {
      std::string nome = ">>";
      for (char c : item)
        if (c != '=') nome += c;
      tree.emplace_back(nome, std::vector<std::string>{});
      grupo = true;
      continue;
    }
    std::string resto;
    for (size_t i = 0; i < item.size(); ++i) {
      if (i + 1 < item.size() && ((item[i] == '{' && item[i + 1] == '{') || (item[i] == '}' && item[i + 1] == '}'))) {
        ++i;
        continue;
      }
      resto += item[i];
    }
    if (Trim(resto).empty()) continue;
    if (grupo)
      tree.back().second.push_back(resto);
    else
      tree.emplace_back(resto, std::vector<std::string>{});
  }
  return tree;
}

}  // namespace tav
