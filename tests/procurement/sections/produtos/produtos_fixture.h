// Process 10 of the management fixture with what the product and
// commission generators read, a document whose tag style is 12 points, and
// readers of the tables the generators insert.
//
// Products: P1 ARROZ with detailed description "Tipo 1", P2 FEIJÃO whose
// detailed description is ".". Process 10's items: 1 P1 qty 10 (brand
// TIO JOÃO, prices 1234.5 / 12345), 2 P2 qty 2.5, 3 P3 qty 2 (reserved
// quota), 4 P1 qty 5. Commission 3, ordinance "12/2026" of 15/01/2026:
// members 1 Presidente ANA, 2 Membro JOSÉ, 3 Membro RUI, linked to process
// 10. Contract "001/2026" with the orders and signatories each test adds.
#pragma once

#include <string>
#include <vector>

#include "../secao_fixture.h"
#include "procurement/sections/produtos/produtos.h"

namespace tav::test {

class ProdutosFixture : public SecaoFixture {
 protected:
  void SetUp() override {
    SecaoFixture::SetUp();
    ProcessoPorItem();
    Run("UPDATE CADEST SET DISCR1 = 'Tipo 1' WHERE CADPRO = 'P1'");
    Run("UPDATE CADEST SET DISCR1 = '.' WHERE CADPRO = 'P2'");
    Run("UPDATE CADPROLIC SET MARCA = 'TIO JOÃO', VAMED1 = 1234.5, VATOMED1 = 12345 WHERE NUMLIC = 10 AND ITEM = 1");
    Run("UPDATE CADPROLIC SET QUAN1 = 2.5 WHERE NUMLIC = 10 AND ITEM = 2");
    Run("UPDATE CADPROLIC SET ITEM_LC147 = 1 WHERE NUMLIC = 10 AND ITEM = 3");
    Ins("COMISSAO", "CODCOMISS, PORTARIA, DATA", "3, '12/2026', '2026-01-15'");
    Membro(1, "Presidente", "ANA");
    Membro(2, "Membro", "JOSÉ");
    Membro(3, "Membro", "RUI");
    Ins("LICITCOMISS", "NUMLIC, CODCOMISS", "10, 3");
    Ins("CONTRATOS", "CODIGO", "'001/2026'");
  }

  // Member `codigo` of commission 3, with CPF "CPF<codigo>" and RG "RG<codigo>".
  void Membro(int codigo, const std::string& cargo, const std::string& nome, int comissao = 3) {
    const std::string c = std::to_string(codigo);
    Ins("MEMBROS", "CODCOMISS, CODIGO, CARGO, NOME, CPF, RG",
        std::to_string(comissao) + ", " + c + ", '" + cargo + "', '" + nome + "', 'CPF" + c + "', 'RG" + c + "'");
  }

  // Lots of process 10: items 1 and 2 in lot 1, item 3 in lot 2, item 4 none.
  void Lotes() {
    Ins("CADLOTELIC", "NUMLIC, LOTELIC, DESCR", "10, '1', 'LOTE UM'");
    Ins("CADLOTELIC", "NUMLIC, LOTELIC, DESCR", "10, '2', 'LOTE DOIS'");
    Run("UPDATE CADPROLIC SET LOTELIC = '1' WHERE NUMLIC = 10 AND ITEM IN (1, 2)");
    Run("UPDATE CADPROLIC SET LOTELIC = '2' WHERE NUMLIC = 10 AND ITEM = 3");
  }
};

}  // namespace tav::test
