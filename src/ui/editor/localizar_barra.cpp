/*
 * Implements the find and replace bar over the body, and for replace all also over the document's
 * header and footer. Matching runs on folded copies of the text that keep one character for each
 * character, so offsets found there index the original. Ocorrencias is the one matcher used for
 * both QTextDocument blocks and model paragraphs. In the body, finding and replacing go through
 * QTextCursor. In the header and footer, TextoDoParagrafo maps offsets back to run and byte places
 * for DocCursor, and TrocaMargens puts that change on the body's undo stack. LocalizarBarra wires
 * the fields, buttons and window actions to Proximo, Substitui and SubstituiTudo.
 */
#include "ui/editor/localizar_barra.h"

#include <algorithm>
#include <array>
#include <optional>

#include <QAbstractUndoItem>
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "doc/edit.h"
#include "ui/editor/idioma.h"
#include "ui/editor/ribbon.h"
#include "ui/editor/vista_paginas.h"

namespace tav::qt {

namespace {

// Latin letters without their marks ("ç" is "c"): one character for one, so
// positions in the folded text are positions in the text.
QChar SemAcento(QChar c) {
  constexpr int kLatim = 0x250;
  // Only code units from 0xC0 up to below kLatim are folded. Anything else, ASCII included, comes
  // back unchanged.
  if (c.unicode() < 0xC0 || c.unicode() >= kLatim) return c;
  // The table is built once, on first use. Each entry is the first unit of the character's
  // canonical decomposition, so a decomposable letter maps to its base letter.
  static const std::array<char16_t, kLatim> tabela = [] {
    std::array<char16_t, kLatim> t{};
    for (int i = 0; i < kLatim; ++i) {
      const QString d = QString(QChar(i)).normalized(QString::NormalizationForm_D);
      // An empty decomposition keeps the character itself.
      t[static_cast<size_t>(i)] = d.isEmpty() ? static_cast<char16_t>(i) : d.at(0).unicode();
    }
    return t;
  }();
  return QChar(tabela[c.unicode()]);
}

QString Dobra(const QString& s, const OpcoesBusca& o) {
  // When case matters and accents do too, the text is matched as it stands, with no copy.
  if (!o.acentos && o.maiusculas) return s;
  QString r = s;
  for (QChar& c : r) {
    if (o.acentos) c = SemAcento(c);
    // Folding works on one QChar at a time, so the length never changes and offsets still line up
    // with the original.
    if (!o.maiusculas) c = c.toCaseFolded();
  }
  return r;
}

// Letters, digits and the underscore make up words for whole-word matching.
bool DePalavra(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// A paragraph of a story and the way back from its text to the model: its
// text runs read as one text, each other run one U+FFFC so that no match
// crosses it.
struct TextoDoParagrafo {
  // The text of all runs in order: text runs as UTF-16, and one U+FFFC for each other run.
  QString texto;
  struct Pedaco {
    int inicio;  // in `texto`
    size_t run;
    QString texto;  // the run's text (text runs)
    bool de_texto;
  };
  std::vector<Pedaco> pedacos;

  // Each piece records where it starts in texto, so Lugar can turn an offset back into a run and a
  // byte.
  explicit TextoDoParagrafo(const Paragraph& p) {
    for (size_t i = 0; i < p.runs.size(); ++i) {
      const Run& r = p.runs[i];
      const QString t = r.is_text() ? QString::fromUtf8(r.text.data(), static_cast<qsizetype>(r.text.size()))
                                    : QString(QChar(0xFFFC));
      pedacos.push_back({static_cast<int>(texto.size()), i, t, r.is_text()});
      texto += t;
    }
  }

  // The model place of character offset `at` (an end when `fim`).
  std::pair<size_t, size_t> Lugar(int at, bool fim) const {
    // Finds the text run that holds `at` and turns the UTF-16 offset inside it into a UTF-8 byte
    // count. In a run "aé", offset 2 is byte 3.
    for (const Pedaco& p : pedacos) {
      const int ate = p.inicio + static_cast<int>(p.texto.size());
      // A start offset must fall inside the run. An end offset may also sit just past the run's
      // last character, so a match ending at a run's end maps into that same run.
      if (p.de_texto && at >= p.inicio && (at < ate || (fim && at == ate)))
        return {p.run, static_cast<size_t>(p.texto.left(at - p.inicio).toUtf8().size())};
    }
    // An offset in no text run falls back to byte 0 of the last run, or of run 0 when the
    // paragraph has no runs.
    return {pedacos.empty() ? 0 : pedacos.back().run, 0};
  }
};

// Calls `f` with the place of each paragraph of `story`, cells included.
void CadaParagrafo(const Story& story, std::vector<CellStep>& cells,
                   const std::function<void(const std::vector<CellStep>&, size_t)>& f) {
  // Walks the blocks depth first, treating every block that is not a paragraph as a table. `cells`
  // is the path of cells down to the current story: a step is pushed before each cell and popped
  // after it.
  for (size_t b = 0; b < story.blocks.size(); ++b) {
    const Block& block = story.blocks[b];
    if (block.is_paragraph()) {
      f(cells, b);
      continue;
    }
    const Table& t = block.table();
    for (size_t r = 0; r < t.rows.size(); ++r) {
      for (size_t k = 0; k < t.rows[r].cells.size(); ++k) {
        cells.push_back({b, r, k});
        CadaParagrafo(t.rows[r].cells[k].content, cells, f);
        cells.pop_back();
      }
    }
  }
}

// The paragraph at `cells`/`block` of `story`.
const Paragraph* ParagrafoEm(const Story& story, const std::vector<CellStep>& cells, size_t block) {
  // Follows the cell path down from `story`, checking each step's block, row and column. A step
  // that leads to no cell, or a block that is not a paragraph, gives null.
  const Story* s = &story;
  for (const CellStep& c : cells) {
    const Table* t = c.block < s->blocks.size() ? s->blocks[c.block].as_table() : nullptr;
    if (!t || c.row >= t->rows.size() || c.column >= t->rows[c.row].cells.size()) return nullptr;
    s = &t->rows[c.row].cells[c.column].content;
  }
  return block < s->blocks.size() ? s->blocks[block].as_paragraph() : nullptr;
}

// The first occurrence in the body from `de` on (before `de` when not
// `adiante`, the last one), or none.
std::optional<std::pair<int, int>> NoCorpo(QTextDocument& d, int de, bool adiante, const QString& agulha,
                                           const OpcoesBusca& o) {
  // Going forward, a match counts when it starts at or after de. Going back, it counts when it
  // starts before de.
  if (adiante) {
    for (QTextBlock b = d.findBlock(de); b.isValid(); b = b.next()) {
      for (const auto& [inicio, n] : Ocorrencias(b.text(), agulha, o))
        if (b.position() + inicio >= de) return std::pair(b.position() + inicio, n);
    }
    return std::nullopt;
  }
  QTextBlock b = d.findBlock(de);
  // When de is past the last block, as with characterCount, the search starts from the last block.
  if (!b.isValid()) b = d.lastBlock();
  for (; b.isValid(); b = b.previous()) {
    const auto achados = Ocorrencias(b.text(), agulha, o);
    // Each block's matches are tried from the last one, so the nearest match before de wins.
    for (auto it = achados.rbegin(); it != achados.rend(); ++it)
      if (b.position() + it->first < de) return std::pair(b.position() + it->first, it->second);
  }
  return std::nullopt;
}

// The bar's texts in the window's languages.
struct TextoBarra {
  const char* chave;
  ribbon::Texto texto;
};
// clang-format off
const TextoBarra kTextos[] = {
    {"localizar", {"Localizar:", "Find:", "Buscar:"}},
    {"anterior", {"Anterior", "Previous", "Anterior"}},
    {"proximo", {"Próximo", "Next", "Siguiente"}},
    {"maiusculas", {"Diferenciar maiúsculas/minúsculas", "Match case", "Coincidir mayúsculas y minúsculas"}},
    {"palavras", {"Somente palavras inteiras", "Whole words only", "Solo palabras completas"}},
    {"acentos", {"Ignorar acentos", "Ignore accents", "Ignorar acentos"}},
    {"fechar", {"Fechar (Esc)", "Close (Esc)", "Cerrar (Esc)"}},
    {"substituir_por", {"Substituir por:", "Replace with:", "Reemplazar con:"}},
    {"substituir", {"Substituir", "Replace", "Reemplazar"}},
    {"tudo", {"Substituir tudo", "Replace all", "Reemplazar todo"}},
    {"fim", {"Fim do documento alcançado; continuando do início.",
             "End of the document reached; continuing from the beginning.",
             "Se alcanzó el final del documento; continuando desde el principio."}},
    {"inicio", {"Início do documento alcançado; continuando do fim.",
                "Beginning of the document reached; continuing from the end.",
                "Se alcanzó el principio del documento; continuando desde el final."}},
    {"nao_encontrado", {"O texto \"%1\" não foi encontrado.", "The text \"%1\" was not found.",
                        "No se encontró el texto \"%1\"."}},
    {"nas_margens", {"O texto \"%1\" não está no corpo; aparece %2 (\"Substituir tudo\" o altera lá).",
                     "The text \"%1\" is not in the body; it appears %2 (\"Replace all\" changes it there).",
                     "El texto \"%1\" no está en el cuerpo; aparece %2 (\"Reemplazar todo\" lo cambia allí)."}},
    {"no_cabecalho", {"no cabeçalho (%1)", "in the header (%1)", "en el encabezado (%1)"}},
    {"no_rodape", {"no rodapé (%1)", "in the footer (%1)", "en el pie de página (%1)"}},
    {" e ", {" e ", " and ", " y "}},
    {"uma", {"1 substituição", "1 replacement", "1 reemplazo"}},
    {"varias", {"%1 substituições", "%1 replacements", "%1 reemplazos"}},
};
// clang-format on

}  // namespace

// Matches are found in the folded text, but word edges are checked in the original text. Both have
// the same length, so indices carry over.
std::vector<std::pair<int, int>> Ocorrencias(const QString& texto, const QString& agulha, const OpcoesBusca& o) {
  std::vector<std::pair<int, int>> achados;
  // An empty needle finds nothing.
  if (agulha.isEmpty()) return achados;
  const QString t = Dobra(texto, o);
  const QString a = Dobra(agulha, o);
  const auto n = a.size();
  for (qsizetype i = t.indexOf(a); i >= 0; i = t.indexOf(a, i)) {
    const bool inteira = !o.palavras || ((i == 0 || !DePalavra(texto.at(i - 1))) &&
                                         (i + n >= texto.size() || !DePalavra(texto.at(i + n))));
    if (inteira) {
      achados.emplace_back(static_cast<int>(i), static_cast<int>(n));
      // After a match the search resumes past it, so matches never overlap: "aaaa" with "aa" gives
      // (0,2) and (2,2).
      i += n;
    } else {
      // A match rejected as part of a word is retried one character on, so a whole word further
      // along can still be found.
      ++i;
    }
  }
  return achados;
}

// Counts matches in every paragraph, cells included. Runs that are not text are read as U+FFFC, so
// no match spans them.
int ContaNaHistoria(const Story& story, const QString& agulha, const OpcoesBusca& opcoes) {
  int n = 0;
  std::vector<CellStep> cells;
  CadaParagrafo(story, cells, [&](const std::vector<CellStep>& c, size_t block) {
    if (const Paragraph* p = ParagrafoEm(story, c, block))
      n += static_cast<int>(Ocorrencias(TextoDoParagrafo(*p).texto, agulha, opcoes).size());
  });
  return n;
}

int SubstituiNaHistoria(Document& doc, Story& story, const QString& agulha, const QString& por,
                        const OpcoesBusca& opcoes) {
  // With nothing to replace, it returns before any edit.
  if (ContaNaHistoria(story, agulha, opcoes) == 0) return 0;
  // The replacement is one line: the bar's field may hold a pasted break.
  QString linha = por;
  linha.replace(QChar(u'\r'), QChar(u' ')).replace(QChar(u'\n'), QChar(u' '));
  // The model's Replace takes UTF-8, so the line is converted once for all matches.
  const std::string utf8 = linha.toStdString();
  std::vector<std::pair<std::vector<CellStep>, size_t>> lugares;
  std::vector<CellStep> cells;
  // Places are collected before editing. Each place is looked up again through ParagrafoEm, and
  // one that no longer leads to a paragraph is skipped.
  CadaParagrafo(story, cells, [&](const std::vector<CellStep>& c, size_t block) { lugares.emplace_back(c, block); });
  DocCursor editor(doc, story);
  int n = 0;
  for (const auto& [c, block] : lugares) {
    // Left to right, reading the paragraph again after each change, so
    // that the model's own splitting of runs never misleads the offsets.
    int de = 0;
    for (;;) {
      const Paragraph* p = ParagrafoEm(story, c, block);
      if (!p) break;
      const TextoDoParagrafo t(*p);
      std::optional<std::pair<int, int>> achado;
      for (const auto& oc : Ocorrencias(t.texto, agulha, opcoes))
        if (oc.first >= de) {
          achado = oc;
          break;
        }
      if (!achado) break;
      // Start and end are mapped separately, so a match may start in one run and end in another.
      const auto [run_ini, byte_ini] = t.Lugar(achado->first, false);
      const auto [run_fim, byte_fim] = t.Lugar(achado->first + achado->second, true);
      TextRange range;
      range.start = Position{StoryKind::kBody, c, block, run_ini, byte_ini};
      range.end = Position{StoryKind::kBody, c, block, run_fim, byte_fim};
      editor.Replace(range, utf8);
      ++n;
      // The next search starts after the inserted text, so a replacement holding the needle is
      // never replaced again. Replacing "a" with "aa" in "ab" gives "aab" with n equal to 1.
      de = achado->first + static_cast<int>(linha.size());
    }
  }
  return n;
}

namespace {

// A document's header and footer.
struct Margens {
  Story cabecalho, rodape;
};

// A replace in the header and footer on the body's undo stack: undo puts
// back what they held before, redo what the replace made of them, in the
// document and in the view.
class TrocaMargens : public QAbstractUndoItem {
 public:
  // documento_ is called on each undo and redo, so the document is looked up at that moment rather
  // than kept.
  TrocaMargens(VistaPaginas& vista, std::function<Document*()> documento, Margens antes, Margens depois)
      : vista_(vista), documento_(std::move(documento)), antes_(std::move(antes)), depois_(std::move(depois)) {}

