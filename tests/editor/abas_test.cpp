// The document tabs: adding, opening, switching, moving and closing them,
// what the tab bar shows, and the file tabs' saving. No database: the bound
// tab's dataset is never opened here.
#include <gtest/gtest.h>

#include <fstream>

#include "editor/abas.h"
#include "formats/rtf/rtf_writer.h"
#include "formats/text/text_writer.h"
#include "support/file_faults.h"
#include "support/recording_editor_window.h"
#include "support/recording_ui.h"
#include "support/test_support.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

// Inserts the text at offset 0 of a fresh document through a temporary cursor, giving a
// one-paragraph document to write out or compare against.
Document ComTexto(const std::string& texto) {
  Document d;
  DocCursor(d).InsertText(texto, 0);
  return d;
}

// Renders with LF line endings and strips every trailing newline, so the comparisons below see
// only the text, e.g. "Nota de ação\nsegunda" for a file that had CRLF between its lines.
std::string Texto(const Document& d) {
  TextWriteOptions o;
  o.crlf = false;
  std::string t = RenderText(d, o);
  while (!t.empty() && t.back() == '\n') t.pop_back();
  return t;
}

// Fixture for one window: a temporary folder, recording UI and window, data module, main form and
// tab set. The file dialogs are scripted: each open or save-as call pops the front of `abrir` or
// `salvar`, so a test must queue one answer for every dialog it expects.
struct Janela {
  TempDir pasta;
  HostSession session;
  RecordingUi ui;
  RecordingEditorWindow window;
  std::unique_ptr<TdmEditor> dm;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<AbasDocumento> abas;
  std::deque<std::optional<fs::path>> abrir, salvar;
  std::vector<std::string> nomes_oferecidos;
  int mudancas = 0;

  // The data module, form and tab set are built in this order because each takes the one before by
  // reference; declared in the same order, they are destroyed in reverse.
  explicit Janela(std::string modo = "ZLQ") {
    ConnectionRequest request;
    request.where = {pasta.path()};
    request.modo = modo;
    dm = std::make_unique<TdmEditor>(ui, request);
    form = std::make_unique<MainForm>(*dm, window, ui, session, modo, request.where);
    // Set before the tab set is built, so the bound tab's caption reads "LEI ORDINÁRIA".
    form->estado.TituloDocumento = "LEI ORDINÁRIA";
    DialogosArquivo d;
    d.abrir = [this]() -> std::optional<fs::path> {
      auto p = abrir.front();
      abrir.pop_front();
      return p;
    };
    // Records the name each save-as dialog was offered, so a test can check it, or check that no
    // dialog opened at all.
    d.salvar_como = [this](const std::string& nome) -> std::optional<fs::path> {
      nomes_oferecidos.push_back(nome);
      auto p = salvar.front();
      salvar.pop_front();
      return p;
    };
    abas = std::make_unique<AbasDocumento>(*form, std::move(d));
    // Counts every change notification the tab set raises.
    abas->on_change = [this] { ++mudancas; };
  }

  fs::path Arquivo(const std::string& nome, const std::string& bytes) {
    WriteFile(pasta / nome, bytes);
    return pasta / nome;
  }
  std::vector<std::string> Legendas() const {
    std::vector<std::string> out;
    for (const auto& a : abas->Abas()) out.push_back(a.legenda);
    return out;
  }
};

// Image index from whether the tab has a file, its format and its modified flag; for example a
// non-file tab is 0 and 4 once modified, an RVF file 1 and 5, and an unknown format 0.
TEST(Abas, TabImages) {
  struct Case {
    bool arquivo;
    FormatoArquivo formato;
    bool modificado;
    int imagem;
  } cases[] = {
      {false, FormatoArquivo::kRtf, false, 0},      {false, FormatoArquivo::kRtf, true, 4},
      {true, FormatoArquivo::kRvf, false, 1},       {true, FormatoArquivo::kRtf, false, 2},
      {true, FormatoArquivo::kTexto, false, 3},     {true, FormatoArquivo::kTextoAnsi, true, 7},
      {true, FormatoArquivo::kOutro, false, 0},     {true, FormatoArquivo::kRvf, true, 5},
  };
  // Prints the flags and the format as numbers so a failing case can be told apart.
  for (const Case& c : cases)
    EXPECT_EQ(ImagemAba(c.arquivo, c.formato, c.modificado), c.imagem)
        << c.arquivo << " " << static_cast<int>(c.formato) << " " << c.modificado;
}

