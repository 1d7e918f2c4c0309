// The management demo database of 2026 (schema/management.sql with
// schema/demo_management.sql) in a scratch program folder, an editor data
// module on it, and readers for the tables the budget generators insert.
//
// Demo figures the tests rely on: revenue 34.750.000,00 (intra-budget
// 1.100.000,00, deductions -3.500.000,00), expenses 34.750.000,00 (fiscal
// 21.450.000,00, social security 13.300.000,00); process 1 has two purchase
// requests paid by allocations 15 and 16, process 2 has none.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/fb/connection.h"
#include "data/module/dm_editor.h"
#include "doc/document.h"
#include "module_fixture.h"
#include "support/recording_ui.h"

namespace tav::test {

class BudgetDemo : public ::testing::Test {
 protected:
  void SetUp() override;

  // Runs a statement on the test's own connection (before the module
  // connects when it changes tables).
  void Run(const std::string& sql) { db_.ExecuteImmediate(sql); }
  TdmEditor& dm() { return *dm_; }

  ProgramFolder p_;
  RecordingUi ui_;
  fb::Connection db_;
  std::unique_ptr<TdmEditor> dm_;
};

// The tables of a story, in order.
std::vector<const Table*> Tables(const Story& story);
// Each row's cell texts joined by " | ".
std::vector<std::string> RowTexts(const Table& t);
// The rows whose every cell has background `c`.
std::vector<size_t> ShadedRows(const Table& t, Color c);

}  // namespace tav::test
