// Document storage: where each system keeps the document's row, opening it,
// giving it the type's template, and the save action.
#include <charconv>
#include <filesystem>

#include "common/ci_string.h"
#include "data/ini_file.h"
#include "data/module/document_key.h"
#include "data/module/editor_sql.h"
#include "editor/editor_form.h"
#include "editor/recovery.h"
#include "text/extenso.h"
#include "text/numbers.h"

namespace tav {
namespace {

constexpr std::string_view kSqlModeloSecretaria =
    "SELECT * FROM WQ_RTF WHERE COD_EMP_RTF = :EMPRESA AND TIPO_RTF = :TIPO AND ANO_RTF = '9999' AND "
    "NUMERO_RTF = 0";
constexpr std::string_view kSqlModeloCompras =
    "SELECT * FROM DOCUMENTOS_RTF WHERE NUMERO = 0 AND CHAVE = '000000/00' AND TIPO = :TIPO";
constexpr std::string_view kSqlModeloOrcamento =
    "SELECT * FROM DOCUMENTOS_RTF WHERE NUMERO = 0 AND CHAVE = :CHAVE AND TIPO = :TIPO";
constexpr std::string_view kSqlEditorNumlic =
    "SELECT * FROM DOCUMENTOS_RTF WHERE NUMERO =:NUMERO AND TIPO =:TIPO AND CHAVE =:CHAVE AND NUMLIC = :NUMLIC";

bool Editando(const data::Dataset& ds) {
  return ds.Active() && (ds.State() == data::DatasetState::kEdit || ds.State() == data::DatasetState::kInsert);
}

}  // namespace

std::string MensagemMenproAusente(std::string_view caminho) {
  return "O Arquivo \"MENPRO.RVF\" referente a \"Mensagem e Projeto\" de Orçamento,\rnão foi Encontrado!\r\r"
         "Obs: Caminho -> \"" +
         std::string(caminho) + "MENPRO.RVF\" " + "\r" + "\r" +
         "Faça uma Atualização do Modulo \"Definição das Tabelas\"!";
}

int ParaInteiro(std::string_view text) {
  if (const auto value = text::ParseInt32(text)) return *value;
  throw text::ConversionError("'" + std::string(text) + "' is not a valid integer value");
}

EditorForm::EditorForm(TdmEditor& dm, EditorWindow& window, Ui& ui, const HostSession& session, std::string modo,
                       SettingsLocation where)
    : dm_(dm), window_(window), ui_(ui), session_(session), modo_(std::move(modo)), where_(std::move(where)),
      editor_(window) {}

bool EditorForm::Gestao() const { return modo_ == kModoCompras || modo_ == kModoOrcamento || modo_ == kModoContas; }

data::Dataset& EditorForm::DatasetDocumento() { return Gestao() ? dm_.cdsEDITOR : dm_.cdsRTF; }

std::string EditorForm::LeSis(std::string_view key) const {
  return IniFile(SisIniPath(where_)).ReadString("SIS", key);
}

void EditorForm::EditaDocumento() {
  data::Dataset& ds = DatasetDocumento();
  if (ds.Active() && !ds.IsEmpty() && ds.State() == data::DatasetState::kBrowse) ds.Edit();
}

void EditorForm::PreparaConsultaEditor() {
  data::Dataset& ds = dm_.cdsEDITOR;
  ds.Close();  // closed even when the process number is not a number
  // The process number is bound, never pasted into the query.
  if (modo_ == kModoCompras && !estado.ContratoAtual && !Trim(estado.LicitacaoAtual).empty())
    ds.SetQuery(std::string(kSqlEditorNumlic), {{"NUMLIC", ParaInteiro(estado.LicitacaoAtual)}});
  else
    ds.SetQuery(std::string(kSqlEDITOR));
}

void EditorForm::AbreDocumento(const std::string& tipo) {
  if (modo_ == kModoCompras || modo_ == kModoOrcamento || modo_ == kModoContas) {
    if (modo_ == kModoCompras) {
      if (!dm_.AbreMRTF(ParaInteiro(tipo))) return;
      estado.ModeloDocumento = estado.TituloDocumento = dm_.cdsMRTF.Get("TITULO").AsString();
    } else {
      estado.ModeloDocumento = estado.TituloDocumento = session_.SessaoTexto;
    }
    window_.SetTemplateLabel(estado.TituloDocumento);
    PreparaConsultaEditor();
    dm_.cdsEDITOR.SetParam("NUMERO", ParaInteiro(estado.NumeroAtual));
    dm_.cdsEDITOR.SetParam("TIPO", ParaInteiro(estado.TipoAtual));
    dm_.cdsEDITOR.SetParam("CHAVE", estado.ChaveAtual);
    dm_.Abre(dm_.cdsEDITOR);
    if (editor_.dataset() == &dm_.cdsEDITOR) editor_.Refresh();
    return;
  }
  if (tipo == "xxx") {
    dm_.Abre(dm_.cdsPar);
    return;
  }
  if (!dm_.AbrePar(ParaInteiro(estado.EmpresaAtual), ParaInteiro(tipo))) return;
  estado.ModeloDocumento = dm_.cdsPar.Get("DOCMODELO").AsString();
  estado.SiglaDocumento = dm_.cdsPar.Get("SIGLA").AsString();
  estado.TituloDocumento = dm_.cdsPar.Get("TITULO").AsString();
  estado.PastaModelos = LeSis("Documentos_Modelo");
  estado.PastaArquivos = LeSis("Documentos_Arquivo");
  DocumentKey key;
  key.EMPRESA = ParaInteiro(estado.EmpresaAtual);
  key.TIPO = ParaInteiro(estado.TipoAtual);
  key.EXERCICIO = estado.ExercicioAtual;
  key.NUMERO = ParaInteiro(estado.NumeroAtual);
  dm_.AbreRTF(key);
  if (editor_.dataset() == &dm_.cdsRTF) editor_.Refresh();
}

void EditorForm::AplicaModelo(const std::string& tipo) {
  if (Secretaria()) {
    data::Dataset& modelo = dm_.cdsRTF_Modelo;
    modelo.SetQuery(std::string(kSqlModeloSecretaria),
                    {{"EMPRESA", ParaInteiro(estado.EmpresaAtual)}, {"TIPO", ParaInteiro(tipo)}});
    dm_.Abre(modelo);
    if (!modelo.IsEmpty() && Editando(dm_.cdsRTF)) {
      dm_.cdsRTF.FieldByName("TEXTO_RTF").Set(modelo.Get("TEXTO_RTF"));
      if (editor_.dataset() == &dm_.cdsRTF) editor_.Refresh();
    }
    return;
  }
  data::Dataset& aux = dm_.cdsAux;
  if (modo_ == kModoCompras) {
    aux.SetQuery(std::string(kSqlModeloCompras), {{"TIPO", ParaInteiro(tipo)}});
    dm_.Abre(aux);
    if (!aux.IsEmpty() && Editando(dm_.cdsEDITOR)) {
      dm_.cdsEDITOR.FieldByName("RTF").Set(aux.Get("RTF"));
      estado.vLayoutPadraoKORV = Trim(aux.Get("DIGITADO").AsString()) == "0";
      if (editor_.dataset() == &dm_.cdsEDITOR) editor_.Refresh();
    }
    return;
  }
  aux.SetQuery(std::string(kSqlModeloOrcamento), {{"CHAVE", estado.ChaveAtual}, {"TIPO", ParaInteiro(tipo)}});
  dm_.Abre(aux);
  if (aux.IsEmpty()) return;
  const std::filesystem::path menpro = FindFileIgnoreCase(CaminhoKorv(where_, "TD"), "MENPRO.rvf");
  if (std::filesystem::exists(menpro)) {
    const Status loaded = editor_.LoadFile(menpro);
    if (!loaded.ok()) throw std::runtime_error(loaded.message());
    window_.FocusEditor();
    editor_.editor().InsertText(".");
    editor_.Changed();
  } else {
    const Result<std::string> d = CaminhoSis(where_, "D");
    ui_.ShowMessage({"Atenção", MensagemMenproAusente(d.ok() ? d.value() : std::string()), MsgIcon::kInformation,
                     MsgButtons::kOk, true});
  }
}

bool EditorForm::rvActionSave1Execute() {
  data::Dataset& ds = DatasetDocumento();
  fb::Connection& conexao = dm_.ConexaoAtual();
  bool ok = true;
  ultima_falha_.clear();
  try {
    if (Editando(ds)) {
      editor_.WriteBack();
      ds.Post();
    }
    if (ds.Active() && ds.UpdatesPending()) {
      const int recusadas = ds.ApplyUpdates(-1);
      if (recusadas > 0) {
        ok = false;
        ultima_falha_ = "O banco de dados recusou a gravação do documento.";
      }
    }
    if (conexao.connected() && conexao.InTransaction()) conexao.Commit();
  } catch (const std::exception& e) {
    ok = false;
    ultima_falha_ = e.what();
    try {
      if (conexao.connected() && conexao.InTransaction()) conexao.Rollback();
    } catch (const std::exception&) {
      // The connection is gone; the changes stay pending in the dataset.
    }
  }
  try {
    EditaDocumento();
  } catch (const std::exception&) {
    // Still editing after a failed post.
  }
  salvamento_falhou_ = !ok;
  // The database has the text now: a copy kept after an earlier failure
  // would only offer old work back.
  if (ok) RemoveCopiasRecuperacao(*this);
  return ok;
}

}  // namespace tav
