// The languages of the editor's standard commands. The window starts in
// Brazilian Portuguese; "Idioma" lets the user pick another, and the
// captions of the standard pages, groups and commands, the layout buttons'
// hints and the first four status-bar panels follow. The window's own
// commands (the template, field and parameter ones) stay Portuguese.
#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include "ui/editor/janela_editor.h"

namespace tav::qt {

namespace {

struct Texto {
  const char* chave;  // an object name; "dica:" its tooltip; "stat:N" a status panel's pattern
  const char* pt;
  const char* en;
  const char* es;
};

// clang-format off
const Texto kTextos[] = {
    {"PaginaAvancado", "Avançado", "Advanced", "Avanzado"},
    {"PaginaExibir", "Exibir", "View", "Vista"},
    {"PaginaTabela", "Tabela", "Table", "Tabla"},
    {"grpClipboard", "Área de Transferência", "Clipboard", "Portapapeles"},
    {"grpFont", "Fonte", "Font", "Fuente"},
    {"grpParagraph", "Parágrafo", "Paragraph", "Párrafo"},
    {"grpList", "Lista", "List", "Lista"},
    {"grpEditing", "Edição", "Editing", "Edición"},
    {"grpInsert", "Inserir", "Insert", "Insertar"},
    {"grpBackground", "Fundo", "Background", "Fondo"},
    {"btnCorPagina", "Cor da Página", "Page Color", "Color de página"},
    {"actCorPaginaSemCor", "Sem Cor", "No Color", "Sin color"},
    {"actCorPaginaMais", "Mais Cores...", "More Colors...", "Más colores..."},
    {"grpPageSetup", "Configurar Página", "Page Setup", "Configurar página"},
    {"grpFootnotes", "Notas de Rodapé", "Footnotes", "Notas al pie"},
    {"actInserirNotaRodape", "Inserir Nota de Rodapé", "Insert Footnote", "Insertar nota al pie"},
    {"actInserirNotaFim", "Inserir Nota de Fim", "Insert Endnote", "Insertar nota al final"},
    {"grpDocumentViews", "Modos de Exibição", "Document Views", "Vistas de documento"},
    {"grpZoom", "Zoom", "Zoom", "Zoom"},
    {"grpOptions", "Opções", "Options", "Opciones"},
    {"grpPreview", "Visualizar", "Preview", "Vista previa"},
    {"grpTabelaInsert", "Inserir", "Insert", "Insertar"},
    {"grpTabelaDelete", "Excluir", "Delete", "Eliminar"},
    {"grpTabelaBorders", "Bordas", "Borders", "Bordes"},
    {"grpTabelaOperations", "Operações", "Operations", "Operaciones"},
    {"actColar", "Colar", "Paste", "Pegar"},
    {"actRecortar", "Recortar", "Cut", "Cortar"},
    {"actCopiar", "Copiar", "Copy", "Copiar"},
    {"actDesfazer", "Desfazer", "Undo", "Deshacer"},
    {"actRefazer", "Refazer", "Redo", "Rehacer"},
    {"actLocalizar", "Localizar", "Find", "Buscar"},
    {"actSelecionarTudo", "Selecionar Tudo", "Select All", "Seleccionar todo"},
    {"rvActionNew1", "Novo", "New", "Nuevo"},
    {"rvActionOpen1", "Abrir", "Open", "Abrir"},
    {"actClose", "Fechar", "Close", "Cerrar"},
    {"actExit", "Sair", "Exit", "Salir"},
    {"actRetrato", "Retrato", "Portrait", "Vertical"},
    {"actPaisagem", "Paisagem", "Landscape", "Horizontal"},
    {"actMargens", "Margens", "Margins", "Márgenes"},
    {"actZoomMais", "Ampliar", "Zoom In", "Ampliar"},
    {"actZoomMenos", "Reduzir", "Zoom Out", "Reducir"},
    {"actLarguraPagina", "Largura da Página", "Page Width", "Ancho de página"},
    {"actPaginaInteira", "Página Inteira", "Full Page", "Página completa"},
    {"srvActionLayoutPrint1", "Layout de Impressão", "Print Layout", "Diseño de impresión"},
    {"srvActionLayoutDraft1", "Rascunho", "Draft", "Borrador"},
    {"srvActionLayoutWeb1", "Layout da Web", "Web Layout", "Diseño web"},
    {"dica:btnLayoutImpressao", "Layout de Impressão", "Print Layout", "Diseño de impresión"},
    {"dica:btnLayoutRascunho", "Rascunho", "Draft", "Borrador"},
    {"dica:btnLayoutWeb", "Layout da Web", "Web Layout", "Diseño web"},
    {"srvActionThumbnails1", "Miniaturas", "Thumbnails", "Miniaturas"},
    {"rvActionInsertTable1", "Tabela", "Table", "Tabla"},
    {"actLinhaAcima", "Linha Acima", "Row Above", "Fila arriba"},
    {"actLinhaAbaixo", "Linha Abaixo", "Row Below", "Fila abajo"},
    {"actColunaEsquerda", "Coluna à Esquerda", "Column Left", "Columna a la izquierda"},
    {"actColunaDireita", "Coluna à Direita", "Column Right", "Columna a la derecha"},
    {"actExcluirLinha", "Linha", "Row", "Fila"},
    {"actExcluirColuna", "Coluna", "Column", "Columna"},
    {"actExcluirTabela", "Tabela", "Table", "Tabla"},
    {"btnBordas", "Bordas", "Borders", "Bordes"},
    {"btnEstiloBorda", "Estilo da Borda", "Border Style", "Estilo de borde"},
    {"actBordasTodas", "Todas as Bordas", "All Borders", "Todos los bordes"},
    {"actBordasExternas", "Bordas Externas", "Outside Borders", "Bordes externos"},
    {"actBordasInternas", "Bordas Internas", "Inside Borders", "Bordes internos"},
    {"actBordasNenhuma", "Sem Bordas", "No Border", "Sin bordes"},
    {"actBordaSuperior", "Borda Superior", "Top Border", "Borde superior"},
    {"actBordaInferior", "Borda Inferior", "Bottom Border", "Borde inferior"},
    {"actBordaEsquerda", "Borda Esquerda", "Left Border", "Borde izquierdo"},
    {"actBordaDireita", "Borda Direita", "Right Border", "Borde derecho"},
    {"actBordaCor", "Cor da Borda...", "Border Color...", "Color de borde..."},
    {"btnSelecionarTabela", "Selecionar", "Select", "Seleccionar"},
    {"actSelecionarTabela", "Tabela", "Table", "Tabla"},
    {"actSelecionarLinha", "Linha", "Row", "Fila"},
    {"actSelecionarColuna", "Coluna", "Column", "Columna"},
    {"actSelecionarCelula", "Célula", "Cell", "Celda"},
    {"btnAlinharCelula", "Alinhar na Célula", "Cell Alignment", "Alineación de celda"},
    {"actCelulaSuperior", "Superior", "Top", "Superior"},
    {"actCelulaCentro", "Centro", "Center", "Centro"},
    {"actCelulaInferior", "Inferior", "Bottom", "Inferior"},
    {"actMesclar", "Mesclar Células", "Merge Cells", "Combinar celdas"},
    {"actDividir", "Dividir Célula", "Split Cell", "Dividir celda"},
    {"actCorCelula", "Cor da Célula", "Cell Color", "Color de celda"},
    {"actIdioma", "Idioma", "Language", "Idioma"},
    {"stat:0", "Página %1", "Page %1", "Página %1"},
    {"stat:1", "Página %1 de %2", "Page %1 of %2", "Página %1 de %2"},
    {"stat:2", "Linha: %1", "Line: %1", "Línea: %1"},
    {"stat:3", "Coluna: %1", "Column: %1", "Columna: %1"},
};
// clang-format on

const char* Em(const Texto& t, const QString& idioma) {
  if (idioma == QLatin1String("en")) return t.en;
  if (idioma == QLatin1String("es")) return t.es;
  return t.pt;
}

}  // namespace

const std::vector<std::pair<QString, QString>>& JanelaEditor::Idiomas() {
  static const std::vector<std::pair<QString, QString>> idiomas = {
      {QStringLiteral("pt_BR"), QStringLiteral("Português (Brasil)")},
      {QStringLiteral("en"), QStringLiteral("English")},
      {QStringLiteral("es"), QStringLiteral("Español")}};
  return idiomas;
}

QString JanelaEditor::Traduz(const char* chave) const {
  for (const Texto& t : kTextos)
    if (qstrcmp(t.chave, chave) == 0) return QString::fromUtf8(Em(t, idioma_));
  return QString::fromUtf8(chave);
}

void JanelaEditor::Localiza(const QString& idioma) {
  idioma_ = QStringLiteral("pt_BR");
  for (const auto& [codigo, nome] : Idiomas())
    if (codigo == idioma) idioma_ = codigo;
  for (const Texto& t : kTextos) {
    const QString texto = QString::fromUtf8(Em(t, idioma_));
    const QString chave = QString::fromUtf8(t.chave);
    if (chave.startsWith(QLatin1String("stat:"))) continue;
    if (chave.startsWith(QLatin1String("dica:"))) {
      if (auto* w = findChild<QWidget*>(chave.mid(5))) w->setToolTip(texto);
    } else if (auto* a = findChild<QAction*>(chave)) {
      a->setText(texto);
      a->setStatusTip(texto);
    } else if (auto* b = findChild<QToolButton*>(chave)) {
      b->setText(texto);
    } else if (QWidget* w = ribbon_->findChild<QWidget*>(chave)) {
      const int pagina = ribbon_->indexOf(w);
      if (pagina >= 0) {
        ribbon_->setTabText(pagina, texto);
      } else if (auto* legenda = w->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        legenda->setText(texto);  // a group's caption under its tools
      }
    }
  }
  AtualizaStatus();
}

void JanelaEditor::EscolheIdioma() {
  QStringList nomes;
  int atual = 0;
  for (const auto& [codigo, nome] : Idiomas()) {
    if (codigo == idioma_) atual = static_cast<int>(nomes.size());
    nomes << nome;
  }
  bool ok = false;
  const QString escolhido =
      QInputDialog::getItem(this, Traduz("actIdioma"), Traduz("actIdioma"), nomes, atual, false, &ok);
  if (!ok) return;
  for (const auto& [codigo, nome] : Idiomas())
    if (nome == escolhido) Localiza(codigo);
}

}  // namespace tav::qt
