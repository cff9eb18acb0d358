// ParticleFiles.h — emitter property lists for the particle tests: a plain emitter (100 particles,
// 10 s lives, so 10 a second, white squares of 10 points that neither move nor change) with the
// keys a case changes.
#pragma once

#include <cstdio>
#include <map>
#include <string>

namespace test {

using EmitterKeys = std::map<std::string, std::string>;

// Numbers are written as <real>; a value starting with '<' is written as it is (another element).
inline std::string emitterPlist(const EmitterKeys& changes = {}) {
    EmitterKeys keys = {
        {"maxParticles", "100"},
        {"particleLifespan", "10"},
        {"duration", "-1"},
        {"emitterType", "0"},
        {"startParticleSize", "10"},
        {"finishParticleSize", "-1"},
        {"startColorRed", "1"},
        {"startColorGreen", "1"},
        {"startColorBlue", "1"},
        {"startColorAlpha", "1"},
        {"finishColorRed", "1"},
        {"finishColorGreen", "1"},
        {"finishColorBlue", "1"},
        {"finishColorAlpha", "1"},
        {"blendFuncSource", "770"},
        {"blendFuncDestination", "771"},
        {"textureFileName", "<string>dot.png</string>"},
    };
    for (const auto& [key, value] : changes) keys[key] = value;
    std::string body;
    for (const auto& [key, value] : keys) {
        if (value.empty()) continue;  // an empty value removes the key
        body += "<key>" + key + "</key>" + (value[0] == '<' ? value : "<real>" + value + "</real>") + "\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body +
           "</dict></plist>\n";
}

}  // namespace test
