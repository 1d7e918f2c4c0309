/*
 * Decides from environment variables whether there is a screen for the editor window. A variable
 * that is set but empty counts as unset.
 */
#include "ui/editor/ligacao.h"

#include <cstdlib>
#include <cstring>

namespace tav::qt {

namespace {

bool Definida(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

bool TemTela() {
  const char* sem = std::getenv("TAVERNEL_SEM_TELA");
  if (sem && std::strcmp(sem, "1") == 0) return false;
  return Definida("QT_QPA_PLATFORM") || Definida("DISPLAY") || Definida("WAYLAND_DISPLAY");
}

}  // namespace tav::qt
