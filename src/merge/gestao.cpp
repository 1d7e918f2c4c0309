/*
 * Merges database values into management documents for the procurement and budget run modes. For
 * procurement, ParametrosComprasShow reads the KORV_DOC_COMPRAS settings into the shared
 * EstadoGestao. MesclaCompras later opens the document row and lets Mescla::Blocos fill it in a
 * fixed order: document, entity, contract, process, session, supplier, representative. Each block
 * queries a dataset, replaces placeholders from a value table and dispatches section generators
 * along the way. MesclaOrcamento fills the entity fields, four budget totals and the budget
 * tables. RamosGestaoCom binds these entry points to one shared state, and settings warnings are
 * shown once per key between reads.
 */
#include "merge/gestao.h"

#include <array>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <utility>

#include "budget/budget_sections.h"
#include "common/ci_string.h"
#include "data/ini_file.h"
#include "merge/despacho_secoes.h"
#include "merge/formas_texto.h"
#include "doc/placeholders.h"
#include "text/extenso.h"
#include "text/number_mask.h"
#include "text/numbers.h"
#include "text/text_helpers.h"

namespace tav {
namespace {

using F = Forma;
// The settings section that LeParametrosCompras reads every key from.
constexpr std::string_view kSecaoCompras = "KORV_DOC_COMPRAS";

// ---------------------------------------------------------------- queries
// Every value from the settings or a row is bound, never pasted in.

constexpr std::string_view kSqlCadcli = "SELECT * FROM CADCLI";
constexpr std::string_view kSqlEmpresaContrato =
    "SELECT E.* FROM TABEMPRESA E INNER JOIN CONTRATOS C ON C.EMPRESA = E.EMPRESA WHERE C.CODIGO = :CHAVE";
// Both joins are LEFT JOINs, so a contract with no matching process still returns its row, with
// ARTIGO_INCISO and CODTCE null.
constexpr std::string_view kSqlContrato =
    "SELECT C.*, LI.ARTIGO_INCISO, LA.CODTCE FROM CONTRATOS C LEFT JOIN CADLICITACAO LA ON LA.NLICITACAO = C.NUMLIC "
    "LEFT JOIN CADLIC LI ON LI.NUMLIC = LA.NUMLIC WHERE C.CODIGO = :CHAVE";
// Finds the process whose PROCLIC and NLICITACAO match the contract's. The process key is then
// read as this row's NUMLIC.
constexpr std::string_view kSqlLicitacaoContrato =
    "SELECT A.NUMLIC, B.NLICITACAO FROM cadlic A INNER JOIN CADLICITACAO B ON B.NUMLIC = A.NUMLIC WHERE (A.PROCLIC = "
    ":PROCLIC)   AND (B.NLICITACAO = :NLICITACAO)";
// An aggregate without GROUP BY returns one row even when the process has no session; SESSAO is
// then null.
constexpr std::string_view kSqlUltimaSessao = "SELECT MAX(SESSAO) AS SESSAO FROM CADLIC_SESSAO WHERE NUMLIC = :NUMLIC";
constexpr std::string_view kSqlAditamento =
    "SELECT * FROM CONTRATOSADITAMENTO WHERE CONTRATO = :CHAVE AND TERMO = :TERMO AND DTLAN = :DTLAN";
// TIPOLIC is 'LOTE' when DISCR7 contains GLOBAL and no item of the process lacks a LOTELIC (the
// COALESCE to '' means no such item was found). It is 'GLOBAL' when DISCR7 contains GLOBAL and
// some item has no lot, and 'ITEM' otherwise.
constexpr std::string_view kSqlProcesso =
    "SELECT CADLIC.*, E.*, CASE   WHEN ((CADLIC.DISCR7 LIKE '%GLOBAL%') AND (COALESCE((SELECT FIRST 1 I.NUMLIC FROM "
    "CADPROLIC I WHERE I.NUMLIC = CADLIC.NUMLIC AND (I.LOTELIC IS NULL)), '') = '')) THEN 'LOTE'   WHEN "
    "(CADLIC.DISCR7 LIKE '%GLOBAL%') THEN 'GLOBAL'   ELSE 'ITEM' END AS TIPOLIC  FROM CADLIC  LEFT JOIN TABEMPRESA E "
    "ON E.EMPRESA = CADLIC.EMPRESA  WHERE CADLIC.NUMLIC = :NUMLIC";
// Reads only the parameter row with ID 1, and a null flag reads as 'N'.
constexpr std::string_view kSqlPrecoMedio =
    "SELECT COALESCE(LIC_LANCE_PRCMEDIO, 'N') AS LIC_LANCE_PRCMEDIO FROM PARAMCOPRAS WHERE ID = 1";
constexpr std::string_view kSqlComissao =
    "SELECT LICITCOMISS.NUMLIC, LICITCOMISS.CODCOMISS, COMISSAO.PORTARIA, COMISSAO.DATA FROM LICITCOMISS INNER JOIN "
    "COMISSAO ON LICITCOMISS.CODCOMISS = COMISSAO.CODCOMISS WHERE LICITCOMISS.NUMLIC = :NUMLIC";
constexpr std::string_view kSqlSessao = "SELECT * FROM CADLIC_SESSAO WHERE NUMLIC = :NUMLIC AND SESSAO = :SESSAO";
constexpr std::string_view kSqlFornecedor = "SELECT * FROM DESFOR WHERE CODIF = :CODIF";
constexpr std::string_view kSqlRepresentante =
    "SELECT REPRESENTANTE, CPF, RG FROM PROLICS WHERE NUMLIC = :NUMLIC AND CODIF = :CODIF";
// The same lookup narrowed to one session; Representante uses it when a session number was given.
constexpr std::string_view kSqlRepresentanteSessao =
    "SELECT REPRESENTANTE, CPF, RG FROM PROLICS WHERE NUMLIC = :NUMLIC AND SESSAO = :SESSAO AND CODIF = :CODIF";

// ---------------------------------------------------------------- value tables

constexpr CampoTexto kDocumento[] = {
    {"{{DT_DOC_GERADO}}", "DATADOC", F::kTexto},
    {"{{DT_DOC_GERADO_EXTENSO}}", "DATADOC", F::kDataExtenso},
};

// The contract's entity has no institution, CNPJ or address here; kEmpresaContrato supplies those
// from the contract's company.
constexpr CampoTexto kEntidadeContrato[] = {
    {"{{TITULO PREFEITO}}", "PRE", F::kTexto},
    {"{{NOME PREFEITO}}", "PREN", F::kTexto},
    {"{{CPF PREFEITO}}", "CPFPRE", F::kTexto},
    {"{{EXERCICIO}}", "MEXER", F::kTexto},
    {"{{MUNICIPIO}}", "CID", F::kTexto},
    {"{{ESTADO}}", "EST", F::kTexto},
    {"{{DESCRICAO DO ESTADO}}", "ESTADO", F::kTexto},
    {"{{DATA DO DIA}}", "", F::kHoje},
    {"{{DATA DO DIA EXTENSO}}", "", F::kHojeExtenso},
};

constexpr CampoTexto kEmpresaContrato[] = {
    {"{{INSTITUICAO}}", "NOME", F::kTexto},
    {"{{CNPJ INSTITUICAO}}", "CGC", F::kTexto},
    {"{{ENDERECO}}", "ENDERECO", F::kTexto},
};

// The entity of a process document, and of a budget document.
constexpr CampoTexto kEntidade[] = {
    {"{{INSTITUICAO}}", "CLNT1", F::kTexto},
    {"{{CNPJ INSTITUICAO}}", "CGC", F::kTexto},
    {"{{TITULO PREFEITO}}", "PRE", F::kTexto},
    {"{{NOME PREFEITO}}", "PREN", F::kTexto},
    {"{{CPF PREFEITO}}", "CPFPRE", F::kTexto},
    {"{{EXERCICIO}}", "MEXER", F::kTexto},
    {"{{MUNICIPIO}}", "CID", F::kTexto},
    {"{{ENDERECO}}", "ENDERE", F::kTexto},
    {"{{ESTADO}}", "EST", F::kTexto},
    {"{{DESCRICAO DO ESTADO}}", "ESTADO", F::kTexto},
    {"{{DATA DO DIA}}", "", F::kHoje},
    {"{{DATA DO DIA EXTENSO}}", "", F::kHojeExtenso},
};

// The kCodigoTraduzido rows need TradutoresCompras. Without a translator their placeholders stay.
constexpr CampoTexto kContrato[] = {
    {"{{NRO_CONTRATO}}", "CODIGO", F::kTexto},
    {"{{ANO_CONTRATO}}", "ANO", F::kTexto},
    {"{{FUNDAMENTO_LEGAL}}", "FUNDLEGAL", F::kTexto},
    {"{{NRO_PROC_LICITACAO}}", "PROCLIC", F::kTexto},
    {"{{MODALIDADE_LICITACAO}}", "MODALI", F::kTexto},
    {"{{NRO_MODALIDADE_LICITACAO}}", "NUMLICMOD", F::kTexto},
    {"{{ARTIGO_INCISO_LICITACAO}}", "ARTIGO_INCISO", F::kTexto},
    {"{{PROC_ADMINISTRATIVO}}", "NPROLI", F::kTexto},
    {"{{VALOR_CONTRATO}}", "VALCON", F::kMoeda},
    {"{{VALOR_CONTRATO_EXTENSO}}", "VALCON", F::kValorExtenso},
    {"{{DT_ASSINATURA}}", "DTASSI", F::kTexto},
    {"{{DT_ASSINATURA_EXTENSO}}", "DTASSI", F::kDataExtenso},
    {"{{TIPO_CONTRATO}}", "TIPOCO", F::kCodigoTraduzido},
    {"{{REGIME_EXEC_CONTRATO}}", "REGEXE", F::kCodigoTraduzido},
    {"{{GARANTIA_CONTRATO}}", "GARANT", F::kCodigoTraduzido},
    {"{{DT_VIGENCIA_INICIAL}}", "VIGENI", F::kTexto},
    {"{{DT_VIGENCIA_INICIAL_EXTENSO}}", "VIGENI", F::kDataExtenso},
    {"{{DT_VIGENCIA_FINAL}}", "VIGENF", F::kTexto},
    {"{{DT_VIGENCIA_FINAL_EXTENSO}}", "VIGENF", F::kDataExtenso},
    {"{{OBJETO_RESUMIDO_CONTRATO}}", "OBJETO", F::kTexto},
    {"{{OBJETO_COMPLETO_CONTRATO}}", "OBJETO_COMPLETO", F::kTexto},
    {"{{RESPONSAVEL_CONTRATO}}", "RESPON", F::kTexto},
    {"{{CPF_RESPONSAVEL_CONTRATO}}", "RESPON_DOC", F::kTexto},
    {"{{OBJETIVO_CONTRATO}}", "OBJETI", F::kTexto},
    {"{{NRO_OBRA_CONTRATO}}", "NUMOBRA", F::kTexto},
    {"{{TIPO_CONTRATO_OBRA}}", "TIPOCOOBRA", F::kCodigoTraduzido},
    {"{{CONTA_CONTABIL_PCASP}}", "BALCO_DEBITO", F::kTexto},
    {"{{CONTR_ENCARGOS}}", "CPFTRA", F::kTexto},
    {"{{RESP_PESSOA_JURIDICA}}", "CPFLEG", F::kTexto},
    {"{{NRO_DETALHADO_CONTRATO}}", "CONTRATONUM", F::kTexto},
    {"{{FORMA_PAGAMENTO_CONTRATO}}", "FORPAG", F::kTexto},
    {"{{DT_PUBLIC_CONTRATO}}", "DTPUBL", F::kTexto},
    {"{{DT_PUBLIC_CONTRATO_EXTENSO}}", "DTPUBL", F::kDataExtenso},
    {"{{VEICULO_PUBLIC_CONTRATO}}", "VEICPUB", F::kTexto},
    {"{{NRO_LICITACAO_TCE}}", "CODTCE", F::kTexto},
};

// The additive's value uses the five-decimal mask, unlike the contract value.
constexpr CampoTexto kAditamento[] = {
    {"{{AD_NRO_TERMO}}", "TERMO", F::kTexto},
    {"{{AD_DT_INSCRICAO}}", "DATAINSC", F::kTexto},
    {"{{AD_DT_INSCRICAO_EXTENSO}}", "DATAINSC", F::kDataExtenso},
    {"{{AD_DT_ASSINATURA}}", "DTLAN", F::kTexto},
    {"{{AD_DT_ASSINATURA_EXTENSO}}", "DTLAN", F::kDataExtenso},
    {"{{AD_DESCRICAO}}", "DESCRICAO", F::kTexto},
    {"{{AD_DT_ENC}}", "DATAENCERRAMENTO", F::kTexto},
    {"{{AD_DT_ENC_EXTENSO}}", "DATAENCERRAMENTO", F::kDataExtenso},
    {"{{AD_TIPO_HISTORICO}}", "TIPOHIST", F::kTexto},
    {"{{AD_TIPO_ALTERACAO}}", "TIPOALT", F::kTexto},
    {"{{AD_VALOR_COMPLEMENTO}}", "VALOR", F::kMoeda5},
    {"{{AD_VALOR_COMPLEMENTO_EXTENSO}}", "VALOR", F::kValorExtenso},
    {"{{AD_DT_PUBLICACAO}}", "DTPUBLICACAO", F::kTexto},
    {"{{AD_DT_PUBLICACAO_EXTENSO}}", "DTPUBLICACAO", F::kDataExtenso},
    {"{{AD_ORGAO_OFICIAL}}", "TCE_CODORGAOOFICIAL", F::kTexto},
};

// Read from the kSqlProcesso row, which holds the CADLIC and TABEMPRESA columns plus the computed
// TIPOLIC. The reduction rows take their real inputs from REDUZ, PORCREDUZ and TLANCE.
constexpr CampoTexto kProcesso[] = {
    {"{{ENT_ENDERECO}}", "ENDERECO", F::kTexto},
    {"{{ENT_BAIRRO}}", "BAIRRO", F::kTexto},
    {"{{ENT_CEP}}", "CEP", F::kTexto},
    {"{{ENT_TELEFONE}}", "FONE", F::kTexto},
    {"{{ENT_FAX}}", "FAX", F::kTexto},
    {"{{ENT_AUTORIDADE_MAIOR}}", "NOME_AUTORID", F::kTexto},
    {"{{ENT_AUTORIDADE_MAIOR_CPF}}", "CPF_AUTORID", F::kTexto},
    {"{{ENT_AUTORIDADE_MAIOR_CARGO}}", "CARGO_AUTORID", F::kTexto},
    {"{{ENT_CONTADOR}}", "NOME_CONT", F::kTexto},
    {"{{ENT_CONTADOR_CPF}}", "CPF_CONT", F::kTexto},
    {"{{ENT_CONTADOR_CRC}}", "CRC_CONT", F::kTexto},
    {"{{ENT_CONTADOR_CRC_UF}}", "UF_CRC_CONT", F::kTexto},
    {"{{ENT_CONTADOR_CARGO}}", "CARGO_CONTADOR", F::kTexto},
    {"{{ENT_TESOUREIRO}}", "NOME_TESOU", F::kTexto},
    {"{{ENT_TESOUREIRO_CPF}}", "CPF_TESOU", F::kTexto},
    {"{{ENT_TESOUREIRO_CARGO}}", "CARGO_TESOU", F::kTexto},
    {"{{ENT_AUTORIZADOR_DEPESA}}", "NOME_ORDENA", F::kTexto},
    {"{{ENT_AUTORIZADOR_DEPESA_CPF}}", "CPF_ORDENA", F::kTexto},
    {"{{ENT_AUTORIZADOR_DEPESA_CARGO}}", "CARGO_ORDENA", F::kTexto},
    {"{{ENT_SECRETARIO_FINANCAS}}", "NOME_FINAN", F::kTexto},
    {"{{ENT_SECRETARIO_FINANCAS_CPF}}", "CPF_FINAN", F::kTexto},
    {"{{ENT_SECRETARIO_FINANCAS_CARGO}}", "CARGO_FINAN", F::kTexto},
    {"{{NRO PROC. LICITATORIO}}", "PROCLIC", F::kTexto},
    {"{{NRO PROC. LICITATORIO TCE}}", "CODTCE", F::kTexto},
    {"{{NRO MODALIDADE}}", "NUMPRO", F::kTexto},
    {"{{ANO MODALIDADE}}", "ANO", F::kTexto},
    {"{{NRO DO PROCESSO}}", "PROCESSO", F::kTexto},
    {"{{ANO DO PROCESSO}}", "PROCESSO_ANO", F::kTexto},
    {"{{NRO DO PEDIDO}}", "REQUI", F::kTexto},
    {"{{MODALIDADE}}", "LICIT", F::kTexto},
    {"{{ARTIGO_INCISO}}", "ARTIGO_INCISO", F::kTexto},
    {"{{REGISTRO_DE_PRECO}}", "REGISTROPRECO", F::kRegistroPreco},
    {"{{NRO_CONTROLE_ATA_RP}}", "CONTROLE_ATA_RP", F::kTexto},
    {"{{DATA EDITAL}}", "DATAE", F::kTexto},
    {"{{DATA EDITAL EXTENSO}}", "DATAE", F::kDataExtenso},
    {"{{HORA EDITAL}}", "HORABE", F::kTexto},
    {"{{HORA EDITAL EXTENSO}}", "HORABE", F::kHoraExtenso},
    {"{{DATA PUBLICACAO}}", "DTPUB", F::kTexto},
    {"{{DATA PUBLICACAO EXTENSO}}", "DTPUB", F::kDataExtenso},
    {"{{HORA PUBLICACAO}}", "HORPUB", F::kTexto},
    {"{{HORA PUBLICACAO EXTENSO}}", "HORPUB", F::kHoraExtenso},
    {"{{TIPO PUBLICACAO}}", "TIPOPUBL", F::kTexto},
    {"{{NRO PUBLICACAO}}", "NROPUBL", F::kTexto},
    {"{{VEICULO PUBLICAO}}", "NOMPUBL", F::kTexto},
    {"{{DATA ENCERRAMENTO}}", "DTENC", F::kTexto},
    {"{{DATA ENCERRAMENTO EXTENSO}}", "DTENC", F::kDataExtenso},
    {"{{HORA ENCERRAMENTO}}", "HORENC", F::kTexto},
    {"{{HORA ENCERRAMENTO EXTENSO}}", "HORENC", F::kHoraExtenso},
    {"{{OBJETO DA LICITACAO}}", "DISCR", F::kTexto},
    {"{{DETALHAMENTO DO OBJETO}}", "DETALHE", F::kTexto},
    {"{{CRITERIO DE JULGAMENTO}}", "DISCR7", F::kTexto},
    {"{{TIPO DE LANCAMENTO}}", "TIPOLIC", F::kTexto},
    {"{{INDICE DE CORRECAO}}", "DISCR8", F::kTexto},
    {"{{CONDICAO DE PAGAMENTO}}", "DISCR9", F::kTexto},
    {"{{PRAZO DE ENTREGA}}", "DISCR10", F::kTexto},
    {"{{PRAZO DE ENTREGA EXTENSO}}", "DISCR10", F::kPrazoEntregaExtenso},
    {"{{VALIDADE DA PROPOSTA}}", "DISCR11", F::kTexto},
    {"{{REAJUSTE}}", "DISCR12", F::kTexto},
    {"{{DATA ORDEM SERVICO}}", "DTORD", F::kTexto},
    {"{{TEXTO DA ATA}}", "ATA", F::kTexto},
    {"{{DATA HOMOLOGACAO}}", "DTHOM", F::kTexto},
    {"{{DATA HOMOLOGACAO EXTENSO}}", "DTHOM", F::kDataExtenso},
    {"{{DATA ADJUDICACAO}}", "DTADJ", F::kTexto},
    {"{{DATA ADJUDICACAO EXTENSO}}", "DTADJ", F::kDataExtenso},
    {"{{VALOR PREVISTO}}", "VALOR", F::kMoeda},
    {"{{VALOR PREVISTO EXTENSO}}", "VALOR", F::kValorExtenso},
    {"{{VALOR APOS ENCERRAMENTO}}", "VALOR1", F::kMoeda},
    {"{{VALOR APOS ENCERRAMENTO EXTENSO}}", "VALOR1", F::kValorExtenso},
    {"{{REDUCAO_ACRESCIMO}}", "PORCREDUZ", F::kReducao},
    {"{{REDUCAO_ACRESCIMO EXTENSO}}", "PORCREDUZ", F::kReducaoExtenso},
    {"{{DATA ABERTURA}}", "DTENV", F::kTexto},
    {"{{DATA ABERTURA EXTENSO}}", "DTENV", F::kDataExtenso},
    {"{{HORA ABERTURA}}", "HORENV", F::kTexto},
    {"{{HORA ABERTURA EXTENSO}}", "HORENV", F::kHoraExtenso},
    {"{{DATA ABERTURA ENVELOPE}}", "DTENV", F::kTexto},
    {"{{DATA ABERTURA ENVELOPE EXT}}", "DTENV", F::kDataExtenso},
    {"{{HORA ABERTURA ENVELOPE}}", "HORENV", F::kTexto},
    {"{{HORA ABERTURA ENVELOPE EXTENSO}}", "HORENV", F::kHoraExtenso},
    {"{{DATA REALIZACAO}}", "DTREAL", F::kTexto},
    {"{{DATA REALIZACAO EXT}}", "DTREAL", F::kDataExtenso},
    {"{{HORA REALIZACAO}}", "HORREAL", F::kTexto},
    {"{{HORA REALIZACAO EXTENSO}}", "HORREAL", F::kHoraExtenso},
    {"{{LOCAL_REALIZACAO}}", "LOCAL", F::kTexto},
};

constexpr CampoTexto kComissao[] = {
    {"{{CODIGO_COMISSAO}}", "CODCOMISS", F::kTexto},
    {"{{PORTARIA}}", "PORTARIA", F::kTexto},
    {"{{DATA_PORTARIA}}", "DATA", F::kTexto},
    {"{{DATA_PORTARIA_EXT}}", "DATA", F::kDataExtenso},
};

constexpr CampoTexto kSessao[] = {
    {"{{NRO_SESSAO}}", "SESSAO", F::kTexto},
    {"{{DATA_REALIZACAO}}", "DTREAL", F::kTexto},
    {"{{DATA_REALIZACAO_EXTENSO}}", "DTREAL", F::kDataExtenso},
    {"{{HORA_REALIZACAO}}", "HORREAL", F::kTexto},
    {"{{DATA_ENC}}", "DTENC", F::kTexto},
    {"{{DATA_ENC_EXTENSO}}", "DTENC", F::kDataExtenso},
    {"{{HORA_ENC}}", "HORENC", F::kTexto},
    {"{{LOCAL_REALIZACAO_SESSAO}}", "LOCAL", F::kTexto},
    {"{{DETALHAMENTO_MOTIVO}}", "OBS", F::kTexto},
};

// Filled from the DESFOR row of the supplier code in the settings.
constexpr CampoTexto kFornecedor[] = {
    {"{{CODIGO_FORN}}", "CODIF", F::kTexto},
    {"{{CNPJ_FORN}}", "INSMF", F::kTexto},
    {"{{NOME_FORN}}", "NOMEFOR", F::kTexto},
    {"{{ENDERECO_FORN}}", "ENDER", F::kTexto},
    {"{{ENDERECO_NUM_FORN}}", "NUMERO", F::kTexto},
    {"{{COMPLE_FORN}}", "COMPL", F::kTexto},
    {"{{BAIRRO_FORN}}", "BAIRRO", F::kTexto},
    {"{{CEP_FORN}}", "CEP", F::kTexto},
    {"{{CIDADE_FORN}}", "CEPCI", F::kTexto},
    {"{{UF_FORN}}", "UF", F::kTexto},
    {"{{INS_MUNICIPAL_FORN}}", "INSMF", F::kTexto},
    {"{{INS_ESTATUAL_FRON}}", "INEST", F::kTexto},
    {"{{OBS_FRON}}", "OBSER", F::kTexto},
    {"{{BANCO_FORN}}", "BANCO", F::kTexto},
    {"{{AGENCIA_FORN}}", "AGENC", F::kTexto},
    {"{{CONTA_FORN}}", "CONTA", F::kTexto},
    {"{{TELEFONE_FORN}}", "TELEF", F::kTexto},
    {"{{FAX_FORN}}", "FAX", F::kTexto},
    {"{{CONTATO_FORN}}", "CONTATO", F::kTexto},
    {"{{EMAIL_FORN}}", "EMAIL", F::kTexto},
    {"{{SITE_FORN}}", "SITE", F::kTexto},
    {"{{FANTASIA_FORN}}", "NOMFOR_FANT", F::kTexto},
};

constexpr CampoTexto kRepresentante[] = {
    {"{{REPRESENTANTE_FORN_NOME}}", "REPRESENTANTE", F::kTexto},
    {"{{REPRESENTANTE_FORN_CPF}}", "CPF", F::kTexto},
    {"{{REPRESENTANTE_FORN_RG}}", "RG", F::kTexto},
};

// The budget totals: each query's VALOR, in figures and in words.
struct TotalOrcamento {
  // A query that returns a single column named VALOR.
  std::string_view sql;
  // The placeholder that takes the total in figures.
  std::string_view valor;
  // The placeholder that takes the total in words.
  std::string_view extenso;
};
// The fiscal and social-security totals split DESORC by the Funcao code list. Under SQL null
// rules, a row whose Funcao is null falls into neither of them.
constexpr std::array<TotalOrcamento, 4> kTotais = {{
    {R"(SELECT SUM(A.TOTOR) AS "VALOR" FROM RECORC A)", "{{VLR_ORC_RECEITA}}", "{{VLR_ORC_RECEITA_EXTENSO}}"},
    {R"(SELECT SUM(DOTAC) AS "VALOR" FROM DESORC)", "{{VLR_ORC_DESPESA}}", "{{VLR_ORC_DESPESA_EXTENSO}}"},
    {R"(SELECT SUM(DOTAC) AS "VALOR" FROM DESORC Where not Funcao in ('08','09','10','77'))", "{{VLR_ORC_FISCAL}}",
     "{{VLR_ORC_FISCAL_EXTENSO}}"},
    {R"(SELECT SUM(DOTAC) AS "VALOR" FROM DESORC Where Funcao in ('08','09','10','77'))", "{{VLR_ORC_SEGURIDADE}}",
     "{{VLR_ORC_SEGURIDADE_EXTENSO}}"},
}};

// ---------------------------------------------------------------- helpers

using Parametros = std::initializer_list<std::pair<std::string_view, fb::Value>>;

// Closes `ds`, sets its text and parameters and opens it; true with a row.
bool Consulta(TdmEditor& dm, data::Dataset& ds, std::string_view sql, Parametros params = {}) {
  // SetQuery is called before the open, so each call replaces the text and parameters of whatever
  // the dataset held.
  ds.SetQuery(std::string(sql), params);
  // A failed open and an empty result both give false, and callers skip the block in either case.
  return dm.Abre(ds) && !ds.IsEmpty();
}

// The reader holds the dataset by reference and reads its current row at each call. A later query
// on the same dataset changes what the reader returns.
LeitorColuna Linha(const data::Dataset& ds) {
  return [&ds](std::string_view coluna) -> const fb::Value& { return ds.Get(coluna); };
}

// A settings value that must be a whole number. Blank: nullopt, quietly.
// Anything else that is not a number: nullopt, and the user is told once.
std::optional<int64_t> NumeroParametro(MainForm& form, EstadoGestao& estado, std::string_view chave,
                                       std::string_view valor) {
  // A blank value means "not given" and is never reported.
  if (Trim(valor).empty()) return std::nullopt;
  if (const auto n = text::ParseInt64(valor)) return n;
  // The insert succeeds only the first time for a key since ParametrosComprasShow last cleared
  // avisados. For example, an NRO_LICITACAO of "12a" is reported when the parameters are read, and
  // not again when Blocos reads it.
  if (estado.avisados.insert(std::string(chave)).second)
    form.ui().ShowMessage({"Atenção",
                           "O valor de " + std::string(chave) + " em KORV.INI (\"" + std::string(valor) +
                               "\") não é um número. Os dados que dependem dele não foram mesclados.",
                           MsgIcon::kWarning, MsgButtons::kOk, true});
  return std::nullopt;
}

void Substitui(MainForm& form, std::string_view find, std::string_view value) {
  SubstituiTexto(form.bound().cursor(), find, value);
}

// ---------------------------------------------------------------- procurement blocks

struct Mescla {
  // The members alias the form's datasets and cursor and the shared state. What the blocks change
  // there outlives this object.
  MainForm& form;
  EstadoGestao& estado;
  TdmEditor& dm;
  DocCursor& editor;
  // A reference into estado.parametros, so Contrato's changes to NRO_PROCLIC and NRO_SESSAO also
  // change the session used later in Blocos and in later merges, until the parameters are read
  // again.
  ParametrosCompras& p;
  // The context handed to every dispatch. Its price-average flag is set at construction and
  // updated by PrecoMedio.
  secoes::SecaoContexto ctx;

