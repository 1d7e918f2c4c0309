#include "editor/close_sequence.h"

#include "data/ini_file.h"
#include "editor/copia_periodica.h"
#include "editor/publicacao.h"

namespace tav {

namespace {

bool Editando(const data::Dataset& ds) {
  return ds.Active() && (ds.State() == data::DatasetState::kEdit || ds.State() == data::DatasetState::kInsert);
}

// Asks about a document being edited or whose text the database lacks.
// kCancel: the user wants to go on editing.
MsgAnswer PerguntaSeAlterado(MainForm& form, data::Dataset& ds, bool marca_digitado) {
  if (!Editando(ds) && !DocumentoNaoGravado(form)) return MsgAnswer::kNo;
  // A change that was only posted is saved from edit state like any other.
  form.EditaDocumento();
  if (marca_digitado && Editando(ds)) ds.FieldByName("DIGITADO").Set("1");
  const MsgAnswer a = form.ui().ShowMessage(PerguntaSalvarAoFechar());
  if (a == MsgAnswer::kYes) {
    // A failure is kept as a recovery copy right after.
    (void)form.rvActionSave1Execute();
  }
  return a;
}

}  // namespace

MessageRequest PerguntaSalvarAoFechar() {
  return {"Atenção", std::string(kPerguntaSalvar), MsgIcon::kQuestion, MsgButtons::kYesNoCancel, true,
          {"&Sim", "&Não", "Cancelar"}};
}

bool GuardaSeNaoGravado(MainForm& form) {
  if (!form.SalvamentoPendente()) return true;
  const Result<std::filesystem::path> copia = GravaCopiaRecuperacao(form);
  if (copia.ok()) {
    form.ui().ShowMessage({"Atenção",
                           "O documento não pôde ser gravado no banco de dados.\rUma cópia foi guardada em:\r" +
                               copia.value().string(),
                           MsgIcon::kWarning, MsgButtons::kOk, true});
    return true;
  }
  form.ui().ShowMessage({"Erro",
                         "O documento não pôde ser gravado no banco de dados, nem a sua cópia:\r" + copia.message(),
                         MsgIcon::kError, MsgButtons::kOk, true});
  return false;
}

namespace {

// The check box "Não Carregar Dicionário" into the settings; a failed write
// is told and the close goes on.
void GravaCarregarDicionario(MainForm& form, const std::filesystem::path& ini, std::string_view secao,
                             bool nao_carregar) {
  const Status gravado = IniFile(ini).WriteString(secao, "CARREGAR_DICIONARIO", nao_carregar ? "N" : "S");
  if (gravado.ok()) return;
  form.ui().ShowMessage({"Atenção",
                         "A opção \"Não Carregar Dicionário\" não pôde ser gravada em " + ini.string() + ":\r" +
                             gravado.message(),
                         MsgIcon::kWarning, MsgButtons::kOk, true});
}

}  // namespace

bool FormClose(MainForm& form, bool nao_carregar_dicionario) {
  try {
    if (form.Secretaria()) {
      GravaCarregarDicionario(form, SisIniPath(form.where()), "SIS", nao_carregar_dicionario);
      if (PerguntaSeAlterado(form, form.dm().cdsRTF, false) == MsgAnswer::kCancel) return false;
      GuardaSeNaoGravado(form);
      if (ParaInteiro(form.estado.NumeroAtual) > 0) PublicaDocumento(form);
    } else {
      GravaCarregarDicionario(form, KorvIniPath(form.where()), "KORV_DOC_COMPRAS", nao_carregar_dicionario);
      if (PerguntaSeAlterado(form, form.dm().cdsEDITOR, true) == MsgAnswer::kCancel) return false;
      GuardaSeNaoGravado(form);
    }
  } catch (const std::exception& e) {
    form.ui().ShowMessage(
        {"Atenção", std::string("Ocorreram Problemas:\r\r") + e.what(), MsgIcon::kWarning, MsgButtons::kOk, true});
  }
  return true;
}

}  // namespace tav
