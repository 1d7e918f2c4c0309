/*
 * Publishes the bound document. It is written as HTML into the exercise's "html" folder and as
 * plain text to "texto.txt"; that text is then reduced to upper-case lines without accents,
 * skipping the first line and blank lines. When cdsDados is open on a row, the lines joined by
 * CRLF are stored in its LEI_DOC field and committed. The lines are returned either way.
 */
#include "editor/publicacao.h"

#include <fstream>
#include <stdexcept>

#include "common/ci_string.h"
#include "editor/file_names.h"
#include "formats/html/html_writer.h"
#include "formats/text/text_writer.h"
#include "text/text_helpers.h"

namespace tav {
namespace {

std::string Maiusculas(std::string s) {
  // Only ASCII letters change; in PreparaTextoPublicacao this runs after RemoveAcentos.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

void Exige(const Status& s) {
  if (!s.ok()) throw std::runtime_error(s.message());
}

}  // namespace

std::vector<std::string> PreparaTextoPublicacao(const std::filesystem::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw std::runtime_error("Não foi possível abrir o arquivo " + arquivo.string());
  std::vector<std::string> linhas;
  std::string linha;
  bool primeira = true;
  while (std::getline(in, linha)) {
    // The binary read keeps the CR of CRLF lines. It is dropped here so that Trim and the
    // blank-line test see only the text.
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    // The first line of the text file is never kept.
    if (primeira) {
      primeira = false;
      continue;
    }
    std::string t = Trim(linha);
    if (t.empty()) continue;
    t = text::SubstituiTudo(t, "  ", " ");
    linhas.push_back(Maiusculas(text::RemoveAcentos(t)));
  }
  if (in.bad()) throw std::runtime_error("Erro ao ler o arquivo " + arquivo.string());
  return linhas;
}

std::vector<std::string> PublicaDocumento(MainForm& form) {
  const DocumentoAtual& e = form.estado;
  // The exercise becomes a folder name, so it gets the same check as the file name parts.
  Exige(ComponenteSeguro("o exercício", e.ExercicioAtual));
  const std::filesystem::path pasta_html = JuntaPasta(e.PastaArquivos, e.ExercicioAtual + "/html/");
  std::error_code ec;
  std::filesystem::create_directories(pasta_html, ec);
  if (ec) throw std::runtime_error("Não é possível criar o diretório: " + pasta_html.string());
  // An earlier "1.jpg" in the folder is removed; ec is not checked, so a missing file stops
  // nothing.
  std::filesystem::remove(pasta_html / "1.jpg", ec);

  Result<std::filesystem::path> html = ArquivoDoDocumento(pasta_html, e.SiglaDocumento, e.NumeroAtual, ".html");
  if (!html.ok()) throw std::runtime_error(html.message());
  form.window().FlushDocument();
  HtmlWriteOptions options;
  options.title = e.TituloDocumento;
  Exige(WriteHtml(form.bound().document(), html.value(), options));
  const std::filesystem::path texto = JuntaPasta(e.PastaArquivos, "texto.txt");
  Exige(WriteText(form.bound().document(), texto));
  std::vector<std::string> memo = PreparaTextoPublicacao(texto);

  data::Dataset& dados = form.dm().cdsDados;
  if (!dados.Active() || dados.IsEmpty()) return memo;
  std::string junto;
  // With memo {"A", "B"}, junto becomes "A\r\nB".
  for (size_t i = 0; i < memo.size(); ++i) {
    if (i) junto += "\r\n";
    junto += memo[i];
  }
  fb::Connection& conexao = form.dm().ConexaoAtual();
  try {
    if (dados.State() == data::DatasetState::kBrowse) dados.Edit();
    dados.FieldByName("LEI_DOC").Set(junto);
    if (dados.State() != data::DatasetState::kBrowse) dados.Post();
    if (!conexao.InTransaction()) conexao.StartTransaction();
    if (dados.UpdatesPending()) dados.ApplyUpdates(0);
    conexao.Commit();
  } catch (const std::exception&) {
    try {
      if (conexao.connected() && conexao.InTransaction()) conexao.Rollback();
    } catch (const std::exception&) {
    }
  }
  return memo;
}

}  // namespace tav