  Mescla(MainForm& f, EstadoGestao& e)
      : form(f),
        estado(e),
        dm(f.dm()),
        editor(f.bound().cursor()),
        p(e.parametros),
        ctx{f.dm(), f.ui(), f.bound().cursor(),
            LicDocContexto{f.estado.ContratoAtual, e.parametros.CHAVE, e.parametros.NRO_LICITACAO},
            f.estado.vLayoutPadraoKORV, e.korvComprasMostraPrecoMedio} {}

  // Built from the current parameters, so a call made after Contrato carries the contract's
  // process number and session.
  ArgumentosSecao Args() const {
    ArgumentosSecao a;
    a.proclic = p.NRO_PROCLIC;
    a.sessao = p.NRO_SESSAO;
    a.licitacao = p.NRO_LICITACAO;
    a.fornecedor = p.NRO_FORNECEDOR;
    return a;
  }

  // DATADOC comes from the cdsEDITOR row that AbreDocumentoGestao opened.
  void Documento() {
    SubstituiCampos(editor, kDocumento, Linha(dm.cdsEDITOR));
    Substitui(form, "{{TITULO_DOC_GERADO}}", Trim(form.estado.ModeloDocumento));
  }

  // A process document takes the whole entity from CADCLI. A contract document takes the
  // institution, CNPJ and address from the contract's company instead, and those placeholders stay
  // when that company is not found.
  void Entidade() {
    data::Dataset& b = dm.cdsBusca;
    const bool cadcli = Consulta(dm, b, kSqlCadcli);
    if (!form.estado.ContratoAtual) {
      if (cadcli) SubstituiCampos(editor, kEntidade, Linha(b));
      return;
    }
    if (cadcli) SubstituiCampos(editor, kEntidadeContrato, Linha(b));
    if (Consulta(dm, b, kSqlEmpresaContrato, {{"CHAVE", p.CHAVE}})) SubstituiCampos(editor, kEmpresaContrato, Linha(b));
  }

