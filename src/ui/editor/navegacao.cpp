/*
 * Finds the next or previous object of a chosen kind in the view's body text, moves the caret
 * there, and puts the navigation and layout buttons on the view's scroll bars. ProximoObjeto
 * either runs a text search or collects the ranges of tables, pictures, titles or links with
 * Faixas, then picks the first one past the caret. NavegacaoVista keeps the chosen kind in
 * objeto_, keeps the menu checks and button hints in step with it, and for pages moves the caret
 * to the first line on the neighbouring sheet. It also chains onto the view's on_layout, so the
 * checked layout button follows the current layout.
 */
#include "ui/editor/navegacao.h"

#include <algorithm>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QApplication>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>

#include "ui/editor/vista_paginas.h"

namespace tav::qt {
namespace {

struct Tipo {
  ObjetoNavegacao objeto;
  const char* nome;      // in the choice window
  const char* anterior;  // hints of the two buttons
  const char* proximo;
};

// The order here is the menu's order; TipoDe falls back to the first entry, page, for any kind not
// listed, such as kNenhum.
constexpr Tipo kTipos[] = {
    {ObjetoNavegacao::kPagina, "Página", "Página anterior", "Próxima página"},
    {ObjetoNavegacao::kTabela, "Tabela", "Tabela anterior", "Próxima tabela"},
    {ObjetoNavegacao::kImagem, "Imagem", "Imagem anterior", "Próxima imagem"},
    {ObjetoNavegacao::kTitulo, "Título", "Título anterior", "Próximo título"},
    {ObjetoNavegacao::kLink, "Hiperlink", "Hiperlink anterior", "Próximo hiperlink"},
    {ObjetoNavegacao::kPesquisa, "Localizar", "Localizar anterior", "Localizar próximo"},
};

const Tipo& TipoDe(ObjetoNavegacao objeto) {
  for (const Tipo& t : kTipos)
    if (t.objeto == objeto) return t;
  return kTipos[0];  // nothing chosen goes by page
}

// Where an object lies: [inicio, fim) in the text.
struct Faixa {
  int inicio, fim;
};

// Walks frames depth first, so tables nested in cells are collected too, parent before child; fim
// is one past the table's last position.
void Tabelas(QTextFrame* frame, std::vector<Faixa>& out) {
  for (QTextFrame* child : frame->childFrames()) {
    if (qobject_cast<QTextTable*>(child)) out.push_back({child->firstPosition(), child->lastPosition() + 1});
    Tabelas(child, out);
  }
}

// Our documents carry no outline levels: a title is a paragraph set wholly
// in bold outside tables, as clerks mark chapter and article headings.
bool Titulo(const QTextBlock& b) {
  // An explicit heading level counts at once, even inside a table.
  if (b.blockFormat().headingLevel() > 0) return true;
  if (b.text().trimmed().isEmpty()) return false;
  QTextCursor c(b);
  if (c.currentTable()) return false;
  // Whitespace-only fragments are skipped, so a bold line with plain spaces between words still
  // counts; a picture, or any non-blank fragment lighter than bold, rules the paragraph out.
  for (auto it = b.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    if (f.text().trimmed().isEmpty()) continue;
    if (f.charFormat().isImageFormat() || f.charFormat().fontWeight() < QFont::Bold) return false;
  }
  return true;
}

// The objects of `kind`, in document order.
std::vector<Faixa> Faixas(const QTextDocument& doc, ObjetoNavegacao kind) {
  std::vector<Faixa> out;
  if (kind == ObjetoNavegacao::kTabela) {
    Tabelas(doc.rootFrame(), out);
    // The recursive walk lists a parent table before the tables inside it, so the ranges are
    // sorted by start to put them in document order.
    std::sort(out.begin(), out.end(), [](const Faixa& a, const Faixa& b) { return a.inicio < b.inicio; });
    return out;
  }
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (kind == ObjetoNavegacao::kTitulo) {
      // A title's range covers the whole block, including the separator that length() counts.
      if (Titulo(b)) out.push_back({b.position(), b.position() + b.length()});
      continue;
    }
    // Reset for each block, so a link never joins across paragraphs, and out.back() below is
    // always the link pushed for the previous fragment of this block.
    QString href_anterior;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const QTextCharFormat cf = f.charFormat();
      if (kind == ObjetoNavegacao::kImagem && cf.isImageFormat()) {
        // One fragment may hold several pictures of equal format.
        for (int i = 0; i < f.length(); ++i) out.push_back({f.position() + i, f.position() + i + 1});
      } else if (kind == ObjetoNavegacao::kLink) {
        const QString href = cf.isAnchor() ? cf.anchorHref() : QString();
        // A link split by a change of format is still one link.
        if (!href.isEmpty() && href == href_anterior) out.back().fim = f.position() + f.length();
        else if (!href.isEmpty()) out.push_back({f.position(), f.position() + f.length()});
        href_anterior = href;
      }
    }
  }
  return out;
}

