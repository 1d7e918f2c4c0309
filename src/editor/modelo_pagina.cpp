/*
 * Reads the current type's template row as stored text and parses it into a Document. Either its
 * header and footer or its paper size and margins are then copied onto the bound document. Both
 * actions go through Aplica, which reads the template before touching the editor. It then flushes
 * the view, copies, redraws, puts the row into edit state and marks the document changed.
 */
#include "editor/modelo_pagina.h"

#include <exception>

#include "data/fb/connection.h"
#include "data/module/dm_editor.h"

namespace tav {
namespace {

constexpr std::string_view kSqlModeloPaginaCompras =
    "SELECT * FROM DOCUMENTOS_RTF WHERE NUMERO = 0 AND CHAVE = '000000/00' AND TIPO = :TIPO";
constexpr std::string_view kSqlModeloPaginaSecretaria =
    "SELECT * FROM WQ_RTF WHERE COD_EMP_RTF = :EMPRESA AND TIPO_RTF = :TIPO AND ANO_RTF = '9999' AND "
    "NUMERO_RTF = 0";

// Style numbers of `story` (read against `from`) renumbered into `to`.
void AdotaEstilos(Story& story, const StyleSheet& from, StyleSheet& to) {
  for (Block& b : story.blocks) {
    if (Paragraph* p = b.as_paragraph()) {
      // Only style numbers that index into `from`'s tables are remapped. A negative or
      // out-of-range number is left as it is.
      if (p->style >= 0 && static_cast<size_t>(p->style) < from.para_styles.size())
        p->style = to.FindOrAddParaStyle(from.para_styles[p->style]);
      for (Run& r : p->runs) {
        if (r.style >= 0 && static_cast<size_t>(r.style) < from.text_styles.size())
          r.style = to.FindOrAddTextStyle(from.text_styles[r.style]);
      }
    } else if (Table* t = b.as_table()) {
      // Table cells hold stories of their own, so the remapping recurses into each cell.
      for (Row& row : t->rows)
        for (Cell& cell : row.cells) AdotaEstilos(cell.content, from, to);
    }
  }
}

// The template as a document: the view's edits taken into the bound
// document first, so that nothing the user typed is lost by the redraw.
Document LeModelo(MainForm& form) {
  const std::string texto = TextoModeloPagina(form);
  return DocumentFromStoredText(texto);
}

void Aplica(MainForm& form, void (*copia)(const Document&, Document&), std::string_view mensagem) {
  Document modelo;
  // If the query or the parse throws, the error box is shown and the function returns before the
  // editor is touched, so the document stays unchanged.
  try {
    modelo = LeModelo(form);
  } catch (const std::exception& e) {
    form.ui().Error(e.what());
    return;
  }
  BoundDocument& editor = form.bound();
  // The view's pending edits go into the bound document before the copy. The copied parts then
  // land on the text as the user sees it.
  form.window().FlushDocument();
  editor.cursor().Refresh();
  copia(modelo, editor.document());
  editor.cursor().Refresh();
  // The row goes into edit state so that the next save stores the change.
  form.EditaDocumento();
  editor.Changed();
  form.ui().ShowMessage({"Atenção", std::string(mensagem), MsgIcon::kInformation, MsgButtons::kOk, true});
}

}  // namespace

std::string TextoModeloPagina(MainForm& form) {
  TdmEditor& dm = form.dm();
  // The procurement template is read through qrAux, so the dataset of the open document stays on
  // its row.
  if (form.modo() == kModoCompras) {
    DirectQuery& q = dm.qrAux;
    q.SetSql(std::string(kSqlModeloPaginaCompras));
    q.SetParam("TIPO", ParaInteiro(form.estado.TipoAtual));
    q.Open();
    std::string rtf = q.Eof() ? std::string() : q.Field("RTF").AsString();
    q.Close();
    return rtf;
  }
  data::Dataset& modelo = dm.cdsRTF_Modelo;
  modelo.SetQuery(std::string(kSqlModeloPaginaSecretaria),
                  {{"EMPRESA", ParaInteiro(form.estado.EmpresaAtual)}, {"TIPO", ParaInteiro(form.estado.TipoAtual)}});
  dm.Abre(modelo);
  // A missing row and a null text both give an empty string. The actions then copy from an empty
  // template.
  if (modelo.IsEmpty()) return {};
  const fb::Value& v = modelo.Get("TEXTO_RTF");
  return v.is_null() ? std::string() : v.AsString();
}

void CopiaCabecalhoRodape(const Document& from, Document& to) {
  // Copies are taken so that `from` stays unchanged while their style numbers are rewritten
  // against `to`'s sheet.
  Story header = from.header;
  Story footer = from.footer;
  AdotaEstilos(header, from.styles, to.styles);
  AdotaEstilos(footer, from.styles, to.styles);
  to.header = std::move(header);
  to.footer = std::move(footer);
}

void CopiaMargens(const Document& from, Document& to) {
  to.page.paper_width_mm = from.page.paper_width_mm;
  to.page.paper_height_mm = from.page.paper_height_mm;
  to.page.margin_left_mm = from.page.margin_left_mm;
  to.page.margin_top_mm = from.page.margin_top_mm;
  to.page.margin_right_mm = from.page.margin_right_mm;
  to.page.margin_bottom_mm = from.page.margin_bottom_mm;
}

void actInsertCabecalhoExecute(MainForm& form) { Aplica(form, CopiaCabecalhoRodape, kMsgCabecalhoImportado); }

void actMargemModelExecute(MainForm& form) { Aplica(form, CopiaMargens, kMsgMargensAtualizadas); }

}  // namespace tav
