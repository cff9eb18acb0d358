// main.cpp — `assetgen OUTDIR` generates the asset pack; `assetgen --verify DIR…` checks one, made
// of folders searched in the order given as the host searches them.
#include "tools/assetgen/Generators.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

// Generates the asset pack into one folder, or runs one of three side modes, each of which returns
// before the pack is touched. Generation clears the previous pack, lets every add function queue
// its jobs against a shared Pack, and runs them on several threads. The contact sheet and manifest
// follow the jobs. The exit code is 0 for success, 1 for problems or failures and 2 for wrong
// usage.
int main(int argc, char** argv) {
    using namespace assetgen;
    if (argc >= 3 && std::strcmp(argv[1], "--verify") == 0) {
        int problems = verifyPack(std::vector<std::filesystem::path>(argv + 2, argv + argc));
        std::printf("assetgen: %d problem%s\n", problems, problems == 1 ? "" : "s");
        return problems == 0 ? 0 : 1;
    }
    if (argc == 6 && std::strcmp(argv[1], "--render") == 0)
        return renderSkeleton(argv[2], argv[3], std::atof(argv[4]), argv[5]) ? 0 : 1;
    // The picture path is argv[4], but renderLayout takes it last, after the optional hidden
    // names.
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--render-layout") == 0)
        return renderLayout(argv[2], argv[3], argc == 6 ? argv[5] : "", argv[4]) ? 0 : 1;
    // Refusing a leading dash keeps a bare `--verify` from becoming the output folder.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: assetgen OUTDIR | assetgen --verify DIR... | assetgen --render SKELETON.json ANIMATION TIME OUT.png\n"
                             "       assetgen --render-layout DIR LAYOUT OUT.png [HIDDEN,NAMES]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    removePreviousPack(argv[1]);
    Pack pack(argv[1]);
    std::vector<Job> jobs;
    addItemJobs(pack, jobs);
    addPrincessJobs(pack, jobs);
    addUiJobs(pack, jobs);
    addWordJobs(pack, jobs);
    addModelSkeletonJobs(pack, jobs);
    addSceneSkeletonJobs(pack, jobs);
    addLayoutJobs(pack, jobs);
    addParticleJobs(pack, jobs);
    addSoundJobs(pack, jobs);
    addDeploymentJobs(pack, jobs);
    // hardware_concurrency may return 0 when the count is unknown, so at least two threads are
    // asked for.
    runJobs(std::move(jobs), std::max(2u, std::thread::hardware_concurrency()));
    removeScratch(pack);
    writeContactSheet(pack);
    writeManifest(pack);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu files in %.1f s\n", pack.written().size(), seconds);
    return pack.failed() ? 1 : 0;
}
