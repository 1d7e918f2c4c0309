/*
 * Wraps a Firebird attachment and its transactions for the dataset layer. Attach builds the
 * connection parameter buffer from the settings and opens or creates the database, deciding from
 * the character set whether text must be converted to CP1252 before it is sent. A connection may
 * hold one transaction of its own (own_), driven by StartTransaction, Commit and Rollback; other
 * Transaction objects can also be made on it directly. Every server error becomes a DbError, and
 * one reporting a lost connection marks the connection as lost. When a transaction ends, its
 * listeners are told once whether it committed.
 */
#include "data/fb/connection.h"

#include <algorithm>

#include "common/ci_string.h"
#include "common/encoding.h"
#include "data/fb/fb_api.h"

namespace tav::fb {

using internal::Master;
using internal::StatusScope;
using internal::ToDbError;
using internal::Util;

namespace {

// The server's numbers of the character sets a connection may ask for.
unsigned CharsetId(std::string_view name) {
  // Names are trimmed and upper-cased before matching; a name not listed gets the same number as
  // WIN1252.
  const std::string n = AsciiUpper(Trim(name));
  if (n == "NONE") return 0;
  if (n == "OCTETS") return 1;
  if (n == "UNICODE_FSS") return 3;
  if (n == "UTF8") return 4;
  if (n == "ISO8859_1") return 21;
  if (n == "WIN1252") return 53;
  return 53;
}

// Builds the transaction parameter buffer: read-committed with record versions, and read-only or
// read-write from the options. Wait mode and lock timeout come from the options when set, else
// from the connection settings. The timeout is added only when waiting, as a length byte of 4
// followed by the seconds, least significant byte first: 10 seconds gives 4, 10, 0, 0, 0.
std::vector<unsigned char> Tpb(const ConnectionSettings& s, const TransactionOptions& o) {
  std::vector<unsigned char> tpb = {isc_tpb_version3,
                                    static_cast<unsigned char>(o.read_only ? isc_tpb_read : isc_tpb_write),
                                    isc_tpb_read_committed, isc_tpb_rec_version};
  const bool wait = o.wait_on_locks.value_or(s.wait_on_locks);
  tpb.push_back(wait ? isc_tpb_wait : isc_tpb_nowait);
  const int timeout = o.lock_timeout_seconds.value_or(s.lock_timeout_seconds);
  if (wait && timeout > 0) {
    tpb.push_back(isc_tpb_lock_timeout);
    tpb.push_back(4);
    for (int i = 0; i < 4; ++i) tpb.push_back(static_cast<unsigned char>((timeout >> (8 * i)) & 0xFF));
  }
  return tpb;
}

// The embedded engine's provider: "Engine12" in Firebird 3, "Engine13" from
// Firebird 4 on.
std::string EmbeddedProvider() {
  // The client version shifted right by 8 is taken as the major version; 4 or more selects
  // Engine13.
  const unsigned major = Util()->getClientVersion() >> 8;
  return major >= 4 ? "Engine13" : "Engine12";
}

}  // namespace

// A name with no colon, or one starting with '/', is a local file: "/db/x.fdb" is local,
// "srv:/db/x.fdb" is not.
bool IsLocalPath(std::string_view database) {
  return database.find(':') == std::string_view::npos || (!database.empty() && database.front() == '/');
}

Connection::Connection() = default;

Connection::~Connection() { Close(); }

void Connection::Attach(const ConnectionSettings& settings, bool create, int page_size) {
  // Any earlier attachment, with its own transaction, is closed before the settings are replaced.
  Close();
  settings_ = settings;
  charset_id_ = CharsetId(settings.charset);
  // Text is converted for every character set except UTF8 and UNICODE_FSS.
  convert_text_ = charset_id_ != 4 && charset_id_ != 3;
  const bool cp1252 = convert_text_;
  StatusScope st;
  Firebird::IXpbBuilder* dpb = nullptr;
  try {
    dpb = Util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    if (!settings.user.empty()) dpb->insertString(&st, isc_dpb_user_name, settings.user.c_str());
    if (!settings.password.empty()) dpb->insertString(&st, isc_dpb_password, settings.password.c_str());
    if (!settings.role.empty()) dpb->insertString(&st, isc_dpb_sql_role_name, settings.role.c_str());
    dpb->insertString(&st, isc_dpb_lc_ctype, settings.charset.c_str());
    dpb->insertInt(&st, isc_dpb_sql_dialect, settings.dialect);
    if (settings.connect_timeout_seconds > 0)
      dpb->insertInt(&st, isc_dpb_connect_timeout, settings.connect_timeout_seconds);
    // Without a provider list a local file the engine cannot open is tried
    // next through a server on localhost, which may answer with another
    // error (a login the server does not know) or not at all.
    std::string config = settings.config;
    // The provider line is appended after any configuration from the settings, on a new line.
    if (IsLocalPath(settings.database)) config += "\nProviders = " + EmbeddedProvider();
    if (!config.empty()) dpb->insertString(&st, isc_dpb_config, config.c_str());
    if (create) {
      dpb->insertInt(&st, isc_dpb_page_size, page_size);
      dpb->insertString(&st, isc_dpb_set_db_charset, settings.charset.c_str());
    }
    // The dispatcher is released on both the success and the failure path before the error is
    // turned into a DbError.
    Firebird::IProvider* provider = Master()->getDispatcher();
    const unsigned length = dpb->getBufferLength(&st);
    const unsigned char* buffer = dpb->getBuffer(&st);
    try {
      attachment_ = create ? provider->createDatabase(&st, settings.database.c_str(), length, buffer)
                           : provider->attachDatabase(&st, settings.database.c_str(), length, buffer);
    } catch (...) {
      provider->release();
      throw;
    }
    provider->release();
    dpb->dispose();
  } catch (const Firebird::FbException& e) {
    // dpb is still null when getXpbBuilder itself failed.
    if (dpb) dpb->dispose();
    throw ToDbError(e, cp1252);
  }
}

// Only errors seen while attached count; Close clears lost_ again.
void Connection::NoteError(const DbError& error) {
  if (attachment_ && error.IsConnectionLost()) lost_ = true;
}

namespace internal {

// Converts with the connection's text setting and records a lost connection, so each failure
// reported this way passes through NoteError.
DbError ToDbError(const Firebird::FbException& e, Connection& connection) {
  DbError error = ToDbError(e, connection.converts_text());
  connection.NoteError(error);
  return error;
}

}  // namespace internal

void Connection::Open(const ConnectionSettings& settings) { Attach(settings, false, 0); }

void Connection::Create(const ConnectionSettings& settings, int page_size) { Attach(settings, true, page_size); }

void Connection::Close() {
  // The own transaction is destroyed first; its destructor rolls it back before the attachment
  // goes away.
  own_.reset();
  if (!attachment_) return;
  StatusScope st;
  try {
    attachment_->detach(&st);
  } catch (const Firebird::FbException&) {
    // A lost connection cannot detach; only the handle is left to free.
    attachment_->release();
  }
  attachment_ = nullptr;
  lost_ = false;
}

void Connection::DropDatabase() {
  own_.reset();
  if (!attachment_) return;
  StatusScope st;
  try {
    // On success the handle is gone with the database, so attachment_ is cleared without a detach;
    // on failure the connection is closed and the error rethrown.
    attachment_->dropDatabase(&st);
    attachment_ = nullptr;
  } catch (const Firebird::FbException& e) {
    DbError error = ToDbError(e, *this);
    Close();
    throw error;
  }
}

void Connection::StartTransaction() {
  // A second call while the own transaction is active keeps it rather than starting another.
  if (InTransaction()) return;
  own_ = std::make_unique<Transaction>(*this);
}

bool Connection::InTransaction() const { return own_ && own_->active(); }

void Connection::Commit() {
  if (!own_) return;
  // own_ is emptied before committing, so the connection has no own transaction afterwards even
  // when the commit throws; the local pointer then destroys the ended transaction.
  std::unique_ptr<Transaction> t = std::move(own_);
  t->Commit();
}

void Connection::Rollback() {
  if (!own_) return;
  std::unique_ptr<Transaction> t = std::move(own_);
  t->Rollback();
}

void Connection::ExecuteImmediate(std::string_view sql) {
  // Runs in a transaction of its own, committed at once; if the statement throws, the destructor
  // rolls it back.
  Transaction t(*this);
  t.ExecuteImmediate(sql);
  t.Commit();
}

Transaction::Transaction(Connection& connection, TransactionOptions options) : connection_(connection) {
  // Fails before building the buffer when there is no attachment.
  if (!connection.connected()) throw DbError("The connection is not open", 0, {}, "");
  const std::vector<unsigned char> tpb = Tpb(connection.settings(), options);
  StatusScope st;
  try {
    handle_ = connection.handle()->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data());
  } catch (const Firebird::FbException& e) {
    throw ToDbError(e, connection);
  }
}

