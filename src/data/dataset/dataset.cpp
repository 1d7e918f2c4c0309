/*
 * Keeps a query result or a caller-built table in memory, with a cursor, an edit buffer and a
 * change log. rows_ owns every live row in ascending order, view_ points at the visible rows
 * sorted by the index fields, and cursor_ indexes view_. Edit, Insert and Append fill buffer_;
 * Post turns it into a row marked modified or inserted, while deleted rows move to deleted_ until
 * MergeChangeLog or CancelUpdates. Navigation and most setters first post any pending edit through
 * CheckBrowse. TransactionEnded puts applied changes back into the log when the caller rolls back.
 */
#include "data/dataset/dataset.h"

#include <algorithm>
#include <cmath>

#include "data/dataset/compare.h"
#include "data/fb/statement.h"
#include "data/dataset/sql_ident.h"

namespace tav::data {

using internal::Ident;

namespace {

// Gap between the orders of neighbouring rows, so Post can place a new row between two others by
// halving the gap. That allows about ten inserts before the same row before every row has to be
// renumbered.
constexpr int64_t kOrderStep = 1024;

// Splits a semicolon-separated list and trims each name, dropping empty entries: "a; ;b;" gives
// {"a", "b"}, and an empty list gives nothing. Because the loop runs while start <= size, the text
// after the last semicolon is still read.
std::vector<std::string> SplitFields(std::string_view list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    std::string name = Trim(list.substr(start, end - start));
    if (!name.empty()) out.push_back(std::move(name));
    start = end + 1;
  }
  return out;
}

// Column kinds the dataset has no own type for are held as strings. The return after the switch
// covers values outside the enumeration.
FieldType TypeOf(fb::Column::Type t) {
  switch (t) {
    case fb::Column::Type::kInteger: return FieldType::kInteger;
    case fb::Column::Type::kLargeInt: return FieldType::kLargeInt;
    case fb::Column::Type::kFloat: return FieldType::kFloat;
    case fb::Column::Type::kText: return FieldType::kString;
    case fb::Column::Type::kMemo: return FieldType::kMemo;
    case fb::Column::Type::kBlob: return FieldType::kBlob;
    case fb::Column::Type::kDate: return FieldType::kDate;
    case fb::Column::Type::kTime: return FieldType::kTime;
    case fb::Column::Type::kTimestamp: return FieldType::kTimestamp;
    case fb::Column::Type::kBoolean: return FieldType::kBoolean;
    case fb::Column::Type::kOther: return FieldType::kString;
  }
  return FieldType::kString;
}

}  // namespace

// ---------------------------------------------------------------- Field ----

const FieldDef& Field::def() const { return dataset_->fields_.at(index_); }

// During edit or insert this reads the edit buffer, so unposted changes are visible through
// fields.
const Value& Field::value() const { return dataset_->CurrentValues().at(index_); }

// A null field reads as 0 rather than failing; a value that cannot convert is reported as
// DatasetError.
int64_t Field::AsInteger() const {
  const Value& v = value();
  if (v.is_null()) return 0;
  try {
    return v.AsInt64();
  } catch (const std::invalid_argument& e) {
    throw DatasetError(e.what());
  }
}

double Field::AsFloat() const {
  const Value& v = value();
  if (v.is_null()) return 0;
  try {
    return v.AsDouble();
  } catch (const std::invalid_argument& e) {
    throw DatasetError(e.what());
  }
}

// The value is converted to the field's type before it is stored. A failed conversion throws and
// leaves the buffer unchanged.
void Field::Set(Value v) {
  Dataset& d = *dataset_;
  if (d.state_ != DatasetState::kEdit && d.state_ != DatasetState::kInsert)
    throw DatasetError("Dataset not in edit or insert mode");
  d.buffer_.at(index_) = d.Coerce(index_, std::move(v));
}

// -------------------------------------------------------------- Dataset ----

Dataset::Dataset() = default;

// Detaches from any transaction it is listening to before the object goes away.
Dataset::~Dataset() { StopListening(); }

// Flags are cleared first because ApplyFieldFlags only ever sets them. The names are kept, so
// Activate applies them again to the fields of a later Open.
void Dataset::SetKeyFields(std::string_view fields) {
  key_names_ = SplitFields(fields);
  for (FieldDef& f : fields_) f.key = false;
  ApplyFieldFlags();
}

