// FileUtils.cpp — asset lookup, whole-file reads, atomic writes and folder helpers on POSIX.
// Names from assets are only ever joined to folders (never given to a shell or a format string),
// and a relative name that climbs out of its folder with ".." is refused.
#include "engine/io/FileUtils.h"

#include "engine/platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <algorithm>
#include <optional>

namespace engine {
namespace {

// Resolves asset names to paths and does file and folder work directly on POSIX calls and
// std::filesystem. Reads go from a name through fullPathForFilename and findFullPath, which walks
// the folders listed by candidateFolders, and end in readFile; writes take a path as given and end
// in writeBytesToFile. The roots, search paths, writable path and lookup cache share one mutex,
// and every change of roots or search paths clears the cache under that same lock. Failures come
// back as false, -1 or an empty value instead of exceptions for I/O errors.
constexpr const char* kTag = "FileUtils";

// An empty path stays empty, since adding a slash would turn it into the file system's root.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// "a/./b/../c" -> "a/c"; nothing when ".." would leave the folder the name is relative to.
std::optional<std::string> normalizedRelativeName(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The test is <= so that the part after the last slash is handled even when empty: "a/" gives
    // "a" and then "", which is skipped.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") {
            // Depth is checked at each step, not at the end: "a/../../b" pushes a, pops it, and is
            // refused at the second "..", though b would follow.
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
    // Can be empty without being refused: "." and "a/.." both name the folder itself, which a
    // directory lookup accepts.
    return joined;
}

// stat follows symbolic links, so a link to a file counts as a file and a link to a folder as a
// folder.
bool statIs(const std::string& path, mode_t type) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// write may take fewer bytes than asked: if 4 of 10 are taken, the next round offers the remaining
// 6. A size of 0 succeeds at once, which lets empty files be written. On false, errno still holds
// the cause for the caller.
bool writeAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable.
void syncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setDefaultResourceRootPath(const std::string& root) { setResourceRootPaths({root}); }

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard lock(_mutex);
    return _roots.empty() ? std::string() : _roots.front();
}

void FileUtils::setResourceRootPaths(const std::vector<std::string>& roots) {
    std::lock_guard lock(_mutex);
    _roots.clear();
    // Unlike an empty search path, an empty root is kept; names under it resolve against the
    // working folder.
    for (const std::string& root : roots) _roots.push_back(withTrailingSlash(root));
    _fullPathCache.clear();
}

std::vector<std::string> FileUtils::getResourceRootPaths() const {
    std::lock_guard lock(_mutex);
    return _roots;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(_mutex);
    _searchPaths.clear();
    for (const std::string& path : paths)
        if (!path.empty()) _searchPaths.push_back(withTrailingSlash(path));
    _fullPathCache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::lock_guard lock(_mutex);
    std::string entry = withTrailingSlash(path);
    // Duplicates may be stored: candidateFolders keeps the first place of a folder, so adding a
    // known path again at the front raises its priority.
    _searchPaths.insert(front ? _searchPaths.begin() : _searchPaths.end(), entry);
    _fullPathCache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(_mutex);
    return _searchPaths;
}

// The caller must hold _mutex, which is not recursive, so it is not locked here. With roots /o/
// and /p/ and search paths img/ and /s/, the order is /o/img/, /s/, /o/, /p/img/, /p/.
std::vector<std::string> FileUtils::candidateFolders() const {
    std::vector<std::string> folders;
    auto add = [&](std::string folder) {
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    };
    // An absolute search path is the same folder under every root: it keeps its first place.
    const std::vector<std::string> roots = _roots.empty() ? std::vector<std::string>{""} : _roots;
    for (const std::string& root : roots) {
        for (const std::string& path : _searchPaths) add(isAbsolutePath(path) ? path : root + path);
        add(root);
    }
    return folders;
}

// An absolute name is only checked on disk, past the search paths and the cache. A relative one is
// normalized first, so a name that climbs out never reaches the folders.
std::string FileUtils::findFullPath(const std::string& filename, bool wantDirectory) const {
    if (filename.empty()) return {};
    const mode_t type = wantDirectory ? S_IFDIR : S_IFREG;
    if (isAbsolutePath(filename)) return statIs(filename, type) ? filename : std::string();

    std::optional<std::string> normalized = normalizedRelativeName(filename);
    if (!normalized) return {};
    const std::string& name = *normalized;
    std::vector<std::string> folders;
    {
        std::lock_guard lock(_mutex);
        if (!wantDirectory) {
            auto cached = _fullPathCache.find(filename);
            // A hit is returned without looking at the disk again, until a path change or
            // purgeCachedEntries clears it.
            if (cached != _fullPathCache.end()) return cached->second;
        }
        // The folders are copied out so that the stat calls below run without the lock and other
        // threads' lookups need not wait for the disk.
        folders = candidateFolders();
    }
    for (const std::string& folder : folders) {
        std::string candidate = folder + name;
        if (!statIs(candidate, type)) continue;
        // Only files that were found are cached. A miss is looked up afresh each time, so a file
        // that appears later is found without a purge.
        if (!wantDirectory) {
            std::lock_guard lock(_mutex);
            _fullPathCache[filename] = candidate;
        }
        return candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    // Returned without checking that it exists; a caller that opens it finds out there.
    if (isAbsolutePath(filename)) return filename;
    std::string path = findFullPath(filename, false);
    if (path.empty()) {
        // The name is normalized again only to tell the two causes of an empty result apart in the
        // log.
        if (!normalizedRelativeName(filename))
            log(kTag, "fullPathForFilename: refusing %s, it leaves the asset folders", filename.c_str());
        else
            log(kTag, "fullPathForFilename: no file %s in the search paths", filename.c_str());
    }
    return path;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard lock(_mutex);
    _fullPathCache.clear();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !findFullPath(filename, false).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    return !findFullPath(dirPath, true).empty();
}

long FileUtils::getFileSize(const std::string& filename) const {
    std::string path = findFullPath(filename, false);
    struct stat info {};
    // The second stat can still fail, for example when a cached path has since been deleted; that
    // also gives -1.
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<long>(info.st_size);
}

bool FileUtils::readFile(const std::string& filename, std::string& contents, std::size_t limit) const {
    contents.clear();
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log(kTag, "cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[64 * 1024];
    bool ok = true;
    while (contents.size() < limit) {
        // Never asks for more than the limit leaves: with a limit of 100000 and full reads, the
        // first asks for 65536 bytes and the second for 34464. A limit of 0 still opens the file,
        // reads nothing and returns true.
        ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - contents.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            log(kTag, "cannot read %s: %s", path.c_str(), std::strerror(errno));
            ok = false;
            break;
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    // Drops what was read before the error, so a caller that ignores the result, as
    // getStringFromFile does, sees an empty string and not half a file.
    if (!ok) contents.clear();
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string contents;
    readFile(filename, contents);
    return contents;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string contents;
    readFile(filename, contents);
    return {contents.begin(), contents.end()};
}

bool FileUtils::writeBytesToFile(const void* bytes, size_t size, const std::string& fullPath) const {
    if (fullPath.empty() || fullPath.back() == '/') {
        log(kTag, "writeToFile: '%s' is not a file path", fullPath.c_str());
        return false;
    }
    // Beside the target, hence normally on the same file system, which rename needs in order to
    // replace the file in one step.
    const std::string temporary = fullPath + kTemporarySuffix;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log(kTag, "cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        return false;
    }
    // The errno of the first call that failed: the cause, whatever the later calls leave behind.
    int cause = 0;
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete contents. The || skips fsync after a failed write, which keeps that write's
    // errno.
    if (!writeAll(fd, static_cast<const uint8_t*>(bytes), size) || ::fsync(fd) != 0) cause = errno;
    if (::close(fd) != 0 && !cause) cause = errno;
    // Runs only when everything before it succeeded, so a failure leaves the target untouched.
    if (!cause && ::rename(temporary.c_str(), fullPath.c_str()) != 0) cause = errno;
    if (cause) {
        log(kTag, "cannot write %s: %s; the old file is kept", fullPath.c_str(), std::strerror(cause));
        ::unlink(temporary.c_str());
        return false;
    }
    // The new file is already in place here, so a folder that cannot be synced does not change the
    // result.
    syncFolderOf(fullPath);
    return true;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    return writeBytesToFile(data.data(), data.size(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return writeBytesToFile(text.data(), text.size(), fullPath);
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard lock(_mutex);
    // The lookup cache stays, because findFullPath does not use the writable folder.
    _writablePath = withTrailingSlash(path);
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(_mutex);
    return _writablePath;
}

bool FileUtils::createDirectory(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    // Each missing folder on the way, 0755 as the game expects of its photo folders. The first
    // folder that cannot be made is the cause; the ones below it only fail for want of it.
    for (size_t slash = dirPath.find('/', 1);; slash = dirPath.find('/', slash + 1)) {
        // The search starts at index 1 to step over a leading slash: "/a/b" gives "/a", then, when
        // no slash is left, substr with npos gives the whole "/a/b".
        std::string prefix = dirPath.substr(0, slash);
        // mkdir may report EEXIST because another thread or process made the folder after the
        // first check; the second statIs accepts that case.
        if (!prefix.empty() && !statIs(prefix, S_IFDIR) && ::mkdir(prefix.c_str(), 0755) != 0 &&
            !(errno == EEXIST && statIs(prefix, S_IFDIR))) {
            // EEXIST here means something other than a folder stands in the way.
            const int cause = errno == EEXIST ? ENOTDIR : errno;
            log(kTag, "cannot create folder %s: %s (%s)", dirPath.c_str(), std::strerror(cause),
                prefix.c_str());
            return false;
        }
        if (slash == std::string::npos) break;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& dirPath) const {
    std::filesystem::path path(dirPath);
    // Never the root or the working folder by accident of an empty or relative name.
    if (!isAbsolutePath(dirPath) || path.lexically_normal() == path.root_path()) {
        log(kTag, "removeDirectory: refusing '%s'", dirPath.c_str());
        return false;
    }
    std::error_code error;
    // A folder that does not exist is no error for remove_all, so the result is true then as well.
    std::filesystem::remove_all(path, error);
    if (!error) return true;
    log(kTag, "cannot remove folder %s: %s", dirPath.c_str(), error.message().c_str());
    return false;
}

// The path goes to unlink as given, without the asset lookup; a missing file is logged and gives
// false.
bool FileUtils::removeFile(const std::string& fullPath) const {
    if (::unlink(fullPath.c_str()) == 0) return true;
    log(kTag, "cannot remove %s: %s", fullPath.c_str(), std::strerror(errno));
    return false;
}

// An existing file at the new path is replaced. Both paths must be on the same file system, or
// rename fails.
bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) const {
    if (::rename(oldFullPath.c_str(), newFullPath.c_str()) == 0) return true;
    log(kTag, "cannot rename %s to %s: %s", oldFullPath.c_str(), newFullPath.c_str(), std::strerror(errno));
    return false;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> entries;
    // A relative name lists only the first folder that matches; the same folder under later roots
    // is not merged in.
    std::string folder = isAbsolutePath(dirPath) ? dirPath : findFullPath(dirPath, true);
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error), end;
    if (folder.empty() || error) {
        log(kTag, "listFiles: cannot open folder %s", dirPath.c_str());
        return entries;
    }
    folder = withTrailingSlash(folder);
    for (; it != end; it.increment(error)) {
        if (error) break;
        std::string name = it->path().filename().string();
        entries.push_back(folder + name + (it->is_directory(error) ? "/" : ""));
    }
    // The iterator's order is unspecified. The slash on folders takes part in the comparison, so
    // "a.txt" sorts before the folder "a/".
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace engine
