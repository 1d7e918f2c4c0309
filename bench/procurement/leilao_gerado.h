// A generated auction for the benchmarks: N items, bidders with a written
// proposal for every item, and bidding rounds in which every bidder bids on
// every item (the last round closes with a final bid).
#pragma once

#include <string>

#include "data/fb/connection.h"

namespace tav::bench {

struct LeilaoGerado {
  int numlic = 1;
  std::string proclic = "000001/26";
  int itens = 1000;
  int proponentes = 30;
  int rodadas = 5;
  // Supplier codes run from here; products are "P<numlic>-<item>".
  int primeiro_fornecedor = 1;
};

// Inserts the process, its session 1, suppliers, products, items, written
// proposals and bids in one committed transaction.
void InsereLeilao(fb::Connection& c, const LeilaoGerado& l);

// Index statistics as a restore leaves them: made on empty tables they
// steer the winning-bid query through the bidder's bids of the whole
// process instead of the item's.
void AtualizaEstatisticas(fb::Connection& c);

}  // namespace tav::bench
