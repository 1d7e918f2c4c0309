/*
 * Builds the Firebird connection settings for the two systems from sis.ini and KORV.INI, then
 * either tries them or opens the editor's connection. Every entry point rereads the files through
 * IniFile, resolves the "DLL" value with ResolveClientLibrary and fills the common settings with
 * BaseSettings. Trial turns the outcome into true or false, while ConectaEditor opens the caller's
 * connection and logs each outcome through Registra. Failures that end the program go through
 * EndWith, which shows the box before throwing ProgramEndRequested.
 */
#include "data/module/connection_setup.h"

#include <filesystem>
#include <optional>

#include "common/ci_string.h"
#include "common/log.h"
#include "data/fb/db_error.h"
#include "data/ini_file.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDllSisPadrao = "gds32.DLL";
constexpr std::string_view kDllKorvPadrao = "fbclient.dll";

// The fixed part of every connection made here is the WIN1252 character set, SQL dialect 3 and
// waiting on locks; only the database, the login and the client library vary.
fb::ConnectionSettings BaseSettings(std::string database, const DatabaseLogin& login, std::string library) {
  fb::ConnectionSettings s;
  s.database = std::move(database);
  s.user = login.user;
  s.password = login.password;
  s.charset = "WIN1252";
  s.dialect = 3;
  s.wait_on_locks = true;
  s.client_library = std::move(library);
  return s;
}

