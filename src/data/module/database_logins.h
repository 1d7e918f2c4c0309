// The database logins of the suite. Their user names and passwords must be
// those the hosts created on the server, so they are settings whose
// defaults are written below; an installation overrides them in its
// settings files. Nothing here prints, logs or shows a password.
#pragma once

#include <string>
#include <string_view>

#include "data/settings_paths.h"

namespace tav {

struct DatabaseLogin {
  std::string user;
  std::string password;
};

struct DatabaseLogins {
  // The secretariat's administrator login, tried first at start.
  DatabaseLogin admin{"SYSDBA", "pelorwind"};
  // The secretariat login used when the administrator's password was changed.
  DatabaseLogin secretaria{"NVXQXT", "brelun"};
  // The management (yearly KORV database) login.
  DatabaseLogin gestao{"NVXKORV8", "wubo"};
  // The login that reads the maintenance lock of CADCLI.
  DatabaseLogin bloqueio{"NVXVYP", "zqv"};
};

// Keys that override the defaults. A missing or blank key keeps the default.
//   sis.ini, section "SIS":
inline constexpr std::string_view kUsuarioAdminKey = "USUARIO_ADMIN";
inline constexpr std::string_view kSenhaAdminKey = "SENHA_ADMIN";
inline constexpr std::string_view kUsuarioSisKey = "USUARIO_SIS";
inline constexpr std::string_view kSenhaSisKey = "SENHA_SIS";
//   KORV.INI (folder of PastaKorvIni), section "KORV":
inline constexpr std::string_view kUsuarioBancoKey = "USUARIO_BANCO";
inline constexpr std::string_view kSenhaBancoKey = "SENHA_BANCO";
inline constexpr std::string_view kUsuarioBloqueioKey = "USUARIO_BLOQUEIO";
inline constexpr std::string_view kSenhaBloqueioKey = "SENHA_BLOQUEIO";

// The logins with the overrides of both settings files, read now (the files
// are not cached).
DatabaseLogins LoadDatabaseLogins(const SettingsLocation& where);

}  // namespace tav
