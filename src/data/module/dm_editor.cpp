/*
 * Sets up the editor's data module. A static table pairs each module dataset with its SQL text and
 * field flags, and Wire applies it, points every dataset at the shared connection and installs the
 * error, new-record and post handlers. Conexao is the one way to the database: each dataset's
 * BeforeOpen, each Abre call and the three direct queries ask for it, and it reconnects through
 * ConectaEditor when the attachment is missing or lost. The Abre methods close a dataset, set its
 * parameters, reopen it and tell whether rows came back.
 */
#include "data/module/dm_editor.h"

#include <random>

#include "data/module/editor_sql.h"
#include "data/module/erro_banco.h"

namespace tav {

namespace {

using data::FieldType;

constexpr FieldType kInt = FieldType::kInteger;
constexpr FieldType kText = FieldType::kString;
constexpr FieldType kMemo = FieldType::kMemo;
constexpr FieldType kFloat = FieldType::kFloat;
constexpr FieldType kDate = FieldType::kDate;
constexpr FieldType kStamp = FieldType::kTimestamp;

std::vector<EditorFieldSpec> RtfFields() {
  return {{"COD_EMP_RTF", kInt, 0, true, true},
          {"NUMERO_RTF", kInt, 0, true, true},
          {"ANO_RTF", kText, 4, true, true},
          {"TIPO_RTF", kInt, 0, true, true},
          {"TEXTO_RTF", kMemo, 0, false, false}};
}

std::vector<EditorFieldSpec> ListaDocFields() {
  return {{"COD_EMP_DOC", kInt, 0, false, true},
          {"ANO_DOC", kText, 4, false, true},
          {"TIPO_DOC", kInt, 0, false, true},
          {"NUMERO_DOC", kInt, 0, false, true}};
}

std::vector<EditorFieldSpec> MrtfFields() {
  std::vector<EditorFieldSpec> f = {{"CODIGO", kInt, 0, true, false},
                                    {"TITULO", kText, 80, false, false},
                                    {"CABECALHO", kText, 1, false, false},
                                    {"MODALIDADE", kText, 4, false, false}};
  // Names live as long as the program: the table is built once.
  static const std::vector<std::string> pars = [] {
    std::vector<std::string> v;
    for (int i = 1; i <= 30; ++i) v.push_back("PAR" + std::to_string(i));
    return v;
  }();
  // The resulting order is CODIGO, TITULO, CABECALHO, MODALIDADE, PAR1 to PAR10, LISTAR, PAR11 to
  // PAR30, SISTEMA, CODSISTEMA and CONTROLE, which makes 38 fields.
  for (int i = 0; i < 10; ++i) f.push_back({pars[i], kText, 1, false, false});
  f.push_back({"LISTAR", kText, 1, false, false});
  for (int i = 10; i < 30; ++i) f.push_back({pars[i], kText, 1, false, false});
  f.push_back({"SISTEMA", kText, 1, false, false});
  f.push_back({"CODSISTEMA", kInt, 0, false, false});
  f.push_back({"CONTROLE", kText, 50, false, false});
  return f;
}

// Joins, with ";" and in field order, the names whose flag member is set. For RtfFields either
// flag gives "COD_EMP_RTF;NUMERO_RTF;ANO_RTF;TIPO_RTF", and a list with no flagged field gives "".
std::string FlaggedNames(const std::vector<EditorFieldSpec>& fields, bool EditorFieldSpec::*flag) {
  std::string out;
  for (const EditorFieldSpec& f : fields) {
    if (!(f.*flag)) continue;
    if (!out.empty()) out += ';';
    out += f.name;
  }
  return out;
}

int DefaultRandom() {
  // The engine is seeded once from random_device on the first call; each call returns a value from
  // 0 to 999 inclusive.
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 999)(engine);
}

}  // namespace

