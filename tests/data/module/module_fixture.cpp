/*
 * Builds scratch Firebird databases and settings files for the data module's tests. SplitSqlScript
 * cuts a schema script into statements. Template creates an empty database without forced writes,
 * runs those statements through an fb::Connection and keeps the result in a cache folder keyed by
 * a hash of the script. CreateDatabase copies that cached file to the wanted path. ProgramFolder
 * writes sis.ini and KORV.INI into its temporary folder so they point at SIS.FDB and
 * ARQ2024/KORV2024.FDB there.
 */
#include "module_fixture.h"

#include <firebird/Interface.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

namespace tav::test {

std::vector<std::string> SplitSqlScript(const std::string& script) {
  std::vector<std::string> out;
  std::string current;
  // Trims blanks from the collected text and keeps it unless it is empty or is COMMIT in any case;
  // e.g. "  commit \n" is dropped, and " CREATE TABLE T (A INT) " is kept as "CREATE TABLE T (A
  // INT)".
  const auto flush = [&] {
    std::string s = current;
    current.clear();
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return;
    s = s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
    std::string upper;
    for (char c : s) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != "COMMIT") out.push_back(s);
  };
  for (size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (c == '\'' || c == '"') {
      const size_t end = script.find(c, i + 1);
      const size_t stop = end == std::string::npos ? script.size() : end + 1;
      current.append(script, i, stop - i);
      i = stop - 1;
    } else if (c == '/' && i + 1 < script.size() && script[i + 1] == '*') {
      const size_t end = script.find("*/", i + 2);
      i = end == std::string::npos ? script.size() : end + 1;
      current += ' ';
    } else if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
      const size_t end = script.find('\n', i);
      // i lands on the newline, which ++i skips; a newline is added in its place, so the comment
      // text is dropped but the line break stays.
      i = end == std::string::npos ? script.size() : end;
      current += '\n';
    } else if (c == ';') {
      flush();
    } else {
      current += c;
    }
  }
  // Text after the last ';' still counts as a statement.
  flush();
  return out;
}

fb::ConnectionSettings EmbeddedSettings(const std::filesystem::path& path) {
  fb::ConnectionSettings s;
  s.database = path.string();
  s.user = "SYSDBA";
  return s;
}

namespace {

// A scratch database need not survive a power cut: without forced writes a
// commit does not wait for the disk (the setting stays with the file and
// its copies).
void CreateWithoutForcedWrites(const std::filesystem::path& path) {
  Firebird::IMaster* master = Firebird::fb_get_master_interface();
  Firebird::ThrowStatusWrapper status(master->getStatus());
  Firebird::IXpbBuilder* dpb = nullptr;
  Firebird::IProvider* provider = master->getDispatcher();
  try {
    // Dialect 3, 8192-byte pages and WIN1252 as the database charset are fixed here, so every
    // cached template shares them.
    dpb = master->getUtilInterface()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
    dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
    dpb->insertInt(&status, isc_dpb_page_size, 8192);
    dpb->insertString(&status, isc_dpb_set_db_charset, "WIN1252");
    dpb->insertInt(&status, isc_dpb_force_write, 0);
    Firebird::IAttachment* a = provider->createDatabase(&status, path.string().c_str(), dpb->getBufferLength(&status),
                                                        dpb->getBuffer(&status));
    // The attachment is only used to create the file; the schema is applied later over a separate
    // connection.
    a->detach(&status);
  } catch (const Firebird::FbException& e) {
    char text[512];
    master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
    // Recorded as a non-fatal test failure; the function then returns normally.
    ADD_FAILURE() << "cannot create " << path << ": " << text;
  }
  // Cleanup runs on both paths; dpb stays null if the builder itself could not be made.
  if (dpb) dpb->dispose();
  provider->release();
  status.dispose();
}

// Applying a schema takes seconds, and every test runs in a process of its
// own: each schema is applied once into a cache in the build folder, keyed
// by its text, and copied from there.
std::filesystem::path Template(const std::string& schema_file) {
  namespace fs = std::filesystem;
  const std::string script = ReadFile(fs::path(TAV_SCHEMA_DIR) / schema_file);
  const fs::path cache = TAV_SCHEMA_CACHE_DIR;
  // Example: if the text of management.sql hashes to H, the cache file is management.sql-H.fdb, so
  // any edit to the script gives a new name and a fresh build.
  const fs::path path = cache / (schema_file + "-" + std::to_string(std::hash<std::string>{}(script)) + ".fdb");
  std::error_code ec;
  // An error from exists reads as false, so the template is built again.
  if (fs::exists(path, ec)) return path;
  fs::create_directories(cache);
  // Built under a name of this process and renamed whole, so parallel
  // tests never copy a half-made file.
  const fs::path partial = path.string() + "." + std::to_string(::getpid()) + ".part";
  // Clears a leftover from an earlier run with the same process id, so creation starts with no
  // file there.
  fs::remove(partial, ec);
  CreateWithoutForcedWrites(partial);
  {
    // The block closes the connection before the file is renamed.
    fb::Connection c;
    c.Open(EmbeddedSettings(partial));
    for (const std::string& statement : SplitSqlScript(script)) c.ExecuteImmediate(statement);
  }
  fs::rename(partial, path);
  return path;
}

}  // namespace

void CreateDatabase(const std::filesystem::path& path, const std::string& schema_file) {
  std::filesystem::create_directories(path.parent_path());
  // overwrite_existing lets a test recreate a database over one already at that path.
  std::filesystem::copy_file(Template(schema_file), path, std::filesystem::copy_options::overwrite_existing);
}

ProgramFolder::ProgramFolder() = default;

void ProgramFolder::WriteSis(const std::string& body) const { WriteFile(path() / "sis.ini", "[SIS]\r\n" + body); }

void ProgramFolder::WriteKorv(const std::string& body) const { WriteFile(path() / "KORV.INI", "[KORV]\r\n" + body); }

void ProgramFolder::UseEmbeddedSis(const std::string& extra) const {
  // folder() ends in '/', so Caminho_Base_Dados followed by BANCO names SIS.FDB in this folder,
  // the same file as SisDatabase().
  WriteSis("EMBARCADO=S\r\nCaminho_Base_Dados=" + folder() + "\r\nBANCO=SIS.FDB\r\n" + extra);
}

void ProgramFolder::UseLocalKorv(const std::string& extra) const {
  // Ano=2024 is what leads to the ARQ2024 folder and KORV2024 file that KorvDatabase() names under
  // this folder.
  WriteKorv("Ano=2024\r\nCaminho_Base_Dados=" + folder() + "\r\n" + extra);
}

void ProgramFolder::CreateKorvDatabase() const { CreateDatabase(KorvDatabase(), "management.sql"); }

}  // namespace tav::test
