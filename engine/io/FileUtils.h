// FileUtils.h — finds assets by name through the search paths under the asset root, reads whole
// files, writes files atomically, and manages folders and the writable folder. One process-wide
// instance; every loader, the stored settings and the game's file helpers go through it.
// Lookups are thread-safe (textures are decoded on a worker thread).
#pragma once

#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // --- Where assets are found. ---
    // The asset folder the host passes; relative search paths and names are looked up below it.
    void setDefaultResourceRootPath(const std::string& root);
    // The first asset folder (empty when there is none).
    std::string getDefaultResourceRootPath() const;
    // Several asset folders, the first that holds a file wins: a designer's folder of a few new
    // files in front of the generated pack overrides it file by file. Each folder is searched
    // whole (its search paths, then itself) before the next.
    void setResourceRootPaths(const std::vector<std::string>& roots);
    std::vector<std::string> getResourceRootPaths() const;
    // Entries end with '/'. Relative entries are below the root, absolute ones stand alone.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // An absolute path as it is; a relative name tried in each search path, then in the root, for
    // each root in turn.
    // Empty (and logged) when the file is missing or the name climbs out of the root with "..".
    std::string fullPathForFilename(const std::string& filename) const;
    // Forgets the results of earlier lookups (after the asset folders changed on disk).
    void purgeCachedEntries();

    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    // Bytes of a regular file, -1 when missing.
    long getFileSize(const std::string& filename) const;

    // --- Whole-file reads (names resolved as above). Empty and logged on failure. ---
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    // The same, telling an empty file from a missing one; at most `limit` bytes from the start
    // (a header, say) when given.
    bool readFile(const std::string& filename, std::string& contents,
                  std::size_t limit = std::numeric_limits<std::size_t>::max()) const;

    // --- Writes, to a path used as given. Atomic: a temporary file beside the target, flushed to
    // disk and renamed over it, so a crash leaves the old or the new file, never half of one. ---
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool writeBytesToFile(const void* bytes, size_t size, const std::string& fullPath) const;

    // --- The writable folder (settings, photos). Set by the host; always ends with '/'. ---
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    // --- Folders and files by full path. ---
    // Creates every missing folder on the way (0755); true when the folder exists afterwards.
    bool createDirectory(const std::string& dirPath) const;
    // Removes the folder and everything in it.
    bool removeDirectory(const std::string& dirPath) const;
    bool removeFile(const std::string& fullPath) const;
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath) const;
    // Full paths of the folder's entries, sorted by name; folders end with '/'.
    std::vector<std::string> listFiles(const std::string& dirPath) const;

    // The suffix of the temporary file a write goes through; readers never look at it.
    static constexpr const char* kTemporarySuffix = ".tmp";

private:
    FileUtils() = default;

    // Without logging: for existence tests, where a miss is an answer and not an error.
    std::string findFullPath(const std::string& filename, bool wantDirectory) const;
    std::vector<std::string> candidateFolders() const;

    mutable std::mutex _mutex;  // guards the paths and the cache
    std::vector<std::string> _roots;  // each ends with '/'
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
};

}  // namespace engine