void Dataset::SetRequiredFields(std::string_view fields) {
  required_names_ = SplitFields(fields);
  for (FieldDef& f : fields_) f.required = false;
  ApplyFieldFlags();
}

// Names are matched case-insensitively; a listed name that matches no field is ignored.
void Dataset::ApplyFieldFlags() {
  for (FieldDef& f : fields_) {
    for (const std::string& k : key_names_) f.key = f.key || EqualsIgnoreCase(k, f.name);
    for (const std::string& r : required_names_) f.required = f.required || EqualsIgnoreCase(r, f.name);
  }
}

// Chooses the update table in this order: the explicit update table, then the origin table of the
// first key field, then that of any field, and finally an empty string.
std::string Dataset::UpdateTable() const {
  if (!update_table_.empty()) return update_table_;
  for (const FieldDef& f : fields_) {
    if (f.key && !f.origin_table.empty()) return f.origin_table;
  }
  for (const FieldDef& f : fields_) {
    if (!f.origin_table.empty()) return f.origin_table;
  }
  return {};
}

void Dataset::CheckActive() const {
  if (!Active()) throw DatasetError("Cannot perform this operation on a closed dataset");
}

// Posting here means that navigating or changing the index or filter can throw the errors of Post.
void Dataset::CheckBrowse() {
  if (state_ == DatasetState::kEdit || state_ == DatasetState::kInsert) Post();
}

size_t Dataset::IndexOf(std::string_view name) const {
  const int i = FieldIndex(name);
  if (i < 0) throw DatasetError("Field '" + std::string(name) + "' not found");
  return static_cast<size_t>(i);
}

