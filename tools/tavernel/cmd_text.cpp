#include "tavernel/command.h"

namespace tav::cli {

std::vector<Command> TextCommands() { return {}; }

}  // namespace tav::cli
