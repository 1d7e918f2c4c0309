/*
 * A dialog that holds a PainelPreview. On its first show, FormShow parses TIPO_VIS and NUMERO_VIS,
 * reads and converts the stored record, highlights MARCARTEXTO and passes the document to the
 * panel. It then starts a single-shot timer that lays the pages out again 500 ms later.
 */
#include "ui/windows/tf_visualizacao.h"

#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "data/fb/db_error.h"
#include "data/fb/value.h"
#include "editor/bound_document.h"
#include "text/numbers.h"

namespace tav::windows {

TFVisualizacao::TFVisualizacao(Ui& ui, fb::Connection& connection, int empresa_atual, QWidget* parent)
    : QDialog(parent), ui_(ui), connection_(connection), empresa_atual_(empresa_atual),
      painel_(new PainelPreview(ui, this)), timer1_(new QTimer(this)) {
  setObjectName("TFVisualizacao");
  setWindowTitle("Visualização");
  auto* titulo = new QLabel("Visualização de Documentos", this);
  titulo->setObjectName("Titulo");
  QFont fonte = titulo->font();
  fonte.setBold(true);
  fonte.setPointSizeF(fonte.pointSizeF() * 1.4);
  titulo->setFont(fonte);

  painel_->SetTituloImpressao(kTituloImpressaoVisualizacao);
  painel_->SetOnSair([this] { close(); });

  timer1_->setObjectName("Timer1");
  timer1_->setSingleShot(true);
  // Single shot at 500 ms: one extra Relayout after the window has settled at its shown size.
  timer1_->setInterval(500);
  connect(timer1_, &QTimer::timeout, this, [this] { painel_->SRVPreview1().Relayout(); });

  auto* box = new QVBoxLayout(this);
  box->addWidget(titulo);
  box->addWidget(painel_, 1);
  resize(900, 700);
}

void TFVisualizacao::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (mostrado_) return;
  mostrado_ = true;
  FormShow();
}

void TFVisualizacao::FormShow() {
  // The document is reset first, so a bad type or number, or a failed read, shows an empty
  // document. For example, TIPO_VIS "abc" parses to nullopt and no read is made.
  documento_ = Document();
  // Type and number come from integer columns; anything else names no record.
  const std::optional<int> tipo = text::ParseInt32(TIPO_VIS);
  const std::optional<int> numero = text::ParseInt32(NUMERO_VIS);
  if (tipo && numero) {
    try {
      documento_ = DocumentFromStoredText(LeDocumento(connection_, empresa_atual_, *tipo, ANO_VIS, *numero));
    } catch (const fb::DbError& e) {
      ui_.Error(e.what());
    }
  }
  // Highlighting runs even when the document is empty.
  MarcaTexto(documento_, MARCARTEXTO);
  painel_->SetDocument(documento_);
  // The timer starts after SetDocument, so the later Relayout has a layout to fit.
  timer1_->start();
}

}  // namespace tav::windows
