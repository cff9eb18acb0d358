/*
 * Empty versions that add no sound jobs and report 0 for any pack.
 */
#include "tools/assetgen/Generators.h"
namespace assetgen {
void addSoundJobs(Pack&, std::vector<Job>&) {}
int verifyPack(const std::filesystem::path&) { return 0; }
}
