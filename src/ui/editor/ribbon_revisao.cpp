// The ribbon's review commands: the spelling check and the dictionary
// switch of the next runs.
#include <QCheckBox>

#include "ui/editor/janela_ribbon.h"
#include "ui/editor/ribbon.h"

namespace tav::qt {

ribbon::Grupo ComandosRibbon::Revisao() {
  return {"grpRevisao",
          {"Revisão"},
          {
              {.nome = "actOrtografia", .texto = {"Ortografia"}, .atalho = QKeySequence(Qt::Key_F7),
               .executa =
                   [this] {
                     // An empty hook makes F7 do nothing. The action also starts disabled.
                     if (!j_.acoes_.ortografia) return;
                     // Flushed first so the spelling check reads the editor's current text.
                     j_.FlushDocument();
                     j_.acoes_.ortografia();
                   },
               .desativado = true},
          }};
}

ribbon::Grupo ComandosRibbon::Dicionario() {
  auto caixa = [this](QWidget* grupo) -> QWidget* {
    // The box is created and kept in chDicionario. Nothing in this file connects to it.
    chDicionario = new QCheckBox(QStringLiteral("Não Carregar Dicionário"), grupo);
    chDicionario->setObjectName(QStringLiteral("chDicionario"));
    return chDicionario;
  };
  return {"grpDicionario", {"Dicionário"}, {{.nome = "chDicionario", .widget = caixa}}};
}

}  // namespace tav::qt
