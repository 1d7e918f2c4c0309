/*
 * Tests how settings files are found and how their values turn into database and folder texts. It
 * covers CaminhoSis for sis.ini codes, CaminhoKorv for KORV.INI, FindFileIgnoreCase,
 * PastaKorvIni's per-user copy and LeVariavelAmbiente. Each test writes settings into a fresh
 * TempDir and passes that folder as the SettingsLocation. ScopedEnv sets or clears APPDATA,
 * XDG_CONFIG_HOME and HOME for one test, so the per-user folder is predictable. Several tests also
 * check the folders that asking for a path creates on disk.
 */
#include "data/settings_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "data/ini_file.h"
#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Sets (or, with nullopt, removes) an environment variable for one test.
class ScopedEnv {
 public:
  // The old value is saved before the change so the destructor can restore it; a variable that was
  // unset is unset again.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Adds the trailing '/' that the folder texts under test end with.
std::string Folder(const fs::path& p) { return p.string() + "/"; }

struct PathCase {
  const char* code;
  const char* expected;
};

TEST(CaminhoSisTest, DefaultsGiveTheLocalServer) {
  TempDir dir;
  WriteFile(dir / "sis.ini", "[SIS]\r\nCaminho_Base_Dados=C:\\DADOS\\\r\nBANCO=X.FDB\r\n");
  const SettingsLocation where{dir.path()};
  const auto prefix = CaminhoSis(where, "B");
  ASSERT_TRUE(prefix.ok());
  // Without Servidor or PORTA, B gives "localhost/3050:" plus Caminho_Base_Dados; the file name
  // from BANCO is appended by the test.
  EXPECT_EQ(*prefix + IniFile(SisIniPath(where)).ReadString("SIS", "BANCO"),
            "localhost/3050:C:\\DADOS\\X.FDB");

  WriteFile(dir / "sis.ini", "[SIS]\r\nServidor=\r\nCaminho_Base_Dados=/d/\r\n");
  // An empty Servidor counts as missing, and the code matches without case.
  EXPECT_EQ(*CaminhoSis(where, "b"), "localhost/3050:/d/");
}

TEST(CaminhoSisTest, CodesGiveTheirTexts) {
  TempDir dir;
  const std::string common =
      "Servidor=srv\r\nPORTA=3051\r\nCaminho_Base_Dados=/base/\r\n"
      "Diretorio_Servidor=/shared/\r\nDefinicoes_Tabelas=/defs/\r\nLocal_FDB=/lf/\r\n"
      "Local_EXE=/le/\r\n";
  const SettingsLocation where{dir.path()};

  WriteFile(dir / "sis.ini", "[SIS]\r\n" + common);
  // With no TABDEF settings: D and AP give Diretorio_Servidor; SB and B give server/port: plus
  // Caminho_Base_Dados; STB and TB do the same with Definicoes_Tabelas. TD and BK give the bare
  // folders, E and EXE the Local_ values, and DOW adds tabdef/ to Local_EXE. Unknown or empty
  // codes give empty text.
  const PathCase defaults[] = {
      {"D", "/shared/"},           {"AP", "/shared/"},      {"SB", "srv/3051:/base/"},
      {"B", "srv/3051:/base/"},    {"sb", "srv/3051:/base/"}, {"STB", "srv/3051:/defs/"},
      {"TB", "srv/3051:/defs/"},   {"TD", "/defs/"},        {"BK", "/base/"},
      {"E", "/lf/"},               {"EXE", "/le/"},         {"DOW", "/le/tabdef/"},
      {"XYZ", ""},                 {"", ""},
  };
  for (const auto& c : defaults) EXPECT_EQ(*CaminhoSis(where, c.code), c.expected) << c.code;

  WriteFile(dir / "sis.ini",
            "[SIS]\r\n" + common + "ServidorTABDEF=tab\r\nPORTATD=4000\r\n");
  // ServidorTABDEF changes the server only for STB, PORTATD changes the port for both STB and TB,
  // and B keeps Servidor and PORTA.
  const PathCase tabdef[] = {
      {"STB", "tab/4000:/defs/"}, {"TB", "srv/4000:/defs/"}, {"B", "srv/3051:/base/"}};
  for (const auto& c : tabdef) EXPECT_EQ(*CaminhoSis(where, c.code), c.expected) << c.code;
}

TEST(CaminhoSisTest, ServerSystemChangesOnlyServerFolderSeparators) {
  TempDir dir;
  fs::create_directory(dir / "shared");
  const std::string common = "[SIS]\r\nCaminho_Base_Dados=/base/\r\nDiretorio_Servidor=" +
                             Folder(dir / "shared") + "\r\n";
  const SettingsLocation where{dir.path()};
  // The separator goes before and after BCK or TEMP, appended to Caminho_Base_Dados as written.
  // LINUX gives '/', hence "/base//BCK/", while WINDOWS or no SO_Servidor gives '\\'.
  const struct {
    const char* so;
    const char* bkab;
    const char* tpb;
  } cases[] = {{"LINUX", "/base//BCK/", "/base//TEMP/"},
               {"WINDOWS", "/base/\\BCK\\", "/base/\\TEMP\\"},
               {"", "/base/\\BCK\\", "/base/\\TEMP\\"}};
  for (const auto& c : cases) {
    WriteFile(dir / "sis.ini", common + (*c.so ? std::string("SO_Servidor=") + c.so + "\r\n" : ""));
    EXPECT_EQ(*CaminhoSis(where, "BKAB"), c.bkab) << c.so;
    EXPECT_EQ(*CaminhoSis(where, "TPB"), c.tpb) << c.so;
    // B is not affected by SO_Servidor.
    EXPECT_EQ(*CaminhoSis(where, "B"), "localhost/3050:/base/") << c.so;
  }
  // The local side of both is made sure of.
  EXPECT_TRUE(fs::is_directory(dir / "shared" / "BCK"));
  EXPECT_TRUE(fs::is_directory(dir / "shared" / "TEMP"));
}

TEST(CaminhoSisTest, CreatesLocalSubFolders) {
  TempDir dir;
  fs::create_directory(dir / "shared");
  const std::string ds = Folder(dir / "shared");
  WriteFile(dir / "sis.ini", "[SIS]\r\nDiretorio_Servidor=" + ds + "\r\n");
  const SettingsLocation where{dir.path()};
  // Each code names a subfolder of Diretorio_Servidor, which the call creates; the second call
  // shows that an existing folder is no error.
  const PathCase cases[] = {
      {"BKAD", "BCK/"}, {"TPD", "TEMP/"}, {"DE", "EXPORTA/"}, {"DI", "IMPORTA/"}};
  for (const auto& c : cases) {
    const auto folder = CaminhoSis(where, c.code);
    ASSERT_TRUE(folder.ok()) << folder.message();
    EXPECT_EQ(*folder, ds + c.expected);
    EXPECT_TRUE(fs::is_directory(*folder)) << c.code;
    // Asking again finds the folder there.
    EXPECT_TRUE(CaminhoSis(where, c.code).ok());
  }
}

TEST(CaminhoSisTest, FolderThatCannotBeMadeIsAnError) {
  TempDir dir;
  // The shared folder is missing: nothing is made up below it.
  const std::string ds = Folder(dir / "unmounted" / "share");
  WriteFile(dir / "sis.ini", "[SIS]\r\nDiretorio_Servidor=" + ds + "\r\n");
  const SettingsLocation where{dir.path()};
  for (const char* code : {"BKAD", "BKAB", "TPD", "TPB", "DE", "DI"}) {
    const auto folder = CaminhoSis(where, code);
    ASSERT_FALSE(folder.ok()) << code;
    // rfind from position 0 checks that the message starts with this text.
    EXPECT_EQ(folder.message().rfind("Não é possível criar o diretório: " + ds, 0), 0u)
        << folder.message();
  }
  // No parent folders are made, not even the top missing one.
  EXPECT_FALSE(fs::exists(dir / "unmounted"));
  // D returns the setting without making any folder, so it still succeeds.
  EXPECT_TRUE(CaminhoSis(where, "D").ok());
}

TEST(CaminhoSisTest, RtmFallsBackToTheProgramFolderWithoutError) {
  TempDir dir;
  fs::create_directory(dir / "lf");
  const SettingsLocation where{dir.path()};
  WriteFile(dir / "sis.ini", "[SIS]\r\nLocal_FDB=" + Folder(dir / "lf") +
                                 "\r\nLocal_EXE=/le/\r\n");
  // RTM makes an RTM subfolder under Local_FDB.
  EXPECT_EQ(*CaminhoSis(where, "RTM"), Folder(dir / "lf") + "RTM/");
  EXPECT_TRUE(fs::is_directory(dir / "lf" / "RTM"));

  WriteFile(dir / "sis.ini", "[SIS]\r\nLocal_FDB=" + Folder(dir / "none" / "lf") +
                                 "\r\nLocal_EXE=/le/\r\n");
  // When that folder cannot be made, RTM gives Local_EXE plus RTM/ and still reports success.
  const auto fallback = CaminhoSis(where, "RTM");
  ASSERT_TRUE(fallback.ok());
  EXPECT_EQ(*fallback, "/le/RTM/");
}

TEST(CaminhoSisTest, SettingsFileFoundWhateverItsCase) {
  TempDir dir;
  WriteFile(dir / "SIS.INI", "[SIS]\r\nServidor=srv\r\n");
  // The upper-case SIS.INI is found; with Caminho_Base_Dados unset, nothing follows the colon.
  EXPECT_EQ(*CaminhoSis(SettingsLocation{dir.path()}, "B"), "srv/3050:");
}

struct KorvCase {
  const char* name;
  std::string ini;  // section "KORV" body
  const char* code;
  const char* expected;
};

class CaminhoKorvTest : public testing::TestWithParam<KorvCase> {};

TEST_P(CaminhoKorvTest, GivesTheText) {
  const KorvCase& c = GetParam();
  TempDir dir;
  WriteFile(dir / "KORV.INI", "[KORV]\r\n" + c.ini);
  // APPDATA is cleared so the runner's environment cannot change where KORV.INI is looked for.
  ScopedEnv no_appdata("APPDATA", std::nullopt);
  EXPECT_EQ(CaminhoKorv(SettingsLocation{dir.path()}, c.code), c.expected);
}

// Servidor makes these settings remote. kLocal has no server and spells its year key in lower
// case, which still matches.
const std::string kRemote =
    "Servidor=srv\r\nCaminho_Base_Dados=/dados/\r\nAno=2018\r\nDiretorio_Servidor=/mnt/korv/\r\n";
const std::string kLocal = "Caminho_Base_Dados=/dados/\r\nano=2018\r\n";

// Remote B is server:base plus ARQ<Ano>, ending in '/' for LINUX and '\\' otherwise; remote D uses
// Diretorio_Servidor. BK is known only locally, where B, D and BK all give the base folder. TD
// cuts its value after the KORV_8 folder in any case and adds TABDEF/. A blank TABDEF setting
// falls back to Diretorio_Servidor, and a value without a final separator gets one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaminhoKorvTest,
    testing::Values(
        KorvCase{"remote_linux_b", kRemote + "SO_Servidor=LINUX\r\n", "B", "srv:/dados/ARQ2018/"},
        KorvCase{"remote_windows_b", kRemote, "b", "srv:/dados/ARQ2018\\"},
        KorvCase{"remote_d_is_local", kRemote, "D", "/mnt/korv/ARQ2018/"},
        KorvCase{"remote_bk_unknown", kRemote, "BK", ""},
        KorvCase{"local_b", kLocal, "B", "/dados/ARQ2018/"},
        KorvCase{"local_d", kLocal, "d", "/dados/ARQ2018/"},
        KorvCase{"local_bk", kLocal, "BK", "/dados/ARQ2018/"},
        KorvCase{"local_other", kLocal, "X", ""},
        KorvCase{"td_remote_cut_after_korv_8",
                 kRemote + "Diretorio_Servidor_TABDEF=/srv/Korv_8/dados/\r\n", "TD",
                 "/srv/Korv_8/TABDEF/"},
        KorvCase{"td_remote_blank_uses_shared", kRemote + "Diretorio_Servidor_TABDEF=  \r\n",
                 "TD", "/mnt/korv/TABDEF/"},
        KorvCase{"td_remote_without_separator",
                 kRemote + "Diretorio_Servidor_TABDEF=/defs\r\n", "TD", "/defs/TABDEF/"},
        KorvCase{"td_local_uses_base", "Caminho_Base_Dados=/x/KORV_8/ARQ/\r\n", "TD",
                 "/x/KORV_8/TABDEF/"},
        KorvCase{"td_windows_value_ends_with_backslash",
                 "Caminho_Base_Dados=C:\\KORV_8\\\r\n", "TD", "C:\\KORV_8/TABDEF/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaminhoKorvTest, ManagementDatabaseTexts) {
  TempDir dir;
  const SettingsLocation where{dir.path()};
  ScopedEnv no_appdata("APPDATA", std::nullopt);
  WriteFile(dir / "korv.ini", "[KORV]\r\n" + kRemote + "SO_Servidor=LINUX\r\n");
  // The lower-case korv.ini is found; KORV2018.FDB is appended by the test.
  EXPECT_EQ(CaminhoKorv(where, "B") + "KORV2018.FDB", "srv:/dados/ARQ2018/KORV2018.FDB");
  WriteFile(dir / "korv.ini", "[KORV]\r\nCaminho_Base_Dados=/dados/\r\nAno=2018\r\n");
  EXPECT_EQ(CaminhoKorv(where, "B") + "KORV2018.FDB", "/dados/ARQ2018/KORV2018.FDB");
}

TEST(FindFileIgnoreCaseTest, PrefersTheExactSpelling) {
  TempDir dir;
  // With no file at all, the exact spelling is returned.
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), "KORV.INI"), dir / "KORV.INI");
  WriteFile(dir / "korv.ini", "");
  // A single match in another case is returned.
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), "KORV.INI"), dir / "korv.ini");
  WriteFile(dir / "Korv.Ini", "");
  // With korv.ini and Korv.Ini both present, the test expects Korv.Ini.
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), "KORV.INI"), dir / "Korv.Ini");
  WriteFile(dir / "KORV.INI", "");
  // Once the exact spelling exists, it is chosen over the others.
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), "KORV.INI"), dir / "KORV.INI");
  // A missing folder still gives the joined path.
  EXPECT_EQ(FindFileIgnoreCase(dir / "missing", "x.ini"), dir / "missing" / "x.ini");
}