  void Contrato() {
    data::Dataset& b = dm.cdsBusca;
    // With no contract row, neither the contract's process sections nor the additive are merged.
    if (!Consulta(dm, b, kSqlContrato, {{"CHAVE", p.CHAVE}})) return;
    SubstituiCampos(editor, kContrato, Linha(b), TradutoresCompras(dm));
    // Kept before the generators run: they may use the same vehicles.
    ArgumentosSecao a = Args();
    a.contrato = TextoColuna(b.Get("CODIGO"));
    a.contrato_codif = TextoColuna(b.Get("CODIF"));
    const std::string proclic = TextoColuna(b.Get("PROCLIC"));
    const fb::Value numlic = b.Get("NUMLIC");
    ExecutaDespacho(DespachoContrato(), ctx, a);

    data::Dataset& aux = dm.cdsAux;
    // A contract with a null NUMLIC has no process to dispatch. NUMLIC here holds the process's
    // NLICITACAO number, as the join in kSqlContrato shows.
    if (!numlic.is_null() &&
        Consulta(dm, aux, kSqlLicitacaoContrato, {{"PROCLIC", proclic}, {"NLICITACAO", numlic.AsInt64()}})) {
      const fb::Value processo = aux.Get("NUMLIC");
      p.NRO_PROCLIC = proclic;
      // "1" is the session used when the last-session query returns nothing.
      p.NRO_SESSAO = "1";
      if (Consulta(dm, aux, kSqlUltimaSessao, {{"NUMLIC", processo}})) p.NRO_SESSAO = TextoColuna(aux.Get("SESSAO"));
      a.proclic = p.NRO_PROCLIC;
      a.sessao = p.NRO_SESSAO;
      ExecutaDespacho(DespachoContratoLicitacao(), ctx, a);
    }
    // The additive is looked up only once a contract row has been found.
    Aditamento();
  }