// The name is trimmed and the first case-insensitive match wins. Returns -1 when there is none.
int Dataset::FieldIndex(std::string_view name) const {
  const std::string_view n = TrimView(name);
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (EqualsIgnoreCase(fields_[i].name, n)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<size_t> Dataset::FieldList(std::string_view fields) const {
  std::vector<size_t> out;
  for (const std::string& n : SplitFields(fields)) out.push_back(IndexOf(n));
  return out;
}

Field Dataset::FieldByName(std::string_view name) { return Field(*this, IndexOf(name)); }

const Value& Dataset::Get(std::string_view name) const { return CurrentValues().at(IndexOf(name)); }

// A modified row yields its saved server values and an inserted row yields nulls. During edit this
// returns the row's stored values, not the buffer.
const Value& Dataset::OldValue(std::string_view name) const {
  const size_t i = IndexOf(name);
  const Row* r = CurrentRow();
  if (!r) return null_row_.at(i);
  if (r->status == UpdateStatus::kModified) return r->original.at(i);
  if (r->status == UpdateStatus::kInserted) return null_row_.at(i);
  return r->values.at(i);
}

// Converts a value to the field's type; nulls pass through unchanged. For date and time fields,
// text is parsed by ParseDate. A time field keeps only the time part, so a timestamp loses its
// date. A date or timestamp field rejects a bare time value. Conversion failures become
// DatasetError.
Value Dataset::Coerce(size_t field, Value v) const {
  if (v.is_null()) return v;
  const FieldDef& f = fields_.at(field);
  try {
    switch (f.type) {
      case FieldType::kInteger:
      case FieldType::kLargeInt:
      case FieldType::kBoolean:
        return Value(v.AsInt64());
      case FieldType::kFloat:
        return Value(v.AsDouble());
      case FieldType::kString:
      case FieldType::kMemo:
        return v.kind() == Value::Kind::kText ? v : Value(v.AsString());
      case FieldType::kBlob:
        return v.kind() == Value::Kind::kBytes ? v : Value(fb::Bytes{v.AsString()});
      case FieldType::kDate:
      case FieldType::kTime:
      case FieldType::kTimestamp: {
        fb::Timestamp ts;
        bool has_date = true;
        if (v.kind() == Value::Kind::kDate) {
          ts.date = v.date();
        } else if (v.kind() == Value::Kind::kTimestamp) {
          ts = v.timestamp();
        } else if (v.kind() == Value::Kind::kTime) {
          ts.time = v.time();
          has_date = false;
        } else if (v.kind() != Value::Kind::kText || !fb::ParseDate(v.text(), &ts.date, &ts.time, nullptr)) {
          throw DatasetError("'" + v.AsString() + "' is not a valid date and time");
        }
        if (f.type == FieldType::kTime) return Value(ts.time);
        if (!has_date) throw DatasetError("'" + v.AsString() + "' is not a valid date");
        return f.type == FieldType::kDate ? Value(ts.date) : Value(ts);
      }
    }
  } catch (const std::invalid_argument& e) {
    throw DatasetError(e.what());
  }
  // Reached only for a field type the switch does not list.
  return v;
}

const std::vector<Value>& Dataset::CurrentValues() const {
  if (state_ == DatasetState::kEdit || state_ == DatasetState::kInsert) return buffer_;
  const Row* r = CurrentRow();
  return r ? r->values : null_row_;
}

// Returns null when the view is empty or the cursor lies past its end.
Dataset::Row* Dataset::CurrentRow() const { return cursor_ < view_.size() ? view_[cursor_] : nullptr; }

// ---------------------------------------------------------------- Open ----

void Dataset::SetQuery(std::string sql, Params params) {
  // Changing the query closes the dataset, so Open must follow before the data can be used.
  Close();
  command_text_ = std::move(sql);
  params_.clear();
  for (const auto& [name, value] : params) SetParam(name, value);
}

void Dataset::Reopen(std::string sql, Params params) {
  SetQuery(std::move(sql), params);
  Open();
}

// Closes first, so a failure below leaves the dataset closed. Parameters the statement does not
// name are skipped. Rows are collected locally and only installed once fetching has finished.
void Dataset::Open() {
  Close();
  if (BeforeOpen) BeforeOpen(*this);
  if (!connection_) throw DatasetError("No connection to open the dataset on");
  fb::Statement statement(*connection_, command_text_);
  for (const auto& [name, value] : params_) {
    if (statement.HasParam(name)) statement.SetParam(name, value);
  }
  statement.Open();
  std::vector<FieldDef> fields;
  for (const fb::Column& c : statement.Columns()) {
    FieldDef f;
    f.name = c.name;
    // Two columns of one name: the second becomes NAME_1, and so on.
    for (int n = 1; std::any_of(fields.begin(), fields.end(), [&](const FieldDef& o) { return EqualsIgnoreCase(o.name, f.name); }); ++n)
      f.name = c.name + "_" + std::to_string(n);
    f.type = TypeOf(c.type);
    f.size = c.size;
    f.origin_table = c.relation;
    f.origin_column = c.field;
    // Only a column with both a source table and a source column takes part in updates and
    // refreshes.
    f.in_update = !c.relation.empty() && !c.field.empty();
    fields.push_back(std::move(f));
  }
  std::vector<std::unique_ptr<Row>> rows;
  int64_t order = 0;
  while (statement.Fetch()) {
    auto row = std::make_unique<Row>();
    row->id = next_id_++;
    // Orders run 1024, 2048, 3072 and so on, leaving room for later inserts between rows.
    row->order = order += kOrderStep;
    row->values = statement.row();
    rows.push_back(std::move(row));
  }
  rows_ = std::move(rows);
  Activate(std::move(fields));
  if (AfterOpen) AfterOpen(*this);
}

void Dataset::CreateDataSet(std::vector<FieldDef> fields) {
  Close();
  Activate(std::move(fields));
}

// The dataset is put in browse state before binding. If a bound name is unknown, the dataset is
// closed again and the error is rethrown.
void Dataset::Activate(std::vector<FieldDef> fields) {
  fields_ = std::move(fields);
  null_row_.assign(fields_.size(), Value());
  ApplyFieldFlags();
  state_ = DatasetState::kBrowse;
  try {
    BindIndex();
    BindFilter();
  } catch (...) {
    Close();
    throw;
  }
  RebuildView(nullptr);
  First();
}

// Copies only the source's visible rows, in view order, as unmodified rows with fresh ids. The
// values are copied before CreateDataSet closes this dataset, so copying a dataset onto itself
// still works.
void Dataset::CopyFrom(const Dataset& source) {
  source.CheckActive();
  std::vector<std::vector<Value>> rows;
  for (const Row* r : source.view_) rows.push_back(r->values);
  CreateDataSet(source.fields_);
  int64_t order = 0;
  for (auto& values : rows) {
    auto row = std::make_unique<Row>();
    row->id = next_id_++;
    row->order = order += kOrderStep;
    row->values = std::move(values);
    rows_.push_back(std::move(row));
  }
  RebuildView(nullptr);
  First();
}

// The index text, filter and key and required names survive Close and apply again on the next
// open.
void Dataset::Close() {
  StopListening();
  awaiting_commit_.clear();
  state_ = DatasetState::kInactive;
  rows_.clear();
  deleted_.clear();
  view_.clear();
  buffer_.clear();
  editing_ = insert_before_ = nullptr;
  cursor_ = 0;
  bof_ = eof_ = true;
}

// ---------------------------------------------------- Index and filter ----

void Dataset::BindIndex() {
  // The list is cleared first, so an unknown field name thrown by FieldList leaves no index.
  index_fields_.clear();
  if (!Active()) return;
  index_fields_ = FieldList(index_text_);
}

void Dataset::BindFilter() {
  if (!Active() || !filter_) return;
  Status s = filter_->Bind([this](const std::string& name) { return FieldIndex(name); });
  if (!s.ok()) throw DatasetError(s.message());
}

// On a bad name the previous index text is restored and bound again before rethrowing. The cursor
// stays on the same row.
void Dataset::SetIndexFieldNames(std::string_view fields) {
  if (Active()) CheckBrowse();
  const std::string old = index_text_;
  index_text_ = std::string(fields);
  try {
    BindIndex();
  } catch (...) {
    index_text_ = old;
    BindIndex();
    throw;
  }
  if (Active()) RebuildView(CurrentRow());
}

// The new filter is parsed and bound before anything is assigned, so an error keeps the old
// filter. Blank text removes the filter. While the dataset is closed, binding waits until
// Activate.
void Dataset::SetFilter(std::string_view text) {
  if (Active()) CheckBrowse();
  std::optional<Filter> parsed;
  if (!TrimView(text).empty()) {
    Result<Filter> f = Filter::Parse(text);
    if (!f.ok()) throw DatasetError(f.message());
    parsed = std::move(f.value());
    if (Active()) {
      Status s = parsed->Bind([this](const std::string& name) { return FieldIndex(name); });
      if (!s.ok()) throw DatasetError(s.message());
    }
  }
  filter_text_ = std::string(text);
  filter_ = std::move(parsed);
  if (Active() && filtered_) {
    RebuildView(nullptr);
    First();
  }
}

void Dataset::SetFiltered(bool on) {
  if (Active()) CheckBrowse();
  filtered_ = on;
  if (Active()) {
    RebuildView(nullptr);
    First();
  }
}

bool Dataset::Visible(const Row& row) const { return !filtered_ || !filter_ || filter_->Matches(row.values); }

// Rows that are equal on every index field fall back to their storage order, so the sort is
// deterministic and agrees with Before.
bool Dataset::Less(const Row* a, const Row* b) const {
  for (size_t f : index_fields_) {
    const int c = CompareValues(a->values[f], b->values[f]);
    if (c != 0) return c < 0;
  }
  return a->order < b->order;
}

// The cursor follows keep_current if that row is still visible. Otherwise the cursor is clamped to
// the last row. bof_ and eof_ change only when the view ends up empty.
void Dataset::RebuildView(const Row* keep_current) {
  view_.clear();
  view_.reserve(rows_.size());
  for (const auto& r : rows_) {
    if (Visible(*r)) view_.push_back(r.get());
  }
  if (!index_fields_.empty()) {
    std::sort(view_.begin(), view_.end(), [this](const Row* a, const Row* b) { return Less(a, b); });
  }
  if (keep_current) {
    auto it = std::find(view_.begin(), view_.end(), keep_current);
    if (it != view_.end()) {
      cursor_ = static_cast<size_t>(it - view_.begin());
      return;
    }
  }
  if (cursor_ >= view_.size()) cursor_ = view_.empty() ? 0 : view_.size() - 1;
  if (view_.empty()) bof_ = eof_ = true;
}

// Without an index the view follows rows_, which is kept in ascending order, so order alone
// decides.
bool Dataset::Before(const Row* a, const Row* b) const {
  return index_fields_.empty() ? a->order < b->order : Less(a, b);
}

// Returns npos for a row the filter hides. The binary search needs view_ to be sorted by Before.
size_t Dataset::PlaceInView(Row* row) {
  if (!Visible(*row)) return std::string::npos;
  auto it = std::lower_bound(view_.begin(), view_.end(), row,
                             [this](const Row* a, const Row* b) { return Before(a, b); });
  const auto at = view_.insert(it, row);  // may move the view: begin() after it
  return static_cast<size_t>(at - view_.begin());
}

// Checks the cursor position first, since the row asked for is usually the current one.
size_t Dataset::ViewIndexOf(const Row* row) const {
  if (cursor_ < view_.size() && view_[cursor_] == row) return cursor_;
  auto it = std::find(view_.begin(), view_.end(), row);
  return it == view_.end() ? std::string::npos : static_cast<size_t>(it - view_.begin());
}

void Dataset::RemoveFromView(const Row* row) {
  const size_t at = ViewIndexOf(row);
  if (at != std::string::npos) view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(at));
}

// ----------------------------------------------------------- Navigation ----

void Dataset::First() {
  CheckActive();
  CheckBrowse();
  cursor_ = 0;
  bof_ = true;
  eof_ = view_.empty();
}

void Dataset::Last() {
  CheckActive();
  CheckBrowse();
  cursor_ = view_.empty() ? 0 : view_.size() - 1;
  eof_ = true;
  bof_ = view_.empty();
}

void Dataset::Next() {
  CheckActive();
  CheckBrowse();
  if (view_.empty() || cursor_ + 1 >= view_.size()) {
    eof_ = true;
    return;
  }
  ++cursor_;
  bof_ = eof_ = false;
}

void Dataset::Prior() {
  CheckActive();
  CheckBrowse();
  if (view_.empty() || cursor_ == 0) {
    bof_ = true;
    return;
  }
  --cursor_;
  bof_ = eof_ = false;
}

// One-based; 0 stands for an empty view.
int Dataset::RecNo() const { return view_.empty() ? 0 : static_cast<int>(cursor_) + 1; }

bool Dataset::MoveTo(int rec_no) {
  CheckActive();
  CheckBrowse();
  if (rec_no < 1 || rec_no > RecordCount()) return false;
  cursor_ = static_cast<size_t>(rec_no - 1);
  bof_ = eof_ = false;
  return true;
}

// Accepts fewer values than index fields to search on a leading part of the key. The values are
// converted to the field types, and the binary search lands on the first row whose leading fields
// equal them under CompareValues. It relies on view_ being sorted by the index.
bool Dataset::FindKey(const std::vector<Value>& values) {
  CheckActive();
  CheckBrowse();
  if (index_fields_.empty()) throw DatasetError("FindKey needs an index (IndexFieldNames is empty)");
  if (values.size() > index_fields_.size()) throw DatasetError("FindKey: more values than index fields");
  std::vector<Value> key;
  for (size_t i = 0; i < values.size(); ++i) key.push_back(Coerce(index_fields_[i], values[i]));
  auto cmp = [&](const Row* r) {
    for (size_t i = 0; i < key.size(); ++i) {
      const int c = CompareValues(r->values[index_fields_[i]], key[i]);
      if (c != 0) return c;
    }
    return 0;
  };
  auto it = std::partition_point(view_.begin(), view_.end(), [&](const Row* r) { return cmp(r) < 0; });
  if (it == view_.end() || cmp(*it) != 0) return false;
  cursor_ = static_cast<size_t>(it - view_.begin());
  bof_ = eof_ = false;
  return true;
}

// Scans the view from the top and stops at the first row where every listed field matches. Only
// text against text uses the partial and case options; without case folding, partial_key is a
// plain byte prefix. Other pairs must compare equal.
bool Dataset::Locate(std::string_view fields, const std::vector<Value>& values, LocateOptions options) {
  CheckActive();
  CheckBrowse();
  const std::vector<size_t> list = FieldList(fields);
  if (list.size() != values.size()) throw DatasetError("Locate: the number of values differs from the fields");
  std::vector<Value> wanted;
  for (size_t i = 0; i < list.size(); ++i) wanted.push_back(Coerce(list[i], values[i]));
  for (size_t pos = 0; pos < view_.size(); ++pos) {
    const Row* r = view_[pos];
    bool match = true;
    for (size_t i = 0; i < list.size() && match; ++i) {
      const Value& have = r->values[list[i]];
      const Value& want = wanted[i];
      if (have.kind() == Value::Kind::kText && want.kind() == Value::Kind::kText) {
        if (options.partial_key) {
          match = options.case_insensitive ? StartsWithFolded(have.text(), want.text())
                                           : have.text().starts_with(want.text());
        } else {
          match = options.case_insensitive ? EqualsFolded(have.text(), want.text()) : have.text() == want.text();
        }
      } else {
        match = CompareValues(have, want) == 0;
      }
    }
    if (match) {
      cursor_ = pos;
      bof_ = eof_ = false;
      return true;
    }
  }
  return false;
}

// -------------------------------------------------------------- Editing ----

int64_t Dataset::NextOrderAfterLast() { return rows_.empty() ? kOrderStep : rows_.back()->order + kOrderStep; }

// insert_before_ is the current row, or null on an empty view, in which case Post appends. If
// OnNewRecord throws, the insert is cancelled so the dataset is not left in insert mode.
void Dataset::NewRecord(bool append) {
  CheckActive();
  CheckBrowse();
  insert_append_ = append;
  insert_before_ = append ? nullptr : CurrentRow();
  editing_ = nullptr;
  buffer_.assign(fields_.size(), Value());
  state_ = DatasetState::kInsert;
  if (OnNewRecord) {
    try {
      OnNewRecord(*this);
    } catch (...) {
      Cancel();
      throw;
    }
  }
}

void Dataset::Append() { NewRecord(true); }

void Dataset::Insert() { NewRecord(false); }

// Does nothing while an edit or insert is already pending. buffer_ is a copy, so the row itself is
// untouched until Post.
void Dataset::Edit() {
  CheckActive();
  if (state_ == DatasetState::kEdit || state_ == DatasetState::kInsert) return;
  Row* r = CurrentRow();
  if (!r) {
    // Editing an empty dataset starts a new row, as the suite expects.
    Append();
    return;
  }
  editing_ = r;
  buffer_ = r->values;
  state_ = DatasetState::kEdit;
}

void Dataset::Cancel() {
  if (state_ != DatasetState::kEdit && state_ != DatasetState::kInsert) return;
  state_ = DatasetState::kBrowse;
  buffer_.clear();
  editing_ = insert_before_ = nullptr;
}

// BeforePost and the required-field check run before anything changes. If either fails,
// OnPostError is told, and the dataset stays in edit or insert mode for the caller to correct or
// cancel.
void Dataset::Post() {
  if (state_ != DatasetState::kEdit && state_ != DatasetState::kInsert) return;
  try {
    if (BeforePost) BeforePost(*this);
    for (size_t i = 0; i < fields_.size(); ++i) {
      if (fields_[i].required && buffer_[i].is_null())
        throw DatasetError("Field '" + fields_[i].name + "' must have a value");
    }
  } catch (const std::exception& e) {
    if (OnPostError) OnPostError(*this, e);
    throw;
  }
  Row* row = nullptr;
  size_t placed = std::string::npos;  // the row's place in the view
  if (state_ == DatasetState::kInsert) {
    auto fresh = std::make_unique<Row>();
    fresh->id = next_id_++;
    fresh->status = UpdateStatus::kInserted;
    fresh->change_seq = next_change_++;
    fresh->values = std::move(buffer_);
    row = fresh.get();
    if (insert_append_ || !insert_before_) {
      fresh->order = NextOrderAfterLast();
      rows_.push_back(std::move(fresh));
    } else {
      auto at = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.get() == insert_before_; });
      const int64_t hi = insert_before_->order;
      // Before the first row, lo is set two steps below, giving a midpoint one step below it.
      // Example: neighbours at 2048 and 3072 put the new row at 2560.
      const int64_t lo = at == rows_.begin() ? hi - 2 * kOrderStep : (*(at - 1))->order;
      // Once no whole number lies between the neighbours, every row is renumbered in 1024 steps.
      // The new row then sits half a step before insert_before_.
      if (hi - lo < 2) {
        int64_t order = 0;
        for (auto& r : rows_) r->order = order += kOrderStep;
        at = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.get() == insert_before_; });
        fresh->order = insert_before_->order - kOrderStep / 2;
      } else {
        fresh->order = lo + (hi - lo) / 2;
      }
      rows_.insert(at, std::move(fresh));
    }
    placed = PlaceInView(row);
  } else {
    row = editing_;
    placed = ViewIndexOf(row);
    // A buffer identical to the row changes neither its status nor its place.
    if (!(buffer_ == row->values)) {
      // Only the first edit of a server row saves the original. Later edits keep it, and an
      // inserted row stays inserted.
      if (row->status == UpdateStatus::kUnmodified) {
        row->original = row->values;
        row->status = UpdateStatus::kModified;
        row->change_seq = next_change_++;
      }
      row->values = std::move(buffer_);
      // Back to the server's values: nothing left to write.
      if (row->status == UpdateStatus::kModified && row->values == row->original) {
        row->status = UpdateStatus::kUnmodified;
        row->original.clear();
      }
      // The row stays where it is while it is visible and in order with its
      // neighbours (among equal keys too): moving it costs a pass over the
      // view, and an edit outside the key should not reorder rows.
      const size_t n = view_.size();
      // Example: with keys 10, 20, 30, editing the middle row to 25 keeps it in place, while
      // editing it to 35 moves it after 30.
      const bool stays = placed != std::string::npos && Visible(*row) &&
                         (placed == 0 || !Before(row, view_[placed - 1])) &&
                         (placed + 1 == n || !Before(view_[placed + 1], row));
      if (!stays) {
        if (placed != std::string::npos) view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(placed));
        placed = PlaceInView(row);
      }
    }
  }
  buffer_.clear();
  editing_ = insert_before_ = nullptr;
  state_ = DatasetState::kBrowse;
  // The cursor follows the posted row. If the filter hides that row, the cursor is only clamped
  // into the view.
  if (placed != std::string::npos) {
    cursor_ = placed;
  } else if (cursor_ >= view_.size()) {
    cursor_ = view_.empty() ? 0 : view_.size() - 1;
  }
  bof_ = eof_ = view_.empty();
}

