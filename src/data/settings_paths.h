// Where the settings files are, and the paths and connection texts the suite
// builds from them. Every call reads the files again (nothing is cached).
//
// Two kinds of text come out of here:
//   - local paths: folders this machine opens or creates. They are built
//     with the native separator "/" (sub-folders the code appends, the
//     per-user settings folder, the local management database);
//   - server texts: what a database server is given ("server/port:folder"
//     of CaminhoSis "B", "server:folder...sep" of CaminhoKorv "B", and the
//     server-side folders of CaminhoSis "BKAB" and "TPB"). They keep the
//     server's separator from "SO_Servidor": "/" for "LINUX", "\" otherwise.
// Values read from the files are used as they stand, whatever separator
// they were written with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tav {

// Where the program runs from. sis.ini and the shared KORV.INI live in the
// program folder; tests point it at a scratch folder.
struct SettingsLocation {
  std::filesystem::path program_folder;
};

inline constexpr std::string_view kSisIni = "sis.ini";
inline constexpr std::string_view kKorvIni = "KORV.INI";

// `folder`/`name`, matching an existing file whatever the letter case of
// its name (the suite spells its files in several cases). When several
// match, the exact spelling wins, else the first in byte order; when none
// does, `folder`/`name` as given.
std::filesystem::path FindFileIgnoreCase(const std::filesystem::path& folder, std::string_view name);

// The program folder's sis.ini.
std::filesystem::path SisIniPath(const SettingsLocation& where);

// The KORV.INI the management settings are read from: in PastaKorvIni.
std::filesystem::path KorvIniPath(const SettingsLocation& where);

// The value of an environment variable; empty when it is not set.
std::string LeVariavelAmbiente(std::string_view name);

// The folder, ending with "/", that holds the settings file `name`
// ("KORV.INI"): the program folder, or the per-user copy when "KORV" /
// "TERMINAL_SERVICES" of the program folder's KORV.INI is "S" (trimmed).
// The per-user folder is APPDATA + "/Tavernel/KORV_8/"; with no APPDATA
// (the usual case here) the base is $XDG_CONFIG_HOME, else ~/.config.
// The first call in per-user mode copies the program folder's file there
// (never overwriting); from then on the copy is used. Never fails: any
// failure gives the program folder.
std::string PastaKorvIni(const SettingsLocation& where, std::string_view name);

// The user's own folder of the suite's files, ending with "/": the base
// PastaKorvIni uses (APPDATA, else $XDG_CONFIG_HOME, else ~/.config) +
// "Tavernel/". Not created here. nullopt when no base is set.
std::optional<std::filesystem::path> PerUserFolder();

// The text that sis.ini section "SIS" gives for `code` (compared
// case-insensitively); empty for an unknown code.
//   server texts: "B", "SB", "STB", "TB"; "BKAB", "TPB" (server folder);
//   values as read: "D", "AP" (Diretorio_Servidor), "TD", "BK", "E", "EXE";
//   local folders made with "/": "DOW", "BKAD", "TPD", "DE", "DI", "RTM".
// "BKAD", "BKAB", "TPD", "TPB", "DE" and "DI" create their local folder
// (Diretorio_Servidor + "BCK/", "TEMP/", "EXPORTA/", "IMPORTA/") when it is
// missing; only the last level is created, so a shared folder that is not
// there is reported instead of being made up locally. Failure comes back as
// an error "Não é possível criar o diretório: " + folder. "RTM" tries
// Local_FDB + "RTM/" and falls back to Local_EXE + "RTM/" without an error.
Result<std::string> CaminhoSis(const SettingsLocation& where, std::string_view code);

// The text that KORV.INI section "KORV" gives for `code` (compared
// case-insensitively); empty for a code that does not apply.
//   "Servidor" set:   "B" server text  S + ":" + CB + "ARQ" + Ano + sep;
//                     "D" local folder DS + "ARQ" + Ano + "/".
//   "Servidor" empty: "B", "D", "BK" local folder CB + "ARQ" + Ano + "/".
//   "TD": local folder of the table definitions, ending "TABDEF/".
std::string CaminhoKorv(const SettingsLocation& where, std::string_view code);

}  // namespace tav
