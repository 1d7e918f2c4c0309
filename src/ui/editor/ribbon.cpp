// The ribbon of the main window: a tab bar of tool groups with the standard
// editing commands, and the commands themselves (they work on the view's
// text; page set-up changes go into the shown document).
#include <algorithm>
#include <memory>

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QMimeData>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QFrame>
#include <QGridLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QFormLayout>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "ui/editor/bordas_tabela.h"
#include "ui/editor/grade_tabela.h"
#include "ui/editor/janela_editor.h"
#include "ui/editor/miniaturas.h"
#include "ui/editor/navegacao.h"
#include "ui/editor/pagina_editor.h"
#include "ui/editor/regua.h"
#include "render/page_layout.h"
#include "render/story_converter.h"
#include "render/units.h"

namespace tav::qt {

namespace {

// The tools of a ribbon group, two to a column. A child of the group.
class Barra : public QObject {
 public:
  explicit Barra(QWidget* group) : QObject(group), group_(group), grid_(new QGridLayout) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(2);
    grid_->setVerticalSpacing(1);
  }
  QGridLayout* grid() const { return grid_; }
  void addAction(QAction* action) {
    auto* b = new QToolButton(group_);
    b->setDefaultAction(action);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Place(b);
  }
  void addWidget(QWidget* widget) { Place(widget); }

 private:
  void Place(QWidget* w) {
    grid_->addWidget(w, count_ % 2, count_ / 2);
    ++count_;
  }
  QWidget* group_;
  QGridLayout* grid_;
  int count_ = 0;
};

// A ribbon group: its tools over its caption.
struct Grupo {
  QWidget* widget;
  Barra* barra;
};

Grupo NovoGrupo(QWidget* page, const QString& name, const QString& caption) {
  auto* g = new QWidget(page);
  g->setObjectName(name);
  auto* v = new QVBoxLayout(g);
  v->setContentsMargins(4, 2, 4, 0);
  v->setSpacing(0);
  auto* bar = new Barra(g);
  auto* label = new QLabel(caption, g);
  label->setAlignment(Qt::AlignCenter);
  QFont f = label->font();
  f.setPointSizeF(f.pointSizeF() * 0.85);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("color: #555;"));
  v->addLayout(bar->grid(), 1);
  v->addWidget(label);
  page->layout()->addWidget(g);
  auto* sep = new QFrame(page);
  sep->setFrameShape(QFrame::VLine);
  sep->setFrameShadow(QFrame::Sunken);
  page->layout()->addWidget(sep);
  return {g, bar};
}

QWidget* NovaPagina(QTabWidget* ribbon, const QString& name, const QString& caption) {
  auto* page = new QWidget(ribbon);
  page->setObjectName(name);
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(2, 2, 2, 2);
  h->setSpacing(2);
  ribbon->addTab(page, caption);
  return page;
}

// A group's button that opens `menu`, named after it ("mnuX": "btnX").
QToolButton* BotaoDeMenu(QWidget* group, QMenu* menu, const QString& text) {
  auto* b = new QToolButton(group);
  b->setObjectName(menu->objectName().replace(QStringLiteral("mnu"), QStringLiteral("btn")));
  b->setText(text);
  b->setMenu(menu);
  b->setPopupMode(QToolButton::InstantPopup);
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

void Fecha(QWidget* page) { static_cast<QHBoxLayout*>(page->layout())->addStretch(1); }

// The sizes the font size list offers, and the steps of A+ and A−.
const int kTamanhos[] = {7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

const PaperSize kPapeis[] = {PaperSize::kA4, PaperSize::kA5, PaperSize::kA3, PaperSize::kLetter, PaperSize::kLegal};

// The page colours offered under "Cor da Página": light tones that keep
// black text readable.
struct CorNomeada {
  const char* nome;
  Color cor;
};
const CorNomeada kCoresPagina[] = {
    {"Creme", {255, 242, 204}},       {"Amarelo Claro", {255, 255, 204}}, {"Verde Claro", {226, 239, 218}},
    {"Azul Claro", {222, 235, 247}},  {"Lilás Claro", {234, 225, 244}},   {"Rosa Claro", {252, 228, 236}},
    {"Pêssego", {251, 229, 214}},     {"Cinza Claro", {242, 242, 242}},
};

QIcon Amostra(const QColor& cor) {
  QPixmap p(16, 16);
  p.fill(cor);
  QPainter painter(&p);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(p.rect().adjusted(0, 0, -1, -1));
  return QIcon(p);
}

// OK and "Cancelar" at the foot of a small dialog's form.
void BotoesOkCancelar(QDialog& dlg, QFormLayout* form) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  form->addRow(box);
}

}  // namespace