// Opens and closes; false on any failure.
bool Trial(const fb::ConnectionSettings& settings) {
  try {
    fb::Connection c;
    c.Open(settings);
    c.Close();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The value as written, or "gds32.DLL" when the key is missing; "DLL=" gives "", which
// ResolveClientLibrary passes on as empty.
std::string SisDll(const SettingsLocation& where) {
  return IniFile(SisIniPath(where)).ReadString("SIS", "DLL", kDllSisPadrao);
}

std::string KorvDll(const SettingsLocation& where) {
  return IniFile(KorvIniPath(where)).ReadString("KORV", "DLL", kDllKorvPadrao);
}

// The box is shown first and the exception thrown after, so the message is up before whoever
// catches ProgramEndRequested ends the program; the same text becomes the exception's message.
[[noreturn]] void EndWith(Ui& ui, std::string_view text) {
  ui.ShowMessage({std::string(kCaptionErroBase), std::string(text), MsgIcon::kError, MsgButtons::kOk, true});
  throw ProgramEndRequested(std::string(text));
}

}  // namespace

Sistema SistemaDoModo(std::string_view modo) {
  return (modo == "KORV_COMPRAS" || modo == "KORV_ORCAMENTO" || modo == "KORV_CONTAS") ? Sistema::kGestao
                                                                                       : Sistema::kSecretaria;
}

Result<std::string> ResolveClientLibrary(const SettingsLocation& where, std::string_view dll) {
  const std::string value = Trim(dll);
  // For example, "  fbclient.dll " trims to "fbclient.dll" and comes back unchanged, as does an
  // empty value; only a "/" makes the value a path.
  if (value.find('/') == std::string::npos) return value;
  fs::path path(value);
  // For example, "lib/libfbclient.so" with program folder /opt/app becomes
  // /opt/app/lib/libfbclient.so.
  if (path.is_relative()) path = where.program_folder / path;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return Result<std::string>::Error("client library not found: " + path.string());
  return path.string();
}

std::string PrefixoBaseSis(const SettingsLocation& where) {
  const IniFile ini(SisIniPath(where));
  const bool embarcado = EqualsIgnoreCase(Trim(ini.ReadString("SIS", kEmbarcadoKey)), "S");
  // "B" and "BK" create no folder, so they cannot fail.
  const Result<std::string> prefix = CaminhoSis(where, embarcado ? "BK" : "B");
  return prefix.ok() ? prefix.value() : std::string();
}

bool TestaConexaoSis(const SettingsLocation& where, std::string_view database, std::string_view user,
                     std::string_view password) {
  const Result<std::string> library = ResolveClientLibrary(where, SisDll(where));
  if (!library.ok()) return false;
  return Trial(BaseSettings(std::string(database), {std::string(user), std::string(password)}, library.value()));
}

bool TestaConexaoKorv(const SettingsLocation& where, std::string_view file_name, std::string_view code) {
  const Result<std::string> library = ResolveClientLibrary(where, KorvDll(where));
  if (!library.ok()) return false;
  std::string c(code);
  // Only the first "D" changes: "DDX" becomes "BDX", and a code with no "D" is used as it is.
  if (const size_t d = c.find('D'); d != std::string::npos) c[d] = 'B';
  const std::string database = CaminhoKorv(where, c) + std::string(file_name);
  return Trial(BaseSettings(database, LoadDatabaseLogins(where).gestao, library.value()));
}

bool VerificaUsuPadraoQXT(const SettingsLocation& where, std::string_view base_dados) {
  const DatabaseLogin admin = LoadDatabaseLogins(where).admin;
  return TestaConexaoSis(where, base_dados, admin.user, admin.password);
}

DatabaseLogin EscolheLoginSis(const SettingsLocation& where) {
  const std::string nome_banco = IniFile(SisIniPath(where)).ReadString("SIS", "BANCO");
  const DatabaseLogins logins = LoadDatabaseLogins(where);
  // Any failure of the trial, not only a refused password, picks the secretariat login.
  return VerificaUsuPadraoQXT(where, PrefixoBaseSis(where) + nome_banco) ? logins.admin : logins.secretaria;
}

void ConectaEditor(fb::Connection& conexao, const ConnectionRequest& request, Ui& ui) {
  // Closing first means that a set-up failing below leaves conexao closed rather than still on its
  // old attachment.
  conexao.Close();
  const SettingsLocation& where = request.where;
  if (SistemaDoModo(request.modo) == Sistema::kGestao) {
    const Result<std::string> library = ResolveClientLibrary(where, KorvDll(where));
    if (!library.ok()) EndWith(ui, kMsgDllGestao);
    const std::string ano = IniFile(KorvIniPath(where)).ReadString("KORV", "ano");
    // For example, "ano" = "24" gives CaminhoKorv("B") + "KORV24.FDB"; a missing "ano" gives
    // "KORV.FDB".
    const std::string database = CaminhoKorv(where, "B") + "KORV" + ano + ".FDB";
    // The connect is the trial: whatever keeps it from opening, the user
    // is told that the database is not there.
    const std::string usuario = LoadDatabaseLogins(where).gestao.user;
    try {
      // An empty KORV "DLL" value resolves to "" and is replaced by "fbclient.dll" here, whereas
      // the secretariat path below passes an empty value through.
      conexao.Open(BaseSettings(database, LoadDatabaseLogins(where).gestao,
                                library.value().empty() ? std::string(kDllKorvPadrao) : library.value()));
      (void)Registra("conexao", "Gestão: " + database + " (usuário " + usuario + ")");
    } catch (const fb::DbError& e) {
      (void)Registra("erro", "Gestão: " + database + " (usuário " + usuario + ") não abre: SQLCODE " +
                                 std::to_string(e.sql_code()) + ": " + e.what());
      // On reconnection the caller gets the server's DbError; on a first connect the box is shown
      // and the program ends. Only fb::DbError is caught here.
      if (request.reconexao) throw;
      EndWith(ui, kMsgBaseNaoEncontrada);
    }
    return;
  }
  const std::string banco = IniFile(SisIniPath(where)).ReadString("SIS", "BANCO");
  const Result<std::string> library = ResolveClientLibrary(where, SisDll(where));
  if (!library.ok()) EndWith(ui, kMsgDllSis);
  // A database that does not open fails the connect with the server's own
  // reason; the caller shows it.
  const std::string database = PrefixoBaseSis(where) + banco;
  try {
    conexao.Open(BaseSettings(database, {request.usuario_banco, request.senha_banco}, library.value()));
  } catch (const fb::DbError& e) {
    (void)Registra("erro", "Secretaria: " + database + " (usuário " + request.usuario_banco + ") não abre: SQLCODE " +
                               std::to_string(e.sql_code()) + ": " + e.what());
    // The error is logged and rethrown unchanged so the caller can show the server's reason; the
    // success line is logged only after Open returns.
    throw;
  }
  (void)Registra("conexao", "Secretaria: " + database + " (usuário " + request.usuario_banco + ")");
}

}  // namespace tav
