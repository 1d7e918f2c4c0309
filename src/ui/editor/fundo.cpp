/*
 * Runs a dialog modally over a dimmed full-screen background. A file-wide counter caps how many
 * backgrounds can be open at once. The background runs its own modal loop, and a timer started
 * with it runs the dialog's loop inside and then closes the background with the dialog's result.
 */
#include "ui/editor/fundo.h"

#include <exception>

#include <QDialog>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTimer>

namespace tav::qt {

namespace {

int em_uso = 0;

}  // namespace

int FundosEmUso() { return em_uso; }

int MostraFundo(QDialog& janela) {
  if (em_uso >= kMaxFundos) return 0;
  const int numero = ++em_uso;  // TFrmFundo .. TFrmFundo5
  // Libera gives the slot back however the function returns, including by a thrown exception.
  struct Libera {
    ~Libera() { --em_uso; }
  } libera;

  QDialog fundo(nullptr, Qt::FramelessWindowHint | Qt::Dialog);
  fundo.setObjectName(numero == 1 ? QStringLiteral("FrmFundo") : QStringLiteral("FrmFundo%1").arg(numero));
  fundo.setAutoFillBackground(true);
  QPalette pal = fundo.palette();
  pal.setColor(QPalette::Window, QColor(0x53, 0x53, 0x53));
  fundo.setPalette(pal);
  fundo.setWindowOpacity(200.0 / 255.0);
  if (QScreen* screen = QGuiApplication::primaryScreen()) fundo.setGeometry(screen->availableGeometry());
  // The window goes over its own background.
  janela.setWindowModality(Qt::ApplicationModal);
  QTimer::singleShot(numero >= 4 ? 50 : 100, &fundo, [&fundo, &janela] {
    int resultado = 0;
    try {
      janela.raise();
      resultado = janela.exec();
    } catch (const std::exception&) {
      resultado = 0;
    }
    fundo.done(resultado);
  });
  return fundo.exec();
}

}  // namespace tav::qt