void JanelaEditor::MontaRibbon() {
  PaginaEditor* ed = editor_;

  // --- Página Inicial
  QWidget* inicio = NovaPagina(ribbon_, QStringLiteral("PaginaInicial"), QStringLiteral("Página Inicial"));
  {
    Grupo g = NovoGrupo(inicio, QStringLiteral("grpClipboard"), QStringLiteral("Área de Transferência"));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actColar"), QStringLiteral("Colar"), QKeySequence::Paste, [ed] { ed->Colar(); }));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actRecortar"), QStringLiteral("Recortar"), QKeySequence::Cut, [ed] { ed->Recortar(); }));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actCopiar"), QStringLiteral("Copiar"), QKeySequence::Copy, [ed] { ed->Copiar(); }));
  }
  {
    Grupo g = NovoGrupo(inicio, QStringLiteral("grpFont"), QStringLiteral("Fonte"));
    cmbFont_ = new QFontComboBox(g.widget);
    cmbFont_->setObjectName(QStringLiteral("cmbFont"));
    cmbFont_->setMaximumWidth(170);
    cmbFontSize_ = new QComboBox(g.widget);
    cmbFontSize_->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize_->setEditable(true);
    for (int s : kTamanhos) cmbFontSize_->addItem(QString::number(s));
    cmbFontSize_->setMaximumWidth(60);
    g.barra->addWidget(cmbFont_);
    g.barra->addWidget(cmbFontSize_);
    connect(cmbFont_, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
      if (UpdatingCombos_) return;
      QTextCharFormat cf;
      cf.setFontFamilies({f.family()});
      AplicaFormato(cf);
    });
    // A name that is not in the list only beeps; the combo shows the font
    // it had.
    cmbFont_->setInsertPolicy(QComboBox::NoInsert);
    connect(cmbFont_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
      if (cmbFont_->findText(cmbFont_->currentText(), Qt::MatchFixedString) >= 0) return;
      QApplication::beep();
      cmbFont_->setEditText(cmbFont_->currentFont().family());
    });
    connect(cmbFontSize_, &QComboBox::textActivated, this, [this](const QString& t) {
      if (UpdatingCombos_) return;
      bool ok = false;
      const double size = QString(t).replace(QChar(u','), QChar(u'.')).toDouble(&ok);
      if (!ok || size <= 0) {
        QApplication::beep();
        return;
      }
      QTextCharFormat cf;
      cf.setFontPointSize(size);
      AplicaFormato(cf);
    });
    auto toggle = [this, ed](const QString& name, const QString& text, const QKeySequence& key,
                             std::function<void(QTextCharFormat&, const QTextCharFormat&)> set) {
      QAction* a = NovaAcao(name, text, key, [this, ed, set] {
        QTextCharFormat cf;
        set(cf, ed->cursor().charFormat());
        AplicaFormato(cf);
      });
      return a;
    };
    g.barra->addAction(NovaAcao(QStringLiteral("actAumentaFonte"), QStringLiteral("A+"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Greater), [this] { MudaTamanho(true); }));
    g.barra->addAction(NovaAcao(QStringLiteral("actDiminuiFonte"), QStringLiteral("A−"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Less), [this] { MudaTamanho(false); }));
    g.barra->addAction(toggle(QStringLiteral("actNegrito"), QStringLiteral("N"), QKeySequence::Bold,
                              [](QTextCharFormat& f, const QTextCharFormat& now) {
                                f.setFontWeight(now.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
                              }));
    g.barra->addAction(toggle(QStringLiteral("actItalico"), QStringLiteral("I"), QKeySequence::Italic,
                              [](QTextCharFormat& f, const QTextCharFormat& now) { f.setFontItalic(!now.fontItalic()); }));
    g.barra->addAction(toggle(QStringLiteral("actSublinhado"), QStringLiteral("S"), QKeySequence::Underline,
                              [](QTextCharFormat& f, const QTextCharFormat& now) {
                                f.setFontUnderline(!now.fontUnderline());
                              }));
    g.barra->addAction(toggle(QStringLiteral("actTachado"), QStringLiteral("abc"), QKeySequence(),
                              [](QTextCharFormat& f, const QTextCharFormat& now) {
                                f.setFontStrikeOut(!now.fontStrikeOut());
                              }));
    g.barra->addAction(toggle(QStringLiteral("actMaiusculas"), QStringLiteral("AA"), QKeySequence(),
                              [](QTextCharFormat& f, const QTextCharFormat& now) {
                                f.setFontCapitalization(now.fontCapitalization() == QFont::AllUppercase
                                                            ? QFont::MixedCase
                                                            : QFont::AllUppercase);
                              }));
    g.barra->addAction(toggle(QStringLiteral("actSobrescrito"), QStringLiteral("x²"), QKeySequence(),
                              [](QTextCharFormat& f, const QTextCharFormat& now) {
                                f.setVerticalAlignment(now.verticalAlignment() == QTextCharFormat::AlignSuperScript
                                                           ? QTextCharFormat::AlignNormal
                                                           : QTextCharFormat::AlignSuperScript);
                              }));
    g.barra->addAction(toggle(QStringLiteral("actSubscrito"), QStringLiteral("x₂"), QKeySequence(),
                              [](QTextCharFormat& f, const QTextCharFormat& now) {
                                f.setVerticalAlignment(now.verticalAlignment() == QTextCharFormat::AlignSubScript
                                                           ? QTextCharFormat::AlignNormal
                                                           : QTextCharFormat::AlignSubScript);
                              }));
    g.barra->addAction(NovaAcao(QStringLiteral("actCorTexto"), QStringLiteral("Cor"), QKeySequence(), [this] {
      const QColor c = QColorDialog::getColor(editor_->cursor().charFormat().foreground().color(), this,
                                              QStringLiteral("Cor do Texto"));
      if (!c.isValid()) return;
      QTextCharFormat cf;
      cf.setForeground(c);
      AplicaFormato(cf);
    }));
    g.barra->addAction(NovaAcao(QStringLiteral("actRealce"), QStringLiteral("Realce"), QKeySequence(), [this] {
      const QColor c = QColorDialog::getColor(Qt::yellow, this, QStringLiteral("Cor do Realce"));
      if (!c.isValid()) return;
      QTextCharFormat cf;
      cf.setBackground(c);
      AplicaFormato(cf);
    }));
  }
  {
    Grupo g = NovoGrupo(inicio, QStringLiteral("grpParagraph"), QStringLiteral("Parágrafo"));
    auto align = [this](const QString& name, const QString& text, const QKeySequence& key, Qt::Alignment a) {
      return NovaAcao(name, text, key, [this, a] { AplicaBloco([a](QTextBlockFormat& f) { f.setAlignment(a); }); });
    };
    g.barra->addAction(align(QStringLiteral("actEsquerda"), QStringLiteral("Esquerda"),
                             QKeySequence(Qt::CTRL | Qt::Key_L), Qt::AlignLeft));
    g.barra->addAction(align(QStringLiteral("actCentro"), QStringLiteral("Centro"), QKeySequence(Qt::CTRL | Qt::Key_E),
                             Qt::AlignHCenter));
    g.barra->addAction(align(QStringLiteral("actDireita"), QStringLiteral("Direita"),
                             QKeySequence(Qt::CTRL | Qt::Key_R), Qt::AlignRight));
    g.barra->addAction(align(QStringLiteral("actJustificado"), QStringLiteral("Justificado"),
                             QKeySequence(Qt::CTRL | Qt::Key_J), Qt::AlignJustify));
    g.barra->addAction(NovaAcao(QStringLiteral("actAumentaRecuo"), QStringLiteral("Recuo +"), QKeySequence(), [this] {
      // Indents are in the body's device pixels.
      const double recuo = render::TwipsToPx(720) * editor_->EscalaCorpo();
      AplicaBloco([recuo](QTextBlockFormat& f) { f.setLeftMargin(f.leftMargin() + recuo); });
    }));
    g.barra->addAction(NovaAcao(QStringLiteral("actDiminuiRecuo"), QStringLiteral("Recuo −"), QKeySequence(), [this] {
      const double recuo = render::TwipsToPx(720) * editor_->EscalaCorpo();
      AplicaBloco([recuo](QTextBlockFormat& f) { f.setLeftMargin(std::max(0.0, f.leftMargin() - recuo)); });
    }));
    g.barra->addAction(NovaAcao(QStringLiteral("actEspaco15"), QStringLiteral("Espaço 1,5"), QKeySequence(), [this] {
      AplicaBloco([](QTextBlockFormat& f) {
        if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight && f.lineHeight() == 150)
          f.setLineHeight(100, QTextBlockFormat::SingleHeight);
        else
          f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
      });
    }));
  }
  {
    Grupo g = NovoGrupo(inicio, QStringLiteral("grpList"), QStringLiteral("Lista"));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actMarcadores"), QStringLiteral("Marcadores"), QKeySequence(), [this] { Lista(false); }));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actNumeracao"), QStringLiteral("Numeração"), QKeySequence(), [this] { Lista(true); }));
  }
  {
    Grupo g = NovoGrupo(inicio, QStringLiteral("grpEditing"), QStringLiteral("Edição"));
    g.barra->addAction(NovaAcao(QStringLiteral("actDesfazer"), QStringLiteral("Desfazer"), QKeySequence::Undo, [ed] {
      QTextCursor c = ed->cursor();
      ed->corpo().undo(&c);
      ed->SetCursor(c);
    }));
    g.barra->addAction(NovaAcao(QStringLiteral("actRefazer"), QStringLiteral("Refazer"),
                                QKeySequence(Qt::CTRL | Qt::Key_Y), [ed] {
                                  QTextCursor c = ed->cursor();
                                  ed->corpo().redo(&c);
                                  ed->SetCursor(c);
                                }));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actLocalizar"), QStringLiteral("Localizar"), QKeySequence::Find, [this] { Localizar(); }));
    g.barra->addAction(NovaAcao(QStringLiteral("actSelecionarTudo"), QStringLiteral("Selecionar Tudo"),
                                QKeySequence::SelectAll, [ed] {
                                  QTextCursor c = ed->cursor();
                                  c.select(QTextCursor::Document);
                                  ed->SetCursor(c);
                                }));
  }
  {
    Grupo g = NovoGrupo(inicio, QStringLiteral("grpImprimir"), QStringLiteral("Imprimir"));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actImprimir"), QStringLiteral("Imprimir"), QKeySequence::Print, [this] { Imprimir(); }));
    g.barra->addAction(NovaAcao(QStringLiteral("actVisualizarImpressao"), QStringLiteral("Visualizar"), QKeySequence(),
                                [this] { VisualizarImpressao(); }));
  }
  {
    Grupo g = NovoGrupo(inicio, QStringLiteral("grpOpcoes"), QStringLiteral("Opções"));
    QAction* salvar = NovaAcao(QStringLiteral("rvActionSave1"), QStringLiteral("Salvar"), QKeySequence::Save, [this] {
      if (acoes_.salvar) acoes_.salvar();
    });
    salvar->setEnabled(false);
    // The document tabs and the file actions; the window's logic enables them.
    auto acaoDe = [this](const QString& name, const QString& text, const QKeySequence& key,
                         std::function<void()> AcoesJanela::*membro) {
      QAction* a = NovaAcao(name, text, key, [this, membro] {
        if (acoes_.*membro) (acoes_.*membro)();
      });
      a->setEnabled(false);
      return a;
    };
    g.barra->addAction(acaoDe(QStringLiteral("rvActionNew1"), QStringLiteral("Novo"), QKeySequence::New, &AcoesJanela::novo));
    g.barra->addAction(
        acaoDe(QStringLiteral("rvActionOpen1"), QStringLiteral("Abrir"), QKeySequence::Open, &AcoesJanela::abrir));
    g.barra->addAction(salvar);
    g.barra->addAction(acaoDe(QStringLiteral("actClose"), QStringLiteral("Fechar"), QKeySequence(), &AcoesJanela::fechar));
    g.barra->addAction(
        acaoDe(QStringLiteral("actImportar"), QStringLiteral("Importar"), QKeySequence(), &AcoesJanela::importar));
    g.barra->addAction(acaoDe(QStringLiteral("actPDF"), QStringLiteral("PDF"), QKeySequence(), &AcoesJanela::pdf));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actRecentes"), QStringLiteral("Recentes"), QKeySequence(), [this] { MostraRecentes(); }));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actExit"), QStringLiteral("Sair"), QKeySequence(), [this] {
          if (acoes_.desativa_ortografia) acoes_.desativa_ortografia();
          close();
        }));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actIdioma"), QStringLiteral("Idioma"), QKeySequence(), [this] { EscolheIdioma(); }));
  }
  {
    Grupo g = NovoGrupo(inicio, QStringLiteral("grpRevisao"), QStringLiteral("Revisão"));
    QAction* a = NovaAcao(QStringLiteral("actOrtografia"), QStringLiteral("Ortografia"), QKeySequence(Qt::Key_F7), [this] {
      if (!acoes_.ortografia) return;
      FlushDocument();
      acoes_.ortografia();
    });
    a->setEnabled(false);
    g.barra->addAction(a);
  }
  Fecha(inicio);

  // --- Avançado
  QWidget* avancado = NovaPagina(ribbon_, QStringLiteral("PaginaAvancado"), QStringLiteral("Avançado"));
  {
    Grupo g = NovoGrupo(avancado, QStringLiteral("grpInsert"), QStringLiteral("Inserir"));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actInserirImagem"), QStringLiteral("Imagem"), QKeySequence(), [this] { InserirImagem(); }));
    g.barra->addAction(NovaAcao(QStringLiteral("rvActionInsertHyperlink1"), QStringLiteral("Hiperlink"),
                                QKeySequence(Qt::CTRL | Qt::Key_K), [this] { DialogoLink(); }));
    g.barra->addAction(NovaAcao(QStringLiteral("actRemoverHiperlink"), QStringLiteral("Remover Hiperlink"),
                                QKeySequence(), [ed] { ed->RemoveLink(); }));
    g.barra->addAction(NovaAcao(QStringLiteral("actQuebraPagina"), QStringLiteral("Quebra de Página"),
                                QKeySequence(Qt::CTRL | Qt::Key_Return), [ed] {
                                  QTextCursor c = ed->cursor();
                                  QTextBlockFormat f = c.blockFormat();
                                  f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                                  c.insertBlock(f);
                                  ed->SetCursor(c);
                                }));
  }
  {
    Grupo g = NovoGrupo(avancado, QStringLiteral("grpBackground"), QStringLiteral("Fundo"));
    // The button opens its menu; the colours are the menu's actions.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuCorPagina"));
    for (size_t i = 0; i < std::size(kCoresPagina); ++i) {
      const CorNomeada& c = kCoresPagina[i];
      QAction* a = NovaAcao(QStringLiteral("actCorPagina%1").arg(i + 1), QString::fromUtf8(c.nome), QKeySequence(),
                            [this, c] { DefineCorPagina(c.cor); });
      a->setIcon(Amostra(render::ToQColor(c.cor)));
      menu->addAction(a);
    }
    menu->addSeparator();
    menu->addAction(NovaAcao(QStringLiteral("actCorPaginaSemCor"), QStringLiteral("Sem Cor"), QKeySequence(),
                             [this] { DefineCorPagina(std::nullopt); }));
    menu->addAction(NovaAcao(QStringLiteral("actCorPaginaMais"), QStringLiteral("Mais Cores..."), QKeySequence(),
                             [this] { MaisCoresPagina(); }));
    g.barra->addWidget(BotaoDeMenu(g.widget, menu, QStringLiteral("Cor da Página")));
  }
  {
    Grupo g = NovoGrupo(avancado, QStringLiteral("grpPageSetup"), QStringLiteral("Configurar Página"));
    cmbPapel_ = new QComboBox(g.widget);
    cmbPapel_->setObjectName(QStringLiteral("cmbPapel"));
    for (PaperSize p : kPapeis) cmbPapel_->addItem(QString::fromLatin1(PaperSizeName(p)));
    g.barra->addWidget(cmbPapel_);
    connect(cmbPapel_, &QComboBox::activated, this, [this](int i) {
      ConfiguraPagina([i](PageSetup& p) { p.SetPaper(kPapeis[i]); });
    });
    g.barra->addAction(NovaAcao(QStringLiteral("actRetrato"), QStringLiteral("Retrato"), QKeySequence(), [this] {
      ConfiguraPagina([](PageSetup& p) { p.orientation = Orientation::kPortrait; });
    }));
    g.barra->addAction(NovaAcao(QStringLiteral("actPaisagem"), QStringLiteral("Paisagem"), QKeySequence(), [this] {
      ConfiguraPagina([](PageSetup& p) { p.orientation = Orientation::kLandscape; });
    }));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actMargens"), QStringLiteral("Margens"), QKeySequence(), [this] { DialogoMargens(); }));
  }
  {
    Grupo g = NovoGrupo(avancado, QStringLiteral("grpFootnotes"), QStringLiteral("Notas de Rodapé"));
    g.barra->addAction(NovaAcao(QStringLiteral("actInserirNotaRodape"), QStringLiteral("Inserir Nota de Rodapé"),
                                QKeySequence(), [this] { DialogoNota(NoteKind::kFootnote, -1); }));
    g.barra->addAction(NovaAcao(QStringLiteral("actInserirNotaFim"), QStringLiteral("Inserir Nota de Fim"),
                                QKeySequence(), [this] { DialogoNota(NoteKind::kEndnote, -1); }));
    ed->on_nota = [this, ed](int indice) { DialogoNota(ed->TipoDaNota(indice), indice); };
  }
  Fecha(avancado);

  // --- Exibir
  QWidget* exibir = NovaPagina(ribbon_, QStringLiteral("PaginaExibir"), QStringLiteral("Exibir"));
  {
    // The three layouts; the one in use stays pressed.
    Grupo g = NovoGrupo(exibir, QStringLiteral("grpDocumentViews"), QStringLiteral("Modos de Exibição"));
    auto* grupo = new QActionGroup(this);
    grupo->setExclusive(true);
    auto modo = [this, ed, grupo, &g](const QString& name, const QString& text, LayoutVista l) {
      QAction* a = NovaAcao(name, text, QKeySequence(), [ed, l] { ed->SetLayout(l); });
      a->setCheckable(true);
      a->setChecked(ed->layout() == l);
      a->setData(static_cast<int>(l));
      grupo->addAction(a);
      g.barra->addAction(a);
    };
    modo(QStringLiteral("srvActionLayoutPrint1"), QStringLiteral("Layout de Impressão"), LayoutVista::kImpressao);
    modo(QStringLiteral("srvActionLayoutDraft1"), QStringLiteral("Rascunho"), LayoutVista::kRascunho);
    modo(QStringLiteral("srvActionLayoutWeb1"), QStringLiteral("Layout da Web"), LayoutVista::kWeb);
    ed->on_layout = [this, grupo](LayoutVista l) {
      for (QAction* a : grupo->actions())
        if (a->data().toInt() == static_cast<int>(l)) a->setChecked(true);
      // The vertical ruler measures sheets, which only the print layout has.
      const bool reguas = acao(QStringLiteral("actRegua"))->isChecked();
      reguaV_->setVisible(reguas && l == LayoutVista::kImpressao);
      cantoReguas_->setVisible(reguaV_->isVisibleTo(this));
      AtualizaReguas();
    };
  }
  {
    Grupo g = NovoGrupo(exibir, QStringLiteral("grpZoom"), QStringLiteral("Zoom"));
    cmbZoom_ = new QComboBox(g.widget);
    cmbZoom_->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom_->setEditable(true);
    for (int z : {50, 75, 100, 125, 150, 200, 300}) cmbZoom_->addItem(QStringLiteral("%1%").arg(z));
    g.barra->addWidget(cmbZoom_);
    connect(cmbZoom_, &QComboBox::textActivated, this, [ed](const QString& t) {
      bool ok = false;
      const int z = QString(t).remove(QChar(u'%')).trimmed().toInt(&ok);
      if (ok) ed->SetZoom(z);
      else QApplication::beep();
    });
    g.barra->addAction(NovaAcao(QStringLiteral("actZoomMais"), QStringLiteral("Ampliar"), QKeySequence::ZoomIn,
                                [ed] { ed->SetZoom(ed->zoom() + 10); }));
    g.barra->addAction(NovaAcao(QStringLiteral("actZoomMenos"), QStringLiteral("Reduzir"), QKeySequence::ZoomOut,
                                [ed] { ed->SetZoom(ed->zoom() - 10); }));
    g.barra->addAction(
        NovaAcao(QStringLiteral("actZoom100"), QStringLiteral("100%"), QKeySequence(), [ed] { ed->SetZoom(100); }));
    g.barra->addAction(NovaAcao(QStringLiteral("actLarguraPagina"), QStringLiteral("Largura da Página"), QKeySequence(),
                                [ed] { ed->SetZoom(ed->ZoomLarguraPagina()); }));
    g.barra->addAction(NovaAcao(QStringLiteral("actPaginaInteira"), QStringLiteral("Página Inteira"), QKeySequence(),
                                [ed] { ed->SetZoom(ed->ZoomPaginaInteira()); }));
    ed->on_zoom = [this](int z) { cmbZoom_->setEditText(QStringLiteral("%1%").arg(z)); };
  }
  {
    Grupo g = NovoGrupo(exibir, QStringLiteral("grpOptions"), QStringLiteral("Opções"));
    QAction* dados = NovaAcao(QStringLiteral("actArvoreDados"), QStringLiteral("Árvore de Dados"), QKeySequence(),
                              [this] { PnlDados_->setVisible(!PnlDados_->isVisible()); });
    g.barra->addAction(dados);
    QAction* regua = NovaAcao(QStringLiteral("actRegua"), QStringLiteral("Régua"), QKeySequence(), [] {});
    regua->setCheckable(true);
    regua->setChecked(true);
    connect(regua, &QAction::toggled, this, [this](bool on) {
      reguaH_->setVisible(on);
      reguaV_->setVisible(on && editor_->layout() == LayoutVista::kImpressao);
      cantoReguas_->setVisible(reguaV_->isVisibleTo(this));
    });
    g.barra->addAction(regua);
    // srvActionThumbnails1Executed: the strip and its splitter handle.
    QAction* miniaturas = NovaAcao(QStringLiteral("srvActionThumbnails1"), QStringLiteral("Miniaturas"), QKeySequence(), [] {});
    miniaturas->setCheckable(true);
    connect(miniaturas, &QAction::toggled, this, [this](bool on) {
      miniaturas_->setVisible(on);
      if (on) {
        AtualizaMiniaturas();
        miniaturas_->MarcaPagina(editor_->PaginaVisivel() - 1);
      }
    });
    g.barra->addAction(miniaturas);
    cmbUnits_ = new QComboBox(g.widget);
    cmbUnits_->setObjectName(QStringLiteral("cmbUnits"));
    cmbUnits_->setToolTip(QStringLiteral("Unidade das réguas e das margens"));
    for (Unidade u : kUnidades)
      cmbUnits_->addItem(QString::fromLatin1(NomeUnidade(u).data(), static_cast<qsizetype>(NomeUnidade(u).size())));
    cmbUnits_->setCurrentText(QStringLiteral("mm"));
    connect(cmbUnits_, &QComboBox::currentIndexChanged, this, [this](int i) {
      if (i >= 0 && i < static_cast<int>(kUnidades.size())) SetUnidade(kUnidades[static_cast<size_t>(i)]);
    });
    g.barra->addWidget(cmbUnits_);
  }
  {
    // The same preview as the print group's.
    Grupo g = NovoGrupo(exibir, QStringLiteral("grpPreview"), QStringLiteral("Visualizar"));
    if (QAction* preview = acao(QStringLiteral("actVisualizarImpressao"))) g.barra->addAction(preview);
  }
  {
    Grupo g = NovoGrupo(exibir, QStringLiteral("grpCabecalho"), QStringLiteral("Cabeçalho e Rodapé"));
    QAction* cab = NovaAcao(QStringLiteral("actInsertCabecalho"), QStringLiteral("Inserir Cabeçalho/ Rodapé do Modelo"),
                            QKeySequence(), [this] {
                              if (!acoes_.cabecalho_modelo) return;
                              FlushDocument();
                              acoes_.cabecalho_modelo();
                            });
    QAction* mar = NovaAcao(QStringLiteral("actMargemModel"), QStringLiteral("Inserir Margens do Modelo"), QKeySequence(),
                            [this] {
                              if (!acoes_.margens_modelo) return;
                              FlushDocument();
                              acoes_.margens_modelo();
                            });
    cab->setEnabled(false);
    mar->setEnabled(false);
    g.barra->addAction(cab);
    g.barra->addAction(mar);
  }
  Fecha(exibir);

  // --- Tabela
  QWidget* tabela = NovaPagina(ribbon_, QStringLiteral("PaginaTabela"), QStringLiteral("Tabela"));
  auto com_tabela = [ed](std::function<void(QTextTable&, const QTextTableCell&, QTextCursor&)> f) {
    return [ed, f] {
      QTextCursor c = ed->cursor();
      QTextTable* t = c.currentTable();
      if (!t) {
        QApplication::beep();
        return;
      }
      f(*t, t->cellAt(c), c);
      ed->SetCursor(c);
    };
  };
  {
    Grupo g = NovoGrupo(tabela, QStringLiteral("grpTabelaInsert"), QStringLiteral("Inserir"));
    g.barra->addAction(NovaAcao(QStringLiteral("rvActionInsertTable1"), QStringLiteral("Tabela"), QKeySequence(),
                                [this] { EscolheTabela(); }));
    g.barra->addAction(NovaAcao(QStringLiteral("actLinhaAcima"), QStringLiteral("Linha Acima"), QKeySequence(),
                                com_tabela([](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                  t.insertRows(c.row(), 1);
                                })));
    g.barra->addAction(NovaAcao(QStringLiteral("actLinhaAbaixo"), QStringLiteral("Linha Abaixo"), QKeySequence(),
                                com_tabela([](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                  t.insertRows(c.row() + c.rowSpan(), 1);
                                })));
    g.barra->addAction(NovaAcao(QStringLiteral("actColunaEsquerda"), QStringLiteral("Coluna à Esquerda"), QKeySequence(),
                                com_tabela([](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                  t.insertColumns(c.column(), 1);
                                })));
    g.barra->addAction(NovaAcao(QStringLiteral("actColunaDireita"), QStringLiteral("Coluna à Direita"), QKeySequence(),
                                com_tabela([](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                  t.insertColumns(c.column() + c.columnSpan(), 1);
                                })));
  }
  {
    Grupo g = NovoGrupo(tabela, QStringLiteral("grpTabelaDelete"), QStringLiteral("Excluir"));
    g.barra->addAction(NovaAcao(QStringLiteral("actExcluirLinha"), QStringLiteral("Linha"), QKeySequence(),
                                com_tabela([](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                  if (t.rows() > 1) t.removeRows(c.row(), 1);
                                })));
    g.barra->addAction(NovaAcao(QStringLiteral("actExcluirColuna"), QStringLiteral("Coluna"), QKeySequence(),
                                com_tabela([](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                  if (t.columns() > 1) t.removeColumns(c.column(), 1);
                                })));
    g.barra->addAction(NovaAcao(QStringLiteral("actExcluirTabela"), QStringLiteral("Tabela"), QKeySequence(),
                                com_tabela([](QTextTable& t, const QTextTableCell&, QTextCursor& c) {
                                  c.setPosition(t.firstPosition() - 1);
                                  c.setPosition(t.lastPosition() + 1, QTextCursor::KeepAnchor);
                                  c.removeSelectedText();
                                })));
  }
  {
    // The pen is the window's: style, width and colour chosen stay for the next command.
    Grupo g = NovoGrupo(tabela, QStringLiteral("grpTabelaBorders"), QStringLiteral("Bordas"));
    auto traco = std::make_shared<Traco>();
    auto* bordas = new QMenu(this);
    bordas->setObjectName(QStringLiteral("mnuBordas"));
    const std::pair<const char*, const char*> comandos[] = {
        {"actBordasTodas", "Todas as Bordas"},    {"actBordasExternas", "Bordas Externas"},
        {"actBordasInternas", "Bordas Internas"}, {"actBordasNenhuma", "Sem Bordas"},
        {"actBordaSuperior", "Borda Superior"},   {"actBordaInferior", "Borda Inferior"},
        {"actBordaEsquerda", "Borda Esquerda"},   {"actBordaDireita", "Borda Direita"}};
    const Bordas quais[] = {Bordas::kTodas,    Bordas::kExternas, Bordas::kInternas, Bordas::kNenhuma,
                            Bordas::kSuperior, Bordas::kInferior, Bordas::kEsquerda, Bordas::kDireita};
    for (size_t i = 0; i < std::size(comandos); ++i) {
      if (i == 4) bordas->addSeparator();
      bordas->addAction(NovaAcao(QString::fromUtf8(comandos[i].first), QString::fromUtf8(comandos[i].second),
                                 QKeySequence(), [ed, traco, q = quais[i]] {
                                   QTextCursor c = ed->cursor();
                                   if (!AplicaBordas(c, q, *traco)) QApplication::beep();
                                 }));
    }
    auto* estilo = new QMenu(this);
    estilo->setObjectName(QStringLiteral("mnuEstiloBorda"));
    auto* estilos = new QActionGroup(estilo);
    const std::pair<const char*, QTextFrameFormat::BorderStyle> tipos[] = {
        {"Simples", QTextFrameFormat::BorderStyle_Solid},
        {"Dupla", QTextFrameFormat::BorderStyle_Double},
        {"Pontilhada", QTextFrameFormat::BorderStyle_Dotted},
        {"Tracejada", QTextFrameFormat::BorderStyle_Dashed}};
    for (const auto& [nome, tipo] : tipos) {
      QAction* a = estilo->addAction(QString::fromUtf8(nome), this, [traco, tipo] { traco->estilo = tipo; });
      a->setObjectName(QStringLiteral("actBordaEstilo") + QString::fromUtf8(nome));
      a->setCheckable(true);
      a->setChecked(tipo == traco->estilo);
      estilos->addAction(a);
    }
    estilo->addSeparator();
    auto* larguras = new QActionGroup(estilo);
    // Whole pixels (the document keeps borders so), named in points as users know them.
    for (int px : {1, 2, 3, 4, 6}) {
      QAction* a = estilo->addAction(QStringLiteral("%1 pt").arg(QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                                     .toString(px * 0.75, 'g', 3)),
                                     this, [traco, px] { traco->largura = px; });
      a->setObjectName(QStringLiteral("actBordaLargura%1").arg(px));
      a->setCheckable(true);
      a->setChecked(px == traco->largura);
      larguras->addAction(a);
    }
    estilo->addSeparator();
    estilo->addAction(NovaAcao(QStringLiteral("actBordaCor"), QStringLiteral("Cor da Borda..."), QKeySequence(),
                               [this, traco] {
                                 const QColor cor =
                                     QColorDialog::getColor(traco->cor, this, QStringLiteral("Cor da Borda"));
                                 if (cor.isValid()) traco->cor = cor;
                               }));
    g.barra->addWidget(BotaoDeMenu(g.widget, bordas, QStringLiteral("Bordas")));
    g.barra->addWidget(BotaoDeMenu(g.widget, estilo, QStringLiteral("Estilo da Borda")));
  }
  {
    Grupo g = NovoGrupo(tabela, QStringLiteral("grpTabelaOperations"), QStringLiteral("Operações"));
    g.barra->addAction(NovaAcao(QStringLiteral("actMesclar"), QStringLiteral("Mesclar Células"), QKeySequence(), [ed] {
      QTextCursor c = ed->cursor();
      if (QTextTable* t = c.currentTable()) t->mergeCells(c);
      ed->SetCursor(c);
    }));
    g.barra->addAction(NovaAcao(QStringLiteral("actDividir"), QStringLiteral("Dividir Célula"), QKeySequence(),
                                com_tabela([](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                  t.splitCell(c.row(), c.column(), 1, 1);
                                })));
    // Selecting rows, columns, cells or the whole table; and where the text sits in the cells.
    auto* selecionar = new QMenu(this);
    selecionar->setObjectName(QStringLiteral("mnuSelecionarTabela"));
    const struct {
      const char* nome;
      const char* texto;
      int partes;  // 0 table, 1 row, 2 column, 3 cell
    } selecoes[] = {{"actSelecionarTabela", "Tabela", 0},
                    {"actSelecionarLinha", "Linha", 1},
                    {"actSelecionarColuna", "Coluna", 2},
                    {"actSelecionarCelula", "Célula", 3}};
    for (const auto& sel : selecoes) {
      selecionar->addAction(NovaAcao(QString::fromUtf8(sel.nome), QString::fromUtf8(sel.texto), QKeySequence(),
                                     com_tabela([p = sel.partes](QTextTable& t, const QTextTableCell& cell,
                                                                 QTextCursor& c) {
                                       QTextTableCell de = cell, ate = cell;
                                       if (p == 0) {
                                         de = t.cellAt(0, 0), ate = t.cellAt(t.rows() - 1, t.columns() - 1);
                                       } else if (p == 1) {
                                         de = t.cellAt(cell.row(), 0);
                                         ate = t.cellAt(cell.row() + cell.rowSpan() - 1, t.columns() - 1);
                                       } else if (p == 2) {
                                         de = t.cellAt(0, cell.column());
                                         ate = t.cellAt(t.rows() - 1, cell.column() + cell.columnSpan() - 1);
                                       }
                                       c.setPosition(de.firstPosition());
                                       // Two cells make a cell selection; one its text.
                                       c.setPosition(de == ate ? ate.lastPosition() : ate.firstPosition(),
                                                     QTextCursor::KeepAnchor);
                                     })));
    }
    auto* alinhar = new QMenu(this);
    alinhar->setObjectName(QStringLiteral("mnuAlinharCelula"));
    const std::pair<const char*, QTextCharFormat::VerticalAlignment> posicoes[] = {
        {"Superior", QTextCharFormat::AlignTop},
        {"Centro", QTextCharFormat::AlignMiddle},
        {"Inferior", QTextCharFormat::AlignBottom}};
    for (const auto& [nome, v] : posicoes) {
      alinhar->addAction(NovaAcao(QStringLiteral("actCelula") + QString::fromUtf8(nome), QString::fromUtf8(nome),
                                  QKeySequence(), [ed, v] {
                                    const QTextCursor c = ed->cursor();
                                    QTextTable* t = c.currentTable();
                                    if (!t) {
                                      QApplication::beep();
                                      return;
                                    }
                                    int r0 = t->cellAt(c).row(), nr = 1, c0 = t->cellAt(c).column(), nc = 1;
                                    if (c.hasComplexSelection()) c.selectedTableCells(&r0, &nr, &c0, &nc);
                                    QTextCursor passo = t->firstCursorPosition();
                                    passo.beginEditBlock();
                                    for (int r = r0; r < r0 + nr; ++r) {
                                      for (int k = c0; k < c0 + nc; ++k) {
                                        QTextTableCell cell = t->cellAt(r, k);
                                        if (cell.row() != r || cell.column() != k) continue;  // covered
                                        QTextCharFormat f = cell.format();
                                        f.setVerticalAlignment(v);
                                        cell.setFormat(f);
                                      }
                                    }
                                    passo.endEditBlock();
                                  }));
    }
    g.barra->addWidget(BotaoDeMenu(g.widget, selecionar, QStringLiteral("Selecionar")));
    g.barra->addWidget(BotaoDeMenu(g.widget, alinhar, QStringLiteral("Alinhar na Célula")));
    g.barra->addAction(NovaAcao(QStringLiteral("actCorCelula"), QStringLiteral("Cor da Célula"), QKeySequence(), [this] {
      QTextCursor c = editor_->cursor();
      QTextTable* t = c.currentTable();
      if (!t) {
        QApplication::beep();
        return;
      }
      const QColor cor = QColorDialog::getColor(Qt::lightGray, this, QStringLiteral("Cor da Célula"));
      if (!cor.isValid()) return;
      QTextTableCell cell = t->cellAt(c);
      QTextCharFormat f = cell.format();
      f.setBackground(cor);
      cell.setFormat(f);
    }));
  }
  Fecha(tabela);

  // --- Parâmetros
  QWidget* parametros = NovaPagina(ribbon_, QStringLiteral("PaginaParametros"), QStringLiteral("Parâmetros"));
  {
    Grupo g = NovoGrupo(parametros, QStringLiteral("grpDicionario"), QStringLiteral("Dicionário"));
    chDicionario_ = new QCheckBox(QStringLiteral("Não Carregar Dicionário"), g.widget);
    chDicionario_->setObjectName(QStringLiteral("chDicionario"));
    g.barra->addWidget(chDicionario_);
  }
  Fecha(parametros);
  ribbon_->setFixedHeight(ribbon_->sizeHint().height());
}

