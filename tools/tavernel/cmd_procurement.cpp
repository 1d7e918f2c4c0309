// `carregar`: runs one loader of the procurement data module against a
// management database and prints the datasets it leaves, walked as the
// section generators walk them (from the first row, under the loader's
// filter and index).
#include <charconv>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <ostream>
#include <string>

#include "common/ci_string.h"
#include "common/ui.h"
#include "data/ini_file.h"
#include "data/module/dm_editor.h"
#include "procurement/data/lic_doc.h"
#include "tavernel/command.h"

namespace tav::cli {

namespace {

// Boxes go to stderr; progress windows are not shown.
class ConsoleUi : public Ui {
 public:
  explicit ConsoleUi(std::ostream& err) : err_(err) {}
  MsgAnswer ShowMessage(const MessageRequest& r) override {
    err_ << r.caption << ": " << r.text << "\n";
    // Every yes/no question is answered No and anything else OK, so a loader never waits for
    // input.
    return r.buttons == MsgButtons::kYesNo || r.buttons == MsgButtons::kYesNoCancel ? MsgAnswer::kNo : MsgAnswer::kOk;
  }
  void SetProgress(const ProgressState&) override {}
  void SetDictionaryProgress(bool, const std::string&) override {}
  void ProcessPendingEvents() override {}

