// Entries are one small header and the pixels, run-length coded when that is smaller; every field is
// checked against the key asked for, and the pixels against their checksum, before anything is used.
#include "engine/render/RasterCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// WriteHeader puts these four bytes first, and Read compares them before it looks at any other
// field, so a file that merely has a fitting name is refused early.
constexpr char kMagic[4] = {'Z', 'V', 'R', 'C'};
// The fields fill it without gaps: 4 bytes of magic, five 32-bit values up to 24, two 64-bit up to
// 40, two 32-bit up to 48, two 64-bit up to 64. The payload starts right behind it.
constexpr size_t kHeaderSize = 64;
constexpr uint32_t kRawEncoding = 0;
constexpr uint32_t kRunEncoding = 1;
// Top bit of a control word. Set, one pixel follows and is repeated; clear, that many literal
// pixels follow. 0x80000004 is a run of four, 2 announces two literals.
constexpr uint32_t kRunBit = 0x80000000u;
// The low 31 bits of a control word. Encode splits longer stretches at this count so that a length
// never spills into kRunBit.
constexpr uint32_t kMaxCount = 0x7fffffffu;
// Shorter runs cost more as a run token than as part of a literal stretch.
constexpr size_t kMinRun = 3;
// Two 64-bit hashes of 16 hex digits each, see EntryName.
constexpr size_t kEntryNameLength = 32;
// No sprite is this large; a header claiming more is damaged, whatever its checksum says.
constexpr uint32_t kMaxSide = 16384;
// mkstemp demands a template ending in six X. IsOurFile counts on these seven characters, so a
// change here must be made there too, or Prune no longer finds leftover temporary files.
constexpr const char* kTempSuffix = "-XXXXXX";

// Odd multipliers, so a multiplication modulo 2^64 loses no information. Entry names and stored
// checksums depend on them: with other values the existing entries no longer match.
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;

// r must lie in 1..63, since a shift by 64 is undefined; the callers here use 31 and 27.
uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

// Each step can be undone, so two different states never end in the same result; the shifts and
// multiplications only spread every input bit over the whole word.
uint64_t Avalanche(uint64_t h) {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return h;
}

// Low byte first whatever the host's byte order, so 2 is stored as 02 00 00 00. The Get functions
// walk back from the highest byte to match.
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void PutU64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
uint64_t GetU64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The entry's header in memory. It goes to disk field by field rather than as a block, so neither
// the compiler's padding nor the host's byte order gets into the file.
struct Header {
    uint32_t version = 0;
    uint32_t width = 0;   // of the raster
    uint32_t height = 0;
    uint32_t keyWidth = 0;  // asked for (a rasteriser may keep the source's aspect and give less)
    uint32_t keyHeight = 0;
    uint64_t contentHash = 0;
    uint64_t contentLength = 0;
    uint32_t rasteriser = 0;
    uint32_t encoding = 0;
    uint64_t payloadLength = 0;
    uint64_t payloadChecksum = 0;
};

// p must have room for kHeaderSize bytes. The offsets are the file format: they have to agree with
// ReadHeader, and moving one calls for a new kFormatVersion.
void WriteHeader(uint8_t* p, const Header& h) {
    std::memcpy(p, kMagic, 4);
    PutU32(p + 4, h.version);
    PutU32(p + 8, h.width);
    PutU32(p + 12, h.height);
    PutU32(p + 16, h.keyWidth);
    PutU32(p + 20, h.keyHeight);
    PutU64(p + 24, h.contentHash);
    PutU64(p + 32, h.contentLength);
    PutU32(p + 40, h.rasteriser);
    PutU32(p + 44, h.encoding);
    PutU64(p + 48, h.payloadLength);
    PutU64(p + 56, h.payloadChecksum);
}

