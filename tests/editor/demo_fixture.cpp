/*
 * Builds a private demo environment for each test and the helpers that read it back. DemoFolder
 * copies the cached demo into a temporary folder and rewrites both settings files so that every
 * path in them points at that copy. DemoEditor opens a data module on the folder and builds the
 * main form on it, drawing on a caller's window or on its own recording one. Valor reads one value
 * in a transaction of its own, and TextoPlano and TextoDocumento turn a stored RTF row into plain
 * text for assertions.
 */
#include "editor/demo_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "data/fb/statement.h"
#include "editor/bound_document.h"
#include "formats/text/text_writer.h"
#include "support/demo_cache.h"

namespace tav::test {

namespace fs = std::filesystem;

DemoFolder::DemoFolder() {
  // overwrite_existing lets the copy land in the temporary folder, which already exists; WriteSis
  // then replaces the cache's settings.
  fs::copy(DemoCache(), path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  WriteSis("");
}

void DemoFolder::WriteSis(const std::string& extra) const {
  // Every path key is the copy's folder plus a trailing slash, so /tmp/d gives
  // Documentos_Modelo=/tmp/d/modelos/.
  const std::string f = path().string() + "/";
  std::string ini = "[SIS]\r\nEMBARCADO=S\r\nServidor=localhost\r\nPORTA=3050\r\nSO_Servidor=LINUX\r\n";
  ini += "Caminho_Base_Dados=" + f + "\r\nDiretorio_Servidor=" + f + "\r\nBANCO=SIS.FDB\r\n";
  ini += "Documentos_Modelo=" + f + "modelos/\r\nDocumentos_Arquivo=" + f + "arquivos/\r\n";
  // `extra` goes last, so it follows every key the demo writes itself.
  ini += "ArquivosHTML=" + f + "html/\r\nCARREGAR_DICIONARIO=N\r\n" + extra;
  WriteFile(path() / "sis.ini", ini);
  // The management settings point at this copy too, never at the cache.
  WriteFile(path() / "KORV.INI",
            "[KORV]\r\nAno=2026\r\nServidor=\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + f +
                "\r\nDiretorio_Servidor=" + f +
                "\r\nTERMINAL_SERVICES=N\r\n\r\n[KORV_DOC_COMPRAS]\r\nNRO_SESSAO=1\r\nNRO_LICITACAO=1\r\n"
                "NRO_PROCLIC=000012/26\r\nCHAVE=000012/26\r\nINVISIVEL=N\r\nCARREGAR_DICIONARIO=N\r\n");
}

HostSession SessaoDemo(const std::string& modulo, const std::string& tipo, const std::string& numero) {
  HostSession s;
  s.SessaoUsuario = "SECRET";
  s.SessaoPainel = "Secretaria";
  s.SessaoAno = "2026";
  s.SessaoEmpresa = "1";
  s.SessaoEntidade = "CÂMARA MUNICIPAL DE VILA SERENA";
  s.SessaoModulo = modulo;
  s.SessaoTipo = tipo;
  s.SessaoExercicio = "2026";
  s.SessaoNumero = numero;
  return s;
}

DemoEditor::DemoEditor(const HostSession& s, std::string modo, EditorWindow* janela) : session(s) {
  ConnectionRequest request;
  request.where = demo.where();
  request.modo = modo;
  request.usuario_banco = "SYSDBA";
  // The module comes first because the form takes it by reference; UsuarioBanco is then set on the
  // module as well as in the request.
  dm = std::make_unique<TdmEditor>(ui, request);
  dm->UsuarioBanco = "SYSDBA";
  form = std::make_unique<MainForm>(*dm, janela ? *janela : window, ui, session, modo, demo.where());
}

fb::Value DemoEditor::Valor(const std::string& sql) {
  fb::Connection& c = dm->Conexao();
  fb::Transaction t(c);
  fb::Statement st(c, sql);
  st.Open(&t);
  fb::Value v;
  // Only the first row is read; with no row, the default-constructed Value is returned.
  if (st.Fetch()) v = st[size_t{0}];
  st.Close();
  t.Commit();
  return v;
}

std::string TextoPlano(const std::string& stored) {
  TextWriteOptions o;
  o.crlf = false;
  std::string t = RenderText(DocumentFromStoredText(stored), o);
  while (!t.empty() && t.back() == '\n') t.pop_back();
  return t;
}

std::string DemoEditor::TextoDocumento(int tipo, const std::string& ano, int numero) {
  // The year is quoted and the numbers are not, so tipo 2 and numero 5 end the query with
  // "TIPO_RTF = 2 AND ANO_RTF = '<ano>' AND NUMERO_RTF = 5".
  return TextoPlano(Texto("SELECT TEXTO_RTF FROM WQ_RTF WHERE COD_EMP_RTF = 1 AND TIPO_RTF = " + std::to_string(tipo) +
                          " AND ANO_RTF = '" + ano + "' AND NUMERO_RTF = " + std::to_string(numero)));
}

}  // namespace tav::test
