// tavernel-host: see host_simulator.h.
#include <cstdio>
#include <string>
#include <vector>

#include "host_simulator.h"

// Scans every argument for --help/-h or --version before any parsing, so either one wins wherever
// it appears; otherwise parses the options against argv[0] and runs the host. Returns 125 when
// writing to stdout fails or the options are bad, else RunHost's code.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      tav::host::Usage(stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 125;
    }
    if (a == "--version") {
      std::printf("tavernel-host %s\n", TAV_VERSAO);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 125;
    }
  }
  auto options = tav::host::ParseHostOptions(args, argv[0]);
  if (!options.ok()) {
    std::fprintf(stderr, "tavernel-host: %s\n", options.message().c_str());
    tav::host::Usage(stderr);
    return 125;
  }
  return tav::host::RunHost(*options);
}
