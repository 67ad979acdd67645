#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace bumpfall {

// Linked shader programs kept between runs as the driver's own binaries, one file per program in a
// directory. An entry is used only when it was written by the same driver (vendor, renderer and
// version strings) from the same sources and its checksum holds; the driver may still refuse it.
// Whatever is wrong with an entry, the program is compiled from source instead and the entry is
// written anew, so a stale or damaged cache costs one compile and never a crash.
//
// Works on the GL context that is current when it is made and on that context only.
class ProgramCache {
public:
    struct Stats {
        int loaded = 0;    // programs linked from an entry
        int stored = 0;    // entries written
        int rejected = 0;  // entries found but not used: damaged, stale, or refused by the driver
    };

    // Nothing is read or written when the driver offers no binary format (Usable() is false).
    ProgramCache(std::filesystem::path directory, bool gles);

    bool Usable() const { return usable; }
    // A program linked from the entry for `key` when it holds `sources`; 0 when there is none or it
    // cannot be used.
    unsigned Load(const std::string& key, const std::string& sources);
    // Call before linking a program that will be stored.
    void PrepareForStore(unsigned program) const;
    // Writes the entry of a linked program; a failure is logged and otherwise ignored.
    void Store(unsigned program, const std::string& key, const std::string& sources);
    const Stats& stats() const { return counts; }

    // The file that holds `key`'s entry.
    std::filesystem::path EntryPath(const std::string& key) const;

private:
    std::filesystem::path directory;
    std::string driver;
    bool usable = false;
    Stats counts;
};

// FNV-1a, 64 bits.
std::uint64_t Fnv1a64(const void* data, std::size_t size, std::uint64_t seed = 0xcbf29ce484222325ull);

}  // namespace bumpfall
