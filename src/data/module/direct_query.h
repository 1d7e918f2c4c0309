// A query vehicle with no client copy: the caller sets its SQL text and
// parameters, opens it, reads rows and closes it (qrAux, qrAtualiza, sqlAux).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/ci_string.h"
#include "data/fb/connection.h"
#include "data/fb/statement.h"
#include "data/fb/value.h"

namespace tav {

class DirectQuery {
 public:
  // `connection` is asked for at each open or execute: it connects on first
  // use.
  explicit DirectQuery(std::function<fb::Connection&()> connection) : connection_(std::move(connection)) {}
  DirectQuery(const DirectQuery&) = delete;
  DirectQuery& operator=(const DirectQuery&) = delete;

  // Replaces the text; closes an open cursor and forgets the parameters.
  void SetSql(std::string sql);
  const std::string& Sql() const { return sql_; }
  // Kept until the text changes; a name the text does not have is ignored.
  void SetParam(std::string_view name, fb::Value value) { params_[std::string(name)] = std::move(value); }

  // Runs the text and moves to its first row (Eof() when none). Throws
  // fb::DbError.
  void Open();
  bool Active() const { return active_; }
  bool Eof() const { return !has_row_; }
  void Next();
  // A column of the current row by name (case ignored); null past the end.
  const fb::Value& Field(std::string_view name) const;
  void Close();

  // Runs a statement that returns no rows; the number of rows it changed.
  int64_t Execute();

 private:
  fb::Statement& Prepared();

  std::function<fb::Connection&()> connection_;
  std::string sql_;
  CaseInsensitiveMap<fb::Value> params_;
  std::unique_ptr<fb::Statement> statement_;
  bool active_ = false;
  bool has_row_ = false;
};

}  // namespace tav
