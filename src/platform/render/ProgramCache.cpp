/*
 * Keeps linked GL programs on disk as driver binaries, so a later run can skip compiling them. An
 * entry holds a magic, the binary format, a hash of the sources, the driver's identity, the binary
 * and a checksum over all of that. Load returns 0 for anything it cannot use, and the caller then
 * has to build the program itself: create it, call PrepareForStore, link, then Store. All of it,
 * the constructor included, needs a current GL context.
 */
#include "platform/render/ProgramCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/GlApi.h"

namespace bumpfall {
namespace {

constexpr char kMagic[8] = {'B', 'F', 'P', 'R', 'O', 'G', '1', '\0'};
constexpr std::size_t kMaxEntryBytes = 32u << 20;  // far above any program; a larger file is damaged

std::string GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(gl::Get().GetString(name));
    return text != nullptr ? text : "";
}

bool HasExtension(const char* wanted) {
    const gl::Api& g = gl::Get();
    int count = 0;
    g.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (int i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(g.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name != nullptr && std::strcmp(name, wanted) == 0) {
            return true;
        }
    }
    return false;
}

// Program binaries are core in GLES 3.0 and GL 4.1; a 3.3 core context needs the extension. Entry
// points resolve on GLX whether or not they exist, so they say nothing by themselves.
bool DriverOffersBinaries(bool gles) {
    const gl::Api& g = gl::Get();
    if (g.ProgramBinary == nullptr || g.GetProgramBinary == nullptr || g.ProgramParameteri == nullptr) {
        return false;
    }
    int major = 0;
    int minor = 0;
    g.GetIntegerv(GL_MAJOR_VERSION, &major);
    g.GetIntegerv(GL_MINOR_VERSION, &minor);
    // GL 4.1 passes here, while a 3.3 context goes on to the extension check.
    const bool core = gles || major > 4 || (major == 4 && minor >= 1);
    if (!core && !HasExtension("GL_ARB_get_program_binary")) {
        return false;
    }
    // A driver may have the functions and still support no format, and then nothing could be
    // stored.
    int formats = 0;
    g.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// Reads fixed-size fields from an entry, failing on the first one that runs past its end.
class Reader {
public:
    explicit Reader(const std::vector<char>& b) : bytes(b) {}

    bool Read(void* out, std::size_t size) {
        // Compares with what is left instead of adding to at, because a damaged length field can
        // be huge. at never passes the end, so the subtraction cannot wrap.
        if (size > bytes.size() - at) {
            return false;
        }
        std::memcpy(out, bytes.data() + at, size);
        at += size;
        return true;
    }
    template <typename T>
    bool Read(T& value) {
        return Read(&value, sizeof value);
    }
    bool ReadText(std::string& text, std::size_t size) {
        if (size > bytes.size() - at) {
            return false;
        }
        text.assign(bytes.data() + at, size);
        at += size;
        return true;
    }
    std::size_t Offset() const { return at; }
    std::size_t Remaining() const { return bytes.size() - at; }

private:
    const std::vector<char>& bytes;
    std::size_t at = 0;
};

template <typename T>
void Append(std::vector<char>& out, const T& value) {
    const char* p = reinterpret_cast<const char*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// An empty result stands for a file that is absent, unreadable, too large or shorter than its
// reported size.
std::vector<char> ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxEntryBytes) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return {};
    }
    return bytes;
}

}  // namespace

// FNV-1a: each byte is xored in before the multiplication, so the order of bytes matters. Changing
// this function makes existing entries fail their checksum and be looked up under other names.
std::uint64_t Fnv1a64(const void* data, std::size_t size, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t hash = seed;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ p[i]) * 0x100000001b3ull;
    }
    return hash;
}

ProgramCache::ProgramCache(std::filesystem::path dir, bool gles)
    : directory(std::move(dir)),
      driver(GlText(GL_VENDOR) + "\n" + GlText(GL_RENDERER) + "\n" + GlText(GL_VERSION)),
      usable(!directory.empty() && DriverOffersBinaries(gles)) {}

// The name is 16 hex digits and ".bin", 20 characters, so it fits the buffer. The key itself is
// not stored in the entry; if two keys shared a hash, the source check in Load would tell their
// entries apart as long as their sources differ.
std::filesystem::path ProgramCache::EntryPath(const std::string& key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin",
                  static_cast<unsigned long long>(Fnv1a64(key.data(), key.size())));
    return directory / name;
}

