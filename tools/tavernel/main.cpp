// tavernel: the document core for scripts and support staff.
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
#ifdef TAV_HAVE_PROCUREMENT
  for (auto& c : ProcurementCommands()) all.push_back(std::move(c));
#endif
  return all;
}

void Usage(const std::vector<Command>& commands, std::ostream& out) {
  out << "usage: tavernel COMMAND [ARGS...]\n\ncommands:\n";
  for (const auto& c : commands) out << "  " << c.name << " " << c.usage << "\n";
}

}  // namespace
}  // namespace tav::cli

int main(int argc, char** argv) {
  using namespace tav::cli;
  const auto commands = AllCommands();
  if (argc < 2) {
    Usage(commands, std::cerr);
    return kBadInput;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    Usage(commands, std::cout);
    return 0;
  }
  for (const auto& c : commands) {
    if (c.name != name) continue;
    try {
      return c.run(Args(argv + 2, argv + argc), std::cout, std::cerr);
    } catch (const std::exception& e) {
      std::cerr << "tavernel " << name << ": " << e.what() << "\n";
      return kFailure;
    }
  }
  std::cerr << "tavernel: unknown command \"" << name << "\"\n";
  Usage(commands, std::cerr);
  return kBadInput;
}