TEST(Abas, NewOpenAndCancelledOpen) {
  Janela j;
  // A fresh window holds only the bound tab, and closing stays disabled while it is alone.
  ASSERT_EQ(j.abas->Count(), 1u);
  EXPECT_FALSE(j.abas->FecharHabilitado());
  EXPECT_EQ(j.Legendas(), (std::vector<std::string>{"LEI ORDINÁRIA"}));

  j.abas->rvActionNew1Execute();
  EXPECT_EQ(j.abas->ActiveEditor(), 1u);
  EXPECT_TRUE(j.abas->FecharHabilitado());
  EXPECT_EQ(j.window.shown, &j.abas->Documento(1));
  // A new tab gets the default page, whose left margin is 35 mm, and an untitled caption marked
  // "(*)".
  EXPECT_EQ(j.abas->Documento(1).page, PaginaPadrao());
  EXPECT_EQ(j.abas->Documento(1).page.margin_left_mm, 35);
  EXPECT_EQ(j.abas->Abas()[1], (AbaVisivel{"Sem título (*)", 0}));

  // An open the user cancels, and one of a file that does not read, leave
  // the tabs as they were, the previous one shown.
  // (A control word longer than 32 letters does not read.)
  j.abrir = {std::nullopt, j.Arquivo("ruim.rtf", std::string("{\\rtf1 \\") + std::string(40, 'a') + " x}")};
  // The first call takes the cancelled dialog and says nothing; the second takes the unreadable
  // file and reports it in the one message checked below.
  EXPECT_FALSE(j.abas->rvActionOpen1Execute());
  EXPECT_EQ(j.abas->Count(), 2u);
  EXPECT_EQ(j.abas->ActiveEditor(), 1u);
  EXPECT_EQ(j.window.shown, &j.abas->Documento(1));
  EXPECT_FALSE(j.abas->rvActionOpen1Execute());
  EXPECT_EQ(j.abas->Count(), 2u);
  ASSERT_EQ(j.ui.messages.size(), 1u);
  EXPECT_NE(j.ui.messages[0].text.find("ruim.rtf"), std::string::npos);

  // Files of each kind.
  const fs::path rtf = j.Arquivo("ata.rtf", WriteRtf(ComTexto("Ata da sessão")));
  // The bytes E7 E3 are not valid UTF-8 here and must come back as "ção"; the uppercase ".TXT"
  // file is still read as text.
  const fs::path ansi = j.Arquivo("nota.txt", "Nota de a\xE7\xE3o\r\nsegunda");
  const fs::path utf8 = j.Arquivo("lista.TXT", "Lista de ação");
  j.abrir = {rtf, ansi, utf8};
  ASSERT_TRUE(j.abas->rvActionOpen1Execute());
  ASSERT_TRUE(j.abas->rvActionOpen1Execute());
  ASSERT_TRUE(j.abas->rvActionOpen1Execute());
  EXPECT_EQ(j.abas->ActiveEditor(), 4u);
  EXPECT_EQ(Texto(j.abas->Documento(2)), "Ata da sessão");
  EXPECT_EQ(Texto(j.abas->Documento(3)), "Nota de ação\nsegunda");
  EXPECT_EQ(Texto(j.abas->Documento(4)), "Lista de ação");
  EXPECT_EQ(j.Legendas(),
            (std::vector<std::string>{"LEI ORDINÁRIA", "Sem título (*)", "ata.rtf", "nota.txt", "lista.TXT"}));
  EXPECT_EQ(j.abas->Abas()[2].imagem, 2);
  EXPECT_EQ(j.abas->Abas()[3].imagem, 3);
  // The print title follows the caption of the active tab.
  EXPECT_EQ(j.abas->TituloImpressao(), "lista.TXT");
  // Newest first in the recent files.
  ASSERT_EQ(j.abas->Recentes().size(), 3u);
  EXPECT_EQ(j.abas->Recentes()[0].arquivo, utf8);

  // A change marks the active tab.
  j.abas->DocumentoAlterado();
  // Only the active tab, the last one opened, takes the modified image.
  EXPECT_EQ(j.abas->Abas()[4].imagem, 7);
}

