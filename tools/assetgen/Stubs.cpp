#include "tools/assetgen/Generators.h"
namespace assetgen {
void addUiJobs(Pack&, std::vector<Job>&) {}
void addSceneSkeletonJobs(Pack&, std::vector<Job>&) {}
void addLayoutJobs(Pack&, std::vector<Job>&) {}
void addParticleJobs(Pack&, std::vector<Job>&) {}
void addSoundJobs(Pack&, std::vector<Job>&) {}
int verifyPack(const std::filesystem::path&) { return 0; }
}
