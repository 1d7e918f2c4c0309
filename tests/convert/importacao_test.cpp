/*
 * Checks the import path of the editor. It covers the filter list, LeArquivoImportacao (which
 * reads RTF itself for filter entry 1 and sends other entries through the converter), the messages
 * given on failure, the question asked by PerguntaOrigemImportacao, and actImportarExecute driving
 * a fake window. The fake window chooses a file, shows and hides progress, takes the imported RTF
 * and returns to editing. One test makes a real .docx with LibreOffice and skips itself when no
 * converter is found.
 */
#include "convert/importacao.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "support/recording_ui.h"
#include "support/test_support.h"

// The process environment, passed on to the spawned LibreOffice.
extern char** environ;

namespace tav {
namespace {

using test::RecordingUi;
using test::TempDir;
using test::WriteFile;

// Joins the plain text of paragraph blocks only, each followed by a newline; other blocks are
// skipped.
std::string BodyText(const Document& doc) {
  std::string out;
  for (const auto& b : doc.body.blocks) {
    if (const Paragraph* p = b.as_paragraph()) out += p->PlainText() + "\n";
  }
  return out;
}

TEST(Importacao, FilterListKeepsItsOrder) {
  // Each label is followed by its patterns, all joined by |; the import index names an entry by
  // its place here, so the order is fixed.
  EXPECT_EQ(TextoFiltroImportacao(),
            "Formato Rich Text|*.rtf|Documento do Word 2007-2013|*.docx|Documento do Word 97-2003|*.doc|"
            "HTML Document|*.htm;*.html;*.htx|Documento Macro do Word 2007-2013|*.docm|"
            "Documento do Works 6 - 9|*.wps|Recuperar Texto de Qualquer Arquivo|*.*|"
            "WordPerfect 6.x|*.doc;*.wpd|WordPerfect 5.x|*.doc");
}

TEST(Importacao, RtfIsReadByOurReaderWithoutTheConverter) {
  TempDir dir;
  Document doc;
  // Non-ASCII characters check that the text survives WriteRtf and the reader unchanged.
  doc.body.blocks[0].paragraph().runs = {Run::Text("Decreto nº 12 de 2018 — revogação")};
  WriteFile(dir / "a.rtf", WriteRtf(doc));
  ConverterOptions no_converter;
  no_converter.soffice = dir / "none";
  // Entry 1 succeeds although the converter path does not exist, so that entry never needs the
  // converter.
  const auto r = LeArquivoImportacao(dir / "a.rtf", 1, no_converter);
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(BodyText(r.value()), "Decreto nº 12 de 2018 — revogação\n");

  // Entries past the first go through the converter, even for an RTF file.
  const auto via_converter = LeArquivoImportacao(dir / "a.rtf", 2, no_converter);
  ASSERT_FALSE(via_converter.ok());
  EXPECT_EQ(via_converter.message(), MensagemConversorAusente());
}

TEST(Importacao, FailuresGiveTheirMessages) {
  TempDir dir;
  WriteFile(dir / "plain.rtf", "this is not rtf");
  // A cancelled file dialog yields an empty path, reported as a missing file.
  EXPECT_EQ(LeArquivoImportacao("", 1).message(), "Arquivo não Encontrado!");  // dialog cancelled
  EXPECT_EQ(LeArquivoImportacao(dir / "none.rtf", 1).message(), "Arquivo não Encontrado!");
  // A missing input gives not-found on the converter entries as well.
  EXPECT_EQ(LeArquivoImportacao(dir / "none.docx", 2).message(), "Arquivo não Encontrado!");
  const auto bad = LeArquivoImportacao(dir / "plain.rtf", 1);
  ASSERT_FALSE(bad.ok());
  // rfind at position 0 is a prefix test: the message starts with the failure text and may carry
  // more detail after it.
  EXPECT_EQ(bad.message().rfind(MensagemFalhaConversao(dir / "plain.rtf"), 0), 0u) << bad.message();
}

// Runs LibreOffice to make a test file; false when it failed.
bool RunSoffice(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers borrow from the strings in args, which outlive the spawn; argv[0] must be a full
  // path because posix_spawn does no PATH search.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Importacao, DocxMadeByLibreOfficeArrivesThroughTheConverter) {
  const auto soffice = FindConverter({});
  if (!soffice) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  WriteFile(dir / "lei.html",
            "<html><head><meta charset=\"utf-8\"></head><body><p>Lei Municipal nº 7</p>"
            "<p>Dispõe sobre a criação do conselho.</p></body></html>");
  // Makes lei.docx from HTML, keeping LibreOffice's profile inside dir.
  ASSERT_TRUE(RunSoffice({soffice->string(), "-env:UserInstallation=file://" + (dir / "profile").string(),
                          "--headless", "--convert-to", "docx:MS Word 2007 XML", "--outdir", dir.path().string(),
                          (dir / "lei.html").string()}));
  ASSERT_TRUE(std::filesystem::exists(dir / "lei.docx"));

  // A temporary folder with a blank and an accent in its name.
  ConverterOptions options;
  options.temp_root = dir / "temporário 1";
  std::filesystem::create_directory(options.temp_root);
  // Entry 2 sends the .docx through the converter; the scratch root must be empty afterwards.
  const auto r = LeArquivoImportacao(dir / "lei.docx", 2, options);
  ASSERT_TRUE(r.ok()) << r.message();
  const std::string text = BodyText(r.value());
  EXPECT_NE(text.find("Lei Municipal nº 7"), std::string::npos) << text;
  EXPECT_NE(text.find("Dispõe sobre a criação do conselho."), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::is_empty(options.temp_root));
}

// Only the exact module ZLQ asks: ZLQ_LOTE does not, so the match is not by prefix. Yes gives
// disk, No gives the system and Cancel gives a cancelled import.
TEST(PerguntaImportacao, OnlyTheSecretariatAsksWhereFrom) {
  struct Case {
    std::string modulo;
    std::optional<MsgAnswer> answer;  // none: no question
    OrigemImportacao origem;
  } cases[] = {
      {"ZLQ", MsgAnswer::kYes, OrigemImportacao::kDisco},
      {"ZLQ", MsgAnswer::kNo, OrigemImportacao::kSistema},
      {"ZLQ", MsgAnswer::kCancel, OrigemImportacao::kCancelada},
      {"KORV_COMPRAS", std::nullopt, OrigemImportacao::kDisco},
      {"ZLQ_LOTE", std::nullopt, OrigemImportacao::kDisco},
  };
  for (const auto& c : cases) {
    RecordingUi ui;
    // RecordingUi hands out the queued answers and records every message box it shows.
    if (c.answer) ui.answers.push_back(*c.answer);
    EXPECT_EQ(PerguntaOrigemImportacao(ui, c.modulo), c.origem) << c.modulo;
    ASSERT_EQ(ui.messages.size(), c.answer ? 1u : 0u) << c.modulo;
    if (c.answer) {
      EXPECT_EQ(ui.messages[0].caption, "Confirmação");
      EXPECT_EQ(ui.messages[0].text, "Como Deseja Importar um Arquivo para o Documento em Edição?");
      EXPECT_EQ(ui.messages[0].buttons, MsgButtons::kYesNoCancel);
    }
  }
  EXPECT_EQ(RotuloBotaoImportacao(BotaoDialogo::kYes), "Do &Disco");
  EXPECT_EQ(RotuloBotaoImportacao(BotaoDialogo::kNo), "Do S&istema");
  EXPECT_EQ(LegendaDialogo(TipoDialogo::kInformacao), "InFormação");
}

// The window as the import action sees it; records what it was asked.
struct FakeJanela : JanelaImportacao {
  std::filesystem::path arquivo;
  // Entry 1 by default, which reads RTF without the converter.
  int filtro = 1;
  std::string filtro_mostrado;
  // One (visible, title) pair for each progress call.
  std::vector<std::pair<bool, std::string>> carregando;
  std::vector<std::string> gravados;
  int editado = 0;
  int do_sistema = 0;

