// The language of Qt's own texts (the buttons of boxes, the file, print,
// colour and font dialogs), which follows the window's language.
#pragma once

#include <QString>

namespace tav::qt {

// The language a session starts in (JanelaRibbon::Idiomas() code).
inline constexpr char kIdiomaInicial[] = "pt_BR";

// Installs Qt's translation for `idioma` in the running application in
// place of the one installed before ("en" needs none). False when the
// translation files are missing (scripts/deps.sh installs them); Qt then
// speaks English.
bool TraduzQt(const QString& idioma);

}  // namespace tav::qt
