// Document storage, the save action, publication and the close sequence
// against the embedded demo database.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fstream>

#include "editor/close_sequence.h"
#include "editor/demo_fixture.h"
#include "editor/file_names.h"
#include "editor/publicacao.h"
#include "data/ini_file.h"
#include "formats/text/text_writer.h"
#include "doc/placeholders.h"
#include "support/file_faults.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

// Opens document `numero` of type `tipo` (2026) bound to the editor.
void Abre(DemoEditor& d, const std::string& tipo, const std::string& numero) {
  // The four keys are set before AbreDocumento runs, because they choose the row it loads. The
  // view is bound to the TEXTO_RTF field of cdsRTF beforehand, so the row that is opened is what
  // the window shows, which the first test checks with window.shown.
  d.form->estado.EmpresaAtual = "1";
  d.form->estado.TipoAtual = tipo;
  d.form->estado.ExercicioAtual = "2026";
  d.form->estado.NumeroAtual = numero;
  d.form->bound().Bind(&d.dm->cdsRTF, "TEXTO_RTF");
  d.form->AbreDocumento(tipo);
}

TEST(Storage, AbreDocumentoReadsTheTypeAndShowsTheRow) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  Abre(d, "1", "13");
  EXPECT_EQ(d.form->estado.SiglaDocumento, "LEI");
  EXPECT_EQ(d.form->estado.TituloDocumento, "LEI ORDINÁRIA");
  EXPECT_EQ(d.form->estado.ModeloDocumento, "LEI.rtf");
  // The folder keeps its trailing slash, so file names can be appended to it directly.
  EXPECT_EQ(d.form->estado.PastaArquivos, d.demo.path().string() + "/arquivos/");
  ASSERT_EQ(d.dm->cdsRTF.RecordCount(), 1);
  EXPECT_EQ(d.window.shown, &d.form->bound().document());
  // After opening, the text still holds the [[PREFEITO]] placeholder; later tests replace it by
  // hand to make an edit.
  EXPECT_NE(RenderText(d.form->bound().document()).find("[[PREFEITO]]"), std::string::npos);
}

// Type 9 has no parameter row in the demo: the dataset stays inactive and the abbreviation empty,
// so there is no document for later steps to work on.
TEST(Storage, NoParameterRowOpensNothing) {
  DemoEditor d(SessaoDemo("ZLQ", "9", "1"));
  Abre(d, "9", "1");
  EXPECT_FALSE(d.dm->cdsRTF.Active());
  EXPECT_EQ(d.form->estado.SiglaDocumento, "");
}

TEST(Storage, AplicaModeloOnlyWhileEditing) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "12"));
  Abre(d, "1", "12");
  // In browse state the template is not applied: the row keeps its text, "INSERIR TEXTO".
  d.form->AplicaModelo("1");
  EXPECT_EQ(d.dm->cdsRTF.Get("TEXTO_RTF").AsString(), "INSERIR TEXTO");

  // Once editing, the template's RTF replaces the row and the view shows {{PREFEITO}}, yet the
  // saved row is expected to hold "Prefeito Municipal".
  d.form->EditaDocumento();
  d.form->AplicaModelo("1");
  EXPECT_NE(d.dm->cdsRTF.Get("TEXTO_RTF").AsString().find("{\\rtf1"), std::string::npos);
  EXPECT_NE(RenderText(d.form->bound().document()).find("{{PREFEITO}}"), std::string::npos);
  ASSERT_TRUE(d.form->rvActionSave1Execute());
  EXPECT_NE(d.TextoDocumento(1, "2026", 12).find("Prefeito Municipal"), std::string::npos);
}

TEST(Storage, SaveWritesEditsOnceAndStaysInEditState) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  Abre(d, "1", "13");
  d.form->EditaDocumento();
  ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "[[PREFEITO]]", "Fulano de Tal"));
  ASSERT_TRUE(d.form->rvActionSave1Execute());
  // Saving writes the edit to the database and leaves cdsRTF in kEdit, so typing can go on without
  // entering edit mode again.
  EXPECT_EQ(d.dm->cdsRTF.State(), data::DatasetState::kEdit);
  EXPECT_NE(d.TextoDocumento(1, "2026", 13).find("Fulano de Tal"), std::string::npos);

  // Nothing changed since: nothing to apply, still editing.
  ASSERT_TRUE(d.form->rvActionSave1Execute());
  // A second save with nothing changed has no pending change to apply and still succeeds.
  EXPECT_EQ(d.dm->cdsRTF.ChangeCount(), 0);
  EXPECT_EQ(d.dm->cdsRTF.State(), data::DatasetState::kEdit);
}

