// Unwritable.h — a folder the test process cannot write in while a guard lives, even as root (as
// the test machines run): the folder is made read-only for everyone, and root acts as the user
// "nobody", whom permissions bind. Folders above it that others cannot pass get passage meanwhile,
// so that only writing fails. A test skips where the guard cannot hold.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace test {

class Unwritable {
public:
    explicit Unwritable(std::filesystem::path folder) : _folder(std::move(folder)) {
        namespace fs = std::filesystem;
        if (!_folder.has_filename()) _folder = _folder.parent_path();  // written with a trailing '/'
        std::error_code error;
        for (fs::path above = _folder.parent_path(); !above.empty() && above != above.root_path();
             above = above.parent_path()) {
            // Group too: root's group stays that of the process, and a folder of that group is
            // judged by its group bits.
            const fs::perms missing = kPassage & ~fs::status(above, error).permissions();
            if (error || missing == fs::perms::none) continue;
            fs::permissions(above, missing, fs::perm_options::add, error);
            if (!error) _opened.emplace_back(above, missing);
        }
        fs::permissions(_folder, fs::perms(0555), error);
        if (::geteuid() == 0) _actsAsNobody = ::seteuid(kNobody) == 0;
    }
    ~Unwritable() {
        namespace fs = std::filesystem;
        if (_actsAsNobody) (void)::seteuid(0);
        std::error_code error;
        fs::permissions(_folder, fs::perms(0755), error);
        for (const auto& [above, added] : _opened)
            fs::permissions(above, added, fs::perm_options::remove, error);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    // Whether writing in the folder is refused now (not where root kept its rights).
    bool holds() const { return ::euidaccess(_folder.c_str(), W_OK) != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    static constexpr std::filesystem::perms kPassage =
        std::filesystem::perms::group_exec | std::filesystem::perms::others_exec;
    std::filesystem::path _folder;
    // Folders given passage, with what was added; taken back at the end.
    std::vector<std::pair<std::filesystem::path, std::filesystem::perms>> _opened;
    bool _actsAsNobody = false;
};

}  // namespace test
