// The command line and the run modes: which host window is asked for the
// hand-off, and which start-up branch a module name selects.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// The command line. No other parameter is read anywhere in the program.
struct CommandLine {
  std::filesystem::path program_path;  // position 0; only its folder is used
  std::string instance_switch;         // position 1
  std::string run_mode;                // position 2: the command-line run mode
  std::filesystem::path ProgramFolder() const { return program_path.parent_path(); }
};

// Reads positions 0 to 2; missing ones are empty. Position 0 is made
// absolute against the current folder; a bare name (the program was found
// through PATH) gives the running executable's path.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// "OK" in any letter case always starts a new instance.
bool ForcesNewInstance(std::string_view instance_switch);

// The host window classes asked for the hand-off, in the order they are
// tried, by command-line run mode (compared case-sensitively).
std::vector<std::string_view> HostWindowClasses(std::string_view run_mode);

// When a run mode makes the start view-only.
enum class VisualizarQuando {
  kNunca,
  kAntesDaJanela,   // before the main window is created
  kDepoisDaJanela,  // after it is created, before it is shown
};

// One accepted module name and what start-up does for it.
struct RunModeRow {
  std::string_view modulo;
  bool login_padrao;  // choose UsuarioBanco/SenhaBanco by the default-login test
  VisualizarQuando visualizar;
};

// The accepted module names in the order they are compared; the first
// match decides. nullopt: refused (also for an empty name).
std::optional<RunModeRow> EscolheRamo(std::string_view modulo);

}  // namespace tav
