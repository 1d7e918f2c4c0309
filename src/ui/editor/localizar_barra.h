// The find and replace bar under the view: the text to find and its
// replacement, next and previous (with a wrap at the end or start told in
// the bar), match case, whole words, accents ignored, replace and replace
// all. The body is searched in the view (table cells included); the
// header and footer, which the view only paints, are searched and replaced
// in the document.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QString>
#include <QWidget>

#include "doc/document.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextDocument;

namespace tav::qt {

class VistaPaginas;

struct OpcoesBusca {
  bool maiusculas = false;  // "Diferenciar maiúsculas/minúsculas"
  bool palavras = false;    // "Somente palavras inteiras"
  bool acentos = false;     // "Ignorar acentos"
};

// Where `agulha` occurs in `texto` (start, length), left to right, without
// overlaps. An empty needle occurs nowhere.
std::vector<std::pair<int, int>> Ocorrencias(const QString& texto, const QString& agulha, const OpcoesBusca& opcoes);

// How often `agulha` occurs in `story` (table cells too).
int ContaNaHistoria(const Story& story, const QString& agulha, const OpcoesBusca& opcoes);
// Replaces every occurrence in `story` of `doc` (the header or footer) by
// `por`; returns how many.
int SubstituiNaHistoria(Document& doc, Story& story, const QString& agulha, const QString& por,
                        const OpcoesBusca& opcoes);

class LocalizarBarra : public QWidget {
 public:
  // `documento` gives the document shown (null: none); the bar's next and
  // previous actions are the window's (`janela`), so F3 works anywhere in it.
  LocalizarBarra(VistaPaginas& vista, std::function<Document*()> documento, QWidget& janela, QWidget* parent);

  // Shows the bar (with the replace row when `substituir`), the selection's
  // first line as the text to find, and puts the focus in it.
  void Abre(bool substituir);
  // Selects the next (or previous) occurrence from the caret, going round
  // at the end (start) with a notice. False when there is none in the body.
  bool Proximo(bool adiante = true);
  // Replaces the selected occurrence, then selects the next one.
  bool Substitui();
  // Replaces every occurrence: the body's as one undo step, then the
  // header's and footer's. Returns how many; the bar says it.
  int SubstituiTudo();
  // Shows `texto` in the bar's notice line (the bar opens for it).
  void Avisa(const QString& texto);
  // The bar's captions and notices in `idioma` (a JanelaRibbon::Idiomas()
  // code; any other is Portuguese).
  void SetIdioma(const QString& idioma);
  // The notice for a text found nowhere, in the bar's language.
  QString NaoEncontrado(const QString& agulha) const;

  OpcoesBusca opcoes() const;
  QLineEdit& campo() { return *campo_; }
  QLineEdit& substituto() { return *substituto_; }
  QCheckBox& maiusculas() { return *maiusculas_; }
  QCheckBox& palavras() { return *palavras_; }
  QCheckBox& acentos() { return *acentos_; }
  QLabel& aviso() { return *aviso_; }
  QWidget& linhaSubstituir() { return *linha_substituir_; }

  // The text searched for, each time a search starts (the view's
  // previous/next buttons search it too).
  std::function<void(const QString&)> on_pesquisa;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // What the header and footer hold of the text, for a notice.
  QString NasMargens(const QString& agulha) const;

  // `chave`'s text (localizar_barra.cpp's table) in the bar's language.
  QString Texto(const char* chave) const;

  VistaPaginas& vista_;
  std::function<Document*()> documento_;
  QString idioma_;
  QLabel* rotulo_;
  QLabel* rotulo_substituir_;
  QPushButton* anterior_;
  QPushButton* proximo_;
  QPushButton* substituir_;
  QPushButton* tudo_;
  QWidget* fechar_;
  QLineEdit* campo_;
  QLineEdit* substituto_;
  QCheckBox* maiusculas_;
  QCheckBox* palavras_;
  QCheckBox* acentos_;
  QLabel* aviso_;
  QWidget* linha_substituir_;
};

}  // namespace tav::qt