TEST(Storage, FailedSaveKeepsTheTextAndTheCloseKeepsACopy) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  TempDir dados;
  // Recovery copies go under XDG_DATA_HOME, so pointing it at a temporary folder lets the test
  // list the copies and keeps them out of the user's own data folder.
  setenv("XDG_DATA_HOME", dados.path().c_str(), 1);
  Abre(d, "1", "13");
  // The trigger raises E_BLOQUEIO on every update of WQ_RTF, so each save of this row fails inside
  // the database.
  d.dm->Conexao().ExecuteImmediate("CREATE EXCEPTION E_BLOQUEIO 'documento bloqueado'");
  d.dm->Conexao().ExecuteImmediate(
      "CREATE TRIGGER T_BLOQUEIO FOR WQ_RTF BEFORE UPDATE AS BEGIN EXCEPTION E_BLOQUEIO; END");
  d.form->EditaDocumento();
  ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "[[PREFEITO]]", "Texto que não pode sumir"));

  EXPECT_FALSE(d.form->rvActionSave1Execute());
  // After the failure the edit is kept as a pending update in cdsRTF, and the dataset still holds
  // the typed text even though the database row does not.
  EXPECT_TRUE(d.dm->cdsRTF.UpdatesPending());
  EXPECT_NE(TextoPlano(d.dm->cdsRTF.Get("TEXTO_RTF").AsString()).find("Texto que não pode sumir"), std::string::npos);
  EXPECT_EQ(d.TextoDocumento(1, "2026", 13).find("Texto que não pode sumir"), std::string::npos);

  d.ui.messages.clear();
  d.ui.answers = {MsgAnswer::kYes};
  EXPECT_TRUE(FormClose(*d.form, true));
  // At least two boxes are expected: the question, then, after the database's own error, the
  // notice that names the recovery copy.
  ASSERT_GE(d.ui.messages.size(), 2u);
  EXPECT_EQ(d.ui.messages[0].text, "Deseja Salvar Documento Aberto?");
  // After the database's own box, the one that says where the copy is.
  const std::string aviso = d.ui.messages.back().text;
  EXPECT_NE(aviso.find("Uma cópia foi guardada em"), std::string::npos);
  std::vector<fs::path> copias;
  for (const auto& f : fs::directory_iterator(dados.path() / "Tavernel" / "recuperacao")) copias.push_back(f.path());
  // The close must leave exactly one copy in Tavernel/recuperacao, and the notice must give its
  // full path.
  ASSERT_EQ(copias.size(), 1u);
  EXPECT_NE(aviso.find(copias[0].string()), std::string::npos);
  EXPECT_NE(TextoPlano(ReadFile(copias[0])).find("Texto que não pode sumir"), std::string::npos);

  // Opened again once the database takes it: the copy is offered, saved,
  // and gone.
  d.form.reset();
  d.dm.reset();
  DemoEditor outra(SessaoDemo("ZLQ", "1", "13"));
  // The second demo gets the first one's database, blocking trigger included, and dropping the
  // trigger then lets the recovered text be saved.
  fs::copy_file(d.demo.path() / "SIS.FDB", outra.demo.path() / "SIS.FDB", fs::copy_options::overwrite_existing);
  outra.dm->Conexao().ExecuteImmediate("DROP TRIGGER T_BLOQUEIO");
  Abre(outra, "1", "13");
  outra.ui.answers = {MsgAnswer::kYes};
  ASSERT_TRUE(OfereceCopiaRecuperacao(*outra.form));
  // The offer names the same file that the failed close wrote.
  EXPECT_NE(outra.ui.messages[0].text.find(copias[0].string()), std::string::npos);
  ASSERT_TRUE(outra.form->rvActionSave1Execute());
  EXPECT_NE(outra.TextoDocumento(1, "2026", 13).find("Texto que não pode sumir"), std::string::npos);
  // Once the recovered text is saved, no recovery copy is left for the document.
  EXPECT_TRUE(CopiasRecuperacao(*outra.form).empty());
  unsetenv("XDG_DATA_HOME");
}

