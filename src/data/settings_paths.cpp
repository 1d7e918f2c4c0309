/*
 * Resolves where the suite's settings files live and turns their SIS and KORV entries into paths
 * and server connection strings. File names are matched ignoring case. The KORV file may be
 * redirected to a per-user copy when terminal services are on. CaminhoSis and CaminhoKorv map a
 * short code to one path, creating some local folders on the way, and give an empty string for
 * unknown codes.
 */
#include "data/settings_paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "common/ci_string.h"
#include "data/ini_file.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Local folders are joined with '/'; ServerSeparator decides the separator only for text handed to
// the database server.
constexpr char kSep = '/';

std::string WithTrailingSep(std::string folder) {
  if (folder.empty() || folder.back() != kSep) folder += kSep;
  return folder;
}

std::string ProgramFolderText(const SettingsLocation& where) {
  return WithTrailingSep(where.program_folder.string());
}

bool EndsWithSeparator(std::string_view s) {
  return !s.empty() && (s.back() == '/' || s.back() == '\\');
}

// Makes sure `folder` exists, creating its last level only.
Status EnsureFolder(const std::string& folder) {
  std::error_code ec;
  // create_directory makes only the last level, so a missing parent makes this fail with the
  // message naming the folder.
  if (fs::is_directory(folder, ec)) return Status::Ok();
  fs::create_directory(folder, ec);
  if (ec || !fs::is_directory(folder, ec))
    return Status::Error("Não é possível criar o diretório: " + folder);
  return Status::Ok();
}

// "SO_Servidor" "LINUX" makes the server use slashes.
char ServerSeparator(const IniFile& ini, std::string_view section) {
  // Any value other than exactly "LINUX", including a lower-case one, gives a backslash.
  return ini.ReadString(section, "SO_Servidor", "WINDOWS") == "LINUX" ? '/' : '\\';
}

// The per-user base folder: APPDATA as the suite sets it, else the XDG
// configuration folder.
std::optional<std::string> PerUserBase() {
  std::string appdata = LeVariavelAmbiente("APPDATA");
  // A value of only blanks counts as unset; otherwise the untrimmed text is returned.
  if (!Trim(appdata).empty()) return appdata;
  if (std::string xdg = LeVariavelAmbiente("XDG_CONFIG_HOME"); !Trim(xdg).empty()) return xdg;
  if (std::string home = LeVariavelAmbiente("HOME"); !Trim(home).empty())
    return WithTrailingSep(home) + ".config";
  return std::nullopt;
}

}  // namespace

fs::path FindFileIgnoreCase(const fs::path& folder, std::string_view name) {
  const fs::path exact = folder / std::string(name);
  std::error_code ec;
  // An exact match wins. Otherwise, among entries equal ignoring case, the smallest path is
  // chosen, so the result does not depend on directory order. With no match, or an unreadable
  // folder, the exact path is returned even though it does not exist.
  if (fs::exists(exact, ec)) return exact;
  std::optional<fs::path> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (!EqualsIgnoreCase(entry, name)) continue;
    if (!found || it->path() < *found) found = it->path();
  }
  return found ? *found : exact;
}

fs::path SisIniPath(const SettingsLocation& where) {
  return FindFileIgnoreCase(where.program_folder, kSisIni);
}

fs::path KorvIniPath(const SettingsLocation& where) {
  return FindFileIgnoreCase(PastaKorvIni(where, kKorvIni), kKorvIni);
}

std::string LeVariavelAmbiente(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value ? std::string(value) : std::string();
}

std::optional<fs::path> PerUserFolder() {
  const std::optional<std::string> base = PerUserBase();
  if (!base) return std::nullopt;
  return fs::path(WithTrailingSep(*base) + "Tavernel/");
}

std::string PastaKorvIni(const SettingsLocation& where, std::string_view name) {
  const std::string program = ProgramFolderText(where);
  const IniFile shared(FindFileIgnoreCase(where.program_folder, kKorvIni));
  // Only "S" after trimming turns the per-user copy on, and this switch is always read from the
  // file in the program folder.
  if (Trim(shared.ReadString("KORV", "TERMINAL_SERVICES", "N")) != "S") return program;

  const std::optional<std::string> base = PerUserBase();
  if (!base) return program;
  const std::string user = WithTrailingSep(*base) + "Tavernel/KORV_8/";

  std::error_code ec;
  // The program folder's file is copied only when no per-user copy exists, so an existing copy is
  // never overwritten; any failure falls back to the program folder.
  if (!fs::exists(FindFileIgnoreCase(user, name), ec)) {
    fs::create_directories(user, ec);
    if (ec) return program;
    const fs::path source = FindFileIgnoreCase(where.program_folder, name);
    fs::copy_file(source, fs::path(user) / std::string(name), fs::copy_options::none, ec);
    if (ec) return program;
  }
  return fs::exists(FindFileIgnoreCase(user, name), ec) ? user : program;
}

