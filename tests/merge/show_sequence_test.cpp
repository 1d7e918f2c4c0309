// The show-time sequence on the embedded demo database with a recording
// window and Ui: the secretariat merge, the batch and HTML jobs and the
// view-only start.
#include <gtest/gtest.h>

#include "editor/bound_document.h"
#include "editor/close_sequence.h"
#include "editor/demo_fixture.h"
#include "formats/text/text_writer.h"
#include "merge/show_sequence.h"
#include "merge/versao.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

// Same substring test as the management tests: an empty `parte` is always found.
bool Tem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// One line per recorded call; the trailing "\n" lets a test pin a call's full argument.
std::string Calls(const RecordingEditorWindow& w) {
  std::string s;
  for (const std::string& c : w.calls) s += c + "\n";
  return s;
}

TEST(ShowSequence, ZlqMergesADocumentWrittenInBracketForm) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  ShowSequence show(*d.form);
  show.FormShow();
  const std::string calls = Calls(d.window);
  EXPECT_TRUE(Tem(calls, "SetStatusPanel:5:Exercício: 2026\n"));
  EXPECT_TRUE(Tem(calls, "SetStatusPanel:7:Versão: " + VersaoExe() + " ("));
  // The caption is built from number 13, year 2026 and the document's type name.
  EXPECT_TRUE(Tem(calls, "SetCaption:[ 13/2026  (LEI ORDINÁRIA) ] - Editor Tarvenel Software\n"));
  EXPECT_TRUE(Tem(calls, "SetPanelVisible:menu:0\n"));
  EXPECT_TRUE(Tem(calls, "SetPanelVisible:inserir:0\n"));
  EXPECT_TRUE(Tem(calls, "SetPanelVisible:dados:0\n"));
  // Panel 5 shows the year and panel 7 the version; the page number is read as "2".
  EXPECT_EQ(d.form->estado.NumeroPagina, "2");

  // The merge is in the editor; the row changes when the user saves.
  EXPECT_TRUE(Tem(d.TextoDocumento(1, "2026", 13), "[[PREFEITO]]"));
  ASSERT_TRUE(d.form->rvActionSave1Execute());
  const std::string t = d.TextoDocumento(1, "2026", 13);
  EXPECT_TRUE(Tem(t, "LEI Nº 00013, DE 14 de abril de 2026")) << t;
  EXPECT_TRUE(Tem(t, "\nRogério Almeida Nunes\n")) << "the document's own mayor";
  EXPECT_TRUE(Tem(t, "Palácio Legislativo Vereador Olavo Rezende, 14 de abril de 2026."));
  EXPECT_TRUE(Tem(t, "Lei nº 13/2026 - autoria:\nVEREADOR: Carla Regina Prado\nVEREADOR: Daniel Pereira Santos\n"
                     "COMISSAO: "))
      << t;
  // Neither the brace nor the bracket placeholder form survives.
  EXPECT_FALSE(Tem(t, "{{")) << t;
  EXPECT_FALSE(Tem(t, "[[")) << t;
  EXPECT_TRUE(d.ui.messages.empty());
}

TEST(ShowSequence, ZlqGivesInserirTextoItsTemplateAndSavesItBeforeTheMerge) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "12"));
  ShowSequence show(*d.form);
  show.FormShow();
  // Saved with the template's placeholders, before the merge ran.
  const std::string salvo = d.TextoDocumento(1, "2026", 12);
  // Document 12's row holds the template's brace placeholders, which were saved before the merge.
  // The later save fills the mayor from the entity, because this document names none.
  EXPECT_TRUE(Tem(salvo, "{{PREFEITO}}")) << salvo;
  ASSERT_TRUE(d.form->rvActionSave1Execute());
  const std::string t = d.TextoDocumento(1, "2026", 12);
  EXPECT_TRUE(Tem(t, "\nHelena Duarte Campos\n")) << "the entity's mayor when the document has none";
  EXPECT_TRUE(Tem(t, "Estado de Minas Gerais")) << t;
  EXPECT_TRUE(Tem(t, "VEREADOR: Ana Lúcia Ferreira\nMESA DIRETORA: MESA DIRETORA\n")) << t;
  EXPECT_TRUE(Tem(t, "Dispõe sobre a denominação de logradouro público")) << t;
  EXPECT_TRUE(Tem(t, "Registrada no Livro 05, folha(s) 112 a 113.")) << t;
}

