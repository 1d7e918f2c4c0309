// `tavernel diagnostico`: checks a site's installation, item by item, and
// says for each one "OK" or what is wrong and how to put it right. Support
// staff run it in the folder that holds sis.ini and KORV.INI (the folder the
// hosts start the editor from). Passwords are never printed.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/ci_string.h"
#include "data/fb/connection.h"
#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "data/ini_file.h"
#include "data/module/connection_setup.h"
#include "data/module/database_logins.h"
#include "data/settings_paths.h"
#include "convert/document_converter.h"
#include "startup/local_socket.h"
#include "tavernel/command.h"
#ifdef TAV_HAVE_SPELLING
#include "spelling/dicionario.h"
#endif

namespace tav::cli {

namespace {

namespace fs = std::filesystem;

// The tables of the suite the editor reads or writes (schema/).
const std::vector<std::string> kTabelasSecretaria = {"WQ_DOC", "WQ_RTF", "WQ_PARAMETROS", "WQ_CLI",
                                                      "WQ_VEREADORES", "WQ_SECRETARIO", "WQ_PRESIDENTE",
                                                      "WQ_COMISSOES", "WQ_AUTORES"};
// The management database tables, checked the same way as the secretariat ones: VerificaBase
// reports any of these names that are missing from the upper-cased catalogue.
const std::vector<std::string> kTabelasGestao = {"MODELO_RTF", "DOCUMENTOS_RTF", "CADCLI", "TABEMPRESA",
                                                  "CADLIC", "CADPROLIC", "CADPRO", "CADORC", "CONTRATOS"};

// Writes one line per item behind a fixed-width status column (OK, FALHA, --) and counts only
// failures; Diagnostico turns that count into its exit code, so notes never make a run fail.
class Relatorio {
 public:
  explicit Relatorio(std::ostream& out) : out_(out) {}
  void Ok(const std::string& item, const std::string& detalhe) {
    out_ << "OK     " << item << ": " << detalhe << "\n";
  }
  // `problema` says what is wrong, `solucao` what to do.
  void Falha(const std::string& item, const std::string& problema, const std::string& solucao) {
    std::string texto;
    // Continuation lines of a multi-line problem are indented by seven spaces, the width of the
    // "FALHA  " prefix, so they line up under the item text.
    for (char c : problema) texto += c == '\n' ? std::string("\n       ") : std::string(1, c);
    out_ << "FALHA  " << item << ": " << texto << "\n       como resolver: " << solucao << "\n";
    ++falhas_;
  }
  void Nota(const std::string& item, const std::string& texto) { out_ << "--     " << item << ": " << texto << "\n"; }
  int falhas() const { return falhas_; }

