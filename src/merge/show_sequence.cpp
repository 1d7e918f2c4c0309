#include "merge/show_sequence.h"

#include <cctype>

#include "common/ci_string.h"
#include "data/ini_file.h"
#include "data/module/document_key.h"
#include "editor/close_sequence.h"
#include "editor/recovery.h"
#include "doc/highlight.h"
#include "doc/placeholders.h"
#include "merge/versao.h"

namespace tav {
namespace {

constexpr std::string_view kSqlTituloTipo =
    "SELECT TITULO, NUMERO_PAGINA, NUMERO_POSICAO FROM WQ_PARAMETROS WHERE (CODIGO = :CODIGO)";

std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

ShowSequence::ShowSequence(MainForm& form, RamosGestao ramos) : form_(form), ramos_(std::move(ramos)) {}

void ShowSequence::MostraCover() { form_.window().SetCover(cover_); }

void ShowSequence::Cobre(bool barras, std::string caption) {
  cover_ = CoverState{};
  cover_.visible = true;
  cover_.bars = barras;
  cover_.caption = std::move(caption);
  MostraCover();
  form_.ui().ProcessPendingEvents();
}

void ShowSequence::CarregaCampos() {
  TdmEditor& dm = form_.dm();
  const std::string& modo = form_.modo();
  const bool gestao = modo == kModoCompras || modo == kModoOrcamento || modo == kModoContas;
  if (modo == kModoCompras)
    form_.estado.ContratoAtual = dm.cdsMRTF.Active() && !dm.cdsMRTF.IsEmpty() &&
                                 EhModeloContrato(dm.cdsMRTF.Get("CONTROLE").AsString());
  if (gestao)
    form_.bound().Bind(&dm.cdsEDITOR, "RTF");
  else
    form_.bound().Bind(&dm.cdsRTF, "TEXTO_RTF");
  cboInserte_ = CatalogoDoModo(modo, form_.estado.ContratoAtual);
  form_.window().SetFieldList(cboInserte_);
}

void ShowSequence::MontaArvoreDados() { form_.window().SetDataTree(tav::MontaArvoreDados(cboInserte_)); }

void ShowSequence::InsereCampo(const std::string& texto) {
  form_.EditaDocumento();
  form_.bound().cursor().InsertText(texto);
  if (form_.modo() != kModoCompras && form_.modo() != kModoOrcamento) NormalizeBrackets(form_.bound().cursor());
  form_.bound().Changed();
}

void ShowSequence::BitCopiarClick(const std::string& item) {
  if (item.empty() || item.compare(0, 3, "===") == 0) return;
  InsereCampo(item);
}

void ShowSequence::TreeView1DblClick(const std::string& node) {
  if (node.empty() || node.compare(0, 2, ">>") == 0) return;
  InsereCampo("{{" + node + "}}");
}

void ShowSequence::FormShow() {
  const HostSession& s = form_.session();
  EditorWindow& w = form_.window();
  TdmEditor& dm = form_.dm();
  DocumentoAtual& e = form_.estado;
  const std::string& modo = form_.modo();
  const bool compras = modo == kModoCompras;

  // Status bar: year, user, version, panel and entity of the session.
  w.SetStatusPanel(5, "Exercício: " + s.SessaoExercicio);
  w.SetStatusPanel(6, s.SessaoUsuario);
  w.SetStatusPanel(7, "Versão: " + VersaoExe() + " (" + VersaoExe() + ")");
  w.SetStatusPanel(8, s.SessaoPainel);
  w.SetStatusPanel(9, s.SessaoEntidade);

  // The current document is the one the host handed over.
  e.EmpresaAtual = s.SessaoEmpresa;
  e.TipoAtual = s.SessaoTipo;
  e.ExercicioAtual = s.SessaoExercicio;
  e.NumeroAtual = s.SessaoNumero.empty() ? "0" : s.SessaoNumero;
  e.NumeroPagina = "0";
  e.PosicaoNumero = "C";

  // Caption: the type's title, bound rather than pasted into the query.
  if (s.SessaoModulo == "ZLQ") {
    if (Minusculas(e.TipoAtual) != "xxx") {
      DirectQuery& q = dm.qrAtualiza;
      q.SetSql(std::string(kSqlTituloTipo));
      q.SetParam("CODIGO", ParaInteiro(e.TipoAtual));
      q.Open();
      if (!q.Eof()) {
        const std::string titulo = q.Field("TITULO").AsString();
        w.SetCaption("[ " + e.NumeroAtual + "/" + s.SessaoAno + "  (" + titulo + ") ] - " +
                     std::string(kTituloEditor));
        e.TituloDocumento = titulo;
        e.NumeroPagina = q.Field("NUMERO_PAGINA").is_null() ? "0" : q.Field("NUMERO_PAGINA").AsString();
        e.PosicaoNumero = q.Field("NUMERO_POSICAO").is_null() ? "C" : q.Field("NUMERO_POSICAO").AsString();
      }
      q.Close();
    } else {
      w.SetCaption(std::string(kTituloEditor));
    }
  }

  // Settings each run mode reads before the document opens.
  if (compras) {
    if (ramos_.parametros_compras) ramos_.parametros_compras(form_);
  } else if (modo == kModoContas || modo == kModoOrcamento) {
    e.ChaveAtual = "0000/00";
  } else {
    e.PastaModelos = form_.LeSis("Documentos_Modelo");
  }

  // Number "0" means template work: no document of its own.
  if (e.NumeroAtual.empty()) e.NumeroAtual = "0";
  cover_ = CoverState{};
  MostraCover();
  form_.AbreDocumento(e.TipoAtual);
  CarregaCampos();

  const bool invisivel = ramos_.invisivel && ramos_.invisivel(form_);
  if (dm.VISUALIZAR_DOC) {
    // View-only: ends the program when the preview closes.
    Visualiza();
  } else {
    // The merge of the run mode: procurement, budget, or the secretariat.
    if (compras || s.SessaoModulo == kModoOrcamento) {
      if (compras) {
        if (ramos_.ramo_compras) ramos_.ramo_compras(form_);
        w.SetPanelVisible(WindowPanel::kMenu, true);
      } else if (ramos_.ramo_orcamento) {
        ramos_.ramo_orcamento(form_);
      }
      if (!invisivel)
        Dicionario(IniFile(KorvIniPath(form_.where())).ReadString("KORV_DOC_COMPRAS", "CARREGAR_DICIONARIO"));
    } else {
      if (ParaInteiro(e.NumeroAtual) > 0 && s.SessaoModulo == "ZLQ") {
        // A copy kept when this document could not be saved is offered back.
        if (MesclaSecretaria(form_, ctx_)) OfereceCopiaRecuperacao(form_);
        w.SetPanelVisible(WindowPanel::kMenu, e.TipoAtual == "xxx");
      }
      if (!invisivel) Dicionario(form_.LeSis("CARREGAR_DICIONARIO"));
    }
    // The unattended runs.
    if (s.SessaoModulo == "ZLQ_LOTE") {
      Cobre(true, "");
      w.StartOneShotTimer(kIntervaloLote, [this] { TimerLoteTimer(); });
    } else if (s.SessaoModulo == "ZLQ_HTML") {
      Cobre(true, "");
      w.StartOneShotTimer(kIntervaloLote, [this] { TimerHTMLTimer(); });
    }
    if (invisivel) {
      // Nobody sees this run: a save that failed leaves a recovery copy and
      // an exit code the host can see, as the close would.
      if (form_.rvActionSave1Execute()) {
        w.EndProgram(0);
      } else {
        GuardaSeNaoGravado(form_);
        w.EndProgram(1);
      }
    }
  }
  // TimerSalvarAbrir saves the merged procurement document (the
  // invisible run has saved it and is ending).
  // A failure there was shown by the save; the close asks again and keeps a
  // recovery copy.
  if (compras && !invisivel) w.StartOneShotTimer(100, [this] { (void)form_.rvActionSave1Execute(); });
  MontaArvoreDados();
  // Field and data-tree panels: shown for template work, hidden when a
  // document of its own is open.
  if (!compras) {
    if (e.TipoAtual == "xxx") {
      w.SetPanelVisible(WindowPanel::kDataTree, true);
      w.SetPanelVisible(WindowPanel::kFieldInsert, false);
    } else {
      const std::string n = Trim(e.NumeroAtual);
      const bool mostra = n.empty() || n == "0";
      w.SetPanelVisible(WindowPanel::kFieldInsert, mostra);
      w.SetPanelVisible(WindowPanel::kDataTree, mostra);
    }
  }
}

void ShowSequence::Dicionario(const std::string& carregar) {
  EditorWindow& w = form_.window();
  if (carregar != "N") {
    chDicionario_ = false;
    if (ramos_.carrega_dicionario) w.StartOneShotTimer(kIntervaloDicionario, [this] { ramos_.carrega_dicionario(form_); });
  } else {
    chDicionario_ = true;
  }
  w.SetDictionaryChecked(chDicionario_);
}

void ShowSequence::Visualiza() {
  TdmEditor& dm = form_.dm();
  EditorWindow& w = form_.window();
  const DocumentoAtual& e = form_.estado;
  if (form_.Gestao()) {
    dm.Abre(dm.cdsEDITOR);
  } else {
    DocumentKey key;
    key.EMPRESA = ParaInteiro(e.EmpresaAtual);
    key.TIPO = ParaInteiro(e.TipoAtual);
    key.EXERCICIO = e.ExercicioAtual;
    key.NUMERO = ParaInteiro(e.NumeroAtual);
    dm.AbreRTF(key);
  }
  form_.bound().Refresh();
  Cobre(false, std::string(kCaptionVisualizando));
  const std::string& palavras = form_.session().SessaoTexto;
  if (!palavras.empty()) {
    w.FocusEditor();
    HighlightWords(form_.bound().cursor(), palavras, GreenHighlight);
    form_.bound().Changed();
  }
  w.FocusEditor();
  w.FlushDocument();
  w.ShowPreview(form_.bound().document(), PreviewMargins{});
  w.EndProgram(0);
}

}  // namespace tav
