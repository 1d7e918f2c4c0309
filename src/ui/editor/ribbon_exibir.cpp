// The ribbon's view commands: the layouts, the zoom, the rulers, the
// thumbnails, the units and the preview.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>

#include "ui/editor/janela_ribbon.h"
#include "ui/editor/miniaturas.h"
#include "ui/editor/vista_paginas.h"
#include "ui/editor/regua.h"
#include "ui/editor/ribbon.h"

namespace tav::qt {

// Ties the three layout actions into one exclusive group owned by the window. Each action's ajusta
// hook makes it checkable, checks it if it is the view's current layout and stores the layout as
// its data. The view's on_layout callback then checks the matching action, so a layout change made
// elsewhere also shows here.
ribbon::Grupo ComandosRibbon::ModosDeExibicao() {
  // The three layouts; the one in use stays pressed.
  auto* grupo = new QActionGroup(&j_);
  grupo->setExclusive(true);
  auto modo = [this, grupo](LayoutVista l) {
    return [this, grupo, l](QAction& a) {
      a.setCheckable(true);
      a.setChecked(ed_.layout() == l);
      a.setData(static_cast<int>(l));
      grupo->addAction(&a);
    };
  };
  // Assigning on_layout replaces any handler set earlier. It looks up actRegua when it runs, so
  // the ruler action from OpcoesDeExibicao must exist by the time the layout changes.
  ed_.on_layout = [this, grupo](LayoutVista l) {
    for (QAction* a : grupo->actions())
      if (a->data().toInt() == static_cast<int>(l)) a->setChecked(true);
    // The vertical ruler measures sheets, which only the print layout has.
    j_.MostraReguaVertical(j_.acao(QStringLiteral("actRegua"))->isChecked(), l);
    j_.AtualizaReguas();
  };
  // The commands capture the view by pointer, not through this object.
  VistaPaginas* ed = &ed_;
  return {"grpDocumentViews",
          {"Modos de Exibição", "Document Views", "Vistas de documento"},
          {
              {.nome = "srvActionLayoutPrint1", .texto = {"Layout de Impressão", "Print Layout", "Diseño de impresión"},
               .executa = [ed] { ed->SetLayout(LayoutVista::kImpressao); }, .ajusta = modo(LayoutVista::kImpressao)},
              {.nome = "srvActionLayoutDraft1", .texto = {"Rascunho", "Draft", "Borrador"},
               .executa = [ed] { ed->SetLayout(LayoutVista::kRascunho); }, .ajusta = modo(LayoutVista::kRascunho)},
              {.nome = "srvActionLayoutWeb1", .texto = {"Layout da Web", "Web Layout", "Diseño web"},
               .executa = [ed] { ed->SetLayout(LayoutVista::kWeb); }, .ajusta = modo(LayoutVista::kWeb)},
          }};
}

ribbon::Grupo ComandosRibbon::Zoom() {
  VistaPaginas* ed = &ed_;
  // The combo is editable. Typed text has its % removed and is trimmed before parsing: "125 %"
  // becomes 125, and "abc" beeps without changing the zoom.
  auto zoom = [this, ed](QWidget* grupo) -> QWidget* {
    cmbZoom = new QComboBox(grupo);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom->setEditable(true);
    for (int z : {50, 75, 100, 125, 150, 200, 300}) cmbZoom->addItem(QStringLiteral("%1%").arg(z));
    QObject::connect(cmbZoom, &QComboBox::textActivated, &j_, [ed](const QString& t) {
      bool ok = false;
      const int z = QString(t).remove(QChar(u'%')).trimmed().toInt(&ok);
      if (ok) ed->SetZoom(z);
      else QApplication::beep();
    });
    // The view reports every zoom change back to the combo's text, so the buttons below and typed
    // values all show in it.
    ed->on_zoom = [this](int z) { cmbZoom->setEditText(QStringLiteral("%1%").arg(z)); };
    return cmbZoom;
  };
  // Zoom in and out step by 10 points from the view's current zoom, so 100 becomes 110 or 90. Page
  // width and full page ask the view for the value to set.
  return {"grpZoom",
          {"Zoom", "Zoom", "Zoom"},
          {
              {.nome = "cmbZoom", .widget = zoom},
              {.nome = "actZoomMais", .texto = {"Ampliar", "Zoom In", "Ampliar"}, .atalho = QKeySequence::ZoomIn,
               .executa = [ed] { ed->SetZoom(ed->zoom() + 10); }},
              {.nome = "actZoomMenos", .texto = {"Reduzir", "Zoom Out", "Reducir"}, .atalho = QKeySequence::ZoomOut,
               .executa = [ed] { ed->SetZoom(ed->zoom() - 10); }},
              {.nome = "actZoom100", .texto = {"100%"}, .executa = [ed] { ed->SetZoom(100); }},
              {.nome = "actLarguraPagina", .texto = {"Largura da Página", "Page Width", "Ancho de página"},
               .executa = [ed] { ed->SetZoom(ed->ZoomLarguraPagina()); }},
              {.nome = "actPaginaInteira", .texto = {"Página Inteira", "Full Page", "Página completa"},
               .executa = [ed] { ed->SetZoom(ed->ZoomPaginaInteira()); }},
          }};
}

ribbon::Grupo ComandosRibbon::OpcoesDeExibicao() {
  // The combo's rows follow kUnidades in order, so a row index maps straight back to its unit. The
  // bounds check turns away -1, which is sent when the combo is emptied.
  auto unidades = [this](QWidget* grupo) -> QWidget* {
    cmbUnits = new QComboBox(grupo);
    cmbUnits->setObjectName(QStringLiteral("cmbUnits"));
    cmbUnits->setToolTip(QStringLiteral("Unidade das réguas e das margens"));
    for (Unidade u : kUnidades)
      cmbUnits->addItem(QString::fromLatin1(NomeUnidade(u).data(), static_cast<qsizetype>(NomeUnidade(u).size())));
    // The combo starts on mm before the connection is made, so this first choice is not sent to
    // SetUnidade.
    cmbUnits->setCurrentText(QStringLiteral("mm"));
    QObject::connect(cmbUnits, &QComboBox::currentIndexChanged, &j_, [this](int i) {
      if (i >= 0 && i < static_cast<int>(kUnidades.size())) j_.SetUnidade(kUnidades[static_cast<size_t>(i)]);
    });
    return cmbUnits;
  };
  return {"grpOptions",
          {"Opções", "Options", "Opciones"},
          {
              {.nome = "actArvoreDados", .texto = {"Árvore de Dados"},
               .executa = [this] { j_.PnlDados().setVisible(!j_.PnlDados().isVisible()); }},
              {.nome = "actRegua", .texto = {"Régua"}, .executa = [] {}, .marcavel = true, .marcado = true,
               .ajusta =
                   [this](QAction& a) {
                     // The ruler command does nothing when clicked; toggling it does the work. It
                     // starts checked and passes the view's current layout along, so the vertical
                     // ruler's visibility also depends on the layout.
                     QObject::connect(&a, &QAction::toggled, &j_, [this](bool on) {
                       j_.reguaH().setVisible(on);
                       j_.MostraReguaVertical(on, ed_.layout());
                     });
                   }},
              // srvActionThumbnails1Executed: the strip and its splitter handle.
              {.nome = "srvActionThumbnails1", .texto = {"Miniaturas", "Thumbnails", "Miniaturas"}, .executa = [] {},
               .marcavel = true,
               .ajusta =
                   [this](QAction& a) {
                     // Showing the strip refreshes it first. The visible page number minus one
                     // marks its thumbnail, so page 1 marks entry 0.
                     QObject::connect(&a, &QAction::toggled, &j_, [this](bool on) {
                       j_.miniaturas().setVisible(on);
                       if (on) {
                         j_.AtualizaMiniaturas();
                         j_.miniaturas().MarcaPagina(ed_.PaginaVisivel() - 1);
                       }
                     });
                   }},
              {.nome = "cmbUnits", .widget = unidades},
          }};
}

// The entry has only a name and the repeated flag, so the builder shows the action already made in
// the print group again. That group must come earlier in the table.
ribbon::Grupo ComandosRibbon::Visualizar() {
  // The same preview as the print group's.
  return {"grpPreview", {"Visualizar", "Preview", "Vista previa"}, {{.nome = "actVisualizarImpressao", .repetido = true}}};
}

}  // namespace tav::qt
