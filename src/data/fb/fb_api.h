// Private to data/fb: access to the client library's master interface and
// the conversion of its status vectors into DbError.
#pragma once

#include <firebird/Interface.h>

#include <string>

#include "data/fb/connection.h"
#include "data/fb/db_error.h"

namespace tav::fb::internal {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// A status object that throws Firebird::FbException on error; disposed
// with the scope.
class StatusScope {
 public:
  StatusScope() : wrapper_(Master()->getStatus()) {}
  ~StatusScope() { wrapper_.dispose(); }
  StatusScope(const StatusScope&) = delete;
  StatusScope& operator=(const StatusScope&) = delete;
  Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }  // NOLINT

 private:
  Firebird::ThrowStatusWrapper wrapper_;
};

// The server's text for a failed call, converted to UTF-8 when the
// connection speaks Windows-1252.
DbError ToDbError(const Firebird::IStatus* status, bool cp1252);
DbError ToDbError(const Firebird::FbException& e, bool cp1252);
// The same for a call made on `connection`; an error that says the
// attachment is gone marks the connection lost (Connection::lost()).
DbError ToDbError(const Firebird::FbException& e, Connection& connection);

}  // namespace tav::fb::internal