unsigned Modo(const fs::path& p) {
  struct stat st {};
  // On a failed stat the test fails with the path, and the mode returned is 0 from the zeroed
  // struct.
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  // The mask 07777 keeps the setuid, setgid and sticky bits as well as the permissions, so any of
  // those bits set would also fail the comparisons below.
  return st.st_mode & 07777;
}

TEST(Storage, RecoveryCopiesAreTheUsersAloneAndAFailingDiskLeavesNone) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  TempDir dados;
  setenv("XDG_DATA_HOME", dados.path().c_str(), 1);
  Abre(d, "1", "13");
  const fs::path pasta = dados.path() / "Tavernel" / "recuperacao";
  // With umask 022 a file is created 0644 and a folder 0755 by default, so 0600 and 0700 show that
  // the code sets these modes itself.
  const mode_t umask_antes = ::umask(022);
  // Made anew, and left open by an earlier version: both end up private.
  for (bool existente : {false, true}) {
    SCOPED_TRACE(existente ? "existing folder" : "new folder");
    fs::remove_all(pasta);
    if (existente) {
      fs::create_directories(pasta);
      // The existing case starts from a folder open to others (0755), which must be narrowed to
      // 0700.
      fs::permissions(pasta, fs::perms(0755));
    }
    const Result<fs::path> copia = GravaCopiaRecuperacao(*d.form);
    ASSERT_TRUE(copia.ok()) << copia.message();
    EXPECT_EQ(Modo(copia.value()), 0600u);
    EXPECT_EQ(Modo(pasta), 0700u);
  }
  ::umask(umask_antes);
  // The check is on the Result's status, and this lambda catches nothing, so GravaCopiaRecuperacao
  // must report a failing disk through its status; an exception would leave the test.
  ExpectFaultsLeaveFolderAsItWas(pasta, [&] { return GravaCopiaRecuperacao(*d.form).status(); }, {pasta.string()});
  unsetenv("XDG_DATA_HOME");
}

TEST(CloseSequence, APublicationOnAFailingDiskKeepsTheEarlierCopy) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  Abre(d, "1", "13");
  // AbreDados loads the data of type 1, number 13 for 2026, which the close needs in order to
  // publish.
  ASSERT_TRUE(d.dm->AbreDados({1, 1, "2026", 13}));
  const fs::path h = d.demo.arquivos() / "2026" / "html";
  fs::create_directories(h);
  WriteFile(h / "LEI13.html", "earlier good copy");
  ExpectFaultsLeaveFolderAsItWas(
      h,
      [&]() -> Status {
        try {
          PublicaDocumento(*d.form);
          return Status::Ok();
        } catch (const std::exception& e) {
          return Status::Error(e.what());
        }
      },
      {(h / "LEI13.html").string()});

  // Through the close: the user is told which file and why. (The setting
  // the close writes already holds its value: the page is the first write.)
  ASSERT_TRUE(IniFile(SisIniPath(d.demo.where())).WriteString("SIS", "CARREGAR_DICIONARIO", "S").ok());
  {
    // While this object lives, a write fails with ENOSPC; following the comment above, the first
    // write of the close is the page.
    internal::ScopedFileFault fault(internal::FileStep::kWrite, 1, ENOSPC);
    // Answering No skips the save, but the close still publishes, so the fault falls on the page.
    d.ui.answers = {MsgAnswer::kNo};
    EXPECT_TRUE(FormClose(*d.form, false));
  }
  ASSERT_FALSE(d.ui.messages.empty());
  const std::string aviso = d.ui.messages.back().text;
  EXPECT_NE(aviso.find("Ocorreram Problemas"), std::string::npos) << aviso;
  EXPECT_NE(aviso.find((h / "LEI13.html").string()), std::string::npos) << aviso;
  EXPECT_NE(aviso.find(std::strerror(ENOSPC)), std::string::npos) << aviso;
  // The failed publication must leave the earlier page exactly as it was.
  EXPECT_EQ(ReadFile(h / "LEI13.html"), "earlier good copy");
}

