/*
 * Copies the cached demo database into the test's own temporary directory, then opens a connection
 * to that copy.
 */
#include "windows/demo_database.h"

#include "support/demo_cache.h"

namespace tav::test {

namespace fs = std::filesystem;

DemoDatabase::DemoDatabase() {
  fs::copy_file(DemoCache() / "SIS.FDB", path(), fs::copy_options::overwrite_existing);
  fb::ConnectionSettings s;
  s.database = path().string();
  s.user = "SYSDBA";
  connection_.Open(s);
}

}  // namespace tav::test
