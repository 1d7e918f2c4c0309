// Document storage: where each system keeps the document's row, opening it,
// giving it the type's template, and the save action.
#include <charconv>
#include <filesystem>

#include "common/ci_string.h"
#include "common/log.h"
#include "data/fb/statement.h"
#include "data/ini_file.h"
#include "data/module/document_key.h"
#include "data/module/editor_sql.h"
#include "editor/main_form.h"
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

constexpr std::string_view kMsgAlteradoPorOutro = "O documento foi alterado por outro usuário depois que você o abriu.";

// Equal texts; a null text reads as an empty one.
bool MesmoTexto(const fb::Value& a, const fb::Value& b) { return a.AsString() == b.AsString(); }

// True when someone else has changed the current row's `coluna` since it
// was read: the row now holds neither the text read then nor the one being
// saved, or it is gone. Reads it with a lock in the connection's
// transaction, so that nobody changes it between this look and the write;
// a row another transaction is writing right now counts as changed.
bool AlteradaPorOutro(fb::Connection& conexao, data::Dataset& ds, std::string_view coluna) {
  if (ds.RecordStatus() != data::UpdateStatus::kModified) return false;
  std::string sql = "SELECT " + std::string(coluna) + " FROM " + ds.UpdateTable() + " WHERE ";
  std::vector<fb::Value> chave;
  for (const data::FieldDef& f : ds.Fields()) {
    if (!f.key) continue;
    if (!chave.empty()) sql += " AND ";
    sql += (f.origin_column.empty() ? f.name : f.origin_column) + " = :K" + std::to_string(chave.size());
    chave.push_back(ds.OldValue(f.name));
  }
  if (chave.empty()) return false;  // the apply says what is missing
  sql += " WITH LOCK";
  fb::Statement q(conexao, sql);
  for (size_t i = 0; i < chave.size(); ++i) q.SetParam("K" + std::to_string(i), chave[i]);
  try {
    q.Open(conexao.active_transaction());
    if (!q.Fetch()) return true;
  } catch (const fb::DbError& e) {
    if (e.IsLockConflict()) return true;
    throw;
  }
  const fb::Value gravado = q[size_t{0}];
  q.Close();
  return !MesmoTexto(gravado, ds.OldValue(coluna)) && !MesmoTexto(gravado, ds.Get(coluna));
}

enum class Gravacao { kGravada, kRecusada, kAlteradaPorOutro };

// Applies the posted row of `ds` and commits, in one transaction with the
// look of AlteradaPorOutro on the text column `coluna`. Throws fb::DbError
// (the caller rolls back).
Gravacao Grava(TdmEditor& dm, data::Dataset& ds, std::string_view coluna) {
  if (!ds.Active() || !ds.UpdatesPending()) {
    fb::Connection& atual = dm.ConexaoAtual();
    if (atual.connected() && atual.InTransaction()) atual.Commit();
    return Gravacao::kGravada;
  }
  fb::Connection& conexao = dm.Conexao();  // attaches again when lost
  conexao.StartTransaction();
  if (!coluna.empty() && ds.FieldIndex(coluna) >= 0 && AlteradaPorOutro(conexao, ds, coluna)) {
    conexao.Rollback();
    return Gravacao::kAlteradaPorOutro;
  }
  const int recusadas = ds.ApplyUpdates(-1);
  conexao.Commit();
  return recusadas > 0 ? Gravacao::kRecusada : Gravacao::kGravada;
}

void Desfaz(fb::Connection& conexao) {
  if (conexao.connected() && conexao.InTransaction()) conexao.Rollback();
}

