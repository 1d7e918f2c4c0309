/*
 * Manages the editor's document tabs. AbasDocumento holds a list of Aba entries, and any Aba
 * without a Document of its own shows the form's bound document. The constructor creates one
 * entry, and the move and close methods refuse index 0. Opening, recent-file clicks, saving and
 * closing go through LeArquivoDocumento and GravaArquivoDocumento, which choose RTF or plain text
 * in UTF-8 or Windows-1252 from the extension and the content. The index ativa_ is kept pointing
 * at the same tab across erase and swap, and each change ends in Avisa so on_change can redraw.
 */
#include "editor/abas.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/ci_string.h"
#include "common/encoding.h"
#include "common/safe_file.h"
#include "doc/edit.h"
#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"
#include "formats/text/text_writer.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Only ASCII letters are lowered; bytes of multibyte characters are left as they are.
std::string Minusculas(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool Utf8Valido(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const size_t antes = i;
    if (DecodeUtf8(s, i) == U'\uFFFD' && s.substr(antes, 3) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

}  // namespace

int ImagemAba(bool tem_arquivo, FormatoArquivo formato, bool modificado) {
  int imagem = 0;
  if (tem_arquivo) {
    switch (formato) {
      case FormatoArquivo::kRvf: imagem = 1; break;
      case FormatoArquivo::kRtf: imagem = 2; break;
      case FormatoArquivo::kTexto:
      case FormatoArquivo::kTextoAnsi: imagem = 3; break;
      case FormatoArquivo::kOutro: imagem = 0; break;
    }
  }
  // Modification adds 4 to the image index. For example, a modified RTF gives 6, and a modified
  // tab without a file gives 4.
  return modificado ? imagem + 4 : imagem;
}

// The extension is compared in lower case. Anything other than .txt or .rvf, including no
// extension, is saved as RTF.
FormatoArquivo FormatoPorNome(const fs::path& file) {
  const std::string ext = Minusculas(file.extension().string());
  if (ext == ".txt") return FormatoArquivo::kTexto;
  if (ext == ".rvf") return FormatoArquivo::kRvf;
  return FormatoArquivo::kRtf;
}

Result<ArquivoLido> LeArquivoDocumento(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Opening a directory can succeed, so it is rejected explicitly.
  if (!in || fs::is_directory(file))
    return Result<ArquivoLido>::Error("Não foi possível abrir o arquivo " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string dados = bytes.str();
  const std::string ext = Minusculas(file.extension().string());
  ArquivoLido lido;
  size_t b = 0;
  while (b < dados.size() && (dados[b] == ' ' || dados[b] == '\r' || dados[b] == '\n' || dados[b] == '\t')) ++b;
  // An .rtf or .rvf extension forces the RTF reader even if the content does not start as RTF.
  if (ext == ".rtf" || ext == ".rvf" || dados.compare(b, 5, "{\\rtf") == 0) {
    Result<Document> doc = ReadRtf(dados);
    if (!doc.ok()) return Result<ArquivoLido>::Error(file.string() + ": " + doc.message());
    lido.documento = std::move(doc).value();
    // An .rvf file is read as RTF, and GravaArquivoDocumento writes RTF for it too.
    lido.formato = ext == ".rvf" ? FormatoArquivo::kRvf : FormatoArquivo::kRtf;
    return lido;
  }
  std::string texto = dados;
  if (texto.compare(0, 3, "\xEF\xBB\xBF") == 0) texto.erase(0, 3);
  // Text that is not valid UTF-8 is converted from Windows-1252 and marked kTextoAnsi, so saving
  // writes the same encoding back.
  if (Utf8Valido(texto)) {
    lido.formato = FormatoArquivo::kTexto;
  } else {
    texto = Cp1252ToUtf8(texto);
    lido.formato = FormatoArquivo::kTextoAnsi;
  }
  // An empty text leaves the new Document as it was default-constructed.
  if (!texto.empty()) {
    DocCursor ed(lido.documento);
    ed.InsertText(texto, 0);
  }
  return lido;
}

Status GravaArquivoDocumento(const Document& doc, const fs::path& file, FormatoArquivo formato) {
  if (formato == FormatoArquivo::kTexto || formato == FormatoArquivo::kTextoAnsi) {
    TextWriteOptions o;
    o.encoding = formato == FormatoArquivo::kTextoAnsi ? TextWriteOptions::Encoding::kWindows1252
                                                        : TextWriteOptions::Encoding::kUtf8;
    return WriteText(doc, file, o);
  }
  return WriteFileAtomically(file, WriteRtf(doc));
}

AbasDocumento::AbasDocumento(MainForm& form, DialogosArquivo dialogos) : form_(form), dialogos_(std::move(dialogos)) {
  abas_.push_back(std::make_unique<Aba>());
}

void AbasDocumento::Reinicia() {
  abas_.resize(1);
  abas_[0]->modificado = false;
  ativa_ = 0;
  Avisa();
}

Document& AbasDocumento::Documento(size_t i) {
  Aba& a = *abas_.at(i);
  // at() throws for a bad index.
  return a.documento ? *a.documento : form_.bound().document();
}

std::string AbasDocumento::Nome(size_t i) const {
  const Aba& a = *abas_.at(i);
  if (Vinculada(i)) return form_.estado.TituloDocumento;
  if (a.arquivo.empty()) return std::string(kSemTitulo);
  return a.arquivo.filename().string();
}

std::vector<AbaVisivel> AbasDocumento::Abas() const {
  std::vector<AbaVisivel> out;
  for (size_t i = 0; i < abas_.size(); ++i) {
    const Aba& a = *abas_[i];
    AbaVisivel v;
    v.legenda = Nome(i);
    // A new document shows that it has no file yet.
    if (!Vinculada(i) && a.arquivo.empty()) v.legenda += " (*)";
    v.imagem = ImagemAba(!a.arquivo.empty(), a.formato, a.modificado);
    out.push_back(std::move(v));
  }
  return out;
}

std::string AbasDocumento::TituloImpressao() const {
  // ativa_ is not range-checked here and must be a valid index.
  const Aba& a = *abas_[ativa_];
  return a.arquivo.empty() ? std::string() : a.arquivo.filename().string();
}

void AbasDocumento::Avisa() {
  if (on_change) on_change();
}

void AbasDocumento::Mostra(size_t i) {
  EditorWindow& w = form_.window();
  w.ShowDocument(&Documento(i));
  // ativa_ changes only after the window already shows the document.
  ativa_ = i;
  w.FocusEditor();
}

void AbasDocumento::rvActionNew1Execute() {
  // The current document is flushed before a new one takes the window.
  form_.window().FlushDocument();
  auto aba = std::make_unique<Aba>();
  aba->documento = std::make_unique<Document>();
  aba->documento->page = PaginaPadrao();
  abas_.push_back(std::move(aba));
  Mostra(abas_.size() - 1);
  Avisa();
}

bool AbasDocumento::rvActionOpen1Execute() {
  const size_t anterior = ativa_;
  // The tab is created before the dialog is shown, so both a cancel and a failed read must remove
  // it again.
  rvActionNew1Execute();
  const size_t nova = ativa_;
  std::optional<fs::path> arquivo = dialogos_.abrir ? dialogos_.abrir() : std::nullopt;
  Result<ArquivoLido> lido = Result<ArquivoLido>::Error("");
  if (arquivo) {
    lido = LeArquivoDocumento(*arquivo);
    if (!lido.ok()) form_.ui().Error(lido.message());
  }
  if (!arquivo || !lido.ok()) {
    abas_.erase(abas_.begin() + static_cast<std::ptrdiff_t>(nova));
    // The earlier tab is shown again, bounded by the new last index.
    Mostra(std::min(anterior, abas_.size() - 1));
    Avisa();
    return false;
  }
  Aba& a = *abas_[nova];
  a.formato = lido.value().formato;
  *a.documento = std::move(lido.value().documento);
  a.arquivo = *arquivo;
  a.modificado = false;
  Mostra(nova);
  ArquivoMudou(nova);
  return true;
}

bool AbasDocumento::Ribbon1RecentItemClick(size_t indice) {
  if (indice >= recentes_.size()) return false;
  const fs::path arquivo = recentes_[indice].arquivo;
  const std::string nome = arquivo.filename().string();
  // The format starts from the first recent entry, which exists because indice is in range. It is
  // then taken from the first entry whose caption equals the file name, ignoring case.
  FormatoArquivo formato = recentes_.front().formato;
  for (const ArquivoRecente& r : recentes_)
    if (EqualsIgnoreCase(r.legenda, nome)) {
      formato = r.formato;
      break;
    }
  // The file is read before PodeFechar asks, so a failed read leaves the active document
  // unchanged.
  Result<ArquivoLido> lido = LeArquivoDocumento(arquivo);
  if (!lido.ok()) {
    form_.ui().Error(lido.message());
    return false;
  }
  // The file replaces the active document: its changes are offered first.
  if (!PodeFechar(ativa_)) return false;
  if (Vinculada(ativa_)) {
    // The bound editor takes the file as its text; the next save stores it.
    BoundDocument& editor = form_.bound();
    form_.EditaDocumento();
    editor.document() = std::move(lido.value().documento);
    editor.cursor().Refresh();
    editor.cursor().MoveToStart();
    form_.window().ShowDocument(&editor.document());
    editor.Changed();
    // Tab 0 is marked as modified and is cleared only when rvActionSave1Execute succeeds.
    abas_[0]->modificado = true;
    Avisa();
    return true;
  }
  Aba& a = *abas_[ativa_];
  // Plain text keeps the encoding it was found in.
  const FormatoArquivo achado = lido.value().formato;
  const auto texto = [](FormatoArquivo f) { return f == FormatoArquivo::kTexto || f == FormatoArquivo::kTextoAnsi; };
  // For example, a stored kTexto with a found kTextoAnsi gives kTextoAnsi, while a stored kRtf
  // stays kRtf whatever was found.
  a.formato = texto(formato) && texto(achado) ? achado : formato;
  *a.documento = std::move(lido.value().documento);
  a.arquivo = arquivo;
  a.modificado = false;
  Mostra(ativa_);
  ArquivoMudou(ativa_);
  return true;
}

void AbasDocumento::SRVTabSet1Change(int n) {
  const int ultimo = static_cast<int>(abas_.size()) - 1;
  // Out-of-range tab numbers are clamped to the first or last tab.
  const size_t i = static_cast<size_t>(std::clamp(n, 0, ultimo));
  form_.window().FlushDocument();
  Mostra(i);
  Avisa();
}

bool AbasDocumento::SRVTabSet1TabMove(size_t de, size_t para) {
  // Tab 0 never moves. Two tabs trade places, and ativa_ follows whichever of them was active.
  if (de == 0 || para == 0 || de >= abas_.size() || para >= abas_.size()) return false;
  if (de == para) return true;
  std::swap(abas_[de], abas_[para]);
  if (ativa_ == de) {
    ativa_ = para;
  } else if (ativa_ == para) {
    ativa_ = de;
  }
  Avisa();
  return true;
}

bool AbasDocumento::PodeFechar(size_t i) {
  form_.window().FlushDocument();
  // With an unmodified tab nothing is asked. Yes saves, No discards, and Cancel keeps the tab
  // open.
  if (!abas_.at(i)->modificado) return true;
  const MsgAnswer a = form_.ui().ShowMessage({"Atenção", "Deseja salvar as alterações em \"" + Nome(i) + "\"?",
                                              MsgIcon::kQuestion, MsgButtons::kYesNoCancel, true});
  if (a == MsgAnswer::kCancel) return false;
  if (a == MsgAnswer::kNo) return true;
  if (Vinculada(i)) return form_.rvActionSave1Execute();
  return SalvaArquivo(i, false);
}

void AbasDocumento::Fecha(size_t i) {
  const bool era_ativa = i == ativa_;
  abas_.erase(abas_.begin() + static_cast<std::ptrdiff_t>(i));
  if (era_ativa) {
    // The next tab takes its place, else the previous one: the bound tab
    // comes back only when it is the last one left.
    Mostra(std::min(i, abas_.size() - 1));
  } else if (ativa_ > i) {
    --ativa_;
  }
  Avisa();
}

bool AbasDocumento::SRVTabSet1CloseTab(size_t i) {
  // Tab 0, a bad index and the last remaining tab cannot be closed.
  if (abas_.size() <= 1 || i == 0 || i >= abas_.size()) return false;
  if (!PodeFechar(i)) return false;
  Fecha(i);
  return true;
}

bool AbasDocumento::actCloseExecute() { return SRVTabSet1CloseTab(ativa_); }

void AbasDocumento::DocumentoAlterado() {
  Aba& a = *abas_[ativa_];
  // Avisa fires only on the first change after a save or load.
  if (a.modificado) return;
  a.modificado = true;
  Avisa();
}

bool AbasDocumento::SalvaArquivo(size_t i, bool perguntar_nome) {
  Aba& a = *abas_.at(i);
  form_.window().FlushDocument();
  fs::path destino = a.arquivo;
  FormatoArquivo formato = a.formato;
  // Save As, or a tab without a file, asks for a name, and the format is then chosen from that
  // name's extension.
  if (destino.empty() || perguntar_nome) {
    std::optional<fs::path> escolhido = dialogos_.salvar_como ? dialogos_.salvar_como(Nome(i)) : std::nullopt;
    if (!escolhido) return false;
    destino = *escolhido;
    formato = FormatoPorNome(destino);
  }
  const Status s = GravaArquivoDocumento(*a.documento, destino, formato);
  if (!s.ok()) {
    form_.ui().Error(s.message());
    return false;
  }
  const bool novo_nome = destino != a.arquivo;
  a.arquivo = destino;
  a.formato = formato;
  a.modificado = false;
  // A new path also moves the file to the front of the recent list.
  if (novo_nome) {
    ArquivoMudou(i);
  } else {
    Avisa();
  }
  return true;
}

void AbasDocumento::ArquivoMudou(size_t i) {
  const Aba& a = *abas_.at(i);
  if (!a.arquivo.empty()) {
    // Any earlier entry for the same path is removed, so each path appears once and the newest
    // comes first.
    std::erase_if(recentes_, [&](const ArquivoRecente& r) { return r.arquivo == a.arquivo; });
    recentes_.insert(recentes_.begin(), ArquivoRecente{a.arquivo.filename().string(), a.arquivo, a.formato});
  }
  Avisa();
}

bool AbasDocumento::rvActionSave1Execute() {
  if (Vinculada(ativa_)) {
    form_.window().FlushDocument();
    const bool ok = form_.rvActionSave1Execute();
    if (ok && abas_[0]->modificado) {
      abas_[0]->modificado = false;
      Avisa();
    }
    return ok;
  }
  return SalvaArquivo(ativa_, false);
}

bool AbasDocumento::rvActionSaveAs1Execute() {
  // The bound tab has no Save As, so this returns false.
  if (Vinculada(ativa_)) return false;
  return SalvaArquivo(ativa_, true);
}

bool AbasDocumento::OfereceSalvarArquivos() {
  form_.window().FlushDocument();
  // Tab 0 is skipped; only file tabs are offered here. Cancel stops at once, and so does a save
  // that fails.
  for (size_t i = 1; i < abas_.size(); ++i) {
    if (!abas_[i]->modificado) continue;
    const MsgAnswer a = form_.ui().ShowMessage({"Atenção", "Deseja salvar as alterações em \"" + Nome(i) + "\"?",
                                                MsgIcon::kQuestion, MsgButtons::kYesNoCancel, true});
    if (a == MsgAnswer::kCancel) return false;
    // A file that could not be written keeps the window open: the box said why.
    if (a == MsgAnswer::kYes && !SalvaArquivo(i, false)) return false;
  }
  return true;
}

}  // namespace tav
