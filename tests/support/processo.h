// Starting the editor's programs from an end-to-end test.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tav::test {

// Runs `argv` (argv[0] a path) to its end with stdout and stderr in `log`,
// with its own runtime and data folders and no screen, even where a display
// is at hand. Returns the exit code, or -1 when it was killed after
// `limite` or did not exit normally.
int Executa(const std::vector<std::string>& argv, const std::filesystem::path& log,
            const std::filesystem::path& runtime, const std::filesystem::path& data,
            std::chrono::seconds limite);

}  // namespace tav::test