void JanelaEditor::AplicaFormato(const QTextCharFormat& format) {
  QTextCursor c = editor_->cursor();
  if (!c.hasSelection()) {
    // Like word processors: the word at the caret, or what is typed next.
    QTextCursor w = c;
    w.select(QTextCursor::WordUnderCursor);
    if (w.hasSelection() && w.selectionStart() < c.position() && c.position() < w.selectionEnd()) {
      w.mergeCharFormat(format);
    }
  }
  c.mergeCharFormat(format);
  editor_->SetCursor(c);
  editor_->Foca();
}

void JanelaEditor::MudaTamanho(bool maior) {
  // The next size of the list, or a point beyond its ends.
  auto proximo = [maior](double size) {
    if (maior) {
      for (int s : kTamanhos)
        if (s > size + 0.01) return static_cast<double>(s);
      return size + 1;
    }
    for (auto it = std::rbegin(kTamanhos); it != std::rend(kTamanhos); ++it)
      if (*it < size - 0.01) return static_cast<double>(*it);
    return std::max(1.0, size - 1);
  };
  QTextDocument& doc = editor_->corpo();
  auto tamanho = [&doc](const QTextCharFormat& f) {
    return f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
  };
  QTextCursor c = editor_->cursor();
  if (!c.hasSelection() || c.hasComplexSelection()) {
    QTextCharFormat cf;
    cf.setFontPointSize(proximo(tamanho(c.charFormat())));
    AplicaFormato(cf);
    return;
  }
  // Each run of the selection one step from its own size, as word processors do.
  struct Trecho {
    int de, ate;
    double tamanho;
  };
  std::vector<Trecho> trechos;
  const int ini = c.selectionStart(), fim = c.selectionEnd();
  for (QTextBlock b = doc.findBlock(ini); b.isValid() && b.position() < fim; b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const int de = std::max(ini, f.position()), ate = std::min(fim, f.position() + f.length());
      if (de < ate) trechos.push_back({de, ate, proximo(tamanho(f.charFormat()))});
    }
  }
  QTextCursor passo(&doc);
  passo.beginEditBlock();
  for (const Trecho& t : trechos) {
    QTextCursor r(&doc);
    r.setPosition(t.de);
    r.setPosition(t.ate, QTextCursor::KeepAnchor);
    QTextCharFormat cf;
    cf.setFontPointSize(t.tamanho);
    r.mergeCharFormat(cf);
  }
  passo.endEditBlock();
  editor_->Foca();
}