TEST(Publicacao, TextPreparationTable) {
  struct Case {
    std::string file;
    std::vector<std::string> lines;
  } cases[] = {
      {"LEI Nº 5\r\nPrimeiro parágrafo.\r\n\r\n  Segundo ação  \r\n", {"PRIMEIRO PARAGRAFO.", "SEGUNDO ACAO"}},
      {"título\nA   B\nC    D\n", {"A  B", "C  D"}},
      {"só o título\n", {}},
      {"", {}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "texto.txt", c.file);
    EXPECT_EQ(PreparaTextoPublicacao(dir / "texto.txt"), c.lines) << c.file;
  }
}

TEST(Publicacao, FileNamesStayInTheirFolder) {
  // A separator, "..", or an empty abbreviation is refused with a message that gives the reason.
  for (const std::string sigla : {"../x", "a/b", "a\\b", "..", ""}) {
    const Result<fs::path> r = ArquivoDoDocumento("/tmp/h/", sigla, "15", ".html");
    ASSERT_FALSE(r.ok()) << sigla;
    EXPECT_NE(r.message().find("não pode estar vazio nem conter separadores de pasta"), std::string::npos);
  }
  // The number is checked in the same way as the abbreviation.
  EXPECT_FALSE(ArquivoDoDocumento("/tmp/h/", "LEI", "1/../2", ".html").ok());
  // A valid name is folder, abbreviation, number and extension joined with nothing between them:
  // "LEI" and "15" give LEI15.html.
  EXPECT_EQ(ArquivoDoDocumento("/tmp/h/", "LEI", "15", ".html").value(), fs::path("/tmp/h/LEI15.html"));
}

TEST(CloseSequence, PublishesADocumentIntoHtmlAndLeiDoc) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  Abre(d, "1", "13");
  ASSERT_TRUE(d.dm->AbreDados({1, 1, "2026", 13}));
  const fs::path h = d.demo.arquivos() / "2026" / "html";
  fs::create_directories(h);
  WriteFile(h / "1.jpg", "x");
  d.ui.answers = {MsgAnswer::kNo};
  EXPECT_TRUE(FormClose(*d.form, false));
  EXPECT_TRUE(fs::exists(h / "LEI13.html"));
  // Publishing clears the picture left from an earlier publication out of the html folder.
  EXPECT_FALSE(fs::exists(h / "1.jpg"));
  // The search stops before the accented letter, so it passes however the writer encodes "Á".
  EXPECT_NE(ReadFile(h / "LEI13.html").find("<title>LEI ORDIN"), std::string::npos);
  const std::string lei = d.Texto(
      "SELECT LEI_DOC FROM WQ_DOC WHERE COD_EMP_DOC = 1 AND TIPO_DOC = 1 AND ANO_DOC = '2026' AND NUMERO_DOC = 13");
  // LEI_DOC holds the prepared text, upper-case and without accents, with the title line left out.
  EXPECT_NE(lei.find("FICA INSTITUIDA A SEMANA MUNICIPAL DE CONSCIENTIZACAO"), std::string::npos) << lei;
  EXPECT_EQ(lei.find("[[NUMERO]], DE"), std::string::npos) << "the title line is not published";
  EXPECT_EQ(IniFile(SisIniPath(d.demo.where())).ReadString("SIS", "CARREGAR_DICIONARIO"), "S");
}