TEST(Abas, SwitchClampsAndMovesKeepTheBoundTabFirst) {
  Janela j;
  j.abas->rvActionNew1Execute();
  j.abas->rvActionNew1Execute();
  Document* segundo = &j.abas->Documento(2);

  // Out-of-range indexes are clamped: 99 becomes the last tab (2) and -3 becomes the bound tab
  // (0).
  j.abas->SRVTabSet1Change(99);
  EXPECT_EQ(j.abas->ActiveEditor(), 2u);
  j.abas->SRVTabSet1Change(-3);
  EXPECT_EQ(j.abas->ActiveEditor(), 0u);
  EXPECT_EQ(j.window.shown, &j.form->bound().document());

  // Moves from or to position 0 are refused, and so is a move past the end (3 of 3 tabs).
  EXPECT_FALSE(j.abas->SRVTabSet1TabMove(0, 2));
  EXPECT_FALSE(j.abas->SRVTabSet1TabMove(1, 0));
  EXPECT_FALSE(j.abas->SRVTabSet1TabMove(1, 3));
  j.abas->SRVTabSet1Change(2);
  // The moved tab stays active at its new index and stays shown.
  ASSERT_TRUE(j.abas->SRVTabSet1TabMove(2, 1));
  EXPECT_EQ(&j.abas->Documento(1), segundo);
  EXPECT_EQ(j.abas->ActiveEditor(), 1u);
  EXPECT_EQ(j.window.shown, segundo);
}

TEST(Abas, CloseRulesAndNeighbour) {
  Janela j;
  // One tab: refused.
  EXPECT_FALSE(j.abas->actCloseExecute());
  j.abas->rvActionNew1Execute();
  j.abas->rvActionNew1Execute();
  j.abas->rvActionNew1Execute();
  Document* terceiro = &j.abas->Documento(3);
  Document* segundo = &j.abas->Documento(2);
  Document* primeiro = &j.abas->Documento(1);

  // The bound tab is never closed, also when the user is on it.
  j.abas->SRVTabSet1Change(0);
  EXPECT_FALSE(j.abas->actCloseExecute());
  EXPECT_FALSE(j.abas->SRVTabSet1CloseTab(0));
  EXPECT_EQ(j.abas->Count(), 4u);

  // Closing a tab in the middle shows the next one.
  j.abas->SRVTabSet1Change(2);
  // Closing index 2 of 4 makes the old index 3 active, now at index 2.
  ASSERT_TRUE(j.abas->actCloseExecute());
  EXPECT_EQ(j.abas->Count(), 3u);
  EXPECT_EQ(j.window.shown, terceiro);
  EXPECT_EQ(&j.abas->Documento(j.abas->ActiveEditor()), terceiro);
  (void)segundo;

  // Closing a tab that is not active keeps the active document.
  ASSERT_TRUE(j.abas->SRVTabSet1CloseTab(1));
  EXPECT_EQ(j.abas->Count(), 2u);
  EXPECT_EQ(j.abas->ActiveEditor(), 1u);
  EXPECT_EQ(&j.abas->Documento(1), terceiro);
  (void)primeiro;

  // The last added tab goes: the bound tab is the only one left and shown.
  ASSERT_TRUE(j.abas->actCloseExecute());
  EXPECT_EQ(j.abas->Count(), 1u);
  EXPECT_EQ(j.abas->ActiveEditor(), 0u);
  EXPECT_EQ(j.window.shown, &j.form->bound().document());
  EXPECT_FALSE(j.abas->FecharHabilitado());
  EXPECT_TRUE(j.ui.messages.empty());
}

