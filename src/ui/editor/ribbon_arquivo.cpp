// The ribbon's file commands: printing, the document tabs and files, the
// language and leaving the window.
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QToolButton>

#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"
#include "ui/editor/ribbon.h"
#include "ui/windows/preview_impressao.h"
#include "render/page_layout.h"
#include "render/units.h"

namespace tav::qt {

// Two commands, both handled by methods of this class: printing through the print dialog, and the
// same pages shown in the preview window.
ribbon::Grupo ComandosRibbon::Imprimir() {
  return {"grpImprimir",
          {"Imprimir"},
          {
              {.nome = "actImprimir", .texto = {"Imprimir"}, .executa = [this] { Imprime(); }},
              {.nome = "actVisualizarImpressao", .texto = {"Visualizar"}, .executa = [this] { VisualizarImpressao(); }},
          }};
}

// Every entry except Recentes, Sair and Idioma comes from the window's logic and starts disabled
// until SetAcoes hands it over. Salvar, Importar, PDF and Recentes have only a Portuguese caption,
// so they stay Portuguese in any language.
ribbon::Grupo ComandosRibbon::Opcoes() {
  // The document tabs and the file actions; the window's logic hands them
  // over and enables them.
  auto da_logica = [this](std::function<void()> AcoesJanela::*membro) {
    // The member pointer is read each time the command runs, not when the table is built. So a
    // handler the window's logic sets later is the one called, and while it is still empty a click
    // does nothing.
    return [this, membro] {
      if (j_.acoes_.*membro) (j_.acoes_.*membro)();
    };
  };
  return {"grpOpcoes",
          {"Opções"},
          {
              {.nome = "rvActionNew1", .texto = {"Novo", "New", "Nuevo"},
               .executa = da_logica(&AcoesJanela::novo), .desativado = true},
              {.nome = "rvActionOpen1", .texto = {"Abrir", "Open", "Abrir"},
               .executa = da_logica(&AcoesJanela::abrir), .desativado = true},
              {.nome = "rvActionSave1", .texto = {"Salvar"},
               .executa = da_logica(&AcoesJanela::salvar), .desativado = true},
              {.nome = "actClose", .texto = {"Fechar", "Close", "Cerrar"}, .executa = da_logica(&AcoesJanela::fechar),
               .desativado = true},
              {.nome = "actImportar", .texto = {"Importar"}, .executa = da_logica(&AcoesJanela::importar),
               .desativado = true},
              {.nome = "actPDF", .texto = {"PDF"}, .executa = da_logica(&AcoesJanela::pdf), .desativado = true},
              {.nome = "actRecentes", .texto = {"Recentes"}, .executa = [this] { MostraRecentes(); }},
              {.nome = "actExit", .texto = {"Sair", "Exit", "Salir"},
               .executa =
                   [this] {
                     // Live spelling goes off once the close goes ahead: a
                     // close the user cancels leaves it on.
                     if (j_.close() && j_.acoes_.desativa_ortografia) j_.acoes_.desativa_ortografia();
                   }},
              {.nome = "actIdioma", .texto = {"Idioma", "Language", "Idioma"}, .executa = [this] { j_.EscolheIdioma(); }},
          }};
}

// Lays out the shown document once, presets the dialog's paper, orientation and page range from
// it, then paints each chosen page, scaled from layout units to printer units.
void ComandosRibbon::Imprime() {
  Document* doc = j_.documento();
  if (!doc) return;
  // The flush comes before PageLayout reads the document, so the page count and the painted pages
  // both come from the flushed document.
  j_.FlushDocument();
  const render::PageLayout layout(*doc);
  QPrinter printer(QPrinter::HighResolution);
  // Full page puts the painter's origin at the paper's corner rather than at the printable area,
  // so the layout's own margins place the text.
  printer.setFullPage(true);
  printer.setPageSize(QPageSize(QSizeF(doc->page.paper_width_mm, doc->page.paper_height_mm), QPageSize::Millimeter));
  printer.setPageOrientation(doc->page.orientation == Orientation::kLandscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
  printer.setFromTo(1, layout.page_count());
  if (j_.acoes_.titulo_impressao) printer.setDocName(QString::fromStdString(j_.acoes_.titulo_impressao()));
  QPrintDialog dlg(&printer, &j_);
  dlg.setWindowTitle(QStringLiteral("Imprimir"));
  // A cancelled dialog prints nothing.
  if (dlg.exec() != QDialog::Accepted) return;
  QPainter painter;
  if (!painter.begin(&printer)) {
    j_.Informa(QStringLiteral("Não foi possível imprimir."));
    return;
  }
  // For example, a printer at twice the layout resolution gets a scale of 2, so a page painted in
  // layout units fills the same paper.
  const double scale = printer.resolution() / render::kLayoutDpi;
  // The dialog's pages count from 1, and 0 means no range was chosen, which falls back to the
  // whole document. A range of 2–4 gives i = 1..3 and progress "1 de 3" to "3 de 3".
  int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
  int to = printer.toPage() > 0 ? printer.toPage() - 1 : layout.page_count() - 1;
  for (int i = from; i <= to; ++i) {
    // The progress shows as the window's hint, in place of the panels.
    j_.statusBar()->showMessage(QStringLiteral("Imprimindo página %1 de %2...").arg(i - from + 1).arg(to - from + 1));
    // A new sheet is started only between pages, so no blank sheet comes first.
    if (i > from) printer.newPage();
    // Save and restore undo the scale after each page; without them it would compound from one
    // page to the next.
    painter.save();
    painter.scale(scale, scale);
    layout.PaintPage(painter, i, j_.Numeracao());
    painter.restore();
  }
  painter.end();
  j_.statusBar()->clearMessage();
}

void ComandosRibbon::VisualizarImpressao() {
  Document* doc = j_.documento();
  if (!doc) return;
  j_.FlushDocument();
  // The pages as "Imprimir" prints them: letterhead, footer and page numbers.
  MostraPaginasComoImpressas(&j_, *doc, j_.Numeracao());
}

// The menu is made once, parented to the window, and refilled from the window's logic on every
// call, so it always lists the current recents.
void ComandosRibbon::MostraRecentes() {
  if (!mnuRecentes) {
    mnuRecentes = new QMenu(&j_);
    mnuRecentes->setObjectName(QStringLiteral("mnuRecentes"));
  }
  mnuRecentes->clear();
  const std::vector<std::string> itens = j_.acoes_.recentes ? j_.acoes_.recentes() : std::vector<std::string>{};
  for (size_t i = 0; i < itens.size(); ++i) {
    // Each item captures its position, and abrir_recente gets the index in the list as it was read
    // for this popup.
    mnuRecentes->addAction(QString::fromStdString(itens[i]), &j_, [this, i] {
      if (j_.acoes_.abrir_recente) j_.acoes_.abrir_recente(i);
    });
  }
  if (itens.empty()) mnuRecentes->addAction(QStringLiteral("(nenhum arquivo recente)"))->setEnabled(false);
  // By default the menu opens at the mouse. Under each visible tool button showing actRecentes, it
  // drops below that button instead; with several, the last visible one wins.
  QPoint onde = QCursor::pos();
  for (QObject* o : j_.acao(QStringLiteral("actRecentes"))->associatedObjects())
    if (auto* b = qobject_cast<QToolButton*>(o); b && b->isVisible()) onde = b->mapToGlobal(QPoint(0, b->height()));
  mnuRecentes->popup(onde);
}

}  // namespace tav::qt
