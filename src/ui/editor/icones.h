// Small pictures of our own drawing for the document tabs.
#pragma once

#include <QIcon>
#include <QImage>

namespace tav::qt {

// The tab image `imagem`: 0 a new document (or a file of another format),
// 1 our native format, 2 RTF, 3 plain text; 4 added marks it modified.
// Numbers out of range draw as 0.
QImage ImagemAba(int imagem, int lado = 16);
QIcon IconeAba(int imagem);

}  // namespace tav::qt
