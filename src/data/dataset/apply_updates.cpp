// Dataset::ApplyUpdates: the change log written to the update table, row by
// row, located by the key fields only.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/dataset/dataset.h"
#include "data/dataset/sql_ident.h"
#include "data/fb/statement.h"

namespace tav::data {

using internal::Ident;

// One run of ApplyUpdates: opens the savepoint or transaction, writes each
// change, and settles the rows by what came of them.
class UpdateApplier {
 public:
  // Throws DatasetError when there is no connection, no table or no key field.
  explicit UpdateApplier(Dataset& ds);
  int Run(int max_errors);

 private:
  using Row = Dataset::Row;
  struct Failure {
    Row* row;
    std::string message;
    std::optional<fb::DbError> db_error;
  };

  std::vector<Row*> ChangesInOrder() const;
  bool Writable(const FieldDef& f) const;
  std::string Column(const FieldDef& f) const;
  // " WHERE" and the key of the row as the server holds it.
  void AppendWhere(const Row& r, std::string& sql, std::vector<Value>& params) const;
  // The statement that writes `r`; empty for an edit that changed no column
  // this table takes.
  std::string StatementFor(const Row& r, std::vector<Value>& params) const;
  // Runs one statement for `r`; the failure when the server refused it or
  // found no row. A lost connection is thrown.
  std::optional<Failure> Write(Row* r, const std::string& sql, const std::vector<Value>& params);
  // False when more rows were refused than `max_errors` allows.
  bool WriteAll(int max_errors);

  void Begin();
  // Whatever ends the apply early leaves nothing of it on the server.
  void Undo() noexcept;
  void RollBack();
  void Commit();

  // Written rows are no longer pending; under the caller's transaction they
  // are remembered until it ends.
  void SettleWritten();
  // Each refused row goes through OnReconcileError; "cancel" puts it back
  // as the server holds it.
  void Reconcile(Row*& current);

  Dataset& ds_;
  std::string table_;
  std::vector<size_t> keys_;
  fb::Transaction* outer_ = nullptr;
  std::unique_ptr<fb::Transaction> own_;
  fb::Transaction* tr_ = nullptr;
  std::map<std::string, std::unique_ptr<fb::Statement>> statements_;
  std::vector<Failure> failures_;
  std::vector<Row*> written_;
};

UpdateApplier::UpdateApplier(Dataset& ds) : ds_(ds) {
  if (!ds_.connection_) throw DatasetError("No connection to apply the changes on");
  table_ = ds_.UpdateTable();
  if (table_.empty()) throw DatasetError("No table to apply the changes to");
  for (size_t i = 0; i < ds_.fields_.size(); ++i) {
    if (ds_.fields_[i].key) keys_.push_back(i);
  }
  if (keys_.empty()) throw DatasetError("No key fields to locate the rows of " + table_ + " with");
}

std::vector<UpdateApplier::Row*> UpdateApplier::ChangesInOrder() const {
  std::vector<Row*> changes;
  for (auto& r : ds_.rows_) {
    if (r->status != UpdateStatus::kUnmodified) changes.push_back(r.get());
  }
  for (auto& r : ds_.deleted_) changes.push_back(r.get());
  std::sort(changes.begin(), changes.end(), [](const Row* a, const Row* b) { return a->change_seq < b->change_seq; });
  return changes;
}

bool UpdateApplier::Writable(const FieldDef& f) const {
  if (!f.in_update) return false;
  return f.origin_table.empty() || EqualsIgnoreCase(f.origin_table, table_);
}

std::string UpdateApplier::Column(const FieldDef& f) const {
  return Ident(f.origin_column.empty() ? f.name : f.origin_column);
}

void UpdateApplier::AppendWhere(const Row& r, std::string& sql, std::vector<Value>& params) const {
  const std::vector<Value>& before = r.status == UpdateStatus::kInserted ? r.values : r.original;
  sql += " WHERE ";
  for (size_t k = 0; k < keys_.size(); ++k) {
    const Value& v = before[keys_[k]];
    if (k) sql += " AND ";
    if (v.is_null()) {
      sql += Column(ds_.fields_[keys_[k]]) + " IS NULL";
    } else {
      sql += Column(ds_.fields_[keys_[k]]) + " = ?";
      params.push_back(v);
    }
  }
}

std::string UpdateApplier::StatementFor(const Row& r, std::vector<Value>& params) const {
  const std::vector<FieldDef>& fields = ds_.fields_;
  if (r.status == UpdateStatus::kInserted) {
    std::string cols, marks;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (!Writable(fields[i]) || r.values[i].is_null()) continue;
      if (!cols.empty()) {
        cols += ", ";
        marks += ", ";
      }
      cols += Column(fields[i]);
      marks += "?";
      params.push_back(r.values[i]);
    }
    return "INSERT INTO " + Ident(table_) + " (" + cols + ") VALUES (" + marks + ")";
  }
  if (r.status == UpdateStatus::kModified) {
    std::string sets;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (!Writable(fields[i]) || r.values[i] == r.original[i]) continue;
      if (!sets.empty()) sets += ", ";
      sets += Column(fields[i]) + " = ?";
      params.push_back(r.values[i]);
    }
    if (sets.empty()) return {};
    std::string sql = "UPDATE " + Ident(table_) + " SET " + sets;
    AppendWhere(r, sql, params);
    return sql;
  }
  std::string sql = "DELETE FROM " + Ident(table_);
  AppendWhere(r, sql, params);
  return sql;
}