Transaction::~Transaction() { Rollback(); }

void Transaction::Commit() {
  // Commit on an ended transaction throws, whereas Rollback just returns.
  if (!handle_) throw DbError("The transaction is not active", 0, {}, "");
  StatusScope st;
  try {
    handle_->commit(&st);
    handle_ = nullptr;
  } catch (const Firebird::FbException& e) {
    DbError error = ToDbError(e, connection_);
    // A failed commit is rolled back, so listeners hear of the end as not committed before the
    // error propagates.
    Rollback();
    throw error;
  }
  // Reached only after a successful commit; handle_ is already null, so the destructor's Rollback
  // does nothing.
  Ended(true);
}

void Transaction::Rollback() {
  if (!handle_) return;
  StatusScope st;
  try {
    handle_->rollback(&st);
  } catch (const Firebird::FbException&) {
    // Lost with the connection: the server has dropped it already.
    handle_->release();
  }
  handle_ = nullptr;
  Ended(false);
}

void Transaction::ExecuteImmediate(std::string_view sql) {
  if (!handle_) throw DbError("The transaction is not active", 0, {}, "");
  // With a converting character set, the UTF-8 text is turned into CP1252 before it reaches the
  // server.
  const std::string text = connection_.converts_text() ? Utf8ToCp1252(sql) : std::string(sql);
  StatusScope st;
  try {
    connection_.handle()->execute(&st, handle_, static_cast<unsigned>(text.size()), text.data(),
                                  static_cast<unsigned>(connection_.settings().dialect), nullptr, nullptr,
                                  nullptr, nullptr);
  } catch (const Firebird::FbException& e) {
    throw ToDbError(e, connection_);
  }
}

void Transaction::AddListener(TransactionListener* listener) {
  // A listener already registered is not added twice, so it hears of the end once.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void Transaction::RemoveListener(TransactionListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void Transaction::Ended(bool committed) {
  std::vector<TransactionListener*> listeners;
  // The list is moved out before calling, so each listener is called once and the transaction has
  // no listeners afterwards. A listener may also add or remove listeners during its call without
  // disturbing the loop.
  listeners.swap(listeners_);
  for (TransactionListener* l : listeners) l->TransactionEnded(*this, committed);
}

}  // namespace tav::fb
