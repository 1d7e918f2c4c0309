/*
 * Fills the placeholders of a secretariat document. MesclaSecretaria opens the cdsRTF row of the
 * current key and, when it exists, calls MesclaDocumento. MesclaDocumento puts the row in edit
 * state and gives an "INSERIR TEXTO" row its template. It then loads a take-over .rvf file and
 * reads the WQ_DOC and WQ_CLI values into ContextoMerge. Last, it replaces each "{{...}}" tag, the
 * authors and the contact fields.
 */
#include "merge/secretariat_merge.h"

#include <cstdio>
#include <stdexcept>

#include "data/module/document_key.h"
#include "editor/file_names.h"
#include "merge/field_catalogue.h"
#include "doc/placeholders.h"
#include "text/extenso.h"
#include "text/text_helpers.h"
#include "data/fb/display_text.h"

namespace tav {
namespace {

// One entity row per company and year; its values are copied only when the row exists.
constexpr std::string_view kSqlCli = "select * from WQ_CLI WHERE COD_EMP_CLI = :EMPRESA AND EXERCICIO = :EXERCICIO";

constexpr std::string_view kSqlContato =
    "SELECT GR_CONTRIBUINTES.*, GR_CIDADE.NOME_CID, GR_BAIRRO.NOME_BAI, ABRE_TIP_CEP, NOME_LOG FROM "
    "GR_CONTRIBUINTES LEFT JOIN GR_CIDADE ON GR_CIDADE.COD_CID = GR_CONTRIBUINTES.COD_CID_CNT LEFT JOIN GR_BAIRRO "
    "ON GR_BAIRRO.COD_EMP_BAI = GR_CONTRIBUINTES.COD_EMP_CNT AND GR_BAIRRO.COD_BAI = GR_CONTRIBUINTES.COD_BAI_CNT "
    "LEFT JOIN GR_LOGRA ON GR_LOGRA.COD_EMP_LOG = GR_CONTRIBUINTES.COD_EMP_CNT AND GR_LOGRA.COD_LOG = "
    "GR_CONTRIBUINTES.COD_LOG_CNT LEFT JOIN CEP_TIPOLOGIA ON COD_TIP_CEP = COD_TPL_LOG where "
    "GR_CONTRIBUINTES.COD_CNT = :CODIGO";

// Paired by index: CarregaDadosContato copies column i into ctx.contato[i], and MesclaDocumento
// puts that value in place of PlaceholdersContato()[i]. Index 1 (NOME_CNT) is what nome_contato
// returns.
constexpr std::array<std::string_view, 25> kColunasContato = {
    "COD_CNT",   "NOME_CNT",   "FISICA_CNT",    "TERMO_CNT",  "CNPJ_CNT", "RG_CNT",       "DTNASC_CNT",
    "SEXO_CNT",  "NACIONALIDADE_CNT", "ESTADOCIVIL_CNT", "FUNCI_CNT", "CARGO_CNT", "FONE_CNT", "FAX_CNT",
    "EMAIL_CNT", "COD_GAG_CNT", "ABRE_TIP_CEP", "NOME_LOG",  "NUMERO_CNT", "COMPLE_CNT", "NOME_BAI",
    "CEP_CNT",   "NOME_CID",   "UF_CNT",        "OBS_CNT"};

// A column as the secretariat documents show it: dates day/month/year,
// timestamps always with their time, decimal comma.
std::string Texto(const fb::Value& v) { return fb::DisplayText(v, fb::kSecretariatDisplay); }

// Each replacement goes through the bound editor's cursor and searches from the top.
void Substitui(MainForm& form, std::string_view find, std::string_view value) {
  SubstituiTexto(form.bound().cursor(), find, value);
}

}  // namespace

void CarregaDadosDocumento(MainForm& form, ContextoMerge& ctx, const std::string& empresa,
                           const std::string& numero, const std::string& tipo, const std::string& exercicio) {
  TdmEditor& dm = form.dm();
  DocumentKey key;
  key.EMPRESA = ParaInteiro(empresa);
  key.TIPO = ParaInteiro(tipo);
  key.EXERCICIO = exercicio;
  key.NUMERO = ParaInteiro(numero);
  DocumentoAtual& e = form.estado;
  // With no WQ_DOC row, ctx and the current state keep the values of the previous document.
  if (dm.AbreDados(key)) {
    data::Dataset& d = dm.cdsDados;
    e.NumeroAtual = Texto(d.Get("NUMERO_DOC"));
    e.TipoAtual = Texto(d.Get("TIPO_DOC"));
    e.ExercicioAtual = Texto(d.Get("ANO_DOC"));
    // {{NUMERO}} gets this value through text::ZerosEsquerda(5, ...); {{NUMERO(SEM ZEROS)}} gets
    // it unchanged.
    ctx.numero_sem_zeros = e.NumeroAtual;
    const fb::Value& data = d.Get("DATA_DOC");
    // A document without a date gets no date (not the platform's zero day).
    ctx.data_documento = data.is_null() ? std::string() : Texto(data);
    ctx.data_extenso = ctx.data_documento.empty() ? std::string() : text::DataExtenso(ctx.data_documento);
    ctx.observacao = Texto(d.Get("OBS_DOC"));
    ctx.ementa = Texto(d.Get("EMENTA_DOC"));
    ctx.livro = Texto(d.Get("LIVRO_DOC"));
    ctx.folha = Texto(d.Get("FOLHA_DOC"));
    ctx.prefeito = Texto(d.Get("PREFE_DOC"));
    ctx.codigo_contato = Texto(d.Get("CODIGO_CONTATO_DOC"));
    ctx.responsavel = Texto(d.Get("RESPONSAVEL_DOC"));
    // A null index becomes 0, the value AbreAutores later receives.
    ctx.indice_doc = static_cast<int>(d.Get("INDICE_DOC").is_null() ? 0 : d.Get("INDICE_DOC").AsInt64());
  }
  DirectQuery& q = dm.qrAux;
  q.SetSql(std::string(kSqlCli));
  // e.ExercicioAtual was just overwritten from ANO_DOC when a document row existed, so the
  // entity's year follows the row, not the exercicio argument.
  q.SetParam("EMPRESA", ParaInteiro(e.EmpresaAtual));
  q.SetParam("EXERCICIO", e.ExercicioAtual);
  q.Open();
  if (!q.Eof()) {
    // The document's own PREFE_DOC wins; the entity's PREFEITO is used only when it is empty.
    if (ctx.prefeito.empty()) ctx.prefeito = Texto(q.Field("PREFEITO"));
    ctx.vice_prefeito = Texto(q.Field("VPREFEITO"));
    ctx.presidente = Texto(q.Field("PRESIDENTE"));
    ctx.vice_presidente = Texto(q.Field("VPRESIDENTE"));
    ctx.comarca = Texto(q.Field("COMARCA"));
    ctx.cidade = Texto(q.Field("CIDADE"));
    ctx.estado = Texto(q.Field("ESTADO"));
    ctx.paco = Texto(q.Field("PACO"));
  }
  q.Close();
}

void CarregaDadosContato(MainForm& form, ContextoMerge& ctx, const std::string& codigo) {
  DirectQuery& q = form.dm().qrAux;
  q.SetSql(std::string(kSqlContato));
  q.SetParam("CODIGO", codigo);
  q.Open();
  // With no contact row every entry is cleared, so a previous contact's values do not linger.
  for (size_t i = 0; i < ctx.contato.size(); ++i) ctx.contato[i] = q.Eof() ? std::string() : Texto(q.Field(kColunasContato[i]));
  q.Close();
}

void TomaArquivoRvf(MainForm& form) {
  const DocumentoAtual& e = form.estado;
  // An ExercicioAtual that ComponenteSeguro rejects stops the merge with its message, before any
  // path is built.
  if (Status s = ComponenteSeguro("o exercício", e.ExercicioAtual); !s.ok()) throw std::runtime_error(s.message());
  const Result<std::filesystem::path> arquivo =
      ArquivoDoDocumento(JuntaPasta(e.PastaArquivos, e.ExercicioAtual + "/"), e.SiglaDocumento, e.NumeroAtual, ".rvf");
  if (!arquivo.ok()) throw std::runtime_error(arquivo.message());
  // Without a take-over file the stored text stays as it is.
  if (!std::filesystem::exists(arquivo.value())) return;
  const Status loaded = form.bound().LoadFile(arquivo.value());
  if (!loaded.ok()) throw std::runtime_error(loaded.message());
  // Removed only after a successful load, so a file that failed to load stays on disk.
  std::filesystem::remove(arquivo.value());
}

void MesclaDocumento(MainForm& form, ContextoMerge& ctx, const OpcoesMescla& opcoes) {
  TdmEditor& dm = form.dm();
  DocumentoAtual& e = form.estado;
  form.EditaDocumento();
  if (dm.cdsRTF.Get("TEXTO_RTF").AsString() == kInserirTexto) {
    form.AplicaModelo(e.TipoAtual);
    // A failed save keeps the template in the row; the merge goes on.
    (void)form.rvActionSave1Execute();
  }
  // Runs after the template step, so a take-over file replaces any template text.
  TomaArquivoRvf(form);
  form.window().FocusEditor();
  CarregaDadosDocumento(form, ctx, e.EmpresaAtual, e.NumeroAtual, e.TipoAtual, e.ExercicioAtual);
  // Normalised before the replacements, so "[[...]]" tags also match the "{{...}}" searches below.
  NormalizeBrackets(form.bound().cursor());

  Substitui(form, "{{PREFEITO}}", ctx.prefeito);
  Substitui(form, "{{VICE PREFEITO}}", ctx.vice_prefeito);
  Substitui(form, "{{PRESIDENTE CAMARA}}", ctx.presidente);
  Substitui(form, "{{VICE PRESIDENTE CAMARA}}", ctx.vice_presidente);
  // Both {{PREFEITURA MUNICIPAL}} and {{MUNICIPIO}} take the CIDADE column.
  Substitui(form, "{{PREFEITURA MUNICIPAL}}", ctx.cidade);
  Substitui(form, "{{COMARCA}}", ctx.comarca);
  Substitui(form, "{{MUNICIPIO}}", ctx.cidade);
  Substitui(form, "{{DESCRICAO DO ESTADO}}", ctx.estado);
  // No value was ever given to it: the placeholder goes away.
  Substitui(form, "{{DATA EXTENSO}}", "");
  Substitui(form, "{{PAÇO}}", ctx.paco);
  Substitui(form, "{{EXERCICIO}}", e.ExercicioAtual);
  Substitui(form, "{{NUMERO}}", text::ZerosEsquerda(5, ctx.numero_sem_zeros));
  if (opcoes.numero_sem_zeros) Substitui(form, "{{NUMERO(SEM ZEROS)}}", ctx.numero_sem_zeros);
  Substitui(form, "{{DATA DOCUMENTO}}", ctx.data_documento);
  Substitui(form, "{{DATA DOCUMENTO EXTENSO}}", ctx.data_extenso);
  Substitui(form, "{{OBSERVACAO}}", ctx.observacao);
  Substitui(form, "{{EMENTA / PARAGRAFO}}", ctx.ementa);
  Substitui(form, "{{LIVRO}}", ctx.livro);
  Substitui(form, "{{FOLHA}}", ctx.folha);
  Substitui(form, "{{RESPONSAVEL}}", ctx.responsavel);

  // When AbreAutores returns false, both author tags stay in the text.
  if (dm.AbreAutores(ctx.indice_doc)) {
    std::string autores, cargos;
    data::Dataset& a = dm.cdsAutores;
    for (a.First(); !a.Eof(); a.Next()) {
      const std::string nome = Texto(a.Get("NOME"));
      // Every line ends in CRLF. For example, rows with NOME A and B and TIPO T give "A\r\nB\r\n"
      // and "T: A\r\nT: B\r\n", trailing break included.
      autores += nome + "\r\n";
      cargos += Texto(a.Get("TIPO")) + ": " + nome + "\r\n";
    }
    Substitui(form, "{{AUTORES}}", autores);
    Substitui(form, "{{AUTORES E CARGOS}}", cargos);
  }

  // With no contact code the contact tags stay in the text.
  if (!ctx.codigo_contato.empty()) {
    CarregaDadosContato(form, ctx, ctx.codigo_contato);
    // The callback gets the name before any contact tag is replaced.
    if (opcoes.ao_carregar_contato) opcoes.ao_carregar_contato(ctx.nome_contato());
    const std::vector<std::string>& nomes = PlaceholdersContato();
    for (size_t i = 0; i < nomes.size(); ++i) Substitui(form, nomes[i], ctx.contato[i]);
  }
  // The bound document is marked changed once, after all replacements.
  form.bound().Changed();
}

bool MesclaSecretaria(MainForm& form, ContextoMerge& ctx) {
  const DocumentoAtual& e = form.estado;
  DocumentKey key;
  key.EMPRESA = ParaInteiro(e.EmpresaAtual);
  key.TIPO = ParaInteiro(e.TipoAtual);
  key.EXERCICIO = e.ExercicioAtual;
  key.NUMERO = ParaInteiro(e.NumeroAtual);
  const bool existe = form.dm().AbreRTF(key);
  // Refresh runs even when the row is missing.
  form.bound().Refresh();
  if (!existe) return false;
  // Default options: {{NUMERO(SEM ZEROS)}} is replaced and no contact callback is called.
  MesclaDocumento(form, ctx, {});
  return true;
}

}  // namespace tav
