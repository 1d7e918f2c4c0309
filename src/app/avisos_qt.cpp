/*
 * A Qt message handler that sends QStandardPaths' runtime-folder warnings to the log under "qt"
 * and passes every other message to whichever handler was installed before it.
 */
#include "app/avisos_qt.h"

#include <QtGlobal>
#include <QString>

#include "common/log.h"

namespace tav::app {

namespace {

QtMessageHandler g_anterior = nullptr;

// The texts of QStandardPaths' runtime-folder warnings.
bool AvisoPastaExecucao(const QString& msg) {
  return msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
         msg.startsWith(QLatin1String("QStandardPaths: runtime directory")) ||
         msg.startsWith(QLatin1String("QStandardPaths: wrong permissions on runtime directory"));
}

void Filtro(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
  if (type == QtWarningMsg && AvisoPastaExecucao(msg)) {
    (void)Registra("qt", msg.toStdString());
    return;
  }
  if (g_anterior) g_anterior(type, context, msg);
}

}  // namespace

void SilenciaAvisosPastaExecucao() {
  QtMessageHandler anterior = qInstallMessageHandler(Filtro);
  // A second call gets Filtro itself back; keeping it out of g_anterior stops Filtro from calling
  // itself endlessly.
  if (anterior != Filtro) g_anterior = anterior;
}

}  // namespace tav::app
