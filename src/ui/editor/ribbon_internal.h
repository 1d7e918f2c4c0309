// What the ribbon's area files share: the lists the commands offer and the
// small dialogs' buttons.
#pragma once

#include <QColor>
#include <QIcon>

#include "doc/document.h"

class QDialog;
class QFormLayout;

namespace tav::qt::ribbon {

// The sizes the font size list offers, and the steps of A+ and A−.
inline constexpr int kTamanhos[] = {7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The papers of the page set-up list, in its order.
inline constexpr PaperSize kPapeis[] = {PaperSize::kA4, PaperSize::kA5, PaperSize::kA3, PaperSize::kLetter,
                                        PaperSize::kLegal};

// OK and "Cancelar" at the foot of a small dialog's form.
void BotoesOkCancelar(QDialog& dlg, QFormLayout* form);

// A colour swatch for a menu item.
QIcon Amostra(const QColor& cor);

}  // namespace tav::qt::ribbon
