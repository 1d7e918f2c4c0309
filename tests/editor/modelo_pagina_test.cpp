// The template's header/footer and margins copied onto a document, and the
// PDF export's names.
#include <gtest/gtest.h>

#include "data/fb/statement.h"
#include "doc/edit.h"
#include "editor/demo_fixture.h"
#include "editor/exporta_pdf.h"
#include "editor/modelo_pagina.h"
#include "formats/rtf/rtf_writer.h"
#include "doc/placeholders.h"

namespace tav::test {
namespace {

Story Linhas(std::initializer_list<std::pair<const char*, int>> linhas) {
  Story s;
  for (const auto& [texto, estilo] : linhas) {
    Paragraph p;
    p.style = 1;
    p.runs.push_back(Run::Text(texto, estilo));
    s.blocks.push_back(Block(std::move(p)));
  }
  return s;
}

TEST(ModeloPagina, HeaderAndFooterKeepTheirFormattingAndTheBodyStays) {
  Document modelo;
  TextStyle negrito;
  negrito.bold = true;
  negrito.size_pt = 14;
  const int n = modelo.styles.FindOrAddTextStyle(negrito);
  modelo.header = Linhas({{"PREFEITURA MUNICIPAL", n}, {"Secretaria de Governo", 0}});
  modelo.footer = Linhas({{"Rua Central, 100", 0}});
  modelo.page.margin_left_mm = 40;

  Document doc;
  TextStyle italico;
  italico.italic = true;
  doc.styles.FindOrAddTextStyle(italico);  // takes the template's number of the bold style
  DocCursor(doc).InsertText("Corpo do documento", 0);
  doc.header = Linhas({{"Cabeçalho antigo", 0}});
  const Story corpo = doc.body;
  const PageSetup pagina = doc.page;

  CopiaCabecalhoRodape(modelo, doc);
  ASSERT_EQ(doc.header.blocks.size(), 2u);
  const Paragraph& l1 = doc.header.blocks[0].paragraph();
  EXPECT_EQ(l1.PlainText(), "PREFEITURA MUNICIPAL");
  EXPECT_EQ(doc.styles.text_styles.at(l1.runs[0].style), negrito);
  EXPECT_EQ(doc.styles.para_styles.at(l1.style), modelo.styles.para_styles[1]);
  EXPECT_EQ(doc.header.blocks[1].paragraph().PlainText(), "Secretaria de Governo");
  EXPECT_EQ(doc.footer.blocks.at(0).paragraph().PlainText(), "Rua Central, 100");
  EXPECT_EQ(doc.body, corpo);
  EXPECT_EQ(doc.page, pagina);

  // A type without a template: header and footer emptied.
  CopiaCabecalhoRodape(Document(), doc);
  EXPECT_TRUE(doc.header.empty());
  EXPECT_TRUE(doc.footer.empty());
}

TEST(ModeloPagina, MarginsTakePaperAndFourMarginsOnly) {
  Document modelo;
  modelo.page.SetPaper(PaperSize::kA5);
  modelo.page.margin_left_mm = modelo.page.margin_right_mm = 30;
  modelo.page.margin_top_mm = modelo.page.margin_bottom_mm = 30;
  modelo.page.header_mm = 5;
  modelo.page.footer_mm = 6;
  modelo.page.orientation = Orientation::kLandscape;

  Document doc;
  DocCursor(doc).InsertText("Corpo", 0);
  const Story corpo = doc.body;
  CopiaMargens(modelo, doc);
  EXPECT_EQ(doc.page.paper(), PaperSize::kA5);
  EXPECT_EQ(doc.page.margin_left_mm, 30);
  EXPECT_EQ(doc.page.margin_right_mm, 30);
  EXPECT_EQ(doc.page.margin_top_mm, 30);
  EXPECT_EQ(doc.page.margin_bottom_mm, 30);
  const PageSetup padrao;
  EXPECT_EQ(doc.page.header_mm, padrao.header_mm);
  EXPECT_EQ(doc.page.footer_mm, padrao.footer_mm);
  EXPECT_EQ(doc.page.orientation, Orientation::kPortrait);
  EXPECT_EQ(doc.body, corpo);
}

TEST(ExportaPdf, ProposedNameAndExtension) {
  EXPECT_EQ(NomePdfProposto("ZLQ", "LEI", "12", "2018"), "LEI-12-2018");
  EXPECT_EQ(NomePdfProposto("KORV", "ATA", "3", "2026"), "");
  EXPECT_EQ(ComExtensaoPdf("/tmp/lei"), std::filesystem::path("/tmp/lei.pdf"));
  EXPECT_EQ(ComExtensaoPdf("/tmp/lei.PDF"), std::filesystem::path("/tmp/lei.PDF"));
}

// The secretariat document 12/2026 of type 1 open for editing, its type's
// template holding `modelo`.
void AbreComModelo(DemoEditor& d, const Document& modelo) {
  fb::Connection& c = d.dm->Conexao();
  if (!c.InTransaction()) c.StartTransaction();
  fb::Statement up(c,
                   "UPDATE WQ_RTF SET TEXTO_RTF = :T WHERE COD_EMP_RTF = 1 AND TIPO_RTF = 1 AND ANO_RTF = '9999' "
                   "AND NUMERO_RTF = 0");
  up.SetParam("T", WriteRtf(modelo));
  ASSERT_EQ(up.Execute(), 1);
  c.Commit();
  DocumentoAtual& e = d.form->estado;
  e.EmpresaAtual = "1";
  e.TipoAtual = "1";
  e.ExercicioAtual = "2026";
  e.NumeroAtual = "12";
  d.form->bound().Bind(&d.dm->cdsRTF, "TEXTO_RTF");
  d.form->AbreDocumento("1");
}

TEST(ModeloPaginaBanco, ActionsTakeTheTypesTemplateAndLeaveTheDocumentToSave) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "12"));
  Document modelo;
  modelo.header = Linhas({{"PREFEITURA MUNICIPAL", 0}, {"Gabinete do Prefeito", 0}});
  modelo.page.SetPaper(PaperSize::kA5);
  modelo.page.margin_left_mm = modelo.page.margin_right_mm = 30;
  modelo.page.margin_top_mm = modelo.page.margin_bottom_mm = 30;
  AbreComModelo(d, modelo);
  ASSERT_EQ(d.dm->cdsRTF.RecordCount(), 1);
  const Story corpo = d.form->bound().document().body;

  actInsertCabecalhoExecute(*d.form);
  const Document& doc = d.form->bound().document();
  ASSERT_EQ(doc.header.blocks.size(), 2u);
  EXPECT_EQ(doc.header.blocks[1].paragraph().PlainText(), "Gabinete do Prefeito");
  EXPECT_EQ(doc.body, corpo);
  ASSERT_EQ(d.ui.messages.size(), 1u);
  EXPECT_EQ(d.ui.messages[0].text, kMsgCabecalhoImportado);
  EXPECT_EQ(d.ui.messages[0].icon, MsgIcon::kInformation);
  EXPECT_EQ(d.dm->cdsRTF.State(), data::DatasetState::kEdit);

  actMargemModelExecute(*d.form);
  EXPECT_EQ(doc.page.paper(), PaperSize::kA5);
  EXPECT_EQ(doc.page.margin_top_mm, 30);
  EXPECT_EQ(d.ui.messages.back().text, kMsgMargensAtualizadas);

  // Saved: the row holds the header and the page.
  ASSERT_TRUE(d.form->rvActionSave1Execute());
  const std::string rtf = d.Texto(
      "SELECT TEXTO_RTF FROM WQ_RTF WHERE COD_EMP_RTF = 1 AND TIPO_RTF = 1 AND ANO_RTF = '2026' AND NUMERO_RTF = 12");
  EXPECT_NE(rtf.find("Gabinete do Prefeito"), std::string::npos);
  EXPECT_NE(rtf.find("\\paperw839"), std::string::npos) << rtf.substr(0, 400);
}

TEST(ModeloPaginaBanco, TypeWithoutTemplateEmptiesTheHeader) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "12"));
  AbreComModelo(d, Document());
  d.form->estado.TipoAtual = "77";
  d.form->bound().document().header = Linhas({{"Cabeçalho antigo", 0}});
  actInsertCabecalhoExecute(*d.form);
  EXPECT_TRUE(d.form->bound().document().header.empty());
  EXPECT_EQ(d.ui.texts().back(), kMsgCabecalhoImportado);
}

}  // namespace
}  // namespace tav::test