// Small pictures for the layout buttons: lines of text on a page (print),
// lines alone (draft), lines under a globe-like circle (web).
QIcon IconeLayout(int qual) {
  QImage img(14, 14, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(QColor(0x30, 0x30, 0x30));
  // qual is the button index: 0 draft, 1 web, 2 print, matching the order of layouts_; only print
  // gets the sheet outline, with shorter lines inside it.
  if (qual == 2) p.drawRect(2, 0, 9, 13);
  if (qual == 1) p.drawEllipse(7, 0, 6, 6);
  // Web lines start below the circle at y 8; the others start at y 3, one line every 2 pixels
  // while y is below 12.
  for (int y = qual == 1 ? 8 : 3; y < 12; y += 2) p.drawLine(qual == 2 ? 4 : 1, y, qual == 2 ? 9 : 12, y);
  return QIcon(QPixmap::fromImage(img));
}

QToolButton* Botao(QWidget* parent, const QString& nome) {
  auto* b = new QToolButton(parent);
  b->setObjectName(nome);
  b->setAutoRaise(true);
  // Without focus, clicking a scroll-bar button leaves keyboard focus in the view.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

QTextCursor ProximoObjeto(const QTextDocument& doc, const QTextCursor& from, ObjetoNavegacao kind, bool para_frente,
                          const QString& pesquisa) {
  // QTextDocument::find and a QTextCursor on the document need a non-const pointer.
  auto* d = const_cast<QTextDocument*>(&doc);
  if (kind == ObjetoNavegacao::kPesquisa) {
    if (pesquisa.isEmpty()) return {};
    // From the selection's far end, so that a hit found last is not found again.
    QTextCursor c(d);
    c.setPosition(para_frente ? from.selectionEnd() : from.selectionStart());
    // With no flags the search is forward and case-insensitive; the result has the hit selected,
    // or is null when nothing lies that way.
    return d->find(pesquisa, c, para_frente ? QTextDocument::FindFlags() : QTextDocument::FindBackward);
  }
  // Pages need the view's layout and are handled by VaiPagina, so here they give a null cursor.
  if (kind == ObjetoNavegacao::kPagina || kind == ObjetoNavegacao::kNenhum) return {};
  const std::vector<Faixa> faixas = Faixas(doc, kind);
  // Backwards goes past the start of the object the caret is in.
  const int pos = from.position();
  // aqui becomes the start of the earliest object that holds the caret. With the caret at 50
  // inside a table [40, 90), forward looks for starts after 50 and backward for starts before 40,
  // so going back skips the table the caret is in.
  int aqui = pos;
  for (const Faixa& f : faixas)
    if (f.inicio <= pos && pos < f.fim) aqui = std::min(aqui, f.inicio);
  int alvo = -1;
  // The ranges are in document order, so forward stops at the first start past the caret, while
  // backward keeps overwriting alvo until the last start before aqui.
  for (const Faixa& f : faixas) {
    if (para_frente && f.inicio > pos) {
      alvo = f.inicio;
      break;
    }
    if (!para_frente && f.inicio < aqui) alvo = f.inicio;
  }
  if (alvo < 0) return {};
  QTextCursor c(d);
  c.setPosition(alvo);
  return c;
}

NavegacaoVista::NavegacaoVista(VistaPaginas* view) : QObject(view), view_(view) {
  // Both bars are always shown, since the buttons sit beside them.
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  anterior_ = Botao(view, QStringLiteral("btnObjetoAnterior"));
  anterior_->setArrowType(Qt::UpArrow);
  meio_ = Botao(view, QStringLiteral("btnEscolheObjeto"));
  meio_->setText(QStringLiteral("•"));
  meio_->setToolTip(QStringLiteral("Selecionar Objeto de Procura"));
  proximo_ = Botao(view, QStringLiteral("btnObjetoProximo"));
  proximo_->setArrowType(Qt::DownArrow);
  // Each widget added goes before the earlier ones: added bottom up.
  for (QToolButton* b : {proximo_, meio_, anterior_}) view->addScrollBarWidget(b, Qt::AlignBottom);
  connect(anterior_, &QToolButton::clicked, this, [this] { Anterior(); });
  connect(proximo_, &QToolButton::clicked, this, [this] { Proximo(); });

  escolha_ = new QMenu(view);
  escolha_->setObjectName(QStringLiteral("mnuObjetoProcura"));
  auto* grupo = new QActionGroup(escolha_);
  for (const Tipo& t : kTipos) {
    QAction* a = escolha_->addAction(QString::fromUtf8(t.nome));
    a->setCheckable(true);
    a->setData(static_cast<int>(t.objeto));
    grupo->addAction(a);
    // Choosing a kind checks it in the menu and updates the hints; choosing search also opens the
    // window's find.
    connect(a, &QAction::triggered, this, [this, objeto = t.objeto] {
      SetVToolButtonIndex(objeto);
      if (objeto == ObjetoNavegacao::kPesquisa && on_localizar) on_localizar();
    });
  }
  connect(meio_, &QToolButton::clicked, this, [this] {
    // The menu opens to the left of the choice button, its right edge at the button's left and its
    // top at the button's top.
    escolha_->popup(meio_->mapToGlobal(QPoint(0, 0)) - QPoint(escolha_->sizeHint().width(), 0));
  });

  const struct {
    LayoutVista layout;
    const char* nome;
    const char* dica;
  } botoes[] = {{LayoutVista::kRascunho, "btnLayoutRascunho", "Rascunho"},
                {LayoutVista::kWeb, "btnLayoutWeb", "Layout da Web"},
                {LayoutVista::kImpressao, "btnLayoutImpressao", "Layout de Impressão"}};
  for (int i = 2; i >= 0; --i) {  // left to right: 0, 1, 2
    QToolButton* b = Botao(view, QString::fromLatin1(botoes[i].nome));
    b->setToolTip(QString::fromUtf8(botoes[i].dica));
    b->setIcon(IconeLayout(i));
    b->setCheckable(true);
    // The check starts from the view's current layout; later switches reach the buttons through
    // on_layout below.
    b->setChecked(view->layout() == botoes[i].layout);
    view->addScrollBarWidget(b, Qt::AlignLeft);
    connect(b, &QToolButton::clicked, this, [view, l = botoes[i].layout] { view->SetLayout(l); });
    layouts_[i] = b;
  }
  // The layout's button is down whoever switched it (these, the ribbon).
  auto anterior = view->on_layout;
  // Any on_layout set before this constructor still runs first. If on_layout is replaced after
  // this point, the buttons stop following the layout.
  view->on_layout = [this, anterior](LayoutVista l) {
    if (anterior) anterior(l);
    for (LayoutVista v : {LayoutVista::kRascunho, LayoutVista::kWeb, LayoutVista::kImpressao})
      botao_layout(v).setChecked(v == l);
  };
  AtualizaDicas();
}

// Anything other than draft or web maps to the print button, slot 2.
QToolButton& NavegacaoVista::botao_layout(LayoutVista layout) {
  switch (layout) {
    case LayoutVista::kRascunho: return *layouts_[0];
    case LayoutVista::kWeb: return *layouts_[1];
    case LayoutVista::kImpressao: break;
  }
  return *layouts_[2];
}

void NavegacaoVista::SetVToolButtonIndex(ObjetoNavegacao objeto) {
  objeto_ = objeto;
  // Menu actions carry their kind as an int in data(), so kNenhum (-1) leaves every action
  // unchecked.
  for (QAction* a : escolha_->actions()) a->setChecked(a->data().toInt() == static_cast<int>(objeto));
  AtualizaDicas();
}

void NavegacaoVista::AtualizaDicas() {
  const Tipo& t = TipoDe(objeto_);
  anterior_->setToolTip(QString::fromUtf8(t.anterior));
  proximo_->setToolTip(QString::fromUtf8(t.proximo));
}

bool NavegacaoVista::Vai(bool para_frente) {
  // With no kind chosen, the buttons go by page.
  if (objeto_ == ObjetoNavegacao::kPagina || objeto_ == ObjetoNavegacao::kNenhum) return VaiPagina(para_frente);
  const QTextCursor achado = ProximoObjeto(view_->corpo(), view_->cursor(), objeto_, para_frente, pesquisa);
  if (achado.isNull()) {
    // Only a search reports through on_nao_encontrado; other kinds, or a search with no handler
    // set, beep instead.
    if (objeto_ == ObjetoNavegacao::kPesquisa && on_nao_encontrado) on_nao_encontrado(pesquisa);
    else QApplication::beep();
    return false;
  }
  view_->SetCursor(achado);
  // The found block's rectangle is mapped from the text item into the scene. Capping the height at
  // 40 puts the block's top in view even when the block is taller than the viewport.
  const QRectF onde = view_->item().mapRectToScene(view_->corpo().documentLayout()->blockBoundingRect(achado.block()));
  view_->ensureVisible(onde.left(), onde.top(), 1, std::min<qreal>(onde.height(), 40));
  view_->Foca();
  return true;
}

bool NavegacaoVista::VaiPagina(bool para_frente) {
  if (view_->layout() != LayoutVista::kImpressao) {
    // Draft and web have no pages: a screenful.
    QScrollBar* bar = view_->verticalScrollBar();
    const int antes = bar->value();
    bar->setValue(antes + (para_frente ? bar->pageStep() : -bar->pageStep()));
    // False when the bar was already at its limit and did not move.
    return bar->value() != antes;
  }
  // PaginaDoCursor is 1-based, so on page 3 going forward gives index 3 (the fourth sheet) and
  // going back gives index 1.
  const int alvo = view_->PaginaDoCursor() - 1 + (para_frente ? 1 : -1);  // 0-based
  if (alvo < 0 || alvo >= view_->Paginas()) {
    QApplication::beep();
    return false;
  }
  // The caret goes to the first line whose top lies on that sheet.
  const double topo = view_->item().mapFromScene(view_->FolhaNaCena(alvo).topLeft()).y();
  const double fim = alvo + 1 < view_->Paginas()
                         ? view_->item().mapFromScene(view_->FolhaNaCena(alvo + 1).topLeft()).y()
                         : 1e300;
  QTextDocument& doc = view_->corpo();
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  int pos = -1;
  // The search stops at the first line whose top lies in [topo, fim). If no line does, the caret
  // stays put, but the view still shows the sheet.
  for (QTextBlock b = doc.begin(); b.isValid() && pos < 0; b = b.next()) {
    const double y0 = layout->blockBoundingRect(b).top();
    const QTextLayout* tl = b.layout();
    for (int i = 0; tl && i < tl->lineCount(); ++i) {
      const QTextLine line = tl->lineAt(i);
      const double y = y0 + line.y();
      if (y >= topo && y < fim) {
        pos = b.position() + line.textStart();
        break;
      }
    }
  }
  if (pos >= 0) {
    QTextCursor c(&doc);
    c.setPosition(pos);
    view_->SetCursor(c);
  }
  view_->MostraPagina(alvo);
  view_->Foca();
  return true;
}

}  // namespace tav::qt
