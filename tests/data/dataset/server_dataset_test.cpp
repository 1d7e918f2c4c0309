/*
 * Runs Dataset against a scratch Firebird database. SetUp creates ITEM (keyed on NUMLIC and ITEM),
 * USO with a foreign key into ITEM, WQ_RTF with a text blob, and a trigger that stamps ITEM rows,
 * then seeds four items and one use of item (1,3). Tests open queries, change rows in memory with
 * Locate, Edit and Post, and send them with ApplyUpdates. With 0 it stops at the first refused
 * row, with -1 it goes on through all of them, and it returns how many were refused. ServerItems
 * reads ITEM back, by default through a separate connection, so it does not see what conn_ has not
 * committed. A last case needs an external server and skips otherwise.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "../fb/test_db.h"
#include "data/dataset/dataset.h"
#include "data/fb/statement.h"

namespace tav::data {
namespace {

using fb::Connection;
using fb::test::ScratchDb;

class ServerDatasetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn_.Open(db_.settings());
    // Each constraint gives a later case a way to be refused. The ITEM key refuses duplicates, the
    // NOT NULL on DESCR refuses nulls, and the USO foreign key refuses deleting a referenced item.
    // The trigger sets STAMP to 'srv' followed by ITEM on every insert and update, e.g. 'srv1' for
    // item 1.
    db_.Run(conn_, {
                       "CREATE TABLE WQ_RTF (COD_EMP_RTF INTEGER NOT NULL, NUMERO_RTF INTEGER NOT NULL, "
                       "ANO_RTF VARCHAR(4) NOT NULL, TIPO_RTF INTEGER NOT NULL, TEXTO_RTF BLOB SUB_TYPE 1, "
                       "CONSTRAINT PK_WQ_RTF PRIMARY KEY (COD_EMP_RTF, NUMERO_RTF, ANO_RTF, TIPO_RTF))",
                       "CREATE TABLE ITEM (NUMLIC INTEGER NOT NULL, ITEM INTEGER NOT NULL, "
                       "DESCR VARCHAR(60) NOT NULL, QUAN1 DOUBLE PRECISION, STAMP VARCHAR(10), "
                       "CONSTRAINT PK_ITEM PRIMARY KEY (NUMLIC, ITEM))",
                       "CREATE TABLE USO (ID INTEGER NOT NULL PRIMARY KEY, NUMLIC INTEGER, ITEM INTEGER, "
                       "CONSTRAINT FK_USO_ITEM FOREIGN KEY (NUMLIC, ITEM) REFERENCES ITEM (NUMLIC, ITEM))",
                       "CREATE TRIGGER ITEM_STAMP FOR ITEM BEFORE INSERT OR UPDATE AS "
                       "BEGIN NEW.STAMP = 'srv' || NEW.ITEM; END",
                   });
    // The USO row refers to item (1,3), and that is what blocks its deletion until a case removes
    // USO rows.
    db_.Run(conn_, {
                       "INSERT INTO ITEM (NUMLIC, ITEM, DESCR, QUAN1) VALUES (1, 1, 'Caneta azul', 10)",
                       "INSERT INTO ITEM (NUMLIC, ITEM, DESCR, QUAN1) VALUES (1, 2, 'Lápis', 20)",
                       "INSERT INTO ITEM (NUMLIC, ITEM, DESCR, QUAN1) VALUES (1, 3, 'Borracha', 30)",
                       "INSERT INTO ITEM (NUMLIC, ITEM, DESCR, QUAN1) VALUES (2, 1, 'Papel', 40)",
                       "INSERT INTO USO VALUES (1, 1, 3)",
                   });
  }

  void OpenItems(Dataset& ds, int numlic) {
    ds.SetConnection(&conn_);
    // The text ends in CRLF and a semicolon and has a computed column, CALC, which Open has to
    // accept.
    ds.SetCommandText("SELECT I.NUMLIC, I.ITEM, I.DESCR, I.QUAN1, I.STAMP, CAST('x' AS VARCHAR(3)) AS CALC\r\n"
                      "FROM ITEM I WHERE I.NUMLIC = :NUMLIC ORDER BY I.ITEM;");
    // The key fields are what the applied changes use to find their server rows.
    ds.SetKeyFields("NUMLIC;ITEM");
    // The name is given in lower case against :NUMLIC in the text, and the case still gets its
    // rows, so parameter names match regardless of case.
    ds.SetParam("numlic", numlic);
    ds.Open();
  }

  // The server's rows of ITEM as "numlic/item:descr:quan1", read through
  // `through` or a connection of its own.
  std::vector<std::string> ServerItems(Connection* through = nullptr) {
    Connection other;
    if (!through) {
      other.Open(db_.settings());
      through = &other;
    }
    fb::Statement q(*through, "SELECT NUMLIC, ITEM, DESCR, QUAN1 FROM ITEM ORDER BY NUMLIC, ITEM");
    q.Open();
    std::vector<std::string> out;
    while (q.Fetch()) {
      // A null QUAN1 comes out empty, as in "1/4:Régua:".
      out.push_back(q[0].AsString() + "/" + q[1].AsString() + ":" + q[2].AsString() + ":" + q[3].AsString());
    }
    return out;
  }

  void SetDescr(Dataset& ds, int item, Value descr) {
    // As a gtest ASSERT in a void helper, a failure returns from the helper only, and the calling
    // test goes on.
    ASSERT_TRUE(ds.Locate("ITEM", {item}));
    ds.Edit();
    ds.FieldByName("DESCR") = std::move(descr);
    ds.Post();
  }

  ScratchDb db_;
  Connection conn_;
};

TEST_F(ServerDatasetTest, OpensQueryWithFieldsFromTheServer) {
  Dataset ds;
  OpenItems(ds, 1);
  EXPECT_EQ(ds.RecordCount(), 3);
  ASSERT_EQ(ds.Fields().size(), 6u);
  EXPECT_EQ(ds.Fields()[0].type, FieldType::kInteger);
  EXPECT_TRUE(ds.Fields()[0].key);
  // The size comes from DESCR's VARCHAR(60).
  EXPECT_EQ(ds.Fields()[2].size, 60);
  EXPECT_EQ(ds.Fields()[3].type, FieldType::kFloat);
  // CALC is computed in the select list and is expected to be left out of the update.
  EXPECT_FALSE(ds.Fields()[5].in_update);
  EXPECT_EQ(ds.UpdateTable(), "ITEM");
  ds.MoveTo(2);
  // Because of ORDER BY I.ITEM, position 2 is item 2.
  EXPECT_EQ(ds.Get("DESCR").text(), "Lápis");

  // The shape-only form: a key compared with -1 gives the fields, no rows.
  Dataset shape;
  shape.SetConnection(&conn_);
  shape.SetCommandText(
      "SELECT I.NUMLIC, I.ITEM, (SELECT FIRST 1 U.ID FROM USO U WHERE U.ID = -1) AS CODIF, "
      "CAST('Aceito' AS VARCHAR(15)) AS SITUACAO FROM ITEM I WHERE I.NUMLIC = :NUMLIC AND I.ITEM = :SESSAO");
  // The parameters are given as text. No row has these keys, so the open yields only the field
  // layout, and CODIF's subquery can give no value.
  shape.SetParam("NUMLIC", "-1");
  shape.SetParam("SESSAO", "-1");
  shape.Open();
  EXPECT_TRUE(shape.IsEmpty());
  // FieldIndex counts from 0.
  EXPECT_EQ(shape.FieldIndex("SITUACAO"), 3);
  // ...which the loaders then fill in memory.
  shape.Append();
  shape.FieldByName("NUMLIC") = 5;
  shape.FieldByName("SITUACAO") = "Fracassado";
  shape.Post();
  EXPECT_EQ(shape.RecordCount(), 1);
}

TEST_F(ServerDatasetTest, ReopenRunsAnotherQueryWithOnlyItsOwnParameters) {
  Dataset ds;
  OpenItems(ds, 1);
  SetDescr(ds, 2, "Lápis HB");  // a pending change goes with the close
  const std::string sql = "SELECT I.ITEM, I.DESCR FROM ITEM I WHERE I.NUMLIC = :NUMLIC AND I.ITEM = :ITEM";
  // NUMLIC of the earlier query is dropped: null matches no row.
  ds.Reopen(sql, {{"ITEM", 2}});
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_EQ(ds.ChangeCount(), 0);
  ds.Reopen(sql, {{"NUMLIC", 1}, {"ITEM", 2}});
  ASSERT_EQ(ds.RecordCount(), 1);
  // "Lápis", not "Lápis HB": the edit was dropped at the first Reopen and never sent.
  EXPECT_EQ(ds.Get("DESCR").text(), "Lápis");
  ds.SetQuery(sql);
  // SetQuery replaces the text and leaves the dataset closed.
  EXPECT_FALSE(ds.Active());
  EXPECT_EQ(ds.CommandText(), sql);
}

TEST_F(ServerDatasetTest, AppliesChangesByKeyInOneGo) {
  Dataset ds;
  OpenItems(ds, 1);
  SetDescr(ds, 2, "Lápis HB");
  ds.Locate("ITEM", {3});
  ds.Delete();
  ds.Append();
  ds.FieldByName("NUMLIC") = 1;
  ds.FieldByName("ITEM") = 4;
  ds.FieldByName("DESCR") = "Régua";
  ds.Post();
  // Removing the USO row clears the foreign key obstacle, so all three kinds of change, update,
  // delete and insert, go through in one apply.
  db_.Run(conn_, {"DELETE FROM USO"});  // nothing refers to item 3 any more
  EXPECT_EQ(ds.ApplyUpdates(0), 0);
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_EQ(ServerItems(), (std::vector<std::string>{"1/1:Caneta azul:10", "1/2:Lápis HB:20", "1/4:Régua:",
                                                     "2/1:Papel:40"}));
  // Only the changed field is written: a parallel change of another field stays.
  db_.Run(conn_, {"UPDATE ITEM SET QUAN1 = 99 WHERE NUMLIC = 1 AND ITEM = 1"});
  // Worked example: the dataset still holds QUAN1 10 while the server has 99. Only DESCR is
  // written, so the server row ends as "Caneta preta" with 99.
  SetDescr(ds, 1, "Caneta preta");
  EXPECT_EQ(ds.ApplyUpdates(0), 0);
  EXPECT_EQ(ServerItems()[0], "1/1:Caneta preta:99");
  // A key edited in memory finds the row by its previous value.
  ds.Locate("ITEM", {4});
  ds.Edit();
  ds.FieldByName("ITEM") = 5;
  ds.Post();
  // The update finds the row by its old ITEM 4 and moves it to 5.
  EXPECT_EQ(ds.ApplyUpdates(0), 0);
  EXPECT_EQ(ServerItems()[2], "1/5:Régua:");
}

TEST_F(ServerDatasetTest, RefusedRowsFollowTheReconcileRules) {
  Dataset ds;
  OpenItems(ds, 1);
  std::vector<std::string> reconciled;
  ds.OnReconcileError = nullptr;  // the default rules
  ds.Locate("ITEM", {3});
  ds.Delete();                       // refused: USO refers to it
  SetDescr(ds, 1, Value());          // refused: DESCR is NOT NULL
  SetDescr(ds, 2, "Lápis 2B");       // written
  ds.Append();                       // refused: duplicate key
  ds.FieldByName("NUMLIC") = 2;
  ds.FieldByName("ITEM") = 1;
  ds.FieldByName("DESCR") = "dup";
  ds.Post();
  // Three refusals: the referenced delete, the null DESCR and the duplicate (2,1). Only item 2's
  // change is written.
  EXPECT_EQ(ds.ApplyUpdates(-1), 3);

  EXPECT_EQ(ServerItems(), (std::vector<std::string>{"1/1:Caneta azul:10", "1/2:Lápis 2B:20", "1/3:Borracha:30",
                                                     "2/1:Papel:40"}));
  // The deletion is undone: the row is back as the server has it.
  ASSERT_TRUE(ds.Locate("ITEM", {3}));
  EXPECT_EQ(ds.Get("DESCR").text(), "Borracha");
  EXPECT_EQ(ds.RecordStatus(), UpdateStatus::kUnmodified);
  // The other refused changes stay pending with the values as edited.
  ASSERT_TRUE(ds.Locate("ITEM", {1}));
  EXPECT_TRUE(ds.Get("DESCR").is_null());
  EXPECT_EQ(ds.RecordStatus(), UpdateStatus::kModified);
  ASSERT_TRUE(ds.Locate("NUMLIC;ITEM", {2, 1}));
  EXPECT_EQ(ds.RecordStatus(), UpdateStatus::kInserted);
  EXPECT_EQ(ds.ChangeCount(), 2);

  // A handler sees each refused row with the server's text.
  ds.OnReconcileError = [&](Dataset&, const ReconcileError& e) {
    reconciled.push_back(e.message);
    return ReconcileAction::kSkip;
  };
  EXPECT_EQ(ds.ApplyUpdates(-1), 2);
  ASSERT_EQ(reconciled.size(), 2u);
  EXPECT_EQ(reconciled[0], "validation error for column \"ITEM\".\"DESCR\", value \"*** null ***\"");
  // rfind with a start of 0 checks that the message begins with the duplicate-key text.
  EXPECT_EQ(reconciled[1].rfind("violation of PRIMARY or UNIQUE KEY constraint \"PK_ITEM\"", 0), 0u);
}

TEST_F(ServerDatasetTest, ApplyWithNoErrorToleranceWritesNothingOnTheFirstError) {
  Dataset ds;
  OpenItems(ds, 1);
  int reconcile_calls = 0;
  ds.OnReconcileError = [&](Dataset&, const ReconcileError&) {
    ++reconcile_calls;
    return ReconcileAction::kCancel;
  };
  SetDescr(ds, 1, "written first");
  ds.Locate("ITEM", {3});
  ds.Delete();  // refused
  SetDescr(ds, 2, "after the error");
  // Although item 1's change was queued before the refused delete, nothing is written and every
  // change stays pending. With tolerance 0, the reconcile handler is never reached.
  EXPECT_EQ(ds.ApplyUpdates(0), 1);
  EXPECT_EQ(reconcile_calls, 0);
  EXPECT_EQ(ServerItems(), (std::vector<std::string>{"1/1:Caneta azul:10", "1/2:Lápis:20", "1/3:Borracha:30",
                                                     "2/1:Papel:40"}));
  EXPECT_EQ(ds.ChangeCount(), 3);
  EXPECT_FALSE(ds.Locate("ITEM", {3}));  // still deleted in memory, still pending
  // Once the obstacle is gone the same changes go through.
  db_.Run(conn_, {"DELETE FROM USO"});
  EXPECT_EQ(ds.ApplyUpdates(0), 0);
  // Item 3 is gone and both edits are written in the same apply.
  EXPECT_EQ(ServerItems(), (std::vector<std::string>{"1/1:written first:10", "1/2:after the error:20",
                                                     "2/1:Papel:40"}));
}

TEST_F(ServerDatasetTest, UpdateErrorSeesEachRefusedRowAsItIsRefused) {
  Dataset ds;
  OpenItems(ds, 1);
  std::vector<std::string> events;
  ds.OnUpdateError = [&](Dataset&, const ReconcileError& e) {
    // kind is the row's update status written as a number, db_error tells a server refusal from
    // one raised by the dataset, and only the first 20 characters of the message are kept.
    events.push_back("update " + std::to_string(static_cast<int>(e.kind)) + (e.db_error ? " server: " : " own: ") +
                     e.message.substr(0, 20));
  };
  ds.OnReconcileError = [&](Dataset&, const ReconcileError&) {
    events.emplace_back("reconcile");
    return ReconcileAction::kSkip;
  };
  ds.Locate("ITEM", {3});
  ds.Delete();                    // refused: USO refers to it
  SetDescr(ds, 1, Value());       // refused: DESCR is NOT NULL
  SetDescr(ds, 2, "Lápis 2B");    // written
  EXPECT_EQ(ds.ApplyUpdates(-1), 2);
  const std::string deleted = "update " + std::to_string(static_cast<int>(UpdateStatus::kDeleted));
  const std::string modified = "update " + std::to_string(static_cast<int>(UpdateStatus::kModified));
  // The update events come as each row is refused, and both reconcile calls come after them, once
  // per refused row.
  EXPECT_EQ(events, (std::vector<std::string>{deleted + " server: violation of FOREIGN",
                                              modified + " server: validation error for",
                                              "reconcile", "reconcile"}));

  // With no tolerance the first refusal is reported before the apply gives
  // up; nothing reaches the reconcile step.
  events.clear();
  SetDescr(ds, 2, "not kept");
  EXPECT_EQ(ds.ApplyUpdates(0), 1);
  EXPECT_EQ(events, std::vector<std::string>{deleted + " server: violation of FOREIGN"});
  // All three changes stay pending: the delete, the null DESCR and the new item 2 text.
  EXPECT_EQ(ds.ChangeCount(), 3);

  // A row that is gone is refused by the dataset itself.
  events.clear();
  Dataset other;
  OpenItems(other, 2);
  // Shares the handler, so the event lands in the same vector.
  other.OnUpdateError = ds.OnUpdateError;
  db_.Run(conn_, {"DELETE FROM ITEM WHERE NUMLIC = 2"});
  SetDescr(other, 1, "gone");
  EXPECT_EQ(other.ApplyUpdates(0), 1);
  // The server rows were deleted after the open, so the update finds no row and the dataset itself
  // refuses it, with db_error false.
  EXPECT_EQ(events, std::vector<std::string>{modified + " own: Record not found or "});
}

TEST_F(ServerDatasetTest, UpdateErrorHandlerThatThrowsLeavesNothingWritten) {
  Dataset ds;
  OpenItems(ds, 1);
  SetDescr(ds, 2, "written before the refusal");
  SetDescr(ds, 1, Value());  // refused
  ds.OnUpdateError = [](Dataset&, const ReconcileError&) { throw std::runtime_error("handler failed"); };
  // Under the caller's transaction, which then commits what else it did.
  conn_.StartTransaction();
  fb::Statement other(conn_, "UPDATE ITEM SET QUAN1 = 41 WHERE NUMLIC = 2");
  other.Execute();
  // The handler's exception leaves ApplyUpdates. Only the apply's own writes are undone, so the
  // caller's QUAN1 = 41 still commits.
  EXPECT_THROW(ds.ApplyUpdates(-1), std::runtime_error);
  conn_.Commit();
  EXPECT_EQ(ServerItems(), (std::vector<std::string>{"1/1:Caneta azul:10", "1/2:Lápis:20", "1/3:Borracha:30",
                                                     "2/1:Papel:41"}));
  EXPECT_EQ(ds.ChangeCount(), 2);
  // And in a transaction of the apply's own.
  EXPECT_THROW(ds.ApplyUpdates(-1), std::runtime_error);
  EXPECT_EQ(ServerItems()[1], "1/2:Lápis:20");
  // Without a caller transaction, the apply's own transaction is undone too, and both changes stay
  // pending.
  EXPECT_EQ(ds.ChangeCount(), 2);
}

TEST_F(ServerDatasetTest, BeforeOpenRunsBeforeEachReadAndCanStopIt) {
  Dataset ds;
  int calls = 0;
  // Runs on each Open while the dataset is still inactive, so it can attach the connection before
  // the read.
  ds.BeforeOpen = [&](Dataset& d) {
    ++calls;
    EXPECT_FALSE(d.Active());
    d.SetConnection(&conn_);  // the connection is set up on first use
  };
  ds.SetCommandText("SELECT NUMLIC, ITEM FROM ITEM WHERE NUMLIC = :N");
  ds.SetParam("N", 1);
  ds.Open();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ds.RecordCount(), 3);
  ds.Open();
  EXPECT_EQ(calls, 2);

  ds.BeforeOpen = [](Dataset&) { throw fb::DbError("no server", 0, {}, ""); };
  // An exception from BeforeOpen stops the open, and the dataset stays inactive.
  EXPECT_THROW(ds.Open(), fb::DbError);
  EXPECT_FALSE(ds.Active());

  // Datasets made in memory do not ask for it.
  ds.CreateDataSet({FieldDef("A", FieldType::kInteger)});
  Dataset copy;
  copy.BeforeOpen = ds.BeforeOpen;
  copy.CopyFrom(ds);
  // Neither CreateDataSet nor CopyFrom calls the throwing handler, since the copy ends up active.
  EXPECT_TRUE(copy.Active());
}

TEST_F(ServerDatasetTest, LostConnectionLeavesNothingHalfWritten) {
  Dataset ds;
  OpenItems(ds, 1);
  SetDescr(ds, 1, "one");
  SetDescr(ds, 2, "two");
  fb::Statement id(conn_, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
  id.Open();
  ASSERT_TRUE(id.Fetch());
  // The attachment id of conn_, which the handler uses to cut that connection.
  const int64_t attachment = id[0].int_value();
  id.Close();
  // Attached before the cut: the embedded engine has been seen to crash on
  // an attach while it still tears the killed attachment down.
  Connection admin;
  admin.Open(db_.settings());
  int rows = 0;
  ds.BeforeUpdateRecord = [&](Dataset&, UpdateStatus) {
    if (++rows != 2) return;
    // The connection is cut between the first and the second row.
    fb::Statement kill(admin, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID");
    kill.SetParam("ID", attachment);
    kill.Execute();
  };
  EXPECT_THROW(ds.ApplyUpdates(0), fb::DbError);
  // The first row's update, sent before the cut, is not on the server either, and both changes
  // stay pending.
  EXPECT_EQ(ds.ChangeCount(), 2);
  const std::vector<std::string> items = ServerItems(&admin);
  // Checked before indexing, so a short result fails here instead of reading past the end.
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0], "1/1:Caneta azul:10");
  EXPECT_EQ(items[1], "1/2:Lápis:20");
}

TEST_F(ServerDatasetTest, ChangesUnderTheCallersTransactionWaitForItsCommit) {
  Dataset ds;
  OpenItems(ds, 1);
  SetDescr(ds, 1, "in transaction");
  conn_.StartTransaction();
  EXPECT_EQ(ds.ApplyUpdates(0), 0);
  // Under the caller's transaction, the change count drops as soon as the apply succeeds.
  EXPECT_EQ(ds.ChangeCount(), 0);
  conn_.Rollback();  // the save failed later: the change is pending again
  EXPECT_EQ(ds.ChangeCount(), 1);
  EXPECT_EQ(ServerItems()[0], "1/1:Caneta azul:10");
  conn_.StartTransaction();
  EXPECT_EQ(ds.ApplyUpdates(0), 0);
  conn_.Commit();
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_EQ(ServerItems()[0], "1/1:in transaction:10");

  // A refused row under the caller's transaction undoes only the apply.
  conn_.StartTransaction();
  fb::Statement other(conn_, "UPDATE ITEM SET QUAN1 = 11 WHERE NUMLIC = 1 AND ITEM = 1");
  other.Execute();
  SetDescr(ds, 2, "two");
  ds.Locate("ITEM", {3});
  ds.Delete();
  // The refused delete undoes only the apply's writes. The caller's QUAN1 = 11 commits, item 2
  // keeps "Lápis", and two changes stay pending.
  EXPECT_EQ(ds.ApplyUpdates(0), 1);
  conn_.Commit();
  EXPECT_EQ(ServerItems()[0], "1/1:in transaction:11");
  EXPECT_EQ(ServerItems()[1], "1/2:Lápis:20");
  EXPECT_EQ(ds.ChangeCount(), 2);
}

TEST_F(ServerDatasetTest, TwoAppliesRolledBackTogetherLeaveTheServerValuesAsPrevious) {
  Dataset ds;
  OpenItems(ds, 1);
  conn_.StartTransaction();
  SetDescr(ds, 1, "first save");
  EXPECT_EQ(ds.ApplyUpdates(0), 0);
  SetDescr(ds, 1, "second save");
  ds.Append();
  ds.FieldByName("NUMLIC") = 1;
  ds.FieldByName("ITEM") = 9;
  ds.FieldByName("DESCR") = "new";
  ds.Post();
  EXPECT_EQ(ds.ApplyUpdates(0), 0);
  // Rolling back undoes both applies together. The dataset brings back two pending changes, the
  // item 1 edit and the item 9 insert.
  conn_.Rollback();
  EXPECT_EQ(ds.ChangeCount(), 2);
  ASSERT_TRUE(ds.Locate("ITEM", {1}));
  // The old value is the server's "Caneta azul" again, not the first save, so the next apply looks
  // for the row as the server has it.
  EXPECT_EQ(ds.OldValue("DESCR").text(), "Caneta azul");
  EXPECT_EQ(ds.Get("DESCR").text(), "second save");
  // Applied again, the same changes reach the server once.
  EXPECT_EQ(ds.ApplyUpdates(0), 0);
  // Item 9 appears once and item 1 has the second text.
  EXPECT_EQ(ServerItems(), (std::vector<std::string>{"1/1:second save:10", "1/2:Lápis:20", "1/3:Borracha:30",
                                                     "1/9:new:", "2/1:Papel:40"}));
}

TEST_F(ServerDatasetTest, RefreshAfterApplyReadsServerValues) {
  Dataset ds;
  OpenItems(ds, 2);
  // With refresh on, the row is read again after it is written, so values set by the server
  // replace the ones held in memory.
  ds.SetRefreshAfterApply(true);
  ds.Edit();
  ds.FieldByName("QUAN1") = 41;
  ds.Post();
  EXPECT_EQ(ds.ApplyUpdates(0), 0);
  EXPECT_EQ(ds.Get("STAMP").text(), "srv1");  // set by the trigger
}

TEST_F(ServerDatasetTest, DocumentTextRoundTripsThroughTheDataset) {
  std::string rtf = "{\\rtf1\\ansi Ação ";
  while (rtf.size() < 50000) rtf += "parágrafo \\par ";
  rtf += "}";
  Dataset ds;
  ds.SetConnection(&conn_);
  ds.SetCommandText(
      "SELECT * FROM WQ_RTF\r\nWHERE\r\n        COD_EMP_RTF=:EMPRESA\r\nAND TIPO_RTF        =:TIPO\r\n"
      "AND ANO_RTF         =:EXERCICIO\r\nAND NUMERO_RTF  =:NUMERO;");
  ds.SetKeyFields("COD_EMP_RTF;NUMERO_RTF;ANO_RTF;TIPO_RTF");
  ds.SetRequiredFields("COD_EMP_RTF;NUMERO_RTF;ANO_RTF;TIPO_RTF");
  ds.SetParam("EMPRESA", "1");
  ds.SetParam("TIPO", 2);
  ds.SetParam("EXERCICIO", "9999");
  ds.SetParam("NUMERO", 0);
  ds.Open();
  EXPECT_TRUE(ds.IsEmpty());
  conn_.StartTransaction();
  ds.Append();
  ds.FieldByName("COD_EMP_RTF") = 1;
  ds.FieldByName("TIPO_RTF") = 2;
  ds.FieldByName("ANO_RTF") = "9999";
  ds.FieldByName("NUMERO_RTF") = 0;
  ds.FieldByName("TEXTO_RTF") = rtf;
  ds.Post();
  // Applied under the caller's transaction and committed, then reopened to read the stored text
  // back.
  EXPECT_EQ(ds.ApplyUpdates(0), 0);
  conn_.Commit();
  ds.Open();
  ASSERT_EQ(ds.RecordCount(), 1);
  // Field 4 is TEXTO_RTF, the blob column, which comes back as a memo.
  EXPECT_EQ(ds.Fields()[4].type, FieldType::kMemo);
  EXPECT_EQ(ds.Get("TEXTO_RTF").text(), rtf);
}

}  // namespace
}  // namespace tav::data

namespace tav::data {
namespace {

// Through a Firebird server (scripts/fb-server.sh); skipped otherwise.
TEST(ServerModeDatasetTest, OpensAndAppliesThroughTheServer) {
  if (!fb::test::ServerTestsEnabled()) GTEST_SKIP() << "TAV_FB_SERVER is not 1";
  const char* folder = std::getenv("TAV_FB_SERVER_DIR");
  // The process id keeps runs that happen at the same time apart. The folder falls back to /tmp
  // when the variable is unset or empty.
  const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/tav_dataset_server_test_" +
                           std::to_string(::getpid()) + ".fdb";
  Connection conn;
  conn.Create(fb::test::ServerSettings(path));
  conn.ExecuteImmediate("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30) NOT NULL)");
  conn.ExecuteImmediate("INSERT INTO T VALUES (1, 'Prefeitura')");
  {
    Dataset ds;
    ds.SetConnection(&conn);
    ds.SetCommandText("SELECT * FROM T WHERE ID = :ID");
    ds.SetKeyFields("ID");
    ds.SetParam("ID", 1);
    ds.Open();
    ds.Edit();
    ds.FieldByName("NOME") = "Câmara Municipal";
    ds.Post();
    ds.Append();
    ds.FieldByName("ID") = 2;
    ds.Post();  // NOME missing: refused by the server, kept pending
    // One refusal, the insert with no NOME. The edit of row 1 is written and shows up after the
    // reopen below.
    EXPECT_EQ(ds.ApplyUpdates(-1), 1);
    EXPECT_EQ(ds.ChangeCount(), 1);
    ds.Open();
    EXPECT_EQ(ds.Get("NOME").text(), "Câmara Municipal");
  }
  conn.DropDatabase();
}

}  // namespace
}  // namespace tav::data
