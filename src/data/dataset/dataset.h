// The in-memory dataset: rows read from a query (or built in memory), a
// current row, editing, an index, a filter, and a change log written back
// to one table with rows located by their key fields.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <initializer_list>
#include <utility>

#include "common/ci_string.h"
#include "data/dataset/filter.h"
#include "data/fb/connection.h"
#include "data/fb/db_error.h"
#include "data/fb/value.h"

namespace tav::data {

using fb::Value;

enum class FieldType { kInteger, kLargeInt, kFloat, kString, kMemo, kBlob, kDate, kTime, kTimestamp, kBoolean };

struct FieldDef {
  FieldDef() = default;
  FieldDef(std::string field_name, FieldType field_type, int field_size = 20, bool is_key = false,
           bool is_required = false)
      : name(std::move(field_name)), type(field_type), size(field_size), key(is_key), required(is_required) {}

  std::string name;
  FieldType type = FieldType::kString;
  // Characters of a string field; informational, values are not cut.
  int size = 20;
  // Locates the row when changes are applied.
  bool key = false;
  // Post refuses a null here ("Field 'X' must have a value").
  bool required = false;
  // The table column the value comes from; empty for fields made in memory
  // (they are written under their own name). A field from another table
  // (a join) is not written.
  std::string origin_table;
  std::string origin_column;
  // False for values the query computes: never written back.
  bool in_update = true;
};

enum class DatasetState { kInactive, kBrowse, kEdit, kInsert };
enum class UpdateStatus { kUnmodified, kModified, kInserted, kDeleted };

// What to do with a row whose change the server refused.
enum class ReconcileAction {
  kSkip,    // keep the change pending, with the values as edited
  kCancel,  // undo the change: the row as the server has it
};

struct ReconcileError {
  UpdateStatus kind;
  std::string message;  // the server's text, or the dataset's own
  const fb::DbError* db_error;  // null when the dataset found the fault itself
  std::vector<Value> values;    // the row as edited (as it was, for a deletion)
};

struct LocateOptions {
  bool case_insensitive = false;
  bool partial_key = false;  // a text matches when it starts with the value
};

// Misuse of a dataset or a value that does not fit a field. Its text is
// what the error boxes show ("Field 'X' must have a value").
class DatasetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Dataset;

// A field of the current row (the edit buffer while editing).
class Field {
 public:
  Field(Dataset& dataset, size_t index) : dataset_(&dataset), index_(index) {}
  const FieldDef& def() const;
  const Value& value() const;
  bool IsNull() const { return value().is_null(); }
  // Null reads as 0 / empty text.
  int64_t AsInteger() const;
  double AsFloat() const;
  std::string AsString() const { return value().AsString(); }
  // Only in edit or insert state; the value is converted to the field's type
  // (a DatasetError when it cannot be).
  void Set(Value v);
  void Clear() { Set(Value()); }
  Field& operator=(Value v) {
    Set(std::move(v));
    return *this;
  }

 private:
  Dataset* dataset_;
  size_t index_;
};

class Dataset : private fb::TransactionListener {
 public:
  Dataset();
  ~Dataset();
  Dataset(const Dataset&) = delete;
  Dataset& operator=(const Dataset&) = delete;

  // --- Set-up -------------------------------------------------------------
  void SetConnection(fb::Connection* connection) { connection_ = connection; }
  fb::Connection* connection() const { return connection_; }
  void SetCommandText(std::string sql) { command_text_ = std::move(sql); }
  const std::string& CommandText() const { return command_text_; }
  // Parameter values by name (case ignored), kept until cleared; a name the
  // query does not have is ignored, a parameter not set is null.
  void SetParam(std::string_view name, Value value) { params_[std::string(name)] = std::move(value); }
  void ClearParams() { params_.clear(); }
  using Params = std::initializer_list<std::pair<std::string_view, Value>>;
  // Closes the dataset and gives it `sql` with exactly `params`: parameters
  // set before are dropped. The dataset stays closed.
  void SetQuery(std::string sql, Params params = {});
  // Field lists such as "COD_EMP_RTF;NUMERO_RTF"; applied at each open and
  // at once to an open dataset (replacing the flags it had).
  void SetKeyFields(std::string_view fields);
  void SetRequiredFields(std::string_view fields);
  // The table changes go to; empty: the table of the key fields' origin.
  void SetUpdateTable(std::string table) { update_table_ = std::move(table); }
  std::string UpdateTable() const;
  // Re-read the current row after a successful apply (server defaults,
  // triggers).
  void SetRefreshAfterApply(bool on) { refresh_after_apply_ = on; }

