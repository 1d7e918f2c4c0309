// The pages of a document with the preview's tool row: the zoom box `cmb`,
// `BitPrint` "Imprimir", the page buttons `BitFirst`, `BitPrev`, `BitNext`,
// `BitLast` with the counter `Label1`, and `BitSair` "Fechar". Both preview
// windows are built on it; the Visualizacao logic decides what the tool
// row does.
#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "common/ui.h"
#include "doc/document.h"
#include "render/page_number.h"
#include "ui/windows/page_preview.h"
#include "windows/visualizacao.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tav::windows {

class PainelPreview : public QWidget {
 public:
  // `ui` shows the zoom box's message; it must outlive the panel.
  explicit PainelPreview(Ui& ui, QWidget* parent = nullptr);

  // Shows `doc` at 100 %.
  void SetDocument(const Document& doc, const render::PageNumbering& numbering = {});

  PagePreview& SRVPreview1() { return *preview_; }
  QComboBox& cmb() { return *cmb_; }
  QLabel& Label1() { return *label1_; }
  Visualizacao& logica() { return logica_; }

  // The print job's title.
  void SetTituloImpressao(std::string titulo) { titulo_impressao_ = std::move(titulo); }
  // BitSairClick: what closes the window.
  void SetOnSair(std::function<void()> f) { on_sair_ = std::move(f); }

  // AplicaZoom with the box's text as it stands.
  void AplicaZoom();
  // BitPrintClick: the print dialog and, when confirmed, the pages.
  void BitPrintClick();

 private:
  void AtualizaContador();

  Ui& ui_;
  PagePreview* preview_;
  Visualizacao logica_;
  QComboBox* cmb_;
  QLabel* label1_;
  std::string titulo_impressao_;
  std::function<void()> on_sair_;
};

}  // namespace tav::windows
