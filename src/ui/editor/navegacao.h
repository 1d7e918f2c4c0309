// The editing view's scroll-bar buttons: the layout buttons beside the
// horizontal bar, and previous / choice / next beside the vertical one,
// which go from object to object of the kind chosen in the choice window.
#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QTextCursor>

class QMenu;
class QTextDocument;
class QToolButton;

namespace tav::qt {

class VistaPaginas;
enum class LayoutVista;

// What the previous / next buttons go to; the numbers are the window's
// `VToolButtonIndex` (-1: nothing chosen, the buttons go by page).
enum class ObjetoNavegacao {
  kNenhum = -1,
  kPagina = 0,
  kTabela,
  kImagem,
  kTitulo,
  kLink,
  kPesquisa,
};

// The next (or previous) object of `kind` after (before) the caret `from`,
// for the kinds found in the text alone (tables, pictures, titles, links,
// `pesquisa` for kPesquisa): a cursor at its start (for a search hit, the
// hit selected); null when there is none that way.
QTextCursor ProximoObjeto(const QTextDocument& doc, const QTextCursor& from, ObjetoNavegacao kind, bool para_frente,
                          const QString& pesquisa = {});

class NavegacaoVista : public QObject {
 public:
  // Puts the buttons on `view`'s scroll bars; they live as long as it.
  explicit NavegacaoVista(VistaPaginas* view);

  ObjetoNavegacao VToolButtonIndex() const { return objeto_; }
  void SetVToolButtonIndex(ObjetoNavegacao objeto);
  // Moves the caret to the previous / next object; false (and a beep, or
  // the "not found" message for a search) when there is none.
  bool Anterior() { return Vai(false); }
  bool Proximo() { return Vai(true); }

  QMenu& escolha() { return *escolha_; }
  QToolButton& botao_anterior() { return *anterior_; }
  QToolButton& botao_proximo() { return *proximo_; }
  QToolButton& botao_layout(LayoutVista layout);

  // The text searched for last (the window's find sets it).
  QString pesquisa;
  // Choosing "search" in the choice window opens the window's find.
  std::function<void()> on_localizar;
  // A search that found nothing: the window shows its message.
  std::function<void(const QString&)> on_nao_encontrado;

 private:
  bool Vai(bool para_frente);
  bool VaiPagina(bool para_frente);
  void AtualizaDicas();

  VistaPaginas* view_;
  ObjetoNavegacao objeto_ = ObjetoNavegacao::kNenhum;
  QMenu* escolha_;
  QToolButton* anterior_;
  QToolButton* meio_;
  QToolButton* proximo_;
  QToolButton* layouts_[3];  // draft, web, print: the horizontal buttons 0, 1, 2
};

}  // namespace tav::qt