std::optional<UpdateApplier::Failure> UpdateApplier::Write(Row* r, const std::string& sql,
                                                           const std::vector<Value>& params) {
  try {
    if (ds_.BeforeUpdateRecord) ds_.BeforeUpdateRecord(ds_, r->status);
    // One prepared statement per distinct text: rows that change the same
    // columns share it.
    auto& st = statements_[sql];
    if (!st) st = std::make_unique<fb::Statement>(*ds_.connection_, sql);
    for (size_t i = 0; i < params.size(); ++i) st->SetParamAt(i, params[i]);
    const int64_t affected = st->Execute(tr_);
    if (affected == 0 && r->status != UpdateStatus::kInserted)
      return Failure{r, "Record not found or changed by another user", std::nullopt};
  } catch (const fb::DbError& e) {
    // Nothing more can be written: what the transaction holds is lost
    // with the connection, and every change stays pending.
    if (e.IsConnectionLost()) throw;
    return Failure{r, e.what(), e};
  } catch (const std::exception& e) {
    return Failure{r, e.what(), std::nullopt};
  }
  return std::nullopt;
}

bool UpdateApplier::WriteAll(int max_errors) {
  for (Row* r : ChangesInOrder()) {
    std::vector<Value> params;
    const std::string sql = StatementFor(*r, params);
    if (sql.empty()) {
      written_.push_back(r);
      continue;
    }
    std::optional<Failure> failure = Write(r, sql, params);
    if (!failure) {
      written_.push_back(r);
      continue;
    }
    failures_.push_back(std::move(*failure));
    if (ds_.OnUpdateError) {
      const Failure& f = failures_.back();
      ds_.OnUpdateError(ds_, ReconcileError{r->status, f.message, f.db_error ? &*f.db_error : nullptr, r->values});
    }
    if (max_errors >= 0 && static_cast<int>(failures_.size()) > max_errors) return false;
  }
  return true;
}

void UpdateApplier::Begin() {
  outer_ = ds_.connection_->active_transaction();
  tr_ = outer_;
  if (outer_) {
    outer_->ExecuteImmediate("SAVEPOINT TAV_APPLY");
  } else {
    own_ = std::make_unique<fb::Transaction>(*ds_.connection_);
    tr_ = own_.get();
  }
}

