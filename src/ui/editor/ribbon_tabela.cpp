// The ribbon's table commands: inserting a table, rows and columns,
// deleting them, the borders and the cell operations. Each works on the
// table at the caret and beeps where there is none.
#include <memory>

#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextTable>
#include <QToolButton>
#include <QWidgetAction>

#include "ui/editor/bordas_tabela.h"
#include "ui/editor/grade_tabela.h"
#include "ui/editor/janela_ribbon.h"
#include "ui/editor/vista_paginas.h"
#include "ui/editor/ribbon.h"
#include "ui/editor/ribbon_internal.h"
#include "ui/editor/tabela_teclado.h"
#include "render/list_labels.h"

namespace tav::qt {

namespace {

using NaTabela = std::function<void(QTextTable&, const QTextTableCell&, QTextCursor&)>;

// A command on the table at the caret; a beep where there is none.
std::function<void()> ComTabela(VistaPaginas* ed, NaTabela f) {
  // f gets the table, the caret's cell and a copy of the cursor. The copy is written back
  // afterwards, so any selection f makes becomes the editor's.
  return [ed, f = std::move(f)] {
    QTextCursor c = ed->cursor();
    QTextTable* t = c.currentTable();
    if (!t) {
      QApplication::beep();
      return;
    }
    f(*t, t->cellAt(c), c);
    ed->SetCursor(c);
  };
}

// Selects the whole table (`partes` 0), the row (1), the column (2) or
// the cell (3) at the caret.
std::function<void()> Seleciona(VistaPaginas* ed, int partes) {
  return ComTabela(ed, [partes](QTextTable& t, const QTextTableCell& cell, QTextCursor& c) {
    QTextTableCell de = cell, ate = cell;
    if (partes == 0) {
      // Whole table: from the top-left cell to the bottom-right one.
      de = t.cellAt(0, 0), ate = t.cellAt(t.rows() - 1, t.columns() - 1);
    } else if (partes == 1) {
      de = t.cellAt(cell.row(), 0);
      // The row's span counts: a cell merged over rows 2 and 3 selects both rows. The column case
      // works the same way.
      ate = t.cellAt(cell.row() + cell.rowSpan() - 1, t.columns() - 1);
    } else if (partes == 2) {
      de = t.cellAt(0, cell.column());
      ate = t.cellAt(t.rows() - 1, cell.column() + cell.columnSpan() - 1);
    }
    c.setPosition(de.firstPosition());
    // Two cells make a cell selection; one its text.
    c.setPosition(de == ate ? ate.lastPosition() : ate.firstPosition(), QTextCursor::KeepAnchor);
  });
}

// Where the text sits in the selected cells.
std::function<void()> AlinhaNasCelulas(VistaPaginas* ed, QTextCharFormat::VerticalAlignment v) {
  return [ed, v] {
    const QTextCursor c = ed->cursor();
    QTextTable* t = c.currentTable();
    if (!t) {
      QApplication::beep();
      return;
    }
    // Defaults to the caret's cell. A cell selection widens it to the selected rectangle.
    int r0 = t->cellAt(c).row(), nr = 1, c0 = t->cellAt(c).column(), nc = 1;
    if (c.hasComplexSelection()) c.selectedTableCells(&r0, &nr, &c0, &nc);
    // This cursor exists only to group the cell changes into one undo step.
    QTextCursor passo = t->firstCursorPosition();
    passo.beginEditBlock();
    for (int r = r0; r < r0 + nr; ++r) {
      for (int k = c0; k < c0 + nc; ++k) {
        QTextTableCell cell = t->cellAt(r, k);
        // cellAt on a covered position returns the merged cell that covers it. Its own row and
        // column differ there, so each merged cell is formatted once.
        if (cell.row() != r || cell.column() != k) continue;  // covered
        QTextCharFormat f = cell.format();
        f.setVerticalAlignment(v);
        cell.setFormat(f);
      }
    }
    passo.endEditBlock();
  };
}

// The pen's styles, an exclusive choice in the menu itself; `janela`
// receives the choice.
void EstilosDaBorda(QMenu& estilo, QObject& janela, const std::shared_ptr<Traco>& traco) {
  // A QActionGroup is exclusive by default, so checking one style unchecks the others.
  auto* grupo = new QActionGroup(&estilo);
  const std::pair<const char*, QTextFrameFormat::BorderStyle> tipos[] = {
      {"Simples", QTextFrameFormat::BorderStyle_Solid},
      {"Dupla", QTextFrameFormat::BorderStyle_Double},
      {"Pontilhada", QTextFrameFormat::BorderStyle_Dotted},
      {"Tracejada", QTextFrameFormat::BorderStyle_Dashed}};
  for (const auto& [nome, tipo] : tipos) {
    // Every action writes into the shared pen. With janela as context, the connection ends with
    // the window.
    QAction* a = estilo.addAction(QString::fromUtf8(nome), &janela, [traco, tipo] { traco->estilo = tipo; });
    a->setObjectName(QStringLiteral("actBordaEstilo") + QString::fromUtf8(nome));
    a->setCheckable(true);
    // The check mark shows the pen's style at the time the menu is filled.
    a->setChecked(tipo == traco->estilo);
    grupo->addAction(a);
  }
}

// The pen's widths, an exclusive choice in the menu itself.
void LargurasDaBorda(QMenu& estilo, QObject& janela, const std::shared_ptr<Traco>& traco) {
  auto* grupo = new QActionGroup(&estilo);
  // Whole pixels (the document keeps borders so), named in points as users know them.
  for (int px : {1, 2, 3, 4, 6}) {
    QAction* a = estilo.addAction(
        QStringLiteral("%1 pt").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(px * 0.75, 'g', 3)), &janela,
        [traco, px] { traco->largura = px; });
    a->setObjectName(QStringLiteral("actBordaLargura%1").arg(px));
    a->setCheckable(true);
    a->setChecked(px == traco->largura);
    grupo->addAction(a);
  }
}

}  // namespace

