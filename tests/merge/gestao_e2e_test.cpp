// The invisible procurement run end to end: the host simulator writes the
// procurement settings and starts the real editor program on a copy of the
// demo; the stored document is read back once the editor has gone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <regex>
#include <set>

#include "data/fb/statement.h"
#include "doc/doc_notation.h"
#include "editor/demo_fixture.h"
#include "formats/rtf/rtf_writer.h"
#include "merge/field_catalogue.h"
#include "support/processo.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool Tem(const std::string& t, const std::string& p) { return t.find(p) != std::string::npos; }

// The hand-off of one procurement document; the demo's documents are listed
// in tools/demo/generate/demo_management.py.
struct Entrega {
  std::string tipo, numero, chave, fornecedor;
  std::vector<std::string> extra;
};

class CompraInvisivel {
 public:
  CompraInvisivel() {
    fs::create_directory(dir_.path() / "run");
    chmod((dir_.path() / "run").c_str(), 0700);
    fs::create_symlink(TAV_EDITOR_EXE, demo_.path() / "tavernel-editor");
  }

  fb::Connection& Banco() {
    if (!db_.connected()) {
      fb::ConnectionSettings s;
      s.database = (demo_.path() / "ARQ2026" / "KORV2026.FDB").string();
      s.user = "SYSDBA";
      db_.Open(s);
    }
    return db_;
  }

  // Puts `rtf` into the template document (NUMERO 0) of the type.
  void GravaModelo(int id_doc, const std::string& rtf) {
    fb::Statement up(Banco(), "UPDATE DOCUMENTOS_RTF SET RTF = :R WHERE ID_DOC = :I");
    up.SetParam("R", rtf);
    up.SetParam("I", int64_t{id_doc});
    ASSERT_EQ(up.Execute(), 1);
  }

  // Runs host and editor to the end and returns the host's log.
  std::string Roda(const Entrega& e) {
    db_.Close();
    std::vector<std::string> args = {
        TAV_HOST_EXE, "--editor", (demo_.path() / "tavernel-editor").string(), "--limite", "80", "--empresa", "1",
        "--exercicio", "2026", "--ano", "2026", "--tipo", e.tipo, "--numero", e.numero, "--grava-compras",
        "--sessao", "1", "--licitacao", "1", "--proclic", "000012/26", "--chave", e.chave, "--fornecedor",
        e.fornecedor, "--invisivel", "S"};
    args.insert(args.end(), e.extra.begin(), e.extra.end());
    args.push_back("KORV_COMPRAS");
    const fs::path log = dir_.path() / "host.log";
    EXPECT_EQ(Executa(args, log, dir_.path() / "run", dir_.path() / "data", 90s), 0) << ReadFile(log);
    return ReadFile(log);
  }

  std::string Documento(int id_doc) {
    fb::Statement st(Banco(), "SELECT RTF FROM DOCUMENTOS_RTF WHERE ID_DOC = :I");
    st.SetParam("I", int64_t{id_doc});
    st.Open();
    if (!st.Fetch()) return {};
    std::string t = TextoPlano(st[size_t{0}].AsString());
    st.Close();
    return t;
  }

 private:
  TempDir dir_;
  DemoFolder demo_;
  fb::Connection db_;
};

// Every placeholder of a catalogue, one per paragraph.
std::string ModeloComTudo(const std::vector<std::string>& catalogo) {
  std::string notacao;
  for (const std::string& item : catalogo) {
    if (item.rfind("{{", 0) != 0) continue;
    if (!notacao.empty()) notacao += "¶";
    notacao += item;
  }
  return WriteRtf(DocFromNotation(notacao));
}

std::set<std::string> Restantes(const std::string& texto) {
  std::set<std::string> r;
  static const std::regex kPlaceholder(R"(\{\{[^{}]*\}\})");
  for (std::sregex_iterator i(texto.begin(), texto.end(), kPlaceholder), end; i != end; ++i) r.insert(i->str());
  return r;
}

std::string Junta(const std::set<std::string>& s) {
  std::string out;
  for (const std::string& x : s) out += x + " ";
  return out;
}

TEST(GestaoEndToEnd, InvisibleProcurementRunMergesSavesAndEnds) {
  CompraInvisivel run;
  const std::string out = run.Roda({"1", "1", "000012/26", ""});
  EXPECT_FALSE(Tem(out, "Deseja Salvar")) << out;
  const std::string t = run.Documento(11);
  EXPECT_TRUE(Tem(t, "ATA DA SESSÃO PÚBLICA Nº 1 DO PREGÃO PRESENCIAL Nº 5/2026")) << t;
  EXPECT_TRUE(Tem(t, "Valor total após o encerramento: R$ 25.910,00 (vinte e cinco mil, novecentos e dez reais).")) << t;
  EXPECT_TRUE(Tem(t, "VILA SERENA, 20 de março de 2026.")) << t;
  EXPECT_FALSE(Tem(t, "{{")) << "every value and section merged: " << t;
}

// A process document of a supplier holding every placeholder and section
// tag of the procurement catalogue: nothing is left unmerged.
TEST(GestaoEndToEnd, EveryPlaceholderOfTheProcurementCatalogueMerges) {
  CompraInvisivel run;
  run.GravaModelo(5, ModeloComTudo(CatalogoCompras()));
  run.Roda({"5", "5", "000012/26", "102"});
  const std::string t = run.Documento(15);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(Junta(Restantes(t)), "") << t;
  for (const char* esperado :
       {"PREGÃO PRESENCIAL", "DISTRIBUIDORA VALE VERDE LTDA. Cotou o menor preço para os itens:  2, 4.",
        "13.360,00 (treze mil, trezentos e sessenta reais).", "DISTRIBUIDORA VALE VERDE LTDA Habilitado.",
        "representada pelo(a) Sr.(a.) Fernanda Lima Rezende, CPF nº 246.357.468-91 e RG nº MG-22.333.444."})
    EXPECT_TRUE(Tem(t, esperado)) << esperado;
  EXPECT_FALSE(Tem(t, "ERRO AO PROCESSAR")) << t;
}

// The contract document with its addendum: the contract catalogue merges in
// full, the values come from contract 7/2026 and its first addendum.
TEST(GestaoEndToEnd, EveryPlaceholderOfTheContractCatalogueMerges) {
  CompraInvisivel run;
  run.GravaModelo(4, ModeloComTudo(CatalogoContrato()));
  run.Roda({"4", "4", "000007/26", "101", {"--adt-termo", "01", "--adt-dtlan", "01/08/2026"}});
  const std::string t = run.Documento(14);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(Junta(Restantes(t)), "") << t;
  for (const char* esperado :
       {"12.550,00\ndoze mil, quinhentos e cinquenta reais", "1.255,00\num mil, duzentos e cinquenta e cinco reais",
        "Acréscimo de valor", "ARROZ AGULHINHA TIPO 1, PACOTE DE 5 KG Marca: Serrano\nPCT\n500\n25,10\n12.550,00",
        "Fornecimento de arroz para a merenda escolar"})
    EXPECT_TRUE(Tem(t, esperado)) << esperado;
}

}  // namespace
}  // namespace tav::test
