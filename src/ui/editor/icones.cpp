/*
 * Draws the document-tab pictures and maps ribbon commands to theme icons. ImagemAba paints on a
 * 16-unit grid scaled to the requested size, so IconeAba builds its 16 and 32 pixel versions from
 * one drawing. IconeDoComando looks up kIcones by action name and relies on InstalaTemaIcones
 * having set the search paths and theme names first.
 */
#include "ui/editor/icones.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tav::qt {

QImage ImagemAba(int imagem, int lado) {
  // Values 4 to 7 add the modified mark to type imagem % 4, so 6 is an RTF sheet with the red dot.
  // Any value outside 0 to 7 becomes 0, a blank sheet.
  if (imagem < 0 || imagem > 7) imagem = 0;
  const bool modificado = imagem >= 4;
  const int tipo = imagem % 4;
  QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // All coordinates below are in a 16 by 16 box, so at lado 32 each unit is two pixels. The .5
  // offsets put one-unit lines on pixel centres at the base size.
  p.scale(lado / 16.0, lado / 16.0);
  // A sheet with a folded corner.
  QPainterPath folha;
  folha.moveTo(2.5, 0.5);
  folha.lineTo(10.5, 0.5);
  folha.lineTo(13.5, 3.5);
  folha.lineTo(13.5, 15.5);
  folha.lineTo(2.5, 15.5);
  folha.closeSubpath();
  p.fillPath(folha, Qt::white);
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
  p.drawPath(folha);
  // These two lines draw the fold behind the corner cut from (10.5, 0.5) to (13.5, 3.5).
  p.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 3.5));
  p.drawLine(QPointF(10.5, 3.5), QPointF(13.5, 3.5));
  switch (tipo) {
    case 1:  // our own format: a blue band with lines
      p.fillRect(QRectF(4, 5, 8, 3), QColor(0x1E, 0x5A, 0xC8));
      p.setPen(QPen(QColor(0x1E, 0x5A, 0xC8), 1));
      p.drawLine(QPointF(4, 10.5), QPointF(12, 10.5));
      p.drawLine(QPointF(4, 12.5), QPointF(10, 12.5));
      break;
    case 2:  // RTF: lines of formatted text in colours
      p.setPen(QPen(QColor(0xC8, 0x28, 0x28), 1.4));
      p.drawLine(QPointF(4, 5.5), QPointF(9, 5.5));
      p.setPen(QPen(QColor(0x1E, 0x5A, 0xC8), 1));
      p.drawLine(QPointF(4, 8.5), QPointF(12, 8.5));
      p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
      p.drawLine(QPointF(4, 10.5), QPointF(12, 10.5));
      p.drawLine(QPointF(4, 12.5), QPointF(11, 12.5));
      break;
    case 3:  // plain text: grey lines
      p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
      for (double y : {5.5, 7.5, 9.5, 11.5, 13.5}) p.drawLine(QPointF(4, y), QPointF(12, y));
      break;
    // Type 0 keeps the blank sheet.
    default:
      break;
  }
  if (modificado) {
    // A red dot: changes not saved.
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(0xD0, 0x10, 0x10));
    p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
  }
  p.end();
  return img;
}

QIcon IconeAba(int imagem) {
  QIcon icon;
  // Qt picks whichever of the two pixmaps is closer to the size it is asked for.
  icon.addPixmap(QPixmap::fromImage(ImagemAba(imagem, 16)));
  icon.addPixmap(QPixmap::fromImage(ImagemAba(imagem, 32)));
  return icon;
}

