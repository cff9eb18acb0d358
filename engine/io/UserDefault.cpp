// UserDefault.cpp — the settings file is
//   <userDefaultRoot><entry key="isEffectMute">false</entry>...</userDefaultRoot>
// Keys are attributes rather than element names, so any text can be a key.
#include "engine/io/UserDefault.h"

#include "engine/io/FileUtils.h"
#include "engine/platform/Log.h"

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

namespace engine {
namespace {

constexpr const char* kTag = "UserDefault";
constexpr const char* kRootName = "userDefaultRoot";
constexpr const char* kEntryName = "entry";

// Holds the single instance for both getInstance() and destroyInstance(). It is created empty on
// first use, so it does not depend on the initialisation order of other globals.
std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

// The result's error code is not tested because 64 characters are ample for the shortest form of
// the int, float and double values passed here. to_chars ignores the locale, so the decimal
// separator is always a point.
template <class Number>
std::string numberText(Number value) {
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest text that reads back exactly
    return std::string(buffer, result.ptr);
}

template <class Number>
Number parseNumber(const std::string* text, Number defaultValue) {
    if (!text) return defaultValue;
    Number value{};
    const char* end = text->data() + text->size();
    auto result = std::from_chars(text->data(), end, value);
    // The text must be used up entirely and fit the type: "3.5" read as an int stops at the point
    // and gives the default, as does a number that overflows.
    return result.ec == std::errc() && result.ptr == end ? value : defaultValue;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    std::unique_ptr<UserDefault>& instance = instanceSlot();
    if (!instance) {
        std::string folder = FileUtils::getInstance()->getWritablePath();
        if (folder.empty()) log(kTag, "no writable folder is set; settings are kept in memory only");
        // The folder and file name are joined without a separator, so the writable path must end
        // in one. An empty path switches off file access: load() returns at once and flush()
        // cannot save.
        instance = std::make_unique<UserDefault>(folder.empty() ? std::string() : folder + kFileName);
    }
    return instance.get();
}

// Flushes explicitly because destroying the object writes nothing by itself. Pointers obtained
// earlier from getInstance() dangle afterwards.
void UserDefault::destroyInstance() {
    std::unique_ptr<UserDefault>& instance = instanceSlot();
    if (instance) instance->flush();
    instance.reset();
}

UserDefault::UserDefault(std::string filePath) : _filePath(std::move(filePath)) { load(); }

void UserDefault::load() {
    if (_filePath.empty()) return;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(_filePath)) return;  // first run: nothing stored yet

    std::string text;
    pugi::xml_document document;
    // Set by whichever step fails first (reading, parsing or finding the root), so the recovery
    // below is written once for all three.
    const char* problem = nullptr;
    if (!files->readFile(_filePath, text)) {
        problem = "unreadable";
    } else if (pugi::xml_parse_result parsed = document.load_buffer(
                   text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
               !parsed) {
        problem = parsed.description();
    } else if (!document.child(kRootName)) {
        problem = "no settings root";
    }
    if (problem) {
        // Moved aside rather than overwritten by the next flush: someone may want it back.
        const std::string aside = _filePath + kCorruptSuffix;
        if (files->renameFile(_filePath, aside))  // logs its own failure, with the cause
            log(kTag, "%s is corrupt (%s); starting with empty settings, the file is kept as %s",
                _filePath.c_str(), problem, aside.c_str());
        else
            log(kTag, "%s is corrupt (%s); starting with empty settings, the file could not be put aside",
                _filePath.c_str(), problem);
        // _values is still empty and _dirty false, so no new file is written until a setting
        // changes.
        return;
    }
    pugi::xml_node root = document.child(kRootName);
    for (pugi::xml_node entry : root.children(kEntryName)) {
        pugi::xml_attribute key = entry.attribute("key");
        if (!key) {
            log(kTag, "%s: skipping an entry without a key", _filePath.c_str());
            continue;
        }
        // Writes to the map directly rather than through setText(), so loading does not mark the
        // settings as changed. If a key is repeated in the file, the last entry wins.
        _values[key.value()] = entry.text().get();
    }
}

bool UserDefault::flush() {
    // Tested before the path, so an unchanged memory-only instance reports success and fails only
    // once it has something to save.
    if (!_dirty) return true;
    if (_filePath.empty()) return false;
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child(kRootName);
    // The map iterates in key order, so the same settings always produce the same file.
    for (const auto& [key, value] : _values) {
        pugi::xml_node entry = root.append_child(kEntryName);
        entry.append_attribute("key") = key.c_str();
        entry.text() = value.c_str();
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    if (!FileUtils::getInstance()->writeStringToFile(out.str(), _filePath)) {
        log(kTag, "cannot save the settings to %s; they stay in memory", _filePath.c_str());
        return false;
    }
    // Cleared only after a successful write, so a failed flush is tried again by the next call.
    _dirty = false;
    return true;
}

// The pointer refers to the text inside the map and stays valid until that key is erased; null
// means the key is absent.
const std::string* UserDefault::findText(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void UserDefault::setText(const std::string& key, std::string text) {
    // The text is copied, not moved, because it is compared and assigned below. Testing inserted
    // matters: a new entry already equals text, and without the test it would look unchanged and
    // never be saved.
    auto [it, inserted] = _values.try_emplace(key, text);
    if (!inserted && it->second == text) return;
    it->second = std::move(text);
    _dirty = true;
}

// Only the exact texts "true" and "false" count; a stored "1" gives the default.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const std::string* text = findText(key);
    if (text && *text == "true") return true;
    if (text && *text == "false") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    return parseNumber(findText(key), defaultValue);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    return parseNumber(findText(key), defaultValue);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    return parseNumber(findText(key), defaultValue);
}

// A stored empty string is returned as it is; the default is used only when the key is missing.
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const std::string* text = findText(key);
    return text ? *text : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setText(key, value ? "true" : "false");
}
void UserDefault::setIntegerForKey(const std::string& key, int value) { setText(key, numberText(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { setText(key, numberText(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { setText(key, numberText(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { setText(key, value); }

// Removing an absent key changes nothing and so causes no write.
void UserDefault::deleteValueForKey(const std::string& key) {
    if (_values.erase(key) > 0) _dirty = true;
}

}  // namespace engine
