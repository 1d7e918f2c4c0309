/*
 * Keeps RTF copies of the open document in a folder only the user may use, and finds them again by
 * a name prefix built from the document's key. GravaCopiaRecuperacao prepares the folder, names
 * the file with that prefix plus the local time, and writes it atomically with owner-only
 * permissions. CopiasRecuperacao lists the matching ".rtf" files sorted by name, which is also by
 * time because the time is fixed width. RemoveCopiasRecuperacao deletes that list, and
 * OfereceCopiaRecuperacao offers its last entry, the newest.
 */
#include "editor/recovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/safe_file.h"

namespace tav {
namespace {

// The copies hold the documents' text: their folder is the user's alone.
// Made 0700; an existing one of ours is tightened to that; one that is
// someone else's, or no folder, is not used.
Status PreparaPastaPrivada(const std::filesystem::path& pasta) {
  const auto falha = [&](const std::string& motivo) {
    return Status::Error("Não é possível criar o diretório: " + pasta.string() + ": " + motivo);
  };
  std::error_code ec;
  // The parent chain is made first so that mkdir below creates the last folder itself, already
  // 0700.
  std::filesystem::create_directories(pasta.parent_path(), ec);
  if (ec) return falha(ec.message());
  // EEXIST is accepted, so an existing folder goes on to the ownership and mode checks.
  if (::mkdir(pasta.c_str(), 0700) != 0 && errno != EEXIST) return falha(std::strerror(errno));
  struct stat st {};
  // lstat does not follow a symbolic link, so a link standing in place of the folder fails the
  // S_ISDIR test.
  if (::lstat(pasta.c_str(), &st) != 0) return falha(std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return falha(std::strerror(ENOTDIR));
  if (st.st_uid != ::geteuid()) return falha("a pasta pertence a outro usuário");
  // Only the permission bits are compared; chmod runs only when they differ from 0700.
  if ((st.st_mode & 07777) != 0700 && ::chmod(pasta.c_str(), 0700) != 0) return falha(std::strerror(errno));
  return Status::Ok();
}

// "documento-E-T-A-N-": only the letters and digits of the key.
std::string Prefixo(const DocumentoAtual& e) {
  std::string chave = "documento";
  // Each key part gets a '-' before it and keeps only ASCII letters and digits: "1", "1", "2026",
  // "13" give "documento-1-1-2026-13-". The final '-' keeps document 13's prefix from matching
  // document 130's files.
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
  // An empty variable counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "Tavernel" / "recuperacao";
}

Result<std::filesystem::path> GravaCopiaRecuperacao(MainForm& form) {
  const std::filesystem::path pasta = PastaRecuperacao();
  if (Status s = PreparaPastaPrivada(pasta); !s.ok()) return s;
  const std::time_t agora = std::time(nullptr);
  std::tm tm{};
  localtime_r(&agora, &tm);
  char quando[32];
  std::strftime(quando, sizeof quando, "%Y%m%d-%H%M%S", &tm);
  const std::filesystem::path arquivo = pasta / (Prefixo(form.estado) + quando + ".rtf");
  FileWriteOptions privado;
  // Owner read and write only, i.e. mode 0600.
  privado.mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
  if (Status s = WriteFileAtomically(arquivo, form.bound().CurrentRtf(), privado); !s.ok()) return s;
  return arquivo;
}

std::vector<std::filesystem::path> CopiasRecuperacao(MainForm& form) {
  std::vector<std::filesystem::path> copias;
  std::error_code ec;
  const std::string prefixo = Prefixo(form.estado);
  // The error_code overload yields no copies when the folder is missing, instead of throwing.
  for (const auto& f : std::filesystem::directory_iterator(PastaRecuperacao(), ec))
    if (f.path().filename().string().rfind(prefixo, 0) == 0 && f.path().extension() == ".rtf")
      copias.push_back(f.path());
  // The time in the name sorts them.
  std::sort(copias.begin(), copias.end());
  return copias;
}

void RemoveCopiasRecuperacao(MainForm& form) {
  std::error_code ec;
  // A file that cannot be removed is skipped silently.
  for (const auto& f : CopiasRecuperacao(form)) std::filesystem::remove(f, ec);
}

bool OfereceCopiaRecuperacao(MainForm& form) {
  const std::vector<std::filesystem::path> copias = CopiasRecuperacao(form);
  if (copias.empty()) return false;
  const MsgAnswer a = form.ui().ShowMessage(
      {"Atenção",
       "Este documento não foi gravado da última vez e uma cópia foi guardada em:\r" + copias.back().string() +
           "\r\rDeseja abrir a cópia no lugar do texto gravado?",
       MsgIcon::kQuestion, MsgButtons::kYesNo, true});
  // On No, or when loading fails, the shown text stays as it was.
  if (a != MsgAnswer::kYes) return false;
  const Status s = form.bound().LoadFile(copias.back());
  if (!s.ok()) {
    form.ui().Error(s.message());
    return false;
  }
  return true;
}

}  // namespace tav
