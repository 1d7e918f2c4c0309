#include "budget/allocation_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "budget_fixture.h"

namespace tav::test {
namespace {

using budget::kErroAoProcessar;
using List = std::string (*)(TdmEditor&, std::string_view);

struct ListCase {
  const char* name;
  List list;
  std::string process_1;
};

const ListCase kLists[] = {
    {"units", &budget::listaUnidadesOrcamentarias,
     "02/05/01 - DEPARTAMENTO DE ALIMENTAÇÃO ESCOLAR; 02/05/02 - DEPARTAMENTO DE ENSINO FUNDAMENTAL"},
    {"functional", &budget::listaFuncionalProgramatica,
     "12.306.0012.2.015 - MANUTENÇÃO DA ALIMENTAÇÃO ESCOLAR; 12.361.0013.2.018 - MANUTENÇÃO DO ENSINO FUNDAMENTAL"},
    // Both allocations share one element: one entry.
    {"elements", &budget::listaElementosDespesa, "3.3.90.30.00 - GÊNEROS DE ALIMENTAÇÃO"},
    {"fichas", &budget::listaFichas, "15; 16"},
};

using AllocationLists = BudgetDemo;

TEST_F(AllocationLists, DemoProcessesGiveTheirEntriesOrNothing) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.list(dm(), "1"), c.process_1);
    // The key as the settings file holds it, blanks and all.
    EXPECT_EQ(c.list(dm(), " 1 "), c.process_1);
    // Process 2 has no purchase requests; 99 does not exist.
    EXPECT_EQ(c.list(dm(), "2"), "");
    EXPECT_EQ(c.list(dm(), "99"), "");
    EXPECT_FALSE(dm().cdsVer.Active());
  }
}

TEST_F(AllocationLists, AnotherAllocationOfOneUnitAddsNoUnitEntry) {
  // Allocation 17 pays an item of request 2 from the unit of allocation 15.
  Run("INSERT INTO DESDIS (FICHA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEGORIA, "
      "GRUPO, MODALIDADE, CATEC, FONCODIGO) VALUES (17, '02', '05', '01', '12', '306', '0012', '2', '015', '3', '3', "
      "'90', '3.3.90.30.00', '101')");
  Run("INSERT INTO ICADORC_FIC (ID_CADORC, ITEM, FICHA, ELEMENTO, DESDOBRO) VALUES (2, 2, 17, '30', '00')");
  EXPECT_EQ(budget::listaFichas(dm(), "1"), "15; 16; 17");
  EXPECT_EQ(budget::listaUnidadesOrcamentarias(dm(), "1"), kLists[0].process_1);
  EXPECT_EQ(budget::listaFuncionalProgramatica(dm(), "1"), kLists[1].process_1);
  // Element 30.00 under allocation 17 is another classification (ordered
  // by its unfolding before 30.07).
  EXPECT_EQ(budget::listaElementosDespesa(dm(), "1"),
            "3.3.90.30.00 - MATERIAL DE CONSUMO; 3.3.90.30.00 - GÊNEROS DE ALIMENTAÇÃO");
}

TEST_F(AllocationLists, DatabaseErrorGivesTheErrorText) {
  Run("DROP TABLE ICADORC_FIC");
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.list(dm(), "1"), kErroAoProcessar);
    EXPECT_FALSE(dm().cdsVer.Active());
  }
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(AllocationLists, KeyThatIsNotANumberGivesTheErrorTextAndRunsNothing) {
  for (const char* key : {"", "abc", "1 OR 1=1", "1; DELETE FROM ICADORC_FIC"}) {
    SCOPED_TRACE(key);
    for (const ListCase& c : kLists) EXPECT_EQ(c.list(dm(), key), kErroAoProcessar) << c.name;
  }
  EXPECT_EQ(budget::listaFichas(dm(), "1"), "15; 16");
}

// A connection that cannot be made ends the program (after its box); it is
// no list error to print in the document.
TEST(AllocationListsWithoutDatabase, EndOfProgramIsNotTurnedIntoText) {
  ProgramFolder folder;
  folder.UseLocalKorv();  // no database there
  RecordingUi ui;
  TdmEditor dm(ui, ConnectionRequest{folder.where(), "KORV_COMPRAS", "", ""});
  EXPECT_THROW(budget::listaFichas(dm, "1"), ProgramEndRequested);
  EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
}  // namespace tav::test
