#include "tavernel/command.h"

namespace tav::cli {

std::vector<Command> DocCommands() { return {}; }

}  // namespace tav::cli
