// The ribbon as data: pages of groups of commands, in the order they show,
// each command with its object name, caption (and the caption in the other
// languages), hint, shortcut, icon and what it runs. The commands are
// written one file per area (ribbon_texto.cpp, ribbon_paragrafo.cpp, ...);
// Monta turns the table into the tab pages, and "Idioma" re-captions from
// the same table.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <QTextBlockFormat>

#include "doc/document.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTextCharFormat;
class QToolButton;
class QWidget;

namespace tav::qt {

class JanelaRibbon;
class VistaPaginas;

namespace ribbon {

// A caption in the window's languages (UTF-8). One without an English text
// is the window's own and stays Portuguese whatever the language.
struct Texto {
  const char* pt = "";
  const char* en = nullptr;
  const char* es = nullptr;

  bool Traduzido() const { return en != nullptr; }
  // The caption in `idioma` (a code of JanelaRibbon::Idiomas(); any other
  // is Portuguese).
  QString Em(const QString& idioma) const;
};

// One place of a group (or of a menu), in order.
struct Comando {
  // The object name. In a menu, an empty name is a separator.
  QString nome{};
  Texto texto{};
  QKeySequence atalho{};
  std::function<void()> executa{};
  // The status-bar hint; empty: the caption's first line.
  QString dica{};
  QIcon icone{};
  // Disabled until the window's logic hands the action over (SetAcoes).
  bool desativado = false;
  bool marcavel = false;
  bool marcado = false;
  // The action of this name made earlier in the table, shown again here.
  bool repetido = false;
  // Not empty: a button "btnX" that opens the menu "mnuX" of these.
  std::vector<Comando> menu{};
  // Hooks for what is not a plain command: a widget made at this place of
  // the group, or items added at this place of a menu.
  std::function<QWidget*(QWidget* grupo)> widget{};
  std::function<void(QMenu& menu)> no_menu{};
  // Run on the made action (toggled connections, exclusive groups).
  std::function<void(QAction& acao)> ajusta{};
};

struct Grupo {
  QString nome{};
  Texto legenda{};
  std::vector<Comando> comandos{};
};

struct Pagina {
  QString nome{};
  Texto legenda{};
  std::vector<Grupo> grupos{};
};

// A translated caption the builder placed, and where it shows.
struct Legenda {
  Texto texto{};
  QAction* acao = nullptr;
  QToolButton* botao = nullptr;
  QLabel* rotulo = nullptr;  // a group's caption under its tools
  int aba = -1;              // a page's tab
};

// Makes the pages of `paginas` in `abas`, their commands as actions of
// `janela` (window-wide shortcuts). Returns the translated captions.
std::vector<Legenda> Monta(QTabWidget& abas, QWidget& janela, const std::vector<Pagina>& paginas);

}  // namespace ribbon

// The ribbon's commands and the widgets they keep, owned by the window.
// Each area's groups are written in their own file.
class ComandosRibbon {
 public:
  explicit ComandosRibbon(JanelaRibbon& janela);
  ~ComandosRibbon();
  ComandosRibbon(const ComandosRibbon&) = delete;
  ComandosRibbon& operator=(const ComandosRibbon&) = delete;

  // The whole table, page by page (ribbon.cpp).
  std::vector<ribbon::Pagina> Paginas();
  // Builds the table into the window's tab widget.
  void Monta(QTabWidget& abas);

  // The font, size and paper lists follow the caret and the document.
  void AtualizaCombos();
  // The format toggles (bold, italic, underline, ..., the alignments) show
  // the caret's format pressed (ribbon.cpp).
  void AtualizaMarcas();
  // The find bar (also the view's search buttons), and "not found" in it.
  void Localizar();
  void NaoEncontrado(const QString& what);
  void DialogoNota(NoteKind tipo, int indice);
  // The view's table keys and its context menu in a table (ribbon_tabela.cpp).
  void LigaVista();

  const std::vector<ribbon::Legenda>& legendas() const { return legendas_; }

  // The widgets that are not plain commands.
  QFontComboBox* cmbFont = nullptr;
  QComboBox* cmbFontSize = nullptr;
  QComboBox* cmbPapel = nullptr;
  QComboBox* cmbZoom = nullptr;
  QComboBox* cmbUnits = nullptr;
  QComboBox* cmbEstilo = nullptr;
  QCheckBox* chDicionario = nullptr;
  QMenu* mnuTabela = nullptr;
  QMenu* mnuRecentes = nullptr;

 private:
  // ribbon_texto.cpp
  ribbon::Grupo AreaDeTransferencia();
  ribbon::Grupo Fonte();
  ribbon::Grupo Edicao();
  ribbon::Grupo Inserir();
  // The font and size lists (hooks of the font group).
  QWidget* ComboFonte(QWidget* grupo);
  QWidget* ComboTamanho(QWidget* grupo);
  void AplicaFormato(const QTextCharFormat& format);
  void MudaTamanho(bool maior);
  void InserirImagem();
  void DialogoLink();
  // ribbon_paragrafo.cpp
  ribbon::Grupo Paragrafo();
  ribbon::Grupo Lista();
  ribbon::Grupo Estilos();
  void AplicaBloco(const std::function<void(QTextBlockFormat&)>& change);
  void FazLista(bool numerada);
  // The line spacing: `percentual` of a single line (100 single).
  void Espacamento(int percentual);
  void EspacamentoExato();
  // The style list: filled from the shown document's named paragraph
  // styles; the caret's paragraph's style selected.
  QWidget* ComboEstilo(QWidget* grupo);
  void AtualizaEstilos();
  void AplicaEstilo(int indice);
  // ribbon_arquivo.cpp
  ribbon::Grupo Imprimir();
  ribbon::Grupo Opcoes();
  void Imprime();
  void VisualizarImpressao();
  void MostraRecentes();
  // ribbon_pagina.cpp
  ribbon::Grupo Fundo();
  ribbon::Grupo ConfigurarPagina();
  ribbon::Grupo NotasDeRodape();
  ribbon::Grupo Cabecalho();
  void ConfiguraPagina(const std::function<void(PageSetup&)>& change);
  void DialogoMargens();
  void MaisCoresPagina();
  // ribbon_exibir.cpp
  ribbon::Grupo ModosDeExibicao();
  ribbon::Grupo Zoom();
  ribbon::Grupo OpcoesDeExibicao();
  ribbon::Grupo Visualizar();
  // ribbon_tabela.cpp
  ribbon::Grupo TabelaInserir();
  ribbon::Grupo TabelaExcluir();
  ribbon::Grupo TabelaBordas();
  ribbon::Grupo TabelaOperacoes();
  void EscolheTabela();
  void InserirTabela();
  void InsereTabela(int linhas, int colunas);
  // ribbon_revisao.cpp
  ribbon::Grupo Revisao();
  ribbon::Grupo Dicionario();

  JanelaRibbon& j_;
  VistaPaginas& ed_;
  std::vector<ribbon::Legenda> legendas_;
  bool atualizando_combos_ = false;
  // The style list's styles (numbers in the sheet) and their formats in
  // the view, for the document they were read from.
  struct EstiloDaLista {
    int numero = 0;
    QTextBlockFormat formato;
  };
  std::vector<EstiloDaLista> estilos_;
  const Document* estilos_de_ = nullptr;
  size_t estilos_contados_ = 0;
  QString estilos_idioma_;  // the language the style list's names are in
};

}  // namespace tav::qt
