/*
 * Exercises Dataset purely in memory. A fixture defines five columns with CreateDataSet, adds rows
 * through Append, field assignment and Post, and reads them back by walking the cursor. The cases
 * cover cursor movement with Eof and Bof, edit states and value conversion, events and required
 * fields, index order with FindKey, Locate options, filters, the change log, and CopyFrom. Field
 * writes are only accepted in an insert or edit state, so every write here is preceded by Append,
 * Insert or Edit.
 */
#include <gtest/gtest.h>

#include "data/dataset/dataset.h"

namespace tav::data {
namespace {

// A scratch dataset as the procurement loaders build them.
class MemoryDatasetTest : public ::testing::Test {
 protected:
  // Runs before each test, so ds_ starts active and empty with these columns. The third value on
  // the text fields is their size.
  void SetUp() override {
    ds_.CreateDataSet({
        {"NUMLIC", FieldType::kInteger},
        {"ITEM", FieldType::kInteger},
        {"CADPRO", FieldType::kString, 11},
        {"NOME", FieldType::kString, 255},
        {"QUAN1", FieldType::kFloat},
    });
  }

  // Append enters the insert state that the field assignments need, and Post stores the row and
  // returns the dataset to browsing.
  void Add(int numlic, int item, const char* cadpro, const char* nome, double quan) {
    ds_.Append();
    ds_.FieldByName("NUMLIC") = numlic;
    ds_.FieldByName("ITEM") = item;
    ds_.FieldByName("CADPRO") = cadpro;
    ds_.FieldByName("NOME") = nome;
    ds_.FieldByName("QUAN1") = quan;
    ds_.Post();
  }

  // The NOME of each row in the current order.
  std::vector<std::string> Walk() {
    std::vector<std::string> out;
    // Starting at First and stopping at Eof visits each visible row once, in the current index and
    // filter order. The cursor is left on the last row with Eof set.
    for (ds_.First(); !ds_.Eof(); ds_.Next()) out.push_back(ds_.FieldByName("NOME").AsString());
    return out;
  }

