/*
 * Integration tests for the Firebird data layer, run against a scratch database file that
 * ScratchDb creates for each test and removes with its folder. The fixture opens conn_ on that
 * file and creates three tables. The tests then bind named parameters, read back typed values and
 * column descriptions, and compare the server's error texts and codes with DbError. Some tests
 * open a second Connection on another thread to watch lock waits, update conflicts and lock
 * time-outs. Connect-time tests point the client at a SilentListener, a loopback socket that
 * accepts connections and never replies, and time how long Open takes to fail. The last test needs
 * a running server and is skipped unless TAV_FB_SERVER is 1.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <arpa/inet.h>
#include <ibase.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

#include "data/fb/connection.h"
#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "test_db.h"

namespace tav::fb {
namespace {

using test::ScratchDb;

class FbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Opening must come first, because Run executes the DDL through conn_; KINDS has one column
    // per value type the tests read back, and CHILD references PARENT so key and foreign-key
    // errors can be provoked.
    conn_.Open(db_.settings());
    db_.Run(conn_, {
                       "CREATE TABLE KINDS (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, B BIGINT, "
                       "N NUMERIC(15,2), D DOUBLE PRECISION, V VARCHAR(60), C CHAR(4), M BLOB SUB_TYPE 1, "
                       "BIN BLOB SUB_TYPE 0, DT DATE, TM TIME, TS TIMESTAMP)",
                       "CREATE TABLE PARENT (ID INTEGER NOT NULL, NAME VARCHAR(40) NOT NULL, "
                       "CONSTRAINT PK_PARENT PRIMARY KEY (ID))",
                       "CREATE TABLE CHILD (ID INTEGER NOT NULL PRIMARY KEY, PARENT_ID INTEGER, "
                       "CONSTRAINT FK_CHILD_PARENT FOREIGN KEY (PARENT_ID) REFERENCES PARENT (ID))",
                   });
  }

  // The message of the DbError that `f` throws.
  template <typename F>
  DbError ErrorOf(F f) {
    // Returns a copy of the caught error so the caller can inspect what(), sql_code() and the
    // helper predicates after the lambda's locals are gone.
    try {
      f();
    } catch (const DbError& e) {
      return e;
    }
    // If nothing was thrown, the failure is recorded and an empty DbError is returned, so the
    // caller's own expectations still run and fail on it.
    ADD_FAILURE() << "no DbError";
    return DbError("", 0, {}, "");
  }

  // Members are built in declaration order and destroyed in reverse, so the database file exists
  // before conn_ opens it and conn_ is destroyed before db_ removes the folder.
  ScratchDb db_;
  Connection conn_;
};

TEST_F(FbTest, TypedValuesRoundTrip) {
  // The text has accented letters, an em dash, curly quotes and a euro sign, each of which takes
  // more than one byte in UTF-8.
  const std::string accented = "Ação, coração, pé — “aspas” e 50 €";
  std::string big;
  while (big.size() < 100 * 1024) big += "Licitação nº 12/2024: ÁÉÍÓÚ àèìòù ç. ";
  // The length is given explicitly, so the embedded zero byte is kept: four escaped bytes plus
  // three letters make 7.
  const std::string binary("\x00\x01\xff\x80rtf", 7);

  Statement ins(conn_,
                "INSERT INTO KINDS (ID, S, B, N, D, V, C, M, BIN, DT, TM, TS) "
                "VALUES (:ID, :S, :B, :N, :D, :V, :C, :M, :BIN, :DT, :TM, :TS)");
  // The lower-case "id" binds to :ID, so parameter lookup ignores case.
  ins.SetParam("id", 1);
  ins.SetParam("S", -7);
  ins.SetParam("B", int64_t{9'000'000'000'000});
  ins.SetParam("N", 1234.56);
  ins.SetParam("D", 0.125);
  ins.SetParam("V", accented);
  ins.SetParam("C", "ab");
  ins.SetParam("M", big);
  ins.SetParam("BIN", Bytes{binary});
  ins.SetParam("DT", Date{2024, 2, 29});
  ins.SetParam("TM", Time{23, 59, 58, 1234});
  ins.SetParam("TS", Timestamp{Date{1900, 1, 1}, Time{0, 0, 1, 0}});
  EXPECT_EQ(ins.Execute(), 1);
  // A second row of nulls: unset parameters are null.
  ins.ClearParams();
  ins.SetParam("ID", 2);
  EXPECT_EQ(ins.Execute(), 1);

  Statement sel(conn_, "SELECT ID, S, B, N, D, V, C, M, BIN, DT, TM, TS FROM KINDS ORDER BY ID");
  const std::vector<Column>& cols = sel.Columns();
  ASSERT_EQ(cols.size(), 12u);
  // SMALLINT S is reported as kInteger, BIGINT as kLargeInt and NUMERIC(15,2) as kFloat; text
  // sizes are the declared lengths, 60 and 4.
  EXPECT_EQ(cols[1].type, Column::Type::kInteger);
  EXPECT_EQ(cols[2].type, Column::Type::kLargeInt);
  EXPECT_EQ(cols[3].type, Column::Type::kFloat);
  EXPECT_EQ(cols[5].type, Column::Type::kText);
  EXPECT_EQ(cols[5].size, 60);
  EXPECT_EQ(cols[6].size, 4);
  EXPECT_EQ(cols[7].type, Column::Type::kMemo);
  EXPECT_EQ(cols[8].type, Column::Type::kBlob);
  // The column description also names the source table and carries the NOT NULL of the primary
  // key.
  EXPECT_EQ(cols[0].relation, "KINDS");
  EXPECT_FALSE(cols[0].nullable);

  sel.Open();
  ASSERT_TRUE(sel.Fetch());
  EXPECT_EQ(sel["S"], Value(-7));
  EXPECT_EQ(sel["B"], Value(int64_t{9'000'000'000'000}));
  EXPECT_DOUBLE_EQ(sel["N"].double_value(), 1234.56);
  EXPECT_DOUBLE_EQ(sel["D"].double_value(), 0.125);
  EXPECT_EQ(sel["V"].text(), accented);
  EXPECT_EQ(sel["C"].text(), "ab  ");  // CHAR keeps its padding
  EXPECT_EQ(sel["M"].text(), big);
  EXPECT_EQ(sel["BIN"].bytes().data, binary);
  EXPECT_EQ(sel["DT"].date(), (Date{2024, 2, 29}));
  EXPECT_EQ(sel["TM"].time(), (Time{23, 59, 58, 1234}));
  EXPECT_EQ(sel["TS"].timestamp(), (Timestamp{Date{1900, 1, 1}, Time{0, 0, 1, 0}}));
  ASSERT_TRUE(sel.Fetch());
  for (size_t i = 1; i < cols.size(); ++i) EXPECT_TRUE(sel[i].is_null()) << cols[i].name;
  EXPECT_FALSE(sel.Fetch());

  // The text reached the server in Windows-1252: one byte per character.
  Statement len(conn_, "SELECT OCTET_LENGTH(V), CHAR_LENGTH(V) FROM KINDS WHERE ID = 1");
  len.Open();
  ASSERT_TRUE(len.Fetch());
  // Equal octet and character lengths show that the stored text is single-byte, since the UTF-8
  // form of the same text would have more bytes than characters.
  EXPECT_EQ(len[0], len[1]);
}

TEST_F(FbTest, ValuesAreSentAsTheyAreAndConvertedByTheServer) {
  db_.Run(conn_, {"INSERT INTO PARENT VALUES (-1, 'minus one')", "INSERT INTO PARENT VALUES (5, 'five')"});
  // A text for an integer parameter (the loaders pass "-1"), a number for a
  // text comparison.
  Statement q(conn_, "SELECT NAME FROM PARENT WHERE ID = :ID");
  // The text "-1" is bound to an integer comparison, and the server converts it, so row -1 is
  // found.
  q.SetParam("ID", "-1");
  q.Open();
  ASSERT_TRUE(q.Fetch());
  EXPECT_EQ(q[0].text(), "minus one");
  // The same statement is rebound with a double and opened again; Open runs it afresh with the new
  // value.
  q.SetParam("ID", 5.0);
  q.Open();
  ASSERT_TRUE(q.Fetch());
  EXPECT_EQ(q[0].text(), "five");
}

TEST_F(FbTest, RepeatedNamedParameterTakesOneValue) {
  db_.Run(conn_, {"INSERT INTO PARENT VALUES (1, 'A')", "INSERT INTO PARENT VALUES (2, 'B')",
                  "INSERT INTO CHILD VALUES (10, 2)"});
  Statement q(conn_,
              "SELECT CAST('P' AS VARCHAR(5)) K, NAME FROM PARENT WHERE ID = :indice\r\n"
              "UNION ALL SELECT 'C', CAST(ID AS VARCHAR(40)) FROM CHILD WHERE PARENT_ID = :indice\r\n"
              "UNION ALL SELECT 'X', NAME FROM PARENT WHERE ID = :INDICE + 100 ;");
  // Three spellings of one name give one entry in ParamNames, upper-cased, while the SQL keeps a
  // placeholder for each occurrence.
  EXPECT_EQ(q.ParamNames(), std::vector<std::string>{"INDICE"});
  // One binding fills all three placeholders. With 2, the first branch gives "P"+"B", the second
  // gives "C"+"10" for the child whose PARENT_ID is 2, and the third looks for ID 102 and finds
  // nothing. The trailing " ;" and the CR LF line breaks do not stop the statement from running.
  q.SetParam("Indice", 2);
  q.Open();
  std::vector<std::string> got;
  while (q.Fetch()) got.push_back(q[0].text() + q[1].text());
  EXPECT_EQ(got, (std::vector<std::string>{"PB", "C10"}));
  // A name that is not in the statement is an out_of_range error, not a silent no-op.
  EXPECT_THROW(q.SetParam("nope", 1), std::out_of_range);
}

TEST_F(FbTest, ParametersAreStoredAndSearchedLiterally) {
  // The quotes, semicolon and comment marker are data; if they were spliced into the SQL they
  // would end the literal early.
  const std::string hostile = "O'Brien'); DELETE FROM PARENT; --";
  Statement ins(conn_, "INSERT INTO PARENT (ID, NAME) VALUES (:ID, :NAME)");
  ins.SetParam("ID", 1);
  ins.SetParam("NAME", hostile);
  ins.Execute();
  ins.SetParam("ID", 2);
  ins.SetParam("NAME", "other");
  ins.Execute();

  Statement q(conn_, "SELECT ID, NAME FROM PARENT WHERE NAME = :NAME");
  q.SetParam("NAME", hostile);
  // The exact text finds exactly row 1, which shows that it was stored unchanged and compared as
  // one value.
  q.Open();
  ASSERT_TRUE(q.Fetch());
  EXPECT_EQ(q["ID"], Value(1));
  EXPECT_EQ(q["NAME"].text(), hostile);
  EXPECT_FALSE(q.Fetch());
  // The quoted condition is compared as a plain name, so no row matches.
  q.SetParam("NAME", "' OR 1=1 --");
  q.Open();
  EXPECT_FALSE(q.Fetch());
}

TEST_F(FbTest, ServerMessagesPassThroughUnchanged) {
  db_.Run(conn_, {"INSERT INTO PARENT VALUES (1, 'A')"});
  Statement ins(conn_, "INSERT INTO PARENT (ID, NAME) VALUES (:ID, :NAME)");
  ins.SetParam("ID", 1);
  ins.SetParam("NAME", "dup");
  // Inserting ID 1 a second time breaks PK_PARENT; the full two-line server text reaches what()
  // unchanged, together with the server's SQLCODE and SQLSTATE.
  DbError pk = ErrorOf([&] { ins.Execute(); });
  EXPECT_EQ(std::string(pk.what()),
            "violation of PRIMARY or UNIQUE KEY constraint \"PK_PARENT\" on table \"PARENT\"\n"
            "-Problematic key value is (\"ID\" = 1)");
  EXPECT_EQ(pk.sql_code(), -803);
  EXPECT_EQ(pk.sql_state(), "23000");

  Statement child(conn_, "INSERT INTO CHILD (ID, PARENT_ID) VALUES (1, :P)");
  child.SetParam("P", 99);
  // PARENT 99 does not exist, so the FOREIGN KEY check fails, with a three-line text.
  DbError fk = ErrorOf([&] { child.Execute(); });
  EXPECT_EQ(std::string(fk.what()),
            "violation of FOREIGN KEY constraint \"FK_CHILD_PARENT\" on table \"CHILD\"\n"
            "-Foreign key reference target does not exist\n"
            "-Problematic key value is (\"PARENT_ID\" = 99)");
  EXPECT_EQ(fk.sql_code(), -530);

  ins.SetParam("ID", 2);
  // A null Value sent to the NOT NULL NAME column fails the server's validation.
  ins.SetParam("NAME", Value());
  DbError nn = ErrorOf([&] { ins.Execute(); });
  EXPECT_EQ(std::string(nn.what()), "validation error for column \"PARENT\".\"NAME\", value \"*** null ***\"");
  EXPECT_EQ(nn.sql_code(), -625);

  // An accented key value comes back readable.
  Statement dup(conn_, "INSERT INTO PARENT (ID, NAME) VALUES (1, 'Ação')");
  DbError again = ErrorOf([&] { dup.Execute(); });
  EXPECT_NE(std::string(again.what()).find("PK_PARENT"), std::string::npos);

  // The misspelled keyword is rejected while the statement is opened, with the server's syntax
  // error.
  Statement bad(conn_, "SELEC 1 FROM RDB$DATABASE");
  DbError syntax = ErrorOf([&] { bad.Open(); });
  EXPECT_EQ(syntax.sql_code(), -104);
  EXPECT_NE(std::string(syntax.what()).find("Token unknown"), std::string::npos);
}

TEST_F(FbTest, ShapeOnlyQueryGivesColumnsAndNoRows) {
  // The WHERE clause matches no row, so only the shape is returned: the subquery column takes the
  // type of C.ID, and the CAST sets the text size to 15.
  Statement q(conn_,
              "SELECT P.ID, P.NAME, (SELECT FIRST 1 C.ID FROM CHILD C WHERE C.ID = -1) AS CODIF, "
              "CAST('Aceito' AS VARCHAR(15)) AS SITUACAO FROM PARENT P WHERE P.ID = -1");
  q.Open();
  EXPECT_FALSE(q.Fetch());
  const auto& cols = q.Columns();
  ASSERT_EQ(cols.size(), 4u);
  EXPECT_EQ(cols[2].name, "CODIF");
  EXPECT_EQ(cols[2].type, Column::Type::kInteger);
  EXPECT_EQ(cols[3].size, 15);
}

TEST_F(FbTest, ConnectionTransactionHoldsWorkUntilCommitOrRollback) {
  Statement ins(conn_, "INSERT INTO PARENT (ID, NAME) VALUES (:ID, 'x')");
  Statement count(conn_, "SELECT COUNT(*) FROM PARENT");
  // Each call opens its own Connection and counts there, so it sees only committed rows, never
  // conn_'s open transaction.
  auto rows = [&] {
    Connection other;
    other.Open(db_.settings());
    Statement c(other, "SELECT COUNT(*) FROM PARENT");
    c.Open();
    EXPECT_TRUE(c.Fetch());
    return c[0].int_value();
  };
  conn_.StartTransaction();
  ins.SetParam("ID", 1);
  ins.Execute();
  EXPECT_EQ(rows(), 0);  // not yet visible to others
  // count runs on conn_ inside the open transaction and so sees the uncommitted insert.
  count.Open();
  ASSERT_TRUE(count.Fetch());
  EXPECT_EQ(count[0].int_value(), 1);  // visible inside
  // The cursor is closed before the transaction it reads in is rolled back.
  count.Close();
  conn_.Rollback();
  EXPECT_EQ(rows(), 0);
  conn_.StartTransaction();
  // The ID parameter still holds 1, and the rollback removed that row, so running the insert again
  // does not collide.
  ins.Execute();
  conn_.Commit();
  EXPECT_EQ(rows(), 1);
  // Commit ends the connection's transaction.
  EXPECT_FALSE(conn_.InTransaction());
}

TEST_F(FbTest, SecondWriterWaitsForTheFirst) {
  db_.Run(conn_, {"INSERT INTO PARENT VALUES (1, 'start')"});
  // The update runs in the explicit Transaction first and stays uncommitted, so row 1 remains
  // locked.
  Transaction first(conn_);
  Statement upd1(conn_, "UPDATE PARENT SET NAME = :N WHERE ID = 1");
  upd1.SetParam("N", "first");
  upd1.Execute(&first);

  // These are written on the second thread and read only after join(), which orders the accesses.
  std::atomic<bool> done{false};
  std::string error;
  int64_t affected = -1;
  // The second writer uses its own attachment and transaction, and its UPDATE of the same row
  // blocks while first holds it.
  std::thread second([&] {
    Connection c2;
    c2.Open(db_.settings());
    Transaction t2(c2);
    Statement upd2(c2, "UPDATE PARENT SET NAME = 'second' WHERE ID = 1");
    try {
      affected = upd2.Execute(&t2);
      t2.Commit();
    } catch (const DbError& e) {
      error = e.what();
    }
    done = true;
  });
  // 500 ms is the window in which the blocked writer must not have finished.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(done) << "the second writer did not wait";
  // Rolling back releases the row, so the waiting update now affects 1 row and commits; the final
  // name is "second".
  first.Rollback();  // the holder gives up: the waiting writer goes on
  second.join();
  EXPECT_EQ(error, "");
  EXPECT_EQ(affected, 1);
  Statement q(conn_, "SELECT NAME FROM PARENT WHERE ID = 1");
  q.Open();
  ASSERT_TRUE(q.Fetch());
  EXPECT_EQ(q[0].text(), "second");
}

TEST_F(FbTest, WriterAfterACommittedChangeGetsTheConflictNotALostUpdate) {
  db_.Run(conn_, {"INSERT INTO PARENT VALUES (1, 'start')"});
  Transaction first(conn_);
  Statement upd1(conn_, "UPDATE PARENT SET NAME = 'first' WHERE ID = 1");
  // first has updated row 1 without committing; the second thread's update of the same row will
  // wait on it.
  upd1.Execute(&first);

  std::optional<DbError> error;
  std::thread second([&] {
    Connection c2;
    c2.Open(db_.settings());
    Transaction t2(c2);
    Statement upd2(c2, "UPDATE PARENT SET NAME = 'second' WHERE ID = 1");
    try {
      upd2.Execute(&t2);
      t2.Commit();
    } catch (const DbError& e) {
      error = e;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Committing while the other update waits makes that update fail with a conflict, so its change
  // never overwrites first's; the name stays "first".
  first.Commit();
  second.join();
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->IsLockConflict()) << error->what();
  Statement q(conn_, "SELECT NAME FROM PARENT WHERE ID = 1");
  q.Open();
  ASSERT_TRUE(q.Fetch());
  EXPECT_EQ(q[0].text(), "first");
}

TEST_F(FbTest, LockTimeoutEndsTheWaitWithTheConflictError) {
  db_.Run(conn_, {"INSERT INTO PARENT VALUES (1, 'start')"});
  Transaction first(conn_);
  Statement upd1(conn_, "UPDATE PARENT SET NAME = 'first' WHERE ID = 1");
  upd1.Execute(&first);

  ConnectionSettings s = db_.settings();
  // Only the second attachment gets a 1-second lock time-out; first keeps the default.
  s.lock_timeout_seconds = 1;
  std::optional<DbError> error;
  std::chrono::steady_clock::duration waited{};
  std::thread second([&] {
    Connection c2;
    c2.Open(s);
    Transaction t2(c2);
    Statement upd2(c2, "UPDATE PARENT SET NAME = 'second' WHERE ID = 1");
    const auto start = std::chrono::steady_clock::now();
    try {
      upd2.Execute(&t2);
    } catch (const DbError& e) {
      error = e;
    }
    waited = std::chrono::steady_clock::now() - start;
  });
  // The join comes before first commits, so the second thread can only finish through its own
  // time-out.
  second.join();
  first.Commit();
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->IsLockConflict());
  // The server may report either the lock time-out or the update conflict, so either code is
  // accepted.
  EXPECT_TRUE(error->HasCode(isc_lock_timeout) || error->HasCode(isc_update_conflict)) << error->what();
  // It gave up while the holder still had the row (joined before the commit).
  EXPECT_LT(waited, std::chrono::seconds(30));
}

// Kills every other attachment of the database, as an administrator would.
void KillOtherAttachments(const ConnectionSettings& settings) {
  // The admin attachment closes when it goes out of scope, after the DELETE has ended every
  // attachment except CURRENT_CONNECTION.
  Connection admin;
  admin.Open(settings);
  admin.ExecuteImmediate("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
}

TEST_F(FbTest, KilledAttachmentIsMarkedLostAndOpensAgain) {
  db_.Run(conn_, {"INSERT INTO PARENT VALUES (1, 'start')"});
  // An open transaction is left on the attachment that is about to be killed.
  conn_.StartTransaction();
  KillOtherAttachments(db_.settings());
  EXPECT_FALSE(conn_.lost());  // nothing has been asked of it yet
  const DbError e = ErrorOf([&] {
    Statement q(conn_, "SELECT NAME FROM PARENT WHERE ID = 1");
    q.Open();
    q.Fetch();
  });
  // The first request after the kill fails as a lost connection; the object still reports
  // connected() and marks itself lost().
  EXPECT_TRUE(e.IsConnectionLost()) << e.what();
  EXPECT_TRUE(conn_.connected());
  EXPECT_TRUE(conn_.lost());
  // The lost transaction and attachment are dropped without an error.
  conn_.Rollback();
  conn_.Close();
  EXPECT_FALSE(conn_.lost());
  conn_.Open(db_.settings());
  Statement q(conn_, "SELECT NAME FROM PARENT WHERE ID = 1");
  q.Open();
  ASSERT_TRUE(q.Fetch());
  // The row inserted by Run before the kill is still there, which shows that only the connection
  // was dropped.
  EXPECT_EQ(q[0].text(), "start");
  // Errors of another kind leave the attachment usable.
  EXPECT_FALSE(ErrorOf([&] { conn_.ExecuteImmediate("INSERT INTO PARENT VALUES (1, 'twice')"); }).IsConnectionLost());
  EXPECT_FALSE(conn_.lost());
}

TEST(FbConnectionTest, MissingDatabaseReportsTheServerText) {
  tav::test::TempDir dir;
  Connection c;
  // The file is inside a fresh empty folder, so it does not exist.
  ConnectionSettings s = test::LocalSettings((dir / "missing.fdb").string());
  s.password = "s3cr3t-pw";
  try {
    c.Open(s);
    FAIL() << "opened a missing database";
  } catch (const DbError& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("missing.fdb"), std::string::npos) << text;
    // The error text names the file but must not contain the password.
    EXPECT_EQ(text.find("s3cr3t-pw"), std::string::npos);
  }
  EXPECT_FALSE(c.connected());
}

// A loopback port that takes connections and never answers them: a server
// that hangs.
class SilentListener {
 public:
  // A zeroed address leaves the port 0, so bind picks a free port, which getsockname then reads
  // back. Because of listen the kernel completes each handshake, but nothing ever reads from or
  // writes to the connection.
  SilentListener() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), n), 0);
    EXPECT_EQ(::listen(fd_, 16), 0);
    EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n), 0);
    port_ = ntohs(a.sin_port);
  }
  ~SilentListener() { ::close(fd_); }
  // Copying is deleted so that only one object owns and closes the descriptor.
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// Elapsed wall time of f in seconds, from the monotonic clock.
template <typename F>
double SecondsOf(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(FbConnectionTest, LocalPathsAreFilesOfThisMachine) {
  const struct {
    const char* database;
    bool local;
  } cases[] = {
      {"/dados/SIS.FDB", true},           {"SIS.FDB", true},         {"dados/SIS.FDB", true},
      {"/dados/a:b/SIS.FDB", true},       {"localhost:/dados/x.fdb", false}, {"srv/3050:/dados/x.fdb", false},
      {"inet://srv/dados/x.fdb", false},  {"C:\\DADOS\\X.FDB", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLocalPath(c.database), c.local) << c.database;
}

TEST(FbConnectionTest, MissingLocalDatabaseFailsAtOnceWhateverListensOnThisMachine) {
  // Were the file tried next through a server of this machine, this one
  // would hold the connect until its time-out.
  SilentListener server;
  tav::test::TempDir dir;
  ConnectionSettings s = test::LocalSettings((dir / "missing.fdb").string());
  // The client's remote port is pointed at the silent listener, so any attempt that went through a
  // server on this machine would hang there.
  s.config = "RemoteServicePort = " + std::to_string(server.port());
  Connection c;
  std::string text;
  const double seconds = SecondsOf([&] {
    try {
      c.Open(s);
      ADD_FAILURE() << "opened a missing database";
    } catch (const DbError& e) {
      text = e.what();
    }
  });
  // Failing in under a second, with the engine's "open" error for the exact path, shows that the
  // missing file was reported locally.
  EXPECT_LT(seconds, 1.0);
  EXPECT_NE(text.find("\"open\" operation for file \"" + s.database + "\""), std::string::npos) << text;
  EXPECT_FALSE(c.connected());
}

TEST(FbConnectionTest, ServerThatNeverAnswersFailsWithinTheConnectTimeout) {
  SilentListener server;
  const std::string database = "127.0.0.1/" + std::to_string(server.port()) + ":/dados/SIS.FDB";
  const struct {
    std::optional<int> timeout;  // unset: the default
    double at_least, below;
  } cases[] = {{1, 0.8, 3.0}, {std::nullopt, 0.8, 10.0}};
  for (const auto& c : cases) {
    ConnectionSettings s = test::LocalSettings(database);
    if (c.timeout) s.connect_timeout_seconds = *c.timeout;
    Connection conn;
    const double seconds = SecondsOf([&] { EXPECT_THROW(conn.Open(s), DbError); });
    EXPECT_GE(seconds, c.at_least);  // the server was waited for...
    EXPECT_LT(seconds, c.below);     // ...and not for long
    EXPECT_FALSE(conn.connected());
  }
}

// Through a Firebird server (scripts/fb-server.sh); skipped otherwise.
TEST(FbServerTest, ConnectsThroughServerAndPort) {
  if (!test::ServerTestsEnabled()) GTEST_SKIP() << "TAV_FB_SERVER is not 1";
  const char* folder_env = std::getenv("TAV_FB_SERVER_DIR");
  // An unset or empty TAV_FB_SERVER_DIR falls back to /tmp; the process id in the file name keeps
  // concurrent runs from sharing a file.
  const std::filesystem::path folder = folder_env && *folder_env ? folder_env : "/tmp";
  const std::string path = (folder / ("tav_fb_server_test_" + std::to_string(::getpid()) + ".fdb")).string();
  ConnectionSettings s = test::ServerSettings(path);
  {
    Connection c;
    // Create makes the database on the server and leaves c attached to it for the statements that
    // follow.
    c.Create(s);
    c.ExecuteImmediate("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))");
    Statement ins(c, "INSERT INTO T VALUES (:ID, :NAME)");
    ins.SetParam("ID", 1);
    ins.SetParam("NAME", "Município");
    ins.Execute();
    Statement q(c, "SELECT NAME FROM T WHERE ID = :ID");
    q.SetParam("ID", 1);
    q.Open();
    ASSERT_TRUE(q.Fetch());
    EXPECT_EQ(q[0].text(), "Município");
    // The query's cursor is closed before the database is dropped.
    q.Close();
    // Dropping the database removes the file from the server before the wrong-password check.
    c.DropDatabase();
  }
  // A wrong password is refused with the server's text, which does not echo it.
  s.password = "not-the-password";
  Connection bad;
  try {
    bad.Open(s);
    FAIL() << "connected with a wrong password";
  } catch (const DbError& e) {
    EXPECT_EQ(std::string(e.what()).find("not-the-password"), std::string::npos);
  }
}

}  // namespace
}  // namespace tav::fb