ribbon::Grupo ComandosRibbon::TabelaInserir() {
  VistaPaginas* ed = &ed_;
  return {"grpTabelaInsert",
          {"Inserir", "Insert", "Insertar"},
          {
              {.nome = "rvActionInsertTable1", .texto = {"Tabela", "Table", "Tabla"}, .executa = [this] { EscolheTabela(); }},
              {.nome = "actLinhaAcima", .texto = {"Linha Acima", "Row Above", "Fila arriba"},
               .executa = ComTabela(ed, [](QTextTable& t, const QTextTableCell& c, QTextCursor&) { t.insertRows(c.row(), 1); })},
              {.nome = "actLinhaAbaixo", .texto = {"Linha Abaixo", "Row Below", "Fila abajo"},
               .executa = ComTabela(ed,
                                    [](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                      // Inserts after the cell's span: for a cell spanning rows 2
                                      // and 3 the new row goes at 4. The column-right command
                                      // follows the same rule.
                                      t.insertRows(c.row() + c.rowSpan(), 1);
                                    })},
              {.nome = "actColunaEsquerda", .texto = {"Coluna à Esquerda", "Column Left", "Columna a la izquierda"},
               .executa = ComTabela(ed,
                                    [](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                      t.insertColumns(c.column(), 1);
                                    })},
              {.nome = "actColunaDireita", .texto = {"Coluna à Direita", "Column Right", "Columna a la derecha"},
               .executa = ComTabela(ed,
                                    [](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                      t.insertColumns(c.column() + c.columnSpan(), 1);
                                    })},
          }};
}

ribbon::Grupo ComandosRibbon::TabelaExcluir() {
  VistaPaginas* ed = &ed_;
  return {"grpTabelaDelete",
          {"Excluir", "Delete", "Eliminar"},
          {
              {.nome = "actExcluirLinha", .texto = {"Linha", "Row", "Fila"},
               .executa = ComTabela(ed,
                                    [](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                      // The last row is never removed, and no beep is given. The
                                      // column command below does the same.
                                      if (t.rows() > 1) t.removeRows(c.row(), 1);
                                    })},
              {.nome = "actExcluirColuna", .texto = {"Coluna", "Column", "Columna"},
               .executa = ComTabela(ed,
                                    [](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                      if (t.columns() > 1) t.removeColumns(c.column(), 1);
                                    })},
              {.nome = "actExcluirTabela", .texto = {"Tabela", "Table", "Tabla"},
               .executa = ComTabela(ed,
                                    [](QTextTable& t, const QTextTableCell&, QTextCursor& c) {
                                      // One position outside each end of the table, so the removed
                                      // selection covers the whole table frame and not just the
                                      // cells' text.
                                      c.setPosition(t.firstPosition() - 1);
                                      c.setPosition(t.lastPosition() + 1, QTextCursor::KeepAnchor);
                                      c.removeSelectedText();
                                    })},
          }};
}

