// TdmEditor: the editor's one data module. It owns the database connection
// `Conexao`, the datasets over the secretariat and management tables, the
// general-purpose query vehicles, the view-only flag and the two progress
// windows. It lives until the program ends; everything runs on the
// user-interface thread.
//
// Connecting. The connection is made on first use: opening any dataset of
// the module (every Abre... routine, Abre(dataset), or Open() of a dataset
// or vehicle, through its BeforeOpen), the direct queries and Conexao() run
// the connection set-up (ConectaEditor, connection_setup.h) when it is not
// open. Code that replaces a dataset's BeforeOpen must call Conexao() in it.
// An attachment found lost (server restarted, attachment killed) is
// dropped and made again by the next Conexao(); the datasets keep their
// rows and pending changes meanwhile.
//
// Datasets. Each dataset's SQL text is in editor_sql.h; `kEditorDatasets`
// below lists its fields with their key (K) and required (R) flags. Changes
// are applied with rows located by their key fields only. Handlers:
//   - cdsRTF, cdsDados, cdsPar, cdsEDITOR: a failed post shows
//     TraduzErroBanco and the error goes on to the caller; each row the
//     server refuses when changes are applied shows TraduzErroBanco once, as
//     it is refused (OnUpdateError), also when the apply then gives up;
//   - those four and cdsMRTF: a refused deletion is undone, any other refused
//     change stays pending with its values as edited, the next row goes on;
//   - cdsEDITOR new record: ID_DOC := -(rows + random 0..999 + 1);
//   - cdsMRTF new record: CODIGO := 0; insert post: CODIGO := the next value
//     of GEN_MODELO_RTF (an edit consumes none).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui.h"
#include "data/dataset/dataset.h"
#include "data/fb/connection.h"
#include "data/module/connection_setup.h"
#include "data/module/direct_query.h"
#include "data/module/document_key.h"
#include "data/settings_paths.h"

namespace tav {

// A field of a module dataset as the suite declared it.
struct EditorFieldSpec {
  std::string_view name;
  data::FieldType type;
  int size;  // characters of a text; 0 otherwise
  bool key;
  bool required;
};

struct EditorDatasetSpec {
  std::string_view name;  // "cdsRTF"
  std::string_view sql;
  std::vector<EditorFieldSpec> fields;  // empty: whatever the query gives
  bool read_only;
};

// The module's datasets in the order above: cdsRTF, cdsRTF_Modelo, cdsPar,
// cdsDados, cdsAutores, cdsLOTE, cdsHTML, cdsEDITOR, cdsMRTF, cdsCliente.
const std::vector<EditorDatasetSpec>& EditorDatasets();

class TdmEditor {
  // First in, last out: the datasets below hold on to it.
  Ui& ui_;
  ConnectionRequest request_;
  fb::Connection conexao_;

 public:
  // `request` carries the settings location and the command-line run mode
  // (its login fields start UsuarioBanco/SenhaBanco, which may be set later,
  // before the first connect).
  TdmEditor(Ui& ui, ConnectionRequest request);
  ~TdmEditor();
  TdmEditor(const TdmEditor&) = delete;
  TdmEditor& operator=(const TdmEditor&) = delete;

  // The secretariat login chosen at start.
  std::string UsuarioBanco;
  std::string SenhaBanco;
  // View-only start.
  bool VISUALIZAR_DOC = false;

  // The connection, set up and opened when it is not open yet, or attached
  // again when its attachment was lost (fb::Connection::lost(): the server
  // went away or the attachment was killed); the datasets keep their rows
  // and pending changes. Throws what ConectaEditor throws (fb::DbError,
  // ProgramEndRequested on the first connect); a failed reconnect leaves
  // the connection closed, to be tried again at the next use.
  fb::Connection& Conexao();
  // The connection as it is, open or not.
  fb::Connection& ConexaoAtual() { return conexao_; }

  // Document text / data of a secretariat document.
  data::Dataset cdsRTF;
  data::Dataset cdsRTF_Modelo;
  data::Dataset cdsPar;
  data::Dataset cdsDados;
  data::Dataset cdsAutores;
  data::Dataset cdsLOTE;
  data::Dataset cdsHTML;
  // Management documents and templates, entity record.
  data::Dataset cdsEDITOR;
  data::Dataset cdsMRTF;
  data::Dataset cdsCliente;
  // Vehicles: the caller sets the command text (and key fields to apply).
  data::Dataset cdsAux;
  data::Dataset cdsBusca;
  data::Dataset cdsVer;
  data::Dataset cdsVerAux;
  data::Dataset cdsDesFor;
  DirectQuery qrAux;
  DirectQuery qrAtualiza;
  DirectQuery sqlAux;

  // Each opener closes its dataset, binds the values as parameters, opens it
  // and returns true when a row was found. Throws fb::DbError (the dataset
  // is then closed) or what the connection set-up throws.
  bool AbreRTF(const DocumentKey& key);
  bool AbreDados(const DocumentKey& key);
  bool AbrePar(int empresa, int codigo);
  // Every :indice of the query takes `indice` (the document's INDICE_DOC).
  bool AbreAutores(int indice);
  bool AbreLote(int lote);
  bool AbreHTML(std::string_view exercicio, int empresa, int tipo);
  bool AbreEditor(const ManagementDocumentKey& key);
  bool AbreMRTF(int codigo);
  bool AbreCliente();
  // Any dataset of the module with its parameters as set: connects when
  // needed, closes, opens.
  bool Abre(data::Dataset& dataset);

  // The general progress window. Visible true shows it (made once, then
  // kept) with `titulo`; Parte or Total above 0 shows the bar and sets what
  // is above 0, else the bar is hidden and zeroed; then pending events run.
  // Visible false hides it (nothing at all when it is not shown). Never
  // raises.
  void ShowCarregando(bool visible, const std::string& titulo, int parte, int total) noexcept;
  // The dictionary progress window: shown with `titulo`, or closed; then
  // pending events run. Closing a window that is not shown does nothing.
  // Never raises.
  void ShowCarregandoDic(bool visible, const std::string& titulo) noexcept;
  const ProgressState& Carregando() const { return progresso_; }

  // True when the administrator login opens `base_dados` (trial connection).
  bool VerificaUsuPadraoQXT(std::string_view base_dados) const;

  // The translated boxes of a database error (TraduzErroBanco) for errors
  // that no dataset handler has shown.
  void MostraErroBanco(std::string_view mensagem) { ShowDbError(mensagem); }

  // The random part of new cdsEDITOR identities: 0..999. Tests replace it.
  std::function<int()> Aleatorio;

  const SettingsLocation& where() const { return request_.where; }
  const std::string& modo() const { return request_.modo; }

 private:
  void Wire();
  void ShowDbError(std::string_view message);

  ProgressState progresso_;
  bool dicionario_visivel_ = false;
  // Set once the connection has opened: later connects are reconnects.
  bool ja_conectou_ = false;
};

}  // namespace tav
