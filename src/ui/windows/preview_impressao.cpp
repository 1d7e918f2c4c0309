/*
 * Both entry points open the same modal dialog around a PainelPreview. MostraPreviewImpressao
 * first rebuilds the document with DocumentoPreviewImpressao and uses the default page numbering.
 * MostraPaginasComoImpressas shows the document unchanged, with the numbering it is given.
 */
#include "ui/windows/preview_impressao.h"

#include <QDialog>
#include <QVBoxLayout>

#include "ui/windows/message_ui.h"
#include "ui/windows/painel_preview.h"

namespace tav {

Document DocumentoPreviewImpressao(const Document& doc, const PreviewMargins& margins) {
  // Any field not copied below keeps its value from a default-constructed Document. That includes
  // everything about the page other than paper size, orientation and margins.
  Document out;
  out.styles = doc.styles;
  out.body = doc.body;
  out.page_color = doc.page_color;  // printed with the page
  out.page.paper_width_mm = doc.page.paper_width_mm;
  out.page.paper_height_mm = doc.page.paper_height_mm;
  out.page.orientation = doc.page.orientation;
  out.page.margin_top_mm = margins.top;
  out.page.margin_left_mm = margins.left;
  out.page.margin_right_mm = margins.right;
  out.page.margin_bottom_mm = margins.bottom;
  return out;
}

namespace {

void MostraPaginas(QWidget* parent, const Document& doc, const render::PageNumbering& numbering) {
  // The dialog lives on the stack. The panel and the layout are its children and are destroyed
  // with it when the function returns. The close lambda holds a reference to the dialog, which
  // stays valid only while exec runs.
  QDialog janela(parent);
  janela.setObjectName("PreviewImpressao");
  janela.setWindowTitle("Visualização de Impressão");
  windows::MessageBoxUi ui(&janela);
  auto* painel = new windows::PainelPreview(ui, &janela);
  painel->setObjectName("PainelPreview");
  painel->SetTituloImpressao("Documento");
  painel->SetOnSair([&janela] { janela.close(); });
  auto* box = new QVBoxLayout(&janela);
  box->setContentsMargins(4, 4, 4, 4);
  box->addWidget(painel);
  // The size applies when the window is restored. The window opens maximized.
  janela.resize(1000, 760);
  janela.setWindowState(Qt::WindowMaximized);
  // The pages are laid out before exec, so they are already there when the window appears.
  painel->SetDocument(doc, numbering);
  janela.exec();
}

}  // namespace

void MostraPreviewImpressao(QWidget* parent, const tav::Document& doc, const tav::PreviewMargins& margins) {
  MostraPaginas(parent, DocumentoPreviewImpressao(doc, margins), {});
}

void MostraPaginasComoImpressas(QWidget* parent, const tav::Document& doc,
                                const tav::render::PageNumbering& numbering) {
  MostraPaginas(parent, doc, numbering);
}

}  // namespace tav
