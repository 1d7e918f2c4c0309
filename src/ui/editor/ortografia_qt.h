// Spelling in the paginated view: the dictionary load of the window
// (TimerDicionario and the action "Ortografia"), wavy red underlines under
// misspelled words of the body as the user types, the context menu of a
// misspelled word and the check dialog. The words, the checks and the load
// are the Qt-free spelling control's (src/spelling); this file only
// draws them on the view's QTextDocument. The header and footer are not in
// that document, so they are never underlined.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QElapsedTimer>
#include <QTextLayout>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "common/ui.h"
#include "doc/document.h"
#include "spelling/dicionario.h"

class QLineEdit;
class QListWidget;
class QMenu;
class QTextEdit;

namespace tav::qt {

class VistaPaginas;

// One word of a block's text by the spelling control's word rules: where
// it lies in UTF-16 units, the word in UTF-8, and whether a period follows
// it (IsRightWord: "Art." is right when the dictionary holds it).
struct PalavraBloco {
  int inicio = 0;
  int tamanho = 0;
  std::string palavra;
  bool ponto = false;
};
std::vector<PalavraBloco> PalavrasDoTexto(const QString& texto);

// A word of a QTextDocument: [inicio, fim) in document positions.
struct PalavraDoc {
  int inicio = 0;
  int fim = 0;
  std::string palavra;
  bool ponto = false;
};

// The word that `posicao` touches (inside it or at either end); nullopt
// when there is none.
std::optional<PalavraDoc> PalavraEm(const QTextDocument& doc, int posicao);

// The first word that starts at or after `posicao` and `check` rejects.
std::optional<PalavraDoc> ProximaErrada(const QTextDocument& doc, int posicao, const WordCheck& check);

// Replaces [inicio, fim) by `texto` in one undo step; the new text takes
// the format of the replaced one. Returns the position after it.
int SubstituiPalavra(QTextDocument& doc, int inicio, int fim, const QString& texto);

// Replaces every word `palavra` of the body (the whole word, same letters
// and case) by `texto`, in one undo step. Returns how many were replaced.
int SubstituiTodas(QTextDocument& doc, const std::string& palavra, const QString& texto);

// Live spelling of one body: the misspelled words of each block get a wavy
// red underline, kept as the block's own formats (as a syntax highlighter
// keeps them: neither an edit nor part of the text), so it does not depend
// on how the document is laid out.
//
// What it costs: an edit re-checks the blocks it touched, at once (a key
// press: the edited block). Every other block is checked in the background,
// a slice of at most kBlocosPorPasso blocks (and about kTempoPorPasso) per
// pass of the event loop, the blocks on screen first, and again first
// after the view scrolls. A block whose underlines do not change costs no
// layout; new underlines off screen are kept and drawn together (at the
// end of the pass, about every kAplicarCada, or with the next edit), since
// each drawing costs a relayout of the body. The object belongs to the
// document and goes with it.
class RealceOrtografia : public QObject {
 public:
  // The first and last document positions on screen; {-1, -1}: unknown.
  using Visiveis = std::function<std::pair<int, int>()>;

  static constexpr int kBlocosPorPasso = 32;
  static constexpr int kTempoPorPasso = 4;  // ms
  static constexpr int kAplicarCada = 1000;  // ms

  RealceOrtografia(QTextDocument* doc, WordCheck check, Visiveis visiveis = {});
  ~RealceOrtografia() override;

  QTextDocument* document() const { return doc_; }

  // Checks every block now (a changed check, tests).
  void rehighlight();
  // Re-checks only the blocks that have underlines: after a word became
  // right (Ignorar Todas, Adicionar) nothing else can change.
  void RechecaSublinhados();
  // The view scrolled: the blocks now on screen are checked next.
  void VisiveisMudaram();
  // Every block has been checked since the body was attached, and its
  // underlines drawn.
  bool Concluido() const { return proximo_ < 0 && !visiveis_pendentes_ && pendentes_.empty(); }

  // Words checked so far (tests count the work an edit causes).
  long long palavras_verificadas() const { return palavras_; }

 private:
  void AoMudar(int de, int removidos, int inseridos);
  void Passo();
  // Checks `b`; true when its underlines changed (then [de, ate) grows to
  // cover it, for one relayout of what changed).
  // With `adiar`, a change is kept in pendentes_ instead.
  bool ChecaBloco(const QTextBlock& b, int& de, int& ate, bool adiar = false);
  // Draws the kept underlines; [de, ate) grows to cover them.
  void Aplica(int& de, int& ate);
  void Agenda();

