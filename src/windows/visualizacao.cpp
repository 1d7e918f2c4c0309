/*
 * Holds the preview window's logic: the highlight style and where it goes in a document's sheet,
 * the reading of a document's text record, and the zoom box and page buttons that drive a
 * PreviewSurface. Each page button moves the preview and then rewrites label1_ as "current of
 * total". AplicaZoom parses the zoom box text cmb_, and ZoomMudou rewrites it whenever the
 * preview's zoom changes.
 */
#include "windows/visualizacao.h"

#include <cstdio>

#include "common/ci_string.h"
#include "data/fb/statement.h"
#include "doc/edit.h"
#include "doc/highlight.h"

namespace tav::windows {

TextStyle EstiloDestaque() {
  TextStyle s;
  s.font_name = "Tahoma";
  s.size_pt = 12;
  s.background = Color{255, 255, 0};
  return s;
}

// There are three cases. A sheet with fewer than seven styles is padded with default styles and
// gets the highlight at 6; a sheet of three styles, for example, gains plain styles 3, 4 and 5 and
// the highlight at 6. A sheet already holding the highlight at 6 reuses it. Any other sheet gets
// whatever number FindOrAddTextStyle gives.
int PreparaEstiloDestaque(Document& doc) {
  auto& styles = doc.styles.text_styles;
  const TextStyle destaque = EstiloDestaque();
  if (styles.size() <= static_cast<size_t>(kEstiloDestaque)) {
    while (styles.size() < static_cast<size_t>(kEstiloDestaque)) styles.push_back(TextStyle{});
    styles.push_back(destaque);
    return kEstiloDestaque;
  }
  if (styles[kEstiloDestaque] == destaque) return kEstiloDestaque;
  return doc.styles.FindOrAddTextStyle(destaque);
}

int MarcaTexto(Document& doc, std::string_view marcar) {
  // Empty text returns 0 before the style sheet is touched, so the document stays unchanged.
  if (marcar.empty()) return 0;
  const int estilo = PreparaEstiloDestaque(doc);
  DocCursor editor(doc);
  return HighlightWords(editor, marcar, estilo);
}

std::string LeDocumento(fb::Connection& connection, int empresa, int tipo, std::string_view ano, int numero) {
  fb::Statement s(connection,
                  "SELECT * FROM WQ_RTF WHERE       COD_EMP_RTF = :EMPRESA   AND TIPO_RTF    = :TIPO"
                  "   AND ANO_RTF     = :ANO   AND NUMERO_RTF  = :NUMERO");
  s.SetParam("EMPRESA", empresa);
  s.SetParam("TIPO", tipo);
  s.SetParam("ANO", std::string(ano));
  s.SetParam("NUMERO", numero);
  s.Open();
  std::string texto;
  // Only the first fetched record's text is read; when no record is fetched, texto stays empty.
  if (s.Fetch()) {
    texto = s["TEXTO_RTF"].AsString();
    s.Close();
  }
  return texto;
}

void Visualizacao::Mostra() { preview_.SetZoomPercent(100); }

void Visualizacao::AplicaZoom() {
  std::string texto = Trim(cmb_);
  if (texto == "Page width") {
    preview_.FitPageWidth();
    return;
  }
  if (texto == "Full page") {
    preview_.FitFullPage();
    return;
  }
  // "Page width" and "Full page" were matched on the trimmed text above; here "75%" becomes "75".
  if (!texto.empty() && texto.back() == '%') texto.pop_back();
  int64_t valor = 0;
  // Text that does not parse counts as 0 and so gets the range message, just as "5" does.
  if (!fb::ParseInteger(texto, &valor)) valor = 0;
  // Out-of-range input leaves both the zoom and the box text unchanged.
  if (valor < 10 || valor > 500) {
    ui_.ShowMessage({"Scale", "Insira um número entre 10 e 500", MsgIcon::kError, MsgButtons::kOk, true});
    return;
  }
  preview_.SetZoomPercent(static_cast<int>(valor));
}

// Writes back the zoom the preview actually uses, so after a fit the box shows, for example,
// "87%".
void Visualizacao::ZoomMudou() { cmb_ = std::to_string(preview_.ZoomPercent()) + "%"; }

void Visualizacao::BitFirstClick() {
  preview_.GoToPage(1);
  AtualizaContador();
}

void Visualizacao::BitPrevClick() {
  // At the first or last page, Prev and Next do not move, but they still refresh the counter.
  if (preview_.CurrentPage() > 1) preview_.GoToPage(preview_.CurrentPage() - 1);
  AtualizaContador();
}

void Visualizacao::BitNextClick() {
  if (preview_.CurrentPage() < preview_.PageCount()) preview_.GoToPage(preview_.CurrentPage() + 1);
  AtualizaContador();
}

void Visualizacao::BitLastClick() {
  preview_.GoToPage(preview_.PageCount());
  AtualizaContador();
}

void Visualizacao::AtualizaContador() {
  label1_ = std::to_string(preview_.CurrentPage()) + " of " + std::to_string(preview_.PageCount());
}

}  // namespace tav::windows
