#include "editor/close_sequence.h"

#include "data/ini_file.h"
#include "editor/publicacao.h"

namespace tav {

namespace {

bool Editando(const data::Dataset& ds) {
  return ds.Active() && (ds.State() == data::DatasetState::kEdit || ds.State() == data::DatasetState::kInsert);
}

void GuardaSeFalhou(EditorForm& form) {
  if (!form.SalvamentoPendente()) return;
  const Result<std::filesystem::path> copia = GravaCopiaRecuperacao(form);
  if (copia.ok()) {
    form.ui().ShowMessage({"Atenção",
                           "O documento não pôde ser gravado no banco de dados.\rUma cópia foi guardada em:\r" +
                               copia.value().string(),
                           MsgIcon::kWarning, MsgButtons::kOk, true});
  } else {
    form.ui().ShowMessage({"Erro",
                           "O documento não pôde ser gravado no banco de dados, nem a sua cópia:\r" +
                               copia.message(),
                           MsgIcon::kError, MsgButtons::kOk, true});
  }
}

}  // namespace

void FormClose(EditorForm& form, bool nao_carregar_dicionario) {
  try {
    const std::string valor = nao_carregar_dicionario ? "N" : "S";
    if (form.Secretaria()) {
      (void)IniFile(SisIniPath(form.where())).WriteString("SIS", "CARREGAR_DICIONARIO", valor);
      if (Editando(form.dm().cdsRTF)) {
        const MsgAnswer a = form.ui().ShowMessage(
            {"Atenção", std::string(kPerguntaSalvar), MsgIcon::kQuestion, MsgButtons::kYesNo, true});
        if (a == MsgAnswer::kYes) form.rvActionSave1Execute();
      }
      GuardaSeFalhou(form);
      if (ParaInteiro(form.estado.NumeroAtual) > 0) PublicaDocumento(form);
    } else {
      (void)IniFile(KorvIniPath(form.where())).WriteString("KORV_DOC_COMPRAS", "CARREGAR_DICIONARIO", valor);
      data::Dataset& ds = form.dm().cdsEDITOR;
      if (Editando(ds)) {
        ds.FieldByName("DIGITADO").Set("1");
        const MsgAnswer a = form.ui().ShowMessage(
            {"Atenção", std::string(kPerguntaSalvar), MsgIcon::kQuestion, MsgButtons::kYesNo, true});
        if (a == MsgAnswer::kYes) form.rvActionSave1Execute();
      }
      GuardaSeFalhou(form);
    }
  } catch (const std::exception& e) {
    form.ui().ShowMessage(
        {"Atenção", std::string("Ocorreram Problemas:\r\r") + e.what(), MsgIcon::kWarning, MsgButtons::kOk, true});
  }
}

}  // namespace tav