// Whatever state the row is in, a close with text the database does not hold
// asks, and "Sim" stores it.
TEST(CloseSequence, ClosingWithTextNotInTheDatabaseAlwaysAsks) {
  // Set for the whole loop so any recovery copy written by a case ends up in the temporary folder.
  TempDir dados;
  setenv("XDG_DATA_HOME", dados.path().c_str(), 1);
  struct Caso {
    const char* nome;
    void (*prepara)(DemoEditor&);
  };
  const Caso casos[] = {
      {"the view changed while the row stayed in browse state",
       [](DemoEditor& d) { ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "[[PREFEITO]]", "Palavras")); }},
      {"a change posted but never applied (an import)",
       [](DemoEditor& d) {
         d.form->EditaDocumento();
         ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "[[PREFEITO]]", "Palavras"));
         d.form->bound().WriteBack();
         // The second case posts the change into cdsRTF without applying it, so the database still
         // has the old text.
         d.dm->cdsRTF.Post();
       }},
      {"an earlier save failed",
       [](DemoEditor& d) {
         d.dm->Conexao().ExecuteImmediate("CREATE EXCEPTION E_BLOQUEIO 'documento bloqueado'");
         d.dm->Conexao().ExecuteImmediate(
             "CREATE TRIGGER T_BLOQUEIO FOR WQ_RTF BEFORE UPDATE AS BEGIN EXCEPTION E_BLOQUEIO; END");
         d.form->EditaDocumento();
         ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "[[PREFEITO]]", "Palavras"));
         ASSERT_FALSE(d.form->rvActionSave1Execute());
         // Cancel brings the row back to its stored text and dropping the trigger lets the close
         // save; only the view still holds the failed edit.
         d.dm->cdsRTF.Cancel();
         d.dm->Conexao().ExecuteImmediate("DROP TRIGGER T_BLOQUEIO");
       }},
  };
  for (const Caso& c : casos) {
    // Each case starts from a fresh demo, so the trigger and posted changes of one case cannot
    // reach the next.
    DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
    Abre(d, "1", "13");
    c.prepara(d);
    d.ui.messages.clear();
    d.ui.answers = {MsgAnswer::kYes};
    EXPECT_TRUE(FormClose(*d.form, true)) << c.nome;
    ASSERT_FALSE(d.ui.messages.empty()) << c.nome;
    EXPECT_EQ(d.ui.messages.front().text, kPerguntaSalvar) << c.nome;
    // The question offers Cancel as well, which the cancel test below depends on.
    EXPECT_EQ(d.ui.messages.front().buttons, MsgButtons::kYesNoCancel) << c.nome;
    EXPECT_NE(d.TextoDocumento(1, "2026", 13).find("Palavras"), std::string::npos) << c.nome;
  }
  unsetenv("XDG_DATA_HOME");
}

TEST(CloseSequence, AnUnchangedDocumentClosesWithoutAQuestion) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  Abre(d, "1", "13");
  EXPECT_TRUE(FormClose(*d.form, true));
  EXPECT_TRUE(d.ui.messages.empty()) << d.ui.messages.front().text;
}

// "Cancelar" (Esc) on the question goes back to the document: nothing is
// saved or published, and the next close asks again.
TEST(CloseSequence, CancelKeepsTheDocumentOpen) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  Abre(d, "1", "13");
  ASSERT_TRUE(d.dm->AbreDados({1, 1, "2026", 13}));
  d.form->EditaDocumento();
  ASSERT_TRUE(SubstituiTexto(d.form->bound().cursor(), "[[PREFEITO]]", "Palavras"));
  const fs::path html = d.demo.arquivos() / "2026" / "html" / "LEI13.html";
  d.ui.answers = {MsgAnswer::kCancel};
  // Cancel makes FormClose return false: nothing is saved, published or written, and the form
  // stays usable.
  EXPECT_FALSE(FormClose(*d.form, true));
  EXPECT_FALSE(fs::exists(html));
  EXPECT_EQ(d.TextoDocumento(1, "2026", 13).find("Palavras"), std::string::npos);
  d.ui.answers = {MsgAnswer::kYes};
  EXPECT_TRUE(FormClose(*d.form, true));
  // Exactly two boxes, both the question: a successful close shows nothing else.
  EXPECT_EQ(d.ui.texts(), (std::vector<std::string>{std::string(kPerguntaSalvar), std::string(kPerguntaSalvar)}));
  EXPECT_NE(d.TextoDocumento(1, "2026", 13).find("Palavras"), std::string::npos);
  EXPECT_TRUE(fs::exists(html));
}

TEST(CloseSequence, ATemplateIsNeverPublished) {
  // Number 0 in exercise 9999 is the template row of type 1.
  DemoEditor d(SessaoDemo("ZLQ", "1", "0"));
  d.form->estado.EmpresaAtual = "1";
  d.form->estado.TipoAtual = "1";
  d.form->estado.ExercicioAtual = "9999";
  d.form->estado.NumeroAtual = "0";
  d.form->bound().Bind(&d.dm->cdsRTF, "TEXTO_RTF");
  d.form->AbreDocumento("1");
  // Even with document 13's data loaded, the close of a template must publish nothing, neither the
  // page, the texto.txt file nor LEI_DOC.
  ASSERT_TRUE(d.dm->AbreDados({1, 1, "2026", 13}));
  EXPECT_TRUE(FormClose(*d.form, true));
  EXPECT_FALSE(fs::exists(d.demo.arquivos() / "9999"));
  EXPECT_FALSE(fs::exists(d.demo.arquivos() / "texto.txt"));
  EXPECT_TRUE(d.Valor("SELECT LEI_DOC FROM WQ_DOC WHERE INDICE_DOC = 2").is_null());
}

