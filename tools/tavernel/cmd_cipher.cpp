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
  if (args.size() != 2) return BadInput(err, "esperados CHAVE e um texto");
  if (CountChars(args[0]) != kHandoffKeyChars)
    return BadInput(err, "CHAVE deve ter " + std::to_string(kHandoffKeyChars) + " caracteres");
  const TEvCriptografa cipher(args[0]);
  out << (cipher.*convert)(args[1]) << "\n";
  return 0;
}

}  // namespace

std::vector<Command> CipherCommands() {
  return {
      {"cripto-hex", "CHAVE TEXTO",
       [](const Args& a, std::ostream& out, std::ostream& err) {
         return RunCipher(a, out, err, &TEvCriptografa::TextToCriptoHex);
       }},
      {"hex-texto", "CHAVE HEX",
       [](const Args& a, std::ostream& out, std::ostream& err) {
         return RunCipher(a, out, err, &TEvCriptografa::CriptoHexToText);
       }},
  };
}

}  // namespace tav::cli