TEST(PastaKorvIniTest, SharedFileUnlessTerminalServices) {
  TempDir dir;
  TempDir appdata;
  ScopedEnv env("APPDATA", appdata.path().string());
  const SettingsLocation where{dir.path()};
  EXPECT_EQ(PastaKorvIni(where, "KORV.INI"), Folder(dir.path()));  // no file at all
  // N, empty, lower-case s and SIM all keep the shared folder; only S, with blanks trimmed as the
  // next test shows, turns on the per-user copy.
  for (const char* value : {"N", "", "s", "SIM"}) {
    WriteFile(dir / "KORV.INI", std::string("[KORV]\r\nTERMINAL_SERVICES=") + value + "\r\n");
    EXPECT_EQ(PastaKorvIni(where, "KORV.INI"), Folder(dir.path())) << value;
  }
  // Nothing is made under APPDATA when the shared file is used.
  EXPECT_FALSE(fs::exists(appdata / "Tavernel"));
}

TEST(PastaKorvIniTest, PerUserCopyIsMadeOnceAndUsedFromThenOn) {
  TempDir dir;
  TempDir appdata;
  ScopedEnv env("APPDATA", appdata.path().string());
  const SettingsLocation where{dir.path()};
  WriteFile(dir / "korv.ini", "[KORV]\r\nTERMINAL_SERVICES= S \r\nAno=2018\r\n");

  const std::string user = Folder(appdata.path()) + "Tavernel/KORV_8/";
  EXPECT_EQ(PastaKorvIni(where, "KORV.INI"), user);
  // The first call copies the shared file, found as korv.ini, byte for byte.
  EXPECT_EQ(ReadFile(user + "KORV.INI"), ReadFile(dir / "korv.ini"));

  // Later changes to the shared file are not seen by this user.
  WriteFile(dir / "korv.ini", "[KORV]\r\nTERMINAL_SERVICES=S\r\nAno=2019\r\nCaminho_Base_Dados=/d/\r\n");
  // Once the copy exists it is used as it is. The year stays 2018, and the copy has no
  // Caminho_Base_Dados, so B gives just ARQ2018/.
  EXPECT_EQ(PastaKorvIni(where, "KORV.INI"), user);
  EXPECT_EQ(IniFile(KorvIniPath(where)).ReadString("KORV", "Ano"), "2018");
  EXPECT_EQ(CaminhoKorv(where, "B"), "ARQ2018/");
}

