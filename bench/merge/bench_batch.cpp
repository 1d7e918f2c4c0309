// The batch run ("ZLQ_LOTE") on an embedded copy of the demo database:
// N documents of P pages each, every one with the secretariat placeholders,
// authors and a contact, merged and saved. Items are documents.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/fb/statement.h"
#include "data/module/dm_editor.h"
#include "editor/main_form.h"
#include "merge/show_sequence.h"
#include "portas_nulas.h"

namespace {

namespace fs = std::filesystem;
using namespace tav;

// Written to LOTE_DOC of every inserted document and passed as SessaoLote, so the batch run finds
// exactly those rows.
constexpr int kLote = 99;

using bench::NullUi;
using bench::NullWindow;

// About `pages` A4 pages of 12-point text with the placeholders spread over
// them.
std::string Texto(int pages) {
  // The placeholder braces are written as \{ and \}, so the RTF reader sees them as literal text
  // and not as groups.
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw11906\\paperh16838"
      "\\margl1701\\margr1134\\margt1417\\margb1134\n"
      "\\pard\\qc\\b DECRETO LEGISLATIVO N\\'ba \\{\\{NUMERO\\}\\}/\\{\\{EXERCICIO\\}\\}\\b0\\par\n"
      "\\pard\\qj \\{\\{EMENTA / PARAGRAFO\\}\\}\\par\n";
  // Twelve articles per page, numbered across pages as p * 12 + i + 1. The second page (p = 1)
  // starts at Art. 13.
  for (int p = 0; p < pages; ++p) {
    for (int i = 0; i < 12; ++i)
      rtf += "\\pard\\qj\\fi1134 Art. " + std::to_string(p * 12 + i + 1) +
             " O Presidente da C\\'e2mara Municipal de \\{\\{MUNICIPIO\\}\\}, Estado de \\{\\{DESCRICAO DO "
             "ESTADO\\}\\}, no uso das atribui\\'e7\\'f5es que lhe confere o Regimento Interno, faz saber que o "
             "Plen\\'e1rio aprovou e ele promulga o seguinte texto, com a san\\'e7\\'e3o do Prefeito.\\par\n";
  }
  rtf += "\\pard\\qr \\{\\{PA\\'c7O\\}\\}, \\{\\{DATA DOCUMENTO EXTENSO\\}\\}.\\par\n"
         "\\pard\\qc\\b \\{\\{PRESIDENTE CAMARA\\}\\}\\b0\\par\n"
         "\\pard Autoria: \\{\\{AUTORES E CARGOS\\}\\}\\par\n"
         "\\pard \\{\\{CONTATO_TERMO\\}\\} \\{\\{CONTATO_NOME\\}\\}, \\{\\{CONTATO_ENDERECO\\}\\}, "
         "\\{\\{CONTATO_NUMERO\\}\\} - \\{\\{CONTATO_BAIRRO\\}\\}\\par}";
  return rtf;
}

// Builds a fresh demo database for one pair of benchmark arguments and holds its size. The
// destructor deletes the folder.
struct Banco {
  fs::path folder;
  int docs = 0;
  int pages = 0;

