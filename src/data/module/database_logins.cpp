/*
 * Starts from the defaults of DatabaseLogins and lets each non-blank key of sis.ini "SIS" and
 * KORV.INI "KORV" replace one user or password field.
 */
#include "data/module/database_logins.h"

#include "common/ci_string.h"
#include "data/ini_file.h"

namespace tav {

namespace {

void Override(const IniFile& ini, std::string_view section, std::string_view key, std::string* value) {
  std::string read = ini.ReadString(section, key);
  // A whitespace-only or missing value keeps the default; any other value is stored exactly as
  // ReadString returned it.
  if (!TrimView(read).empty()) *value = std::move(read);
}

}  // namespace

DatabaseLogins LoadDatabaseLogins(const SettingsLocation& where) {
  DatabaseLogins logins;
  const IniFile sis(SisIniPath(where));
  Override(sis, "SIS", kUsuarioAdminKey, &logins.admin.user);
  Override(sis, "SIS", kSenhaAdminKey, &logins.admin.password);
  Override(sis, "SIS", kUsuarioSisKey, &logins.secretaria.user);
  Override(sis, "SIS", kSenhaSisKey, &logins.secretaria.password);
  const IniFile korv(KorvIniPath(where));
  Override(korv, "KORV", kUsuarioBancoKey, &logins.gestao.user);
  Override(korv, "KORV", kSenhaBancoKey, &logins.gestao.password);
  Override(korv, "KORV", kUsuarioBloqueioKey, &logins.bloqueio.user);
  Override(korv, "KORV", kSenhaBloqueioKey, &logins.bloqueio.password);
  return logins;
}

}  // namespace tav
