// SceneDump.cpp — node tree to JSON with RapidJSON.
#include "host/desktop/SceneDump.h"

#include "host/desktop/SceneQuery.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/NodeFacts.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace host {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The length is passed along, so a value holding a zero byte is not cut short there.
void writeString(Writer& writer, const char* key, const std::string& value) {
    writer.Key(key);
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

void writePoint(Writer& writer, const char* key, const engine::Vec2& point) {
    writer.Key(key);
    writer.StartObject();
    writer.Key("x");
    writer.Double(point.x);
    writer.Key("y");
    writer.Double(point.y);
    writer.EndObject();
}

// Writes the node's own members first and then recurses into its children, so the output is depth
// first and nests as deeply as the tree does.
void writeNode(Writer& writer, const engine::Node& node) {
    writer.StartObject();
    writeString(writer, "class", className(node));
    writeString(writer, "name", node.getName());
    writer.Key("tag");
    writer.Int(node.getTag());
    writePoint(writer, "position", node.getPosition());
    writer.Key("rotation");
    writer.Double(node.getRotation());

    const engine::Size& size = node.getContentSize();
    // Unlike "position", which is written as the node reports it, this box is the content
    // rectangle from (0, 0) to its size taken through the node-to-world transform, so boxes of
    // nodes under different parents can be compared.
    engine::Rect bounds = node.getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
    writer.Key("worldBounds");
    writer.StartObject();
    writer.Key("x");
    writer.Double(bounds.origin.x);
    writer.Key("y");
    writer.Double(bounds.origin.y);
    writer.Key("width");
    writer.Double(bounds.size.width);
    writer.Key("height");
    writer.Double(bounds.size.height);
    writer.EndObject();

    writer.Key("visible");
    writer.Bool(node.isVisible());
    writer.Key("opacity");
    writer.Int(node.getOpacity());
    // Written beside the node's own opacity because this is the value isShown() tests against 0.
    writer.Key("displayedOpacity");
    writer.Int(node.getDisplayedOpacity());
    writer.Key("zOrder");
    writer.Int(node.getLocalZOrder());
    writer.Key("globalZOrder");
    writer.Double(node.getGlobalZOrder());

    engine::NodeFacts facts = engine::inspectNode(node);
    // An empty fact leaves its key out altogether, so a reader of the dump must treat these three
    // as optional.
    if (!facts.picture.empty()) writeString(writer, "picture", facts.picture);
    if (!facts.animation.empty()) writeString(writer, "animation", facts.animation);
    if (!facts.text.empty()) writeString(writer, "text", facts.text);

    // Written even for a leaf, as an empty array, so that a reader can walk "children" without
    // checking for the key.
    writer.Key("children");
    writer.StartArray();
    for (const engine::Node* child : node.getChildren()) writeNode(writer, *child);
    writer.EndArray();
    writer.EndObject();
}

}  // namespace

std::string dumpNodeTree(const engine::Node* root) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    // One space per level keeps the lines of a deep tree short.
    writer.SetIndent(' ', 1);
    if (root)
        writeNode(writer, *root);
    else
        writer.Null();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool writeSceneDump(const std::string& path) {
    // With no running scene the pointer is null, and the file then holds "null" and a newline
    // rather than being skipped.
    std::string json = dumpNodeTree(engine::Director::getInstance()->getRunningScene());
    if (!engine::FileUtils::getInstance()->writeStringToFile(json, path)) {
        engine::log("host", "cannot write the dump %s", path.c_str());
        return false;
    }
    engine::log("host", "dump %s", path.c_str());
    return true;
}

}  // namespace host