TEST(ShowSequence, ZlqFillsTheContactBlock) {
  DemoEditor d(SessaoDemo("ZLQ", "4", "4"));
  ShowSequence show(*d.form);
  show.FormShow();
  ASSERT_TRUE(d.form->rvActionSave1Execute());
  const std::string t = d.TextoDocumento(4, "2026", 4);
  EXPECT_TRUE(Tem(t, "Gazeta de Vila Serena Ltda")) << t;
  EXPECT_TRUE(Tem(t, "Ilustríssimos Senhores")) << t;
  EXPECT_TRUE(Tem(t, "37900-000")) << t;
  // Every placeholder starting with CONTATO is filled from the contact record.
  EXPECT_FALSE(Tem(t, "{{CONTATO")) << t;
}

TEST(ShowSequence, AContactCodeWithoutContactRemovesTheContactPlaceholders) {
  DemoEditor d(SessaoDemo("ZLQ", "4", "4"));
  // Code '999' has no contact: the contact placeholders are removed and no contact text is
  // written.
  d.dm->Conexao().ExecuteImmediate("UPDATE WQ_DOC SET CODIGO_CONTATO_DOC = '999' WHERE INDICE_DOC = 9");
  ShowSequence show(*d.form);
  show.FormShow();
  ASSERT_TRUE(d.form->rvActionSave1Execute());
  const std::string t = d.TextoDocumento(4, "2026", 4);
  EXPECT_FALSE(Tem(t, "{{CONTATO")) << t;
  EXPECT_FALSE(Tem(t, "Gazeta")) << t;
}

TEST(ShowSequence, ATakeOverFileIsMergedAndRemoved) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  const fs::path rvf = d.demo.arquivos() / "2026" / "LEI13.rvf";
  fs::create_directories(rvf.parent_path());
  // In RTF, "\{" is a literal brace, so the file holds {{PREFEITO}} and the bracket [[NUMERO(SEM
  // ZEROS)]].
  WriteFile(rvf, "{\\rtf1\\ansi Texto tomado: \\{\\{PREFEITO\\}\\} e [[NUMERO(SEM ZEROS)]]\\par}");
  ShowSequence show(*d.form);
  show.FormShow();
  // The take-over file replaces the stored text, is merged, and is deleted during FormShow. After
  // the save the row is exactly the merged file: "13" without zeros.
  EXPECT_FALSE(fs::exists(rvf));
  ASSERT_TRUE(d.form->rvActionSave1Execute());
  EXPECT_EQ(d.TextoDocumento(1, "2026", 13), "Texto tomado: Rogério Almeida Nunes e 13");
}

TEST(ShowSequence, ZlqWithNumberZeroMergesNothingAndShowsTheLists) {
  DemoEditor d(SessaoDemo("ZLQ", "1", ""));
  ShowSequence show(*d.form);
  show.FormShow();
  // An empty number becomes "0": nothing is merged and the menu panel is left untouched.
  EXPECT_EQ(d.form->estado.NumeroAtual, "0");
  const std::string calls = Calls(d.window);
  EXPECT_FALSE(Tem(calls, "SetPanelVisible:menu"));
  EXPECT_TRUE(Tem(calls, "SetPanelVisible:inserir:1\n"));
  EXPECT_TRUE(Tem(calls, "SetPanelVisible:dados:1\n"));
  // 52 fields, the same count as CatalogoSecretaria. The tree has four groups headed ">>", the
  // contact group with 25 entries.
  EXPECT_EQ(d.window.field_list.size(), 52u);
  ASSERT_EQ(d.window.data_tree.size(), 4u);
  EXPECT_EQ(d.window.data_tree[0].first, ">>ENTIDADE");
  EXPECT_EQ(d.window.data_tree[0].second[0], "PREFEITO");
  EXPECT_EQ(d.window.data_tree[3].first, ">>CONTATO");
  EXPECT_EQ(d.window.data_tree[3].second.size(), 25u);
  EXPECT_TRUE(Tem(calls, "SetDictionaryChecked:1\n"));
}

TEST(ShowSequence, TheTemplateConfigurationTypeShowsTheTreeOnly) {
  DemoEditor d(SessaoDemo("ZLQ", "xxx", ""));
  ShowSequence show(*d.form);
  show.FormShow();
  const std::string calls = Calls(d.window);
  EXPECT_TRUE(Tem(calls, "SetCaption:Editor Tarvenel Software\n"));
  // Type "xxx" gets the bare caption. The tree is shown before the field list is hidden, in that
  // order, and cdsRTF is not opened.
  EXPECT_TRUE(Tem(calls, "SetPanelVisible:dados:1\nSetPanelVisible:inserir:0\n")) << calls;
  EXPECT_FALSE(d.dm->cdsRTF.Active());
}

