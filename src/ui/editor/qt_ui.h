// The `Ui` port on Qt Widgets: message boxes with the suite's captions,
// icons and (relabelled) buttons, the general progress window
// (TfrmCarregando) and the dictionary progress window (TfrmDicionario).
// Needs a QApplication.
#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

#include "common/ui.h"

class QLabel;
class QProgressBar;

namespace tav::qt {

// A small borderless stay-on-top window: title, percentage and a bar.
class JanelaProgresso : public QWidget {
 public:
  JanelaProgresso(const QString& object_name, const QString& title, QSize size, double opacity);

  // Title text; the bar shows `done` of `total` and the percentage label
  // "N %" (both hidden while `bar` is false).
  void Mostra(const QString& title, bool bar, int total, int done);

  QLabel* titulo() const { return titulo_; }
  QLabel* percentual() const { return percentual_; }
  QProgressBar* barra() const { return barra_; }

 private:
  QLabel* titulo_;
  QLabel* percentual_;
  QProgressBar* barra_;
};

class QtUi : public Ui {
 public:
  QtUi();
  ~QtUi() override;

  // The application window that owns boxes with `owned` set (null: none).
  // While that window closes unattended (JanelaRibbon::FechaApos), no box
  // is shown: each is written to stderr as "[caption] text" and answered
  // with its first button (OK, Yes), as the editor answers without a
  // screen.
  void SetOwner(QWidget* owner) { owner_ = owner; }

  MsgAnswer ShowMessage(const MessageRequest& request) override;
  void SetProgress(const ProgressState& state) override;
  void SetDictionaryProgress(bool visible, const std::string& title) override;
  void ProcessPendingEvents() override;

  // The two progress windows (made on first use).
  JanelaProgresso& Carregando();
  JanelaProgresso& Dicionario();

 private:
  QPointer<QWidget> owner_;
  std::unique_ptr<JanelaProgresso> carregando_;
  std::unique_ptr<JanelaProgresso> dicionario_;
};

// The suite writes line breaks as "\r" (and "\r\n"); Qt wants "\n".
QString TextoDaCaixa(const std::string& text);

}  // namespace tav::qt