void JanelaEditor::AplicaBloco(const std::function<void(QTextBlockFormat&)>& change) {
  QTextCursor c = editor_->cursor();
  QTextCursor walk(&editor_->corpo());
  const int start = c.selectionStart();
  const int end = c.selectionEnd();
  walk.setPosition(start);
  walk.beginEditBlock();
  QTextBlock b = walk.block();
  const QTextBlock last = editor_->corpo().findBlock(end);
  while (b.isValid()) {
    QTextCursor bc(b);
    QTextBlockFormat f = b.blockFormat();
    change(f);
    bc.setBlockFormat(f);
    if (b == last) break;
    b = b.next();
  }
  walk.endEditBlock();
  editor_->SetCursor(c);
  editor_->Foca();
}

void JanelaEditor::Lista(bool numerada) {
  // The document model has no list objects: a list is its marker text and
  // a hanging indent, as plain RTF writes it.
  QTextCursor c = editor_->cursor();
  QTextDocument& d = editor_->corpo();
  QTextBlock b = d.findBlock(c.selectionStart());
  const QTextBlock last = d.findBlock(c.selectionEnd());
  QTextCursor edit(&d);
  edit.beginEditBlock();
  int n = 1;
  const double recuo = render::TwipsToPx(360) * editor_->EscalaCorpo();
  while (b.isValid()) {
    QTextCursor bc(b);
    QTextBlockFormat f = b.blockFormat();
    f.setLeftMargin(f.leftMargin() + recuo);
    f.setTextIndent(-recuo);
    bc.setBlockFormat(f);
    bc.movePosition(QTextCursor::StartOfBlock);
    bc.insertText(numerada ? QStringLiteral("%1.\t").arg(n++) : QStringLiteral("•\t"));
    if (b == last) break;
    b = b.next();
  }
  edit.endEditBlock();
  editor_->SetCursor(editor_->cursor());
}