// Only unpacks; nothing is judged here. The magic at offset 0 is skipped because Read has already
// compared it, and Read checks the values before using them.
Header ReadHeader(const uint8_t* p) {
    Header h;
    h.version = GetU32(p + 4);
    h.width = GetU32(p + 8);
    h.height = GetU32(p + 12);
    h.keyWidth = GetU32(p + 16);
    h.keyHeight = GetU32(p + 20);
    h.contentHash = GetU64(p + 24);
    h.contentLength = GetU64(p + 32);
    h.rasteriser = GetU32(p + 40);
    h.encoding = GetU32(p + 44);
    h.payloadLength = GetU64(p + 48);
    h.payloadChecksum = GetU64(p + 56);
    return h;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// An entry is 32 hex digits; a temporary file is an entry name, a dash and mkstemp's six characters.
bool IsOurFile(const std::string& name) {
    // The size test comes first because the next line reads the first 32 characters without
    // looking at the length.
    if (name.size() != kEntryNameLength && name.size() != kEntryNameLength + 7) return false;
    if (!std::all_of(name.begin(), name.begin() + kEntryNameLength, IsHex)) return false;
    return name.size() == kEntryNameLength || name[kEntryNameLength] == '-';
}

// Reads exactly size bytes; false on a short read or an error.
bool ReadAll(int fd, void* out, size_t size) {
    auto* p = static_cast<uint8_t*>(out);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        // A signal arrived before any byte was transferred; that is no error, so the call is
        // repeated.
        if (n < 0 && errno == EINTR) continue;
        // Zero means the end of the file came before size bytes were read.
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// write may take only part of the data, so it goes on from where the last call stopped. True means
// the system accepted every byte.
bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Sole owner of a file descriptor: every early return in Read and Write closes it. A negative
// value, as from a failed open, is allowed and is not closed.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same number twice, and by then it may belong to another file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, so a failed close (a full disk shows up here on some file systems) can be seen.
    bool Close() {
        int fd = fd_;
        // Given up before the close, so the destructor does not close it again, even when close
        // reports a failure.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace

uint64_t RasterCache::Hash64(std::string_view bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t n = bytes.size();
    // The length goes into the start value, so inputs that differ only in trailing zero bytes
    // start from different states.
    uint64_t h = kPrime3 ^ (uint64_t(n) * kPrime1);
    auto step = [&h](uint64_t word) {
        word *= kPrime2;
        word = Rotl(word, 31);
        word *= kPrime1;
        h ^= word;
        h = Rotl(h, 27) * kPrime1 + kPrime3;
    };
    while (n >= 8) {
        uint64_t word;
        // Copied rather than read through a cast pointer, as the bytes may sit at any alignment.
        std::memcpy(&word, p, 8);
        step(word);
        p += 8;
        n -= 8;
    }
    if (n > 0) {
        uint64_t word = 0;
        for (size_t i = 0; i < n; ++i) word |= uint64_t(p[i]) << (8 * i);
        // The one to seven bytes left over fill at most the low 56 bits, which leaves the top byte
        // free for their number. Eleven bytes make one full step, then one with three bytes and a
        // 3 on top.
        step(word ^ (uint64_t(n) << 56));
    }
    return Avalanche(h);
}

RasterCache::Key RasterCache::MakeKey(std::string_view sourceBytes, int width, int height, uint32_t rasteriser) {
    Key k;
    k.contentHash = Hash64(sourceBytes);
    k.contentLength = sourceBytes.size();
    // A negative size becomes 0; cast directly, -1 would turn into 4294967295.
    k.width = static_cast<uint32_t>(std::max(width, 0));
    k.height = static_cast<uint32_t>(std::max(height, 0));
    k.rasteriser = rasteriser;
    return k;
}

// The first 16 digits are the content hash, the last 16 a hash of everything else in the key plus
// the format version. Different keys could still share a name, which is why Read compares the
// whole key with the header.
std::string RasterCache::EntryName(const Key& key) {
    uint8_t rest[24];
    PutU64(rest, key.contentLength);
    PutU32(rest + 8, key.width);
    PutU32(rest + 12, key.height);
    PutU32(rest + 16, key.rasteriser);
    PutU32(rest + 20, kFormatVersion);
    uint64_t second = Hash64(std::string_view(reinterpret_cast<const char*>(rest), sizeof rest));
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name(kEntryNameLength, '0');
    for (int i = 0; i < 16; ++i) {
        // Nibble 0 is the lowest and goes to the right end of its half, so each hash reads with
        // its most significant digit first.
        name[size_t(15 - i)] = kDigits[(key.contentHash >> (4 * i)) & 0xF];
        name[size_t(31 - i)] = kDigits[(second >> (4 * i)) & 0xF];
    }
    return name;
}

RasterCache::RasterCache(std::string folder, uint64_t capacityBytes)
    : folder_(std::move(folder)), capacity_(capacityBytes) {
    std::error_code ec;
    if (!folder_.empty()) fs::create_directories(folder_, ec);
    // This test decides, not the outcome of create_directories, so a folder that already exists is
    // fine. An empty name is refused without touching the file system.
    if (folder_.empty() || !fs::is_directory(folder_, ec)) {
        Log::Warning("The raster cache folder '" + folder_ + "' cannot be used" +
                     (ec ? " (" + ec.message() + ")" : std::string()) + "; sprites are rasterised every start");
        return;
    }
    // Has to be set before Prune, which returns at once while the cache is off and would leave
    // storedBytes_ at 0.
    enabled_ = true;
    Prune();
}

void RasterCache::WarnOnce(const std::string& entry, const std::string& why) {
    // Goes by the entry alone: a second problem with the same entry, even a different one, stays
    // silent for the life of this object.
    if (!warned_.insert(entry).second) return;
    Log::Warning("Raster cache entry " + (fs::path(folder_) / entry).string() + " is not used: " + why);
}

// The checks run from cheap to costly, and each relies on those before it: file type and size,
// magic, version, key, raster size, payload length, and only then the pixels. Whatever fails, the
// caller gets nullopt and rasterises.
std::optional<RasterCache::Raster> RasterCache::Read(const Key& key) {
    if (!enabled_) return std::nullopt;
    const std::string name = EntryName(key);
    const std::string path = (fs::path(folder_) / name).string();
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // No entry, or no folder any more (that is the writer's one warning): a plain miss.
        if (errno != ENOENT && errno != ENOTDIR) WarnOnce(name, std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Asked of the open descriptor, not the path: if a writer renames a new entry into place
    // meanwhile, size and content still come from the same file.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        WarnOnce(name, "not a regular file");
        return std::nullopt;
    }
    uint8_t raw[kHeaderSize];
    if (static_cast<uint64_t>(st.st_size) < kHeaderSize || !ReadAll(fd.get(), raw, kHeaderSize)) {
        WarnOnce(name, "truncated header");
        return std::nullopt;
    }
    if (std::memcmp(raw, kMagic, 4) != 0) {
        WarnOnce(name, "not a raster cache entry");
        return std::nullopt;
    }
    const Header h = ReadHeader(raw);
    if (h.version != kFormatVersion) {
        WarnOnce(name, "format version " + std::to_string(h.version) + ", expected " + std::to_string(kFormatVersion));
        return std::nullopt;
    }
    if (h.keyWidth != key.width || h.keyHeight != key.height || h.contentHash != key.contentHash ||
        h.contentLength != key.contentLength || h.rasteriser != key.rasteriser) {
        WarnOnce(name, "it holds another raster");
        return std::nullopt;
    }
    // Multiplied in 64 bits, which two 32-bit factors cannot overflow. The limits below then hold
    // it to 16384 x 16384 pixels before any memory is requested.
    const uint64_t count = uint64_t(h.width) * h.height;
    if (h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide) {
        WarnOnce(name, "a raster of " + std::to_string(h.width) + "x" + std::to_string(h.height));
        return std::nullopt;
    }
    const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    // The subtraction cannot wrap, as the file is known to hold at least a header. A control word
    // yields at least one pixel, so runs never need more than 8 bytes per pixel. For 6 pixels, raw
    // must be exactly 24 bytes and runs at most 56.
    if (h.payloadLength != fileSize - kHeaderSize || (h.encoding != kRawEncoding && h.encoding != kRunEncoding) ||
        (h.encoding == kRawEncoding && h.payloadLength != count * 4) ||
        (h.encoding == kRunEncoding && h.payloadLength > count * 8 + 8)) {
        WarnOnce(name, "its length does not match its header");
        return std::nullopt;
    }
    Raster r;
    r.width = static_cast<int>(h.width);
    r.height = static_cast<int>(h.height);
    r.pixels.resize(count);
    bool ok = false;
    if (h.encoding == kRawEncoding) {
        // Raw pixels are read straight into the result. On a mismatch r is dropped, so the caller
        // never sees them.
        ok = ReadAll(fd.get(), r.pixels.data(), h.payloadLength) &&
             Hash64(std::string_view(reinterpret_cast<const char*>(r.pixels.data()), h.payloadLength)) ==
                 h.payloadChecksum;
    } else {
        std::vector<uint8_t> payload(h.payloadLength);
        // The order matters: the checksum covers the encoded bytes, so it is compared before
        // Decode interprets them. Decode still checks its own bounds.
        ok = ReadAll(fd.get(), payload.data(), payload.size()) &&
             Hash64(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size())) ==
                 h.payloadChecksum &&
             Decode(payload.data(), payload.size(), r.pixels.data(), r.pixels.size());
    }
    if (!ok) {
        WarnOnce(name, "its pixels are damaged (checksum)");
        return std::nullopt;
    }
    // The modification time doubles as the last use, which pruning goes by.
    ::futimens(fd.get(), nullptr);
    return r;
}

// pixels must hold width * height values. Bad arguments, an oversized raster or one beyond the
// capacity only return false; a failing file operation also ends writing for this object.
bool RasterCache::Write(const Key& key, const uint32_t* pixels, int width, int height) {
    if (!enabled_ || !writable_ || !pixels || width <= 0 || height <= 0) return false;
    if (width > int(kMaxSide) || height > int(kMaxSide)) return false;
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> runs = Encode(pixels, count);
    // Runs must be strictly smaller; on a tie the raw form wins, as it needs no decoding.
    const bool useRuns = runs.size() < count * 4;
    const uint8_t* payload = useRuns ? runs.data() : reinterpret_cast<const uint8_t*>(pixels);
    const size_t payloadLength = useRuns ? runs.size() : count * 4;
    if (kHeaderSize + payloadLength > capacity_) return false;  // would push everything else out

    Header h;
    h.version = kFormatVersion;
    h.width = uint32_t(width);
    h.height = uint32_t(height);
    h.keyWidth = key.width;
    h.keyHeight = key.height;
    h.contentHash = key.contentHash;
    h.contentLength = key.contentLength;
    h.rasteriser = key.rasteriser;
    h.encoding = useRuns ? kRunEncoding : kRawEncoding;
    h.payloadLength = payloadLength;
    h.payloadChecksum = Hash64(std::string_view(reinterpret_cast<const char*>(payload), payloadLength));
    uint8_t header[kHeaderSize];
    WriteHeader(header, h);

    const std::string name = EntryName(key);
    const std::string path = (fs::path(folder_) / name).string();
    std::string temp = path + kTempSuffix;
    auto fail = [&](const std::string& what, bool removeTemp) {
        // Saved first, because unlink may overwrite errno.
        const std::string why = std::strerror(errno);
        if (removeTemp) ::unlink(temp.c_str());
        writable_ = false;
        Log::Warning("Cannot " + what + " in the raster cache folder '" + folder_ + "' (" + why +
                     "); new rasters are not kept");
        return false;
    };
    // mkstemp replaces the X characters inside temp, so from here on temp is the real name, which
    // fail unlinks and rename moves. The file lies in the cache folder because rename cannot cross
    // file systems.
    Fd fd(::mkstemp(temp.data()));
    if (fd.get() < 0) return fail("make a file", false);
    if (!WriteAll(fd.get(), header, kHeaderSize) || !WriteAll(fd.get(), payload, payloadLength))
        return fail("write " + temp, true);
    // Closed before the rename, so an error reported only on closing keeps the entry from being
    // published.
    if (!fd.Close()) return fail("write " + temp, true);
    struct stat old {};
    // Measured before the rename, which makes the old file disappear; 0 when there was none.
    const uint64_t replaced = ::stat(path.c_str(), &old) == 0 ? static_cast<uint64_t>(old.st_size) : 0;
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("store " + name, true);
    // With 1000 bytes stored, 300 replaced and 64 + 136 written, this gives 900. The min keeps the
    // unsigned value from wrapping when the count lags behind the folder.
    storedBytes_ = storedBytes_ - std::min(storedBytes_, replaced) + kHeaderSize + payloadLength;
    if (storedBytes_ > capacity_) Prune();
    return true;
}

// Counts the folder afresh, so it also corrects storedBytes_ for changes made by others. Files are
// gathered first and removed after the walk, so the iterator never runs over a folder being
// emptied.
void RasterCache::Prune() {
    if (!enabled_) return;
    struct Found {
        int64_t seconds;
        int64_t nanos;
        std::string name;
        uint64_t size;
    };
    std::vector<Found> files;
    uint64_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!IsOurFile(name)) continue;  // never touch what we did not write
        struct stat st {};
        // lstat does not follow links, so a symbolic link with a fitting name is skipped.
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        files.push_back({st.st_mtim.tv_sec, st.st_mtim.tv_nsec, std::move(name), static_cast<uint64_t>(st.st_size)});
        total += static_cast<uint64_t>(st.st_size);
    }
    if (total > capacity_) {
        // Oldest modification time first, which Read renews on a hit; the name settles equal
        // times.
        std::sort(files.begin(), files.end(), [](const Found& a, const Found& b) {
            return std::tie(a.seconds, a.nanos, a.name) < std::tie(b.seconds, b.nanos, b.name);
        });
        for (const Found& f : files) {
            // With a capacity of 100 and files of 60, 30 and 40, oldest first, the total is 130;
            // removing the 60 leaves 70 and the loop ends.
            if (total <= capacity_) break;
            // A file that is already gone counts as removed. One that cannot be removed stays in
            // the total, so the next oldest goes instead.
            if (::unlink((fs::path(folder_) / f.name).c_str()) == 0 || errno == ENOENT) total -= f.size;
        }
    }
    storedBytes_ = total;
}

