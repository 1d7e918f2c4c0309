// The demo of tools/demo (Vila Serena) as a program folder of its own for
// each test: SIS.FDB, sis.ini and the document folders, made once per
// build and copied; the window logic running on it with a recording window
// and Ui.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "data/fb/value.h"
#include "data/module/dm_editor.h"
#include "editor/main_form.h"
#include "startup/host_session.h"
#include "support/recording_editor_window.h"
#include "support/recording_ui.h"
#include "support/test_support.h"

namespace tav::test {

class DemoFolder {
 public:
  // Copies the demo (made on first use) into a fresh folder and points its
  // sis.ini there.
  DemoFolder();
  const std::filesystem::path& path() const { return dir_.path(); }
  SettingsLocation where() const { return {dir_.path()}; }
  std::filesystem::path arquivos() const { return path() / "arquivos"; }
  std::filesystem::path html() const { return path() / "html"; }
  // Rewrites sis.ini with these extra lines after the demo's own.
  void WriteSis(const std::string& extra) const;

 private:
  TempDir dir_;
};

// A host session for the secretariat demo: company 1, exercise 2026.
HostSession SessaoDemo(const std::string& modulo, const std::string& tipo, const std::string& numero);

// The data module and the window logic on a demo folder.
struct DemoEditor {
  // `janela`: the window the logic draws on (null: the recording `window`).
  explicit DemoEditor(const HostSession& s, std::string modo = "ZLQ", EditorWindow* janela = nullptr);
  DemoFolder demo;
  HostSession session;
  RecordingUi ui;
  RecordingEditorWindow window;
  std::unique_ptr<TdmEditor> dm;
  std::unique_ptr<MainForm> form;

  // One value of the first row of `sql` (run on the module's connection, in
  // a transaction of its own).
  fb::Value Valor(const std::string& sql);
  std::string Texto(const std::string& sql) { return Valor(sql).AsString(); }
  // TEXTO_RTF of a WQ_RTF row of company 1 as plain text (paragraphs
  // joined by "\n").
  std::string TextoDocumento(int tipo, const std::string& ano, int numero);
};

// The plain text of an RTF or stored text, paragraphs joined by "\n".
std::string TextoPlano(const std::string& stored);

}  // namespace tav::test
