// The editor's main window TFrmEditorRibbon on Qt Widgets: the ribbon, the
// top bar pnMenu, the paginated view of the bound document, the data panel
// PnlDados, the cover pnlEsconde and the ten-panel status bar. It draws what
// the window logic asks through `EditorWindow` and hands what the user does
// to the logic through `AcoesJanela`; it decides nothing itself.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QString>

#include "common/editor_window.h"
#include "doc/document.h"
#include "ui/editor/unidades.h"
#include "render/page_number.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSocketNotifier;
class QSplitter;
class QTabWidget;
class QTextBlockFormat;
class QTextCharFormat;
class QTimer;
class QToolButton;
class QTreeWidget;

namespace tav::qt {

class ComandosRibbon;
class IconeTabela;
class LocalizarBarra;
class Miniaturas;
class NavegacaoVista;
class VistaPaginas;
class Regua;
enum class LayoutVista;

// What the window hands to its logic. An unset action leaves its button
// disabled.
struct AcoesJanela {
  // rvActionSave1Execute (Ctrl+S); the view's edits are in the document.
  std::function<void()> salvar;
  // The insert button of cboInserte and the data tree's double click, with
  // the chosen text and the caret's place in the document.
  std::function<void(const std::string& item, const Position& caret)> inserir_campo;
  std::function<void(const std::string& node, const Position& caret)> inserir_no;
  // BitAcharClick: pick a type and open its template.
  std::function<void()> escolher_modelo;
  // "Inserir Cabeçalho/ Rodapé do Modelo" and "Inserir Margens do Modelo".
  std::function<void()> cabecalho_modelo;
  std::function<void()> margens_modelo;
  // "Gerar Lote" and "Gerar HTML" on the cover.
  std::function<void()> gerar_lote;
  std::function<void()> gerar_html;
  // The spelling check of the document.
  std::function<void()> ortografia;
  // The page-number settings of the document type (asked at each paint).
  std::function<render::PageNumbering()> numeracao;
  // "Importar" and "PDF" of the open document.
  std::function<void()> importar;
  std::function<void()> pdf;
  // The document tabs: "Novo", "Abrir" and "Fechar" (the active tab).
  std::function<void()> novo;
  std::function<void()> abrir;
  std::function<void()> fechar;
  // The recent files (captions, newest first) and opening one of them in
  // the active tab.
  std::function<std::vector<std::string>()> recentes;
  std::function<void(size_t indice)> abrir_recente;
  // The print title: the active document's file name without folder.
  std::function<std::string()> titulo_impressao;
  // "Sair" switches live spelling off before the window closes.
  std::function<void()> desativa_ortografia;
};

// The online help page on template header and footer configuration.
inline constexpr const char* kAjudaCabecalhoUrl = "https://ajuda.tavernel.com.br/editor/cabecalho-e-rodape";

class JanelaRibbon : public QMainWindow, public EditorWindow {
 public:
  // `modo` is the command-line run mode: the management modes show the data
  // panel and hide the field group (FormCreate).
  explicit JanelaRibbon(const std::string& modo = {}, QWidget* parent = nullptr);
  ~JanelaRibbon() override;

  void SetAcoes(AcoesJanela acoes);

  // --- EditorWindow ---
  void SetStatusPanel(int index, const std::string& text) override;
  void SetCaption(const std::string& caption) override;
  void SetSidePanelsVisible(bool visible) override;
  void SetCoverVisible(bool visible) override;
  void FocusEditor() override;
  void StartOneShotTimer(int interval_ms, std::function<void()> on_fire) override;
  Status LoadFile(const std::filesystem::path& path) override;
  void ShowDocument(Document* document) override;
  void FlushDocument() override;
  void DocumentChanged() override;
  void SetPanelVisible(WindowPanel panel, bool visible) override;
  void SetCover(const CoverState& cover) override;
  // "Cancelar" on the cover's progress (the events waiting are handled
  // first, so that a click during the batch is seen).
  bool BatchCancelRequested() override;
  void SetFieldList(const std::vector<std::string>& items) override;
  void SetDataTree(const std::vector<std::pair<std::string, std::vector<std::string>>>& nodes) override;
  void SetDictionaryChecked(bool checked) override;
  void SetTemplateGroup(const std::string& caption, bool button_visible) override;
  // Also the hidden title edit edTitulo.
  void SetTemplateLabel(const std::string& title) override;
  void ShowPreview(const Document& document, const PreviewMargins& margins) override;
  void SetFormHandlers(std::function<void()> on_show, std::function<bool()> on_close) override;
  void Raise() override;
  void WatchReadable(int fd, std::function<void()> on_readable) override;
  void EndProgram(int exit_code) override;
  int Run() override;