ribbon::Grupo ComandosRibbon::TabelaBordas() {
  // The pen is the window's: style, width and colour chosen stay for the next command.
  VistaPaginas* ed = &ed_;
  // One pen is shared by every border command and by the style, width and colour menus built with
  // this group.
  auto traco = std::make_shared<Traco>();
  auto borda = [ed, traco](Bordas q) {
    return [ed, traco, q] {
      QTextCursor c = ed->cursor();
      // AplicaBordas reports failure, for example with no table at the caret, by returning false,
      // which gives a beep.
      if (!AplicaBordas(c, q, *traco)) QApplication::beep();
    };
  };
  return {"grpTabelaBorders",
          {"Bordas", "Borders", "Bordes"},
          {
              {.nome = "btnBordas",
               .texto = {"Bordas", "Borders", "Bordes"},
               .menu =
                   {
                       {.nome = "actBordasTodas", .texto = {"Todas as Bordas", "All Borders", "Todos los bordes"},
                        .executa = borda(Bordas::kTodas)},
                       {.nome = "actBordasExternas", .texto = {"Bordas Externas", "Outside Borders", "Bordes externos"},
                        .executa = borda(Bordas::kExternas)},
                       {.nome = "actBordasInternas", .texto = {"Bordas Internas", "Inside Borders", "Bordes internos"},
                        .executa = borda(Bordas::kInternas)},
                       {.nome = "actBordasNenhuma", .texto = {"Sem Bordas", "No Border", "Sin bordes"},
                        .executa = borda(Bordas::kNenhuma)},
                       {},
                       {.nome = "actBordaSuperior", .texto = {"Borda Superior", "Top Border", "Borde superior"},
                        .executa = borda(Bordas::kSuperior)},
                       {.nome = "actBordaInferior", .texto = {"Borda Inferior", "Bottom Border", "Borde inferior"},
                        .executa = borda(Bordas::kInferior)},
                       {.nome = "actBordaEsquerda", .texto = {"Borda Esquerda", "Left Border", "Borde izquierdo"},
                        .executa = borda(Bordas::kEsquerda)},
                       {.nome = "actBordaDireita", .texto = {"Borda Direita", "Right Border", "Borde derecho"},
                        .executa = borda(Bordas::kDireita)},
                   }},
              {.nome = "btnEstiloBorda",
               .texto = {"Estilo da Borda", "Border Style", "Estilo de borde"},
               .menu =
                   {
                       {.nome = "actBordaEstilos", .no_menu = [this, traco](QMenu& m) { EstilosDaBorda(m, j_, traco); }},
                       {},
                       {.nome = "actBordaLarguras", .no_menu = [this, traco](QMenu& m) { LargurasDaBorda(m, j_, traco); }},
                       {},
                       {.nome = "actBordaCor", .texto = {"Cor da Borda...", "Border Color...", "Color de borde..."},
                        .executa =
                            [this, traco] {
                              // The dialog opens on the pen's current colour, and a cancel leaves
                              // the pen as it was.
                              const QColor cor = QColorDialog::getColor(traco->cor, &j_, QStringLiteral("Cor da Borda"));
                              if (cor.isValid()) traco->cor = cor;
                            }},
                   }},
          }};
}

