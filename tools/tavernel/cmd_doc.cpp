// Document subcommands: convert an RTF document to RTF, HTML or text, and
// replace placeholders in one as the merge does.
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "common/ci_string.h"
#include "common/safe_file.h"
#include "doc/edit.h"
#include "formats/html/html_writer.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "formats/text/text_writer.h"
#include "doc/placeholders.h"
#include "tavernel/command.h"

namespace tav::cli {

namespace {

namespace fs = std::filesystem;

enum class OutputKind { kRtf, kHtml, kText };

// Chooses the output format from the extension, case-insensitively; any other extension, or none,
// gives nullopt.
std::optional<OutputKind> KindOf(const fs::path& path) {
  const std::string ext = AsciiUpper(path.extension().string());
  if (ext == ".RTF") return OutputKind::kRtf;
  if (ext == ".HTML" || ext == ".HTM") return OutputKind::kHtml;
  if (ext == ".TXT") return OutputKind::kText;
  return std::nullopt;
}

// Reads and parses an RTF file; on failure writes the reason and returns
// nullopt.
std::optional<Document> ReadDocument(const std::string& path, std::ostream& err) {
  // Opened in binary so the bytes reach the RTF reader unchanged.
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    BadInput(err, "não foi possível ler \"" + path + "\"");
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << f.rdbuf();
  Result<Document> doc = ReadRtf(bytes.str());
  if (!doc.ok()) {
    BadInput(err, "\"" + path + "\" não é um documento RTF legível: " + doc.message());
    return std::nullopt;
  }
  return std::move(doc).value();
}

int Failed(std::ostream& err, const Status& s) {
  err << "tavernel: " << s.message() << "\n";
  return kFailure;
}

int Converter(const Args& args, std::ostream& out, std::ostream& err) {
  std::string title;
  std::vector<std::string> files;
  // --titulo may appear anywhere and takes the next argument; every other argument counts as a
  // file name, so exactly two must remain.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--titulo") {
      if (i + 1 == args.size()) return BadInput(err, "--titulo precisa de um TEXTO");
      title = args[++i];
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) return BadInput(err, "converter precisa de ENTRADA e SAIDA");
  const fs::path target = files[1];
  // The kind is checked before the input is read, so an unknown extension fails without touching
  // ENTRADA.
  const std::optional<OutputKind> kind = KindOf(target);
  if (!kind) {
    return BadInput(err, "tipo de saída desconhecido \"" + target.extension().string() +
                             "\": use .rtf, .html, .htm ou .txt");
  }
  std::optional<Document> doc = ReadDocument(files[0], err);
  // ReadDocument has already written the reason.
  if (!doc) return kBadInput;

  Status written;
  switch (*kind) {
    case OutputKind::kRtf:
      written = WriteFileAtomically(target, WriteRtf(*doc));
      break;
    case OutputKind::kHtml: {
      HtmlWriteOptions options;
      // Without --titulo the HTML title is the output file's stem, e.g. relatorio.html gives
      // relatorio.
      options.title = title.empty() ? target.stem().string() : title;
#ifdef TAV_HAVE_RENDER
      DrawHtmlPictures(options);
#endif
      written = WriteHtml(*doc, target, options);
      break;
    }
    case OutputKind::kText:
      written = WriteText(*doc, target);
      break;
  }
  if (!written.ok()) return Failed(err, written);
  (void)out;
  return 0;
}

// "\n" in a value on the command line starts a new paragraph; "\\" is one
// backslash; any other backslash stays as it is.
std::string Unescape(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    // A lone backslash at the end has no following character and is copied as is, as is one
    // followed by anything else.
    if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == '\\')) {
      // The n escape becomes CR LF, so a\nb gives a, CR LF, b; a doubled backslash gives one.
      out += value[i + 1] == 'n' ? "\r\n" : "\\";
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

int Substituir(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 3) return BadInput(err, "substituir precisa de ENTRADA.rtf SAIDA.rtf e ao menos um NOME=VALOR");
  std::vector<std::pair<std::string, std::string>> pairs;
  // Pairs start at the third argument and split at the first =, so the value may itself hold = or
  // be empty, while a pair with an empty name such as =x is rejected.
  for (size_t i = 2; i < args.size(); ++i) {
    const size_t eq = args[i].find('=');
    if (eq == std::string::npos || eq == 0) {
      return BadInput(err, "\"" + args[i] + "\" não está na forma NOME=VALOR");
    }
    pairs.emplace_back(args[i].substr(0, eq), Unescape(args[i].substr(eq + 1)));
  }
  const fs::path target = args[1];
  if (KindOf(target) != OutputKind::kRtf) return BadInput(err, "SAIDA deve ser um arquivo .rtf");
  std::optional<Document> doc = ReadDocument(args[0], err);
  if (!doc) return kBadInput;

  DocCursor editor(*doc);
  // Pairs are applied in command-line order on one cursor, one report line each; the file is
  // written even when no name was found.
  for (const auto& [name, value] : pairs) {
    const bool found = SubstituiTexto(editor, name, value);
    out << name << ": " << (found ? "substituído" : "não encontrado") << "\n";
  }
  if (Status s = WriteFileAtomically(target, WriteRtf(*doc)); !s.ok()) return Failed(err, s);
  return 0;
}

}  // namespace

std::vector<Command> DocCommands() {
  return {
      {"converter", "ENTRADA.rtf SAIDA.{rtf,html,htm,txt} [--titulo TEXTO]  (o tipo segue a extensão de SAIDA)",
       Converter},
      {"substituir",
       "ENTRADA.rtf SAIDA.rtf NOME=VALOR...  (cada NOME, p.ex. {{PREFEITO}}, substituído em ordem; "
       "\\n em VALOR inicia um parágrafo, \\\\ é uma barra invertida)",
       Substituir},
  };
}

}  // namespace tav::cli
