// What the server said when a call failed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tav::fb {

// A failed database call. `what()` is the server's whole status text as the
// client library formats it (lines joined with "\n-"), unchanged apart from
// the code-page conversion to UTF-8; the error texts of the editor match on
// it. It never contains a password.
class DbError : public std::runtime_error {
 public:
  DbError(std::string message, int sql_code, std::vector<int64_t> gds_codes, std::string sql_state)
      : std::runtime_error(std::move(message)),
        sql_code_(sql_code),
        gds_codes_(std::move(gds_codes)),
        sql_state_(std::move(sql_state)) {}

  // The legacy SQLCODE (-803 for a duplicate key, -530 for a foreign key...).
  int sql_code() const { return sql_code_; }
  // The first error code of the status vector (isc_... number); 0 when the
  // error did not come from the server.
  int64_t gds_code() const { return gds_codes_.empty() ? 0 : gds_codes_.front(); }
  // Every error code of the status vector, outermost first.
  const std::vector<int64_t>& gds_codes() const { return gds_codes_; }
  bool HasCode(int64_t code) const;
  const std::string& sql_state() const { return sql_state_; }

  // The connection is gone (shut down, network failure): nothing more can
  // be done on it, and its open transaction is lost.
  bool IsConnectionLost() const;
  // Another transaction holds the row (lock conflict, update conflict,
  // deadlock, lock time-out).
  bool IsLockConflict() const;

 private:
  int sql_code_;
  std::vector<int64_t> gds_codes_;
  std::string sql_state_;
};

}  // namespace tav::fb