  void Aditamento() {
    // Both the term and the signing date must be given, or the additive is skipped without any
    // warning.
    if (Trim(p.ADT_TERMO).empty() || Trim(p.ADT_DTLAN).empty()) return;
    const Result<text::Date> data = text::ParseDate(p.ADT_DTLAN);
    if (!data.ok()) {
      // An unparsable date is reported once under the key ADT_DTLAN and the additive is skipped.
      if (estado.avisados.insert("ADT_DTLAN").second)
        form.ui().ShowMessage({"Atenção",
                               "O valor de ADT_DTLAN em KORV.INI (\"" + p.ADT_DTLAN +
                                   "\") não é uma data. Os dados do aditamento não foram mesclados.",
                               MsgIcon::kWarning, MsgButtons::kOk, true});
      return;
    }
    // Converted so that DTLAN binds as a date parameter rather than as text.
    const fb::Date dtlan{data.value().year, data.value().month, data.value().day};
    data::Dataset& b = dm.cdsBusca;
    if (Consulta(dm, b, kSqlAditamento, {{"CHAVE", p.CHAVE}, {"TERMO", p.ADT_TERMO}, {"DTLAN", dtlan}}))
      SubstituiCampos(editor, kAditamento, Linha(b));
  }

  // A missing parameter row gives "", which MostraPrecoMedio treats as false. The result goes into
  // both the shared state and the context, so this run's sections and later runs see the same
  // flag.
  void PrecoMedio(const data::Dataset& processo) {
    data::Dataset& aux = dm.cdsAux;
    const std::string valor = Consulta(dm, aux, kSqlPrecoMedio) ? TextoColuna(aux.Get("LIC_LANCE_PRCMEDIO")) : "";
    const bool mostra = MostraPrecoMedio(valor, TextoColuna(processo.Get("DISCR7")));
    aux.Close();
    estado.korvComprasMostraPrecoMedio = mostra;
    ctx.mostra_preco_medio = mostra;
  }

