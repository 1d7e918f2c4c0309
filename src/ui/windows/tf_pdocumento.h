// TFPDocumento: the template picker's list of document types. OK (or a
// double-click on a type) closes it with the accepted result; the opener
// then reads the current row of `cdsListPar`.
#pragma once

#include <optional>

#include <QDialog>

#include "common/ui.h"
#include "data/fb/connection.h"
#include "windows/pdocumento.h"

class QTableWidget;

namespace tav::windows {

class TFPDocumento : public QDialog {
 public:
  // `ui` shows a database error; it and `connection` must outlive the window.
  TFPDocumento(Ui& ui, fb::Connection& connection, QWidget* parent = nullptr);

  PDocumento& logica() { return logica_; }
  data::Dataset& cdsListPar() { return logica_.cdsListPar(); }

  // Shows the picker modally; the CODIGO of the chosen type after OK with a
  // current row, nullopt otherwise.
  static std::optional<int> Escolhe(Ui& ui, fb::Connection& connection, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();

  Ui& ui_;
  PDocumento logica_;
  QTableWidget* DBGrid1_;
  bool mostrado_ = false;
  bool preenchendo_ = false;
};

}  // namespace tav::windows