  // Unattended runs and reviews: `ms` after Run starts the window is closed
  // as a user would close it, first saved as a PNG picture to `captura`
  // when that is not empty (and the shown document as RTF beside it, the
  // same name ending in ".rtf"). A modal window still open then is cancelled
  // first, and the questions of the close sequence are answered without a
  // user (see FechamentoAutomatico).
  void FechaApos(int ms, std::string captura = {});

  // The standard commands' captions in `idioma` (a code of Idiomas(); any
  // other is Portuguese). The window starts in Portuguese.
  void Localiza(const QString& idioma);
  const QString& idioma() const { return idioma_; }
  // Code and name of each language offered.
  static const std::vector<std::pair<QString, QString>>& Idiomas();
  // True from the moment FechaApos closes the window: nobody is there to
  // answer a box, so the `Ui` answers it itself (QtUi), and file dialogs
  // count as cancelled.
  bool FechamentoAutomatico() const { return execucao_.fechamento_automatico; }

  // Kept between runs: the window's size, place and maximised state, the
  // zoom and the ribbon page, in the user's settings (organisation
  // "Tavernel", application "editor") or, when `arquivo` is set, in that INI
  // file. GuardaEstado runs when a close the user made goes through (an
  // unattended close keeps what the user left); RestauraEstado when Run
  // shows the window, and returns false when nothing was kept.
  void SetArquivoEstado(QString arquivo) { arquivo_estado_ = std::move(arquivo); }
  void GuardaEstado();
  bool RestauraEstado();

  // The caret and the scroll position each document was left with come
  // back when it is shown again (switching document tabs). Places of
  // documents not in `vivos` are dropped (closed tabs).
  void MantemLugaresDe(const std::vector<const Document*>& vivos);

  // The check box "Não Carregar Dicionário" as the user left it.
  bool NaoCarregarDicionario() const;
  // Widgets, for the program's tests and screenshots.
  VistaPaginas& vista() { return *editor_; }
  QTabWidget& ribbon() { return *ribbon_; }
  QLabel& painel(int index) { return *paineis_[index]; }
  QFrame& pnMenu() { return *menu_.pnMenu; }
  QGroupBox& GroupBoxInserir() { return *menu_.GroupBoxInserir; }
  QWidget& PnlDados() { return *lateral_.PnlDados; }
  QFrame& pnlEsconde() { return *capa_.pnlEsconde; }
  QLabel& lblDoc() { return *capa_.lblDoc; }
  QLabel& lblContato() { return *capa_.lblContato; }
  QLabel& lblCaptionCapa() { return *capa_.lblCapa; }
  QWidget& pnlBarras() { return *capa_.pnlBarras; }
  QProgressBar& ProgressLote() { return *capa_.ProgressLote; }
  QComboBox& cboInserte() { return *menu_.cboInserte; }
  QTreeWidget& TreeView1() { return *lateral_.TreeView1; }
  QCheckBox& chDicionario();
  Regua& reguaH() { return *lateral_.reguaH; }
  Regua& reguaV() { return *lateral_.reguaV; }
  Miniaturas& miniaturas() { return *lateral_.miniaturas; }
  // The view's scroll-bar buttons (layouts; previous / next object).
  NavegacaoVista& navegacao() { return *navegacao_; }
  // The find and replace bar under the view (hidden until asked).
  LocalizarBarra& barraLocalizar() { return *localizar_; }
  // The table-size picker (made at the first click on the table button).
  QMenu* mnuTabela();
  IconeTabela& iconeTabela() { return *iconeTabela_; }
  QComboBox& cmbUnits();

  // cmbUnitsClick: the unit of both rulers and of the margins dialog.
  Unidade unidade() const { return unidade_; }
  void SetUnidade(Unidade u);
  // The thumbnail strip drawn again from the view's text now (it also
  // follows edits by itself, a moment after they stop).
  void AtualizaMiniaturas();
  QAction* acao(const QString& object_name) const;
  // The document shown (null: none).
  Document* documento() const { return doc_; }

