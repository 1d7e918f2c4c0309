// The unattended jobs of the secretariat: the batch merge ("ZLQ_LOTE") and
// the HTML export of a type and year ("ZLQ_HTML").
#include <stdexcept>

#include "data/module/document_key.h"
#include "editor/file_names.h"
#include "formats/html/html_writer.h"
#include "merge/show_sequence.h"
#include "startup/program_entry.h"

namespace tav {
namespace {

// The key's numeric parts are converted from the state's strings, while EXERCICIO is kept as the
// string itself.
DocumentKey ChaveAtual(const DocumentoAtual& e) {
  DocumentKey key;
  key.EMPRESA = ParaInteiro(e.EmpresaAtual);
  key.TIPO = ParaInteiro(e.TipoAtual);
  key.EXERCICIO = e.ExercicioAtual;
  key.NUMERO = ParaInteiro(e.NumeroAtual);
  return key;
}

// Copies the current record's document fields into the shared state as strings; ChaveAtual and
// PainelDoc read them from there.
void DoRegistro(DocumentoAtual& e, data::Dataset& lista) {
  e.EmpresaAtual = lista.Get("COD_EMP_DOC").AsString();
  e.TipoAtual = lista.Get("TIPO_DOC").AsString();
  e.ExercicioAtual = lista.Get("ANO_DOC").AsString();
  e.NumeroAtual = lista.Get("NUMERO_DOC").AsString();
}

// Ends the program with exit code 0 once the user has closed the message.
void Concluido(MainForm& form) {
  form.ui().ShowMessage({std::string(kTituloAplicacao), std::string(kMsgDocumentosGerados), MsgIcon::kNone,
                         MsgButtons::kOk, true});
  form.window().EndProgram(0);
}

// Stopped by the user: the documents done so far stay, and the run does not
// end as a success.
void Cancelado(MainForm& form, int feitos, int total) {
  form.ui().ShowMessage({std::string(kTituloAplicacao),
                         "Geração cancelada: " + std::to_string(feitos) + " de " + std::to_string(total) +
                             " documentos gerados.",
                         MsgIcon::kWarning, MsgButtons::kOk, true});
  form.window().EndProgram(kSaidaCancelada);
}

}  // namespace

// The cover shows the type and number that DoRegistro last stored.
void ShowSequence::PainelDoc() {
  cover_.documento = "Tipo: " + form_.estado.TipoAtual + "   - Número: " + form_.estado.NumeroAtual;
  MostraCover();
}

void ShowSequence::TimerLoteTimer() {
  // The timer does nothing unless the session names a batch.
  if (form_.session().SessaoLote.empty()) return;
  try {
    btnGerarLoteClick();
  } catch (const std::exception& e) {
    // An unattended run that stopped short is a failed run.
    form_.ui().Error(e.what());
    form_.window().EndProgram(1);
  }
}

void ShowSequence::TimerHTMLTimer() {
  // The timer does nothing unless the session's module is the HTML export.
  if (form_.session().SessaoModulo != "ZLQ_HTML") return;
  try {
    btnGerarHTMLClick();
  } catch (const std::exception& e) {
    // An unattended run that stopped short is a failed run.
    form_.ui().Error(e.what());
    form_.window().EndProgram(1);
  }
}

void ShowSequence::btnGerarLoteClick() {
  TdmEditor& dm = form_.dm();
  DocumentoAtual& e = form_.estado;
  // The counters are reset and shown before the batch opens, so the cover does not show the
  // previous run while AbreLote works.
  cover_.total = cover_.done = 0;
  MostraCover();
  dm.AbreLote(ParaInteiro(form_.session().SessaoLote));
  data::Dataset& lote = dm.cdsLOTE;
  lote.First();
  cover_.total = lote.RecordCount();
  MostraCover();
  OpcoesMescla opcoes;
  opcoes.numero_sem_zeros = false;
  // The cover shows each contact's name as the merge loads it.
  opcoes.ao_carregar_contato = [this](const std::string& nome) {
    cover_.contato = nome;
    MostraCover();
  };
  // Records are visited by position from 1 to RecordCount, and each step reloads the state, the
  // RTF and the bound editor before the document is merged and saved.
  for (int i = 1; i <= lote.RecordCount(); ++i) {
    lote.MoveTo(i);
    DoRegistro(e, lote);
    const bool existe = dm.AbreRTF(ChaveAtual(e));
    form_.bound().Refresh();
    PainelDoc();
    if (existe) {
      // The author lists are built anew for each document.
      MesclaDocumento(form_, ctx_, opcoes);
    }
    // The save also runs when AbreRTF found no stored document; any failed save throws, and
    // TimerLoteTimer turns that into exit code 1.
    if (!form_.rvActionSave1Execute())
      throw std::runtime_error("O documento " + e.NumeroAtual + " não foi gravado: " + form_.UltimaFalha());
    ++cover_.done;
    MostraCover();
    // A cancel is honoured only between documents, so a request during the last one still ends in
    // Concluido.
    if (i < lote.RecordCount() && form_.window().BatchCancelRequested()) {
      Cancelado(form_, cover_.done, cover_.total);
      return;
    }
  }
  Concluido(form_);
}

void ShowSequence::btnGerarHTMLClick() {
  TdmEditor& dm = form_.dm();
  DocumentoAtual& e = form_.estado;
  const HostSession& s = form_.session();
  std::string pasta;
  // In kModoCompras `pasta` stays empty; otherwise "ArquivosHTML" is used, falling back to
  // "Documentos_Arquivo".
  if (form_.modo() != kModoCompras) {
    pasta = form_.LeSis("ArquivosHTML");
    if (pasta.empty()) pasta = form_.LeSis("Documentos_Arquivo");
  }
  cover_.total = cover_.done = 0;
  MostraCover();
  e.EmpresaAtual = s.SessaoEmpresa;
  e.TipoAtual = s.SessaoTipo;
  e.ExercicioAtual = s.SessaoExercicio;
  // AbreHTML receives the year as the text of its integer value, while ExercicioAtual keeps the
  // session's text for the folder name.
  dm.AbreHTML(std::to_string(ParaInteiro(e.ExercicioAtual)), ParaInteiro(e.EmpresaAtual), ParaInteiro(e.TipoAtual));
  data::Dataset& lista = dm.cdsHTML;
  lista.First();
  cover_.total = lista.RecordCount();
  MostraCover();
  for (int i = 1; i <= lista.RecordCount(); ++i) {
    lista.MoveTo(i);
    DoRegistro(e, lista);
    const bool existe = dm.AbreRTF(ChaveAtual(e));
    form_.bound().Refresh();
    PainelDoc();
    if (existe) {
      form_.window().FocusEditor();
      // The year becomes a path component, so it is checked before JuntaPasta uses it.
      if (Status ok = ComponenteSeguro("o exercício", e.ExercicioAtual); !ok.ok())
        throw std::runtime_error(ok.message());
      const std::filesystem::path destino = JuntaPasta(pasta, e.ExercicioAtual + "/html/");
      std::error_code ec;
      // The error_code overloads do not throw, so only the directory failure is turned into an
      // exception; the result of remove is not checked.
      std::filesystem::create_directories(destino, ec);
      if (ec) throw std::runtime_error("Não é possível criar o diretório: " + destino.string());
      std::filesystem::remove(destino / "1.jpg", ec);
      const Result<std::filesystem::path> arquivo =
          ArquivoDoDocumento(destino, e.SiglaDocumento, e.NumeroAtual, ".html");
      if (!arquivo.ok()) throw std::runtime_error(arquivo.message());
      HtmlWriteOptions options;
      options.title = e.TituloDocumento;
      if (Status ok = WriteHtml(form_.bound().document(), arquivo.value(), options); !ok.ok())
        throw std::runtime_error(ok.message());
      // The cover switches to a small font to show the full path of the file just written.
      cover_.contato_font_size = 8;
      cover_.contato = arquivo.value().string();
      MostraCover();
      // Pending UI events run before the next record, so the cover repaints while the loop keeps
      // control.
      form_.ui().ProcessPendingEvents();
    }
    ++cover_.done;
    MostraCover();
    if (i < lista.RecordCount() && form_.window().BatchCancelRequested()) {
      // The list is closed on both the cancel path and the normal end.
      lista.Close();
      Cancelado(form_, cover_.done, cover_.total);
      return;
    }
  }
  lista.Close();
  Concluido(form_);
}

}  // namespace tav
