// UserDefault.h — stored settings: typed values by key, kept in memory and written by flush() to
// `<writable>/UserDefault.xml`. The write is atomic, so a crash mid-write keeps the previous file;
// a corrupt file is logged, moved aside as UserDefault.xml.corrupt and read as empty.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.xml";
    static constexpr const char* kCorruptSuffix = ".corrupt";

    // The process-wide settings in the writable folder, read on first use.
    static UserDefault* getInstance();
    // Flushes and drops the instance; the next getInstance() reads the file again.
    static void destroyInstance();

    // Settings backed by one file; reads it now.
    explicit UserDefault(std::string filePath);
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // A missing key, or a stored text that is not of the asked type, gives the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes the values when something changed since the last flush; false (logged) on failure.
    bool flush();
    const std::string& getFilePath() const { return _filePath; }

private:
    void load();
    void setText(const std::string& key, std::string text);
    const std::string* findText(const std::string& key) const;

    std::string _filePath;
    std::map<std::string, std::string> _values;  // every value as the text it is stored as
    bool _dirty = false;
};

}  // namespace engine