unsigned ProgramCache::Load(const std::string& key, const std::string& sources) {
    if (!usable) {
        return 0;
    }
    const std::vector<char> bytes = ReadFile(EntryPath(key));
    if (bytes.empty()) {
        return 0;  // no entry yet
    }
    Reader reader(bytes);
    char magic[sizeof kMagic];
    std::uint32_t format = 0;
    std::uint64_t sourceHash = 0;
    std::uint32_t driverLength = 0;
    std::string entryDriver;
    std::uint32_t binaryLength = 0;
    // The reads must follow the order in which Store appends, and each runs only if those before
    // it succeeded. With a driver text of 60 bytes the binary starts at 8 + 4 + 8 + 4 + 60 + 4 =
    // 88. The last test demands exactly the binary and the checksum after that, so cut or extended
    // files fail.
    bool whole = reader.Read(magic, sizeof magic) && std::memcmp(magic, kMagic, sizeof magic) == 0 &&
                 reader.Read(format) && reader.Read(sourceHash) && reader.Read(driverLength) &&
                 reader.ReadText(entryDriver, driverLength) && reader.Read(binaryLength) &&
                 binaryLength > 0 && reader.Remaining() == std::size_t{binaryLength} + sizeof(std::uint64_t);
    const std::size_t binaryAt = reader.Offset();
    if (whole) {
        std::uint64_t checksum = 0;
        // Copied out because the checksum follows data of arbitrary length and may not be aligned.
        std::memcpy(&checksum, bytes.data() + binaryAt + binaryLength, sizeof checksum);
        whole = checksum == Fnv1a64(bytes.data(), binaryAt + binaryLength);
    }
    if (!whole || entryDriver != driver || sourceHash != Fnv1a64(sources.data(), sources.size())) {
        ++counts.rejected;  // damaged, or written by another driver or for other sources
        return 0;
    }
    const gl::Api& g = gl::Get();
    unsigned program = g.CreateProgram();
    g.ProgramBinary(program, format, bytes.data() + binaryAt, static_cast<GLsizei>(binaryLength));
    int linked = 0;
    g.GetProgramiv(program, GL_LINK_STATUS, &linked);
    // The driver may refuse a binary even when every check above passed; the link status is what
    // reveals it.
    if (linked == 0) {
        while (g.GetError() != GL_NO_ERROR) {
            // A refused binary may leave an error behind; it belongs to no later call.
        }
        g.DeleteProgram(program);
        ++counts.rejected;
        return 0;
    }
    ++counts.loaded;
    return program;
}

// Has to come before the program is linked, as the hint takes effect at the next link.
void ProgramCache::PrepareForStore(unsigned program) const {
    if (usable) {
        gl::Get().ProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
}

void ProgramCache::Store(unsigned program, const std::string& key, const std::string& sources) {
    if (!usable) {
        return;
    }
    const gl::Api& g = gl::Get();
    int length = 0;
    g.GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) {
        return;
    }
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    g.GetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) {
        return;
    }
    // Numbers are appended in the machine's own byte order, and Load reads them back the same way.
    std::vector<char> entry(kMagic, kMagic + sizeof kMagic);
    Append(entry, static_cast<std::uint32_t>(format));
    Append(entry, Fnv1a64(sources.data(), sources.size()));
    Append(entry, static_cast<std::uint32_t>(driver.size()));
    entry.insert(entry.end(), driver.begin(), driver.end());
    Append(entry, static_cast<std::uint32_t>(written));
    // Only the bytes the driver reported as written are kept, which may be fewer than the length
    // it announced.
    entry.insert(entry.end(), binary.begin(), binary.begin() + written);
    // The hash is computed before Append grows the entry, so it covers everything except itself,
    // as Load expects.
    Append(entry, Fnv1a64(entry.data(), entry.size()));

    // Written aside (a name of this process's own, as two games may store at once) and renamed over
    // the entry, so a reader never sees half a file.
    std::error_code error;
    // An error here is not examined: without the directory the file below fails to open, and that
    // is logged.
    std::filesystem::create_directories(directory, error);
    const std::filesystem::path path = EntryPath(key);
    std::filesystem::path partial = path;
    partial += ".";
    partial += std::to_string(::getpid());
    partial += ".part";
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(entry.data(), static_cast<std::streamsize>(entry.size()));
        if (!out.flush()) {
            Log::Warning("render: cannot write the program cache at " + partial.string());
            return;
        }
    }
    std::filesystem::rename(partial, path, error);
    if (error) {
        Log::Warning("render: cannot write the program cache at " + path.string() + ": " + error.message());
        // Reuses error, so the message has to be logged first.
        std::filesystem::remove(partial, error);
        return;
    }
    ++counts.stored;
}

}  // namespace bumpfall
