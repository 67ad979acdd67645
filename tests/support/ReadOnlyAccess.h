#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace bumpfall::test {

// For the scope's life, the calling thread may read `directory` and the files in it but write
// neither, as a player whose copied data directory is not theirs to change. The modes lose their
// write bits; a thread running as root also sets aside its power to override them.
class ReadOnlyAccess {
public:
    explicit ReadOnlyAccess(const std::filesystem::path& directory) {
        std::error_code error;
        Remember(directory);
        for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
            Remember(entry.path());
        }
        for (const auto& [path, mode] : modes) {
            std::filesystem::permissions(path,
                                         std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_write |
                                             std::filesystem::perms::others_write,
                                         std::filesystem::perm_options::remove, error);
        }
        SetOverride(false);
    }
    ~ReadOnlyAccess() {
        SetOverride(true);
        std::error_code error;
        for (const auto& [path, mode] : modes) {
            std::filesystem::permissions(path, mode, error);
        }
    }
    ReadOnlyAccess(const ReadOnlyAccess&) = delete;
    ReadOnlyAccess& operator=(const ReadOnlyAccess&) = delete;

private:
    void Remember(const std::filesystem::path& path) {
        std::error_code error;
        modes.emplace_back(path, std::filesystem::status(path, error).permissions());
    }

    // Raises or lowers CAP_DAC_OVERRIDE in this thread's effective set; the permitted set keeps it.
    static void SetOverride(bool on) {
        if (geteuid() != 0) {
            return;
        }
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (syscall(SYS_capget, &header, data) != 0) {
            return;
        }
        const unsigned bit = 1u << (CAP_DAC_OVERRIDE % 32);
        data[CAP_DAC_OVERRIDE / 32].effective =
            on ? data[CAP_DAC_OVERRIDE / 32].effective | bit : data[CAP_DAC_OVERRIDE / 32].effective & ~bit;
        syscall(SYS_capset, &header, data);
    }

    std::vector<std::pair<std::filesystem::path, std::filesystem::perms>> modes;
};

}  // namespace bumpfall::test
