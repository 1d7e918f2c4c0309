// Rendering subcommands: an RTF document laid out on its pages and written
// as PDF, with the page number the document types can ask for.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include <QGuiApplication>

#include "app/avisos_qt.h"
#include "common/ci_string.h"
#include "formats/rtf/rtf_reader.h"
#include "render/export.h"
#include "render/picture_image.h"
#include "tavernel/command.h"

namespace tav::cli {

namespace {

// Fonts need a QGuiApplication; a command-line run never needs a display.
// Returns the application it had to create (none when one exists).
std::unique_ptr<QGuiApplication> EnsureGuiApplication() {
  // When an application already runs, nothing is created and the caller gets nullptr, so it owns
  // nothing.
  if (QGuiApplication::instance()) return nullptr;
  // A platform the user already chose is kept; only an unset variable becomes the offscreen one.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  app::SilenciaAvisosPastaExecucao();
  // Static because QGuiApplication keeps referring to argc and argv for as long as it lives, so
  // they must outlast the returned object.
  static int argc = 1;
  static char name[] = "tavernel";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

int Pdf(const Args& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  render::PdfOptions options;
  // Options and file names may be mixed in any order; each non-option argument is a file, paired
  // in order.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--pdfa") {
      options.pdfa = true;
    } else if (a == "--titulo" || a == "--autor") {
      // An option given last, without its value, is refused rather than read past the end.
      if (i + 1 >= args.size()) return BadInput(err, a + " precisa de um texto");
      (a == "--titulo" ? options.title : options.author) = args[++i];
    } else if (a == "--numero-pagina" || a == "--posicao") {
      if (i + 1 >= args.size()) return BadInput(err, a + " precisa de um valor");
      // Upper-casing lets "e", "c" and "d" through, stored as "E", "C" and "D"; the error message
      // still shows the original text.
      const std::string value = AsciiUpper(args[++i]);
      if (a == "--numero-pagina") {
        if (value != "0" && value != "1" && value != "2")
          return BadInput(err, "--numero-pagina deve ser 0, 1 ou 2, não \"" + args[i] + "\"");
        options.numbering.numero_pagina = value;
      } else {
        if (value != "E" && value != "C" && value != "D")
          return BadInput(err, "--posicao deve ser E, C ou D, não \"" + args[i] + "\"");
        options.numbering.posicao_numero = value;
      }
    } else if (a.starts_with("--")) {
      return BadInput(err, "opção desconhecida \"" + a + "\"");
    } else {
      files.push_back(a);
    }
  }
  // For example, three files are refused here, before any PDF is written.
  if (files.size() < 2 || files.size() % 2 != 0)
    return BadInput(err, "pdf precisa de ENTRADA.rtf SAIDA.pdf (vários pares para vários documentos)");

  // Several pairs share one start-up of the fonts; the first failure ends the run.
  const auto app = EnsureGuiApplication();
  for (size_t i = 0; i < files.size(); i += 2) {
    const std::string& in = files[i];
    const std::string& pdf = files[i + 1];
    std::ifstream f(in, std::ios::binary);
    if (!f) return BadInput(err, "não foi possível ler \"" + in + "\"");
    std::ostringstream bytes;
    bytes << f.rdbuf();
    Result<Document> doc = ReadRtf(bytes.str());
    if (!doc.ok()) return BadInput(err, "\"" + in + "\" não é um documento RTF legível: " + doc.message());

    int pages = 0;
    Status written;
    // A copy per pair, so a title taken from one output name never carries into the next;
    // "saida/ata.pdf" is titled "ata".
    render::PdfOptions these = options;
    if (these.title.empty()) these.title = std::filesystem::path(pdf).stem().string();
    {
      // The layout lives only inside this block and is destroyed before the export status is
      // checked.
      const render::PageLayout layout(*doc);
      pages = layout.page_count();
      written = render::ExportPdf(layout, pdf, these);
    }
    // An export failure exits with kFailure, not kBadInput; PDFs from earlier pairs stay written.
    if (!written.ok()) {
      err << "tavernel pdf: " << written.message() << "\n";
      return kFailure;
    }
    // Only exactly one page is singular; zero pages reads "0 páginas".
    out << pdf << ": " << pages << (pages == 1 ? " página\n" : " páginas\n");
  }
  return 0;
}

}  // namespace

void DrawHtmlPictures(HtmlWriteOptions& options) {
  // Shared so every copy of the callback uses one application slot, filled on the first picture
  // and kept until the last copy is destroyed.
  auto app = std::make_shared<std::unique_ptr<QGuiApplication>>();
  options.picture_to_png = [app](const Picture& pic) {
    // If an application was already running, the slot stays empty and the check repeats on each
    // picture.
    if (!*app) *app = EnsureGuiApplication();
    return render::PicturePng(pic);
  };
}

std::vector<Command> RenderCommands() {
  return {
      {"pdf", "ENTRADA.rtf SAIDA.pdf [ENTRADA.rtf SAIDA.pdf ...] [--numero-pagina 0|1|2] [--posicao E|C|D] "
       "[--pdfa] [--titulo TEXTO] [--autor TEXTO]  (--pdfa: PDF/A-1b para arquivamento, fontes embutidas; "
       "título padrão: o nome do arquivo)", Pdf},
  };
}

}  // namespace tav::cli
