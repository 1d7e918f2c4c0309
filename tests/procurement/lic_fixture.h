// A management database with a few small bidding processes whose results
// can be worked out by hand, and a procurement data module on it.
//
// Registers: suppliers 101 ALFA, 102 BETA, 103 GAMA; products P1 ARROZ,
// P2 FEIJÃO, P3 ÓLEO; cost centres 1 SAÚDE, 2 EDUCAÇÃO.
//
// Process 10 ("000010/26"), auction PP01 judged by item, session 1:
//   item 1 P1 qty 10: round 1 L 101 4.50, 102 4.40, 103 4.00; round 2
//     101 F 4.30, 102 D -> 101 wins at 4.30 (total 43).
//   item 2 P2 qty 4: round 1 102 L 9.00 (SUBEM 1), 103 L 8.00 (SUBEM 2);
//     103 is disqualified (HABILITADO N): 102 wins where qualification
//     counts, 103 where every bid counts. Not adjudicated.
//   item 3 P3 qty 2: no bids; proposals 101 21.00 (rank 2), 102 19.00
//     (rank 1), 103 15.00 (rank 1, disqualified) -> 102 at 19 (total 38)
//     from the proposals.
//   item 4 P1 qty 5: failed (ACEITO F); proposal of 101 only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/fb/connection.h"
#include "module_fixture.h"
#include "procurement/data/lic_doc.h"
#include "support/recording_ui.h"

namespace tav::test {

class LicFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  void Run(const std::string& sql) { db_.ExecuteImmediate(sql); }
  // INSERT INTO table (cols) VALUES (values)
  void Ins(const std::string& table, const std::string& cols, const std::string& values) {
    Run("INSERT INTO " + table + " (" + cols + ") VALUES (" + values + ")");
  }
  void Bid(int numlic, int sessao, int itemp, int rodada, int codif, int subem, const char* status, double vaun,
           double vato, const char* tela = nullptr);
  void Proposal(int numlic, int sessao, int codif, int itemp, int item, double qty, double vaun, int subem,
                const char* status = "C", const char* lote = nullptr);
  void Status(int numlic, int sessao, int itemp, int item, const char* aceito = nullptr,
              const char* adjudicado = nullptr, const char* lote = nullptr, const char* itemfinal = nullptr);
  void Bidder(int numlic, int sessao, int codif, const char* habilitado = "S", const char* status = "A");

  // The process 10 described above.
  void ProcessoPorItem();
  // Process 20 ("000020/26"): "Menor Preco Global", items 1-2 in lot 1,
  // item 3 in lot 2, item 4 in lot 3; lot totals bid on the first item of
  // each lot: lot 1 101 F 100, lot 2 102 F 50, lot 3 101 F 30.
  void ProcessoGlobalPorLote();

  // A module with NRO_LICITACAO `numlic`.
  TdmLicDoc& Modulo(int numlic, bool contrato = false, std::string chave = "");

  ProgramFolder p_;
  RecordingUi ui_;
  fb::Connection db_;
  std::unique_ptr<TdmEditor> editor_;
  std::unique_ptr<TdmLicDoc> lic_;
};

// The rows of a dataset as it shows them: "F1=v|F2=v" per row for `fields`.
std::vector<std::string> Rows(data::Dataset& ds, std::initializer_list<std::string_view> fields);

}  // namespace tav::test
