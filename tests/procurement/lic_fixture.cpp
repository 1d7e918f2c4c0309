/*
 * Builds the database the procurement tests run on, and offers helpers that turn typed arguments
 * into INSERT statements. SetUp creates and opens the database, fills the shared registers and
 * then builds the editor. The Processo methods add whole bidding processes through Bid, Proposal,
 * Status and Bidder, which all go through Ins and Run on the same connection. Modulo gives a
 * module for one process, and Rows flattens a dataset into strings that tests compare.
 */
#include "lic_fixture.h"

#include <sstream>

namespace tav::test {

namespace {

// Wraps text in single quotes, or gives the SQL keyword NULL for a null pointer, so optional
// columns default to NULL.
std::string Q(const char* s) { return s ? "'" + std::string(s) + "'" : "NULL"; }
// Writes a double in the stream's default format, so 4.9 stays 4.9 and 43.0 becomes 43, both
// usable as SQL numeric literals.
std::string N(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

}  // namespace

// The database is created and opened before any insert, and the editor is built last, after the
// registers and the single PARAMCOPRAS row exist. AGRUPACAO starts at '0'; a test that needs
// another value changes it with Run before calling Modulo.
void LicFixture::SetUp() {
  p_.UseLocalKorv();
  p_.CreateKorvDatabase();
  db_.Open(EmbeddedSettings(p_.KorvDatabase()));
  Run("INSERT INTO DESFOR (CODIF, NOMEFOR) VALUES (101, 'ALFA')");
  Run("INSERT INTO DESFOR (CODIF, NOMEFOR) VALUES (102, 'BETA')");
  Run("INSERT INTO DESFOR (CODIF, NOMEFOR) VALUES (103, 'GAMA')");
  Run("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('P1', 'ARROZ', 'KG')");
  Run("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('P2', 'FEIJÃO', 'KG')");
  Run("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('P3', 'ÓLEO', 'L')");
  Run("INSERT INTO CENTROCUSTO (CODCCUSTO, DESCR) VALUES (1, 'SAÚDE')");
  Run("INSERT INTO CENTROCUSTO (CODCCUSTO, DESCR) VALUES (2, 'EDUCAÇÃO')");
  Run("INSERT INTO PARAMCOPRAS (ID, AGRUPACAO, LICITACAOORDEM) VALUES (1, '0', NULL)");
  editor_ = std::make_unique<TdmEditor>(ui_, ConnectionRequest{p_.where(), "KORV_COMPRAS", "", ""});
}

// Adds one CADPRO_LANCE row. PERCL is always NULL, so a test that needs a percentage sets it
// afterwards with an UPDATE; a null tela is stored as NULL.
void LicFixture::Bid(int numlic, int sessao, int itemp, int rodada, int codif, int subem, const char* status,
                     double vaun, double vato, const char* tela) {
  Ins("CADPRO_LANCE", "NUMLIC, SESSAO, ITEMP, RODADA, CODIF, SUBEM, STATUS, TELA, VAUNL, VATOL, PERCL",
      std::to_string(numlic) + ", " + std::to_string(sessao) + ", " + std::to_string(itemp) + ", " +
          std::to_string(rodada) + ", " + std::to_string(codif) + ", " + std::to_string(subem) + ", " + Q(status) +
          ", " + Q(tela) + ", " + N(vaun) + ", " + N(vato) + ", NULL");
}

// VATO1 is derived as qty times vaun: qty 10 at 4.9 stores 49. ITEMLANCE is always 'S', and STATUS
// defaults to 'C'.
void LicFixture::Proposal(int numlic, int sessao, int codif, int itemp, int item, double qty, double vaun, int subem,
                          const char* status, const char* lote) {
  Ins("CADPRO_PROPOSTA", "NUMLIC, SESSAO, CODIF, ITEMP, ITEM, LOTELIC, QUAN1, VAUN1, VATO1, STATUS, SUBEM, ITEMLANCE",
      std::to_string(numlic) + ", " + std::to_string(sessao) + ", " + std::to_string(codif) + ", " +
          std::to_string(itemp) + ", " + std::to_string(item) + ", " + Q(lote) + ", " + N(qty) + ", " + N(vaun) +
          ", " + N(qty * vaun) + ", " + Q(status) + ", " + std::to_string(subem) + ", 'S'");
}

// Each null flag is stored as NULL, so Status(10, 1, 1, 1) leaves the item with no acceptance,
// adjudication, lot or final mark.
void LicFixture::Status(int numlic, int sessao, int itemp, int item, const char* aceito, const char* adjudicado,
                        const char* lote, const char* itemfinal) {
  Ins("CADPRO_STATUS", "NUMLIC, SESSAO, ITEMP, ITEM, LOTELIC, ACEITO, ADJUDICADO, ITEMFINAL",
      std::to_string(numlic) + ", " + std::to_string(sessao) + ", " + std::to_string(itemp) + ", " +
          std::to_string(item) + ", " + Q(lote) + ", " + Q(aceito) + ", " + Q(adjudicado) + ", " + Q(itemfinal));
}

// LANCE is always 'S'; habilitado defaults to 'S' and status to 'A'.
void LicFixture::Bidder(int numlic, int sessao, int codif, const char* habilitado, const char* status) {
  Ins("PROLICS", "NUMLIC, SESSAO, CODIF, STATUS, LANCE, HABILITADO",
      std::to_string(numlic) + ", " + std::to_string(sessao) + ", " + std::to_string(codif) + ", " + Q(status) +
          ", 'S', " + Q(habilitado));
}

// Only supplier 101's proposal for item 1 has SUBEM 1, the others 2; all three proposals for item
// 2 have SUBEM 1. Item 2 gets ADJUDICADO 'N' and item 4 ACEITO 'F', while 103 is the one bidder
// with HABILITADO 'N'.
void LicFixture::ProcessoPorItem() {
  Ins("CADLIC", "NUMLIC, PROCLIC, LICIT, MODLIC, DISCR7, COMP",
      "10, '000010/26', 'PREGÃO PRESENCIAL', 'PP01', 'Menor Preco Unitario', '3'");
  Ins("CADLIC_SESSAO", "NUMLIC, SESSAO", "10, 1");
  Ins("CADPROLIC", "NUMLIC, ITEM, CADPRO, QUAN1, VAMED1, VATOMED1, CODCCUSTO", "10, 1, 'P1', 10, 5, 50, 1");
  Ins("CADPROLIC", "NUMLIC, ITEM, CADPRO, QUAN1, VAMED1, VATOMED1, CODCCUSTO", "10, 2, 'P2', 4, 10, 40, 1");
  Ins("CADPROLIC", "NUMLIC, ITEM, CADPRO, QUAN1, VAMED1, VATOMED1, CODCCUSTO", "10, 3, 'P3', 2, 20, 40, 2");
  Ins("CADPROLIC", "NUMLIC, ITEM, CADPRO, QUAN1, VAMED1, VATOMED1, CODCCUSTO", "10, 4, 'P1', 5, 5, 25, 2");
  Bidder(10, 1, 101);
  Bidder(10, 1, 102);
  Bidder(10, 1, 103, "N");
  Status(10, 1, 1, 1);
  Status(10, 1, 2, 2, nullptr, "N");
  Status(10, 1, 3, 3);
  Status(10, 1, 4, 4, "F");
  for (int codif : {101, 102, 103}) {
    Proposal(10, 1, codif, 1, 1, 10, 4.9, codif == 101 ? 1 : 2);
    Proposal(10, 1, codif, 2, 2, 4, 9.5, 1);
  }
  Proposal(10, 1, 101, 3, 3, 2, 21, 2);
  Proposal(10, 1, 102, 3, 3, 2, 19, 1);
  Proposal(10, 1, 103, 3, 3, 2, 15, 1);
  Proposal(10, 1, 101, 4, 4, 5, 4.8, 1);
  Bid(10, 1, 1, 1, 101, 1, "L", 4.5, 45);
  Bid(10, 1, 1, 1, 102, 2, "L", 4.4, 44);
  Bid(10, 1, 1, 1, 103, 3, "L", 4.0, 40);
  // Round 2 of item 1: 101 bids F at 4.3 (total 43), and 102's D row carries zero values.
  Bid(10, 1, 1, 2, 101, 1, "F", 4.3, 43);
  Bid(10, 1, 1, 2, 102, 2, "D", 0, 0);
  Bid(10, 1, 2, 1, 102, 1, "L", 9.0, 36);
  Bid(10, 1, 2, 1, 103, 2, "L", 8.0, 32);
}

// No item row here names a cost centre, unlike process 10.
void LicFixture::ProcessoGlobalPorLote() {
  Ins("CADLIC", "NUMLIC, PROCLIC, LICIT, MODLIC, DISCR7, COMP",
      "20, '000020/26', 'PREGÃO PRESENCIAL', 'PP01', 'Menor Preco Global', '3'");
  Ins("CADLIC_SESSAO", "NUMLIC, SESSAO", "20, 1");
  for (const char* lote : {"1", "2", "3"})
    Ins("CADLOTELIC", "NUMLIC, LOTELIC, DESCR", std::string("20, '") + lote + "', 'LOTE " + lote + "'");
  const char* lotes[] = {"1", "1", "2", "3"};
  const char* produtos[] = {"P1", "P2", "P3", "P1"};
  // Item i takes product produtos[i-1] and lot lotes[i-1], so items 1 and 2 share lot 1. Each item
  // has quantity 10 at 2 (total 20) and a status row naming the same lot.
  for (int i = 1; i <= 4; ++i) {
    Ins("CADPROLIC", "NUMLIC, ITEM, CADPRO, LOTELIC, QUAN1, VAMED1, VATOMED1",
        "20, " + std::to_string(i) + ", '" + produtos[i - 1] + "', '" + lotes[i - 1] + "', 10, 2, 20");
    Status(20, 1, i, i, nullptr, nullptr, lotes[i - 1]);
  }
  Bidder(20, 1, 101);
  Bidder(20, 1, 102);
  // Both bidders propose every item, 101 at 2.5 and 102 at 2.6 per unit, so 25 and 26 per item.
  for (int codif : {101, 102})
    for (int i = 1; i <= 4; ++i) Proposal(20, 1, codif, i, i, 10, codif == 101 ? 2.5 : 2.6, 1, "C", lotes[i - 1]);
  // The lot bids carry only a total, with unit value 0. They sit on the first item of lots 1, 2
  // and 3, which are items 1, 3 and 4.
  Bid(20, 1, 1, 1, 101, 1, "F", 0, 100);
  Bid(20, 1, 3, 1, 102, 1, "F", 0, 50);
  Bid(20, 1, 4, 1, 101, 1, "F", 0, 30);
}

// The old module is destroyed before the new one is built, so at most one exists at a time. A
// reference from an earlier call must not be used after the next call.
TdmLicDoc& LicFixture::Modulo(int numlic, bool contrato, std::string chave) {
  lic_.reset();
  lic_ = std::make_unique<TdmLicDoc>(*editor_, ui_, LicDocContexto{contrato, std::move(chave), std::to_string(numlic)});
  return *lic_;
}

// Returns no rows for an inactive dataset. Doubles are reformatted in the default stream format,
// so 4.3 shows as 4.3, and a null field shows as null whatever its kind.
std::vector<std::string> Rows(data::Dataset& ds, std::initializer_list<std::string_view> fields) {
  std::vector<std::string> out;
  if (!ds.Active()) return out;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    std::string row;
    for (std::string_view f : fields) {
      if (!row.empty()) row += "|";
      const fb::Value& v = ds.Get(f);
      std::string text = v.AsString();
      if (v.kind() == fb::Value::Kind::kDouble) {
        std::ostringstream o;
        o << v.double_value();
        text = o.str();
      }
      row += std::string(f) + "=" + (v.is_null() ? "null" : text);
    }
    out.push_back(row);
  }
  // Leaves the cursor on the first record, so a test can go on reading the dataset after the call.
  ds.First();
  return out;
}

}  // namespace tav::test
