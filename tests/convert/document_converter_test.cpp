/*
 * Checks ConverteParaRtf and FindConverter against small shell scripts that pose as the converter.
 * The cases cover a missing input or converter, the argument list and private scratch folder
 * handed to the converter, a converter that writes nothing or exits with an error, and a timeout
 * that must kill the converter's own children too. Each run that reaches the converter must leave
 * the scratch root empty.
 */
#include "convert/document_converter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/test_support.h"

namespace tav {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Writes a sh script with owner-only read, write and execute bits so it can be run as the
// converter; returns its path.
std::filesystem::path Script(const TempDir& dir, const std::string& name, const std::string& body) {
  const auto path = dir / name;
  WriteFile(path, "#!/bin/sh\n" + body);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

bool Empty(const std::filesystem::path& folder) { return std::filesystem::is_empty(folder); }

TEST(ConverteParaRtf, MissingFileAndMissingConverter) {
  TempDir dir;
  WriteFile(dir / "a.docx", "x");
  ConverterOptions no_converter;
  // The parent folder "no" does not exist, so no converter can be found there.
  no_converter.soffice = dir / "no" / "soffice";
  struct Case {
    std::filesystem::path file;
    ConverterOptions options;
    std::string message;
  } cases[] = {
      {dir / "missing.docx", {}, "Arquivo não Encontrado!"},
      {"", {}, "Arquivo não Encontrado!"},
      {dir.path(), {}, "Arquivo não Encontrado!"},  // a folder is no file
      {dir / "a.docx", no_converter, MensagemConversorAusente()},
  };
  // An empty path and a folder get the same not-found message as a missing file; the converter
  // message comes only when the input exists.
  for (const auto& c : cases) {
    const auto r = ConverteParaRtf(c.file, c.options);
    ASSERT_FALSE(r.ok()) << c.file;
    EXPECT_EQ(r.message(), c.message) << c.file;
  }
  EXPECT_FALSE(FindConverter(no_converter));
}

TEST(ConverteParaRtf, RunsTheConverterWithAnArgumentListAndAPrivateFolder) {
  TempDir dir, scratch;
  // A fake converter: records its arguments one a line and writes the RTF
  // where --outdir says.
  const auto fake = Script(dir, "soffice", "ARGS='" + (dir / "args").string() + "'\nMODE='" +
                                              (dir / "mode").string() + "'\n" + R"SH(
for a in "$@"; do printf '%s\n' "$a"; done > "$ARGS"
while [ $# -gt 1 ]; do [ "$1" = --outdir ] && out=$2; shift; done
ls -ld "$(dirname "$out")" | cut -c1-10 > "$MODE"
name=$(basename "$1" .docx)
printf '{\\rtf1 ok}' > "$out/$name.rtf"
)SH");
  // A name with blanks and a shell substitution: if it passed through a shell, x would appear in
  // the current folder, which is checked below.
  const auto input = dir / "nome com $(touch x) e espaço.docx";
  WriteFile(input, "x");
  ConverterOptions options;
  options.soffice = fake;
  const auto root = scratch / "pasta com espaço";
  std::filesystem::create_directory(root);
  options.temp_root = root;
  const auto r = ConverteParaRtf(input, options);
  ASSERT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.value(), "{\\rtf1 ok}");

  const std::string args = ReadFile(dir / "args");
  // The profile URL percent-encodes the blank as %20 and the ç as its UTF-8 bytes %C3%A7, and sits
  // in a tav-import- folder under temp_root.
  EXPECT_NE(args.find("-env:UserInstallation=file://" + scratch.path().string() + "/pasta%20com%20espa%C3%A7o/tav-import-"),
            std::string::npos)
      << args;
  EXPECT_NE(args.find("--headless\n"), std::string::npos);
  EXPECT_NE(args.find("--convert-to\nrtf\n--outdir\n"), std::string::npos);
  // The whole name on a line of its own shows it arrived as one argument.
  EXPECT_NE(args.find("\n" + input.string() + "\n"), std::string::npos) << "the name is one argument";
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "x"));
  // The script recorded the first ten characters of ls -ld for the outdir's parent; drwx------
  // means that folder is mode 0700.
  EXPECT_EQ(ReadFile(dir / "mode").substr(0, 10), "drwx------");
  EXPECT_TRUE(Empty(root)) << "the scratch folder is removed";
}

TEST(ConverteParaRtf, ConverterThatWritesNothingOrFails) {
  TempDir dir, scratch;
  WriteFile(dir / "a.doc", "x");
  ConverterOptions options;
  options.temp_root = scratch.path();
  // A clean exit with no RTF written and exit code 3 both give the conversion failure message, so
  // a missing output counts as failure whatever the exit code.
  for (const std::string body : {"exit 0\n", "exit 3\n"}) {
    options.soffice = Script(dir, "fake", body);
    const auto r = ConverteParaRtf(dir / "a.doc", options);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message(), MensagemFalhaConversao(dir / "a.doc"));
    EXPECT_TRUE(Empty(scratch.path()));
  }
}

TEST(ConverteParaRtf, TimeOutKillsTheWholeProcessGroup) {
  TempDir dir, scratch;
  WriteFile(dir / "a.doc", "x");
  // The converter starts a helper of its own, then hangs.
  ConverterOptions options;
  // The script backgrounds a sleep, saves that child's pid in dir/child, then sleeps itself; the
  // timeout is 500 ms.
  options.soffice = Script(dir, "slow", "sleep 60 &\necho $! > \"" + (dir / "child").string() + "\"\nsleep 60\n");
  options.timeout = std::chrono::milliseconds(500);
  options.temp_root = scratch.path();
  const auto start = std::chrono::steady_clock::now();
  const auto r = ConverteParaRtf(dir / "a.doc", options);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.message(), MensagemTempoEsgotado(dir / "a.doc"));
  // Ten seconds is far below the 60 s sleeps, so the call returned on the timeout, not on the
  // script ending.
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_TRUE(Empty(scratch.path()));

  const pid_t child = std::stoi(ReadFile(dir / "child"));
  // The helper was killed (once its new parent reaps it, it is gone).
  bool gone = false;
  // Polls up to 100 times 20 ms; the child counts as gone when its /proc stat is missing or
  // unreadable, or shows state Z right after the command name's closing parenthesis.
  for (int i = 0; i < 100 && !gone; ++i) {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string line;
    gone = !stat || !std::getline(stat, line) || line.find(") Z") != std::string::npos;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace tav
