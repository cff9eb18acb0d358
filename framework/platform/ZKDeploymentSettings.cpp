// ZKDeploymentSettings.cpp — the deployment file, the few behaviour defaults, and a lookup cache
// filled on first use. Main thread only.
#include "framework/platform/ZKDeploymentSettings.h"

#include "engine/io/FileUtils.h"
#include "framework/platform/ZKLog.h"

#include <rapidjson/document.h>

#include <map>
#include <optional>
#include <set>

namespace {

// Behaviour when the file is missing or broken: the store and device the desktop build plays as.
// Identifiers and addresses have no default here: they live only in the pack's file.
const std::map<std::string, std::string> kDefaults = {
    {"storeName", "Google"},    // what getPlatformStoreName answers
    {"deviceType", "Android"},  // what getDeviceType answers
    {"channel", ""},            // distribution channel; none adds no package suffix
    {"feedbackMailText", ""},   // appended to the feedback mail
    {"parentsGate", "false"},   // a grown-ups' gate before actions that leave the game
};

std::optional<std::map<std::string, std::string>> s_values;

const std::map<std::string, std::string>& values() {
    if (s_values) return *s_values;
    s_values.emplace();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(ZKDeploymentSettings::kFile)) return *s_values;
    std::string text = files->getStringFromFile(ZKDeploymentSettings::kFile);
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        ZKLog("ZKDeploymentSettings", "%s is not a JSON object; using the defaults", ZKDeploymentSettings::kFile);
        return *s_values;
    }
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        if (it->value.IsString())
            (*s_values)[it->name.GetString()] = it->value.GetString();
        else if (it->value.IsBool())
            (*s_values)[it->name.GetString()] = it->value.GetBool() ? "true" : "false";
        else
            ZKLog("ZKDeploymentSettings", "%s: '%s' is not a string (nor true or false); ignored", ZKDeploymentSettings::kFile,
                  it->name.GetString());
    }
    return *s_values;
}

}  // namespace

std::string ZKDeploymentSettings::getString(const std::string& key) {
    const auto& file = values();
    if (auto it = file.find(key); it != file.end()) return it->second;
    if (auto it = kDefaults.find(key); it != kDefaults.end()) return it->second;
    static std::set<std::string> reported;
    if (reported.insert(key).second) ZKLog("ZKDeploymentSettings", "no value for '%s'", key.c_str());
    return {};
}

bool ZKDeploymentSettings::getBool(const std::string& key) {
    const std::string value = getString(key);
    if (value == "true") return true;
    if (value != "false" && !value.empty())
        ZKLog("ZKDeploymentSettings", "%s: '%s' is '%s', not true or false; taken as false", kFile, key.c_str(),
              value.c_str());
    return false;
}

void ZKDeploymentSettings::reload() { s_values.reset(); }
