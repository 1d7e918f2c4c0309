// Subcommands of the `tavernel` tool. Each returns the process exit code:
// 0 on success; on bad input it writes a clear message to stderr and
// returns kBadInput.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "formats/html/html_writer.h"

namespace tav::cli {

constexpr int kBadInput = 2;
constexpr int kFailure = 1;

using Args = std::vector<std::string>;

struct Command {
  std::string name;
  std::string usage;  // arguments after the name, in Portuguese, e.g. "VALOR [--moeda U,US,C,CS]"
  std::function<int(const Args& args, std::ostream& out, std::ostream& err)> run;
};

// One list per subsystem; main() joins them.
std::vector<Command> TextCommands();
std::vector<Command> CipherCommands();
std::vector<Command> DocCommands();
// PDF export; only in builds with the Qt parts (TAV_HAVE_RENDER).
std::vector<Command> RenderCommands();
// Makes pages written with `options` show metafiles and cropped pictures
// as PNG, drawn with a QGuiApplication of their own when none runs (it
// lasts as long as `options`); TAV_HAVE_RENDER builds only.
void DrawHtmlPictures(HtmlWriteOptions& options);
// Procurement loaders.
std::vector<Command> ProcurementCommands();
// A document saved in a site's database, written out as RTF.
std::vector<Command> DocumentoCommands();
// The check of a site's installation.
std::vector<Command> DiagnosticoCommands();

// Writes "tavernel: <message>" to err and returns kBadInput.
int BadInput(std::ostream& err, const std::string& message);

}  // namespace tav::cli
