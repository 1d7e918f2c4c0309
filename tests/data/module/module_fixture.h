// Scratch databases and settings files for the data module's tests: a
// program folder in a fresh temporary folder, its sis.ini and KORV.INI, and
// embedded databases built from schema/.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/fb/connection.h"
#include "data/settings_paths.h"
#include "support/test_support.h"

namespace tav::test {

// The statements of an SQL script: split at ";" outside quotes and
// comments; "COMMIT" is left out (each statement commits on its own).
std::vector<std::string> SplitSqlScript(const std::string& script);

// Creates an embedded database at `path` and applies schema/<schema_file>.
void CreateDatabase(const std::filesystem::path& path, const std::string& schema_file);

// Settings for the embedded engine (no password is checked there).
fb::ConnectionSettings EmbeddedSettings(const std::filesystem::path& path);

// A program folder with both settings files; the secretariat database
// SIS.FDB (embedded) and the management database ARQ2024/KORV2024.FDB are
// made on demand.
class ProgramFolder {
 public:
  ProgramFolder();
  const std::filesystem::path& path() const { return dir_.path(); }
  SettingsLocation where() const { return {dir_.path()}; }
  std::string folder() const { return dir_.path().string() + "/"; }

  // Replaces the files' whole text.
  void WriteSis(const std::string& section_body) const;
  void WriteKorv(const std::string& section_body) const;

  // sis.ini for the embedded SIS.FDB of this folder, plus `extra` lines.
  void UseEmbeddedSis(const std::string& extra = "") const;
  // KORV.INI for the local ARQ2024/KORV2024.FDB of this folder, plus `extra`.
  void UseLocalKorv(const std::string& extra = "") const;

  std::filesystem::path SisDatabase() const { return path() / "SIS.FDB"; }
  std::filesystem::path KorvDatabase() const { return path() / "ARQ2024" / "KORV2024.FDB"; }
  void CreateSisDatabase() const { CreateDatabase(SisDatabase(), "secretariat.sql"); }
  void CreateKorvDatabase() const;

 private:
  TempDir dir_;
};

}  // namespace tav::test
