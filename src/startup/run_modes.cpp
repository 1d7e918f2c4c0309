/*
 * Turns the raw argument vector into a CommandLine and maps run-mode and module-name strings to
 * what start-up does with them: the host window classes tried for the hand-off, and the table row
 * a module name selects. Run modes and module names are compared exactly, letter case included;
 * only the instance switch ignores case.
 */
#include "startup/run_modes.h"

#include "common/ci_string.h"
#include "startup/local_socket.h"

namespace tav {
namespace {

// The first matching row decides in EscolheRamo; the names here are all distinct, so no row hides
// another.
constexpr RunModeRow kRunModes[] = {
    {"KORV_ORCAMENTO", false, VisualizarQuando::kNunca},
    {"KORV_COMPRAS", false, VisualizarQuando::kNunca},
    {"KORV_COMPRAS_VER", false, VisualizarQuando::kAntesDaJanela},
    {"ZLQ", true, VisualizarQuando::kNunca},
    {"ZLQ_LOTE", true, VisualizarQuando::kNunca},
    {"ZLQ_HTML", true, VisualizarQuando::kNunca},
    {"ZLQ_VER", true, VisualizarQuando::kDepoisDaJanela},
};

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  if (argc > 0 && argv[0] && *argv[0]) {
    std::error_code ec;
    const std::string_view arg0 = argv[0];
    // A bare name was found through PATH: only the executable tells where.
    // A path is kept as given (a link to the program keeps its own folder).
    if (arg0.find('/') == std::string_view::npos) {
      // On Linux this link names the running executable, which is the only way to locate a program
      // started by bare name.
      cl.program_path = std::filesystem::read_symlink("/proc/self/exe", ec);
    } else {
      cl.program_path = std::filesystem::absolute(arg0, ec);
    }
    // On any filesystem error the raw argument is kept, so a non-empty argv[0] never leaves
    // program_path empty.
    if (ec) cl.program_path = arg0;
  }
  if (argc > 1 && argv[1]) cl.instance_switch = argv[1];
  if (argc > 2 && argv[2]) cl.run_mode = argv[2];
  return cl;
}

bool ForcesNewInstance(std::string_view instance_switch) {
  return EqualsIgnoreCase(instance_switch, "OK");
}

std::vector<std::string_view> HostWindowClasses(std::string_view run_mode) {
  if (run_mode == "KORV_COMPRAS") return {ipc::kClasseAlmoxarifado, ipc::kClasseContas};
  if (run_mode == "KORV_ORCAMENTO") return {ipc::kClasseOrcamento};
  // Every other run mode, the empty one included, asks the secretaria class.
  return {ipc::kClasseSecretaria};
}

std::optional<RunModeRow> EscolheRamo(std::string_view modulo) {
  for (const RunModeRow& row : kRunModes)
    if (row.modulo == modulo) return row;
  return std::nullopt;
}

}  // namespace tav
