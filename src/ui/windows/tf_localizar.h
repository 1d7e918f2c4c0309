// TFLocalizar: the search over the secretariat documents, their grid, the
// preview of one of them and the import of its text into the open
// document. The window always closes with the cancel result.
#pragma once

#include <functional>
#include <string>

#include <QDialog>

#include "common/ui.h"
#include "data/fb/connection.h"
#include "windows/localizar.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace tav::windows {

struct LocalizarContexto {
  int sessao_empresa = 0;   // SessaoEmpresa: the company searched
  std::string sessao_tipo;  // SessaoTipo: the type selected at first
  int empresa_atual = 0;    // EmpresaAtual: the company of the preview
  // "Importar DOC": copies the chosen row's text into the open document
  // (the editor's ImportaNoEditor); may throw fb::DbError. None: the
  // button only closes the window.
  std::function<void(const DocumentoEncontrado&)> importa;
  // Shows a window modally (the main window's MostraFundo); none: exec().
  std::function<int(QDialog&)> mostra_modal;
};

class TFLocalizar : public QDialog {
 public:
  // `ui` shows the boxes; it and `connection` must outlive the window.
  TFLocalizar(Ui& ui, fb::Connection& connection, LocalizarContexto contexto, QWidget* parent = nullptr);

  Localizar& logica() { return logica_; }

  // The handlers, also reachable from the widgets.
  void BitPesquisarClick();
  void btnokClick();
  void BitAbrirDocClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void PreencheGrade();

  Ui& ui_;
  fb::Connection& connection_;
  LocalizarContexto contexto_;
  Localizar logica_;
  bool mostrado_ = false;
  bool preenchendo_ = false;

  QComboBox* RzComboBox1_;
  QLineEdit* mk1_;
  QLineEdit* mk2_;
  QLineEdit* msk_;
  QTableWidget* DBGrid1_;
  QLabel* RzStatusBar1_;
};

}  // namespace tav::windows