namespace {

// Each ribbon command's picture, by the action's object name. Large ones
// are the main commands, shown over their caption as word processors do.
struct NomeIcone {
  const char* acao;
  const char* tema;
  // True shows the icon over the caption; the default is the small form.
  bool grande = false;
};
// Searched in order by IconeDoComando, so if an action name appears twice, its first entry wins.
constexpr NomeIcone kIcones[] = {
    {"actColar", "edit-paste", true},
    {"actRecortar", "edit-cut"},
    {"actCopiar", "edit-copy"},
    {"actAumentaFonte", "format-font-size-more"},
    {"actDiminuiFonte", "format-font-size-less"},
    {"actNegrito", "format-text-bold"},
    {"actItalico", "format-text-italic"},
    {"actSublinhado", "format-text-underline"},
    {"actTachado", "format-text-strikethrough"},
    {"actMaiusculas", "format-text-uppercase"},
    {"actSobrescrito", "format-text-superscript"},
    {"actSubscrito", "format-text-subscript"},
    {"actCorTexto", "format-text-color"},
    {"actRealce", "draw-highlight"},
    {"actEsquerda", "format-justify-left"},
    {"actCentro", "format-justify-center"},
    {"actDireita", "format-justify-right"},
    {"actJustificado", "format-justify-fill"},
    {"actAumentaRecuo", "format-indent-more"},
    {"actDiminuiRecuo", "format-indent-less"},
    {"actEspaco15", "format-line-spacing-normal"},
    {"btnEspacamento", "format-line-spacing-double"},
    {"actMarcadores", "format-list-unordered"},
    {"actNumeracao", "format-list-ordered"},
    {"actDesfazer", "edit-undo"},
    {"actRefazer", "edit-redo"},
    {"actLocalizar", "edit-find"},
    {"actSelecionarTudo", "edit-select-all"},
    {"actImprimir", "document-print", true},
    {"actVisualizarImpressao", "document-print-preview"},
    {"rvActionNew1", "document-new"},
    {"rvActionOpen1", "document-open"},
    {"rvActionSave1", "document-save", true},
    {"actClose", "document-close"},
    {"actImportar", "document-import"},
    {"actPDF", "application-pdf", true},
    {"actRecentes", "document-open-recent"},
    {"actExit", "application-exit"},
    {"actIdioma", "preferences-desktop-locale"},
    {"actOrtografia", "tools-check-spelling", true},
    {"actInserirImagem", "insert-image", true},
    {"rvActionInsertHyperlink1", "insert-link"},
    {"actRemoverHiperlink", "remove-link"},
    {"actQuebraPagina", "insert-page-break"},
    {"btnCorPagina", "color-fill", true},
    {"actMargens", "document-properties"},
    {"actInserirNotaRodape", "insert-footnote"},
    {"actInserirNotaFim", "insert-endnote"},
    {"srvActionLayoutPrint1", "view-pages-single"},
    {"srvActionLayoutDraft1", "document-edit"},
    {"srvActionLayoutWeb1", "text-field"},
    {"actZoomMais", "zoom-in"},
    {"actZoomMenos", "zoom-out"},
    {"actZoom100", "zoom-original"},
    {"actLarguraPagina", "zoom-fit-width"},
    {"actPaginaInteira", "zoom-fit-page"},
    {"actArvoreDados", "view-list-tree"},
    {"actRegua", "measure"},
    {"srvActionThumbnails1", "view-pages-overview"},
    {"rvActionInsertTable1", "insert-table", true},
    {"actLinhaAcima", "edit-table-insert-row-above"},
    {"actLinhaAbaixo", "edit-table-insert-row-below"},
    {"actColunaEsquerda", "edit-table-insert-column-left"},
    {"actColunaDireita", "edit-table-insert-column-right"},
    {"actExcluirLinha", "edit-table-delete-row"},
    {"actExcluirColuna", "edit-table-delete-column"},
    {"btnBordas", "format-border-set-all"},
    {"actMesclar", "edit-table-cell-merge"},
    {"actDividir", "edit-table-cell-split"},
};

}  // namespace

void InstalaTemaIcones() {
  QStringList caminhos = QIcon::themeSearchPaths();
  for (const QString& pasta : {QStringLiteral("/usr/share/icons"), QStringLiteral("/usr/local/share/icons")}) {
    // The system icon folders are added only when they exist and are not listed yet, so calling
    // again adds no duplicates.
    if (!caminhos.contains(pasta) && QDir(pasta).exists()) caminhos << pasta;
  }
  QIcon::setThemeSearchPaths(caminhos);
  // A platform theme that draws the ribbon's pictures is kept, with ours
  // for the pictures it lacks.
  if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor") &&
      QIcon::hasThemeIcon(QStringLiteral("format-text-bold"))) {
    // A platform theme is kept only when it is named, is not hicolor, and holds a sample ribbon
    // icon; ours then serves just the names it lacks.
    QIcon::setFallbackThemeName(QLatin1String(kTemaIcones));
    return;
  }
  // Without such a platform theme, every ribbon icon comes from ours.
  QIcon::setThemeName(QLatin1String(kTemaIcones));
}

IconeComando IconeDoComando(const QString& acao) {
  for (const NomeIcone& n : kIcones) {
    if (acao != QLatin1String(n.acao)) continue;
    const QString tema = QLatin1String(n.tema);
    // A name that no theme holds returns an empty IconeComando, so the command shows its caption
    // alone.
    if (!QIcon::hasThemeIcon(tema)) return {};
    // A theme of pictures Qt cannot draw (SVG without its plugin) leaves
    // the caption alone, never an empty button.
    QIcon icone = QIcon::fromTheme(tema);
    if (icone.pixmap(16).isNull()) return {};
    return {icone, n.grande};
  }
  // Action names not listed in kIcones also get the empty result.
  return {};
}

}  // namespace tav::qt
