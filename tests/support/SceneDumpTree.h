// SceneDumpTree.h — reads back a node-tree dump that a host script wrote (`dump NAME`) and finds
// nodes in it by name, class or tag, with whether they are on screen (visible up to the root).
#pragma once

#include "tests/support/HostProcess.h"

#include <rapidjson/document.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace test {

class SceneDumpTree {
public:
    using Node = rapidjson::Value;

    explicit SceneDumpTree(const std::filesystem::path& file) { _tree.Parse(readTextFile(file).c_str()); }

    bool valid() const { return _tree.IsObject(); }
    // The running scene's class: a transition while scenes fade into each other (its two scenes
    // are drawn by it, not its children, so they are not in the dump).
    std::string rootClass() const {
        return valid() && _tree.HasMember("class") ? _tree["class"].GetString() : "";
    }
    bool isInTransition() const { return rootClass().find("Transition") != std::string::npos; }

    // The first node depth first with that name, class or tag; null without one.
    const Node* findByName(const std::string& name) const { return find(byString("name", name)).node; }
    const Node* findByClass(const std::string& className) const {
        return find(byString("class", className)).node;
    }
    const Node* findByTag(int tag) const { return find(byTag(tag)).node; }
    bool hasClass(const std::string& className) const { return findByClass(className) != nullptr; }

    // The node and all its ancestors are visible; false when there is no such node.
    bool isShown(const std::string& name) const { return find(byString("name", name)).shown; }
    bool isTagShown(int tag) const { return find(byTag(tag)).shown; }

    // A string member ("text", "picture", "animation", "class") of the named node; empty without one.
    std::string stringOf(const std::string& name, const char* member) const {
        const Node* node = findByName(name);
        return node && node->HasMember(member) && (*node)[member].IsString() ? (*node)[member].GetString()
                                                                             : "";
    }
    // The named node's position, or (NaN, NaN) without one.
    std::pair<float, float> positionOf(const std::string& name) const {
        const Node* node = findByName(name);
        if (!node) return {NAN, NAN};
        return {(*node)["position"]["x"].GetFloat(), (*node)["position"]["y"].GetFloat()};
    }

    // The named node's world bounds in design points; all NaN without one.
    struct Bounds {
        float x, y, width, height;
    };
    Bounds boundsOf(const std::string& name) const {
        const Node* node = findByName(name);
        if (!node) return {NAN, NAN, NAN, NAN};
        const Node& b = (*node)["worldBounds"];
        return {b["x"].GetFloat(), b["y"].GetFloat(), b["width"].GetFloat(), b["height"].GetFloat()};
    }

private:
    using Test = std::function<bool(const Node&)>;
    struct Found {
        const Node* node = nullptr;
        bool shown = false;
    };

    static Test byString(const char* member, std::string value) {
        return [member, value = std::move(value)](const Node& node) {
            return node.HasMember(member) && node[member].IsString() && value == node[member].GetString();
        };
    }
    static Test byTag(int tag) {
        return [tag](const Node& node) { return node.HasMember("tag") && node["tag"].GetInt() == tag; };
    }

    Found find(const Test& test) const { return find(_tree, test, true); }
    static Found find(const Node& node, const Test& test, bool parentsShown) {
        if (!node.IsObject()) return {};
        const bool shown = parentsShown && node.HasMember("visible") && node["visible"].GetBool();
        if (test(node)) return {&node, shown};
        if (!node.HasMember("children")) return {};
        for (const Node& child : node["children"].GetArray())
            if (Found found = find(child, test, shown); found.node) return found;
        return {};
    }

    rapidjson::Document _tree;
};

}  // namespace test