void JanelaEditor::Localizar() {
  QTextCursor c = editor_->cursor();
  QString first = c.selectedText().section(QChar::ParagraphSeparator, 0, 0);
  bool ok = false;
  const QString what =
      QInputDialog::getText(this, QStringLiteral("Localizar"), QStringLiteral("Localizar:"), QLineEdit::Normal, first, &ok);
  if (!ok || what.isEmpty()) return;
  navegacao_->pesquisa = what;
  const QTextCursor hit = editor_->corpo().find(what, c);
  if (hit.isNull()) {
    NaoEncontrado(what);
    return;
  }
  editor_->SetCursor(hit);
  editor_->Foca();
}

void JanelaEditor::NaoEncontrado(const QString& what) {
  Informa(QStringLiteral("O texto \"%1\" não foi encontrado.").arg(what));
}

void JanelaEditor::Imprimir() {
  if (!doc_) return;
  FlushDocument();
  const render::PageLayout layout(*doc_);
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  printer.setPageSize(QPageSize(QSizeF(doc_->page.paper_width_mm, doc_->page.paper_height_mm), QPageSize::Millimeter));
  printer.setPageOrientation(doc_->page.orientation == Orientation::kLandscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
  printer.setFromTo(1, layout.page_count());
  if (acoes_.titulo_impressao) printer.setDocName(QString::fromStdString(acoes_.titulo_impressao()));
  QPrintDialog dlg(&printer, this);
  dlg.setWindowTitle(QStringLiteral("Imprimir"));
  if (dlg.exec() != QDialog::Accepted) return;
  QPainter painter;
  if (!painter.begin(&printer)) {
    Informa(QStringLiteral("Não foi possível imprimir."));
    return;
  }
  const double scale = printer.resolution() / render::kLayoutDpi;
  int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
  int to = printer.toPage() > 0 ? printer.toPage() - 1 : layout.page_count() - 1;
  for (int i = from; i <= to; ++i) {
    // The progress shows as the window's hint, in place of the panels.
    statusBar()->showMessage(QStringLiteral("Imprimindo página %1 de %2...").arg(i - from + 1).arg(to - from + 1));
    if (i > from) printer.newPage();
    painter.save();
    painter.scale(scale, scale);
    layout.PaintPage(painter, i, Numeracao());
    painter.restore();
  }
  painter.end();
  statusBar()->clearMessage();
}

void JanelaEditor::VisualizarImpressao() {
  if (!doc_) return;
  FlushDocument();
  PreviewMargins m;
  m.top = doc_->page.margin_top_mm;
  m.left = doc_->page.margin_left_mm;
  m.right = doc_->page.margin_right_mm;
  m.bottom = doc_->page.margin_bottom_mm;
  ShowPreview(*doc_, m);
}

void JanelaEditor::ConfiguraPagina(const std::function<void(PageSetup&)>& change) {
  if (!doc_) return;
  FlushDocument();
  PageSetup p = doc_->page;
  change(p);
  if (p == doc_->page) return;
  doc_->page = p;
  DocumentChanged();
  // The change is the document's: the next save must store it, and the
  // logic puts the row into edit state and marks the tab.
  editor_->MarcaModificado();
}

void JanelaEditor::DefineCorPagina(std::optional<Color> cor) {
  if (!doc_) return;
  FlushDocument();
  if (doc_->page_color == cor) return;
  doc_->page_color = cor;
  // Shown again: the sheets, the thumbnails and the print all take it.
  DocumentChanged();
  editor_->MarcaModificado();
}

void JanelaEditor::MaisCoresPagina() {
  if (!doc_) return;
  std::optional<Color> escolhida;
  if (escolhe_cor) {
    escolhida = escolhe_cor(doc_->page_color);
  } else {
    const QColor inicial = doc_->page_color ? render::ToQColor(*doc_->page_color) : QColor(Qt::white);
    const QColor c = QColorDialog::getColor(inicial, this, QStringLiteral("Cor da Página"));
    if (c.isValid()) {
      escolhida = Color{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
    }
  }
  // Cancelled: the page stays as it was.
  if (escolhida) DefineCorPagina(escolhida);
}

void JanelaEditor::DialogoMargens() {
  if (!doc_) return;
  QDialog dlg(this);
  dlg.setObjectName(QStringLiteral("DialogoMargens"));
  const QString nome = QString::fromLatin1(NomeUnidade(unidade_).data(), static_cast<qsizetype>(NomeUnidade(unidade_).size()));
  dlg.setWindowTitle(QStringLiteral("Margens (%1)").arg(nome));
  auto* form = new QFormLayout(&dlg);
  const Unidade u = unidade_;
  auto spin = [&dlg, u](double mm) {
    auto* s = new QDoubleSpinBox(&dlg);
    s->setDecimals(CasasDecimais(u));
    s->setRange(0, DeMm(200, u));
    s->setSingleStep(u == Unidade::kMm || u == Unidade::kPixels || u == Unidade::kPontos ? 1 : 0.1);
    s->setValue(DeMm(mm, u));
    return s;
  };
  const PageSetup& p = doc_->page;
  QDoubleSpinBox* esq = spin(p.margin_left_mm);
  QDoubleSpinBox* dir = spin(p.margin_right_mm);
  QDoubleSpinBox* sup = spin(p.margin_top_mm);
  QDoubleSpinBox* inf = spin(p.margin_bottom_mm);
  form->addRow(QStringLiteral("Esquerda:"), esq);
  form->addRow(QStringLiteral("Direita:"), dir);
  form->addRow(QStringLiteral("Superior:"), sup);
  form->addRow(QStringLiteral("Inferior:"), inf);
  BotoesOkCancelar(dlg, form);
  if (dlg.exec() != QDialog::Accepted) return;
  // A value left as shown keeps its millimetres (no rounding drift).
  auto mm = [u](const QDoubleSpinBox* s, double antes) {
    const QString mostrado = QString::number(DeMm(antes, u), 'f', CasasDecimais(u));
    return QString::number(s->value(), 'f', CasasDecimais(u)) == mostrado ? antes : ParaMm(s->value(), u);
  };
  ConfiguraPagina([&](PageSetup& q) {
    q.margin_left_mm = mm(esq, q.margin_left_mm);
    q.margin_right_mm = mm(dir, q.margin_right_mm);
    q.margin_top_mm = mm(sup, q.margin_top_mm);
    q.margin_bottom_mm = mm(inf, q.margin_bottom_mm);
  });
}

void JanelaEditor::DialogoLink() {
  QDialog dlg(this);
  dlg.setObjectName(QStringLiteral("DialogoHiperlink"));
  dlg.setWindowTitle(QStringLiteral("Hiperlink"));
  auto* form = new QFormLayout(&dlg);
  const QTextCursor c = editor_->cursor();
  QLineEdit* texto = nullptr;
  if (!c.hasSelection() && editor_->LinkNoCursor().isEmpty()) {
    texto = new QLineEdit(&dlg);
    texto->setObjectName(QStringLiteral("edTextoLink"));
    form->addRow(QStringLiteral("Texto a exibir:"), texto);
  }
  auto* endereco = new QLineEdit(editor_->LinkNoCursor(), &dlg);
  endereco->setObjectName(QStringLiteral("edEnderecoLink"));
  endereco->setPlaceholderText(QStringLiteral("https://"));
  form->addRow(QStringLiteral("Endereço:"), endereco);
  BotoesOkCancelar(dlg, form);
  if (dlg.exec() != QDialog::Accepted) return;
  const QString url = endereco->text().trimmed();
  // On a link without a selection the whole link takes the new address.
  if (!c.hasSelection() && !editor_->LinkNoCursor().isEmpty()) editor_->AlteraLink(url);
  else editor_->InsereLink(url, texto ? texto->text() : QString());
  editor_->Foca();
}

void JanelaEditor::DialogoNota(NoteKind tipo, int indice) {
  if (!(editor_->item().textInteractionFlags() & Qt::TextEditable)) return;
  QDialog dlg(this);
  dlg.setObjectName(QStringLiteral("DialogoNota"));
  const bool rodape = tipo == NoteKind::kFootnote;
  if (indice < 0) {
    dlg.setWindowTitle(rodape ? QStringLiteral("Inserir Nota de Rodapé") : QStringLiteral("Inserir Nota de Fim"));
  } else {
    dlg.setWindowTitle(rodape ? QStringLiteral("Editar Nota de Rodapé") : QStringLiteral("Editar Nota de Fim"));
  }
  auto* form = new QFormLayout(&dlg);
  // The note's text with its formatting; what is pasted comes in as plain
  // text in the look of where it goes.
  auto* texto = new QTextEdit(&dlg);
  texto->setObjectName(QStringLiteral("edTextoNota"));
  texto->setAcceptRichText(false);
  editor_->PreencheNota(indice, *texto->document());
  texto->setMinimumSize(360, 120);
  form->addRow(QStringLiteral("Texto da nota:"), texto);
  BotoesOkCancelar(dlg, form);
  if (dlg.exec() != QDialog::Accepted) return;
  if (indice < 0) {
    // Nothing typed: no note.
    if (!texto->toPlainText().trimmed().isEmpty()) editor_->InsereNota(tipo, *texto->document());
  } else {
    editor_->AlteraNota(indice, *texto->document());
  }
  editor_->Foca();
}

void JanelaEditor::EscolheTabela() {
  if (!mnuTabela_) {
    mnuTabela_ = new QMenu(this);
    mnuTabela_->setObjectName(QStringLiteral("mnuTabela"));
    auto* grade = new GradeTabela(mnuTabela_);
    auto* item = new QWidgetAction(mnuTabela_);
    item->setDefaultWidget(grade);
    mnuTabela_->addAction(item);
    mnuTabela_->addSeparator();
    mnuTabela_->addAction(QStringLiteral("Inserir Tabela..."), this, [this] { InserirTabela(); });
    grade->on_escolha = [this](int linhas, int colunas) {
      mnuTabela_->close();
      if (linhas > 0) InsereTabela(linhas, colunas);
    };
  }
  // Under the ribbon's button, where the mouse is.
  QPoint onde = QCursor::pos();
  for (QObject* o : acao(QStringLiteral("rvActionInsertTable1"))->associatedObjects())
    if (auto* b = qobject_cast<QToolButton*>(o); b && b->isVisible()) onde = b->mapToGlobal(QPoint(0, b->height()));
  mnuTabela_->popup(onde);
}

void JanelaEditor::MostraRecentes() {
  if (!mnuRecentes_) {
    mnuRecentes_ = new QMenu(this);
    mnuRecentes_->setObjectName(QStringLiteral("mnuRecentes"));
  }
  mnuRecentes_->clear();
  const std::vector<std::string> itens = acoes_.recentes ? acoes_.recentes() : std::vector<std::string>{};
  for (size_t i = 0; i < itens.size(); ++i) {
    mnuRecentes_->addAction(QString::fromStdString(itens[i]), this, [this, i] {
      if (acoes_.abrir_recente) acoes_.abrir_recente(i);
    });
  }
  if (itens.empty()) mnuRecentes_->addAction(QStringLiteral("(nenhum arquivo recente)"))->setEnabled(false);
  QPoint onde = QCursor::pos();
  for (QObject* o : acao(QStringLiteral("actRecentes"))->associatedObjects())
    if (auto* b = qobject_cast<QToolButton*>(o); b && b->isVisible()) onde = b->mapToGlobal(QPoint(0, b->height()));
  mnuRecentes_->popup(onde);
}

void JanelaEditor::InserirTabela() {
  QDialog dlg(this);
  dlg.setWindowTitle(QStringLiteral("Inserir Tabela"));
  auto* form = new QFormLayout(&dlg);
  auto* linhas = new QSpinBox(&dlg);
  linhas->setRange(1, 500);
  linhas->setValue(2);
  auto* colunas = new QSpinBox(&dlg);
  colunas->setRange(1, 40);
  colunas->setValue(3);
  form->addRow(QStringLiteral("Linhas:"), linhas);
  form->addRow(QStringLiteral("Colunas:"), colunas);
  BotoesOkCancelar(dlg, form);
  if (dlg.exec() != QDialog::Accepted) return;
  InsereTabela(linhas->value(), colunas->value());
}

void JanelaEditor::InsereTabela(int linhas, int colunas) {
  QTextTableFormat tf;
  tf.setBorderCollapse(true);
  tf.setBorder(1);
  tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  tf.setCellPadding(2);
  tf.setCellSpacing(0);
  tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  QTextCursor c = editor_->cursor();
  c.insertTable(linhas, colunas, tf);
  editor_->SetCursor(c);
  editor_->Foca();
}

void JanelaEditor::InserirImagem() {
  const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Inserir Imagem"), QString(),
                                                    QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif)"));
  if (file.isEmpty()) return;
  QImage image(file);
  if (image.isNull()) {
    Informa(QStringLiteral("Não foi possível abrir a imagem \"%1\".").arg(file));
    return;
  }
  static int serial = 0;
  const QString name = QStringLiteral("tavimg:%1").arg(++serial);
  editor_->corpo().addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat f;
  f.setName(name);
  // Not wider than the text area.
  const double max = render::MmToPx(editor_->pagina().text_width_mm());
  const double w = std::min<double>(image.width(), max);
  f.setWidth(w);
  f.setHeight(image.height() * w / std::max(1, image.width()));
  QTextCursor c = editor_->cursor();
  c.insertImage(f);
  editor_->SetCursor(c);
}

void JanelaEditor::AtualizaCombos() {
  UpdatingCombos_ = true;
  const QTextCharFormat f = editor_->cursor().charFormat();
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty()) cmbFont_->setCurrentFont(QFont(families.front()));
  if (f.fontPointSize() > 0) cmbFontSize_->setEditText(QString::number(f.fontPointSize()));
  if (doc_) {
    const int i = std::find(std::begin(kPapeis), std::end(kPapeis), doc_->page.paper()) - std::begin(kPapeis);
    if (i < cmbPapel_->count()) cmbPapel_->setCurrentIndex(i);
  }
  UpdatingCombos_ = false;
}

}  // namespace tav::qt
