/*
 * Wires the main window's import, PDF, template and tab actions to the document logic and draws
 * the document tab bar. The constructor puts a hidden tab bar into the window; Liga then stores
 * the JanelaPrincipal, fills the AcoesJanela callbacks and connects the bar's signals to its
 * AbasDocumento. AtualizaAbas rebuilds the bar from the tabs whenever they change, raising
 * atualizando_ so that the bar's own signals are ignored meanwhile. The JanelaImportacao and
 * JanelaPdf overrides answer the shared import and PDF routines, and each dialog is a replaceable
 * std::function that falls back to a Qt dialog. Until Liga runs, principal_ is null and tab
 * handling is skipped.
 */
#include "ui/editor/acoes_documento.h"

#include <exception>
#include <fstream>
#include <sstream>

#include <QBoxLayout>
#include <QFileDialog>
#include <QSplitter>
#include <QStringList>
#include <QTabBar>

#include "common/ci_string.h"
#include "data/ini_file.h"
#include "editor/janela_principal.h"
#include "editor/modelo_pagina.h"
#include "ui/editor/fundo.h"
#include "ui/editor/icones.h"
#include "ui/editor/vista_paginas.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "render/export.h"
#include "windows/importa_editor.h"
#include "ui/windows/tf_localizar.h"