TEST(PastaKorvIniTest, WithoutAppDataUsesTheConfigFolder) {
  TempDir dir;
  TempDir config;
  // An APPDATA of only blanks counts as unset, so XDG_CONFIG_HOME is used, and without it
  // HOME/.config.
  ScopedEnv no_appdata("APPDATA", "  ");
  ScopedEnv xdg("XDG_CONFIG_HOME", config.path().string());
  WriteFile(dir / "KORV.INI", "[KORV]\r\nTERMINAL_SERVICES=S\r\n");
  EXPECT_EQ(PastaKorvIni(SettingsLocation{dir.path()}, "KORV.INI"),
            Folder(config.path()) + "Tavernel/KORV_8/");

  ScopedEnv no_xdg("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv home("HOME", config.path().string());
  EXPECT_EQ(PastaKorvIni(SettingsLocation{dir.path()}, "KORV.INI"),
            Folder(config.path()) + ".config/Tavernel/KORV_8/");
}

TEST(PastaKorvIniTest, FailureFallsBackToTheProgramFolder) {
  TempDir dir;
  TempDir appdata;
  WriteFile(appdata / "file", "");
  // The per-user folder cannot be made below a plain file.
  ScopedEnv env("APPDATA", (appdata / "file").string());
  WriteFile(dir / "KORV.INI", "[KORV]\r\nTERMINAL_SERVICES=S\r\n");
  // The failure is not reported: the shared program folder is used instead.
  EXPECT_EQ(PastaKorvIni(SettingsLocation{dir.path()}, "KORV.INI"), Folder(dir.path()));
}

TEST(LeVariavelAmbienteTest, EmptyWhenNotSet) {
  ScopedEnv set("TAV_TEST_VAR", "valor");
  // A set variable comes back as its text.
  EXPECT_EQ(LeVariavelAmbiente("TAV_TEST_VAR"), "valor");
  ScopedEnv unset("TAV_TEST_VAR", std::nullopt);
  // Once unset, the variable reads as empty text.
  EXPECT_EQ(LeVariavelAmbiente("TAV_TEST_VAR"), "");
}

}  // namespace
}  // namespace tav