TEST(Abas, ClosingAModifiedTabAsksAndSaves) {
  Janela j;
  j.abas->rvActionNew1Execute();
  DocCursor(j.abas->Documento(1)).InsertText("Texto novo", 0);
  j.abas->DocumentoAlterado();

  // Cancel keeps it; a refused save-as dialog keeps it too.
  j.ui.answers = {MsgAnswer::kCancel, MsgAnswer::kYes};
  j.salvar = {std::nullopt};
  EXPECT_FALSE(j.abas->actCloseExecute());
  EXPECT_FALSE(j.abas->actCloseExecute());
  EXPECT_EQ(j.abas->Count(), 2u);
  ASSERT_EQ(j.ui.messages.size(), 2u);
  EXPECT_EQ(j.ui.messages[0].text, "Deseja salvar as alterações em \"Sem título\"?");
  EXPECT_EQ(j.ui.messages[0].buttons, MsgButtons::kYesNoCancel);

  // Yes with a name: written, then closed.
  const fs::path destino = j.pasta / "novo.txt";
  j.ui.answers = {MsgAnswer::kYes};
  j.salvar = {destino};
  // An untitled tab saved to a ".txt" path is written as text with a CRLF ending, and the dialog
  // was offered "Sem título".
  ASSERT_TRUE(j.abas->actCloseExecute());
  EXPECT_EQ(j.abas->Count(), 1u);
  EXPECT_EQ(ReadFile(destino), "Texto novo\r\n");
  EXPECT_EQ(j.nomes_oferecidos.back(), "Sem título");

  // No drops the changes.
  j.abas->rvActionNew1Execute();
  j.abas->DocumentoAlterado();
  j.ui.answers = {MsgAnswer::kNo};
  // Answering No closes the modified tab without a save dialog.
  ASSERT_TRUE(j.abas->actCloseExecute());
  EXPECT_EQ(j.abas->Count(), 1u);
}

TEST(Abas, SaveKeepsTheFileFormatAndRecentItemsLoad) {
  Janela j;
  const fs::path ansi = j.Arquivo("nota.txt", "a\xE7\xE3o");
  j.abrir = {ansi};
  ASSERT_TRUE(j.abas->rvActionOpen1Execute());
  DocCursor ed(j.abas->Documento(1));
  ed.MoveToStart();
  ed.InsertText("Nova ");
  j.abas->DocumentoAlterado();
  // Saving an opened ANSI file keeps its encoding, writing E7 E3 back, and opens no dialog.
  ASSERT_TRUE(j.abas->rvActionSave1Execute());
  EXPECT_EQ(ReadFile(ansi), "Nova a\xE7\xE3o\r\n");
  EXPECT_FALSE(j.abas->Modificado(1));
  EXPECT_TRUE(j.nomes_oferecidos.empty());

  // Save as RTF: the tab takes the new name, format and image.
  j.salvar = {j.pasta / "nota.rtf"};
  // Save-as to ".rtf" switches the tab's caption, format and image to those of an RTF file.
  ASSERT_TRUE(j.abas->rvActionSaveAs1Execute());
  EXPECT_EQ(j.Legendas()[1], "nota.rtf");
  EXPECT_EQ(j.abas->Abas()[1].imagem, 2);
  EXPECT_EQ(ReadFile(j.pasta / "nota.rtf").rfind("{\\rtf1", 0), 0u);

  // A recent entry loads into the active tab, once its changes are let go.
  j.abas->rvActionNew1Execute();
  j.abas->DocumentoAlterado();
  ASSERT_EQ(j.abas->Recentes().size(), 2u);
  // Recents are newest first, so index 1 is nota.txt. The modified tab is asked first: Cancel
  // refuses the load and No lets it go ahead, loading into the tab rather than adding one.
  j.ui.answers = {MsgAnswer::kCancel, MsgAnswer::kNo};
  EXPECT_FALSE(j.abas->Ribbon1RecentItemClick(1));
  EXPECT_EQ(j.Legendas()[2], "Sem título (*)");
  ASSERT_TRUE(j.abas->Ribbon1RecentItemClick(1));
  EXPECT_EQ(j.abas->Count(), 3u);
  EXPECT_EQ(Texto(j.abas->Documento(2)), "Nova ação");
  EXPECT_EQ(j.Legendas()[2], "nota.txt");
  // An index past the recent list is refused.
  EXPECT_FALSE(j.abas->Ribbon1RecentItemClick(5));

  // Into the bound tab (unchanged: nothing asked): its document takes the
  // text.
  j.abas->SRVTabSet1Change(0);
  j.ui.messages.clear();
  // The bound tab was unchanged, so nothing is asked; after loading it counts as modified.
  ASSERT_TRUE(j.abas->Ribbon1RecentItemClick(1));
  EXPECT_EQ(j.abas->Count(), 3u);
  EXPECT_EQ(Texto(j.form->bound().document()), "Nova ação");
  EXPECT_EQ(j.window.shown, &j.form->bound().document());
  EXPECT_TRUE(j.abas->Modificado(0));
  EXPECT_TRUE(j.ui.messages.empty());
}

