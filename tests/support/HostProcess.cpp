// HostProcess.cpp — posix_spawn with the output redirected to a file.
#include "tests/support/HostProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

// Starts a child with this process's environment and collects its exit status. The pid from
// startProcess has to go to waitForProcess, which reaps the child; runProcess chains the two.
// Output goes to a file, not a pipe, so a talkative child cannot block on a full pipe while the
// parent waits.
extern char** environ;

namespace test {

std::filesystem::path hostBinary() {
    // The link holds the test's own path, so the working directory does not matter.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "velorine";
}

int startProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& outputFile) {
    std::vector<std::string> words = {program.string()};
#ifdef VELORINE_CHILD_EMULATOR
    // Under an emulator a child of the emulated processor cannot start by itself: it goes through
    // the same emulator, as ctest started this test.
    words.insert(words.begin(), VELORINE_CHILD_EMULATOR);
#endif
    words.insert(words.end(), args.begin(), args.end());
    // These pointers reach into `words`, which must not change before the spawn.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string output = outputFile.string();
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open: descriptor 2 copies 1, and both share one file offset.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

int waitForProcess(int pid) {
    int status = 0;
    // waitpid would take 0 or -1 as a wait for other children.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    // Exit code 3 gives 3; SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& outputFile) {
    int pid = startProcess(program, args, outputFile);
    return pid > 0 ? waitForProcess(pid) : -1;
}

std::string readTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace test