  struct Pendente {
    int posicao;  // of the block
    QList<QTextLayout::FormatRange> formatos;
  };
  std::vector<Pendente> pendentes_;
  QElapsedTimer desde_pendente_;

  QPointer<QTextDocument> doc_;
  WordCheck check_;
  Visiveis visiveis_;
  QTimer* timer_;
  int geracao_;              // the block state of a checked block
  int proximo_ = 0;          // where the background goes on; -1: done
  bool visiveis_pendentes_ = true;
  long long palavras_ = 0;
};

// The check dialog: walks the misspelled words of the body from the start
// of the document, selecting each in the view. When no word is left the
// dialog closes and says so.
class DialogoOrtografia : public QDialog {
 public:
  // `rechecar` redraws the underlines after a word was ignored or added
  // (only where there are underlines: the whole body is not checked again).
  // `editor`, `ortografia` and `ui` must outlive the dialog.
  DialogoOrtografia(VistaPaginas& editor, Ortografia& ortografia, Ui& ui, std::function<void()> rechecar,
                    QWidget* parent);

  // Goes to the first misspelled word of the document. False (and the end
  // message shown) when there is none.
  bool Inicia();

  // The word shown; nullopt after the walk ended.
  const std::optional<PalavraDoc>& atual() const { return atual_; }
  QLineEdit& AlterarPara() { return *alterar_para_; }
  QListWidget& Sugestoes() { return *sugestoes_; }

  // The buttons: replace by "Alterar para" (here; everywhere in the body);
  // skip this one; skip it everywhere; add it to the user dictionary (a
  // failed write is shown).
  void Alterar();
  void AlterarTodas();
  void Ignorar();
  void IgnorarTodas();
  void Adicionar();


 private:
  void Avanca(int desde);
  void Mostra(const PalavraDoc& palavra);
  // The shown word is still where it was (the document may have changed).
  bool AtualValida() const;

  VistaPaginas& editor_;
  Ortografia& ortografia_;
  Ui& ui_;
  std::function<void()> rechecar_;
  std::optional<PalavraDoc> atual_;
  QLineEdit* palavra_;
  QTextEdit* contexto_;  // the word's paragraph, the word alone in red
  QLineEdit* alterar_para_;
  QListWidget* sugestoes_;
};

inline constexpr const char* kTituloOrtografia = "Ortografia";
inline constexpr const char* kMsgVerificacaoConcluida = "A verificação ortográfica foi concluída.";
inline constexpr const char* kMenuIgnorarTodas = "Ignorar Todas";
inline constexpr const char* kMenuAdicionar = "Adicionar";
inline constexpr const char* kMenuSemSugestoes = "(sem sugestões)";

// The spelling of one main window: holds the spelling control, starts live
// spelling on the view's body once a dictionary is loaded (and again on
// every body the view shows later), answers the view's context menu and
// opens the check dialog.
class OrtografiaJanela : public QObject {
 public:
  // `editor` and `ui` must outlive this object.
  OrtografiaJanela(VistaPaginas& editor, Ui& ui, DictionarySettings settings);
  ~OrtografiaJanela() override;

  // TimerDicionario fired: load the dictionaries (behind the dictionary
  // progress window; the files are read on a worker thread while the
  // window keeps repainting), then focus the editor.
  void TimerDicionarioTimer();

  // The action "Ortografia": load when none is loaded, focus the editor and
  // open the check dialog from the start of the document. Nothing opens
  // when no dictionary could be loaded (the next action tries again).
  void actOrtografiaExecute();

  // The exit action: live spelling stops and the dictionaries are freed.
  void Desativa();

  Ortografia& ortografia() { return ortografia_; }
  // Null until live spelling started (and after Desativa).
  RealceOrtografia* realce() const { return realce_; }
  // The open check dialog; null when none is open.
  DialogoOrtografia* dialogo() const { return dialogo_; }

  // Fills `menu` for a right click at `posicao` of the body: the
  // suggestions for the misspelled word there (clicking one replaces the
  // word), "Ignorar Todas" and "Adicionar". False, with `menu` untouched,
  // when no misspelled word is there.
  bool PreencheMenu(QMenu& menu, int posicao);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void IniciaCorretor();
  void Anexa(QTextDocument& corpo);
  void Rechecar();
  void IgnorarTodas(const std::string& palavra);
  void Adicionar(const std::string& palavra);

  QPointer<VistaPaginas> editor_;
  Ui& ui_;
  Ortografia ortografia_;
  bool ativo_ = false;
  QPointer<RealceOrtografia> realce_;
  QPointer<DialogoOrtografia> dialogo_;
};

}  // namespace tav::qt