TEST(Abas, ASaveOnAFailingDiskKeepsTheFileAndTheChanges) {
  const std::pair<const char*, const char*> casos[] = {{"nota.rtf", "{\\rtf1 earlier good copy\\par}"},
                                                      {"nota.txt", "earlier good copy"}};
  for (const auto& [nome, bytes] : casos) {
    SCOPED_TRACE(nome);
    Janela j;
    const fs::path arquivo = j.Arquivo(nome, bytes);
    const std::string antes = ReadFile(arquivo);
    j.abrir = {arquivo};
    ASSERT_TRUE(j.abas->rvActionOpen1Execute());
    DocCursor(j.abas->Documento(1)).InsertText("Nova ", 0);
    j.abas->DocumentoAlterado();
    // Runs the save under the helper's disk faults, passing the target file's path. Each failed
    // save must leave the tab modified and must explain itself in a message, which becomes the
    // error status.
    ExpectFaultsLeaveFolderAsItWas(
        j.pasta.path(),
        [&] {
          j.ui.messages.clear();
          if (j.abas->rvActionSave1Execute()) return Status::Ok();
          EXPECT_TRUE(j.abas->Modificado(1)) << "the changes are still to be saved";
          return j.ui.messages.empty() ? Status::Error("nothing said") : Status::Error(j.ui.messages.back().text);
        },
        {arquivo.string()});
    // Once the faulted runs are over, a plain save succeeds and replaces the earlier bytes.
    ASSERT_TRUE(j.abas->rvActionSave1Execute());
    EXPECT_NE(ReadFile(arquivo), antes);
  }
}

TEST(Abas, WindowCloseOffersModifiedFileTabs) {
  Janela j;
  const fs::path a = j.Arquivo("a.rtf", WriteRtf(ComTexto("A")));
  const fs::path b = j.Arquivo("b.rtf", WriteRtf(ComTexto("B")));
  j.abrir = {a, b};
  ASSERT_TRUE(j.abas->rvActionOpen1Execute());
  ASSERT_TRUE(j.abas->rvActionOpen1Execute());
  DocCursor(j.abas->Documento(1)).InsertText("mais ", 0);
  // DocumentoAlterado marks the active tab, so tab 1 is made active first; then tab 2 is shown
  // without being marked.
  j.abas->SRVTabSet1Change(1);
  j.abas->DocumentoAlterado();
  j.abas->SRVTabSet1Change(2);

  j.ui.answers = {MsgAnswer::kYes};
  // Only a.rtf is modified, so closing the window prompts once, and Yes writes the inserted text
  // into it.
  EXPECT_TRUE(j.abas->OfereceSalvarArquivos());
  ASSERT_EQ(j.ui.texts(), (std::vector<std::string>{"Deseja salvar as alterações em \"a.rtf\"?"}));
  EXPECT_EQ(j.ui.messages[0].buttons, MsgButtons::kYesNoCancel);
  EXPECT_NE(ReadFile(a).find("mais A"), std::string::npos);
}

}  // namespace
}  // namespace tav::test
