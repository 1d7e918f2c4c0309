// The unattended jobs when they fail: the run ends in failure, and the
// HTML export keeps the pages it had on a disk that fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "common/safe_file_testing.h"
#include "editor/demo_fixture.h"
#include "merge/show_sequence.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

// True when some recorded call equals the given string exactly, so "EndProgram:1" never matches a
// longer code such as "EndProgram:10".
bool Tem(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(HtmlJobOnAFailingDisk, KeepsTheEarlierPageAndEndsInFailure) {
  // Each errno gets a fresh demo editor and folder, so the out-of-space and the I/O failure are
  // checked apart; the trace names the error of a failing round.
  for (int error : {ENOSPC, EIO}) {
    SCOPED_TRACE(std::strerror(error));
    DemoEditor d(SessaoDemo("ZLQ_HTML", "1", ""));
    const fs::path h = d.demo.html() / "2026" / "html";
    fs::create_directories(h);
    // A page already on disk with known text; it must come through the failed write unchanged.
    WriteFile(h / "LEI12.html", "earlier good copy");
    ShowSequence show(*d.form);
    show.FormShow();
    {
      // Armed only for this block, so the reads and the listing below run on a working disk;
      // fired() proves the run reached a write at all.
      internal::ScopedFileFault fault(internal::FileStep::kWrite, 1, error);
      d.window.Run();
      EXPECT_TRUE(fault.fired());
    }
    EXPECT_EQ(ReadFile(h / "LEI12.html"), "earlier good copy");
    EXPECT_FALSE(fs::exists(h / "LEI13.html")) << "the run stops at the first failure";
    std::vector<std::string> left;
    for (const auto& f : fs::directory_iterator(h)) left.push_back(f.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"LEI12.html"}) << "no temporary left behind";
    ASSERT_EQ(d.ui.messages.size(), 1u);
    // The single message must name the page that failed and carry the system's text for the error.
    EXPECT_NE(d.ui.messages[0].text.find((h / "LEI12.html").string()), std::string::npos) << d.ui.messages[0].text;
    EXPECT_NE(d.ui.messages[0].text.find(std::strerror(error)), std::string::npos) << d.ui.messages[0].text;
    // The run records its end as "EndProgram:<code>"; a failure must end with 1 and never with 0.
    EXPECT_TRUE(Tem(d.window.calls, "EndProgram:1"));
    EXPECT_FALSE(Tem(d.window.calls, "EndProgram:0"));
  }
}

TEST(BatchJob, ADocumentThatIsNotSavedEndsTheRunInFailure) {
  HostSession s = SessaoDemo("ZLQ_LOTE", "2", "");
  // Set before the editor is built from the session, making this a batch run.
  s.SessaoLote = "1";
  DemoEditor d(s);
  // The exception and the trigger make every UPDATE of WQ_RTF fail in the database, so no document
  // of the batch can be saved.
  d.dm->Conexao().ExecuteImmediate("CREATE EXCEPTION E_BLOQUEIO 'documento bloqueado'");
  d.dm->Conexao().ExecuteImmediate(
      "CREATE TRIGGER T_BLOQUEIO FOR WQ_RTF BEFORE UPDATE AS BEGIN EXCEPTION E_BLOQUEIO; END");
  ShowSequence show(*d.form);
  show.FormShow();
  d.window.Run();
  EXPECT_TRUE(Tem(d.window.calls, "EndProgram:1"));
  EXPECT_FALSE(Tem(d.window.calls, "EndProgram:0"));
  ASSERT_FALSE(d.ui.messages.empty());
  EXPECT_NE(d.ui.messages.back().text.find("não foi gravado"), std::string::npos) << d.ui.messages.back().text;
}

}  // namespace
}  // namespace tav::test

namespace tav::test {
namespace {

TEST(BatchJob, CancelStopsAfterTheCurrentDocumentAndIsNoSuccess) {
  HostSession s = SessaoDemo("ZLQ_LOTE", "2", "");
  s.SessaoLote = "1";
  DemoEditor d(s);
  int perguntas = 0;
  // Answers yes only to the first question; counting the questions shows whether the run asked
  // again after the cancel.
  d.window.cancel_batch = [&perguntas] { return ++perguntas == 1; };
  ShowSequence show(*d.form);
  show.FormShow();
  d.window.Run();
  EXPECT_EQ(perguntas, 1) << "the batch stops at the first cancel";
  // One document done: the one under way when the cancel came is finished, not dropped.
  EXPECT_EQ(show.cover().done, 1);
  ASSERT_GT(show.cover().total, 1) << "the demo batch must hold several documents";
  EXPECT_FALSE(Tem(d.window.calls, "EndProgram:0"));
  // A cancel ends with code 2, apart from success (0) and failure (1).
  EXPECT_TRUE(Tem(d.window.calls, "EndProgram:2"));
  ASSERT_FALSE(d.ui.messages.empty());
  // The closing message reports progress as "done de total", here "1 de N".
  EXPECT_NE(d.ui.messages.back().text.find("1 de " + std::to_string(show.cover().total)), std::string::npos)
      << d.ui.messages.back().text;
}

TEST(HtmlJob, CancelStopsBetweenDocumentsAndIsNoSuccess) {
  DemoEditor d(SessaoDemo("ZLQ_HTML", "1", ""));
  int perguntas = 0;
  d.window.cancel_batch = [&perguntas] { return ++perguntas == 1; };
  ShowSequence show(*d.form);
  show.FormShow();
  d.window.Run();
  EXPECT_EQ(perguntas, 1) << "the export stops at the first cancel";
  EXPECT_EQ(show.cover().done, 1);
  ASSERT_GT(show.cover().total, 1) << "the demo type must hold several documents";
  // Names of the pages written before the export stopped.
  std::vector<std::string> feitos;
  for (const auto& f : fs::directory_iterator(d.demo.html() / "2026" / "html"))
    feitos.push_back(f.path().filename().string());
  EXPECT_EQ(feitos.size(), 1u) << "one page, the one done before the cancel";
  EXPECT_FALSE(Tem(d.window.calls, "EndProgram:0"));
  EXPECT_TRUE(Tem(d.window.calls, "EndProgram:2"));
  ASSERT_FALSE(d.ui.messages.empty());
  EXPECT_NE(d.ui.messages.back().text.find("1 de " + std::to_string(show.cover().total)), std::string::npos)
      << d.ui.messages.back().text;
}

}  // namespace
}  // namespace tav::test
