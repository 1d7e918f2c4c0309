// TFVisualizacao: a stored secretariat document shown page by page, with
// zoom and printing, without opening it in the editor. The opener sets the
// document's type, number and exercise (and any words to highlight) and
// shows the window modally.
#pragma once

#include <string>

#include <QDialog>

#include "common/ui.h"
#include "data/fb/connection.h"
#include "doc/document.h"
#include "ui/windows/painel_preview.h"

class QTimer;

namespace tav::windows {

// The print job's title of this window's printing.
inline constexpr char kTituloImpressaoVisualizacao[] = "ScaleRichView";

class TFVisualizacao : public QDialog {
 public:
  // Reads from `connection` the WQ_RTF record of company `empresa_atual`;
  // `ui` shows the boxes. Both must outlive the window.
  TFVisualizacao(Ui& ui, fb::Connection& connection, int empresa_atual, QWidget* parent = nullptr);

  // Set by the opener before the window is shown.
  std::string ABRIR_COMO;
  std::string TIPO_VIS;
  std::string NUMERO_VIS;
  std::string ANO_VIS;
  std::string MARCARTEXTO;  // blank-separated words to highlight; empty: none

  PainelPreview& painel() { return *painel_; }
  // The document shown (after the window was first shown).
  const Document& documento() const { return documento_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Reads the record, highlights MARCARTEXTO, shows the pages at 100 % and
  // lays them out once more when the window has its final size.
  void FormShow();

  Ui& ui_;
  fb::Connection& connection_;
  int empresa_atual_;
  PainelPreview* painel_;
  QTimer* timer1_;
  Document documento_;
  bool mostrado_ = false;
};

}  // namespace tav::windows