TEST(FieldCatalogue, BudgetCatalogueAndTree) {
  EXPECT_EQ(CatalogoOrcamento().size(), 28u);
  EXPECT_EQ(CatalogoSecretaria().size(), 52u);
  const DataTree tree = MontaArvoreDados(CatalogoOrcamento());
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(tree[1].first, ">>TOTALIZADORES");
  EXPECT_EQ(tree[2].second.back(), "LISTA_DE_DESPESAS_FONTE");
  // Lines before any heading become top-level nodes; blank ones add nothing.
  const DataTree solto = MontaArvoreDados({"", "{{A}}", "{{ }}", "===G===", "{{B C}}"});
  ASSERT_EQ(solto.size(), 2u);
  EXPECT_EQ(solto[0].first, "A");
  EXPECT_EQ(solto[1].first, ">>G");
  EXPECT_EQ(solto[1].second, std::vector<std::string>{"B C"});
}

TEST(FieldCatalogue, InsertingFromTheListAndTheTree) {
  DemoEditor d(SessaoDemo("ZLQ", "1", ""));
  ShowSequence show(*d.form);
  show.FormShow();
  Document& doc = d.form->bound().document();
  // Starts from an empty document so the rendered text holds only what the steps insert.
  doc = Document();
  d.form->bound().cursor().MoveToStart();
  d.form->bound().cursor().InsertText("Antes [[VICE PREFEITO]] ");
  // A heading line, an empty line and a group node insert nothing. The default rendering ends the
  // paragraph with CRLF.
  show.BitCopiarClick("===ENTIDADE===========================================");
  show.BitCopiarClick("");
  show.TreeView1DblClick(">>ENTIDADE");
  EXPECT_EQ(RenderText(doc), "Antes [[VICE PREFEITO]] \r\n");
  // Inserting a field also rewrites the earlier [[VICE PREFEITO]] into brace form.
  show.BitCopiarClick("{{PACO}}");
  EXPECT_EQ(RenderText(doc), "Antes {{VICE PREFEITO}} {{PACO}}\r\n") << "the earlier bracket form too";
  show.TreeView1DblClick("PREFEITO");
  EXPECT_TRUE(Tem(RenderText(doc), "{{PREFEITO}}"));
}

TEST(HtmlJob, TheTitleIsEscaped) {
  DemoEditor d(SessaoDemo("ZLQ_HTML", "1", ""));
  d.dm->Conexao().ExecuteImmediate("UPDATE WQ_PARAMETROS SET TITULO = 'LEI <b>&</b>' WHERE CODIGO = 1");
  ShowSequence show(*d.form);
  show.FormShow();
  d.window.Run();
  const std::string html = ReadFile(d.demo.html() / "2026" / "html" / "LEI13.html");
  // <, > and & in TITULO become &lt;, &gt; and &amp; inside <title>.
  EXPECT_TRUE(Tem(html, "<title>LEI &lt;b&gt;&amp;&lt;/b&gt;</title>")) << html.substr(0, 400);
}

TEST(ShowSequence, ABadDocumentNumberStopsTheSequence) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "12a"));
  ShowSequence show(*d.form);
  // "12a" is not a number: FormShow throws before any data tree is built.
  EXPECT_THROW(show.FormShow(), std::exception);
  EXPECT_TRUE(d.window.data_tree.empty());
}