  void undo() override { Poe(antes_); }
  void redo() override { Poe(depois_); }

 private:
  void Poe(const Margens& m) {
    // With no document, only the view changes.
    if (Document* doc = documento_ ? documento_() : nullptr) {
      doc->header = m.cabecalho;
      doc->footer = m.rodape;
    }
    vista_.MudaCabecalhoRodape(m.cabecalho, m.rodape);
  }

  VistaPaginas& vista_;
  std::function<Document*()> documento_;
  Margens antes_, depois_;
};

}  // namespace

// Builds the find row, the replace row (Abre sets whether it shows) and the notice line. All texts
// are set by SetIdioma at the end, once every widget exists.
LocalizarBarra::LocalizarBarra(VistaPaginas& vista, std::function<Document*()> documento, QWidget& janela,
                               QWidget* parent)
    : QWidget(parent), vista_(vista), documento_(std::move(documento)), idioma_(QString::fromUtf8(kIdiomaInicial)) {
  setObjectName(QStringLiteral("barraLocalizar"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(6, 3, 6, 3);
  v->setSpacing(2);
  auto* linha = new QHBoxLayout();
  rotulo_ = new QLabel(this);
  campo_ = new QLineEdit(this);
  campo_->setObjectName(QStringLiteral("edLocalizar"));
  campo_->setMinimumWidth(220);
  rotulo_->setBuddy(campo_);
  anterior_ = new QPushButton(this);
  anterior_->setObjectName(QStringLiteral("btnLocalizarAnterior"));
  proximo_ = new QPushButton(this);
  proximo_->setObjectName(QStringLiteral("btnLocalizarProximo"));
  maiusculas_ = new QCheckBox(this);
  maiusculas_->setObjectName(QStringLiteral("chMaiusculas"));
  palavras_ = new QCheckBox(this);
  palavras_->setObjectName(QStringLiteral("chPalavrasInteiras"));
  acentos_ = new QCheckBox(this);
  acentos_->setObjectName(QStringLiteral("chIgnorarAcentos"));
  auto* fechar = new QToolButton(this);
  fechar->setObjectName(QStringLiteral("btnFecharLocalizar"));
  fechar->setText(QStringLiteral("×"));
  fechar->setAutoRaise(true);
  linha->addWidget(rotulo_);
  linha->addWidget(campo_, 1);
  linha->addWidget(anterior_);
  linha->addWidget(proximo_);
  linha->addWidget(maiusculas_);
  linha->addWidget(palavras_);
  linha->addWidget(acentos_);
  linha->addStretch(1);
  linha->addWidget(fechar);
  v->addLayout(linha);

  linha_substituir_ = new QWidget(this);
  auto* ls = new QHBoxLayout(linha_substituir_);
  ls->setContentsMargins(0, 0, 0, 0);
  rotulo_substituir_ = new QLabel(linha_substituir_);
  substituto_ = new QLineEdit(linha_substituir_);
  substituto_->setObjectName(QStringLiteral("edSubstituir"));
  substituto_->setMinimumWidth(220);
  rotulo_substituir_->setBuddy(substituto_);
  substituir_ = new QPushButton(linha_substituir_);
  substituir_->setObjectName(QStringLiteral("btnSubstituir"));
  tudo_ = new QPushButton(linha_substituir_);
  tudo_->setObjectName(QStringLiteral("btnSubstituirTudo"));
  ls->addWidget(rotulo_substituir_);
  ls->addWidget(substituto_, 1);
  ls->addWidget(substituir_);
  ls->addWidget(tudo_);
  ls->addStretch(1);
  v->addWidget(linha_substituir_);

  aviso_ = new QLabel(this);
  aviso_->setObjectName(QStringLiteral("lblAvisoLocalizar"));
  v->addWidget(aviso_);

  connect(anterior_, &QPushButton::clicked, this, [this] { Proximo(false); });
  connect(proximo_, &QPushButton::clicked, this, [this] { Proximo(true); });
  connect(substituir_, &QPushButton::clicked, this, [this] { Substitui(); });
  connect(tudo_, &QPushButton::clicked, this, [this] { SubstituiTudo(); });
  connect(fechar, &QToolButton::clicked, this, [this] {
    hide();
    vista_.Foca();
  });
  connect(campo_, &QLineEdit::returnPressed, this, [this] { Proximo(true); });
  connect(substituto_, &QLineEdit::returnPressed, this, [this] { Substitui(); });

  // F3 and Shift+F3 belong to the window (atalhos.cpp gives their keys).
  auto* seguinte = new QAction(QStringLiteral("Localizar próxima"), &janela);
  seguinte->setObjectName(QStringLiteral("actLocalizarProximo"));
  connect(seguinte, &QAction::triggered, this, [this] { Proximo(true); });
  auto* antes = new QAction(QStringLiteral("Localizar anterior"), &janela);
  antes->setObjectName(QStringLiteral("actLocalizarAnterior"));
  connect(antes, &QAction::triggered, this, [this] { Proximo(false); });
  janela.addAction(seguinte);
  janela.addAction(antes);
  // fechar_ must be set before SetIdioma, which gives it its tooltip.
  fechar_ = fechar;
  SetIdioma(idioma_);
}

// A key missing from kTextos comes back as the text of the key itself.
QString LocalizarBarra::Texto(const char* chave) const {
  for (const TextoBarra& t : kTextos)
    if (qstrcmp(t.chave, chave) == 0) return t.texto.Em(idioma_);
  return QString::fromUtf8(chave);
}

void LocalizarBarra::SetIdioma(const QString& idioma) {
  idioma_ = idioma;
  rotulo_->setText(Texto("localizar"));
  anterior_->setText(Texto("anterior"));
  proximo_->setText(Texto("proximo"));
  maiusculas_->setText(Texto("maiusculas"));
  palavras_->setText(Texto("palavras"));
  acentos_->setText(Texto("acentos"));
  fechar_->setToolTip(Texto("fechar"));
  rotulo_substituir_->setText(Texto("substituir_por"));
  substituir_->setText(Texto("substituir"));
  tudo_->setText(Texto("tudo"));
}

QString LocalizarBarra::NaoEncontrado(const QString& agulha) const { return Texto("nao_encontrado").arg(agulha); }

OpcoesBusca LocalizarBarra::opcoes() const {
  return {.maiusculas = maiusculas_->isChecked(), .palavras = palavras_->isChecked(), .acentos = acentos_->isChecked()};
}

void LocalizarBarra::Abre(bool substituir) {
  // Only the selection's first paragraph fills the field. With no selection, the field keeps its
  // last needle.
  const QString selecao = vista_.cursor().selectedText().section(QChar::ParagraphSeparator, 0, 0);
  if (!selecao.isEmpty()) campo_->setText(selecao);
  linha_substituir_->setVisible(substituir);
  aviso_->clear();
  show();
  campo_->setFocus();
  // Selecting the whole field lets new typing replace the old needle.
  campo_->selectAll();
}

void LocalizarBarra::Avisa(const QString& texto) {
  aviso_->setText(texto);
  show();
}

QString LocalizarBarra::NasMargens(const QString& agulha) const {
  const Document* doc = documento_ ? documento_() : nullptr;
  if (!doc) return {};
  const int cab = ContaNaHistoria(doc->header, agulha, opcoes());
  const int rod = ContaNaHistoria(doc->footer, agulha, opcoes());
  if (cab == 0 && rod == 0) return {};
  QStringList onde;
  if (cab > 0) onde << Texto("no_cabecalho").arg(cab);
  if (rod > 0) onde << Texto("no_rodape").arg(rod);
  // Two matches in the header and one in the footer give "in the header (2) and in the footer (1)"
  // in English.
  return onde.join(Texto(" e "));
}

bool LocalizarBarra::Proximo(bool adiante) {
  const QString agulha = campo_->text();
  if (agulha.isEmpty()) {
    // An empty needle just opens the bar again, in its current mode, so one can be typed.
    Abre(linha_substituir_->isVisible());
    return false;
  }
  if (on_pesquisa) on_pesquisa(agulha);
  QTextDocument& d = vista_.corpo();
  const QTextCursor c = vista_.cursor();
  const OpcoesBusca o = opcoes();
  // Forward starts at the selection's end and backward at its start, so a selected match is not
  // found again.
  auto achado = NoCorpo(d, adiante ? c.selectionEnd() : c.selectionStart(), adiante, agulha, o);
  QString aviso;
  if (!achado) {
    // Nothing was found past the cursor, so the search wraps to the start (or to the end when
    // going back), and the notice says so.
    achado = NoCorpo(d, adiante ? 0 : d.characterCount(), adiante, agulha, o);
    if (achado) {
      aviso = Texto(adiante ? "fim" : "inicio");
    }
  }
  if (!achado) {
    // Not found in the body: the notice names the places in the header or footer where it appears,
    // if there are any.
    const QString margens = NasMargens(agulha);
    Avisa(margens.isEmpty() ? NaoEncontrado(agulha) : Texto("nas_margens").arg(agulha, margens));
    return false;
  }
  QTextCursor hit(&d);
  hit.setPosition(achado->first);
  hit.setPosition(achado->first + achado->second, QTextCursor::KeepAnchor);
  vista_.SetCursor(hit);
  // With the bar hidden, it shows only when the search wrapped. With the bar shown, an empty
  // notice clears the earlier one.
  if (isVisible() || !aviso.isEmpty()) Avisa(aviso);
  return true;
}

bool LocalizarBarra::Substitui() {
  const QString agulha = campo_->text();
  QTextCursor c = vista_.cursor();
  // The selection is an occurrence when it is one whole.
  const auto achados = Ocorrencias(c.selectedText(), agulha, opcoes());
  if (c.hasSelection() && achados.size() == 1 && achados.front().first == 0 &&
      achados.front().second == c.selectedText().size()) {
    c.insertText(substituto_->text());
    vista_.SetCursor(c);
  }
  // Either way the search then moves on, which selects the next match for the next Substitui.
  return Proximo(true);
}

int LocalizarBarra::SubstituiTudo() {
  const QString agulha = campo_->text();
  if (agulha.isEmpty()) return 0;
  if (on_pesquisa) on_pesquisa(agulha);
  const OpcoesBusca o = opcoes();
  const QString por = substituto_->text();
  QTextDocument& d = vista_.corpo();
  // All body matches are collected before any change is made.
  std::vector<std::pair<int, int>> todos;
  for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
    for (const auto& [inicio, n] : Ocorrencias(b.text(), agulha, o)) todos.emplace_back(b.position() + inicio, n);
  }
  int n = static_cast<int>(todos.size());
  // The body's changes and the header's and footer's are one undo step.
  QTextCursor passo(&d);
  passo.beginEditBlock();
  // From the end, so that the places still to change stay where they are.
  for (auto it = todos.rbegin(); it != todos.rend(); ++it) {
    QTextCursor k(&d);
    k.setPosition(it->first);
    k.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
    k.insertText(por);
  }
  // The header and footer are replaced inside the same edit block as the body.
  if (Document* doc = documento_ ? documento_() : nullptr) {
    // These copies, taken before replacing, are what undo puts back.
    Margens antes{doc->header, doc->footer};
    const int margens = SubstituiNaHistoria(*doc, doc->header, agulha, por, o) +
                        SubstituiNaHistoria(*doc, doc->footer, agulha, por, o);
    if (margens > 0) {
      // The view gets the new header and footer here, since the undo item only sets them on undo
      // and redo.
      vista_.MudaCabecalhoRodape(doc->header, doc->footer);
      // The change is already made, so the item only records before and after for later undo and
      // redo.
      d.appendUndoItem(new TrocaMargens(vista_, documento_, std::move(antes), Margens{doc->header, doc->footer}));
    }
    n += margens;
  }
  passo.endEditBlock();
  // One replacement uses the singular text; more use the count.
  Avisa(n == 0 ? NaoEncontrado(agulha) : n == 1 ? Texto("uma") : Texto("varias").arg(n));
  return n;
}

void LocalizarBarra::keyPressEvent(QKeyEvent* event) {
  // Escape closes the bar and gives focus back to the view. Other keys get QWidget's handling.
  if (event->key() == Qt::Key_Escape) {
    hide();
    vista_.Foca();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tav::qt