// The row must be in rows_. Ownership passes to the caller.
std::unique_ptr<Dataset::Row> Dataset::TakeRow(Row* row) {
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.get() == row; });
  std::unique_ptr<Row> owned = std::move(*it);
  rows_.erase(it);
  return owned;
}

// Deleting during insert just discards the new row; a pending edit is discarded, not posted.
void Dataset::Delete() {
  CheckActive();
  if (state_ == DatasetState::kInsert) {
    Cancel();
    return;
  }
  Cancel();
  Row* row = CurrentRow();
  if (!row) throw DatasetError("Cannot perform this operation on an empty dataset");
  RemoveFromView(row);
  std::unique_ptr<Row> owned = TakeRow(row);
  // A row that was inserted and never written is dropped outright. Any other row keeps its server
  // values in original for writing the delete.
  if (owned->status != UpdateStatus::kInserted) {
    if (owned->status == UpdateStatus::kUnmodified) owned->original = owned->values;
    owned->status = UpdateStatus::kDeleted;
    owned->change_seq = next_change_++;
    deleted_.push_back(std::move(owned));
  }
  if (cursor_ >= view_.size()) cursor_ = view_.empty() ? 0 : view_.size() - 1;
  bof_ = false;
  eof_ = view_.empty();
  if (view_.empty()) bof_ = true;
}