void UpdateApplier::Undo() noexcept {
  statements_.clear();
  try {
    RollBack();
  } catch (const std::exception&) {
    // The connection is gone, and the transaction with it.
  }
}

void UpdateApplier::RollBack() {
  if (outer_) {
    outer_->ExecuteImmediate("ROLLBACK TO SAVEPOINT TAV_APPLY");
    outer_->ExecuteImmediate("RELEASE SAVEPOINT TAV_APPLY");
  } else {
    own_->Rollback();
  }
}

void UpdateApplier::Commit() {
  if (outer_) {
    outer_->ExecuteImmediate("RELEASE SAVEPOINT TAV_APPLY");
  } else {
    own_->Commit();  // throws: nothing written, everything pending
  }
}

void UpdateApplier::SettleWritten() {
  auto& deleted = ds_.deleted_;
  for (Row* r : written_) {
    if (outer_) {
      Dataset::AppliedChange a{r->id, r->status, r->original, nullptr, r->change_seq};
      if (r->status == UpdateStatus::kDeleted) {
        auto it = std::find_if(deleted.begin(), deleted.end(), [&](const auto& d) { return d.get() == r; });
        a.deleted = std::move(*it);
        deleted.erase(it);
      }
      ds_.awaiting_commit_.push_back(std::move(a));
    } else if (r->status == UpdateStatus::kDeleted) {
      deleted.erase(std::find_if(deleted.begin(), deleted.end(), [&](const auto& d) { return d.get() == r; }));
      continue;
    }
    if (r->status != UpdateStatus::kDeleted) {
      r->status = UpdateStatus::kUnmodified;
      r->original.clear();
    }
  }
  if (outer_ && !ds_.awaiting_commit_.empty() && ds_.listening_ != outer_) {
    ds_.StopListening();
    outer_->AddListener(&ds_);
    ds_.listening_ = outer_;
  }
}

void UpdateApplier::Reconcile(Row*& current) {
  auto& deleted = ds_.deleted_;
  for (Failure& f : failures_) {
    ReconcileError error{f.row->status, f.message, f.db_error ? &*f.db_error : nullptr, f.row->values};
    ReconcileAction action =
        f.row->status == UpdateStatus::kDeleted ? ReconcileAction::kCancel : ReconcileAction::kSkip;
    if (ds_.OnReconcileError) action = ds_.OnReconcileError(ds_, error);
    if (action != ReconcileAction::kCancel) continue;
    if (f.row->status == UpdateStatus::kDeleted) {
      auto it = std::find_if(deleted.begin(), deleted.end(), [&](const auto& d) { return d.get() == f.row; });
      std::unique_ptr<Row> row = std::move(*it);
      deleted.erase(it);
      ds_.RestoreDeleted(std::move(row));
    } else if (f.row->status == UpdateStatus::kModified) {
      f.row->values = f.row->original;
      f.row->original.clear();
      f.row->status = UpdateStatus::kUnmodified;
    } else {
      if (current == f.row) current = nullptr;
      ds_.TakeRow(f.row);
    }
  }
}

int UpdateApplier::Run(int max_errors) {
  Begin();
  bool complete = false;
  try {
    complete = WriteAll(max_errors);
  } catch (...) {
    Undo();
    throw;
  }
  statements_.clear();
  if (!complete) {
    RollBack();
    return static_cast<int>(failures_.size());
  }
  Commit();
  Row* current = ds_.CurrentRow();
  SettleWritten();
  Reconcile(current);
  ds_.RebuildView(current);
  if (ds_.refresh_after_apply_ && ds_.CurrentRow()) ds_.RefreshRecord();
  return static_cast<int>(failures_.size());
}

int Dataset::ApplyUpdates(int max_errors) {
  CheckActive();
  CheckBrowse();
  if (!UpdatesPending()) return 0;
  return UpdateApplier(*this).Run(max_errors);
}

}  // namespace tav::data