 private:
  std::ostream& out_;
  int falhas_ = 0;
};

// Falls back to the numeric id when the account has no passwd entry, e.g. uid 1001 with no entry
// gives "uid 1001".
std::string Dono(uid_t uid) {
  if (const passwd* p = getpwuid(uid)) return p->pw_name;
  return "uid " + std::to_string(uid);
}

// A key's value for the report; passwords only say whether they are set.
std::string Mostra(std::string_view key, const std::string& value) {
  // Any key containing SENHA, in any case, is masked; an empty password is labelled as the default
  // applying rather than shown as empty.
  if (AsciiUpper(std::string(key)).find("SENHA") != std::string::npos)
    return value.empty() ? "(vazia: vale o padrão)" : "(definida)";
  // Other values are quoted, so surrounding spaces show up; optional keys reach this untrimmed.
  return value.empty() ? "(vazia)" : "\"" + value + "\"";
}

// A settings file: found, readable, and the keys a site must set.
bool VerificaIni(Relatorio& r, const fs::path& arquivo, std::string_view secao,
                 const std::vector<std::string>& obrigatorias, const std::vector<std::string>& opcionais) {
  const std::string nome = arquivo.filename().string();
  std::error_code ec;
  // A missing file returns false at once, so the caller skips the library and database checks that
  // need its keys.
  if (!fs::exists(arquivo, ec)) {
    r.Falha(nome, "não encontrado em " + arquivo.parent_path().string(),
            "crie o arquivo a partir dos exemplos em /usr/share/doc/tavernel/examples/");
    return false;
  }
  const IniFile ini(arquivo);
  // An unreadable file also returns false before any key is read.
  if (Status st = ini.CheckReadable(); !st.ok()) {
    r.Falha(nome, st.message(), "grave-o como texto Windows-1252 (ou ASCII), com a seção [" + std::string(secao) + "]");
    return false;
  }
  r.Ok(nome, arquivo.string());
  bool completo = true;
  for (const std::string& k : obrigatorias) {
    // Required keys are trimmed first, so a value made only of spaces counts as absent.
    const std::string v = Trim(ini.ReadString(secao, k));
    if (v.empty()) {
      r.Falha(nome + " [" + std::string(secao) + "] " + k, "chave ausente ou vazia",
              "defina " + k + "= na seção [" + std::string(secao) + "] (veja docs/instalacao.md)");
      completo = false;
    } else {
      r.Ok(nome + " [" + std::string(secao) + "] " + k, Mostra(k, v));
    }
  }
  // Optional keys are reported only when present, as notes that never count as failures.
  for (const std::string& k : opcionais)
    if (ini.ValueExists(secao, k)) r.Nota(nome + " [" + std::string(secao) + "] " + k, Mostra(k, ini.ReadString(secao, k)));
  // True only when every required key is set; the caller uses this to decide whether to go on to
  // the library and database.
  return completo;
}

// Opens `base` with `login` and checks the tables; the item names the
// database, its text and the login's user name.
void VerificaBase(Relatorio& r, const std::string& item, const std::string& base, const DatabaseLogin& login,
                  const std::vector<std::string>& tabelas) {
  const std::string onde = base + " (usuário " + login.user + ")";
  // A path with no colon, or an absolute one, is treated as a local file and checked on disk, e.g.
  // /srv/db.fdb; "server:/path/db.fdb" is not, and goes straight to the connection attempt.
  const bool local = base.find(':') == std::string::npos || fs::path(base).is_absolute();
  std::error_code ec;
  if (local && !fs::exists(base, ec)) {
    r.Falha(item, "arquivo de banco de dados não encontrado: " + base,
            "confira Caminho_Base_Dados e o nome do banco, e que o arquivo está nesta máquina");
    return;
  }
  fb::ConnectionSettings s;
  s.database = base;
  s.user = login.user;
  s.password = login.password;
  fb::Connection c;
  try {
    c.Open(s);
  } catch (const fb::DbError& e) {
    // The default hint covers server, port and path; it is replaced by the login hint only for
    // SQLCODE -902 when the message mentions password.
    std::string solucao = "confira o servidor, a porta e o caminho nas configurações, e que o servidor Firebird está ativo";
    if (e.sql_code() == -902 && std::string(e.what()).find("password") != std::string::npos)
      solucao = "crie o login no servidor ou ajuste USUARIO_*/SENHA_* nas configurações (docs/instalacao.md)";
    r.Falha(item, "não abre " + onde + ": " + e.what() + " (SQLCODE " + std::to_string(e.sql_code()) + ")", solucao);
    return;
  } catch (const std::exception& e) {
    r.Falha(item, "não abre " + onde + ": " + e.what(), "confira a biblioteca cliente do Firebird (libfbclient2)");
    return;
  }
  r.Ok(item, "conectado a " + onde);
  try {
    std::set<std::string> presentes;
    // Lists user tables only, where the system flag is 0 or null; TRIM removes the padding of the
    // CHAR name column so names compare exactly.
    fb::Statement st(c, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    st.Open();
    while (st.Fetch()) presentes.insert(AsciiUpper(st[0].AsString()));
    st.Close();
    std::string faltam;
    for (const std::string& t : tabelas)
      if (!presentes.count(t)) faltam += (faltam.empty() ? "" : ", ") + t;
    if (faltam.empty())
      r.Ok(item + ": tabelas", std::to_string(tabelas.size()) + " tabelas do sistema presentes");
    else
      r.Falha(item + ": tabelas", "faltam as tabelas " + faltam,
              "este não é o banco do sistema, ou ele está incompleto: aponte para o banco certo");
  } catch (const std::exception& e) {
    r.Falha(item + ": tabelas", std::string("não foi possível ler o catálogo: ") + e.what(),
            "dê ao login acesso de leitura ao banco");
  }
}

void VerificaBiblioteca(Relatorio& r, const SettingsLocation& where, const fs::path& ini, std::string_view secao,
                        std::string_view padrao) {
  // The DLL key defaults to `padrao` when absent; ResolveClientLibrary decides whether that name
  // can be used here.
  const std::string dll = IniFile(ini).ReadString(secao, "DLL", padrao);
  const Result<std::string> lib = ResolveClientLibrary(where, dll);
  const std::string item = ini.filename().string() + " biblioteca cliente";
  if (lib.ok())
    r.Ok(item, dll.find('/') == std::string::npos ? "a do sistema (libfbclient)" : *lib);
  else
    r.Falha(item, lib.message(), "apague a chave DLL (usa a libfbclient do sistema) ou corrija o caminho");
}

void VerificaPastaExecucao(Relatorio& r) {
  const Result<fs::path> pasta = ipc::RuntimeFolder();
  if (!pasta.ok()) {
    r.Falha("pasta de execução", pasta.message(),
            "rode como o usuário dono da pasta, ou defina XDG_RUNTIME_DIR para uma pasta sua (modo 0700)");
    return;
  }
  struct stat st {};
  // The owner shows as ? when stat fails.
  const std::string dono = ::stat(pasta->c_str(), &st) == 0 ? Dono(st.st_uid) : "?";
  r.Ok("pasta de execução", pasta->string() + " (dono " + dono + ")");
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  // Even when RuntimeFolder succeeded, an XDG_RUNTIME_DIR owned by someone other than the
  // effective user is a failure, the case the hint about sudo/su addresses.
  if (xdg && *xdg && ::stat(xdg, &st) == 0 && st.st_uid != geteuid())
    r.Falha("XDG_RUNTIME_DIR", std::string(xdg) + " pertence a " + Dono(st.st_uid) + ", não a " + Dono(geteuid()),
            "entre como o próprio usuário (não use sudo/su sem -l) ou defina XDG_RUNTIME_DIR para uma pasta sua");
}

void VerificaDicionario(Relatorio& r, const SettingsLocation& where) {
#ifdef TAV_HAVE_SPELLING
  // Only the program folder is set, the other settings keep their defaults, and only the first
  // file returned is reported.
  DictionarySettings s;
  s.program_folder = where.program_folder;
  const auto files = DictionariesToLoad(s);
  if (files.empty())
    r.Falha("dicionário", "nenhum dicionário na pasta do programa nem o pt_BR do sistema",
            "instale o pacote hunspell-pt-br (apt-get install hunspell-pt-br)");
  else
    r.Ok("dicionário", files.front().dic.string());
#else
  (void)where;
  // Builds without spelling report a note, not a failure, so the exit code is unaffected.
  r.Nota("dicionário", "este programa foi compilado sem verificação ortográfica");
#endif
}

void VerificaConversor(Relatorio& r) {
  // A missing converter is a failure, since document import depends on it.
  if (const auto soffice = FindConverter({}))
    r.Ok("conversor de documentos", soffice->string());
  else
    r.Falha("conversor de documentos", "soffice (LibreOffice) não encontrado; importar .doc/.docx/.odt não funciona",
            "instale o pacote libreoffice-writer-nogui");
}

// The fonts documents ask for most, or their metric twins.
void VerificaFontes(Relatorio& r) {
  // With HOME unset the user font folder becomes /.local/share/fonts.
  const std::vector<fs::path> pastas = {"/usr/share/fonts", "/usr/local/share/fonts",
                                        fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/") / ".local/share/fonts"};
  // Each family is satisfied by its own file or its Liberation metric twin; file names are
  // compared case-insensitively.
  const std::vector<std::pair<std::string, std::vector<std::string>>> procuradas = {
      {"Times New Roman", {"times.ttf", "LiberationSerif-Regular.ttf"}},
      {"Arial", {"arial.ttf", "LiberationSans-Regular.ttf"}},
      {"Courier New", {"cour.ttf", "LiberationMono-Regular.ttf"}}};
  for (const auto& [familia, arquivos] : procuradas) {
    std::string achado;
    for (const fs::path& pasta : pastas) {
      std::error_code ec;
      // A folder's walk stops at the first error, such as the folder not existing, or once a match
      // is found; later folders are searched only while nothing was found.
      for (auto it = fs::recursive_directory_iterator(pasta, fs::directory_options::skip_permission_denied, ec);
           !ec && it != fs::recursive_directory_iterator() && achado.empty(); it.increment(ec))
        for (const std::string& a : arquivos)
          if (AsciiUpper(it->path().filename().string()) == AsciiUpper(a)) achado = it->path().string();
      if (!achado.empty()) break;
    }
    if (achado.empty())
      r.Falha("fonte " + familia, "nem a fonte nem a equivalente Liberation estão instaladas; o PDF muda de paginação",
              "instale o pacote fonts-liberation");
    else
      r.Ok("fonte " + familia, achado);
  }
}

int Diagnostico(const Args& args, std::ostream& out, std::ostream& err) {
  // Zero or one argument: without one, the settings folder is the current directory.
  if (args.size() > 1) return BadInput(err, "diagnostico recebe no máximo a PASTA das configurações");
  std::error_code ec;
  // Relative folders are made absolute so the report and the settings paths name the full
  // location.
  const fs::path pasta = fs::absolute(args.empty() ? fs::current_path(ec) : fs::path(args[0]), ec);
  if (!fs::is_directory(pasta, ec)) return BadInput(err, "\"" + pasta.string() + "\" não é uma pasta");
  const SettingsLocation where{pasta};
  Relatorio r(out);
  out << "Diagnóstico da instalação em " << pasta.string() << "\n";

  // Secretariat: sis.ini and its database.
  const fs::path sis = SisIniPath(where);
  // The embedded-mode key set to S, trimmed and in any case, means no Servidor or PORTA is needed.
  const bool embarcado = AsciiUpper(Trim(IniFile(sis).ReadString("SIS", kEmbarcadoKey))) == "S";
  std::vector<std::string> obrigatorias = {"Caminho_Base_Dados", "BANCO"};
  // The server keys are put first so the report lists Servidor, PORTA, Caminho_Base_Dados, BANCO
  // in that order.
  if (!embarcado) obrigatorias.insert(obrigatorias.begin(), {"Servidor", "PORTA"});
  if (VerificaIni(r, sis, "SIS", obrigatorias,
                  {"EMBARCADO", "SO_Servidor", "Diretorio_Servidor", "Documentos_Modelo", "Documentos_Arquivo",
                   "ArquivosHTML", "DLL", "USUARIO_ADMIN", "SENHA_ADMIN", "USUARIO_SIS", "SENHA_SIS",
                   "HANDOFF_ESPERA_MS", "COPIA_RECUPERACAO_MINUTOS", "CARREGAR_DICIONARIO"})) {
    // The library and database are checked only when every required key is set.
    VerificaBiblioteca(r, where, sis, "SIS", "gds32.DLL");
    // The database path is the site prefix followed by BANCO, read untrimmed.
    const std::string base = PrefixoBaseSis(where) + IniFile(sis).ReadString("SIS", "BANCO");
    VerificaBase(r, "banco da Secretaria", base, EscolheLoginSis(where), kTabelasSecretaria);
  }

  // Management: KORV.INI and the database of its year, when the site has it.
  const fs::path korv = KorvIniPath(where);
  // A missing KORV.INI is only a note, since sites without the management modules do not have one.
  if (!fs::exists(korv, ec)) {
    r.Nota("KORV.INI", "ausente (só é necessário para os módulos de Gestão: Compras, Orçamento, Contas)");
  } else if (VerificaIni(r, korv, "KORV", {"Ano", "Caminho_Base_Dados"},
                         {"Servidor", "SO_Servidor", "Diretorio_Servidor", "TERMINAL_SERVICES", "DLL",
                          "USUARIO_BANCO", "SENHA_BANCO", "USUARIO_BLOQUEIO", "SENHA_BLOQUEIO",
                          "COPIA_RECUPERACAO_MINUTOS"})) {
    VerificaBiblioteca(r, where, korv, "KORV", "fbclient.dll");
    const std::string ano = Trim(IniFile(korv).ReadString("KORV", "Ano"));
    // The database file is named by the year, e.g. Ano=24 gives KORV24.FDB under the folder
    // CaminhoKorv returns for "B".
    const std::string base = CaminhoKorv(where, "B") + "KORV" + ano + ".FDB";
    VerificaBase(r, "banco da Gestão " + ano, base, LoadDatabaseLogins(where).gestao, kTabelasGestao);
  }

  // These checks run whatever the settings checks found.
  VerificaDicionario(r, where);
  VerificaConversor(r);
  VerificaFontes(r);
  VerificaPastaExecucao(r);

  if (r.falhas() == 0)
    out << "\nTudo certo.\n";
  else
    out << "\n" << r.falhas() << (r.falhas() == 1 ? " problema encontrado.\n" : " problemas encontrados.\n");
  // Any failure returns kFailure; notes alone give 0.
  return r.falhas() == 0 ? 0 : kFailure;
}

}  // namespace

std::vector<Command> DiagnosticoCommands() {
  return {{"diagnostico", "[PASTA]  (confere a instalação: configurações, bancos, dicionário, conversor, fontes)",
           Diagnostico}};
}

}  // namespace tav::cli
