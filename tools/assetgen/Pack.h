// Pack.h — the output folder of one generator run: writes files below it (creating folders),
// records every written path for the manifest, and remembers failures. Thread-safe: the
// job pool's workers all write through one Pack.
#pragma once

#include "tools/assetgen/Canvas.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

class Pack {
public:
    explicit Pack(std::filesystem::path root);

    const std::filesystem::path& root() const { return _root; }
    std::filesystem::path full(const std::string& rel) const { return _root / rel; }

    void writeText(const std::string& rel, std::string_view text);
    void writePng(const std::string& rel, const Canvas& canvas);
    // Marks a file that a tool wrote directly (sound encoders).
    void recordWritten(const std::string& rel);
    // Creates the folder of rel and returns its full path, for tools that write it themselves.
    std::filesystem::path prepare(const std::string& rel);
    void fail(const std::string& message);

    bool failed() const { return _failed; }
    std::vector<std::string> written() const;  // sorted, unique

private:
    std::filesystem::path _root;
    mutable std::mutex _mutex;
    std::vector<std::string> _written;
    std::atomic<bool> _failed{false};
};

}  // namespace assetgen