 private:
  std::ostream& err_;
};

std::string Cell(const fb::Value& v) {
  if (v.is_null()) return "";
  if (v.kind() == fb::Value::Kind::kDouble) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v.double_value());
    return std::string(buf, r.ptr);
  }
  std::string s = v.AsString();
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

void Print(std::ostream& out, const std::string& name, data::Dataset& ds) {
  out << "# " << name;
  // A closed dataset prints only its header line.
  if (!ds.Active()) {
    out << " (fechado)\n";
    return;
  }
  if (!ds.IndexFieldNames().empty()) out << " indice=" << ds.IndexFieldNames();
  if (ds.Filtered() && !ds.FilterText().empty()) out << " filtro=" << ds.FilterText();
  out << " linhas=" << ds.RecordCount() << "\n";
  std::string sep;
  for (const auto& f : ds.Fields()) {
    out << sep << f.name;
    sep = "\t";
  }
  out << "\n";
  // Walks from the first row to Eof, then returns to the first row so the dataset is left where
  // the section generators start.
  for (ds.First(); !ds.Eof(); ds.Next()) {
    sep.clear();
    for (const auto& f : ds.Fields()) {
      out << sep << Cell(ds.Get(f.name));
      sep = "\t";
    }
    out << "\n";
  }
  ds.First();
}

struct Options {
  // situacao defaults to T; all others default to empty.
  std::string loader, proclic, sessao, banco, pasta, licitacao, chave, codif, tipo, situacao = "T";
  bool contrato = false;
};

constexpr const char* kUsage =
    "CARREGADOR --proclic P --sessao S (--banco ARQUIVO.FDB --licitacao NUMLIC | --pasta PASTA_DO_PROGRAMA) "
    "[--chave C --contrato] [--codif F] [--tipo LEIAUTE] [--situacao S|N|T]";

int Carregar(const Args& args, std::ostream& out, std::ostream& err) {
  Options o;
  std::map<std::string, std::string*> values = {
      {"--proclic", &o.proclic}, {"--sessao", &o.sessao}, {"--banco", &o.banco},    {"--pasta", &o.pasta},
      {"--licitacao", &o.licitacao}, {"--chave", &o.chave}, {"--codif", &o.codif}, {"--tipo", &o.tipo},
      {"--situacao", &o.situacao}};
  // Records whether --proclic and --sessao were given, so an explicit empty value still overrides
  // KORV.INI.
  bool tem_proclic = false, tem_sessao = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--contrato") {
      o.contrato = true;
    } else if (auto it = values.find(a); it != values.end()) {
      if (i + 1 >= args.size()) return BadInput(err, a + " precisa de um valor");
      *it->second = args[++i];
      tem_proclic |= a == "--proclic";
      tem_sessao |= a == "--sessao";
    } else if (a.starts_with("--")) {
      return BadInput(err, "opção desconhecida " + a);
    } else if (o.loader.empty()) {
      o.loader = a;
    } else {
      return BadInput(err, "argumento inesperado \"" + a + "\"");
    }
  }
  if (o.loader.empty()) return BadInput(err, std::string("uso: carregar ") + kUsage);
  // Exactly one of --banco and --pasta must be given.
  if (o.banco.empty() == o.pasta.empty()) return BadInput(err, "informe --banco ou --pasta (um dos dois)");

  ConsoleUi ui(err);
  // With --banco, the settings location is the current directory.
  SettingsLocation where{o.pasta.empty() ? std::filesystem::current_path() : std::filesystem::path(o.pasta)};
  TdmEditor editor(ui, ConnectionRequest{where, "KORV_COMPRAS", "", ""});
  LicDocContexto contexto;
  if (!o.pasta.empty()) {
    // What the procurement host left for the editor, unless overridden.
    contexto = LeContextoCompras(where, o.contrato);
    const IniFile ini(KorvIniPath(where));
    if (!tem_proclic) o.proclic = ini.ReadString("KORV_DOC_COMPRAS", "NRO_PROCLIC");
    if (!tem_sessao) o.sessao = ini.ReadString("KORV_DOC_COMPRAS", "NRO_SESSAO");
    // codif falls back to NRO_FORNECEDOR whenever it is empty, unlike proclic and sessao, which
    // follow the given flags.
    if (o.codif.empty()) o.codif = ini.ReadString("KORV_DOC_COMPRAS", "NRO_FORNECEDOR");
  } else {
    fb::ConnectionSettings s;
    s.database = o.banco;
    // Only the database is set, so user and password keep the defaults of ConnectionSettings.
    editor.ConexaoAtual().Open(s);
    contexto.documento_contrato = o.contrato;
  }
  // --licitacao and --chave override the context in either mode.
  if (!o.licitacao.empty()) contexto.nro_licitacao = o.licitacao;
  if (!o.chave.empty()) contexto.chave = o.chave;

  TdmLicDoc m(editor, ui, contexto);
  // Copies read by the loader lambdas, which capture by reference.
  const std::string p = o.proclic, s = o.sessao;
  using Out = std::vector<std::pair<std::string, data::Dataset*>>;
  struct Loader {
    std::function<void()> run;
    Out shown;
  };
  // --tipo replaces both default layouts; each loader uses only its own.
  const std::string tipo_enc = o.tipo.empty() ? "POR_ITEM" : o.tipo;
  const std::string tipo_lances = o.tipo.empty() ? "RODADA_LANCES" : o.tipo;
  // Loader names compare case-insensitively, so implicenc selects impLicEnc.
  const std::map<std::string, Loader, CaseInsensitiveLess> loaders = {
      {"impLicEnc",
       {[&] { m.impLicEnc(p, s, "", tipo_enc, true); },
        {{"cdsLicEnc", &m.cdsLicEnc}, {"cdsLicEncSub1", &m.cdsLicEncSub1}}}},
      {"impListaResumoLicEncPorProponente",
       {[&] { m.impListaResumoLicEncPorProponente(p, s); }, {{"cdsLicEncResumo", &m.cdsLicEncResumo}}}},
      {"impLicEncTodos", {[&] { m.impLicEncTodos(p, s); }, {{"cdsLicEncTodos", &m.cdsLicEncTodos}}}},
      {"impSituacaoItens", {[&] { m.impSituacaoItens(p, s, o.situacao); }, {{"cdsItemSit", &m.cdsItemSit}}}},
      {"impItemAdj", {[&] { m.impItemAdj(p, s); }, {{"cdsItemAdj", &m.cdsItemAdj}}}},
      {"impRodadaLances",
       {[&] { m.impRodadaLances(p, s, tipo_lances); },
        {{"cdsCadProLance", &m.cdsCadProLance}, {"cdsLista", &m.cdsLista}}}},
      {"impClassPropostaEscrita",
       {[&] { m.impClassPropostaEscrita(p, s); }, {{"cdsClassProposta", &m.cdsClassProposta}}}},
      {"impForHab", {[&] { m.impForHab(p, s); }, {{"cdsFor", &m.cdsFor}}}},
      {"impListaProponentes", {[&] { m.impListaProponentes(p, s); }, {{"qrProponentes", &m.qrProponentes}}}},
      {"impListaComissao", {[&] { m.impListaComissao(p, s); }, {{"cdsLicitComiss", &m.cdsLicitComiss}}}},
      {"impListaItensLiberadaPorProponente",
       {[&] { m.impListaItensLiberadaPorProponente(p, s, o.codif); }, {{"cdsLicEncLib", &m.cdsLicEncLib}}}},
      {"impListaOcorrencias",
       {[&] { m.impListaOcorrencias(p, s); }, {{"cdsListaOcorrencias", &m.cdsListaOcorrencias}}}},
      {"impListaPareceres", {[&] { m.impListaPareceres(p, s); }, {{"cdsParecer", &m.cdsParecer}}}},
      {"impListaPublicacoes", {[&] { m.impListaPublicacoes(p, s); }, {{"cdsPublicLic", &m.cdsPublicLic}}}},
      {"impListaRecursosInterposicao",
       {[&] { m.impListaRecursosInterposicao(p, s); },
        {{"cdsRecursoInterposicaoLic", &m.cdsRecursoInterposicaoLic}}}},
      {"impListaProdutos", {[&] { m.impListaProdutos(p, s); }, {{"cdsCadProLic", &m.cdsCadProLic}}}},
      {"impOcorrencia", {[&] { m.impOcorrencia(p, s); }, {{"cdsOcorrencia", &m.cdsOcorrencia}}}},
  };
  const auto it = loaders.find(o.loader);
  if (it == loaders.end()) {
    std::string names;
    for (const auto& [name, _] : loaders) names += " " + name;
    // An unknown name is answered with every loader name, in the map's case-insensitive order.
    return BadInput(err, "carregador desconhecido \"" + o.loader + "\"; carregadores:" + names);
  }
  it->second.run();
  // A closed or empty cdsLIC after the loader means the process was not found, and nothing is
  // written to out.
  if (!m.cdsLIC.Active() || m.cdsLIC.IsEmpty()) {
    err << "tavernel carregar: processo \"" << p << "\" não encontrado\n";
    return kFailure;
  }
  // One summary line of the process and the module's derived flags comes before the loader's
  // datasets.
  out << "# cdsLIC NUMLIC=" << Cell(m.cdsLIC.Get("NUMLIC")) << " LICIT=" << Cell(m.cdsLIC.Get("LICIT"))
      << " DISCR7=" << Cell(m.cdsLIC.Get("DISCR7")) << " itensAgrup=" << (m.itensAgrup() ? "S" : "N")
      << " vGlobal=" << (m.vGlobal() ? "S" : "N") << " vGlobalPorLote=" << (m.vGlobalPorLote() ? "S" : "N")
      << " campoMenor=" << m.campoMenor() << "\n";
  for (const auto& [name, ds] : it->second.shown) Print(out, name, *ds);
  return 0;
}

}  // namespace

std::vector<Command> ProcurementCommands() { return {{"carregar", kUsage, Carregar}}; }

}  // namespace tav::cli
