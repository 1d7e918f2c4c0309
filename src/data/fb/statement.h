// Statements with named parameters, bound by value, and their typed results.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/fb/value.h"

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

namespace tav::fb {

class Connection;
class Transaction;

// The SQL text with each ":NAME" turned into "?", and the names in order of
// appearance (upper-cased; a name may repeat). Colons inside quoted texts,
// quoted identifiers and comments are left alone. A trailing ";" is
// dropped: the server takes one statement without terminator.
struct PositionalSql {
  std::string sql;
  std::vector<std::string> names;
};
PositionalSql ToPositional(std::string_view sql);

// What a result column is, from the server's description.
struct Column {
  enum class Type { kInteger, kLargeInt, kFloat, kText, kMemo, kBlob, kDate, kTime, kTimestamp, kBoolean, kOther };
  std::string name;      // the alias (the name the query gives the column)
  std::string field;     // the table column it comes from, if any
  std::string relation;  // the table it comes from, if any
  Type type = Type::kOther;
  int size = 0;          // characters of a text column
  int scale = 0;         // negative for NUMERIC/DECIMAL with decimals
  bool nullable = true;
  // Internals for decoding.
  unsigned sql_type = 0;
  int sub_type = 0;
  unsigned charset = 0;
  unsigned length = 0;
  unsigned offset = 0;
  unsigned null_offset = 0;
};

// One SQL statement on a connection. Prepared on first use, re-run with new
// parameter values as often as needed. Not copyable.
class Statement {
 public:
  Statement(Connection& connection, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Distinct parameter names, upper-cased, in order of first appearance.
  std::vector<std::string> ParamNames() const;
  bool HasParam(std::string_view name) const;
  // Sets every occurrence of :name (case ignored). Throws std::out_of_range
  // for a name the text does not have. Unset parameters are null.
  void SetParam(std::string_view name, Value value);
  // Sets the n-th "?" / ":NAME" occurrence (0-based).
  void SetParamAt(size_t index, Value value);
  void ClearParams();

  // Runs a statement that returns no rows and returns the number of rows it
  // changed. In `transaction`, or in the connection's own transaction when
  // it is active, or else in a transaction of its own that is committed.
  // Throws DbError.
  int64_t Execute(Transaction* transaction = nullptr);

  // Opens the rows of a query. Throws DbError. Only one cursor per
  // statement is open at a time; reopening closes the previous one.
  void Open(Transaction* transaction = nullptr);
  // Moves to the next row; false at the end (the cursor is then closed).
  bool Fetch();
  // The current row's values; texts in UTF-8, text blobs read whole.
  const std::vector<Value>& row() const { return row_; }
  const Value& operator[](size_t column) const { return row_.at(column); }
  const Value& operator[](std::string_view column_name) const;
  // Closes an open cursor (and commits its transaction if it owns one).
  void Close();

  // The result columns (prepares the statement if needed, in `transaction`
  // or a transaction of its own).
  const std::vector<Column>& Columns(Transaction* transaction = nullptr);
  int ColumnIndex(std::string_view name) const;

  const std::string& sql() const { return sql_; }

 private:
  Transaction& Use(Transaction* transaction);
  void Prepare(Transaction& transaction);
  void BuildInput(Transaction& transaction);
  void ReadRow();
  void Release();

  Connection& connection_;
  std::string sql_;
  PositionalSql positional_;
  std::vector<Value> params_;
  Firebird::IStatement* statement_ = nullptr;
  Firebird::IMessageMetadata* in_meta_ = nullptr;     // as the server describes it
  Firebird::IMessageMetadata* out_meta_ = nullptr;
  Firebird::IMessageMetadata* bound_meta_ = nullptr;  // as the values bound describe it
  Firebird::IResultSet* cursor_ = nullptr;
  Transaction* cursor_transaction_ = nullptr;
  std::unique_ptr<Transaction> own_transaction_;
  std::vector<unsigned char> in_buffer_;
  std::vector<unsigned char> out_buffer_;
  std::vector<Column> columns_;
  std::vector<Value> row_;
  unsigned statement_type_ = 0;
};

}  // namespace tav::fb
