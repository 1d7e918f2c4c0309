/*
 * Fills a Firebird database with one generated auction, and separately refreshes the statistics of
 * the user indexes. InsereLeilao opens a single transaction. For each table it prepares one
 * statement through the local run helper, and that helper's callback binds parameters by position
 * and executes once per row. Rows are written in this order: process, session, suppliers, bidders,
 * products, items, item status, proposals, bids. All of them become visible together at the final
 * commit. AtualizaEstatisticas is a separate call on the connection and is not part of that
 * transaction.
 */
#include "leilao_gerado.h"

#include <functional>

#include "data/fb/statement.h"

namespace tav::bench {

void InsereLeilao(fb::Connection& c, const LeilaoGerado& l) {
  fb::Transaction t(c);
  // Prepares sql once and passes the statement to each, which binds and executes as many rows as
  // it needs. The statement lives only for that call.
  const auto run = [&](const std::string& sql, const std::function<void(fb::Statement&)>& each) {
    fb::Statement st(c, sql);
    each(st);
  };
  // Product codes carry the process number: numlic 1 and item 7 give "P1-7", so products of
  // different processes do not collide.
  const std::string produto = "P" + std::to_string(l.numlic) + "-";
  // Supplier code of bidder b, counting from 1: with primeiro_fornecedor 101, bidder 1 is 101 and
  // bidder 30 is 130.
  const auto fornecedor = [&](int b) { return l.primeiro_fornecedor + b - 1; };
  run("INSERT INTO CADLIC (NUMLIC, PROCLIC, LICIT, MODLIC, DISCR7, COMP) VALUES (?, ?, 'PREGÃO PRESENCIAL', "
      "'PP01', 'Menor Preco', '3')",
      [&](fb::Statement& st) {
        st.SetParamAt(0, l.numlic);
        st.SetParamAt(1, l.proclic);
        st.Execute(&t);
      });
  run("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (?, 1)", [&](fb::Statement& st) {
    st.SetParamAt(0, l.numlic);
    st.Execute(&t);
  });
  run("INSERT INTO DESFOR (CODIF, NOMEFOR) VALUES (?, ?)", [&](fb::Statement& st) {
    for (int b = 1; b <= l.proponentes; ++b) {
      st.SetParamAt(0, fornecedor(b));
      st.SetParamAt(1, "FORNECEDOR " + std::to_string(fornecedor(b)));
      st.Execute(&t);
    }
  });
  run("INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS, LANCE, HABILITADO) VALUES (?, 1, ?, 'A', 'S', 'S')",
      [&](fb::Statement& st) {
        for (int b = 1; b <= l.proponentes; ++b) {
          st.SetParamAt(0, l.numlic);
          st.SetParamAt(1, fornecedor(b));
          st.Execute(&t);
        }
      });
  run("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES (?, ?, 'UN')", [&](fb::Statement& st) {
    for (int i = 1; i <= l.itens; ++i) {
      st.SetParamAt(0, produto + std::to_string(i));
      st.SetParamAt(1, "PRODUTO " + std::to_string(i));
      st.Execute(&t);
    }
  });
  run("INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, QUAN1, VAMED1, VATOMED1) VALUES (?, ?, ?, 10, 20, 200)",
      [&](fb::Statement& st) {
        for (int i = 1; i <= l.itens; ++i) {
          st.SetParamAt(0, l.numlic);
          st.SetParamAt(1, i);
          st.SetParamAt(2, produto + std::to_string(i));
          st.Execute(&t);
        }
      });
  run("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEMP, ITEM) VALUES (?, 1, ?, ?)", [&](fb::Statement& st) {
    for (int i = 1; i <= l.itens; ++i) {
      st.SetParamAt(0, l.numlic);
      st.SetParamAt(1, i);
      st.SetParamAt(2, i);
      st.Execute(&t);
    }
  });
  run("INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, ITEM, QUAN1, VAUN1, VATO1, STATUS, SUBEM, ITEMLANCE) "
      "VALUES (?, 1, ?, ?, ?, 10, ?, ?, 'C', ?, 'S')",
      [&](fb::Statement& st) {
        // One proposal per item and bidder: itens × proponentes rows, 30,000 with the defaults.
        for (int i = 1; i <= l.itens; ++i)
          for (int b = 1; b <= l.proponentes; ++b) {
            // The price falls 0.1 per bidder: bidder 1 offers 19.9 and bidder 30 offers 17.0. The
            // total is ten times the unit price because the quantity is fixed at 10.
            const double v = 20 - b * 0.1;
            st.SetParamAt(0, l.numlic);
            st.SetParamAt(1, fornecedor(b));
            st.SetParamAt(2, i);
            st.SetParamAt(3, i);
            st.SetParamAt(4, v);
            st.SetParamAt(5, v * 10);
            // SUBEM ranks the proposals in reverse bidder order: the last and cheapest bidder gets
            // 1, and bidder 1 gets proponentes.
            st.SetParamAt(6, l.proponentes + 1 - b);
            st.Execute(&t);
          }
      });
  run("INSERT INTO CADPRO_LANCE (NUMLIC, SESSAO, ITEMP, RODADA, CODIF, SUBEM, STATUS, VAUNL, VATOL) "
      "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?)",
      [&](fb::Statement& st) {
        // itens × rodadas × proponentes bids, 150,000 with the defaults.
        for (int i = 1; i <= l.itens; ++i)
          for (int r = 1; r <= l.rodadas; ++r)
            for (int b = 1; b <= l.proponentes; ++b) {
              // The bid falls 1 per round and 0.01 per bidder: round 1, bidder 1 gives 17.99, and
              // round 5, bidder 30 gives 13.70.
              const double v = 19 - r - b * 0.01;
              st.SetParamAt(0, l.numlic);
              st.SetParamAt(1, i);
              st.SetParamAt(2, r);
              st.SetParamAt(3, fornecedor(b));
              st.SetParamAt(4, b);
              // Each item gets one 'F', from the last bidder in the last round. The other bidders
              // of that round get 'D', and every earlier round is 'L'. With the defaults that is 1
              // 'F', 29 'D' and 120 'L' per item.
              st.SetParamAt(5, r == l.rodadas && b == l.proponentes ? "F" : (r == l.rodadas ? "D" : "L"));
              st.SetParamAt(6, v);
              st.SetParamAt(7, v * 10);
              st.Execute(&t);
            }
      });
  t.Commit();
}

void AtualizaEstatisticas(fb::Connection& c) {
  // Runs SET STATISTICS for each index whose system flag is null or 0, so selectivity is
  // recomputed from the rows present now. TRIM strips the padding of the fixed-length name before
  // it is concatenated into the statement.
  c.ExecuteImmediate(
      "EXECUTE BLOCK AS DECLARE n VARCHAR(63); BEGIN FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n DO EXECUTE STATEMENT 'SET STATISTICS INDEX ' || n; END");
}

}  // namespace tav::bench