ribbon::Grupo ComandosRibbon::TabelaOperacoes() {
  VistaPaginas* ed = &ed_;
  return {"grpTabelaOperations",
          {"Operações", "Operations", "Operaciones"},
          {
              {.nome = "actMesclar", .texto = {"Mesclar Células", "Merge Cells", "Combinar celdas"},
               .executa =
                   [ed] {
                     QTextCursor c = ed->cursor();
                     // Unlike the other commands, no table here gives no beep; the cursor is
                     // simply written back.
                     if (QTextTable* t = c.currentTable()) t->mergeCells(c);
                     ed->SetCursor(c);
                   }},
              {.nome = "actDividir", .texto = {"Dividir Célula", "Split Cell", "Dividir celda"},
               .executa = ComTabela(ed,
                                    [](QTextTable& t, const QTextTableCell& c, QTextCursor&) {
                                      // Splitting to 1×1 divides the merged cell at the caret back
                                      // into single cells.
                                      t.splitCell(c.row(), c.column(), 1, 1);
                                    })},
              {.nome = "btnSelecionarTabela",
               .texto = {"Selecionar", "Select", "Seleccionar"},
               .menu =
                   {
                       {.nome = "actSelecionarTabela", .texto = {"Tabela", "Table", "Tabla"}, .executa = Seleciona(ed, 0)},
                       {.nome = "actSelecionarLinha", .texto = {"Linha", "Row", "Fila"}, .executa = Seleciona(ed, 1)},
                       {.nome = "actSelecionarColuna", .texto = {"Coluna", "Column", "Columna"}, .executa = Seleciona(ed, 2)},
                       {.nome = "actSelecionarCelula", .texto = {"Célula", "Cell", "Celda"}, .executa = Seleciona(ed, 3)},
                   }},
              {.nome = "btnAlinharCelula",
               .texto = {"Alinhar na Célula", "Cell Alignment", "Alineación de celda"},
               .menu =
                   {
                       {.nome = "actCelulaSuperior", .texto = {"Superior", "Top", "Superior"},
                        .executa = AlinhaNasCelulas(ed, QTextCharFormat::AlignTop)},
                       {.nome = "actCelulaCentro", .texto = {"Centro", "Center", "Centro"},
                        .executa = AlinhaNasCelulas(ed, QTextCharFormat::AlignMiddle)},
                       {.nome = "actCelulaInferior", .texto = {"Inferior", "Bottom", "Inferior"},
                        .executa = AlinhaNasCelulas(ed, QTextCharFormat::AlignBottom)},
                   }},
              {.nome = "actCorCelula", .texto = {"Cor da Célula", "Cell Color", "Color de celda"},
               .executa =
                   [this] {
                     QTextCursor c = ed_.cursor();
                     QTextTable* t = c.currentTable();
                     if (!t) {
                       QApplication::beep();
                       return;
                     }
                     // The dialog always starts on light grey. Only the caret's cell is coloured,
                     // even when several cells are selected.
                     const QColor cor = QColorDialog::getColor(Qt::lightGray, &j_, QStringLiteral("Cor da Célula"));
                     if (!cor.isValid()) return;
                     QTextTableCell cell = t->cellAt(c);
                     QTextCharFormat f = cell.format();
                     f.setBackground(cor);
                     cell.setFormat(f);
                   }},
          }};
}

void ComandosRibbon::LigaVista() {
  VistaPaginas* ed = &ed_;
  // The handler returns true when it consumed the key and false to let the view handle it as
  // usual.
  ed_.on_tecla = [ed](QKeyEvent& k) {
    QTextCursor c = ed->cursor();
    // Tab moves between cells in a table; elsewhere it moves list items.
    if (!c.currentTable() && render::ListKey(c, k.key(), k.modifiers())) {
      ed->SetCursor(c);
      return true;
    }
    if (!TeclaNaTabela(c, k.key(), k.modifiers())) return false;
    ed->SetCursor(c);
    return true;
  };
  // In a table the menu offers the table's commands (the ribbon's actions)
  // besides the clipboard, as word processors do.
  ed_.on_menu_contexto = [this, ed](const QPoint& onde, int posicao) {
    // A negative position means no text under the click, so the view's own menu is used.
    if (posicao < 0) return false;
    QTextCursor c = ed->cursor();
    // A right-click inside the selection keeps it. Anywhere else, the position clicked is tested
    // instead, and the caret moves there only if that spot is in a table.
    const bool na_selecao = c.hasSelection() && posicao >= c.selectionStart() && posicao <= c.selectionEnd();
    if (!na_selecao) {
      c = QTextCursor(&ed->corpo());
      c.setPosition(posicao);
    }
    if (!c.currentTable()) return false;
    if (!na_selecao) ed->SetCursor(c);
    QMenu menu(&j_);
    menu.setObjectName(QStringLiteral("mnuContextoTabela"));
    auto poe = [this, &menu](const char* nome) {
      // Actions are looked up by object name. The menu reuses the ribbon's own actions, and any
      // name not found is left out.
      if (QAction* a = j_.acao(QString::fromLatin1(nome))) menu.addAction(a);
    };
    for (const char* nome : {"actRecortar", "actCopiar", "actColar"}) poe(nome);
    menu.addSeparator();
    QMenu* inserir = menu.addMenu(QStringLiteral("Inserir"));
    inserir->setObjectName(QStringLiteral("mnuContextoInserir"));
    for (const char* nome : {"actLinhaAcima", "actLinhaAbaixo", "actColunaEsquerda", "actColunaDireita"})
      if (QAction* a = j_.acao(QString::fromLatin1(nome))) inserir->addAction(a);
    QMenu* excluir = menu.addMenu(QStringLiteral("Excluir"));
    excluir->setObjectName(QStringLiteral("mnuContextoExcluir"));
    for (const char* nome : {"actExcluirLinha", "actExcluirColuna", "actExcluirTabela"})
      if (QAction* a = j_.acao(QString::fromLatin1(nome))) excluir->addAction(a);
    menu.addSeparator();
    for (const char* nome : {"actMesclar", "actDividir"}) poe(nome);
    // exec blocks until the menu closes.
    menu.exec(onde);
    return true;
  };
}