const std::vector<EditorDatasetSpec>& EditorDatasets() {
  // Built once on the first call and shared afterwards. The order of the entries must match
  // module_sets in Wire, which indexes both by position.
  static const std::vector<EditorDatasetSpec> specs = {
      {"cdsRTF", kSqlRTF, RtfFields(), false},
      {"cdsRTF_Modelo", kSqlRTFModelo, RtfFields(), false},
      {"cdsPar",
       kSqlPar,
       {{"COD_EMP_PAR", kInt, 0, true, true},
        {"CODIGO", kInt, 0, true, true},
        {"TITULO", kText, 40, false, false},
        {"PASTAMODELO", kText, 100, false, false},
        {"DOCMODELO", kText, 20, false, false},
        {"PASTAARQ", kText, 100, false, false},
        {"SIGLA", kText, 10, false, false},
        {"NOMEMENU", kText, 40, false, false},
        {"LOGIN_INC_PAR", kText, 10, false, false},
        {"DTA_INC_PAR", kStamp, 0, false, false},
        {"LOGIN_ALT_PAR", kText, 10, false, false},
        {"DTA_ALT_PAR", kStamp, 0, false, false},
        {"ME", kInt, 0, false, false},
        {"MD", kInt, 0, false, false},
        {"MT", kInt, 0, false, false},
        {"MB", kInt, 0, false, false},
        {"MC", kInt, 0, false, false},
        {"MR", kInt, 0, false, false},
        {"INICIO_PAR", kInt, 0, false, false},
        {"NUMERO_PAR", kInt, 0, false, false},
        {"CABECALHO_PAR", kText, 1, false, false}},
       false},
      {"cdsDados",
       kSqlDados,
       {{"COD_EMP_DOC", kInt, 0, true, true},
        {"INDICE_DOC", kInt, 0, true, true},
        {"TIPO_DOC", kInt, 0, false, true},
        {"NUMERO_DOC", kInt, 0, false, true},
        {"DATA_DOC", kDate, 0, false, false},
        {"REFER_DOC", kText, 80, false, false},
        {"LIVRO_DOC", kText, 15, false, false},
        {"FOLHA_DOC", kText, 40, false, false},
        {"PREFE_DOC", kText, 80, false, false},
        {"EMENTA_DOC", kText, 250, false, false},
        {"LEI_DOC", kMemo, 0, false, false},
        {"ANO_DOC", kText, 4, false, true},
        {"OBS_DOC", kText, 250, false, false},
        {"LOGIN_INC_DOC", kText, 10, false, false},
        {"DTA_INC_DOC", kStamp, 0, false, false},
        {"LOGIN_ALT_DOC", kText, 10, false, false},
        {"DTA_ALT_DOC", kStamp, 0, false, false},
        {"STATUS_DOC", kText, 1, false, false},
        {"CODIGO_CONTATO_DOC", kText, 20, false, false},
        {"LOTE_DOC", kInt, 0, false, false},
        {"RESPONSAVEL_DOC", kText, 60, false, false}},
       false},
      {"cdsAutores",
       kSqlAutores,
       {{"CODIGO", kInt, 0, false, false}, {"NOME", kText, 60, false, false}, {"TIPO", kText, 15, false, true}},
       true},
      {"cdsLOTE", kSqlLOTE, ListaDocFields(), true},
      {"cdsHTML", kSqlHTML, ListaDocFields(), true},
      {"cdsEDITOR",
       kSqlEDITOR,
       {{"ID_DOC", kFloat, 0, true, true},
        {"NUMERO", kInt, 0, false, true},
        {"TIPO", kInt, 0, false, true},
        {"CHAVE", kText, 9, false, true},
        {"DATADOC", kDate, 0, false, false},
        {"DIGITADO", kText, 1, false, false},
        {"RTF", kMemo, 0, false, false},
        {"NUMLIC", kInt, 0, false, false},
        {"CODIGO_TCE", kInt, 0, false, false},
        {"SESSAO", kInt, 0, false, false},
        {"CODIF", kInt, 0, false, false}},
       false},
      {"cdsMRTF", kSqlMRTF, MrtfFields(), false},
      {"cdsCliente", kSqlCliente, {}, false},
  };
  return specs;
}

TdmEditor::TdmEditor(Ui& ui, ConnectionRequest request)
    : ui_(ui),
      request_(std::move(request)),
      qrAux([this]() -> fb::Connection& { return Conexao(); }),
      qrAtualiza([this]() -> fb::Connection& { return Conexao(); }),
      sqlAux([this]() -> fb::Connection& { return Conexao(); }),
      Aleatorio(DefaultRandom) {
  // Copied into public members so that a later change to UsuarioBanco or SenhaBanco is what
  // Conexao uses for the next connect.
  UsuarioBanco = request_.usuario_banco;
  SenhaBanco = request_.senha_banco;
  Wire();
}

TdmEditor::~TdmEditor() = default;

fb::Connection& TdmEditor::Conexao() {
  if (conexao_.connected() && !conexao_.lost()) return conexao_;
  ConnectionRequest r = request_;
  r.usuario_banco = UsuarioBanco;
  r.senha_banco = SenhaBanco;
  // This is true once any connect has succeeded, so after the first attach a management database
  // that no longer opens raises DbError instead of ending the program.
  r.reconexao = conexao_.connected() || ja_conectou_;
  // A dead attachment is dropped first: its transaction is gone with it.
  conexao_.Close();
  ConectaEditor(conexao_, r, ui_);
  // Set only after ConectaEditor returns, so a first connect that throws leaves it false.
  ja_conectou_ = true;
  return conexao_;
}