  // "Cor da Página": the shown document's page colour (none: white), the
  // document marked changed and shown again. The same colour changes nothing.
  void DefineCorPagina(std::optional<Color> cor);
  // "Mais Cores...": the colour dialog (or `escolhe_cor` when set, given the
  // current colour; nullopt is a cancel).
  std::function<std::optional<Color>(const std::optional<Color>&)> escolhe_cor;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The ribbon's commands reach the document, the view and the logic's
  // actions through the window's own members.
  friend class ComandosRibbon;

  void MontaJanela();
  void MontaBarraMenu(QWidget* trabalho);
  void MontaPaineis(QWidget* trabalho);
  void MontaCapa(QWidget* central);
  void MontaStatus();
  void AtualizaStatus();
  void EscolheIdioma();
  // A standard caption in the window's language.
  QString Traduz(const char* chave) const;
  void FechaSemUsuario();
  void AtualizaReguas();
  // The vertical ruler measures sheets: it shows with the rulers in the
  // print layout only.
  void MostraReguaVertical(bool reguas, LayoutVista layout);
  void Inserir(const std::string& texto, bool no_da_arvore);
  render::PageNumbering Numeracao() const;
  void Informa(const QString& text);

  // The top bar pnMenu: the template group, the field to insert, the
  // publication button and the hidden title edit.
  struct BarraMenu {
    QFrame* pnMenu = nullptr;
    QGroupBox* GroupBoxModelo = nullptr;
    QLabel* lblModelo = nullptr;
    QToolButton* BitAchar = nullptr;
    QGroupBox* GroupBoxInserir = nullptr;
    QComboBox* cboInserte = nullptr;
    QPushButton* BitCopiar = nullptr;
    QPushButton* btnPublicacao = nullptr;
    QLineEdit* edTitulo = nullptr;
  };
  // Around the view: the thumbnail strip, the rulers and the data panel
  // PnlDados, in the splitter Splitter2.
  struct PaineisLaterais {
    QSplitter* Splitter2 = nullptr;
    QWidget* PnlDados = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    Miniaturas* miniaturas = nullptr;
    QTimer* timerMiniaturas = nullptr;
    Regua* reguaH = nullptr;
    Regua* reguaV = nullptr;
    QWidget* cantoReguas = nullptr;
  };
  // The cover pnlEsconde of view-only and batch runs, with its progress.
  struct Capa {
    QFrame* pnlEsconde = nullptr;
    QLabel* lblCapa = nullptr;
    QWidget* pnlBarras = nullptr;
    QLabel* lblDoc = nullptr;
    QLabel* lblContato = nullptr;
    QProgressBar* ProgressLote = nullptr;
    QPushButton* btnGerarLote = nullptr;
    QPushButton* btnGerarHTML = nullptr;
    QPushButton* btnCancelarLote = nullptr;
    bool lote_cancelado = false;
  };
  // How the window runs, is closed unattended and ends.
  struct Execucao {
    std::function<void()> on_show;
    std::function<bool()> on_close;
    std::vector<QSocketNotifier*> notifiers;
    int fecha_apos_ms = 0;
    std::string captura;
    bool shown = false;
    bool closing = false;
    bool in_loop = false;
    bool ended = false;
    bool fechamento_automatico = false;
    int exit_code = 0;
  };

  std::string modo_;
  QString idioma_ = QStringLiteral("pt_BR");
  AcoesJanela acoes_;
  Document* doc_ = nullptr;

  VistaPaginas* editor_ = nullptr;
  QTabWidget* ribbon_ = nullptr;
  std::unique_ptr<ComandosRibbon> comandos_;
  BarraMenu menu_;
  PaineisLaterais lateral_;
  Capa capa_;
  // The status bar stat1's ten panels.
  QLabel* paineis_[10] = {};
  NavegacaoVista* navegacao_ = nullptr;
  LocalizarBarra* localizar_ = nullptr;
  IconeTabela* iconeTabela_ = nullptr;  // owned by the view's scene
  Unidade unidade_ = Unidade::kMm;
  Execucao execucao_;
  QString arquivo_estado_;
  // Where the caret (anchor and position) and the scroll bars were.
  struct Lugar {
    int ancora = 0, posicao = 0, vertical = 0, horizontal = 0;
  };
  std::map<const Document*, Lugar> lugares_;
};

}  // namespace tav::qt