  Dataset ds_;
};

TEST_F(MemoryDatasetTest, WalksRowsWithEofAndBof) {
  // On an empty dataset, First sets both Eof and Bof, RecNo is 0, and reading a field gives null
  // instead of throwing.
  EXPECT_TRUE(ds_.IsEmpty());
  ds_.First();
  EXPECT_TRUE(ds_.Eof());
  EXPECT_TRUE(ds_.Bof());
  EXPECT_EQ(ds_.RecNo(), 0);
  EXPECT_TRUE(ds_.Get("NOME").is_null());

  Add(1, 1, "A", "first", 1);
  Add(1, 2, "B", "second", 2);
  Add(1, 3, "C", "third", 3);
  EXPECT_EQ(ds_.RecordCount(), 3);
  EXPECT_EQ(Walk(), (std::vector<std::string>{"first", "second", "third"}));
  // RecNo counts from 1, so 3 is the last of the three rows.
  EXPECT_EQ(ds_.RecNo(), 3);  // Next at the last row stays there
  ds_.Prior();
  EXPECT_EQ(ds_.FieldByName("NOME").AsString(), "second");
  ds_.First();
  // Prior on the first row sets Bof but leaves RecNo at 1.
  ds_.Prior();
  EXPECT_TRUE(ds_.Bof());
  EXPECT_EQ(ds_.RecNo(), 1);
  ds_.Last();
  EXPECT_TRUE(ds_.Eof());

  // Insert goes before the current row; Delete makes the next row current.
  ds_.MoveTo(2);
  ds_.Insert();
  ds_.FieldByName("NOME") = "inserted";
  ds_.Post();
  // The new row became the second one, pushing "second" and "third" down, and the cursor stays on
  // it after Post.
  EXPECT_EQ(ds_.RecNo(), 2);
  EXPECT_EQ(Walk(), (std::vector<std::string>{"first", "inserted", "second", "third"}));
  ds_.MoveTo(2);
  ds_.Delete();
  // Deleting row 2 ("inserted") makes "second" current. Deleting the last row below has no next
  // row to go to, so the new last row, "second", becomes current.
  EXPECT_EQ(ds_.FieldByName("NOME").AsString(), "second");
  ds_.Last();
  ds_.Delete();
  EXPECT_EQ(ds_.FieldByName("NOME").AsString(), "second");
  EXPECT_EQ(ds_.RecordCount(), 2);
}

TEST_F(MemoryDatasetTest, EditingPostCancelAndConversions) {
  Add(1, 1, "A", "one", 1.5);
  ds_.Edit();
  // Reads and writes inside the edit state: 1.5 + 2 gives 3.5 once posted.
  ds_.FieldByName("QUAN1") = ds_.FieldByName("QUAN1").AsFloat() + 2;
  ds_.FieldByName("ITEM") = "7";  // converted to the field's type
  EXPECT_EQ(ds_.State(), DatasetState::kEdit);
  ds_.Post();
  EXPECT_DOUBLE_EQ(ds_.FieldByName("QUAN1").AsFloat(), 3.5);
  // The text "7" was stored as the integer 7, so it compares equal to Value(7).
  EXPECT_EQ(ds_.Get("ITEM"), Value(7));
  ds_.Edit();
  ds_.FieldByName("NOME") = "changed";
  // Cancel drops the unposted change and restores "one".
  ds_.Cancel();
  EXPECT_EQ(ds_.FieldByName("NOME").AsString(), "one");
  // Writing in browse state, converting "abc" into an integer field, and naming an unknown field
  // each throw DatasetError.
  EXPECT_THROW(ds_.FieldByName("NOME") = "no edit state", DatasetError);
  ds_.Edit();
  EXPECT_THROW(ds_.FieldByName("ITEM") = "abc", DatasetError);
  EXPECT_THROW(ds_.FieldByName("MISSING"), DatasetError);
  // Moving posts a pending edit.
  ds_.FieldByName("NOME") = "moved";
  ds_.First();
  EXPECT_EQ(ds_.State(), DatasetState::kBrowse);
  EXPECT_EQ(ds_.FieldByName("NOME").AsString(), "moved");
}

TEST_F(MemoryDatasetTest, EventsAndRequiredFields) {
  // A dataset of its own, because the required fields and handlers are set before CreateDataSet.
  Dataset ds;
  ds.SetRequiredFields("TIPO");
  int counter = 0;
  std::vector<std::string> post_errors;
  // Worked example: on the first Append the count is 0 and counter becomes 1, so ID = -(0 + 1) =
  // -1. On the next Append, one row is posted and counter becomes 2, so ID = -(1 + 2) = -3.
  ds.OnNewRecord = [&](Dataset& d) { d.FieldByName("ID") = -(d.RecordCount() + ++counter); };
  ds.BeforePost = [&](Dataset& d) {
    // Only inserts get a CODIGO. With counter at 1 when the row is posted, it gets 101.
    if (d.State() == DatasetState::kInsert) d.FieldByName("CODIGO") = 100 + counter;
  };
  // The handler receives the text of the refused Post, and Post still throws afterwards.
  ds.OnPostError = [&](Dataset&, const std::exception& e) { post_errors.push_back(e.what()); };
  ds.CreateDataSet({{"ID", FieldType::kInteger}, {"CODIGO", FieldType::kInteger}, {"TIPO", FieldType::kString, 15}});
  ds.Append();
  EXPECT_EQ(ds.Get("ID"), Value(-1));
  // TIPO is required and still null, so Post fails and reports the field by name.
  EXPECT_THROW(ds.Post(), DatasetError);
  EXPECT_EQ(post_errors, std::vector<std::string>{"Field 'TIPO' must have a value"});
  EXPECT_EQ(ds.State(), DatasetState::kInsert);  // still editable after the error
  ds.FieldByName("TIPO") = "VEREADOR";
  ds.Post();
  EXPECT_EQ(ds.Get("CODIGO"), Value(101));
  ds.Append();
  EXPECT_EQ(ds.Get("ID"), Value(-3));  // the record count keeps new ids apart
  // Cancel on an appended row discards it, so only the posted row remains.
  ds.Cancel();
  EXPECT_EQ(ds.RecordCount(), 1);
}

TEST_F(MemoryDatasetTest, IndexOrdersStablyAndFindKeySearchesIt) {
  Add(2, 1, "P2", "b-first", 1);
  Add(1, 2, "P1", "a-item2", 1);
  Add(1, 1, "P1", "a-item1", 1);
  Add(2, 1, "P3", "b-second", 1);  // same key as b-first: stays after it
  Add(1, 1, "P9", "a-item1-again", 1);
  // Sorts by NUMLIC, then ITEM. Rows with equal keys keep the order they were added in, so a-item1
  // comes before a-item1-again and b-first before b-second.
  ds_.SetIndexFieldNames("NUMLIC;ITEM");
  EXPECT_EQ(Walk(), (std::vector<std::string>{"a-item1", "a-item1-again", "a-item2", "b-first", "b-second"}));

  // Values are given in index field order.
  EXPECT_TRUE(ds_.FindKey({1, 2}));
  EXPECT_EQ(ds_.FieldByName("NOME").AsString(), "a-item2");
  EXPECT_TRUE(ds_.FindKey({2}));  // leading fields only: the first such row
  EXPECT_EQ(ds_.FieldByName("NOME").AsString(), "b-first");
  // The text "1" is converted before it is compared with the integer NUMLIC.
  EXPECT_TRUE(ds_.FindKey({"1", 1}));
  EXPECT_EQ(ds_.FieldByName("NOME").AsString(), "a-item1");
  EXPECT_FALSE(ds_.FindKey({3}));
  EXPECT_EQ(ds_.FieldByName("NOME").AsString(), "a-item1");  // position kept

  // A posted row takes its place in the index; the cursor follows it.
  ds_.Append();
  ds_.FieldByName("NUMLIC") = 1;
  ds_.FieldByName("ITEM") = 1;
  ds_.FieldByName("NOME") = "late";
  ds_.Post();
  // The new (1,1) row goes after the two (1,1) rows already present, at position 3.
  EXPECT_EQ(ds_.RecNo(), 3);
  ds_.FindKey({2, 1});
  ds_.Edit();
  ds_.FieldByName("NUMLIC") = 0;
  ds_.Post();
  // Setting b-first's NUMLIC to 0 moves it to the front, and the cursor follows it to position 1.
  EXPECT_EQ(ds_.RecNo(), 1);
  // An edit outside the index fields leaves the row and the cursor in place,
  // also among rows of an equal key.
  ds_.FindKey({1, 1});
  // Next moves from the first (1,1) row to an equal-key neighbour, which is the harder case for
  // keeping the position.
  ds_.Next();
  const int at = ds_.RecNo();
  const std::vector<std::string> before = Walk();
  ds_.MoveTo(at);
  ds_.Edit();
  ds_.FieldByName("QUAN1") = 9.0;
  ds_.Post();
  EXPECT_EQ(ds_.RecNo(), at);
  EXPECT_EQ(Walk(), before);

  // Text keys sort letters first, accents and case after.
  ds_.SetIndexFieldNames("NOME");
  ds_.First();
  ds_.Edit();
  // Under NOME order the first row is "a-item1", and this renames it. The expected order then puts
  // the accented name between the a- and b- names.
  ds_.FieldByName("NOME") = "Ávila";
  ds_.Post();
  ds_.SetIndexFieldNames("NOME");
  EXPECT_EQ(Walk(), (std::vector<std::string>{"a-item1-again", "a-item2", "Ávila", "b-first", "b-second", "late"}));
  ds_.SetIndexFieldNames("");
  // An empty list removes the index, so FindKey has nothing to search and throws. An unknown field
  // in the list also throws.
  EXPECT_THROW(ds_.FindKey({1}), DatasetError);
  EXPECT_THROW(ds_.SetIndexFieldNames("NUMLIC;NOPE"), DatasetError);
}

TEST_F(MemoryDatasetTest, LocateMatchesFieldsInTheCurrentOrder) {
  Add(1, 1, "P1", "Álvaro Souza", 1);
  Add(1, 2, "P2", "BRUNO", 1);
  Add(2, 3, "P1", "bruno lima", 1);
  // Values line up with the listed fields in order. Only (2, P1) matches both, which is item 3.
  EXPECT_TRUE(ds_.Locate("NUMLIC;CADPRO", {2, "P1"}));
  EXPECT_EQ(ds_.Get("ITEM"), Value(3));
  EXPECT_FALSE(ds_.Locate("NUMLIC;CADPRO", {2, "P2"}));
  // case_insensitive matches "BRUNO" whole, and partial_key matches "bruno lima" by prefix.
  // Together they match an accented capitalised name from an unaccented lower-case prefix. The
  // default options below are exact and case-sensitive, so "BRUNO L" finds nothing.
  EXPECT_TRUE(ds_.Locate("NOME", {"bruno"}, {.case_insensitive = true, .partial_key = false}));
  EXPECT_EQ(ds_.Get("ITEM"), Value(2));
  EXPECT_TRUE(ds_.Locate("NOME", {"bruno l"}, {.case_insensitive = false, .partial_key = true}));
  EXPECT_EQ(ds_.Get("ITEM"), Value(3));
  EXPECT_TRUE(ds_.Locate("NOME", {"álvaro"}, {.case_insensitive = true, .partial_key = true}));
  EXPECT_EQ(ds_.Get("ITEM"), Value(1));
  EXPECT_FALSE(ds_.Locate("NOME", {"BRUNO L"}, {}));
  // Null looks for null.
  Add(3, 4, "", "", 0);
  ds_.Edit();
  // Clear makes CADPRO null, so the null search below has a row to find.
  ds_.FieldByName("CADPRO").Clear();
  ds_.Post();
  EXPECT_TRUE(ds_.Locate("CADPRO", {Value()}));
  EXPECT_EQ(ds_.Get("ITEM"), Value(4));
  // Two fields with one value throws.
  EXPECT_THROW(ds_.Locate("NUMLIC;ITEM", {1}), DatasetError);
}

TEST_F(MemoryDatasetTest, FilterLimitsRowsCountsAndSearches) {
  Add(1, 1, "P1", "one", 1);
  Add(1, 2, "P2", "two", 0);
  Add(2, 3, "P1", "three", 5);
  // SetFilter only stores and checks the text. Counts and walks change only once SetFiltered(true)
  // is called.
  ds_.SetFilter("(CADPRO = 'P1') AND (QUAN1 > 0)");
  EXPECT_EQ(ds_.RecordCount(), 3);  // not yet switched on
  ds_.SetFiltered(true);
  EXPECT_EQ(ds_.RecordCount(), 2);
  EXPECT_EQ(Walk(), (std::vector<std::string>{"one", "three"}));
  // Item 2 has QUAN1 0, so it is hidden and Locate skips it.
  EXPECT_FALSE(ds_.Locate("ITEM", {2}));  // hidden rows are not found
  // A row edited out of the filter leaves the view.
  ds_.First();
  ds_.Edit();
  ds_.FieldByName("QUAN1") = 0;
  ds_.Post();
  EXPECT_EQ(ds_.RecordCount(), 1);
  // The edited row left the view, and "three", the only visible row left, is current.
  EXPECT_EQ(ds_.FieldByName("NOME").AsString(), "three");
  // A new row that does not pass is kept but not shown.
  ds_.Append();
  ds_.FieldByName("CADPRO") = "P2";
  // The new row has CADPRO P2 and a null QUAN1, so it fails both conditions.
  ds_.Post();
  EXPECT_EQ(ds_.RecordCount(), 1);
  ds_.SetFiltered(false);
  EXPECT_EQ(ds_.RecordCount(), 4);
  EXPECT_THROW(ds_.SetFilter("(CADPRO = 'P1'"), DatasetError);
  EXPECT_THROW(ds_.SetFilter("NOPE = 1"), DatasetError);
  // Both a text that does not parse and one naming an unknown field throw before the stored text
  // is replaced.
  EXPECT_EQ(ds_.FilterText(), "(CADPRO = 'P1') AND (QUAN1 > 0)");  // the bad texts changed nothing
  ds_.SetFilter("");
  ds_.SetFiltered(true);
  // An empty filter text lets every row through, even when filtering is on.
  EXPECT_EQ(ds_.RecordCount(), 4);
}

TEST_F(MemoryDatasetTest, ChangeLogTracksInsertsEditsAndDeletes) {
  Add(1, 1, "P1", "one", 1);
  Add(1, 2, "P2", "two", 2);
  // Merging treats the current rows as the server state, so the count starts at 0.
  ds_.MergeChangeLog();
  EXPECT_EQ(ds_.ChangeCount(), 0);
  ds_.First();
  ds_.Edit();
  ds_.FieldByName("NOME") = "uno";
  ds_.Post();
  EXPECT_EQ(ds_.RecordStatus(), UpdateStatus::kModified);
  EXPECT_EQ(ds_.OldValue("NOME").text(), "one");
  ds_.Edit();
  ds_.FieldByName("NOME") = "one";  // back to the server value
  ds_.Post();
  // The status is worked out against the old value, not by counting edits: restoring "one" makes
  // the row unmodified again.
  EXPECT_EQ(ds_.RecordStatus(), UpdateStatus::kUnmodified);
  ds_.Delete();
  Add(1, 3, "P3", "three", 3);
  ds_.Delete();  // inserted and deleted: nothing to write
  // Worked count: the deletion of "one" is one change, and the row inserted and then deleted adds
  // none, giving 1.
  EXPECT_EQ(ds_.ChangeCount(), 1);
  ds_.CancelUpdates();
  EXPECT_EQ(ds_.ChangeCount(), 0);
  // Undoing the deletion brings "one" back in front of "two".
  EXPECT_EQ(Walk(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(MemoryDatasetTest, CopyFromTakesRowsAsShown) {
  Add(1, 2, "P1", "b", 1);
  Add(1, 1, "P2", "a", 1);
  Add(2, 1, "P3", "hidden", 1);
  ds_.SetIndexFieldNames("ITEM");
  ds_.SetFilter("NUMLIC = 1");
  ds_.SetFiltered(true);
  Dataset copy;
  copy.CopyFrom(ds_);
  // The copy takes only the visible rows, in index order. The NUMLIC 2 row is left out, "a" (ITEM
  // 1) comes first, and no changes are pending on the copy.
  EXPECT_EQ(copy.RecordCount(), 2);
  copy.First();
  EXPECT_EQ(copy.Get("NOME").text(), "a");
  EXPECT_EQ(copy.ChangeCount(), 0);
}

}  // namespace
}  // namespace tav::data
