#include "editor/janela_principal.h"

#include <filesystem>

#include "data/module/document_key.h"
#include "editor/close_sequence.h"

namespace tav {
namespace {

DocumentKey ChaveModelo(const DocumentoAtual& e) {
  DocumentKey key;
  key.EMPRESA = ParaInteiro(e.EmpresaAtual);
  key.TIPO = ParaInteiro(e.TipoAtual);
  key.EXERCICIO = "9999";
  key.NUMERO = 0;
  return key;
}

}  // namespace

JanelaPrincipal::JanelaPrincipal(MainForm& form, PortasJanela portas)
    : form_(form), portas_(std::move(portas)), abas_(form, portas_.arquivos), copia_(form) {}

void JanelaPrincipal::FormCreate() {
  abas_.Reinicia();
  EditorWindow& w = form_.window();
  w.ShowDocument(&form_.bound().document());
  w.SetTemplateGroup(GroupBox2Caption(), BitAcharVisivel());
  if (form_.Gestao()) {
    w.SetPanelVisible(WindowPanel::kDataTree, true);
    w.SetPanelVisible(WindowPanel::kFieldInsert, false);
  }
}

void JanelaPrincipal::AposFormShow() {
  if (form_.dm().VISUALIZAR_DOC) return;
  copia_.Inicia();
}

std::string JanelaPrincipal::GroupBox2Caption() const {
  return std::string(form_.Gestao() ? kGroupBox2Gestao : kGroupBox2Secretaria);
}

bool JanelaPrincipal::FormClose(bool nao_carregar_dicionario) {
  copia_.Para();
  bool fecha = true;
  try {
    fecha = abas_.OfereceSalvarArquivos();
  } catch (const std::exception& e) {
    form_.ui().ShowMessage({"Atenção", std::string("Ocorreram Problemas:\r\r") + e.what(), MsgIcon::kWarning,
                            MsgButtons::kOk, true});
  }
  if (fecha) fecha = tav::FormClose(form_, nao_carregar_dicionario);
  if (!fecha) {
    if (!form_.dm().VISUALIZAR_DOC) copia_.Retoma();
    return false;
  }
  // Saved, or left unsaved on purpose: the periodic copy would only offer
  // the text back next time. A failed save keeps it (and its own copy).
  if (!form_.SalvamentoPendente()) copia_.Descarta();
  return true;
}

void JanelaPrincipal::DocumentoEditado() {
  if (abas_.ActiveEditor() == 0) form_.EditaDocumento();
}

void JanelaPrincipal::BitAcharClick() {
  if (!form_.Secretaria()) return;
  // The user picks the document type whose template to configure.
  const std::optional<int> codigo = portas_.escolhe_tipo ? portas_.escolhe_tipo() : std::nullopt;
  if (!codigo) return;
  try {
    // The template replaces the open document: what the user changed there
    // is not dropped without asking.
    if (DocumentoNaoGravado(form_)) {
      const MsgAnswer a = form_.ui().ShowMessage(
          {"Atenção", std::string(kPerguntaSalvar), MsgIcon::kQuestion, MsgButtons::kYesNo, true});
      if (a == MsgAnswer::kYes && !form_.rvActionSave1Execute()) return;
    }
    // The template is edited in the bound tab.
    if (abas_.ActiveEditor() != 0) abas_.SRVTabSet1Change(0);
    AbreModelo(*codigo);
  } catch (const std::exception& e) {
    form_.ui().Error(e.what());
  }
}

void JanelaPrincipal::AbreModelo(int codigo) {
  TdmEditor& dm = form_.dm();
  DocumentoAtual& e = form_.estado;
  EditorWindow& w = form_.window();
  BoundDocument& editor = form_.bound();
  if (editor.dataset() != &dm.cdsRTF) editor.Bind(&dm.cdsRTF, "TEXTO_RTF");

  // The type's parameters; the window now works on its template (number "0").
  if (!dm.AbrePar(ParaInteiro(e.EmpresaAtual), codigo)) return;
  e.TituloDocumento = dm.cdsPar.Get("TITULO").AsString();
  w.SetTemplateLabel(e.TituloDocumento);
  const std::string docmodelo = dm.cdsPar.Get("DOCMODELO").AsString();
  e.ModeloDocumento = docmodelo;
  e.TipoAtual = std::to_string(codigo);
  e.NumeroAtual = "0";

  // The template row is made when the type has none.
  DirectQuery& q = dm.qrAux;
  q.SetSql(std::string(kSqlModeloExiste));
  q.SetParam("EMPRESA", ParaInteiro(e.EmpresaAtual));
  q.SetParam("TIPO", codigo);
  q.Open();
  const bool existe = !q.Eof();
  q.Close();
  data::Dataset& rtf = dm.cdsRTF;
  if (!existe) {
    dm.AbreRTF(ChaveModelo(e));
    fb::Connection& c = dm.Conexao();
    if (!c.InTransaction()) c.StartTransaction();
    try {
      rtf.Append();
      rtf.FieldByName("COD_EMP_RTF").Set(ParaInteiro(e.EmpresaAtual));
      rtf.FieldByName("TIPO_RTF").Set(codigo);
      rtf.FieldByName("ANO_RTF").Set(std::string("9999"));
      rtf.FieldByName("NUMERO_RTF").Set(0);
      rtf.Post();
      if (rtf.ApplyUpdates(0) > 0) {
        c.Rollback();
      } else {
        c.Commit();
      }
    } catch (...) {
      if (c.InTransaction()) c.Rollback();
      throw;
    }
  }

  // An empty template gets a text to start from, saved at once.
  dm.AbreRTF(ChaveModelo(e));
  editor.Refresh();
  if (!rtf.IsEmpty()) {
    rtf.Edit();
    const fb::Value& texto = rtf.Get("TEXTO_RTF");
    if (texto.is_null() || texto.AsString().empty()) {
      rtf.FieldByName("TEXTO_RTF").Set(std::string(kEscrevaAqui));
      editor.Refresh();
      // A failed save leaves the text in the row; the template opens anyway.
      (void)form_.rvActionSave1Execute();
    }
  }

  form_.AbreDocumento(e.TipoAtual);

  // The template row again, for editing; a template kept as a
  // file becomes the row's text.
  dm.AbreRTF(ChaveModelo(e));
  editor.Refresh();
  form_.EditaDocumento();
  const std::filesystem::path arquivo = std::filesystem::path(e.PastaModelos + docmodelo);
  std::error_code ec;
  if (!docmodelo.empty() && std::filesystem::is_regular_file(arquivo, ec) && !rtf.IsEmpty()) {
    w.SetStatusPanel(4, "  " + e.PastaModelos + docmodelo);
    const Status carregado = editor.LoadFile(arquivo);
    if (!carregado.ok()) {
      form_.ui().Error(carregado.message());
    } else {
      w.FocusEditor();
      editor.cursor().InsertText(".");
      editor.Changed();
      // The file goes only once the database holds its text.
      if (form_.rvActionSave1Execute()) std::filesystem::remove(arquivo, ec);
    }
  }
  abas_.Atualiza();
}

}  // namespace tav