void ComandosRibbon::EscolheTabela() {
  // The menu is built on first use and kept in mnuTabela for later calls.
  if (!mnuTabela) {
    mnuTabela = new QMenu(&j_);
    mnuTabela->setObjectName(QStringLiteral("mnuTabela"));
    auto* grade = new GradeTabela(mnuTabela);
    auto* item = new QWidgetAction(mnuTabela);
    item->setDefaultWidget(grade);
    mnuTabela->addAction(item);
    mnuTabela->addSeparator();
    mnuTabela->addAction(QStringLiteral("Inserir Tabela..."), &j_, [this] { InserirTabela(); });
    // The grid reports a choice. The menu closes first, and zero rows inserts nothing.
    grade->on_escolha = [this](int linhas, int colunas) {
      mnuTabela->close();
      if (linhas > 0) InsereTabela(linhas, colunas);
    };
  }
  // Under the ribbon's button, where the mouse is.
  QPoint onde = QCursor::pos();
  for (QObject* o : j_.acao(QStringLiteral("rvActionInsertTable1"))->associatedObjects())
    if (auto* b = qobject_cast<QToolButton*>(o); b && b->isVisible()) onde = b->mapToGlobal(QPoint(0, b->height()));
  mnuTabela->popup(onde);
}

void ComandosRibbon::InserirTabela() {
  QDialog dlg(&j_);
  dlg.setWindowTitle(QStringLiteral("Inserir Tabela"));
  auto* form = new QFormLayout(&dlg);
  auto* linhas = new QSpinBox(&dlg);
  // Rows can range from 1 to 500 and columns from 1 to 40, starting at 2 by 3.
  linhas->setRange(1, 500);
  linhas->setValue(2);
  auto* colunas = new QSpinBox(&dlg);
  colunas->setRange(1, 40);
  colunas->setValue(3);
  form->addRow(QStringLiteral("Linhas:"), linhas);
  form->addRow(QStringLiteral("Colunas:"), colunas);
  ribbon::BotoesOkCancelar(dlg, form);
  if (dlg.exec() != QDialog::Accepted) return;
  InsereTabela(linhas->value(), colunas->value());
}

void ComandosRibbon::InsereTabela(int linhas, int colunas) {
  // Every new table gets a collapsed, solid, 1-wide border, padding 2, no spacing and the full
  // width of the text.
  QTextTableFormat tf;
  tf.setBorderCollapse(true);
  tf.setBorder(1);
  tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  tf.setCellPadding(2);
  tf.setCellSpacing(0);
  tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  QTextCursor c = ed_.cursor();
  // Inserted at the caret through a copy, which is then written back so the caret ends inside the
  // new table.
  c.insertTable(linhas, colunas, tf);
  ed_.SetCursor(c);
  ed_.Foca();
}

}  // namespace tav::qt