void TdmEditor::ShowDbError(std::string_view message) { TraduzErroBanco(ui_, request_.where, message); }

void TdmEditor::Wire() {
  data::Dataset* const module_sets[] = {&cdsRTF,  &cdsRTF_Modelo, &cdsPar,    &cdsDados, &cdsAutores,
                                        &cdsLOTE, &cdsHTML,       &cdsEDITOR, &cdsMRTF,  &cdsCliente};
  const std::vector<EditorDatasetSpec>& specs = EditorDatasets();
  // Entry i of EditorDatasets configures module_sets[i]: cdsRTF gets kSqlRTF, and so on down to
  // cdsCliente, which gets kSqlCliente.
  for (size_t i = 0; i < specs.size(); ++i) {
    data::Dataset& ds = *module_sets[i];
    ds.SetCommandText(std::string(specs[i].sql));
    ds.SetKeyFields(FlaggedNames(specs[i].fields, &EditorFieldSpec::key));
    ds.SetRequiredFields(FlaggedNames(specs[i].fields, &EditorFieldSpec::required));
  }
  // Whichever dataset opens first makes the connection.
  const auto connect_on_open = [this](data::Dataset& ds) {
    ds.SetConnection(&conexao_);
    ds.BeforeOpen = [this](data::Dataset&) { Conexao(); };
  };
  for (data::Dataset* ds : module_sets) connect_on_open(*ds);
  // These five datasets share the connection but get no command text or field flags here.
  for (data::Dataset* ds : {&cdsAux, &cdsBusca, &cdsVer, &cdsVerAux, &cdsDesFor}) connect_on_open(*ds);

  cdsRTF.SetRefreshAfterApply(true);

  // A refused deletion comes back; any other refused change waits, as
  // edited, for the user's next save.
  const auto reconcile = [](data::Dataset&, const data::ReconcileError& e) {
    return e.kind == data::UpdateStatus::kDeleted ? data::ReconcileAction::kCancel : data::ReconcileAction::kSkip;
  };
  for (data::Dataset* ds : {&cdsRTF, &cdsDados, &cdsPar, &cdsEDITOR}) {
    // Errors are translated through TraduzErroBanco with the request's settings location.
    ds->OnPostError = [this](data::Dataset&, const std::exception& e) { ShowDbError(e.what()); };
    // Shown as the row is refused: a save with no error tolerance gives up
    // at the first refusal and never reaches the reconcile step.
    ds->OnUpdateError = [this](data::Dataset&, const data::ReconcileError& e) { ShowDbError(e.message); };
    ds->OnReconcileError = reconcile;
  }
  // cdsMRTF gets the reconcile rule but no message handlers.
  cdsMRTF.OnReconcileError = reconcile;

  // New management documents carry a negative identity until the host
  // numbers them.
  cdsEDITOR.OnNewRecord = [this](data::Dataset& ds) {
    // For example, with 5 records and a draw of 42 the new ID_DOC is -48; with DefaultRandom the
    // value is always -1 or below.
    ds.FieldByName("ID_DOC") = -static_cast<double>(ds.RecordCount() + Aleatorio() + 1);
  };
  // CODIGO starts at 0, and BeforePost replaces it when the record is inserted.
  cdsMRTF.OnNewRecord = [](data::Dataset& ds) { ds.FieldByName("CODIGO") = 0; };
  cdsMRTF.BeforePost = [this](data::Dataset& ds) {
    // Edits keep their CODIGO; only an insert takes a new code from the kSqlGenModeloRtf query.
    if (ds.State() != data::DatasetState::kInsert) return;
    sqlAux.SetSql(std::string(kSqlGenModeloRtf));
    sqlAux.Open();
    // Copied before Close because Field refers into the statement's current row; when no row came
    // back it is the null value, and CODIGO becomes null.
    const fb::Value cod = sqlAux.Field("COD");
    sqlAux.Close();
    ds.FieldByName("CODIGO") = cod;
  };
}

bool TdmEditor::Abre(data::Dataset& dataset) {
  // Connects or reconnects before Close and Open, so a lost attachment is replaced before the
  // dataset runs its SQL.
  Conexao();
  dataset.Close();
  dataset.Open();
  return !dataset.IsEmpty();
}

