#include "editor/recovery.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace tav {
namespace {

// "documento-E-T-A-N-": only the letters and digits of the key.
std::string Prefixo(const DocumentoAtual& e) {
  std::string chave = "documento";
  for (const std::string* part : {&e.EmpresaAtual, &e.TipoAtual, &e.ExercicioAtual, &e.NumeroAtual}) {
    chave += '-';
    for (char c : *part)
      if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) chave += c;
  }
  return chave + "-";
}

}  // namespace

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
  const std::filesystem::path arquivo = pasta / (Prefixo(form.estado) + quando + ".rtf");
  std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
  out << form.editor().CurrentRtf();
  out.close();
  if (!out) return Result<std::filesystem::path>::Error("Não foi possível gravar " + arquivo.string());
  return arquivo;
}

std::vector<std::filesystem::path> CopiasRecuperacao(EditorForm& form) {
  std::vector<std::filesystem::path> copias;
  std::error_code ec;
  const std::string prefixo = Prefixo(form.estado);
  for (const auto& f : std::filesystem::directory_iterator(PastaRecuperacao(), ec))
    if (f.path().filename().string().rfind(prefixo, 0) == 0 && f.path().extension() == ".rtf")
      copias.push_back(f.path());
  // The time in the name sorts them.
  std::sort(copias.begin(), copias.end());
  return copias;
}

void RemoveCopiasRecuperacao(EditorForm& form) {
  std::error_code ec;
  for (const auto& f : CopiasRecuperacao(form)) std::filesystem::remove(f, ec);
}

bool OfereceCopiaRecuperacao(EditorForm& form) {
  const std::vector<std::filesystem::path> copias = CopiasRecuperacao(form);
  if (copias.empty()) return false;
  const MsgAnswer a = form.ui().ShowMessage(
      {"Atenção",
       "Este documento não foi gravado da última vez e uma cópia foi guardada em:\r" + copias.back().string() +
           "\r\rDeseja abrir a cópia no lugar do texto gravado?",
       MsgIcon::kQuestion, MsgButtons::kYesNo, true});
  if (a != MsgAnswer::kYes) return false;
  const Status s = form.editor().LoadFile(copias.back());
  if (!s.ok()) {
    form.ui().Error(s.message());
    return false;
  }
  return true;
}

}  // namespace tav
