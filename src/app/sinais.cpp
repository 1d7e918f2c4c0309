#include "app/sinais.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <ibase.h>

#include <cerrno>

namespace tav::app {

namespace {

volatile sig_atomic_t g_escrever = -1;

void AoSinal(int signo) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signo);
  // A full pipe already holds a signal to act on.
  if (g_escrever >= 0) (void)!write(g_escrever, &byte, 1);
  errno = saved;
}

// Firebird's client library hooks SIGINT and SIGTERM itself and shuts its
// engine down on them, which would end the attachments under the open
// document before the window could keep a copy. It asks first; a signal
// is ours to handle.
int RecusaDesligamentoPorSinal(const int reason, const int, void*) { return reason == fb_shutrsn_signal ? 1 : 0; }

}  // namespace

SinaisTermino::~SinaisTermino() {
  Desinstala();
  if (ler_ >= 0) close(ler_);
  if (escrever_ >= 0) close(escrever_);
}

bool SinaisTermino::Instala() {
  if (instalado_) return true;
  static const bool firebird_avisado = [] {
    ISC_STATUS_ARRAY status{};
    return fb_shutdown_callback(status, RecusaDesligamentoPorSinal, fb_shut_confirmation, nullptr) == 0;
  }();
  (void)firebird_avisado;
  if (ler_ < 0) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    ler_ = fds[0];
    escrever_ = fds[1];
  }
  g_escrever = escrever_;
  struct sigaction sa {};
  sa.sa_handler = AoSinal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  if (sigaction(SIGTERM, &sa, nullptr) != 0 || sigaction(SIGINT, &sa, nullptr) != 0) {
    Desinstala();
    return false;
  }
  instalado_ = true;
  return true;
}

void SinaisTermino::Desinstala() {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  g_escrever = -1;
  instalado_ = false;
}

int SinaisTermino::Recebido() {
  unsigned char byte = 0;
  int signo = 0;
  // Several signals may be waiting: the first one names the exit.
  while (ler_ >= 0 && read(ler_, &byte, 1) == 1)
    if (signo == 0) signo = byte;
  return signo;
}

}  // namespace tav::app
