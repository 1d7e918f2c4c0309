// tavernel: the document core for scripts and support staff.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "tavernel/command.h"

namespace tav::cli {

int BadInput(std::ostream& err, const std::string& message) {
  err << "tavernel: " << message << "\n";
  return kBadInput;
}

namespace {

std::vector<Command> AllCommands() {
  std::vector<Command> all;
  for (auto list : {TextCommands, CipherCommands, DocCommands})
    for (auto& c : list()) all.push_back(std::move(c));
#ifdef TAV_HAVE_RENDER
  for (auto& c : RenderCommands()) all.push_back(std::move(c));
#endif
  for (auto& c : ProcurementCommands()) all.push_back(std::move(c));
  for (auto& c : DocumentoCommands()) all.push_back(std::move(c));
  for (auto& c : DiagnosticoCommands()) all.push_back(std::move(c));
  return all;
}

// A run does one job over whole documents and exits. Its tens of megabytes
// come in small pieces, and faulting them in page by page took about a
// quarter of a PDF export: the heap grows in large steps, backed by huge
// pages where the system allows them, and is not handed back before the
// exit. Large buffers come from the heap as well.
void PrepareHeap() {
  constexpr int kStep = 64 << 20;
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 2 * kStep);
  mallopt(M_TOP_PAD, kStep);
  const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
  void* volatile first = malloc(size_t{1} << 20);  // grows the heap by a step now
  free(first);
  const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
  const uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t to = after & ~(kHugePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void Usage(const std::vector<Command>& commands, std::ostream& out) {
  out << "uso: tavernel COMANDO [ARGUMENTOS...]\n\n"
         "Ferramenta de linha de comando do editor de documentos: valores e datas por extenso,\n"
         "máscaras, cifra da entrega, conversão de documentos, exportação PDF e diagnóstico\n"
         "da instalação.\n\ncomandos:\n";
  for (const auto& c : commands) out << "  " << c.name << " " << c.usage << "\n";
  out << "\n  --help     mostra esta ajuda\n"
         "  --version  mostra a versão\n\n"
         "Códigos de saída: 0 sucesso; 1 falha (o motivo vai para a saída de erros);\n"
         "2 argumentos inválidos.\n";
}

}  // namespace
}  // namespace tav::cli

int main(int argc, char** argv) {
  using namespace tav::cli;
  PrepareHeap();
  const auto commands = AllCommands();
  if (argc < 2) {
    Usage(commands, std::cerr);
    return kBadInput;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help" || name == "ajuda") {
    Usage(commands, std::cout);
    return std::cout.flush() ? 0 : kFailure;
  }
  if (name == "--version") {
    std::cout << "tavernel " << TAV_VERSAO << "\n";
    return std::cout.flush() ? 0 : kFailure;
  }
  for (const auto& c : commands) {
    if (c.name != name) continue;
    try {
      const int code = c.run(Args(argv + 2, argv + argc), std::cout, std::cerr);
      if (!std::cout.flush()) {
        std::cerr << "tavernel " << name << ": não foi possível escrever a saída\n";
        return kFailure;
      }
      return code;
    } catch (const std::exception& e) {
      std::cerr << "tavernel " << name << ": " << e.what() << "\n";
      return kFailure;
    }
  }
  std::cerr << "tavernel: comando desconhecido \"" << name << "\"\n";
  Usage(commands, std::cerr);
  return kBadInput;
}