// -------------------------------------------------------------- Changes ----

int Dataset::ChangeCount() const {
  // Counts deleted rows plus every live row that is not unmodified.
  int n = static_cast<int>(deleted_.size());
  for (const auto& r : rows_) n += r->status != UpdateStatus::kUnmodified;
  return n;
}

UpdateStatus Dataset::RecordStatus() const {
  const Row* r = CurrentRow();
  return r ? r->status : UpdateStatus::kUnmodified;
}

// The row gets back its server values, even if it had been edited before the delete. It is
// reinserted by order to keep rows_ sorted.
void Dataset::RestoreDeleted(std::unique_ptr<Row> row) {
  row->values = row->original;
  row->original.clear();
  row->status = UpdateStatus::kUnmodified;
  auto at = std::lower_bound(rows_.begin(), rows_.end(), row->order,
                             [](const std::unique_ptr<Row>& r, int64_t order) { return r->order < order; });
  rows_.insert(at, std::move(row));
}

// Drops inserted rows, reverts modified ones and brings deleted rows back, then moves the cursor
// to the first row.
void Dataset::CancelUpdates() {
  CheckActive();
  Cancel();
  for (auto it = rows_.begin(); it != rows_.end();) {
    Row& r = **it;
    if (r.status == UpdateStatus::kInserted) {
      it = rows_.erase(it);
      continue;
    }
    if (r.status == UpdateStatus::kModified) r.values = r.original;
    r.status = UpdateStatus::kUnmodified;
    r.original.clear();
    ++it;
  }
  std::vector<std::unique_ptr<Row>> deleted;
  deleted.swap(deleted_);
  for (auto& d : deleted) RestoreDeleted(std::move(d));
  RebuildView(nullptr);
  First();
}