Result<std::string> CaminhoSis(const SettingsLocation& where, std::string_view code) {
  const IniFile ini(SisIniPath(where));
  const auto read = [&](std::string_view key, std::string_view def = {}) {
    return ini.ReadString("SIS", key, def);
  };
  std::string s = read("Servidor", "localhost");
  // A Servidor entry that is present but empty still becomes localhost. ServidorTABDEF and PORTATD
  // default to the server and port read just before them.
  if (s.empty()) s = "localhost";
  const std::string st = read("ServidorTABDEF", s);
  const std::string p = read("PORTA", "3050");
  const std::string pt = read("PORTATD", p);
  const std::string sep(1, ServerSeparator(ini, "SIS"));
  const std::string cb = read("Caminho_Base_Dados");
  const std::string ds = read("Diretorio_Servidor");
  const std::string dt = read("Definicoes_Tabelas");
  const std::string lf = read("Local_FDB");
  const std::string le = read("Local_EXE");

  // A local folder that must exist before its text is handed out.
  const auto made = [](std::string folder) -> Result<std::string> {
    if (Status st = EnsureFolder(folder); !st.ok()) return st;
    return folder;
  };

  const std::string c = AsciiUpper(code);
  if (c == "D" || c == "AP") return ds;
  // Example: Servidor "srv", PORTA "3050" and Caminho_Base_Dados "/dados/base.fdb" give
  // "srv/3050:/dados/base.fdb".
  if (c == "SB" || c == "B") return s + "/" + p + ":" + cb;
  if (c == "STB") return st + "/" + pt + ":" + dt;
  if (c == "TD") return dt;
  if (c == "TB") return s + "/" + pt + ":" + dt;
  if (c == "BK") return cb;
  if (c == "E") return lf;
  if (c == "EXE") return le;
  if (c == "DOW") return le + "tabdef/";
  if (c == "BKAD") return made(ds + "BCK/");
  if (c == "TPD") return made(ds + "TEMP/");
  if (c == "DE") return made(ds + "EXPORTA/");
  if (c == "DI") return made(ds + "IMPORTA/");
  if (c == "BKAB" || c == "TPB") {
    const std::string sub = c == "BKAB" ? "BCK" : "TEMP";
    // The folder is created under the local Diretorio_Servidor, but the text returned is the
    // database path joined with the server's separator.
    if (Status st = EnsureFolder(ds + sub + "/"); !st.ok()) return st;
    return cb + sep + sub + sep;
  }
  if (c == "RTM") {
    const std::string local = lf + "RTM/";
    // When RTM cannot be created under Local_FDB, the Local_EXE variant is returned without
    // checking that it exists.
    if (EnsureFolder(local).ok()) return local;
    return le + "RTM/";
  }
  return std::string();
}

std::string CaminhoKorv(const SettingsLocation& where, std::string_view code) {
  const IniFile ini(KorvIniPath(where));
  const auto read = [&](std::string_view key) { return ini.ReadString("KORV", key); };
  const std::string y = read("Ano");
  const std::string cb = read("Caminho_Base_Dados");
  const std::string ds = read("Diretorio_Servidor");
  const std::string s = read("Servidor");
  const char sep = ServerSeparator(ini, "KORV");

  const std::string c = AsciiUpper(code);
  if (c == "TD") {
    std::string r = cb;
    if (!s.empty()) {
      r = read("Diretorio_Servidor_TABDEF");
      if (Trim(r).empty()) r = ds;
    }
    // Table definitions sit next to the "KORV_8" folder, wherever the
    // setting points below it.
    const std::string upper = AsciiUpper(r);
    // Example: "c:\sis\korv_8\dados\" is cut to "c:\sis\korv_8", which has no trailing separator,
    // so the result is "c:\sis\korv_8/TABDEF/".
    if (const size_t at = upper.find("KORV_8"); at != std::string::npos) r.resize(at + 6);
    return EndsWithSeparator(r) ? r + "TABDEF/" : r + "/TABDEF/";
  }
  // With a server named, only D and B have a value, and B ends with the server's separator;
  // without a server, B, D and BK all give the same local ARQ folder.
  if (!s.empty()) {
    if (c == "D") return ds + "ARQ" + y + "/";
    if (c == "B") return s + ":" + cb + "ARQ" + y + sep;
    return std::string();
  }
  if (c == "B" || c == "D" || c == "BK") return cb + "ARQ" + y + "/";
  return std::string();
}

}  // namespace tav
