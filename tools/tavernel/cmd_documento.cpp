// `tavernel documento`: a document as the database holds it, written out as
// RTF: a secretariat document (WQ_RTF) or a procurement document
// (DOCUMENTOS_RTF) of a site folder's settings. Support staff and the demo
// use it to look at what the editor saved.
#include <charconv>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "common/ci_string.h"
#include "common/safe_file.h"
#include "data/fb/connection.h"
#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "data/ini_file.h"
#include "data/module/connection_setup.h"
#include "data/module/database_logins.h"
#include "data/settings_paths.h"
#include "editor/bound_document.h"
#include "formats/rtf/rtf_writer.h"
#include "tavernel/command.h"

namespace tav::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "[--pasta PASTA] (--empresa E --ano A --tipo T --numero N | --compras --tipo T --numero N --chave C) "
    "SAIDA.rtf  (o documento gravado no banco da Secretaria, ou de Compras)";

// Accepts only a whole decimal int: empty text, trailing characters such as 12a, or a value out of
// int range give false.
bool Inteiro(const std::string& t, int& v) {
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

int Documento(const Args& args, std::ostream& out, std::ostream& err) {
  std::map<std::string, std::string> v;
  bool compras = false;
  std::string saida;
  // Valued options may repeat, the last one winning; the one argument that is not an option is the
  // output file.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--compras") {
      compras = true;
    } else if (a == "--pasta" || a == "--empresa" || a == "--ano" || a == "--tipo" || a == "--numero" ||
               a == "--chave") {
      if (i + 1 >= args.size()) return BadInput(err, a + " precisa de um valor");
      v[a] = args[++i];
    } else if (a.starts_with("--")) {
      return BadInput(err, "opção desconhecida " + a);
    } else if (saida.empty()) {
      saida = a;
    } else {
      return BadInput(err, "argumento inesperado \"" + a + "\"");
    }
  }
  int tipo = 0, numero = 0, empresa = 0;
  // Options not given read as empty through v[], which Inteiro rejects; --compras needs --chave,
  // otherwise --empresa must be an integer and --ano must not be empty.
  if (saida.empty() || !Inteiro(v["--tipo"], tipo) || !Inteiro(v["--numero"], numero) ||
      (compras ? v["--chave"].empty() : (!Inteiro(v["--empresa"], empresa) || v["--ano"].empty())))
    return BadInput(err, std::string("uso: documento ") + kUsage);
  if (AsciiUpper(fs::path(saida).extension().string()) != ".RTF") return BadInput(err, "SAIDA deve ser um arquivo .rtf");
  std::error_code ec;
  // Without --pasta the settings folder is the current directory.
  const SettingsLocation where{fs::absolute(v.count("--pasta") ? fs::path(v["--pasta"]) : fs::current_path(ec), ec)};

  fb::ConnectionSettings s;
  std::string sql;
  if (compras) {
    const std::string ano = Trim(IniFile(KorvIniPath(where)).ReadString("KORV", "Ano"));
    const DatabaseLogin login = LoadDatabaseLogins(where).gestao;
    // Procurement reads the management database of KORV.INI's Ano, with the management login.
    s.database = CaminhoKorv(where, "B") + "KORV" + ano + ".FDB";
    s.user = login.user;
    s.password = login.password;
    sql = "SELECT RTF FROM DOCUMENTOS_RTF WHERE NUMERO = :NUMERO AND TIPO = :TIPO AND CHAVE = :CHAVE";
  } else {
    const DatabaseLogin login = EscolheLoginSis(where);
    // The secretariat database is the site prefix followed by sis.ini's BANCO, opened with
    // EscolheLoginSis's login.
    s.database = PrefixoBaseSis(where) + IniFile(SisIniPath(where)).ReadString("SIS", "BANCO");
    s.user = login.user;
    s.password = login.password;
    sql = "SELECT TEXTO_RTF FROM WQ_RTF WHERE COD_EMP_RTF = :EMPRESA AND ANO_RTF = :ANO AND TIPO_RTF = :TIPO "
          "AND NUMERO_RTF = :NUMERO";
  }
  std::string texto;
  try {
    fb::Connection c;
    c.Open(s);
    fb::Statement st(c, sql);
    st.SetParam("TIPO", tipo);
    st.SetParam("NUMERO", numero);
    if (compras) {
      st.SetParam("CHAVE", v["--chave"]);
    } else {
      st.SetParam("EMPRESA", empresa);
      // The year is bound as the text given, not parsed as a number.
      st.SetParam("ANO", v["--ano"]);
    }
    st.Open();
    // Only the first matching row is written.
    const bool achou = st.Fetch();
    if (achou) texto = st[0].AsString();
    st.Close();
    if (!achou) {
      err << "tavernel documento: nenhum documento com essa chave em " << s.database << "\n";
      return kFailure;
    }
  } catch (const fb::DbError& e) {
    err << "tavernel documento: " << s.database << " (usuário " << s.user << "): " << e.what() << " (SQLCODE "
        << e.sql_code() << ")\n";
    return kFailure;
  }
  // The stored text is turned into a document and written back as RTF atomically; on success the
  // output path is printed.
  if (Status w = WriteFileAtomically(saida, WriteRtf(DocumentFromStoredText(texto))); !w.ok()) {
    err << "tavernel documento: " << w.message() << "\n";
    return kFailure;
  }
  out << saida << "\n";
  return 0;
}

}  // namespace

std::vector<Command> DocumentoCommands() { return {{"documento", kUsage, Documento}}; }

}  // namespace tav::cli
