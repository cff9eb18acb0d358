// HostProcess.h — runs the desktop host (or any program) as a child process, with no shell in
// between, for the tests that check what a real run leaves behind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test {

// build/bin/velorine: the host sits beside every test executable.
std::filesystem::path hostBinary();

// Starts `program` with `args` (argv[0] is added); standard output and error go to `outputFile`.
// Returns its process id, or -1 when it could not start.
int startProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& outputFile);

// Waits for a started process: its exit status, 128 + the signal when killed, or -1.
int waitForProcess(int pid);

// Runs `program` to its end: startProcess, then waitForProcess.
int runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& outputFile);

// The whole file, or empty when it cannot be read.
std::string readTextFile(const std::filesystem::path& path);

}  // namespace test
