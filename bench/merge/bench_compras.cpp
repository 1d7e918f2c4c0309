// The procurement merge of one document, from the editor's start to the
// saved row, on an embedded copy of the demo with a generated auction of
// 2,000 items, 30 bidders and 5 bidding rounds (the invisible run: merge,
// save, end). The template repeats the whole procurement field list, every
// value placeholder and section tag, `copias` times; without sections it
// repeats only the value placeholders, to show the merge's growth with the
// document's size.
//
//   bench_merge_compras [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <memory>
#include <string>

#include "common/encoding.h"
#include "data/fb/statement.h"
#include "data/module/dm_editor.h"
#include "editor/main_form.h"
#include "leilao_gerado.h"
#include "merge/despacho_secoes.h"
#include "merge/field_catalogue.h"
#include "merge/gestao.h"
#include "merge/show_sequence.h"
#include "portas_nulas.h"

namespace {

namespace fs = std::filesystem;
using namespace tav;

constexpr int kItens = 2000;
constexpr int kNumlic = 30;
constexpr int kDocumento = 30;  // ID_DOC of the merged document
constexpr int kModelo = 5;      // ID_DOC of the template of its type

using bench::NullUi;
using bench::NullWindow;

// Whether a catalogue line is a section tag of the dispatch tables.
bool Secao(const std::string& item) {
  static const std::set<std::string, std::less<>> kTags = [] {
    std::set<std::string, std::less<>> tags;
    for (auto tabela : {DespachoContrato, DespachoContratoLicitacao, DespachoProcessoSolicitacoes,
                        DespachoProcessoResumos, DespachoProcesso, DespachoComissao, DespachoFornecedor})
      for (const LinhaDespacho& linha : tabela()) tags.insert("{{" + std::string(linha.tag) + "}}");
    return tags;
  }();
  return kTags.count(item) > 0;
}

// The field list `copias` times, one placeholder per paragraph, as RTF.
std::string Modelo(int copias, bool com_secoes) {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\n";
  for (int c = 0; c < copias; ++c)
    for (const std::string& item : CatalogoCompras()) {
      if (item.rfind("{{", 0) != 0 || (!com_secoes && Secao(item))) continue;
      rtf += "\\pard ";
      for (unsigned char ch : Utf8ToCp1252(item)) {
        if (ch == '{' || ch == '}' || ch == '\\') rtf += '\\';
        if (ch < 0x80) {
          rtf += static_cast<char>(ch);
        } else {
          static const char kHex[] = "0123456789abcdef";
          rtf += "\\'";
          rtf += kHex[ch >> 4];
          rtf += kHex[ch & 15];
        }
      }
      rtf += "\\par\n";
    }
  return rtf + "}";
}

fb::ConnectionSettings Banco(const fs::path& folder) {
  fb::ConnectionSettings s;
  s.database = (folder / "ARQ2026" / "KORV2026.FDB").string();
  s.user = "SYSDBA";
  return s;
}

// The generated process takes the descriptive columns (object, dates,
// commission, ...) of the demo's process 1 and its session, so that every
// value placeholder has something to merge.
void CopiaDescricao(const fs::path& f) {
  fb::Connection c;
  c.Open(Banco(f));
  for (const char* tabela : {"CADLIC", "CADLIC_SESSAO"}) {
    fb::Statement campos(c,
                         "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T AND "
                         "TRIM(RDB$FIELD_NAME) NOT IN ('NUMLIC', 'PROCLIC', 'SESSAO')");
    campos.SetParam("T", std::string(tabela));
    campos.Open();
    std::string sets;
    while (campos.Fetch()) {
      const std::string nome = campos[size_t{0}].AsString();
      sets += (sets.empty() ? "" : ", ") + nome + " = (SELECT O." + nome + " FROM " + tabela + " O WHERE O.NUMLIC = 1" +
              (std::string(tabela) == "CADLIC" ? "" : " AND O.SESSAO = 1") + ")";
    }
    fb::Statement up(c, "UPDATE " + std::string(tabela) + " SET " + sets + " WHERE NUMLIC = :N");
    up.SetParam("N", kNumlic);
    up.Execute();
  }
  fb::Statement sai(c, "DELETE FROM LICITCOMISS WHERE NUMLIC = :N");
  sai.SetParam("N", kNumlic);
  sai.Execute();
  fb::Statement comissao(c, "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) SELECT :N, CODCOMISS FROM LICITCOMISS "
                            "WHERE NUMLIC = 1");
  comissao.SetParam("N", kNumlic);
  comissao.Execute();
}

// The demo with the generated auction and its document, made once.
const fs::path& Demo() {
  static const fs::path folder = [] {
    // Kept between runs: the 300,000 bids take minutes to insert.
    const fs::path f = fs::temp_directory_path() / ("tav-bench-compras-" + std::to_string(kItens));
    if (fs::exists(f / "pronto")) {
      CopiaDescricao(f);
      return f;
    }
    fs::remove_all(f);
    const std::string cmd = "'" TAV_SOURCE_DIR "/tools/demo/make-demo-db.sh' '" + f.string() + "' >/dev/null";
    if (std::system(cmd.c_str()) != 0) std::abort();
    fb::Connection c;
    c.Open(Banco(f));
    bench::LeilaoGerado l;
    l.numlic = kNumlic;
    l.proclic = "000030/26";
    l.itens = kItens;
    l.primeiro_fornecedor = 1001;
    bench::InsereLeilao(c, l);
    fb::Statement doc(c,
                      "INSERT INTO DOCUMENTOS_RTF (ID_DOC, NUMERO, TIPO, CHAVE, DATADOC, DIGITADO, RTF, NUMLIC, "
                      "SESSAO, CODIF) VALUES (:I, :I, 5, '000030/26', '2026-06-01', '1', 'INSERIR TEXTO', :L, 1, "
                      "1001)");
    doc.SetParam("I", kDocumento);
    doc.SetParam("L", kNumlic);
    doc.Execute();
    bench::AtualizaEstatisticas(c);
    c.Close();
    const std::string p = f.string() + "/";
    std::ofstream(f / "KORV.INI") << "[KORV]\r\nAno=2026\r\nServidor=\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" << p
                                  << "\r\nDiretorio_Servidor=" << p
                                  << "\r\nTERMINAL_SERVICES=N\r\n\r\n[KORV_DOC_COMPRAS]\r\nNRO_SESSAO=1\r\n"
                                     "NRO_LICITACAO=30\r\nNRO_PROCLIC=000030/26\r\nCHAVE=000030/26\r\n"
                                     "NRO_FORNECEDOR=1001\r\nINVISIVEL=S\r\nCARREGAR_DICIONARIO=N\r\n";
    CopiaDescricao(f);
    std::ofstream(f / "pronto") << "1";
    return f;
  }();
  return folder;
}

// The template in place and the document back to its first state.
void Prepara(const std::string& modelo) {
  fb::Connection c;
  c.Open(Banco(Demo()));
  fb::Statement m(c, "UPDATE DOCUMENTOS_RTF SET RTF = :R WHERE ID_DOC = :I");
  m.SetParam("R", modelo);
  m.SetParam("I", kModelo);
  m.Execute();
  m.SetParam("R", std::string("INSERIR TEXTO"));
  m.SetParam("I", kDocumento);
  m.Execute();
}

std::string Gravado() {
  fb::Connection c;
  c.Open(Banco(Demo()));
  fb::Statement st(c, "SELECT RTF FROM DOCUMENTOS_RTF WHERE ID_DOC = :I");
  st.SetParam("I", kDocumento);
  st.Open();
  if (!st.Fetch()) return {};
  std::string rtf = st[size_t{0}].AsString();
  st.Close();
  return rtf;
}

// The saved document's size, or -1 when a placeholder was left.
int64_t Salvo() {
  const std::string rtf = Gravado();
  return rtf.find("\\{\\{") != std::string::npos || rtf == "INSERIR TEXTO" ? -1 : static_cast<int64_t>(rtf.size());
}

// The first placeholders left in the saved document.
std::string Restantes() {
  const std::string rtf = Gravado();
  std::string out;
  for (size_t i = rtf.find("\\{\\{"); i != std::string::npos && out.size() < 300; i = rtf.find("\\{\\{", i + 4))
    out += rtf.substr(i, rtf.find("\\}", i) + 4 - i) + " ";
  return rtf == "INSERIR TEXTO" ? "the template was not applied" : out;
}

void BM_MesclaCompras(benchmark::State& state) {
  const int copias = static_cast<int>(state.range(0));
  const bool secoes = state.range(1) != 0;
  const std::string modelo = Modelo(copias, secoes);
  HostSession session;
  session.SessaoUsuario = "COMPRAS";
  session.SessaoModulo = "KORV_COMPRAS";
  session.SessaoEmpresa = "1";
  session.SessaoTipo = "5";
  session.SessaoExercicio = "2026";
  session.SessaoAno = "2026";
  session.SessaoNumero = std::to_string(kDocumento);
  NullUi ui;
  int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Prepara(modelo);
    NullWindow window;
    state.ResumeTiming();
    {
      ConnectionRequest request;
      request.where = {Demo()};
      request.modo = "KORV_COMPRAS";
      request.usuario_banco = "SYSDBA";
      auto dm = std::make_unique<TdmEditor>(ui, request);
      dm->UsuarioBanco = "SYSDBA";
      MainForm form(*dm, window, ui, session, "KORV_COMPRAS", {Demo()});
      ShowSequence show(form, RamosGestaoCom(std::make_shared<EstadoGestao>()));
      show.FormShow();
    }
    state.PauseTiming();
    bytes = Salvo();
    if (window.ended != 0 || bytes < 0) {
      state.SkipWithError(("not merged and saved in full: " + Restantes()).c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.counters["rtf_bytes"] = static_cast<double>(bytes);
  state.counters["modelo_bytes"] = static_cast<double>(modelo.size());
  state.SetComplexityN(static_cast<int64_t>(modelo.size()));
}
BENCHMARK(BM_MesclaCompras)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
