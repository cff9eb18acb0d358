// ZKDeploymentSettings.h — values that differ per deployment (store name, device type, channel,
// addresses and identifiers), read once from "config/deployment.json" in the asset pack: one JSON
// object of string (and a few true/false) values, written by the asset generator. A missing file, a malformed one or a
// missing key gives the behaviour defaults of ZKDeploymentSettings.cpp (store and device type);
// identifiers and addresses come only from the file. The desktop side of the bridge and the app read it.
#pragma once

#include <string>

class ZKDeploymentSettings {
public:
    static constexpr const char* kFile = "config/deployment.json";

    // The file's value, else the default; empty (logged once per key) for a key nobody knows.
    static std::string getString(const std::string& key);
    // A true/false value; false when absent. Any other value is logged and counts as false.
    static bool getBool(const std::string& key);
    // Reads the file again on the next lookup (tests, a changed asset folder).
    static void reload();
};
