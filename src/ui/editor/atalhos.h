// The keyboard shortcuts of the window's commands, per language: a
// Portuguese session has the keys of the Portuguese editions of the word
// processors clerks know (Ctrl+N bold, Ctrl+B save, Ctrl+L find...), an
// English one the English keys. For the commands of this table the table
// wins over the ribbon entry's own `atalho`. docs/atalhos.md lists it.
#pragma once

#include <QKeySequence>
#include <QString>

class QWidget;

namespace tav::qt {

struct Atalho {
  const char* acao;  // the action's object name
  const char* nome_pt;  // what the command does, for the tooltip
  const char* nome_en;
  const char* tecla_pt;  // portable key text ("Ctrl+N"); empty: none
  const char* tecla_en;
};

// The table, in the order docs/atalhos.md shows it.
const Atalho* TabelaDeAtalhos(size_t* quantos);

// The key of action `acao` in `idioma` (a window language code; "en" and
// "es" take the English keys, any other the Portuguese ones). Empty for an
// action outside the table.
QKeySequence AtalhoDe(const QString& acao, const QString& idioma);

// Gives each action of `janela` listed in the table its key in `idioma`
// and a tooltip naming the command with that key ("Negrito (Ctrl+N)").
void AplicaAtalhos(QWidget& janela, const QString& idioma);

// True when `tecla` is the key of an enabled command of the table in
// `janela`, so that the text under the caret does not take it for its own
// meaning (Ctrl+A selects all in Qt's text, but opens in Portuguese). The
// clipboard keys stay with the view, which handles them itself.
bool TeclaDaJanela(const QWidget& janela, const QKeySequence& tecla);

}  // namespace tav::qt