bool TdmEditor::AbreRTF(const DocumentKey& key) {
  // The dataset is closed before the parameters change, so the next Open runs with the new values.
  cdsRTF.Close();
  cdsRTF.SetParam("EMPRESA", key.EMPRESA);
  cdsRTF.SetParam("TIPO", key.TIPO);
  cdsRTF.SetParam("EXERCICIO", key.EXERCICIO);
  cdsRTF.SetParam("NUMERO", key.NUMERO);
  return Abre(cdsRTF);
}

bool TdmEditor::AbreDados(const DocumentKey& key) {
  cdsDados.Close();
  cdsDados.SetParam("EMPRESA", key.EMPRESA);
  cdsDados.SetParam("TIPO", key.TIPO);
  cdsDados.SetParam("NUMERO", key.NUMERO);
  cdsDados.SetParam("EXERCICIO", key.EXERCICIO);
  return Abre(cdsDados);
}

bool TdmEditor::AbrePar(int empresa, int codigo) {
  cdsPar.Close();
  cdsPar.SetParam("emp", empresa);
  cdsPar.SetParam("codigo", codigo);
  return Abre(cdsPar);
}

bool TdmEditor::AbreAutores(int indice) {
  cdsAutores.Close();
  cdsAutores.SetParam("indice", indice);
  return Abre(cdsAutores);
}

bool TdmEditor::AbreLote(int lote) {
  cdsLOTE.Close();
  cdsLOTE.SetParam("LOTE", lote);
  return Abre(cdsLOTE);
}

bool TdmEditor::AbreHTML(std::string_view exercicio, int empresa, int tipo) {
  cdsHTML.Close();
  cdsHTML.SetParam("EXERCICIO", std::string(exercicio));
  cdsHTML.SetParam("EMPRESA", empresa);
  cdsHTML.SetParam("TIPO", tipo);
  return Abre(cdsHTML);
}

bool TdmEditor::AbreEditor(const ManagementDocumentKey& key) {
  cdsEDITOR.Close();
  cdsEDITOR.SetParam("NUMERO", key.NUMERO);
  cdsEDITOR.SetParam("TIPO", key.TIPO);
  cdsEDITOR.SetParam("CHAVE", key.CHAVE);
  return Abre(cdsEDITOR);
}

bool TdmEditor::AbreMRTF(int codigo) {
  cdsMRTF.Close();
  cdsMRTF.SetParam("codigo", codigo);
  return Abre(cdsMRTF);
}

bool TdmEditor::AbreCliente() { return Abre(cdsCliente); }

void TdmEditor::ShowCarregando(bool visible, const std::string& titulo, int parte, int total) noexcept {
  try {
    if (!visible) {
      if (!progresso_.visible) return;
      // Hiding resets the title and counts, so the next show starts from an empty bar.
      progresso_ = ProgressState{};
      ui_.SetProgress(progresso_);
      return;
    }
    progresso_.visible = true;
    progresso_.title = titulo;
    // A call with neither count hides the bar and zeroes both counts; a positive count shows the
    // bar.
    if (total > 0 || parte > 0) {
      progresso_.bar_visible = true;
    } else {
      progresso_.bar_visible = false;
      progresso_.total = 0;
      progresso_.done = 0;
    }
    // Counts change only when positive, so (true, "x", 0, 10) followed by (true, "x", 3, 0) shows
    // 3 of 10.
    if (total > 0) progresso_.total = total;
    if (parte > 0) progresso_.done = parte;
    ui_.SetProgress(progresso_);
    // Pending events are processed so the change shows before the caller continues.
    ui_.ProcessPendingEvents();
  } catch (...) {
    // A progress window is a courtesy: it never stops the work it shows.
  }
}

void TdmEditor::ShowCarregandoDic(bool visible, const std::string& titulo) noexcept {
  try {
    if (visible) {
      dicionario_visivel_ = true;
      ui_.SetDictionaryProgress(true, titulo);
    } else {
      // Hiding a window that is not shown returns at once, with no UI call.
      if (!dicionario_visivel_) return;
      dicionario_visivel_ = false;
      ui_.SetDictionaryProgress(false, std::string());
    }
    ui_.ProcessPendingEvents();
  } catch (...) {
  }
}

bool TdmEditor::VerificaUsuPadraoQXT(std::string_view base_dados) const {
  // Qualified with tav:: so that the call reaches the free function, which the member's own name
  // would otherwise hide; the trial uses the request's settings location.
  return tav::VerificaUsuPadraoQXT(request_.where, base_dados);
}

}  // namespace tav
