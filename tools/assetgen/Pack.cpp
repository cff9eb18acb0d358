// Pack.cpp — file output below the pack root and the list of written paths.
#include "tools/assetgen/Pack.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace assetgen {

// Writes the output of one run below a single root folder and keeps a list of what was written.
// Each write passes through prepare, then ends either in recordWritten or in fail. The mutex
// guards only the list, while the failure flag is atomic and needs no lock.
Pack::Pack(std::filesystem::path root) : _root(std::move(root)) {}

std::filesystem::path Pack::prepare(const std::string& rel) {
    std::filesystem::path file = full(rel);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // fail only reports and sets the flag, so the path is still returned and the caller goes on to
    // try its write.
    if (error) fail("cannot create folder for " + rel + ": " + error.message());
    return file;
}

void Pack::recordWritten(const std::string& rel) {
    std::lock_guard lock(_mutex);
    _written.push_back(rel);
}

void Pack::fail(const std::string& message) {
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
    _failed = true;
}

void Pack::writeText(const std::string& rel, std::string_view text) {
    std::ofstream out(prepare(rel), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) return fail("cannot write " + rel);
    recordWritten(rel);
}

void Pack::writePng(const std::string& rel, const Canvas& canvas) {
    if (!canvas.savePng(prepare(rel))) return fail("cannot write picture " + rel);
    recordWritten(rel);
}

std::vector<std::string> Pack::written() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> sorted = _written;
    std::sort(sorted.begin(), sorted.end());
    // unique drops only equal neighbours, so the sort has to come first: b, a, b becomes a, b, b
    // and then a, b.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

}  // namespace assetgen
