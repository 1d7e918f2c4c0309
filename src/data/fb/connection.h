// Connections and transactions over the Firebird client library.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/fb/db_error.h"

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

namespace tav::fb {

struct ConnectionSettings {
  // A plain local path (no "server:" in front; an absolute path may hold a
  // ':' of its own) opens the file through the embedded engine only: a
  // missing file fails at once with the engine's text and never falls
  // through to a server on this machine. "server/port:path" or
  // "server:path" goes through a Firebird server.
  std::string database;
  std::string user = "SYSDBA";
  // Sent to the server only; never logged nor put into an error text.
  std::string password;
  std::string role;
  // The code page of texts between client and server. With "WIN1252" texts
  // are converted to and from UTF-8 here; with "UTF8" they pass unchanged.
  std::string charset = "WIN1252";
  int dialect = 3;
  // Informational: the client library is linked into the program.
  std::string client_library = "libfbclient.so.2";
  // Transactions wait for rows that another transaction holds...
  bool wait_on_locks = true;
  // ...for at most this many seconds (0: as long as it takes).
  int lock_timeout_seconds = 0;
  // Seconds a server has to answer the connect; a server that never does
  // cannot hold the program up longer (0: the client library's own limit,
  // minutes long).
  int connect_timeout_seconds = 5;
  // Further settings of firebird.conf for this attachment only, "Name =
  // value" a line (for instance "RemoteServicePort = 3051").
  std::string config;
};

// True when `database` names a file of this machine rather than a path on
// a server (see ConnectionSettings::database).
bool IsLocalPath(std::string_view database);

struct TransactionOptions {
  bool read_only = false;
  // Unset: as the connection settings say.
  std::optional<bool> wait_on_locks;
  std::optional<int> lock_timeout_seconds;
};

class Transaction;

// Told when a transaction ends. Used by datasets whose applied changes wait
// for the caller's commit.
class TransactionListener {
 public:
  virtual void TransactionEnded(Transaction& transaction, bool committed) = 0;

 protected:
  ~TransactionListener() = default;
};

// One attachment to a database. Not copyable; statements and transactions
// made on it must not outlive it.
class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Attaches to `settings.database`. Throws DbError with the server's text.
  void Open(const ConnectionSettings& settings);
  // Creates the database file (default character set = the settings'
  // charset) and stays attached to it. Throws DbError.
  void Create(const ConnectionSettings& settings, int page_size = 8192);
  // Rolls back the connection's transaction and detaches. Never throws.
  void Close();
  // True while attached, also when the attachment has been lost.
  bool connected() const { return attachment_ != nullptr; }
  // True once a call on this attachment failed because it is gone (the
  // server was shut down or restarted, the network failed, the attachment
  // was killed): nothing more can be done on it but Close() and attaching
  // again. Close() and Open() clear it.
  bool lost() const { return lost_; }
  // Marks the attachment lost when `error` says so (calls of this layer do
  // it themselves).
  void NoteError(const DbError& error);
  const ConnectionSettings& settings() const { return settings_; }
  // True when texts are converted between Windows-1252 and UTF-8.
  bool converts_text() const { return convert_text_; }
  // The server's number of the connection charset.
  unsigned charset_id() const { return charset_id_; }

  // The connection's own transaction, as the data module uses it: started
  // explicitly, committed or rolled back explicitly. Statements and
  // datasets given no transaction run in it when it is active.
  void StartTransaction();
  bool InTransaction() const;
  // Throws DbError; the transaction is gone afterwards either way.
  void Commit();
  void Rollback();
  Transaction* active_transaction() { return InTransaction() ? own_.get() : nullptr; }

  // Runs one statement without parameters in its own transaction and
  // commits (DDL, scripts of tests). Throws DbError.
  void ExecuteImmediate(std::string_view sql);

  // Drops the database file. The connection is closed afterwards.
  void DropDatabase();

  Firebird::IAttachment* handle() const { return attachment_; }

 private:
  void Attach(const ConnectionSettings& settings, bool create, int page_size);

  ConnectionSettings settings_;
  Firebird::IAttachment* attachment_ = nullptr;
  bool lost_ = false;
  bool convert_text_ = true;
  unsigned charset_id_ = 53;
  std::unique_ptr<Transaction> own_;
};

// A read-committed (record versions) transaction. Rolled back on
// destruction unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& connection, TransactionOptions options = {});
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Throws DbError. After a failed commit the transaction is rolled back
  // (or lost with the connection) and no longer active.
  void Commit();
  // Never throws.
  void Rollback();
  bool active() const { return handle_ != nullptr; }

  // Runs one statement without parameters (SAVEPOINT, DDL...). Throws DbError.
  void ExecuteImmediate(std::string_view sql);

  void AddListener(TransactionListener* listener);
  void RemoveListener(TransactionListener* listener);

  Connection& connection() { return connection_; }
  Firebird::ITransaction* handle() const { return handle_; }

 private:
  void Ended(bool committed);

  Connection& connection_;
  Firebird::ITransaction* handle_ = nullptr;
  std::vector<TransactionListener*> listeners_;
};

}  // namespace tav::fb
