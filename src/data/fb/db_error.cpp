/*
 * Turns a client-library status vector into a DbError and sorts errors by the isc codes they
 * carry. ToDbError walks the vector twice. The first pass collects the error codes in order. The
 * second uses fb_interpret to build the printable text, and SQLCODE and SQLSTATE are then added.
 * HasCode underlies the connection-lost and lock-conflict tests. Master caches the library's
 * master interface on first use, and Util is reached through it.
 */
#include "data/fb/db_error.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "common/encoding.h"
#include "data/fb/fb_api.h"

namespace tav::fb {

// A linear search over every code in the vector, not just the first, so a code nested under an
// outer error still counts.
bool DbError::HasCode(int64_t code) const {
  return std::find(gds_codes_.begin(), gds_codes_.end(), code) != gds_codes_.end();
}

// Any one of these network or shutdown codes anywhere in the vector is enough.
bool DbError::IsConnectionLost() const {
  for (int64_t c : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_shutdown, isc_att_shutdown,
                    isc_conn_lost, isc_lost_db_connection}) {
    if (HasCode(c)) return true;
  }
  return false;
}

bool DbError::IsLockConflict() const {
  for (int64_t c : {isc_lock_conflict, isc_update_conflict, isc_deadlock, isc_lock_timeout}) {
    if (HasCode(c)) return true;
  }
  return false;
}

namespace internal {
namespace {

// ASCII bytes are skipped. Any other lead byte goes to DecodeUtf8, which advances pos, and a
// replacement-character result counts as invalid.
bool IsValidUtf8(const std::string& s) {
  size_t pos = 0;
  while (pos < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
      ++pos;
      continue;
    }
    if (DecodeUtf8(s, pos) == U'\uFFFD') return false;
  }
  return true;
}

}  // namespace

Firebird::IMaster* Master() {
  // A function-local static: fetched once, on the first call, and shared by every later call.
  static Firebird::IMaster* master = Firebird::fb_get_master_interface();
  return master;
}

Firebird::IUtil* Util() { return Master()->getUtilInterface(); }

DbError ToDbError(const Firebird::IStatus* status, bool cp1252) {
  const intptr_t* vector = status->getErrors();
  std::vector<int64_t> codes;
  // Each entry starts with a kind. A gds entry carries one code, a cstring entry carries a length
  // and a pointer (two slots), and any other kind takes one slot. Only the gds codes are kept.
  for (const intptr_t* p = vector; *p != isc_arg_end;) {
    const intptr_t kind = *p++;
    if (kind == isc_arg_gds) {
      codes.push_back(*p++);
    } else if (kind == isc_arg_cstring) {
      p += 2;
    } else {
      ++p;
    }
  }
  // fb_interpret gives one line per message; the client joins them so.
  std::string text;
  char line[1024];
  const ISC_STATUS* cursor = reinterpret_cast<const ISC_STATUS*>(vector);
  // fb_interpret advances cursor itself and returns 0 after the last message.
  while (fb_interpret(line, sizeof line, &cursor) > 0) {
    if (!text.empty()) text += "\n-";
    text += line;
  }
  // Text that is already valid UTF-8 is left alone so it is not converted twice.
  if (cp1252 && !IsValidUtf8(text)) text = Cp1252ToUtf8(text);
  const int sql_code = static_cast<int>(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(vector)));
  // The buffer starts zeroed, so strnlen stops at the first terminator and never reads past five
  // characters.
  char state[6] = {};
  fb_sqlstate(state, reinterpret_cast<const ISC_STATUS*>(vector));
  return DbError(std::move(text), sql_code, std::move(codes), std::string(state, strnlen(state, 5)));
}

DbError ToDbError(const Firebird::FbException& e, bool cp1252) { return ToDbError(e.getStatus(), cp1252); }

}  // namespace internal
}  // namespace tav::fb
