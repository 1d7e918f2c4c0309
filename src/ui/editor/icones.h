// Small pictures of our own drawing for the document tabs, and the icon
// theme's pictures of the ribbon's commands.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace tav::qt {

// The tab image `imagem`: 0 a new document (or a file of another format),
// 1 our native format, 2 RTF, 3 plain text; 4 added marks it modified.
// Numbers out of range draw as 0.
QImage ImagemAba(int imagem, int lado = 16);
QIcon IconeAba(int imagem);

// The theme names every ribbon icon comes from (freedesktop names, as the
// Breeze theme of the system has them).
inline constexpr const char* kTemaIcones = "breeze";

// Points Qt at the icon theme when the platform names none or one without
// the ribbon's pictures (offscreen, bare window managers). Safe to call
// again.
void InstalaTemaIcones();

// The picture of the ribbon command `acao` (an object name) and whether it
// shows large, over its caption. Null for a command without one.
struct IconeComando {
  QIcon icone;
  bool grande = false;
};
IconeComando IconeDoComando(const QString& acao);

}  // namespace tav::qt
