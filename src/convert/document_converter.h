// The installed document converter (LibreOffice headless): turns a file of
// any format it reads into RTF for our own reader.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tav {

struct ConverterOptions {
  // The converter program; empty: "soffice" on PATH, else LibreOffice's
  // usual install folder.
  std::filesystem::path soffice;
  // A conversion that takes longer is stopped (its whole process group is
  // killed) and fails.
  std::chrono::milliseconds timeout{std::chrono::minutes(2)};
  // Where the private scratch folder is made; empty: the system's temporary
  // folder.
  std::filesystem::path temp_root;
};

// The converter program `options` name, when it is there and executable.
std::optional<std::filesystem::path> FindConverter(const ConverterOptions& options);

// Messages of a failed import.
inline constexpr std::string_view kMsgArquivoNaoEncontrado = "Arquivo não Encontrado!";
std::string MensagemConversorAusente();
std::string MensagemFalhaConversao(const std::filesystem::path& file);
std::string MensagemTempoEsgotado(const std::filesystem::path& file);

// Converts `file` to RTF and returns the RTF bytes. The converter runs
// without a shell, from an argument list, with a profile of its own in a
// private scratch folder (mode 0700) that is removed afterwards, and with
// the time limit of `options`.
// Fails with kMsgArquivoNaoEncontrado when `file` is not a readable file,
// MensagemConversorAusente() when there is no converter,
// MensagemTempoEsgotado() when it ran out of time, and
// MensagemFalhaConversao() when it ended without writing the RTF.
Result<std::string> ConverteParaRtf(const std::filesystem::path& file, const ConverterOptions& options = {});

}  // namespace tav
