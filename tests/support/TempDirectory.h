#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bumpfall::test {

// A fresh directory under the system's temporary directory, removed with its contents at the end of
// the scope. Unique per process and per instance, so tests can run in parallel.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bumpfall-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::filesystem::filesystem_error("mkdtemp", std::make_error_code(std::errc::io_error));
        }
        path = pattern;
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace bumpfall::test
