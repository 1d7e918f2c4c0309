#include "editor/close_sequence.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "data/ini_file.h"
#include "editor/publicacao.h"

namespace tav {

std::filesystem::path PastaRecuperacao() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "Tavernel" / "recuperacao";
}

Result<std::filesystem::path> GravaCopiaRecuperacao(EditorForm& form) {
  const std::filesystem::path pasta = PastaRecuperacao();
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
  if (ec) return Result<std::filesystem::path>::Error("Não é possível criar o diretório: " + pasta.string());
  const std::time_t agora = std::time(nullptr);
  std::tm tm{};
  localtime_r(&agora, &tm);
  char quando[32];
  std::strftime(quando, sizeof quando, "%Y%m%d-%H%M%S", &tm);
  // Only digits and letters of the key reach the name.
  std::string chave;
  for (const std::string* part : {&form.estado.EmpresaAtual, &form.estado.TipoAtual, &form.estado.ExercicioAtual,
                                  &form.estado.NumeroAtual}) {
    chave += '-';
    for (char c : *part)
      if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) chave += c;
  }
  const std::filesystem::path arquivo = pasta / ("documento" + chave + "-" + quando + ".rtf");
  std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
  out << form.editor().CurrentRtf();
  out.close();
  if (!out) return Result<std::filesystem::path>::Error("Não foi possível gravar " + arquivo.string());
  return arquivo;
}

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
