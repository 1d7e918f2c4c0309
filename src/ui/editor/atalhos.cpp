/*
 * A single table gives each editor action, looked up by object name, a Portuguese and an English
 * name and a key for each language. "en" and "es" use the English column and every other language
 * the Portuguese one, so the same key can mean different actions (Ctrl+N is Negrito in Portuguese
 * and New in English). AplicaAtalhos copies the keys and tooltips onto the window's actions,
 * AtalhoDe looks up one action's key, and TeclaDaJanela tells whether a key pressed belongs to an
 * enabled window action.
 */
#include "ui/editor/atalhos.h"

#include <iterator>

#include <QAction>
#include <QWidget>

namespace tav::qt {

namespace {

// clang-format off
const Atalho kAtalhos[] = {
    {"actNegrito",              "Negrito",                  "Bold",             "Ctrl+N",       "Ctrl+B"},
    {"actItalico",              "Itálico",                  "Italic",           "Ctrl+I",       "Ctrl+I"},
    {"actSublinhado",           "Sublinhado",               "Underline",        "Ctrl+S",       "Ctrl+U"},
    {"rvActionSave1",           "Salvar",                   "Save",             "Ctrl+B",       "Ctrl+S"},
    {"rvActionNew1",            "Novo",                     "New",              "Ctrl+O",       "Ctrl+N"},
    {"rvActionOpen1",           "Abrir",                    "Open",             "Ctrl+A",       "Ctrl+O"},
    {"actImprimir",             "Imprimir",                 "Print",            "Ctrl+P",       "Ctrl+P"},
    {"actSelecionarTudo",       "Selecionar tudo",          "Select all",       "Ctrl+T",       "Ctrl+A"},
    {"actLocalizar",            "Localizar",                "Find",             "Ctrl+L",       "Ctrl+F"},
    {"actSubstituir",           "Substituir",               "Replace",          "Ctrl+U",       "Ctrl+H"},
    {"actLocalizarProximo",     "Localizar próxima",        "Find next",        "F3",           "F3"},
    {"actLocalizarAnterior",    "Localizar anterior",       "Find previous",    "Shift+F3",     "Shift+F3"},
    {"actDesfazer",             "Desfazer",                 "Undo",             "Ctrl+Z",       "Ctrl+Z"},
    {"actRefazer",              "Refazer",                  "Redo",             "Ctrl+R",       "Ctrl+Y"},
    {"actRecortar",             "Recortar",                 "Cut",              "Ctrl+X",       "Ctrl+X"},
    {"actCopiar",               "Copiar",                   "Copy",             "Ctrl+C",       "Ctrl+C"},
    {"actColar",                "Colar",                    "Paste",            "Ctrl+V",       "Ctrl+V"},
    {"actEsquerda",             "Alinhar à esquerda",       "Align left",       "Ctrl+Q",       "Ctrl+L"},
    {"actCentro",               "Centralizar",              "Center",           "Ctrl+E",       "Ctrl+E"},
    {"actDireita",              "Alinhar à direita",        "Align right",      "Ctrl+G",       "Ctrl+R"},
    {"actJustificado",          "Justificar",               "Justify",          "Ctrl+J",       "Ctrl+J"},
    {"rvActionInsertHyperlink1","Inserir hiperlink",        "Insert hyperlink", "Ctrl+K",       "Ctrl+K"},
    {"actQuebraPagina",         "Quebra de página",         "Page break",       "Ctrl+Return",  "Ctrl+Return"},
    {"actAumentaFonte",         "Aumentar fonte",           "Grow font",        "Ctrl+Shift+>", "Ctrl+Shift+>"},
    {"actDiminuiFonte",         "Diminuir fonte",           "Shrink font",      "Ctrl+Shift+<", "Ctrl+Shift+<"},
    {"actOrtografia",           "Ortografia",               "Spelling",         "F7",           "F7"},
};
// clang-format on

bool Ingles(const QString& idioma) { return idioma == QLatin1String("en") || idioma == QLatin1String("es"); }

QKeySequence Tecla(const Atalho& a, const QString& idioma) {
  // PortableText reads strings such as "Ctrl+Shift+>" the same way on every platform.
  return QKeySequence(QString::fromUtf8(Ingles(idioma) ? a.tecla_en : a.tecla_pt), QKeySequence::PortableText);
}

}  // namespace

const Atalho* TabelaDeAtalhos(size_t* quantos) {
  *quantos = std::size(kAtalhos);
  return kAtalhos;
}

QKeySequence AtalhoDe(const QString& acao, const QString& idioma) {
  // Linear search by object name; an unknown action gives an empty key sequence.
  for (const Atalho& a : kAtalhos)
    if (acao == QLatin1String(a.acao)) return Tecla(a, idioma);
  return {};
}

void AplicaAtalhos(QWidget& janela, const QString& idioma) {
  for (const Atalho& a : kAtalhos) {
    // Actions missing from the window are skipped. WindowShortcut makes the key work anywhere in
    // the window, and the tooltip joins the name with the key in native text, e.g. "Negrito
    // (Ctrl+N)" in Portuguese.
    auto* acao = janela.findChild<QAction*>(QLatin1String(a.acao));
    if (!acao) continue;
    const QKeySequence tecla = Tecla(a, idioma);
    acao->setShortcut(tecla);
    acao->setShortcutContext(Qt::WindowShortcut);
    const QString nome = QString::fromUtf8(Ingles(idioma) ? a.nome_en : a.nome_pt);
    acao->setToolTip(QStringLiteral("%1 (%2)").arg(nome, tecla.toString(QKeySequence::NativeText)));
  }
}

bool TeclaDaJanela(const QWidget& janela, const QKeySequence& tecla) {
  if (tecla.isEmpty()) return false;
  // Typing is never a command's key: only look the table up for keys with
  // Ctrl or Alt, and function keys.
  const QKeyCombination k = tecla[0];
  // Only the first key of a sequence is checked.
  const bool comando = (k.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
                       (k.key() >= Qt::Key_F1 && k.key() <= Qt::Key_F35);
  if (!comando) return false;
  for (const Atalho& a : kAtalhos) {
    const QLatin1String nome(a.acao);
    // Copy, paste and cut are never reported as window keys, even when enabled and matching.
    if (nome == QLatin1String("actCopiar") || nome == QLatin1String("actColar") || nome == QLatin1String("actRecortar"))
      continue;
    const auto* acao = janela.findChild<QAction*>(nome);
    // The comparison uses the action's current shortcut, so it follows whichever language
    // AplicaAtalhos last applied, and disabled actions never match.
    if (acao && acao->isEnabled() && acao->shortcut() == tecla) return true;
  }
  return false;
}

}  // namespace tav::qt