// Takes the current values as the new baseline and frees the deleted rows.
void Dataset::MergeChangeLog() {
  CheckActive();
  CheckBrowse();
  for (auto& r : rows_) {
    r->status = UpdateStatus::kUnmodified;
    r->original.clear();
  }
  deleted_.clear();
}

void Dataset::StopListening() {
  if (listening_) listening_->RemoveListener(this);
  listening_ = nullptr;
}

// awaiting_commit_ is emptied in every case; only a rollback on an open dataset puts its entries
// back into the change log.
void Dataset::TransactionEnded(fb::Transaction&, bool committed) {
  listening_ = nullptr;
  std::vector<AppliedChange> applied;
  applied.swap(awaiting_commit_);
  if (committed || !Active()) return;
  // The caller rolled back: what was written is pending again.
  auto live = [&](uint64_t id) -> Row* {
    for (auto& r : rows_) {
      if (r->id == id) return r.get();
    }
    return nullptr;
  };
  auto gone = [&](uint64_t id) {
    return std::find_if(deleted_.begin(), deleted_.end(), [&](const auto& d) { return d->id == id; });
  };
  Row* current = CurrentRow();
  // Latest apply first, so a row applied twice ends with its first previous
  // values.
  for (auto it_applied = applied.rbegin(); it_applied != applied.rend(); ++it_applied) {
    AppliedChange& a = *it_applied;
    if (a.status == UpdateStatus::kDeleted) {
      deleted_.push_back(std::move(a.deleted));
      continue;
    }
    if (Row* r = live(a.row_id)) {
      if (a.status == UpdateStatus::kInserted) {
        r->status = UpdateStatus::kInserted;
        r->original.clear();
      } else {
        r->original = a.original;
        r->status = r->values == r->original ? UpdateStatus::kUnmodified : UpdateStatus::kModified;
      }
      // A row that is pending again takes the sequence number of the applied change, restoring its
      // place in the change order.
      if (r->change_seq == 0 || r->status != UpdateStatus::kUnmodified) r->change_seq = a.change_seq;
    } else if (auto it = gone(a.row_id); it != deleted_.end()) {
      if (a.status == UpdateStatus::kInserted) {
        deleted_.erase(it);  // inserted and deleted: nothing to write
      } else {
        (*it)->original = a.original;
      }
    }
  }
  RebuildView(current);
}

