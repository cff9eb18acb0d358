// Generators.h — each part of the pack adds its jobs here; main() runs them all on the pool,
// then writes the contact sheet and the manifest from what was written.
#pragma once

#include "tools/assetgen/Jobs.h"
#include "tools/assetgen/Pack.h"

#include <string>
#include <vector>

namespace assetgen {

void addItemJobs(Pack& pack, std::vector<Job>& jobs);
void addPrincessJobs(Pack& pack, std::vector<Job>& jobs);
void addUiJobs(Pack& pack, std::vector<Job>& jobs);
void addWordJobs(Pack& pack, std::vector<Job>& jobs);  // both languages of every word picture
void addModelSkeletonJobs(Pack& pack, std::vector<Job>& jobs);
void addSceneSkeletonJobs(Pack& pack, std::vector<Job>& jobs);
void addLayoutJobs(Pack& pack, std::vector<Job>& jobs);
void addParticleJobs(Pack& pack, std::vector<Job>& jobs);
// The blend destination factor of the pack's emitter `plist`, which the layouts placing it repeat
// (their blend wins over the emitter's); 1 (additive) for any other file.
int particleBlendDestination(const std::string& plist);
void addSoundJobs(Pack& pack, std::vector<Job>& jobs);
void addDeploymentJobs(Pack& pack, std::vector<Job>& jobs);

void removeScratch(Pack& pack);  // the sound jobs' temporary files
void writeContactSheet(Pack& pack);
void writeManifest(Pack& pack);
// Removes the files a previous run listed in DIR/manifest.txt, so renamed assets do not linger.
void removePreviousPack(const std::filesystem::path& dir);

// `--verify DIR…`: the folders as one pack, the first holding a file wins; every required path
// present, every overriding picture as large as the one it replaces, every JSON, atlas and property list readable,
// every file a layout, skeleton atlas or particle file names present. Returns the problem count.
int verifyPack(const std::vector<std::filesystem::path>& dirs);

// `--render`: a skeleton's regions in one animation's pose at one time, as a PNG.
bool renderSkeleton(const std::filesystem::path& json, const std::string& animation, double time,
                    const std::filesystem::path& out);
// `--render-layout`: a version-2 layout of the pack in DIR, leaving out the named nodes.
bool renderLayout(const std::filesystem::path& packDir, const std::string& layout, const std::string& hidden,
                  const std::filesystem::path& out);

}  // namespace assetgen
