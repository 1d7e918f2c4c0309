/*
 * Prepares each budget test. The demo management database is built once per pair of schema scripts
 * and cached. It is then copied into a fresh program folder, where both the test's own connection
 * and an editor data module open it. The table helpers flatten generated tables into row texts and
 * shaded-row indexes for comparison.
 */
#include "budget_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <functional>

namespace tav::test {

namespace {

namespace fs = std::filesystem;

// Applying the demo takes a while and each test runs in a process of its
// own: it is applied once into the build folder, keyed by the scripts.
fs::path DemoKorvTemplate() {
  // The key is the full text of both scripts, so changing either one gives a new cached file name.
  const std::string key = ReadFile(fs::path(TAV_SCHEMA_DIR) / "management.sql") +
                          ReadFile(fs::path(TAV_SCHEMA_DIR) / "demo_management.sql");
  const fs::path path =
      fs::path(TAV_SCHEMA_CACHE_DIR) / ("korv-demo-" + std::to_string(std::hash<std::string>{}(key)) + ".fdb");
  std::error_code ec;
  // A cached file from an earlier run is reused as it is.
  if (fs::exists(path, ec)) return path;
  // The database is built under a name unique to this process and renamed to the cached name only
  // once the demo script has run, so the cached name never points at a half-built file.
  const fs::path partial = path.string() + "." + std::to_string(::getpid()) + ".part";
  CreateDatabase(partial, "management.sql");
  {
    fb::Connection c;
    c.Open(EmbeddedSettings(partial));
    for (const std::string& s : SplitSqlScript(ReadFile(fs::path(TAV_SCHEMA_DIR) / "demo_management.sql")))
      c.ExecuteImmediate(s);
  }
  fs::rename(partial, path);
  return path;
}

std::string CellText(const Cell& cell) {
  std::string out;
  for (const Block& b : cell.content.blocks) {
    // Blocks are separated by newlines. A block that is not a paragraph adds no text, but it can
    // still lead to a separator.
    if (!out.empty()) out += "\n";
    if (const Paragraph* p = b.as_paragraph()) out += p->PlainText();
  }
  return out;
}

}  // namespace

void BudgetDemo::SetUp() {
  p_.UseLocalKorv();
  fs::create_directories(p_.KorvDatabase().parent_path());
  // overwrite_existing lets every test start from the untouched demo, even when the folder already
  // holds a database.
  fs::copy_file(DemoKorvTemplate(), p_.KorvDatabase(), fs::copy_options::overwrite_existing);
  db_.Open(EmbeddedSettings(p_.KorvDatabase()));
  // The module connects under the name KORV_ORCAMENTO through the folder's settings, separately
  // from db_.
  dm_ = std::make_unique<TdmEditor>(ui_, ConnectionRequest{p_.where(), "KORV_ORCAMENTO", "", ""});
}

std::vector<const Table*> Tables(const Story& story) {
  std::vector<const Table*> out;
  for (const Block& b : story.blocks)
    if (const Table* t = b.as_table()) out.push_back(t);
  return out;
}

std::vector<std::string> RowTexts(const Table& t) {
  std::vector<std::string> out;
  for (const Row& r : t.rows) {
    std::string line;
    // The cells of a row with texts a, b and c become "a | b | c".
    for (size_t i = 0; i < r.cells.size(); ++i) line += (i ? " | " : "") + CellText(r.cells[i]);
    out.push_back(line);
  }
  return out;
}

std::vector<size_t> ShadedRows(const Table& t, Color c) {
  std::vector<size_t> out;
  for (size_t i = 0; i < t.rows.size(); ++i) {
    // A row with no cells is never counted as shaded.
    bool all = !t.rows[i].cells.empty();
    for (const Cell& cell : t.rows[i].cells) all = all && cell.background == c;
    if (all) out.push_back(i);
  }
  return out;
}

}  // namespace tav::test