// Returns false when there is no current row, no connection, pending changes, no update table, no
// selectable column, no key field, or no matching server row.
bool Dataset::RefreshRecord() {
  CheckActive();
  CheckBrowse();
  Row* r = CurrentRow();
  // A row with pending changes keeps them.
  if (!r || !connection_ || r->status != UpdateStatus::kUnmodified) return false;
  const std::string table = UpdateTable();
  std::vector<size_t> cols;
  std::string sql = "SELECT ";
  for (size_t i = 0; i < fields_.size(); ++i) {
    const FieldDef& f = fields_[i];
    // Takes only fields that are in updates and come from the update table or name no origin
    // table.
    if (!f.in_update || !(f.origin_table.empty() || EqualsIgnoreCase(f.origin_table, table))) continue;
    if (!cols.empty()) sql += ", ";
    sql += Ident(f.origin_column.empty() ? f.name : f.origin_column);
    cols.push_back(i);
  }
  if (cols.empty() || table.empty()) return false;
  sql += " FROM " + Ident(table) + " WHERE ";
  std::vector<Value> params;
  bool first = true;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (!fields_[i].key) continue;
    if (!first) sql += " AND ";
    first = false;
    sql += Ident(fields_[i].origin_column.empty() ? fields_[i].name : fields_[i].origin_column) + " = ?";
    // The key values of the current row are bound as positional parameters in the order of the key
    // fields.
    params.push_back(r->values[i]);
  }
  if (first) return false;
  fb::Statement st(*connection_, sql);
  for (size_t i = 0; i < params.size(); ++i) st.SetParamAt(i, params[i]);
  st.Open();
  if (!st.Fetch()) return false;
  for (size_t c = 0; c < cols.size(); ++c) {
    r->values[cols[c]] = Coerce(cols[c], st.row()[c]);
  }
  st.Close();
  // Refreshed values can change sorting or filtering, so the view is rebuilt with the cursor kept
  // on this row while it stays visible.
  RebuildView(r);
  return true;
}

}  // namespace tav::data
