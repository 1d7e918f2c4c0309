/*
 * Keeps the SQL text and the named parameters, and rebuilds the statement from them at each Open
 * or Execute; the flags active_ and has_row_ drive Eof, Next and Field.
 */
#include "data/module/direct_query.h"

namespace tav {

void DirectQuery::SetSql(std::string sql) {
  Close();
  sql_ = std::move(sql);
  params_.clear();
  statement_.reset();
}

fb::Statement& DirectQuery::Prepared() {
  // Prepared anew each time: the connection may have been made again since.
  statement_ = std::make_unique<fb::Statement>(connection_(), sql_);
  for (const std::string& name : statement_->ParamNames()) {
    const auto it = params_.find(name);
    // Stored parameters that the text does not name are skipped, and a name in the text with no
    // stored value is left as the statement has it.
    if (it != params_.end()) statement_->SetParam(name, it->second);
  }
  return *statement_;
}

void DirectQuery::Open() {
  Close();
  fb::Statement& s = Prepared();
  s.Open();
  active_ = true;
  has_row_ = s.Fetch();
}

void DirectQuery::Next() {
  if (has_row_) has_row_ = statement_->Fetch();
}

const fb::Value& DirectQuery::Field(std::string_view name) const {
  static const fb::Value kNull;
  if (!has_row_) return kNull;
  return (*statement_)[name];
}

void DirectQuery::Close() {
  if (statement_ && active_) statement_->Close();
  active_ = false;
  has_row_ = false;
}

int64_t DirectQuery::Execute() {
  Close();
  return Prepared().Execute();
}

}  // namespace tav
