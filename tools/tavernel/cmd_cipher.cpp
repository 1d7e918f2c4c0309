// The hand-off cipher from the command line, for support staff checking
// what a host sends.
#include <ostream>

#include "startup/cripto.h"
#include "startup/handoff_secrets.h"
#include "tavernel/command.h"

namespace tav::cli {
namespace {

// Runs `convert` on args[1] with the four-character key args[0].
int RunCipher(const Args& args, std::ostream& out, std::ostream& err,
              std::string (TEvCriptografa::*convert)(std::string_view) const) {
  if (args.size() != 2) return BadInput(err, "expected KEY and one text");
  if (CountChars(args[0]) != kHandoffKeyChars)
    return BadInput(err, "KEY must have " + std::to_string(kHandoffKeyChars) + " characters");
  const TEvCriptografa cipher(args[0]);
  out << (cipher.*convert)(args[1]) << "\n";
  return 0;
}

}  // namespace

std::vector<Command> CipherCommands() {
  return {
      {"cripto-hex", "KEY TEXT",
       [](const Args& a, std::ostream& out, std::ostream& err) {
         return RunCipher(a, out, err, &TEvCriptografa::TextToCriptoHex);
       }},
      {"hex-texto", "KEY HEX",
       [](const Args& a, std::ostream& out, std::ostream& err) {
         return RunCipher(a, out, err, &TEvCriptografa::CriptoHexToText);
       }},
  };
}

}  // namespace tav::cli