  // --- Opening -------------------------------------------------------------
  // Runs the command text with the parameters on the connection (in its
  // transaction when one is active) and loads every row; the fields come
  // from the query. A query that returns no rows gives an empty dataset
  // with its fields. BeforeOpen runs first. Throws fb::DbError; the dataset
  // is then closed.
  void Open();
  // SetQuery(sql, params), then Open(): the same dataset on another query.
  // Throws fb::DbError as Open does.
  void Reopen(std::string sql, Params params = {});
  // An empty dataset in memory with these fields (no server).
  void CreateDataSet(std::vector<FieldDef> fields);
  // The fields and the rows of `source` as it shows them (filter and order),
  // as rows without changes.
  void CopyFrom(const Dataset& source);
  // Drops rows, changes, position; keeps set-up, index names and filter.
  void Close();
  bool Active() const { return state_ != DatasetState::kInactive; }

  // --- Fields --------------------------------------------------------------
  const std::vector<FieldDef>& Fields() const { return fields_; }
  int FieldIndex(std::string_view name) const;
  Field FieldByName(std::string_view name);  // throws DatasetError when missing
  const Value& Get(std::string_view name) const;
  // Previous server value of the current row (its value when unchanged).
  const Value& OldValue(std::string_view name) const;

  // --- Navigation (over the rows the filter lets through, in index order) --
  void First();
  void Last();
  void Next();   // at the last row: Eof() becomes true and the row stays
  void Prior();  // at the first row: Bof() becomes true
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  // 1-based; 0 when there is no row.
  int RecNo() const;
  // Moves to the row `rec_no` (1-based); false when out of range.
  bool MoveTo(int rec_no);
  int RecordCount() const { return static_cast<int>(view_.size()); }
  bool IsEmpty() const { return view_.empty(); }

  // --- Editing -------------------------------------------------------------
  // Moving, applying, or setting an index or filter posts a pending edit.
  DatasetState State() const { return state_; }
  void Append();  // a new row after the last (OnNewRecord runs)
  void Insert();  // a new row before the current one (OnNewRecord runs)
  void Edit();
  // BeforePost, then the required fields; the row takes its place in the
  // index. On error OnPostError runs and the error propagates, the dataset
  // staying in edit or insert state.
  void Post();
  void Cancel();
  // Deletes the current row; the next row becomes current.
  void Delete();

  std::function<void(Dataset&)> OnNewRecord;
  std::function<void(Dataset&)> BeforePost;
  std::function<void(Dataset&)> AfterOpen;
  // Before each read from the server (Open), with the dataset already
  // closed; it may set the connection up. If it throws, the dataset stays
  // closed and the exception propagates. Datasets made in memory
  // (CreateDataSet, CopyFrom) do not call it.
  std::function<void(Dataset&)> BeforeOpen;
  std::function<void(Dataset&, const std::exception&)> OnPostError;
  // Per row the server refused, after the apply has ended. Default when
  // unset: a refused deletion is undone (kCancel), any other change stays
  // pending (kSkip). Not called for an apply that was given up (see
  // ApplyUpdates).
  std::function<ReconcileAction(Dataset&, const ReconcileError&)> OnReconcileError;
  // Per row refused while the changes are applied, as soon as it is refused:
  // for every such row, the one that makes an apply give up included, and
  // before anything is rolled back. It runs inside the apply's transaction
  // and must not write through this dataset's connection. If it throws, the
  // apply ends as on a lost connection (nothing written, every change
  // pending) and the exception propagates.
  std::function<void(Dataset&, const ReconcileError&)> OnUpdateError;
  // Before each row is written (kind of change); may throw to fail the row.
  std::function<void(Dataset&, UpdateStatus)> BeforeUpdateRecord;

  // --- Index and search ----------------------------------------------------
  // "NUMLIC;ITEM": ascending, equal keys keep load order; empty: load order.
  void SetIndexFieldNames(std::string_view fields);
  const std::string& IndexFieldNames() const { return index_text_; }
  // The first row whose leading index fields equal `values` becomes current.
  bool FindKey(const std::vector<Value>& values);
  // The first row (in the current order) whose `fields` ("A;B") equal
  // `values` becomes current.
  bool Locate(std::string_view fields, const std::vector<Value>& values, LocateOptions options = {});

  // --- Filter --------------------------------------------------------------
  // Throws DatasetError for a text that does not parse or names a missing
  // field; an empty text lets every row through.
  void SetFilter(std::string_view text);
  const std::string& FilterText() const { return filter_text_; }
  // Switching the filter on or off moves to the first row.
  void SetFiltered(bool on);
  bool Filtered() const { return filtered_; }

