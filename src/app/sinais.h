// SIGTERM and SIGINT for the editor: the handler only writes the signal's
// number into a pipe (a self-pipe); the window watches the pipe's reading
// end and does the work in its own loop: a recovery copy of unsaved text,
// then the end of the program with kSaidaSinal + the signal's number.
#pragma once

namespace tav::app {

// 128 + the signal's number, as a shell reports a process ended by it:
// 143 after SIGTERM, 130 after SIGINT.
inline constexpr int kSaidaSinal = 128;

class SinaisTermino {
 public:
  SinaisTermino() = default;
  ~SinaisTermino();
  SinaisTermino(const SinaisTermino&) = delete;
  SinaisTermino& operator=(const SinaisTermino&) = delete;

  // Makes the pipe and installs the handlers for SIGTERM and SIGINT, and
  // tells Firebird's client library not to shut its engine down on them.
  // False (and the signals keep their default action) when the pipe cannot
  // be made.
  bool Instala();
  // Gives SIGTERM and SIGINT back their default action.
  void Desinstala();
  // The reading end to watch; -1 before Instala().
  int fd() const { return ler_; }
  // The signal that arrived (read from the pipe), 0 when none.
  int Recebido();

 private:
  int ler_ = -1;
  int escrever_ = -1;
  bool instalado_ = false;
};

}  // namespace tav::app
