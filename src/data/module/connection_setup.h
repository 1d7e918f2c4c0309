// How the editor reaches its database: the connection set-up of `Conexao`
// for the secretariat and the management systems, and the trial connections
// that choose a login.
//
// The "DLL" keys here. sis.ini "SIS"/"DLL" (default "gds32.DLL") and KORV.INI
// "KORV"/"DLL" (default "fbclient.dll") name the Firebird client library:
//   - empty, or a bare file name (the Windows names "gds32.DLL" and
//     "fbclient.dll" as much as "libfbclient.so.2"): the system's libfbclient,
//     which the program is linked with;
//   - a value holding a "/": the path of a client library file, relative to
//     the program folder unless absolute. When that file does not exist the
//     connection set-up shows the missing-library message of its system and
//     the program ends, and the trial connections fail.
// The driver library "dbxfb.dll" of the Windows suite has no counterpart (the
// Firebird layer is part of the program), so the missing-library messages,
// kept word for word with their "dbxfb.dll"/"DBXFB.dll" wording, are shown
// only for a configured client library that is missing.
//
// Embedded engine. sis.ini "SIS"/"EMBARCADO" = "S" (trimmed, either case)
// makes the secretariat database the local file "Caminho_Base_Dados" +
// "BANCO", opened by the embedded engine; otherwise it is the server text
// CaminhoSis("B") + "BANCO" ("Servidor"/"PORTA":..., server "localhost"
// when not set). The management database is a local file when KORV.INI
// "Servidor" is empty. An embedded database checks no password, so the
// default-login test succeeds on it and the administrator login is used.
//
// Logins come from `DatabaseLogins` (database_logins.h).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "common/result.h"
#include "common/ui.h"
#include "data/fb/connection.h"
#include "data/module/database_logins.h"
#include "data/settings_paths.h"

namespace tav {

// The two systems the editor serves; the command-line run mode chooses.
enum class Sistema { kSecretaria, kGestao };

// "KORV_COMPRAS", "KORV_ORCAMENTO" and "KORV_CONTAS" (case-sensitive) select
// the management system; any other value the secretariat.
Sistema SistemaDoModo(std::string_view modo_linha_comando);

// The user has been told that the system ends (missing library, missing
// management database). Whoever runs the message loop ends the program.
class ProgramEndRequested : public std::runtime_error {
 public:
  explicit ProgramEndRequested(const std::string& why) : std::runtime_error(why) {}
};

inline constexpr std::string_view kEmbarcadoKey = "EMBARCADO";

inline constexpr std::string_view kCaptionErroBase = "Erro na Base de Dados";
inline constexpr std::string_view kMsgDllGestao =
    "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (DBXFB.dll) !!! "
    "\r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
    "\"Biblioteca para Conexão Nova (Apoio)\" .\r\rO Sistema será finalizado.";
inline constexpr std::string_view kMsgDllSis =
    "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (dbxfb.dll) !!! "
    "\r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
    "\"Biblioteca para Conexão\" .\r\rO Sistema será finalizado.";
inline constexpr std::string_view kMsgBaseNaoEncontrada =
    "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.";

// The client library that a "DLL" value names (see above): the value as
// given when it is a bare name or empty, else the resolved path of an
// existing file. Fails when a path is given and no file is there.
Result<std::string> ResolveClientLibrary(const SettingsLocation& where, std::string_view dll);

// The text the secretariat's database file name is appended to:
// "Caminho_Base_Dados" with "EMBARCADO" = "S", else CaminhoSis("B").
std::string PrefixoBaseSis(const SettingsLocation& where);

// Opens and closes a fresh connection to `database` with this login and the
// client library of sis.ini "DLL". True when it opened; any failure gives
// false and leaves nothing open.
bool TestaConexaoSis(const SettingsLocation& where, std::string_view database, std::string_view user,
                     std::string_view password);

// As TestaConexaoSis, with the management login and KORV.INI "DLL", on the
// database CaminhoKorv(`code` with its first "D" made a "B") + `file_name`.
bool TestaConexaoKorv(const SettingsLocation& where, std::string_view file_name, std::string_view code);

// True when the secretariat's administrator login opens `base_dados`.
// Never raises; nothing stays open.
bool VerificaUsuPadraoQXT(const SettingsLocation& where, std::string_view base_dados);

// The secretariat login chosen at start: the administrator's when
// VerificaUsuPadraoQXT accepts it on PrefixoBaseSis + sis.ini "BANCO",
// else the secretariat login. Shows nothing.
DatabaseLogin EscolheLoginSis(const SettingsLocation& where);

// What the connection set-up reads besides the settings files.
struct ConnectionRequest {
  SettingsLocation where;
  // The command-line run mode (position 2 of the command line).
  std::string modo;
  // UsuarioBanco / SenhaBanco chosen at start (secretariat only).
  std::string usuario_banco;
  std::string senha_banco;
  // Attaching again after the attachment was lost: the program goes on, so
  // a management database that does not open fails with the server's
  // DbError instead of the box that says the system ends.
  bool reconexao = false;
};

// The set-up of `Conexao` followed by its connect, rebuilt from the settings
// files at each call:
//   - management: missing client library -> the "DBXFB.dll" box, then
//     ProgramEndRequested; database CaminhoKorv("B") + "KORV" + Ano + ".FDB"
//     with the management login; when it does not open -> the box "Base de
//     Dados do sistema não encontrada..." and ProgramEndRequested (when
//     `request.reconexao`, the server's DbError propagates instead);
//   - secretariat: missing client library -> the "dbxfb.dll" box, then
//     ProgramEndRequested; database PrefixoBaseSis + "BANCO" with
//     UsuarioBanco/SenhaBanco; when it does not open, the server's DbError
//     propagates and no box is shown here.
// Boxes have the caption "Erro na Base de Dados" and the error icon.
// On success `conexao` is open; any previous attachment is closed first.
void ConectaEditor(fb::Connection& conexao, const ConnectionRequest& request, Ui& ui);

}  // namespace tav