// A, A, A, A, B, C becomes a run word with A and a literal word with B and C: 8 + 12 = 20 bytes
// against 24 raw. Control words are little-endian, while pixels keep the byte order of memory. No
// pixels give an empty payload.
std::vector<uint8_t> RasterCache::Encode(const uint32_t* pixels, size_t count) {
    std::vector<uint8_t> out;
    out.reserve(count + 64);
    auto put = [&out](uint32_t control) {
        size_t at = out.size();
        out.resize(at + 4);
        PutU32(out.data() + at, control);
    };
    auto putPixels = [&out](const uint32_t* p, size_t n) {
        size_t at = out.size();
        out.resize(at + n * 4);
        std::memcpy(out.data() + at, p, n * 4);
    };
    auto flushLiteral = [&](size_t from, size_t to) {
        while (from < to) {
            size_t n = std::min<size_t>(to - from, kMaxCount);
            put(static_cast<uint32_t>(n));
            putPixels(pixels + from, n);
            from += n;
        }
    };
    // Everything before literalStart has been written; the pixels from there to i wait as literals
    // until a long enough run or the end flushes them.
    size_t literalStart = 0;
    size_t i = 0;
    while (i < count) {
        size_t j = i + 1;
        while (j < count && pixels[j] == pixels[i] && j - i < kMaxCount) ++j;
        // A shorter run is not written here; it stays pending and joins the literal stretch around
        // it.
        if (j - i >= kMinRun) {
            flushLiteral(literalStart, i);
            put(kRunBit | static_cast<uint32_t>(j - i));
            putPixels(pixels + i, 1);
            literalStart = j;
        }
        i = j;
    }
    flushLiteral(literalStart, count);
    return out;
}

// Needs no checksum to stay within its buffers: every length is compared with what is left before
// it is used. When it returns false, pixels may already be partly filled.
bool RasterCache::Decode(const uint8_t* data, size_t size, uint32_t* pixels, size_t count) {
    size_t at = 0;
    size_t filled = 0;
    while (at < size) {
        if (size - at < 4) return false;
        const uint32_t control = GetU32(data + at);
        at += 4;
        const size_t n = control & kMaxCount;
        // A zero count is never written by Encode. filled never exceeds count, so the subtraction
        // cannot wrap.
        if (n == 0 || n > count - filled) return false;
        if (control & kRunBit) {
            if (size - at < 4) return false;
            uint32_t pixel;
            std::memcpy(&pixel, data + at, 4);
            at += 4;
            std::fill_n(pixels + filled, n, pixel);
        } else {
            // Dividing the rest, instead of multiplying n, keeps the comparison free of overflow.
            if ((size - at) / 4 < n) return false;
            std::memcpy(pixels + filled, data + at, n * 4);
            at += n * 4;
        }
        filled += n;
    }
    // A payload that ends early is refused too, so no pixel is left unset.
    return filled == count;
}

}  // namespace engine