  Banco(int n, int p) : folder(fs::temp_directory_path() / ("tav-bench-lote-" + std::to_string(::getpid()))), docs(n),
                        pages(p) {
    // Clears anything left under the same name before the demo script creates the database again.
    fs::remove_all(folder);
    const std::string cmd = "'" TAV_SOURCE_DIR "/tools/demo/make-demo-db.sh' '" + folder.string() + "' >/dev/null";
    // Aborts here, because no benchmark can run without the database.
    if (std::system(cmd.c_str()) != 0) std::abort();
    fb::Connection c;
    c.Open(Settings());
    fb::Transaction t(c);
    // WQ_DOC and WQ_AUTORES share the key 100000 + i, and NUMERO 1000 + i links each document to
    // its WQ_RTF row.
    fb::Statement doc(c,
                      "INSERT INTO WQ_DOC (COD_EMP_DOC, INDICE_DOC, TIPO_DOC, NUMERO_DOC, ANO_DOC, DATA_DOC, "
                      "EMENTA_DOC, STATUS_DOC, CODIGO_CONTATO_DOC, LOTE_DOC, RESPONSAVEL_DOC) VALUES (1, :I, 2, :N, "
                      "'2026', '2026-05-20', 'Ementa do documento de teste.', 'S', '3', :L, 'Fulano')");
    // Each text is inserted as 'x' and replaced by the Reset call at the end of the constructor.
    fb::Statement rtf(c, "INSERT INTO WQ_RTF (COD_EMP_RTF, TIPO_RTF, ANO_RTF, NUMERO_RTF, TEXTO_RTF) VALUES (1, 2, "
                         "'2026', :N, 'x')");
    fb::Statement autor(c, "INSERT INTO WQ_AUTORES (CODIGO_AUT, INDICE_AUT, TIPO_AUT, COD_VER_AUT) VALUES (:C, :I, "
                           "'V', 1)");
    for (int i = 1; i <= docs; ++i) {
      doc.SetParam("I", 100000 + i);
      doc.SetParam("N", 1000 + i);
      doc.SetParam("L", kLote);
      doc.Execute(&t);
      rtf.SetParam("N", 1000 + i);
      rtf.Execute(&t);
      autor.SetParam("C", 100000 + i);
      autor.SetParam("I", 100000 + i);
      autor.Execute(&t);
    }
    t.Commit();
    Reset();
  }
  ~Banco() { fs::remove_all(folder); }

  fb::ConnectionSettings Settings() const {
    fb::ConnectionSettings s;
    s.database = (folder / "SIS.FDB").string();
    s.user = "SYSDBA";
    return s;
  }
  // Every document of the batch back to its text with placeholders.
  void Reset() const {
    fb::Connection c;
    c.Open(Settings());
    // NUMERO_RTF > 1000 covers every row the constructor inserted (1001 to 1000 + docs).
    fb::Statement st(c, "UPDATE WQ_RTF SET TEXTO_RTF = :T WHERE TIPO_RTF = 2 AND NUMERO_RTF > 1000");
    // Texto runs once per Reset, and every matching row gets the same text.
    st.SetParam("T", Texto(pages));
    st.Execute();
  }
};

void BM_LoteSecretaria(benchmark::State& state) {
  // range(0) is the document count and range(1) the pages per document, as given in the Args lists
  // below.
  const int docs = static_cast<int>(state.range(0));
  const int pages = static_cast<int>(state.range(1));
  Banco banco(docs, pages);
  HostSession session;
  session.SessaoModulo = "ZLQ_LOTE";
  session.SessaoEmpresa = "1";
  session.SessaoTipo = "2";
  session.SessaoExercicio = "2026";
  session.SessaoLote = std::to_string(kLote);
  NullUi ui;
  NullWindow window;
  for (auto _ : state) {
    // The reset, the data module, the form and FormShow all run paused, so only btnGerarLoteClick
    // is timed.
    state.PauseTiming();
    banco.Reset();
    ConnectionRequest request;
    request.where = {banco.folder};
    request.modo = "ZLQ";
    request.usuario_banco = "SYSDBA";
    // dm is declared before form, so it is destroyed after form. form holds a reference to *dm.
    auto dm = std::make_unique<TdmEditor>(ui, request);
    MainForm form(*dm, window, ui, session, "ZLQ", {banco.folder});
    ShowSequence show(form);
    show.FormShow();
    state.ResumeTiming();
    show.btnGerarLoteClick();
    // cover().done must equal docs, or the result is discarded as incomplete.
    if (show.cover().done != docs) state.SkipWithError("the batch did not process every document");
  }
  // Items are documents, so the report shows documents per second.
  state.SetItemsProcessed(state.iterations() * docs);
  state.counters["paginas"] = pages;
}
// One iteration per argument pair, since each pair builds its own database.
BENCHMARK(BM_LoteSecretaria)
    ->Args({100, 5})
    ->Args({1000, 5})
    ->Args({1000, 1})
    ->Args({1000, 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