  // Order matters here. The price-average flag is set before any section runs, the solicitation
  // sections run before the row is re-read, and the field table, summaries and process sections
  // follow, with the commission last. A missing process row skips all of it, the commission
  // included.
  void Processo(int64_t numlic) {
    data::Dataset& b = dm.cdsBusca;
    if (!Consulta(dm, b, kSqlProcesso, {{"NUMLIC", numlic}})) return;
    PrecoMedio(b);
    ArgumentosSecao a = Args();
    ExecutaDespacho(DespachoProcessoSolicitacoes(), ctx, a);
    // The text sections above may have used the vehicle: read the row again.
    if (!Consulta(dm, b, kSqlProcesso, {{"NUMLIC", numlic}})) return;
    SubstituiCampos(editor, kProcesso, Linha(b), TradutoresCompras(dm));
    ExecutaDespacho(DespachoProcessoResumos(), ctx, a);
    ExecutaDespacho(DespachoProcesso(), ctx, a);

    if (Consulta(dm, b, kSqlComissao, {{"NUMLIC", numlic}})) {
      SubstituiCampos(editor, kComissao, Linha(b));
      const fb::Value codigo = b.Get("CODCOMISS");
      // A null commission code is passed to the sections as 0.
      a.comissao = codigo.is_null() ? 0 : codigo.AsInt64();
      ExecutaDespacho(DespachoComissao(), ctx, a);
    }
  }