// The clerk's text, which the save did not write over the other one's, is
// kept as a recovery copy.
void GuardaTextoDoConflito(MainForm& form) {
  const Result<std::filesystem::path> copia = GravaCopiaRecuperacao(form);
  if (copia.ok()) {
    form.ui().ShowMessage({"Atenção",
                           std::string(kMsgAlteradoPorOutro) +
                               "\rPara não apagar o texto gravado, o seu não foi gravado no banco de dados."
                               "\rUma cópia do seu texto foi guardada em:\r" +
                               copia.value().string(),
                           MsgIcon::kWarning, MsgButtons::kOk, true});
  } else {
    form.ui().ShowMessage({"Erro",
                           std::string(kMsgAlteradoPorOutro) +
                               "\rO seu texto não foi gravado no banco de dados, nem a sua cópia:\r" + copia.message(),
                           MsgIcon::kError, MsgButtons::kOk, true});
  }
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

MainForm::MainForm(TdmEditor& dm, EditorWindow& window, Ui& ui, const HostSession& session, std::string modo,
                       SettingsLocation where)
    : dm_(dm), window_(window), ui_(ui), session_(session), modo_(std::move(modo)), where_(std::move(where)),
      editor_(window) {}

bool MainForm::Gestao() const { return modo_ == kModoCompras || modo_ == kModoOrcamento || modo_ == kModoContas; }

data::Dataset& MainForm::DatasetDocumento() { return Gestao() ? dm_.cdsEDITOR : dm_.cdsRTF; }

std::string MainForm::LeSis(std::string_view key) const {
  return IniFile(SisIniPath(where_)).ReadString("SIS", key);
}

void MainForm::EditaDocumento() {
  data::Dataset& ds = DatasetDocumento();
  if (ds.Active() && !ds.IsEmpty() && ds.State() == data::DatasetState::kBrowse) ds.Edit();
}

void MainForm::PreparaConsultaEditor() {
  data::Dataset& ds = dm_.cdsEDITOR;
  ds.Close();  // closed even when the process number is not a number
  // The process number is bound, never pasted into the query.
  if (modo_ == kModoCompras && !estado.ContratoAtual && !Trim(estado.LicitacaoAtual).empty())
    ds.SetQuery(std::string(kSqlEditorNumlic), {{"NUMLIC", ParaInteiro(estado.LicitacaoAtual)}});
  else
    ds.SetQuery(std::string(kSqlEDITOR));
}

void MainForm::AbreDocumento(const std::string& tipo) {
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

void MainForm::AplicaModelo(const std::string& tipo) {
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
    editor_.cursor().InsertText(".");
    editor_.Changed();
  } else {
    const Result<std::string> d = CaminhoSis(where_, "D");
    ui_.ShowMessage({"Atenção", MensagemMenproAusente(d.ok() ? d.value() : std::string()), MsgIcon::kInformation,
                     MsgButtons::kOk, true});
  }
}

// The save never writes over another clerk's text: when the row changed
// since it was read, the clerk's text goes to a recovery copy instead, a box
// says where, and the save fails with the edits kept. A lost attachment is
// made again and the save tried once more.
bool MainForm::rvActionSave1Execute() {
  data::Dataset& ds = DatasetDocumento();
  bool ok = true;
  ultima_falha_.clear();
  try {
    if (Editando(ds)) {
      editor_.WriteBack();
      ds.Post();
    }
  } catch (const std::exception& e) {
    // The dataset's handler has shown the database text.
    ok = false;
    ultima_falha_ = e.what();
  }
  // A lost attachment is found out by the first call on it; the data
  // module attaches again and the save is tried once more.
  for (int tentativa = 0; ok; ++tentativa) {
    try {
      const Gravacao g = Grava(dm_, ds, editor_.field());
      if (g == Gravacao::kRecusada) {
        ok = false;
        ultima_falha_ = "O banco de dados recusou a gravação do documento.";
      } else if (g == Gravacao::kAlteradaPorOutro) {
        ok = false;
        ultima_falha_ = std::string(kMsgAlteradoPorOutro);
        GuardaTextoDoConflito(*this);
      }
      break;
    } catch (const fb::DbError& e) {
      Desfaz(dm_.ConexaoAtual());
      (void)Registra("erro", "gravação: SQLCODE " + std::to_string(e.sql_code()) + ": " + e.what());
      if (e.IsConnectionLost() && tentativa == 0) continue;
      ok = false;
      ultima_falha_ = e.what();
      // No dataset handler saw this one (a lost or refused connection, a
      // failed commit).
      dm_.MostraErroBanco(e.what());
    } catch (const std::exception& e) {
      Desfaz(dm_.ConexaoAtual());
      ok = false;
      ultima_falha_ = e.what();
    }
  }
  try {
    EditaDocumento();
  } catch (const std::exception&) {
    // Still editing after a failed post.
  }
  salvamento_falhou_ = !ok;
  (void)Registra(ok ? "gravacao" : "erro", ok ? "documento " + session_.SessaoTipo + "/" + session_.SessaoNumero +
                                                    " gravado no banco"
                                              : "documento não gravado: " + ultima_falha_);
  // The database has the text now: a copy kept after an earlier failure
  // would only offer old work back.
  if (ok) RemoveCopiasRecuperacao(*this);
  return ok;
}

}  // namespace tav
