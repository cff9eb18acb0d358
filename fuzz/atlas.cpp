// atlas.cpp — fuzzes the atlas reader with arbitrary text: it must give an atlas or an error,
// never crash, and every region it accepts must place and map without faults.
#include "skeletal/Atlas.h"
#include "skeletal/Attachment.h"

#include "engine/platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    std::string error;
    auto atlas = skeletal::Atlas::createFromText(std::string(reinterpret_cast<const char*>(data), size),
                                                 "dir", false, error);
    if (!atlas) return 0;
    for (const skeletal::AtlasRegion& region : atlas->getRegions()) {
        skeletal::RegionAttachment attachment(region.name);
        attachment.width = 10;
        attachment.height = 10;
        attachment.setRegion(&region);
        attachment.updateOffset();
        volatile float sink = attachment.getOffset()[0] + attachment.getUVs()[7];
        (void)sink;
        if (atlas->findRegion(region.name, region.index) == nullptr) __builtin_trap();
    }
    return 0;
}
