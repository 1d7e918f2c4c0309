// The thumbnail strip beside the paginated view: one small picture of each
// page, drawn as the pages print (page colour, header, footer, page
// number); a click
// scrolls the view to that page.
#pragma once

#include <functional>

#include <QListWidget>

#include "doc/document.h"
#include "render/page_number.h"

namespace tav::qt {

class Miniaturas : public QListWidget {
 public:
  explicit Miniaturas(QWidget* parent = nullptr);

  // Redraws the strip from `doc` (one item per laid-out page).
  void Atualiza(const Document& doc, const render::PageNumbering& numeracao);
  // Marks page `index` (0-based) as the one in view, without scrolling the view.
  void MarcaPagina(int index);

  // The width of a thumbnail in pixels.
  static constexpr int kLargura = 110;

  // A page was clicked: its index (0-based) and the page count.
  std::function<void(int index, int total)> on_pagina;
};

}  // namespace tav::qt
