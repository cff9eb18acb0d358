// ConfigDataTemplate.h — storage, lazy build and look-up shared by every configuration table.
// One set of static members per row type T; T::InitData() builds the rows in code on first use
// and again on the first use after the language changed (see beginBuild). Row pointers handed out
// stay valid until that rebuild. Main thread only; the members are not guarded.
#pragma once

#include "components/ConfigLanguageSetting.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

template <class T>
class ConfigDataTemplate {
public:
    // The row stored under `key`, or null; the table is not changed.
    static T* Tem(const std::string& key) {
        T::InitData();
        auto it = mapdata.find(key);
        return it == mapdata.end() ? nullptr : it->second.get();
    }

    // The rows of the group `prefix` ("Common" or "Common:" give "Common:button", never
    // "Commonwealth"), in key order: those whose key followed by ":" begins with the prefix and ":".
    // The result is shared: the next Lis of this table overwrites it.
    static std::vector<T*>& Lis(std::string prefix) {
        T::InitData();
        arr.clear();
        if (prefix.empty() || prefix.back() != ':') prefix += ':';
        for (const auto& [key, row] : mapdata)
            if ((key + ':').compare(0, prefix.size(), prefix) == 0) arr.push_back(row.get());
        return arr;
    }

    static bool Has(const std::string& key) {
        T::InitData();
        return mapdata.count(key) != 0;
    }

    // For T::InitData(): true when the rows have to be inserted now. Then the old rows are gone and
    // the table counts as built for the current language.
    static bool beginBuild() {
        std::string language = ConfigLanguageSetting::instance()->getCurLanguageName();
        if (language != lastLoadLanguage) isInstance = false;
        if (isInstance) return false;
        arr.clear();
        mapdata.clear();
        lastLoadLanguage = language;
        isInstance = true;
        return true;
    }

    // For T::InitData(): a key already present keeps its first row.
    static void insert(T row) {
        std::string key = row.key;
        mapdata.try_emplace(std::move(key), std::make_unique<T>(std::move(row)));
    }

    static bool isChineseBuild() { return lastLoadLanguage == "Chinese"; }

    static std::map<std::string, std::unique_ptr<T>> mapdata;  // plain byte order of the keys
    static std::vector<T*> arr;                                // scratch result of Lis
    static bool isInstance;
    static std::string lastLoadLanguage;
};

template <class T>
std::map<std::string, std::unique_ptr<T>> ConfigDataTemplate<T>::mapdata;
template <class T>
std::vector<T*> ConfigDataTemplate<T>::arr;
template <class T>
bool ConfigDataTemplate<T>::isInstance = false;
template <class T>
std::string ConfigDataTemplate<T>::lastLoadLanguage;