TEST(CloseSequence, ABadAbbreviationIsRefusedWithItsReason) {
  DemoEditor d(SessaoDemo("ZLQ", "1", "13"));
  Abre(d, "1", "13");
  // The abbreviation is changed after opening, so only the file name check can stop the write
  // outside the html folder.
  d.form->estado.SiglaDocumento = "../../fora";
  d.ui.answers = {MsgAnswer::kNo};
  // The refused publication is reported but does not stop the close.
  EXPECT_TRUE(FormClose(*d.form, true));
  ASSERT_FALSE(d.ui.messages.empty());
  EXPECT_NE(d.ui.messages.back().text.find("Ocorreram Problemas:\r\r"), std::string::npos);
  EXPECT_NE(d.ui.messages.back().text.find("../../fora"), std::string::npos);
  EXPECT_FALSE(fs::exists(d.demo.path() / "fora13.html"));
}

// The budget document 1 of type 50 of the demo.
void AbreOrcamento(DemoEditor& d) {
  d.form->estado.TipoAtual = "50";
  d.form->estado.NumeroAtual = "1";
  d.form->estado.ChaveAtual = "0000/00";
  d.form->bound().Bind(&d.dm->cdsEDITOR, "RTF");
  d.form->AbreDocumento("50");
}

TEST(Storage, BudgetTemplateLoadsMenproOrSaysItIsMissing) {
  {
    HostSession sessao = SessaoDemo("KORV_ORCAMENTO", "50", "1");
    // The session title is what the template label shows once the document is open.
    sessao.SessaoTexto = "MENSAGEM E PROJETO";
    DemoEditor d(sessao, "KORV_ORCAMENTO");
    AbreOrcamento(d);
    ASSERT_EQ(d.dm->cdsEDITOR.RecordCount(), 1);
    // The template label shows the session's title.
    EXPECT_NE(std::find(d.window.calls.begin(), d.window.calls.end(), "SetTemplateLabel:MENSAGEM E PROJETO"),
              d.window.calls.end());
    d.form->EditaDocumento();
    d.form->AplicaModelo("50");
    EXPECT_TRUE(d.ui.messages.empty());
    ASSERT_TRUE(d.form->rvActionSave1Execute());
    const std::string menpro = TextoPlano(ReadFile(d.demo.path() / "TABDEF" / "MENPRO.rvf"));
    const std::string salvo = TextoPlano(d.Texto("SELECT RTF FROM DOCUMENTOS_RTF WHERE NUMERO = 1 AND TIPO = 50"));
    // The saved body is MENPRO.rvf's text with a "." in front, the character typed at the caret.
    EXPECT_EQ(salvo, "." + menpro) << "the body of MENPRO.rvf, with the \".\" typed at the caret";
  }
  {
    DemoEditor d(SessaoDemo("KORV_ORCAMENTO", "50", "1"), "KORV_ORCAMENTO");
    fs::remove(d.demo.path() / "TABDEF" / "MENPRO.rvf");
    AbreOrcamento(d);
    d.form->EditaDocumento();
    const std::string antes = d.dm->cdsEDITOR.Get("RTF").AsString();
    d.form->AplicaModelo("50");
    ASSERT_EQ(d.ui.messages.size(), 1u);
    EXPECT_EQ(d.ui.messages[0].icon, MsgIcon::kInformation);
    // rfind at position 0 checks that the message starts with this text.
    EXPECT_EQ(d.ui.messages[0].text.rfind("O Arquivo \"MENPRO.RVF\" referente a \"Mensagem e Projeto\"", 0), 0u);
    // A missing template leaves the row text as it was before.
    EXPECT_EQ(d.dm->cdsEDITOR.Get("RTF").AsString(), antes);
  }
}

