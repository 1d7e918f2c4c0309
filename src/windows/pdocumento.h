// TFPDocumento without a screen: the list of every document type the
// template picker shows, and the row the user picked. The Qt window shows
// `cdsListPar` in its grid and moves the current row with the selection.
#pragma once

#include <optional>
#include <string_view>

#include "data/dataset/dataset.h"
#include "data/fb/connection.h"

namespace tav::windows {

// The grid's columns: field and title, in order.
struct ColunaTipo {
  std::string_view campo;
  std::string_view titulo;
};
inline constexpr ColunaTipo kColunasTipos[] = {{"CODIGO", "Código"}, {"TITULO", "Título"}, {"SIGLA", "Sigla"}};

class PDocumento {
 public:
  explicit PDocumento(fb::Connection& connection);
  PDocumento(const PDocumento&) = delete;
  PDocumento& operator=(const PDocumento&) = delete;

  // FormShow: closes and reopens the list (every WQ_PARAMETROS row, of all
  // companies, by CODIGO) on its first row. Throws fb::DbError.
  void FormShow();

  // The list; after an OK result the opener reads the current row.
  data::Dataset& cdsListPar() { return cdsListPar_; }

  // Makes row `row` (0-based) current; false when there is no such row.
  bool Seleciona(int row);

  // CODIGO of the current row; nullopt when the list is closed or empty.
  std::optional<int> CodigoAtual() const;

 private:
  data::Dataset cdsListPar_;
};

}  // namespace tav::windows
