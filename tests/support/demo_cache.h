// The demo of tools/demo (Vila Serena) as the current sources make it:
// built once per build tree and shared by every test program, which copies
// what it needs into a folder of its own.
#pragma once

#include <filesystem>

namespace tav::test {

// The folder holding SIS.FDB, ARQ2026/KORV2026.FDB and the INI files. A
// new one is made when the demo script, the schema or the data change.
const std::filesystem::path& DemoCache();

}  // namespace tav::test
