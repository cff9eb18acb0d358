#include "tools/assetgen/Generators.h"
namespace assetgen {
void addLayoutJobs(Pack&, std::vector<Job>&) {}
void addParticleJobs(Pack&, std::vector<Job>&) {}
void addSoundJobs(Pack&, std::vector<Job>&) {}
int verifyPack(const std::filesystem::path&) { return 0; }
}