  std::pair<std::filesystem::path, int> EscolheArquivo(std::string_view f) override {
    filtro_mostrado = f;
    return {arquivo, filtro};
  }
  void Carregando(bool visible, std::string_view titulo) override { carregando.emplace_back(visible, titulo); }
  // Keeps each RTF handed over and always reports success.
  Status GravaTextoImportado(const std::string& rtf) override {
    gravados.push_back(rtf);
    return Status::Ok();
  }
  void EditaDocumento() override { ++editado; }
  void ImportaDoSistema() override { ++do_sistema; }
};

TEST(actImportarExecute, ImportsAnRtfFileIntoTheOpenDocument) {
  TempDir dir;
  Document doc;
  doc.body.blocks[0].paragraph().runs = {Run::Text("Texto importado")};
  WriteFile(dir / "a.rtf", WriteRtf(doc));
  RecordingUi ui;
  FakeJanela janela;
  janela.arquivo = dir / "a.rtf";
  // KORV_COMPRAS asks no question, so no box appears. Progress is shown with " Importando Arquivo"
  // and then hidden with an empty title, and the document returns to editing once.
  actImportarExecute(ui, janela, "KORV_COMPRAS");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(janela.filtro_mostrado, TextoFiltroImportacao());
  ASSERT_EQ(janela.gravados.size(), 1u);
  EXPECT_EQ(BodyText(ReadRtf(janela.gravados[0]).value()), "Texto importado\n");
  EXPECT_EQ(janela.carregando, (std::vector<std::pair<bool, std::string>>{{true, " Importando Arquivo"}, {false, ""}}));
  EXPECT_EQ(janela.editado, 1);
}

TEST(actImportarExecute, CancelMissingFileAndFailedConversionKeepTheDocument) {
  TempDir dir;
  WriteFile(dir / "a.docx", "not really a document");
  ConverterOptions failing;
  failing.soffice = dir / "fake";
  WriteFile(failing.soffice, "#!/bin/sh\nexit 1\n");
  std::filesystem::permissions(failing.soffice, std::filesystem::perms::owner_all);
  struct Case {
    std::string name;
    std::optional<MsgAnswer> answer;
    std::filesystem::path arquivo;
    int filtro;
    std::vector<std::string> texts;  // boxes after the question
    int do_sistema;
    bool progresso;
  } cases[] = {
      {"question cancelled", MsgAnswer::kCancel, dir / "a.docx", 2, {}, 0, false},
      {"from the system", MsgAnswer::kNo, dir / "a.docx", 2, {}, 1, false},
      {"dialog cancelled", MsgAnswer::kYes, "", 1, {"Arquivo não Encontrado!"}, 0, false},
      {"missing file", MsgAnswer::kYes, dir / "none.rtf", 1, {"Arquivo não Encontrado!"}, 0, false},
      {"failed conversion", MsgAnswer::kYes, dir / "a.docx", 2, {MensagemFalhaConversao(dir / "a.docx")}, 0, true},
  };
  for (const auto& c : cases) {
    RecordingUi ui;
    // Module ZLQ always asks, so every case supplies an answer.
    ui.answers.push_back(*c.answer);
    FakeJanela janela;
    janela.arquivo = c.arquivo;
    janela.filtro = c.filtro;
    actImportarExecute(ui, janela, "ZLQ", failing);
    std::vector<std::string> texts = ui.texts();
    ASSERT_FALSE(texts.empty()) << c.name;
    // The first box is the question itself, so only the boxes after it are compared.
    texts.erase(texts.begin());
    EXPECT_EQ(texts, c.texts) << c.name;
    EXPECT_TRUE(janela.gravados.empty()) << c.name;
    EXPECT_EQ(janela.do_sistema, c.do_sistema) << c.name;
    // Only the failed conversion gets as far as progress: shown, then hidden, and editing resumes
    // even though nothing was written; the other cases stop before progress.
    EXPECT_EQ(janela.carregando.size(), c.progresso ? 2u : 0u) << c.name;
    if (c.progresso) EXPECT_FALSE(janela.carregando.back().first) << c.name;
    EXPECT_EQ(janela.editado, c.progresso ? 1 : 0) << c.name;
  }
}

}  // namespace
}  // namespace tav