TEST(CloseSequence, AManagementDocumentLeftUnsavedIsMarkedInMemoryOnly) {
  DemoEditor d(SessaoDemo("KORV_ORCAMENTO", "50", "1"), "KORV_ORCAMENTO");
  AbreOrcamento(d);
  d.form->EditaDocumento();
  const std::string antes = d.Texto("SELECT DIGITADO FROM DOCUMENTOS_RTF WHERE NUMERO = 1 AND TIPO = 50");
  d.ui.answers = {MsgAnswer::kNo};
  EXPECT_TRUE(FormClose(*d.form, true));
  // The mark is set in the dataset only; the database column keeps its earlier value.
  EXPECT_EQ(d.dm->cdsEDITOR.Get("DIGITADO").AsString(), "1");
  EXPECT_EQ(d.Texto("SELECT DIGITADO FROM DOCUMENTOS_RTF WHERE NUMERO = 1 AND TIPO = 50"), antes);
  // For the management module the close leaves CARREGAR_DICIONARIO at "N" in the module's own
  // settings file.
  EXPECT_EQ(IniFile(KorvIniPath(d.demo.where())).ReadString("KORV_DOC_COMPRAS", "CARREGAR_DICIONARIO"), "N");
}

// The close writes "Não Carregar Dicionário" into the settings; on a
// failing disk the user is told which file and why, the file stays as it
// was, and the window still closes.
TEST(CloseSequence, AFailedDictionarySettingWriteIsTold) {
  struct Caso {
    const char* nome;
    HostSession sessao;
    std::string modulo;
  };
  const Caso casos[] = {{"secretaria", SessaoDemo("ZLQ", "1", "13"), "ZLQ"},
                        {"gestao", SessaoDemo("KORV_ORCAMENTO", "50", "1"), "KORV_ORCAMENTO"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    DemoEditor d(c.sessao, c.modulo);
    const bool secretaria = c.modulo == "ZLQ";
    if (secretaria) Abre(d, "1", "13");
    else AbreOrcamento(d);
    const fs::path ini = secretaria ? SisIniPath(d.demo.where()) : KorvIniPath(d.demo.where());
    const std::string secao = secretaria ? "SIS" : "KORV_DOC_COMPRAS";
    // Writing "S" first gives a known value, which the failed write must leave in place.
    ASSERT_TRUE(IniFile(ini).WriteString(secao, "CARREGAR_DICIONARIO", "S").ok());
    {
      internal::ScopedFileFault fault(internal::FileStep::kWrite, 1, ENOSPC);
      EXPECT_TRUE(FormClose(*d.form, true));
      // fired() shows that the fault was actually hit, so the message below comes from the failed
      // write.
      EXPECT_TRUE(fault.fired());
    }
    // No edit and no AbreDados, so the only message expected is the settings warning.
    ASSERT_EQ(d.ui.messages.size(), 1u);
    const std::string aviso = d.ui.messages[0].text;
    EXPECT_NE(aviso.find("Não Carregar Dicionário"), std::string::npos) << aviso;
    EXPECT_NE(aviso.find(ini.string()), std::string::npos) << aviso;
    EXPECT_NE(aviso.find(std::strerror(ENOSPC)), std::string::npos) << aviso;
    EXPECT_EQ(IniFile(ini).ReadString(secao, "CARREGAR_DICIONARIO"), "S");
  }
}

TEST(Storage, ProcurementQueryBindsTheProcessOnlyWhenItApplies) {
  struct Case {
    bool contrato;
    std::string licitacao;
    bool numlic;
  } cases[] = {{false, "1", true}, {true, "1", false}, {false, "  ", false}, {false, "", false}};
  for (const Case& c : cases) {
    DemoEditor d(SessaoDemo("KORV_COMPRAS", "1", "1"), "KORV_COMPRAS");
    d.form->estado.ContratoAtual = c.contrato;
    d.form->estado.LicitacaoAtual = c.licitacao;
    d.form->PreparaConsultaEditor();
    EXPECT_EQ(d.dm->cdsEDITOR.CommandText().find("NUMLIC = :NUMLIC") != std::string::npos, c.numlic)
        << c.contrato << " '" << c.licitacao << "'";
    // Preparing the query only builds the command text; the dataset is not opened.
    EXPECT_FALSE(d.dm->cdsEDITOR.Active());
  }
}

}  // namespace
}  // namespace tav::test