  // --- Changes -------------------------------------------------------------
  int ChangeCount() const;
  bool UpdatesPending() const { return ChangeCount() > 0; }
  UpdateStatus RecordStatus() const;
  // Forgets the changes: rows as the server has them.
  void CancelUpdates();
  // Takes the current values as the server's (nothing is written).
  void MergeChangeLog();

  // Writes the pending changes to the update table, in the order they were
  // made: INSERT of the non-null fields, UPDATE of the changed fields and
  // DELETE, rows located by the key fields' previous values. A statement
  // that fails, or an UPDATE/DELETE that finds no row, is an error of that
  // row; applying goes on with the next row.
  //   max_errors < 0: no limit. Otherwise more than max_errors errors give
  //   the apply up: nothing is written and every change stays pending.
  // All rows go in one transaction: the connection's when active (under a
  // savepoint; the changes then count as applied only once it commits, and
  // come back as pending if it rolls back), else one of the apply's own,
  // committed at the end. Rows written are then no longer pending; each
  // refused row goes through OnUpdateError as it is refused and, unless the
  // apply was given up, through OnReconcileError at the end.
  // Returns the number of refused rows. Throws fb::DbError when the
  // connection fails (nothing half-written stays; every change stays
  // pending), DatasetError when there is no table or no key field.
  int ApplyUpdates(int max_errors);

  // Re-reads the current row from the update table by its key. False when
  // the row is gone or has pending changes (they are kept). Throws
  // fb::DbError.
  bool RefreshRecord();

 private:
  struct Row {
    uint64_t id = 0;
    int64_t order = 0;  // load order
    std::vector<Value> values;
    UpdateStatus status = UpdateStatus::kUnmodified;
    std::vector<Value> original;  // server values of a modified or deleted row
    uint64_t change_seq = 0;
  };
  struct AppliedChange {
    uint64_t row_id;
    UpdateStatus status;
    std::vector<Value> original;
    std::unique_ptr<Row> deleted;
    uint64_t change_seq;
  };
  friend class Field;
  friend class UpdateApplier;  // ApplyUpdates, in apply_updates.cpp

  void TransactionEnded(fb::Transaction& transaction, bool committed) override;
  void StopListening();

  void CheckActive() const;
  void CheckBrowse();  // posts a pending edit
  size_t IndexOf(std::string_view name) const;
  std::vector<size_t> FieldList(std::string_view fields) const;
  Value Coerce(size_t field, Value v) const;
  const std::vector<Value>& CurrentValues() const;
  Row* CurrentRow() const;
  bool Visible(const Row& row) const;
  bool Less(const Row* a, const Row* b) const;
  void RebuildView(const Row* keep_current);
  // Where the view order puts `row`: before every row it does not follow.
  bool Before(const Row* a, const Row* b) const;
  // Inserts `row` into the view when visible; returns its place, or npos.
  size_t PlaceInView(Row* row);
  // The row's place in the view (npos when absent); the cursor's row is
  // checked first, as the edited row is almost always that one.
  size_t ViewIndexOf(const Row* row) const;
  void RemoveFromView(const Row* row);
  void ApplyFieldFlags();
  // Takes `fields` (rows already in place), binds index and filter, and
  // stands on the first row; closes again when that fails.
  void Activate(std::vector<FieldDef> fields);
  void BindFilter();
  void BindIndex();
  void NewRecord(bool append);
  void RestoreDeleted(std::unique_ptr<Row> row);
  std::unique_ptr<Row> TakeRow(Row* row);
  int64_t NextOrderAfterLast();

  fb::Connection* connection_ = nullptr;
  std::string command_text_;
  CaseInsensitiveMap<Value> params_;
  std::vector<std::string> key_names_;
  std::vector<std::string> required_names_;
  std::string update_table_;
  bool refresh_after_apply_ = false;

  DatasetState state_ = DatasetState::kInactive;
  std::vector<FieldDef> fields_;
  std::vector<std::unique_ptr<Row>> rows_;     // live rows, load order
  std::vector<std::unique_ptr<Row>> deleted_;  // server rows deleted here
  std::vector<Row*> view_;
  size_t cursor_ = 0;
  bool bof_ = true;
  bool eof_ = true;
  uint64_t next_id_ = 1;
  uint64_t next_change_ = 1;

  // Edit buffer.
  std::vector<Value> buffer_;
  Row* editing_ = nullptr;
  bool insert_append_ = false;
  Row* insert_before_ = nullptr;

  std::string index_text_;
  std::vector<size_t> index_fields_;
  std::string filter_text_;
  std::optional<Filter> filter_;
  bool filtered_ = false;

  std::vector<Value> null_row_;
  fb::Transaction* listening_ = nullptr;
  std::vector<AppliedChange> awaiting_commit_;
};

}  // namespace tav::data