  void Sessao(int64_t numlic, int64_t sessao) {
    data::Dataset& b = dm.cdsBusca;
    if (Consulta(dm, b, kSqlSessao, {{"NUMLIC", numlic}, {"SESSAO", sessao}})) SubstituiCampos(editor, kSessao, Linha(b));
  }

  // The supplier sections run first. The row is then queried again because they may have reused
  // cdsDesFor.
  void Fornecedor(int64_t codif) {
    data::Dataset& f = dm.cdsDesFor;
    if (!Consulta(dm, f, kSqlFornecedor, {{"CODIF", codif}})) return;
    ExecutaDespacho(DespachoFornecedor(), ctx, Args());
    if (!Consulta(dm, f, kSqlFornecedor, {{"CODIF", codif}})) return;
    SubstituiCampos(editor, kFornecedor, Linha(f));
  }

  // Without a session number, the representative is looked up across every session of the process
  // for that supplier.
  void Representante(int64_t numlic, std::optional<int64_t> sessao, int64_t codif) {
    data::Dataset& f = dm.cdsDesFor;
    const bool achou =
        sessao ? Consulta(dm, f, kSqlRepresentanteSessao, {{"NUMLIC", numlic}, {"SESSAO", *sessao}, {"CODIF", codif}})
               : Consulta(dm, f, kSqlRepresentante, {{"NUMLIC", numlic}, {"CODIF", codif}});
    if (achou) SubstituiCampos(editor, kRepresentante, Linha(f));
  }

