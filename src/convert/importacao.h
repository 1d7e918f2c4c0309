// Import of a file into the open document (action "Importar"), without a
// screen: the open dialog's filter list, the question of where to import
// from, and reading the chosen file into a document.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "common/result.h"
#include "common/ui.h"
#include "doc/document.h"
#include "convert/document_converter.h"

namespace tav {

// One entry of the import dialog's filter list.
struct FiltroImportacao {
  std::string_view descricao;
  std::string_view mascaras;  // ";"-separated
};

// The import dialog's entries in their order. Entry 1 (1-based) is read as
// RTF by our reader; every other entry goes through the document converter.
inline constexpr std::array<FiltroImportacao, 9> kFiltrosImportacao = {{
    {"Formato Rich Text", "*.rtf"},
    {"Documento do Word 2007-2013", "*.docx"},
    {"Documento do Word 97-2003", "*.doc"},
    {"HTML Document", "*.htm;*.html;*.htx"},
    {"Documento Macro do Word 2007-2013", "*.docm"},
    {"Documento do Works 6 - 9", "*.wps"},
    {"Recuperar Texto de Qualquer Arquivo", "*.*"},
    {"WordPerfect 6.x", "*.doc;*.wpd"},
    {"WordPerfect 5.x", "*.doc"},
}};

// The list as the open dialog takes it: "descricao|mascaras|..." in order.
std::string TextoFiltroImportacao();

// Reads `file` as the import dialog's entry `filtro` (1-based) gives it:
// entry 1 with our RTF reader, any other through the document converter and
// then our reader. Fails with kMsgArquivoNaoEncontrado when `file` is empty
// or not a file, with the converter's messages (document_converter.h), or
// with MensagemFalhaConversao() when the RTF cannot be read. The open
// document is not touched here: a failure loses nothing.
Result<Document> LeArquivoImportacao(const std::filesystem::path& file, int filtro,
                                     const ConverterOptions& options = {});

// --- PerguntaImportacao -------------------------------------------------------

enum class TipoDialogo { kConfirmacao, kAtencao, kErro, kInformacao };

// The caption of a dialog type: "Confirmação", "Atenção", "Erro",
// "InFormação".
std::string_view LegendaDialogo(TipoDialogo tipo);

// The platform buttons and the labels this question gives them.
enum class BotaoDialogo { kYes, kNo, kCancel, kAbort, kRetry, kIgnore, kAll, kHelp };
struct RotuloBotao {
  BotaoDialogo botao;
  std::string_view rotulo;
};
inline constexpr std::array<RotuloBotao, 8> kRotulosImportacao = {{
    {BotaoDialogo::kYes, "Do &Disco"},
    {BotaoDialogo::kNo, "Do S&istema"},
    {BotaoDialogo::kCancel, "&Cancelar"},
    {BotaoDialogo::kAbort, "&Abortar"},
    {BotaoDialogo::kRetry, "&Repetir"},
    {BotaoDialogo::kIgnore, "&Ignorar"},
    {BotaoDialogo::kAll, "&Todos"},
    {BotaoDialogo::kHelp, "A&juda"},
}};
std::string_view RotuloBotaoImportacao(BotaoDialogo botao);

inline constexpr std::string_view kPerguntaImportacao = "Como Deseja Importar um Arquivo para o Documento em Edição?";

// Shows `texto` with the caption of `tipo` and `botoes`; returns the answer.
MsgAnswer PerguntaImportacao(Ui& ui, std::string_view texto, TipoDialogo tipo, MsgButtons botoes);

// Where the import takes its text from.
enum class OrigemImportacao { kCancelada, kDisco, kSistema };

// Where an import reads from: only the secretariat editor (module "ZLQ") asks
// kPerguntaImportacao (Yes, No, Cancel): Cancel stops, No ("Do S&istema")
// imports from another stored document, any other answer from disk. Every
// other module imports from disk without asking.
OrigemImportacao PerguntaOrigemImportacao(Ui& ui, std::string_view modulo);

// --- actImportarExecute -----------------------------------------------------

inline constexpr std::string_view kTituloImportando = " Importando Arquivo";

// What the import action needs of the main window.
class JanelaImportacao {
 public:
  virtual ~JanelaImportacao() = default;
  // The open dialog with `filtro` (TextoFiltroImportacao()); the chosen file
  // (empty when cancelled) and the chosen filter entry, 1-based.
  virtual std::pair<std::filesystem::path, int> EscolheArquivo(std::string_view filtro) = 0;
  // The general progress window (ShowCarregando): shown with `titulo`, or
  // hidden.
  virtual void Carregando(bool visible, std::string_view titulo) = 0;
  // Puts the open document's row into edit state, replaces its text column
  // (cdsRTF.TEXTO_RTF, or cdsEDITOR.RTF in the management system) with `rtf`
  // and posts it in memory; the editor then shows the new text. Nothing
  // goes to the server here.
  virtual Status GravaTextoImportado(const std::string& rtf) = 0;
  // Puts the open document's row back into edit state.
  virtual void EditaDocumento() = 0;
  // Import from the system: the document search window over the
  // background; its "Importar DOC" button copies the chosen text.
  virtual void ImportaDoSistema() = 0;
};

// The action "Importar": asks where from (PerguntaOrigemImportacao), shows
// the open dialog, and reads the file with LeArquivoImportacao behind the
// progress window " Importando Arquivo". A cancelled dialog or a missing
// file says "Arquivo não Encontrado!". On success the text column gets the
// file's text as RTF; on failure the document keeps its text and the
// failure's message is shown. In every case the progress window is hidden
// and the row left in edit state.
void actImportarExecute(Ui& ui, JanelaImportacao& janela, std::string_view modulo,
                        const ConverterOptions& options = {});

}  // namespace tav