TEST(BatchJob, ProcessesTheBatchInNumberOrderAndSavesEachDocument) {
  HostSession s = SessaoDemo("ZLQ_LOTE", "2", "");
  s.SessaoLote = "1";
  DemoEditor d(s);
  ShowSequence show(*d.form);
  show.FormShow();
  // The batch cover is shown with progress bars before the timer work starts.
  EXPECT_TRUE(d.window.covers.back().visible);
  EXPECT_TRUE(d.window.covers.back().bars);
  d.window.Run();

  std::vector<std::string> docs;
  // One cover state is recorded per update, so consecutive repeats of a document are collapsed.
  // The result is the batch order 3, 5, 7.
  for (const CoverState& c : d.window.covers)
    if (!c.documento.empty() && (docs.empty() || docs.back() != c.documento)) docs.push_back(c.documento);
  EXPECT_EQ(docs, (std::vector<std::string>{"Tipo: 2   - Número: 3", "Tipo: 2   - Número: 5",
                                            "Tipo: 2   - Número: 7"}));
  // Three documents, three done; the cover last shows document 7's contact, and one success
  // message ends with code 0.
  EXPECT_EQ(d.window.covers.back().total, 3);
  EXPECT_EQ(d.window.covers.back().done, 3);
  EXPECT_EQ(d.window.covers.back().contato, "Antônio Carlos Mendes") << "the contact of document 7";
  ASSERT_EQ(d.ui.messages.size(), 1u);
  EXPECT_EQ(d.ui.messages[0].text, "Documentos Gerados Com Sucesso!");
  EXPECT_TRUE(Tem(Calls(d.window), "EndProgram:0"));

  const std::string t3 = d.TextoDocumento(2, "2026", 3);
  EXPECT_TRUE(Tem(t3, "DECRETO LEGISLATIVO Nº 00003/2026")) << t3;
  EXPECT_TRUE(Tem(t3, "Aprova as contas do Executivo Municipal")) << t3;
  EXPECT_TRUE(Tem(t3, "\nMárcio Antônio Vieira\n")) << t3;
  EXPECT_TRUE(Tem(d.TextoDocumento(2, "2026", 5), "Nº 00005/2026"));
  EXPECT_TRUE(Tem(d.TextoDocumento(2, "2026", 7), "Concede o título de Cidadão Honorário"));
  for (int n : {3, 5, 7}) EXPECT_FALSE(Tem(d.TextoDocumento(2, "2026", n), "{{")) << n;
}

TEST(BatchJob, LeavesNumeroSemZerosAndAnEmptyBatchEndsAtOnce) {
  {
    HostSession s = SessaoDemo("ZLQ_LOTE", "2", "");
    s.SessaoLote = "1";
    DemoEditor d(s);
    d.dm->Conexao().ExecuteImmediate(
        "UPDATE WQ_RTF SET TEXTO_RTF = '{\\rtf1 N \\{\\{NUMERO(SEM ZEROS)\\}\\} \\{\\{NUMERO\\}\\}\\par}' WHERE TIPO_RTF = 2 AND "
        "NUMERO_RTF = 5");
    ShowSequence show(*d.form);
    show.FormShow();
    d.window.Run();
    // In a batch, NUMERO(SEM ZEROS) in brace form is left as it is, while NUMERO is filled
    // zero-padded: "00005".
    EXPECT_EQ(d.TextoDocumento(2, "2026", 5), "N {{NUMERO(SEM ZEROS)}} 00005");
  }
  {
    HostSession s = SessaoDemo("ZLQ_LOTE", "2", "");
    // Batch 77 holds no documents: the cover total is 0 and only the success message appears.
    s.SessaoLote = "77";
    DemoEditor d(s);
    ShowSequence show(*d.form);
    show.FormShow();
    d.window.Run();
    EXPECT_EQ(d.ui.texts(), std::vector<std::string>{"Documentos Gerados Com Sucesso!"});
    EXPECT_EQ(d.window.covers.back().total, 0);
  }
}

TEST(BatchJob, MergesThePlaceholdersOfFootnotesAndEndnotes) {
  HostSession s = SessaoDemo("ZLQ_LOTE", "2", "");
  s.SessaoLote = "1";
  DemoEditor d(s);
  d.dm->Conexao().ExecuteImmediate(
      "UPDATE WQ_RTF SET TEXTO_RTF = '{\\rtf1 Decreto{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} "
      "conforme Decreto {\\b \\{\\{NUMERO\\}\\}}.} em vigor{\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain"
      "{\\super\\chftn} Lei [[NUMERO]] de [[EXERCICIO]].}\\par}' WHERE TIPO_RTF = 2 AND NUMERO_RTF = 5");
  ShowSequence show(*d.form);
  show.FormShow();
  d.window.Run();
  const std::string t = d.TextoDocumento(2, "2026", 5);
  // Plain text marks the footnote "[1]" and the endnote "[i]".
  EXPECT_TRUE(Tem(t, "[1]  conforme Decreto 00005.")) << t;
  EXPECT_TRUE(Tem(t, "[i]  Lei 00005 de 2026.")) << t;
  EXPECT_FALSE(Tem(t, "{{")) << t;
  EXPECT_FALSE(Tem(t, "[[")) << t;
  // The value keeps the placeholder's bold.
  const Document doc = DocumentFromStoredText(
      d.Texto("SELECT TEXTO_RTF FROM WQ_RTF WHERE TIPO_RTF = 2 AND ANO_RTF = '2026' AND NUMERO_RTF = 5"));
  // The stored row is parsed back to check formatting: the "00005" run in the first note must keep
  // the bold style of its placeholder.
  const std::vector<const tav::Run*> notes = NotesInOrder(doc.body);
  ASSERT_EQ(notes.size(), 2u);
  bool bold_value = false;
  for (const tav::Run& r : notes[0]->note->content.blocks.at(0).paragraph().runs) {
    if (r.text == "00005") bold_value = doc.styles.text_styles.at(r.style).bold;
  }
  EXPECT_TRUE(bold_value) << t;
}

