#include "tavernel/command.h"

namespace tav::cli {

std::vector<Command> CipherCommands() { return {}; }

}  // namespace tav::cli
