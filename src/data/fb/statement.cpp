/*
 * Wraps one prepared statement. ToPositional rewrites named and '?' placeholders, and the values
 * are held per position in params_. Execute and Open prepare lazily, build a typed input message
 * from those values and run it. Prepare records the output columns. ReadRow decodes the output
 * buffer into row_, after Execute for a single row or after each Fetch. Use picks the transaction:
 * the caller's, then the connection's active one, else a private own_transaction_ that Execute
 * commits and Close ends. Release frees the cursor, the metadata and the statement handle.
 */
#include "data/fb/statement.h"

#include <cstring>
#include <stdexcept>

#include "common/ci_string.h"
#include "common/encoding.h"
#include "data/fb/connection.h"
#include "data/fb/fb_api.h"

namespace tav::fb {

using internal::StatusScope;
using internal::ToDbError;

namespace {

// Parameter names start with a letter or underscore; later characters may also be digits or '$'.
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '$'; }

// The character-set number treated as raw bytes: columns with it become Bytes, and Bytes
// parameters are sent with it.
constexpr unsigned kCharsetOctets = 1;
// The largest chunk written or read per blob segment call.
constexpr unsigned kSegment = 65535;

// Bytes per character of the server's character sets (those a text column
// of this suite may have).
unsigned BytesPerChar(unsigned charset) {
  switch (charset) {
    case 3:  // UNICODE_FSS
      return 3;
    case 4:  // UTF8
      return 4;
    default:
      return 1;
  }
}

// Applies a negative scale by repeated division: 1234 with scale -2 gives 12.34. A zero or
// positive scale leaves the value unchanged.
double Scaled(int64_t v, int scale) {
  double d = static_cast<double>(v);
  for (int i = 0; i < -scale; ++i) d /= 10.0;
  return d;
}

// memcpy reads from any offset of the message buffer without alignment or aliasing concerns.
template <typename T>
T Load(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
void Store(unsigned char* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// Time of day in ten-thousandths of a second: 10:30:15 with fraction 5 gives
// ((10*60+30)*60+15)*10000+5 = 378150005.
ISC_TIME EncodeTime(const Time& t) {
  return static_cast<ISC_TIME>(((t.hour * 60 + t.minute) * 60 + t.second) * 10000 + t.fraction);
}

// The inverse of EncodeTime, peeling off the fraction, seconds and minutes in turn.
Time DecodeTime(ISC_TIME v) {
  Time t;
  t.fraction = static_cast<int>(v % 10000);
  v /= 10000;
  t.second = static_cast<int>(v % 60);
  v /= 60;
  t.minute = static_cast<int>(v % 60);
  t.hour = static_cast<int>(v / 60);
  return t;
}

}  // namespace

// Copies the text character by character and leaves quoted strings and comments untouched, so a
// ':' or '?' inside them is not taken as a placeholder. Each ':name' becomes '?' with its
// upper-cased name recorded, and each bare '?' gets an empty name. Example: "select * from t where
// a = :id and b = ?;" gives "... a = ? and b = ?" with names {"ID", ""}.
PositionalSql ToPositional(std::string_view sql) {
  PositionalSql out;
  out.sql.reserve(sql.size());
  size_t i = 0;
  const size_t n = sql.size();
  while (i < n) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      // A quoted text or identifier; a doubled quote stays inside.
      size_t j = i + 1;
      while (j < n) {
        if (sql[j] == c) {
          if (j + 1 < n && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // An unterminated quote runs to the end of the text.
      const size_t end = j < n ? j + 1 : n;
      out.sql.append(sql.substr(i, end - i));
      i = end;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      // A line comment is kept up to, but not including, its newline; the newline is copied on the
      // next pass.
      size_t j = sql.find('\n', i);
      if (j == std::string_view::npos) j = n;
      out.sql.append(sql.substr(i, j - i));
      i = j;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      size_t j = sql.find("*/", i + 2);
      // An unclosed block comment takes the rest of the text.
      j = j == std::string_view::npos ? n : j + 2;
      out.sql.append(sql.substr(i, j - i));
      i = j;
    } else if (c == ':' && i + 1 < n && IsNameStart(sql[i + 1])) {
      size_t j = i + 1;
      while (j < n && IsNameChar(sql[j])) ++j;
      // Names are stored upper-cased, so ParamNames can compare them exactly and report one
      // spelling.
      out.names.push_back(AsciiUpper(sql.substr(i + 1, j - i - 1)));
      out.sql.push_back('?');
      i = j;
    } else if (c == '?') {
      // An empty name marks a position that only SetParamAt can fill.
      out.names.emplace_back();
      out.sql.push_back('?');
      ++i;
    } else {
      out.sql.push_back(c);
      ++i;
    }
  }
  // The client takes one statement without a terminator.
  auto trim_end = [&] {
    while (!out.sql.empty() && (out.sql.back() == ' ' || out.sql.back() == '\t' || out.sql.back() == '\r' ||
                                out.sql.back() == '\n'))
      out.sql.pop_back();
  };
  trim_end();
  // Only one trailing ';' is removed, and trimming again drops any whitespace before it.
  if (!out.sql.empty() && out.sql.back() == ';') {
    out.sql.pop_back();
    trim_end();
  }
  return out;
}

// params_ gets one slot per placeholder found, repeated names included.
Statement::Statement(Connection& connection, std::string_view sql)
    : connection_(connection), sql_(sql), positional_(ToPositional(sql)) {
  params_.resize(positional_.names.size());
}

Statement::~Statement() { Release(); }

// If a close or free fails, release is used instead so the handle still goes. Each pointer is
// nulled, so Release can run again, as the destructor does after a failed Prepare.
void Statement::Release() {
  StatusScope st;
  if (cursor_) {
    try {
      cursor_->close(&st);
    } catch (const Firebird::FbException&) {
      cursor_->release();
    }
    cursor_ = nullptr;
  }
  // Destroying the private transaction rolls it back unless it was committed.
  own_transaction_.reset();
  cursor_transaction_ = nullptr;
  if (bound_meta_) bound_meta_->release();
  if (in_meta_) in_meta_->release();
  if (out_meta_) out_meta_->release();
  bound_meta_ = in_meta_ = out_meta_ = nullptr;
  if (statement_) {
    try {
      statement_->free(&st);
    } catch (const Firebird::FbException&) {
      statement_->release();
    }
    statement_ = nullptr;
  }
}

// Returns the distinct non-empty names in order of first appearance; an exact comparison is enough
// since the names are upper-cased.
std::vector<std::string> Statement::ParamNames() const {
  std::vector<std::string> names;
  for (const std::string& n : positional_.names) {
    if (n.empty()) continue;
    bool seen = false;
    for (const std::string& m : names) seen = seen || m == n;
    if (!seen) names.push_back(n);
  }
  return names;
}

bool Statement::HasParam(std::string_view name) const {
  for (const std::string& n : positional_.names) {
    if (EqualsIgnoreCase(n, name)) return true;
  }
  return false;
}

// Every position carrying the name is set, so a name used twice in the SQL gets the same value.
// Unnamed positions are never matched.
void Statement::SetParam(std::string_view name, Value value) {
  bool found = false;
  for (size_t i = 0; i < positional_.names.size(); ++i) {
    if (!positional_.names[i].empty() && EqualsIgnoreCase(positional_.names[i], name)) {
      params_[i] = value;
      found = true;
    }
  }
  if (!found) throw std::out_of_range("Parameter '" + std::string(name) + "' not found");
}

// Throws std::out_of_range for an index past the placeholder count; after Prepare, that is the
// server's count.
void Statement::SetParamAt(size_t index, Value value) { params_.at(index) = std::move(value); }

void Statement::ClearParams() {
  for (Value& v : params_) v = Value();
}

// Execute and Open call Close first, so any earlier private transaction is already gone when a new
// one is made here.
Transaction& Statement::Use(Transaction* transaction) {
  if (transaction) return *transaction;
  if (Transaction* t = connection_.active_transaction()) return *t;
  own_transaction_ = std::make_unique<Transaction>(connection_);
  return *own_transaction_;
}

void Statement::Prepare(Transaction& transaction) {
  // Preparation happens once; later runs reuse statement_, columns_ and out_buffer_ until Release.
  if (statement_) return;
  const bool cp1252 = connection_.converts_text();
  // The server receives the SQL in the connection's code page, so the text is converted before
  // prepare.
  const std::string text = cp1252 ? Utf8ToCp1252(positional_.sql) : positional_.sql;
  StatusScope st;
  try {
    statement_ = connection_.handle()->prepare(&st, transaction.handle(), static_cast<unsigned>(text.size()),
                                               text.data(), static_cast<unsigned>(connection_.settings().dialect),
                                               Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    statement_type_ = statement_->getType(&st);
    in_meta_ = statement_->getInputMetadata(&st);
    out_meta_ = statement_->getOutputMetadata(&st);
    const unsigned in_count = in_meta_->getCount(&st);
    if (in_count != positional_.names.size()) {
      // The text has placeholders this parser did not see (or the reverse);
      // bind by position only.
      params_.resize(in_count);
      // Names past the server's count are dropped, and new positions get empty names, so SetParam
      // cannot reach them.
      positional_.names.resize(in_count);
    }
    const unsigned count = out_meta_->getCount(&st);
    columns_.clear();
    columns_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
      Column c;
      c.name = out_meta_->getAlias(&st, i);
      c.field = out_meta_->getField(&st, i);
      c.relation = out_meta_->getRelation(&st, i);
      // The low bit of a type only says the value may be null; masking it makes the switch compare
      // base types.
      c.sql_type = out_meta_->getType(&st, i) & ~1u;
      c.sub_type = out_meta_->getSubType(&st, i);
      c.scale = out_meta_->getScale(&st, i);
      c.charset = out_meta_->getCharSet(&st, i);
      c.length = out_meta_->getLength(&st, i);
      c.offset = out_meta_->getOffset(&st, i);
      c.null_offset = out_meta_->getNullOffset(&st, i);
      c.nullable = out_meta_->isNullable(&st, i);
      // Columns without an alias take the field name.
      if (c.name.empty()) c.name = c.field;
      switch (c.sql_type) {
        case SQL_SHORT:
        case SQL_LONG:
          // A scaled integer is reported as a float column, matching the double that ReadRow
          // produces through Scaled.
          c.type = c.scale < 0 ? Column::Type::kFloat : Column::Type::kInteger;
          break;
        case SQL_INT64:
          c.type = c.scale < 0 ? Column::Type::kFloat : Column::Type::kLargeInt;
          break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
          c.type = Column::Type::kFloat;
          break;
        case SQL_TEXT:
        case SQL_VARYING:
          c.type = Column::Type::kText;
          // The size in characters is the byte length divided by the charset's width: 400 bytes of
          // UTF8 give 100.
          c.size = static_cast<int>(c.length / BytesPerChar(c.charset));
          break;
        case SQL_BLOB:
          // Blob sub_type 1 is text; any other sub_type is binary.
          c.type = c.sub_type == 1 ? Column::Type::kMemo : Column::Type::kBlob;
          break;
        case SQL_TYPE_DATE:
          c.type = Column::Type::kDate;
          break;
        case SQL_TYPE_TIME:
          c.type = Column::Type::kTime;
          break;
        case SQL_TIMESTAMP:
          c.type = Column::Type::kTimestamp;
          break;
        case SQL_BOOLEAN:
          c.type = Column::Type::kBoolean;
          break;
        default:
          c.type = Column::Type::kOther;
      }
      columns_.push_back(std::move(c));
    }
    // Sized from the message length so fetchNext can write a whole row; the column offsets
    // recorded above index into it.
    out_buffer_.assign(out_meta_->getMessageLength(&st), 0);
  } catch (const Firebird::FbException& e) {
    // The error is built before Release so the connection is marked lost first; it is rethrown
    // after the partial handles are freed.
    DbError error = ToDbError(e, connection_);
    Release();
    throw error;
  }
}

// Builds a second metadata from in_meta_ in which each parameter takes the type of its value, then
// lays the values into in_buffer_ at that metadata's offsets. Texts are converted once in the
// first pass and kept in texts for the second. Text bound to a blob parameter is written as a new
// blob in the given transaction.
void Statement::BuildInput(Transaction& transaction) {
  const bool cp1252 = connection_.converts_text();
  StatusScope st;
  // The previous run's bound metadata is dropped, because the input is rebuilt on every run from
  // the current values.
  if (bound_meta_) {
    bound_meta_->release();
    bound_meta_ = nullptr;
  }
  const unsigned count = in_meta_->getCount(&st);
  // With no parameters, bound_meta_ stays null, and execute and openCursor then get null metadata
  // and a null buffer.
  if (count == 0) {
    in_buffer_.clear();
    return;
  }
  // Each value is sent as what it is; the server converts it to the
  // parameter's type ("-1" to an integer, 5 to a text...).
  std::vector<std::string> texts(count);
  Firebird::IMetadataBuilder* builder = in_meta_->getBuilder(&st);
  try {
    for (unsigned i = 0; i < count; ++i) {
      const Value& v = params_[i];
      const unsigned server_type = in_meta_->getType(&st, i) & ~1u;
      const bool server_text = server_type == SQL_TEXT || server_type == SQL_VARYING;
      switch (v.kind()) {
        // A null keeps the server's own type; only its null flag is set in the second pass.
        case Value::Kind::kNull:
          break;
        case Value::Kind::kInt:
          builder->setType(&st, i, SQL_INT64);
          builder->setScale(&st, i, 0);
          builder->setLength(&st, i, sizeof(int64_t));
          break;
        case Value::Kind::kDouble:
          builder->setType(&st, i, SQL_DOUBLE);
          builder->setScale(&st, i, 0);
          builder->setLength(&st, i, sizeof(double));
          break;
        case Value::Kind::kText:
        case Value::Kind::kBytes: {
          const bool binary = v.kind() == Value::Kind::kBytes;
          // Bytes go as they are; text is converted to the connection's code page when the
          // connection converts.
          texts[i] = binary ? v.bytes().data : (cp1252 ? Utf8ToCp1252(v.text()) : v.text());
          if (server_type == SQL_BLOB) break;  // sent as a blob of its own
          // Longer values are rejected before the server sees them.
          if (texts[i].size() > 32765) {
            throw DbError("Parameter " + std::to_string(i + 1) + " is longer than a text parameter can be", 0,
                          {}, "");
          }
          builder->setType(&st, i, SQL_VARYING);
          // Binary values are tagged as octets. Text for a text parameter keeps that parameter's
          // charset, and text for any other parameter gets the connection's.
          builder->setCharSet(&st, i, binary ? kCharsetOctets
                                             : (server_text ? in_meta_->getCharSet(&st, i)
                                                            : connection_.charset_id()));
          // The length is at least 1, even for an empty string; the actual length goes into the
          // 2-byte prefix.
          builder->setLength(&st, i, static_cast<unsigned>(std::max<size_t>(texts[i].size(), 1)));
          break;
        }
        case Value::Kind::kDate:
          builder->setType(&st, i, SQL_TYPE_DATE);
          builder->setLength(&st, i, sizeof(ISC_DATE));
          break;
        case Value::Kind::kTime:
          builder->setType(&st, i, SQL_TYPE_TIME);
          builder->setLength(&st, i, sizeof(ISC_TIME));
          break;
        case Value::Kind::kTimestamp:
          builder->setType(&st, i, SQL_TIMESTAMP);
          builder->setLength(&st, i, sizeof(ISC_TIMESTAMP));
          break;
      }
    }
    // The builder is released here and nulled, so the catch handlers do not release it twice.
    bound_meta_ = builder->getMetadata(&st);
    builder->release();
    builder = nullptr;
    in_buffer_.assign(bound_meta_->getMessageLength(&st), 0);
    for (unsigned i = 0; i < count; ++i) {
      const Value& v = params_[i];
      unsigned char* data = in_buffer_.data() + bound_meta_->getOffset(&st, i);
      // The null indicator (-1 for null, 0 otherwise) is written for every position before its
      // value.
      Store<int16_t>(in_buffer_.data() + bound_meta_->getNullOffset(&st, i), v.is_null() ? -1 : 0);
      switch (v.kind()) {
        case Value::Kind::kNull:
          break;
        case Value::Kind::kInt:
          Store<int64_t>(data, v.int_value());
          break;
        case Value::Kind::kDouble:
          Store<double>(data, v.double_value());
          break;
        case Value::Kind::kText:
        case Value::Kind::kBytes: {
          const std::string& bytes = texts[i];
          if ((bound_meta_->getType(&st, i) & ~1u) == SQL_BLOB) {
            ISC_QUAD id{};
            // The blob is created in the transaction the statement runs in, and its id goes into
            // the message in place of the text.
            Firebird::IBlob* blob = connection_.handle()->createBlob(&st, transaction.handle(), &id, 0, nullptr);
            try {
              // Written in chunks of at most kSegment bytes: 150000 bytes go as 65535, 65535 and
              // 18930.
              for (size_t pos = 0; pos < bytes.size(); pos += kSegment) {
                const size_t len = std::min<size_t>(kSegment, bytes.size() - pos);
                blob->putSegment(&st, static_cast<unsigned>(len), bytes.data() + pos);
              }
              blob->close(&st);
            } catch (...) {
              blob->release();
              throw;
            }
            Store<ISC_QUAD>(data, id);
          } else {
            // VARYING layout: a 2-byte length, then the bytes.
            Store<uint16_t>(data, static_cast<uint16_t>(bytes.size()));
            std::memcpy(data + 2, bytes.data(), bytes.size());
          }
          break;
        }
        case Value::Kind::kDate:
          Store<ISC_DATE>(data, ToServerDay(v.date()));
          break;
        case Value::Kind::kTime:
          Store<ISC_TIME>(data, EncodeTime(v.time()));
          break;
        case Value::Kind::kTimestamp: {
          ISC_TIMESTAMP ts{ToServerDay(v.timestamp().date), EncodeTime(v.timestamp().time)};
          Store<ISC_TIMESTAMP>(data, ts);
          break;
        }
      }
    }
  } catch (const Firebird::FbException& e) {
    // Library errors become DbError, which marks the connection lost when it is gone. Other
    // errors, such as the length DbError, pass through once the builder is freed.
    if (builder) builder->release();
    throw ToDbError(e, connection_);
  } catch (...) {
    if (builder) builder->release();
    throw;
  }
}

// Runs a statement that returns at most one row; if there are output columns, that row is decoded
// into row_ right after execute. A private transaction is committed here, or dropped (rolled back)
// on error. Returns the count from getAffectedRecords.
int64_t Statement::Execute(Transaction* transaction) {
  // Ends any open cursor first, so the transaction of a previous Open does not linger.
  Close();
  Transaction& t = Use(transaction);
  try {
    Prepare(t);
    BuildInput(t);
    StatusScope st;
    const bool has_output = !columns_.empty();
    statement_->execute(&st, t.handle(), bound_meta_, bound_meta_ ? in_buffer_.data() : nullptr,
                        has_output ? out_meta_ : nullptr, has_output ? out_buffer_.data() : nullptr);
    const int64_t affected = static_cast<int64_t>(statement_->getAffectedRecords(&st));
    if (has_output) {
      // ReadRow reads blobs in cursor_transaction_, so it is set only for the time of the read.
      cursor_transaction_ = &t;
      ReadRow();
      cursor_transaction_ = nullptr;
    }
    if (own_transaction_) {
      own_transaction_->Commit();
      own_transaction_.reset();
    }
    return affected;
  } catch (const Firebird::FbException& e) {
    cursor_transaction_ = nullptr;
    own_transaction_.reset();
    throw ToDbError(e, connection_);
  } catch (...) {
    cursor_transaction_ = nullptr;
    own_transaction_.reset();
    throw;
  }
}

// Leaves cursor_ open with its transaction noted. Rows come from Fetch, and any private
// transaction stays alive until Close.
void Statement::Open(Transaction* transaction) {
  Close();
  Transaction& t = Use(transaction);
  try {
    Prepare(t);
    BuildInput(t);
    StatusScope st;
    cursor_ = statement_->openCursor(&st, t.handle(), bound_meta_, bound_meta_ ? in_buffer_.data() : nullptr,
                                     out_meta_, 0);
    cursor_transaction_ = &t;
  } catch (const Firebird::FbException& e) {
    own_transaction_.reset();
    throw ToDbError(e, connection_);
  } catch (...) {
    own_transaction_.reset();
    throw;
  }
}

// Returns false when there is no cursor. Reaching the end of the rows or hitting an error closes
// the cursor, which also ends a private transaction.
bool Statement::Fetch() {
  if (!cursor_) return false;
  try {
    StatusScope st;
    if (cursor_->fetchNext(&st, out_buffer_.data()) == Firebird::IStatus::RESULT_OK) {
      ReadRow();
      return true;
    }
  } catch (const Firebird::FbException& e) {
    // Converted before Close, so the lost state is recorded and the error survives the cleanup.
    DbError error = ToDbError(e, connection_);
    Close();
    throw error;
  }
  Close();
  return false;
}

void Statement::Close() {
  // With no cursor there is nothing to close, but a leftover private transaction is still dropped,
  // and so rolled back.
  if (!cursor_) {
    own_transaction_.reset();
    return;
  }
  StatusScope st;
  try {
    cursor_->close(&st);
  } catch (const Firebird::FbException&) {
    cursor_->release();
  }
  cursor_ = nullptr;
  cursor_transaction_ = nullptr;
  if (own_transaction_) {
    // A read-only use: committing only ends it.
    try {
      own_transaction_->Commit();
    } catch (const DbError&) {
    }
    // A failed commit is ignored; reset then discards the transaction.
    own_transaction_.reset();
  }
}

// Matches case-insensitively. Throws std::out_of_range for an unknown name, or when no row has
// been read yet.
const Value& Statement::operator[](std::string_view column_name) const {
  const int i = ColumnIndex(column_name);
  if (i < 0) throw std::out_of_range("Column '" + std::string(column_name) + "' not found");
  return row_.at(static_cast<size_t>(i));
}

// Prepares without executing, so the columns are known beforehand. With no transaction at hand, a
// short read-only one is started and committed just for the prepare.
const std::vector<Column>& Statement::Columns(Transaction* transaction) {
  if (!statement_) {
    if (transaction) {
      Prepare(*transaction);
    } else if (Transaction* active = connection_.active_transaction()) {
      Prepare(*active);
    } else {
      TransactionOptions options;
      options.read_only = true;
      Transaction own(connection_, options);
      Prepare(own);
      own.Commit();
    }
  }
  return columns_;
}

// The first match wins, ignoring case; returns -1 when absent.
int Statement::ColumnIndex(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (EqualsIgnoreCase(columns_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

// Decodes every column of out_buffer_ into row_, using its offset and type; a nonzero null
// indicator gives a null Value.
void Statement::ReadRow() {
  const bool cp1252 = connection_.converts_text();
  row_.resize(columns_.size());
  StatusScope st;
  for (size_t i = 0; i < columns_.size(); ++i) {
    const Column& c = columns_[i];
    const unsigned char* data = out_buffer_.data() + c.offset;
    if (Load<int16_t>(out_buffer_.data() + c.null_offset) != 0) {
      row_[i] = Value();
      continue;
    }
    auto text = [&](std::string bytes) -> Value {
      // Octets-charset text stays raw bytes; other text is converted to UTF-8 when the connection
      // uses Windows-1252.
      if (c.charset == kCharsetOctets) return Value(Bytes{std::move(bytes)});
      return Value(cp1252 ? Cp1252ToUtf8(bytes) : std::move(bytes));
    };
    switch (c.sql_type) {
      case SQL_SHORT: {
        const int64_t v = Load<int16_t>(data);
        row_[i] = c.scale < 0 ? Value(Scaled(v, c.scale)) : Value(v);
        break;
      }
      case SQL_LONG: {
        const int64_t v = Load<int32_t>(data);
        row_[i] = c.scale < 0 ? Value(Scaled(v, c.scale)) : Value(v);
        break;
      }
      case SQL_INT64: {
        const int64_t v = Load<int64_t>(data);
        row_[i] = c.scale < 0 ? Value(Scaled(v, c.scale)) : Value(v);
        break;
      }
      case SQL_FLOAT:
        row_[i] = Value(static_cast<double>(Load<float>(data)));
        break;
      case SQL_DOUBLE:
      case SQL_D_FLOAT:
        row_[i] = Value(Load<double>(data));
        break;
      case SQL_TEXT:
        // CHAR keeps its full declared length, padding included.
        row_[i] = text(std::string(reinterpret_cast<const char*>(data), c.length));
        break;
      case SQL_VARYING: {
        const uint16_t len = Load<uint16_t>(data);
        row_[i] = text(std::string(reinterpret_cast<const char*>(data + 2), len));
        break;
      }
      case SQL_TYPE_DATE:
        row_[i] = Value(FromServerDay(Load<ISC_DATE>(data)));
        break;
      case SQL_TYPE_TIME:
        row_[i] = Value(DecodeTime(Load<ISC_TIME>(data)));
        break;
      case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts = Load<ISC_TIMESTAMP>(data);
        row_[i] = Value(Timestamp{FromServerDay(ts.timestamp_date), DecodeTime(ts.timestamp_time)});
        break;
      }
      case SQL_BOOLEAN:
        // A boolean comes back as the integer 0 or 1.
        row_[i] = Value(static_cast<int64_t>(data[0] != 0));
        break;
      case SQL_BLOB: {
        ISC_QUAD id = Load<ISC_QUAD>(data);
        // A blob is opened in the cursor's transaction, else the connection's active one, else the
        // private one.
        Transaction* t = cursor_transaction_ ? cursor_transaction_ : connection_.active_transaction();
        if (!t) t = own_transaction_.get();
        std::string bytes;
        Firebird::IBlob* blob = connection_.handle()->openBlob(&st, t ? t->handle() : nullptr, &id, 0, nullptr);
        try {
          // Whole blobs: ask the size first so the text is read into one buffer.
          const unsigned char items[] = {isc_info_blob_total_length};
          unsigned char info[32] = {};
          blob->getInfo(&st, sizeof items, items, sizeof info, info);
          // The item is followed by a 2-byte little-endian length, then that many little-endian
          // bytes of the total: length 2 with bytes 0x10 0x27 gives 10000.
          if (info[0] == isc_info_blob_total_length) {
            const int len = static_cast<int>(info[1] | (info[2] << 8));
            int64_t total = 0;
            for (int k = len - 1; k >= 0; --k) total = (total << 8) | info[3 + k];
            // The size only reserves space; reading still runs until getSegment reports no data.
            if (total > 0) bytes.reserve(static_cast<size_t>(total));
          }
          char buffer[kSegment];
          for (;;) {
            unsigned got = 0;
            // A segment longer than the buffer comes back in pieces, and each piece is appended.
            const int r = blob->getSegment(&st, sizeof buffer, buffer, &got);
            if (r == Firebird::IStatus::RESULT_NO_DATA) break;
            bytes.append(buffer, got);
          }
          blob->close(&st);
        } catch (...) {
          blob->release();
          throw;
        }
        // Text blobs go through the same conversion as text columns; all others become Bytes.
        row_[i] = c.sub_type == 1 ? text(std::move(bytes)) : Value(Bytes{std::move(bytes)});
        break;
      }
      default:
        // Types not handled above read as null.
        row_[i] = Value();
    }
  }
}

}  // namespace tav::fb