TEST(HtmlJob, ExportsEachDocumentOfTheTypeAndYear) {
  DemoEditor d(SessaoDemo("ZLQ_HTML", "1", ""));
  const fs::path h = d.demo.html() / "2026" / "html";
  fs::create_directories(h);
  // A non-HTML file in the output folder; afterwards only the two exported documents are listed
  // there.
  WriteFile(h / "1.jpg", "x");
  const std::string antes = d.Texto("SELECT TEXTO_RTF FROM WQ_RTF WHERE TIPO_RTF = 1 AND NUMERO_RTF = 13");
  ShowSequence show(*d.form);
  show.FormShow();
  d.window.Run();
  std::vector<std::string> nomes;
  for (const auto& f : fs::directory_iterator(h)) nomes.push_back(f.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{"LEI12.html", "LEI13.html"}));
  // Exported as stored, without merging; the last cover shows the exported path in 8-point type,
  // and the stored row is unchanged.
  EXPECT_TRUE(Tem(ReadFile(h / "LEI13.html"), "[[PREFEITO]]")) << "exported as stored";
  EXPECT_TRUE(Tem(ReadFile(h / "LEI13.html"), "<title>LEI ORDIN"));
  EXPECT_EQ(d.window.covers.back().contato, (h / "LEI13.html").string());
  EXPECT_EQ(d.window.covers.back().contato_font_size, 8);
  EXPECT_EQ(d.ui.texts(), std::vector<std::string>{"Documentos Gerados Com Sucesso!"});
  EXPECT_EQ(d.Texto("SELECT TEXTO_RTF FROM WQ_RTF WHERE TIPO_RTF = 1 AND NUMERO_RTF = 13"), antes);
}

TEST(ViewOnly, HighlightsTheWordsShowsThePreviewAndWritesNothing) {
  HostSession s = SessaoDemo("ZLQ_VER", "1", "13");
  // The two search words, separated by a double blank, are highlighted in the preview.
  s.SessaoTexto = "semana  água";
  DemoEditor d(s);
  d.dm->VISUALIZAR_DOC = true;
  const std::string antes = d.Texto("SELECT TEXTO_RTF FROM WQ_RTF WHERE TIPO_RTF = 1 AND NUMERO_RTF = 13");
  int verdes = 0;
  // Counts text styles with a green background and white text in the previewed document.
  d.window.on_preview = [&](const Document& doc) {
    for (const TextStyle& st : doc.styles.text_styles)
      if (st.background && *st.background == Color{0, 128, 0} && st.color == Color::White()) ++verdes;
  };
  ShowSequence show(*d.form);
  show.FormShow();
  EXPECT_EQ(d.window.previews, 1);
  EXPECT_GT(verdes, 0);
  EXPECT_EQ(d.window.covers.back().caption, "Visualizando Documento...");
  EXPECT_TRUE(Tem(Calls(d.window), "EndProgram:0"));
  // Viewing writes nothing: the stored row is unchanged and the arquivos folder stays empty.
  EXPECT_EQ(d.Texto("SELECT TEXTO_RTF FROM WQ_RTF WHERE TIPO_RTF = 1 AND NUMERO_RTF = 13"), antes);
  EXPECT_TRUE(fs::is_empty(d.demo.arquivos()));
}

TEST(ShowSequence, ClosingTheMergedDocumentPublishesIt) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  ShowSequence show(*d.form);
  show.FormShow();
  // Answers Yes to the save prompt on close.
  d.ui.answers = {MsgAnswer::kYes};
  EXPECT_TRUE(FormClose(*d.form, true));
  // Closing publishes the document: LEI_DOC gets plain CRLF text with the mayor in upper case,
  // LEI13.html is written, and the row holds the merge.
  const std::string lei = d.Texto("SELECT LEI_DOC FROM WQ_DOC WHERE INDICE_DOC = 2");
  EXPECT_TRUE(Tem(lei, "\r\nROGERIO ALMEIDA NUNES\r\n")) << lei;
  EXPECT_TRUE(fs::exists(d.demo.arquivos() / "2026" / "html" / "LEI13.html"));
  EXPECT_TRUE(Tem(d.TextoDocumento(1, "2026", 13), "Rogério Almeida Nunes"));
}

}  // namespace
}  // namespace tav::test