  // Each settings key is parsed here, so a key that is not a number only skips the blocks that
  // depend on it.
  void Blocos() {
    Documento();
    Entidade();
    if (form.estado.ContratoAtual) Contrato();
    const auto licitacao = NumeroParametro(form, estado, "NRO_LICITACAO", p.NRO_LICITACAO);
    if (licitacao) Processo(*licitacao);
    // Read after Contrato, which may have replaced NRO_SESSAO with the contract process's last
    // session.
    const bool sessao_informada = !Trim(p.NRO_SESSAO).empty();
    const auto sessao = NumeroParametro(form, estado, "NRO_SESSAO", p.NRO_SESSAO);
    // A session needs both a process number and a session number.
    if (licitacao && sessao) Sessao(*licitacao, *sessao);
    const auto fornecedor = NumeroParametro(form, estado, "NRO_FORNECEDOR", p.NRO_FORNECEDOR);
    if (fornecedor) Fornecedor(*fornecedor);
    // A session that is given but is not a number leaves the representative
    // out rather than looking it up across every session.
    if (licitacao && fornecedor && (sessao || !sessao_informada)) Representante(*licitacao, sessao, *fornecedor);
  }
};

// Opens the management document of `chave` for editing; an "INSERIR TEXTO"
// row gets its template and is saved. False when there is nothing to merge
// (no row, or a row not typed).
bool AbreDocumentoGestao(MainForm& form, const std::string& chave) {
  TdmEditor& dm = form.dm();
  DocumentoAtual& e = form.estado;
  // Prepares the editor query before its parameters are bound.
  form.PreparaConsultaEditor();
  dm.cdsEDITOR.SetParam("NUMERO", ParaInteiro(e.NumeroAtual));
  dm.cdsEDITOR.SetParam("TIPO", ParaInteiro(e.TipoAtual));
  dm.cdsEDITOR.SetParam("CHAVE", chave);
  // True only when the open succeeds and the query returns a row.
  const bool existe = dm.Abre(dm.cdsEDITOR) && !dm.cdsEDITOR.IsEmpty();
  // Refreshed even without a row, so the bound editor always shows the query's current result.
  form.bound().Refresh();
  if (!existe) return false;
  form.EditaDocumento();
  const fb::Value& digitado = dm.cdsEDITOR.Get("DIGITADO");
  // Only a row with DIGITADO equal to 1 is merged. A null or any other value stops the merge after
  // the document has already been opened for editing.
  if (digitado.is_null() || ParaInteiro(digitado.AsString()) != 1) return false;
  // The kInserirTexto marker means the row has no text of its own yet, so it gets the template of
  // the current type.
  if (dm.cdsEDITOR.Get("RTF").AsString() == kInserirTexto) {
    form.AplicaModelo(e.TipoAtual);
    // A failed save keeps the template in the row; the merge goes on.
    (void)form.rvActionSave1Execute();
  }
  form.window().FocusEditor();
  return true;
}

}  // namespace

// After trimming, "S" always shows the average and any value other than "N", "" included, never
// does. With "N", only the four listed criteria show it; for example " N " with DISCR7 "Maior
// Desconto" gives true, and "N" with any other criterion gives false.
bool MostraPrecoMedio(std::string_view lic_lance_prcmedio, std::string_view discr7) {
  const std::string valor = Trim(lic_lance_prcmedio);
  if (valor == "S") return true;
  if (valor != "N") return false;
  const std::string criterio = Trim(discr7);
  return criterio == "Menor Acrescimo" || criterio == "Menor Acrescimo Global" || criterio == "Maior Desconto" ||
         criterio == "Maior Desconto Global";
}

// INVISIVEL is compared after trimming, so " S " also counts.
bool ParametrosCompras::Invisivel() const { return Trim(INVISIVEL) == "S"; }

ParametrosCompras LeParametrosCompras(const SettingsLocation& where) {
  const IniFile ini(KorvIniPath(where));
  ParametrosCompras p;
  p.NRO_SESSAO = ini.ReadString(kSecaoCompras, "NRO_SESSAO");
  p.NRO_FORNECEDOR = ini.ReadString(kSecaoCompras, "NRO_FORNECEDOR");
  p.NRO_LICITACAO = ini.ReadString(kSecaoCompras, "NRO_LICITACAO");
  p.NRO_PROCLIC = ini.ReadString(kSecaoCompras, "NRO_PROCLIC");
  p.CHAVE = ini.ReadString(kSecaoCompras, "CHAVE");
  // INVISIVEL defaults to "N" when the key is absent.
  p.INVISIVEL = ini.ReadString(kSecaoCompras, "INVISIVEL", "N");
  p.ADT_TERMO = ini.ReadString(kSecaoCompras, "ADT_TERMO");
  p.ADT_DTLAN = ini.ReadString(kSecaoCompras, "ADT_DTLAN");
  return p;
}

// Setting lido lets the invisivel branch answer, and clearing avisados lets each read warn again
// about bad values.
void ParametrosComprasShow(MainForm& form, EstadoGestao& estado) {
  estado.parametros = LeParametrosCompras(form.where());
  estado.lido = true;
  estado.avisados.clear();
  form.estado.ChaveAtual = estado.parametros.CHAVE;
  // A process key that is not a number is reported here, once; the document
  // is then found by its number, type and key alone and the process blocks
  // are left out.
  const std::string& licitacao = estado.parametros.NRO_LICITACAO;
  // A process key that is not a number leaves LicitacaoAtual blank.
  form.estado.LicitacaoAtual = NumeroParametro(form, estado, "NRO_LICITACAO", licitacao) ? licitacao : "";
  form.estado.vLayoutPadraoKORV = false;
}

void MesclaCompras(MainForm& form, EstadoGestao& estado) {
  DocumentoAtual& e = form.estado;
  // Stops when there is no typed document row for the settings' key.
  if (!AbreDocumentoGestao(form, estado.parametros.CHAVE)) return;
  // A template typed in capitals would turn every value into them.
  DocCursor& editor = form.bound().cursor();
  // Only the caps of the style at the caret is cleared, before any value is written.
  ClearAllCaps(editor.styles(), editor.TextStyleAt(editor.caret()));
  const std::string numero = Trim(e.NumeroAtual);
  // A blank or "0" document number stops the merge after the document is opened, with the panels
  // left as they were.
  if (numero.empty() || numero == "0") return;
  EditorWindow& w = form.window();
  w.SetPanelVisible(WindowPanel::kFieldInsert, false);
  w.SetPanelVisible(WindowPanel::kDataTree, false);
  Mescla m(form, estado);
  m.Blocos();
  // Marks the bound document as changed once every block has run.
  form.bound().Changed();
}

void MesclaOrcamento(MainForm& form) {
  DocumentoAtual& e = form.estado;
  EditorWindow& w = form.window();
  // With no document number the editor stays in field-insertion mode with both panels shown, and
  // nothing is merged.
  if (Trim(e.NumeroAtual).empty()) {
    w.SetPanelVisible(WindowPanel::kFieldInsert, true);
    w.SetPanelVisible(WindowPanel::kDataTree, true);
    return;
  }
  w.SetPanelVisible(WindowPanel::kFieldInsert, false);
  w.SetPanelVisible(WindowPanel::kDataTree, false);
  if (!AbreDocumentoGestao(form, e.ChaveAtual)) return;
  TdmEditor& dm = form.dm();
  DocCursor& editor = form.bound().cursor();
  if (Consulta(dm, dm.cdsBusca, kSqlCadcli)) SubstituiCampos(editor, kEntidade, Linha(dm.cdsBusca));
  for (const TotalOrcamento& t : kTotais) {
    // One query object is reused for every total, with its SQL replaced each time.
    DirectQuery& q = dm.qrAux;
    q.SetSql(std::string(t.sql));
    q.Open();
    // An empty result and a null sum both end up as 0.
    const fb::Value v = q.Eof() ? fb::Value() : q.Field("VALOR");
    q.Close();
    // Rounded to two places before formatting, so the figures and the words show the same amount;
    // for example, 1234.567 becomes 1234.57 in both.
    const double valor = text::Arredonda(v.is_null() ? 0.0 : v.AsDouble(), 2);
    text::TEvExtenso ev;
    ev.SetValue(valor);
    SubstituiTexto(editor, t.valor, text::FormatNumber(text::kMascaraMoedaComSinal, valor));
    SubstituiTexto(editor, t.extenso, ev.Text());
  }
  budget::BudgetTableLayout layout;
  layout.layout_padrao = e.vLayoutPadraoKORV;
  // Table expansion runs after the totals, using the layout flag from the document state.
  budget::ExpandeTabelasOrcamento(editor, dm, layout);
  form.bound().Changed();
}

// The procurement branches capture the same shared_ptr, so the parameters read by one are the ones
// the other merges. The budget branch does not use the state.
RamosGestao RamosGestaoCom(std::shared_ptr<EstadoGestao> estado) {
  RamosGestao r;
  r.parametros_compras = [estado](MainForm& f) { ParametrosComprasShow(f, *estado); };
  r.ramo_compras = [estado](MainForm& f) { MesclaCompras(f, *estado); };
  r.ramo_orcamento = [](MainForm& f) { MesclaOrcamento(f); };
  r.invisivel = [estado](MainForm& f) {
    // Hides the editor only in procurement mode, once the parameters have been read and INVISIVEL
    // is "S".
    return f.modo() == kModoCompras && estado->lido && estado->parametros.Invisivel();
  };
  return r;
}

// Each editor gets its own fresh state, so no settings or warnings carry over between editors.
RamosGestao RamosGestaoEditor(MainForm&) { return RamosGestaoCom(std::make_shared<EstadoGestao>()); }

}  // namespace tav
