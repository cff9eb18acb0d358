// ZKUtilsFiles.cpp — file names (numbered pictures, suffixes) and folders (the writable folder,
// listings) for ZKUtils. Files and folders go through the engine's file utilities; copies are atomic.
#include "framework/platform/ZKUtils.h"

#include "engine/io/FileUtils.h"
#include "framework/platform/ZKActionCodes.h"
#include "framework/platform/ZKLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

// Takes paths apart as plain text, builds numbered and suffixed names, and lists, copies, deletes
// and creates files. The naming helpers touch no disk: they look for the last '/' and the last
// '.', and a path that lacks one gets a fallback value instead of an error. Adding a suffix first
// goes through its removal, so a repeated call replaces the suffix. The temporary folder, and
// listings outside /data/data/, are asked of the bridge through callaction_retstr.
std::string ZKUtils::getFilePath(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ZKUtils::getFileName(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Reads the number between the last slash and the last dot: "num/12.png" gives 12. The answer is
// -1 without a slash, without a dot, or with a dot only in the folder part; a name with no leading
// number gives 0, as atoi does.
int ZKUtils::getFileNameNo(std::string_view path) {
    size_t slash = path.rfind('/'), dot = path.rfind('.');
    if (slash == std::string_view::npos || dot == std::string_view::npos || dot < slash) return -1;
    return std::atoi(std::string(path.substr(slash + 1, dot - slash - 1)).c_str());
}

std::string ZKUtils::removeFileSuffix(std::string_view path, std::string_view suffix) {
    std::string result(path);
    size_t slash = path.rfind('/'), at = path.rfind(suffix), dot = path.rfind('.');
    if (at == std::string_view::npos || dot == std::string_view::npos) return result;
    // A match inside the folder part does not count as the name's suffix.
    if (slash != std::string_view::npos && at <= slash) return result;
    // Cuts up to the dot, so whatever follows the suffix goes with it: "pic_s3.png" without "_s"
    // becomes "pic.png". With the last dot before the match, the rest of the string goes.
    if (dot >= at)
        result.erase(at, dot - at);
    else
        result.erase(at);
    return result;
}

std::string ZKUtils::addFileSuffix(std::string_view path, std::string_view suffix, std::string_view extra) {
    std::string result = removeFileSuffix(path, suffix);
    size_t dot = result.rfind('.');
    // A path with no dot at all comes back unchanged, since neither the removal nor this insertion
    // acts on it.
    if (dot != std::string::npos) result.insert(dot, std::string(suffix) + std::string(extra));
    return result;
}

std::string ZKUtils::addFileSuffix(std::string_view path, std::string_view suffix, int n) {
    return addFileSuffix(path, suffix, std::to_string(n));
}

std::string ZKUtils::createFileName(std::string_view prefix, int n, int digits, const char* suffix) {
    // A suffix passed in must bring its own dot; null stands for ".png".
    return stringAddInt(prefix, n, digits) + (suffix ? suffix : ".png");
}

std::string ZKUtils::createFileNameSuffix(std::string_view prefix, int first, int second, int digits) {
    return stringAddInt(stringAddInt(prefix, first, digits) + "-", second, digits) + ".png";
}

std::vector<std::string> ZKUtils::createFileList(std::string_view prefix, int count, int start, int digits) {
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) files.push_back(createFileName(prefix, start + i, digits));
    return files;
}

bool ZKUtils::fileExists(const std::string& path) { return engine::FileUtils::getInstance()->isFileExist(path); }

// Returns 0 on success and non-zero on failure, the reverse of a bool result.
int ZKUtils::deleteFile(const std::string& path) { return std::remove(path.c_str()); }

bool ZKUtils::copyFile(const std::string& from, const std::string& to) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string bytes;
    // The whole source is read into memory before the target is touched, so an unreadable source
    // leaves an existing target as it was.
    if (!files->readFile(from, bytes)) {
        ZKLog("copyFile", "cannot read %s; %s not written", from.c_str(), to.c_str());
        return false;
    }
    if (files->writeStringToFile(bytes, to)) return true;
    ZKLog("copyFile", "cannot write %s", to.c_str());
    return false;
}

std::string ZKUtils::getWritableFolderPath(std::string_view sub) {
    std::string path = engine::FileUtils::getInstance()->getWritablePath();
    // Nothing is created for an empty sub; the writable path goes back just as the engine gives
    // it.
    if (sub.empty()) return path;
    path += sub;
    if (path.back() != '/') path += '/';
    // Every folder on the way, so that a nested sub folder works on first use; a folder that
    // cannot be made is logged with its cause, and the path is the answer all the same.
    engine::FileUtils::getInstance()->createDirectory(path);
    return path;
}

std::string ZKUtils::getTemporaryFolderPath() {
    return callaction_retstr(ZKActionCode::kGetTemporaryFolderPath, "");
}

void ZKUtils::getFolderFiles(const std::string& folder, std::vector<std::string>& out, std::string_view suffix,
                             int sortMode) {
    if (folder.starts_with("/data/data/")) {
        DIR* dir = opendir(folder.c_str());
        if (!dir) return;
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            // Skipping names with a leading dot also drops the "." and ".." entries.
            if (name.starts_with('.') || !endWith(name, suffix)) continue;
            struct stat info {};
            std::string full = folder + "/" + name;
            // Only a confirmed directory is left out; an entry that stat cannot read stays in the
            // list.
            if (stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
            out.push_back(full);
        }
        closedir(dir);
    } else {
        std::string answer =
            callaction_retstr(ZKActionCode::kGetFolderFiles, (folder + "|" + std::string(suffix)).c_str());
        size_t start = 0;
        // Each name has to end with a bar: "a.png|b.png|" gives two files, while text after the
        // last bar is dropped.
        for (size_t bar = answer.find('|'); bar != std::string::npos; bar = answer.find('|', start)) {
            out.push_back(folder + "/" + answer.substr(start, bar - start));
            start = bar + 1;
        }
    }
    // Both modes work on the whole of out, which is never cleared here, so entries the caller
    // already had in it move too.
    if (sortMode == 1)
        std::sort(out.begin(), out.end());
    else if (sortMode == 2)
        std::reverse(out.begin(), out.end());
}
