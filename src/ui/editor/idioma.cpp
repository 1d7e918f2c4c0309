// The languages of the editor's standard commands. The window starts in
// Brazilian Portuguese; "Idioma" lets the user pick another, and the
// captions of the standard pages, groups and commands, the layout buttons'
// hints and the first four status-bar panels follow. The window's own
// commands (the template, field and parameter ones) stay Portuguese. The
// keys follow the language too (atalhos.h), and so do Qt's own dialogs.
#include "ui/editor/idioma.h"

#include <memory>

#include <QAction>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QTabWidget>
#include <QLibraryInfo>
#include <QPointer>
#include <QToolButton>
#include <QTranslator>

#include "ui/editor/atalhos.h"
#include "ui/editor/janela_ribbon.h"
#include "ui/editor/localizar_barra.h"
#include "ui/editor/ribbon.h"

namespace tav::qt {

namespace {

struct Texto {
  const char* chave;  // an object name; "dica:" its tooltip; "stat:N" a status panel's pattern
  const char* pt;
  const char* en;
  const char* es;
};

// The captions outside the ribbon (whose own are in its table): the view's
// layout buttons and the status panels' patterns.
// clang-format off
const Texto kTextos[] = {
    {"dica:btnLayoutImpressao", "Layout de Impressão", "Print Layout", "Diseño de impresión"},
    {"dica:btnLayoutRascunho", "Rascunho", "Draft", "Borrador"},
    {"dica:btnLayoutWeb", "Layout da Web", "Web Layout", "Diseño web"},
    {"stat:0", "Página %1", "Page %1", "Página %1"},
    {"stat:1", "Página %1 de %2", "Page %1 of %2", "Página %1 de %2"},
    {"stat:2", "Linha: %1", "Line: %1", "Línea: %1"},
    {"stat:3", "Coluna: %1", "Column: %1", "Columna: %1"},
};
// clang-format on

const char* Em(const Texto& t, const QString& idioma) {
  if (idioma == QLatin1String("en")) return t.en;
  if (idioma == QLatin1String("es")) return t.es;
  return t.pt;
}

}  // namespace

bool TraduzQt(const QString& idioma) {
  auto* app = QCoreApplication::instance();
  if (!app) return false;
  // one translation at a time; a QPointer, as the application may go first
  static QPointer<QTranslator> atual;
  if (atual) {
    QCoreApplication::removeTranslator(atual);
    delete atual;
  }
  if (idioma == QLatin1String("en")) return true;
  const QString arquivo = idioma == QLatin1String("es") ? QStringLiteral("qtbase_es") : QStringLiteral("qtbase_pt_BR");
  auto t = std::make_unique<QTranslator>(app);
  if (!t->load(arquivo, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  if (!QCoreApplication::installTranslator(t.get())) return false;
  atual = t.release();
  return true;
}

const std::vector<std::pair<QString, QString>>& JanelaRibbon::Idiomas() {
  static const std::vector<std::pair<QString, QString>> idiomas = {
      {QStringLiteral("pt_BR"), QStringLiteral("Português (Brasil)")},
      {QStringLiteral("en"), QStringLiteral("English")},
      {QStringLiteral("es"), QStringLiteral("Español")}};
  return idiomas;
}

QString JanelaRibbon::Traduz(const char* chave) const {
  for (const Texto& t : kTextos)
    if (qstrcmp(t.chave, chave) == 0) return QString::fromUtf8(Em(t, idioma_));
  return QString::fromUtf8(chave);
}

void JanelaRibbon::Localiza(const QString& idioma) {
  idioma_ = QStringLiteral("pt_BR");
  for (const auto& [codigo, nome] : Idiomas())
    if (codigo == idioma) idioma_ = codigo;
  // The ribbon's pages, groups and commands, from its table.
  for (const ribbon::Legenda& l : comandos_->legendas()) {
    const QString texto = l.texto.Em(idioma_);
    if (l.acao) {
      l.acao->setText(texto);
      l.acao->setStatusTip(texto);
    } else if (l.botao) {
      l.botao->setText(texto);
    } else if (l.rotulo) {
      l.rotulo->setText(texto);
    } else if (l.aba >= 0) {
      ribbon_->setTabText(l.aba, texto);
    }
  }
  for (const Texto& t : kTextos) {
    const QString chave = QString::fromUtf8(t.chave);
    if (chave.startsWith(QLatin1String("dica:"))) {
      if (auto* w = findChild<QWidget*>(chave.mid(5))) w->setToolTip(QString::fromUtf8(Em(t, idioma_)));
    }
  }
  localizar_->SetIdioma(idioma_);
  comandos_->AtualizaMarcas();  // the style list too
  AplicaAtalhos(*this, idioma_);
  TraduzQt(idioma_);
  AtualizaStatus();
}

void JanelaRibbon::EscolheIdioma() {
  QStringList nomes;
  int atual = 0;
  for (const auto& [codigo, nome] : Idiomas()) {
    if (codigo == idioma_) atual = static_cast<int>(nomes.size());
    nomes << nome;
  }
  bool ok = false;
  const QString escolhido =
      QInputDialog::getItem(this, acao(QStringLiteral("actIdioma"))->text(), acao(QStringLiteral("actIdioma"))->text(),
                            nomes, atual, false, &ok);
  if (!ok) return;
  for (const auto& [codigo, nome] : Idiomas())
    if (nome == escolhido) Localiza(codigo);
}

}  // namespace tav::qt