namespace tav::qt {

namespace {

// "desc|*.a;*.b|desc2|*.c" as Qt's name filters: "desc (*.a *.b)", ...
QStringList FiltrosQt(const std::string& filtro) {
  // Entries alternate between description and patterns, and a trailing unpaired entry is dropped:
  // "Word|*.doc;*.docx|RTF|*.rtf" gives "Word (*.doc *.docx)" and "RTF (*.rtf)". The patterns are
  // copied because replace changes its string and partes is const.
  const QStringList partes = QString::fromStdString(filtro).split(QChar(u'|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
    out << QStringLiteral("%1 (%2)").arg(partes[i], QString(partes[i + 1]).replace(QChar(u';'), QChar(u' ')));
  }
  return out;
}

}  // namespace

bool LePdfA(const MainForm& form) {
  // Management reads KORV.INI section "KORV", otherwise sis.ini section "SIS"; " s " counts as on
  // after trimming and upper-casing.
  const IniFile ini(form.Gestao() ? KorvIniPath(form.where()) : SisIniPath(form.where()));
  return AsciiUpper(Trim(ini.ReadString(form.Gestao() ? "KORV" : "SIS", kChavePdfA))) == "S";
}

bool ExportaPdfArquivo(const std::filesystem::path& rtf, const std::filesystem::path& pdf,
                       const render::PageNumbering& numeracao, std::string* erro, bool pdfa,
                       const std::string& autor) {
  // The whole file is read in binary, parsed as RTF and exported. Every failure writes `erro` only
  // when the pointer is non-null. The PDF title is the file stem, so "ata.pdf" gets the title
  // "ata".
  std::ifstream in(rtf, std::ios::binary);
  if (!in) {
    if (erro) *erro = "Não foi possível abrir o arquivo " + rtf.string();
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  Result<Document> doc = ReadRtf(bytes.str());
  if (!doc.ok()) {
    if (erro) *erro = rtf.string() + ": " + doc.message();
    return false;
  }
  render::PdfOptions o;
  o.numbering = numeracao;
  o.title = pdf.stem().string();
  o.pdfa = pdfa;
  o.author = autor;
  const Status s = render::ExportPdf(doc.value(), pdf.string(), o);
  if (!s.ok()) {
    if (erro) *erro = s.message();
    return false;
  }
  return true;
}

AcoesDocumento::AcoesDocumento(JanelaRibbon& janela, MainForm& form) : janela_(janela), form_(form) {
  // The tab bar goes over the view, inside the window's work area.
  tabs_ = new QTabBar(&janela_);
  tabs_->setObjectName(QStringLiteral("SRVTabSet1"));
  tabs_->setTabsClosable(true);
  tabs_->setMovable(true);
  tabs_->setDocumentMode(true);
  tabs_->setExpanding(false);
  if (auto* splitter = janela_.findChild<QSplitter*>(QStringLiteral("Splitter2"))) {
    if (auto* box = qobject_cast<QBoxLayout*>(splitter->parentWidget()->layout())) {
      box->insertWidget(box->indexOf(splitter), tabs_);
    }
  }
  tabs_->hide();
}

DialogosArquivo AcoesDocumento::Dialogos() {
  DialogosArquivo d;
  d.abrir = [this]() -> std::optional<std::filesystem::path> {
    // A test hook answers first. While the window is closing automatically, no dialog is shown,
    // and a cancelled dialog (empty name) also gives nullopt.
    if (dialogo_abrir) return dialogo_abrir();
    if (janela_.FechamentoAutomatico()) return std::nullopt;
    const QString f = QFileDialog::getOpenFileName(
        &janela_, QStringLiteral("Abrir"), QString(),
        QStringLiteral("Documentos (*.rtf *.rvf *.txt);;Formato Rich Text (*.rtf);;Todos os Arquivos (*)"));
    if (f.isEmpty()) return std::nullopt;
    return std::filesystem::path(f.toStdString());
  };
  d.salvar_como = [this](const std::string& nome) -> std::optional<std::filesystem::path> {
    if (dialogo_salvar) return dialogo_salvar(nome);
    // Nobody to name the file: it stays unsaved.
    if (janela_.FechamentoAutomatico()) return std::nullopt;
    const QString f = QFileDialog::getSaveFileName(
        &janela_, QStringLiteral("Salvar Como"), QString::fromStdString(nome),
        QStringLiteral("Formato Rich Text (*.rtf);;Documento RichView (*.rvf);;Texto (*.txt)"));
    if (f.isEmpty()) return std::nullopt;
    return std::filesystem::path(f.toStdString());
  };
  return d;
}

void AcoesDocumento::Liga(AcoesJanela& a, JanelaPrincipal& principal) {
  // Every lambda below captures `abas` or `principal_`, which is why the principal window must
  // outlive this object.
  principal_ = &principal;
  AbasDocumento& abas = principal.abas();
  a.importar = [this] { actImportarExecute(); };
  a.pdf = [this] { actPDFExecute(); };
  // The template's page goes to the bound document: its tab comes first.
  a.cabecalho_modelo = [this, &abas] {
    // The header and margin actions work on the bound document, so tab 0 is activated first.
    if (abas.ActiveEditor() != 0) abas.SRVTabSet1Change(0);
    actInsertCabecalhoExecute(form_);
  };
  a.margens_modelo = [this, &abas] {
    if (abas.ActiveEditor() != 0) abas.SRVTabSet1Change(0);
    actMargemModelExecute(form_);
  };
  // Saving goes to the active tab: the database for the bound one, its file
  // for the others.
  a.salvar = [this, &abas] {
    // After a successful save of a file tab, the view is marked unmodified, so on_cursor will not
    // mark the tab again until the next edit.
    if (abas.rvActionSave1Execute() && abas.ActiveEditor() != 0) janela_.vista().corpo().setModified(false);
  };
  a.novo = [&abas] { abas.rvActionNew1Execute(); };
  a.abrir = [&abas] { abas.rvActionOpen1Execute(); };
  a.fechar = [&abas] { abas.actCloseExecute(); };
  a.titulo_impressao = [&abas] { return abas.TituloImpressao(); };
  a.recentes = [&abas] {
    std::vector<std::string> legendas;
    for (const ArquivoRecente& r : abas.Recentes()) legendas.push_back(r.legenda);
    return legendas;
  };
  a.abrir_recente = [&abas](size_t i) { abas.Ribbon1RecentItemClick(i); };

  QObject::connect(tabs_, &QTabBar::currentChanged, tabs_, [this, &abas](int i) {
    // The checks skip signals raised while AtualizaAbas rebuilds the bar, the -1 index sent when
    // no tab is left, and a change to the tab that is already active.
    if (atualizando_ || i < 0 || static_cast<size_t>(i) == abas.ActiveEditor()) return;
    abas.SRVTabSet1Change(i);
  });
  QObject::connect(tabs_, &QTabBar::tabCloseRequested, tabs_,
                   [&abas](int i) { abas.SRVTabSet1CloseTab(static_cast<size_t>(i)); });
  QObject::connect(tabs_, &QTabBar::tabMoved, tabs_, [this, &abas](int de, int para) {
    if (atualizando_) return;
    // The bound tab stays first: a refused move is undone by the redraw.
    abas.SRVTabSet1TabMove(static_cast<size_t>(de), static_cast<size_t>(para));
    AtualizaAbas();
  });
  abas.on_change = [this] { AtualizaAbas(); };

  // The change handler of the active editor: the first edit marks the tab;
  // an edit of the bound text puts its row into edit state.
  VistaPaginas& view = janela_.vista();
  // Chains the handler already installed so that it still runs, and runs first.
  std::function<void()> anterior = view.on_cursor;
  view.on_cursor = [this, &abas, &view, anterior] {
    if (anterior) anterior();
    if (!view.corpo().isModified()) return;
    // The tab is marked only on its first edit; DocumentoEditado runs on every call with a
    // modified view.
    if (!abas.Modificado(abas.ActiveEditor())) abas.DocumentoAlterado();
    principal_->DocumentoEditado();
  };
  AtualizaAbas();
}

void AcoesDocumento::AtualizaAbas() {
  if (!principal_) return;
  AbasDocumento& abas = principal_->abas();
  atualizando_ = true;
  // The count is trimmed or padded first, then each tab's text, data, icon and tooltip is
  // rewritten from the current list.
  const std::vector<AbaVisivel> vistas = abas.Abas();
  while (tabs_->count() > static_cast<int>(vistas.size())) tabs_->removeTab(tabs_->count() - 1);
  while (tabs_->count() < static_cast<int>(vistas.size())) tabs_->addTab(QString());
  for (size_t i = 0; i < vistas.size(); ++i) {
    const int k = static_cast<int>(i);
    tabs_->setTabText(k, QString::fromStdString(vistas[i].legenda));
    tabs_->setTabData(k, vistas[i].imagem);
    tabs_->setTabIcon(k, IconeAba(vistas[i].imagem));
    tabs_->setTabToolTip(k, QString::fromStdString(abas.Arquivo(i).string()));
  }
  // The bound tab cannot be closed.
  if (tabs_->count() > 0) {
    // Removing both side buttons of tab 0 takes away its close button.
    tabs_->setTabButton(0, QTabBar::RightSide, nullptr);
    tabs_->setTabButton(0, QTabBar::LeftSide, nullptr);
  }
  tabs_->setCurrentIndex(static_cast<int>(abas.ActiveEditor()));
  tabs_->setVisible(abas.Count() > 1);
  // The view keeps the caret and scroll of the open tabs only.
  std::vector<const Document*> vivos;
  // Only the documents still open are passed, so the window drops the caret and scroll places of
  // closed tabs.
  for (size_t i = 0; i < abas.Count(); ++i) vivos.push_back(&abas.Documento(i));
  janela_.MantemLugaresDe(vivos);
  if (QAction* fechar = janela_.acao(QStringLiteral("actClose"))) fechar->setEnabled(abas.FecharHabilitado());
  atualizando_ = false;
}

// --- Import ---------------------------------------------------------------------

void AcoesDocumento::actImportarExecute() {
  // Runs the shared import routine, passing this object as its window together with the session
  // module and converter options.
  tav::actImportarExecute(form_.ui(), *this, form_.session().SessaoModulo, conversor);
}

std::pair<std::filesystem::path, int> AcoesDocumento::EscolheArquivo(std::string_view filtro) {
  if (dialogo_importar) return dialogo_importar(std::string(filtro));
  const QStringList filtros = FiltrosQt(std::string(filtro));
  QFileDialog dlg(&janela_, QStringLiteral("Importar"));
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilters(filtros);
  // A cancel returns an empty path with filter 1. The filter number is 1-based: picking the second
  // filter gives 2, and a filter not in the list (indexOf -1) falls back to 1.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {{}, 1};
  const int entrada = static_cast<int>(filtros.indexOf(dlg.selectedNameFilter())) + 1;
  return {std::filesystem::path(dlg.selectedFiles().front().toStdString()), entrada > 0 ? entrada : 1};
}

void AcoesDocumento::Carregando(bool visible, std::string_view titulo) {
  form_.dm().ShowCarregando(visible, std::string(titulo), 0, 0);
}

Status AcoesDocumento::GravaTextoImportado(const std::string& rtf) {
  BoundDocument& editor = form_.bound();
  data::Dataset* ds = editor.dataset();
  // The imported text goes to the bound document: its tab comes to the front.
  if (principal_ && principal_->abas().ActiveEditor() != 0) principal_->abas().SRVTabSet1Change(0);
  // Before writing, the bound tab is put in front. The import is refused when there is no open,
  // non-empty dataset that has the editor's field.
  if (!ds || !ds->Active() || ds->IsEmpty() || ds->FieldIndex(editor.field()) < 0)
    return Status::Error("Nenhum documento aberto para receber o arquivo importado.");
  // Edit is called only from browse state, so a row already being edited or inserted is kept. Post
  // stores the text, then Refresh reloads the editor.
  if (ds->State() == data::DatasetState::kBrowse) ds->Edit();
  ds->FieldByName(editor.field()).Set(rtf);
  ds->Post();
  editor.Refresh();
  return Status::Ok();
}

void AcoesDocumento::EditaDocumento() { form_.EditaDocumento(); }

void AcoesDocumento::ImportaDoSistema() {
  if (principal_ && principal_->abas().ActiveEditor() != 0) principal_->abas().SRVTabSet1Change(0);
  if (importa_do_sistema) {
    importa_do_sistema();
    return;
  }
  try {
    windows::LocalizarContexto c;
    // Empresa is copied into the callback, so each import uses the company current when the search
    // window opened. Any exception becomes an error message.
    c.sessao_empresa = ParaInteiro(form_.session().SessaoEmpresa);
    c.sessao_tipo = form_.session().SessaoTipo;
    c.empresa_atual = ParaInteiro(form_.estado.EmpresaAtual);
    const int empresa = c.empresa_atual;
    c.importa = [this, empresa](const windows::DocumentoEncontrado& d) {
      windows::ImportaNoEditor(form_.dm().cdsRTF_Modelo, form_.bound(), empresa, d);
    };
    windows::TFLocalizar w(form_.ui(), form_.dm().Conexao(), std::move(c), &janela_);
    MostraFundo(w);
  } catch (const std::exception& e) {
    form_.ui().Error(e.what());
  }
}

// --- PDF ------------------------------------------------------------------------

void AcoesDocumento::actPDFExecute() {
  // The suggested name comes from the module, title, number and year in the form's state, with the
  // program folder as the location.
  const std::string proposto = NomePdfProposto(form_.session().SessaoModulo, form_.estado.TituloDocumento,
                                               form_.estado.NumeroAtual, form_.estado.ExercicioAtual);
  tav::actPDFExecute(form_.ui(), *this, form_.where().program_folder, proposto);
}

std::string AcoesDocumento::DocumentoRtf() {
  // The active tab's document, the view's edits taken first.
  if (principal_ && principal_->abas().ActiveEditor() != 0) {
    AbasDocumento& abas = principal_->abas();
    // FlushDocument puts the view's pending edits into the tab's document before it is written as
    // RTF. The bound tab instead gives the bound editor's current RTF.
    janela_.FlushDocument();
    return WriteRtf(abas.Documento(abas.ActiveEditor()));
  }
  return form_.bound().CurrentRtf();
}

std::optional<std::filesystem::path> AcoesDocumento::EscolheArquivoPdf(const std::string& proposto) {
  if (dialogo_pdf) return dialogo_pdf(proposto);
  QFileDialog dlg(&janela_, QStringLiteral("PDF"));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setNameFilter(QStringLiteral("Arquivos PDF (*.pdf)"));
  // fromLatin1 is given an explicit size because a string_view need not end in a null character.
  dlg.setDefaultSuffix(QString::fromLatin1(kExtensaoPdf.data(), static_cast<qsizetype>(kExtensaoPdf.size())));
  if (!proposto.empty()) dlg.selectFile(QString::fromStdString(proposto));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dlg.selectedFiles().front().toStdString());
}

bool AcoesDocumento::ExportaPDF(const std::filesystem::path& rtf, const std::filesystem::path& pdf) {
  render::PageNumbering n;
  // Page numbering comes from the form's state, with the procurement layout only in kModoCompras
  // mode. PDF/A comes from the settings key, and the session entity is used as author. On failure,
  // the message is shown as a warning and false is returned.
  n.numero_pagina = form_.estado.NumeroPagina;
  n.posicao_numero = form_.estado.PosicaoNumero;
  n.procurement = form_.modo() == kModoCompras;
  std::string erro;
  if (ExportaPdfArquivo(rtf, pdf, n, &erro, LePdfA(form_), form_.session().SessaoEntidade)) return true;
  form_.ui().Warning(erro);
  return false;
}

}  // namespace tav::qt
