// A folder of rasterised sprites kept between runs, so a warm start reads pixels instead of rasterising.
// Bytes in, pixels out: it knows nothing of SDL; entries are checked in full before any pixel is used.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RasterCache {
public:
    // Bumped whenever the entry layout or the meaning of its pixels changes: older entries are then
    // ignored and written over.
    static constexpr uint32_t kFormatVersion = 2;  // 2: sprite rasters are kept as ARGB8888, no longer RGBA32
    static constexpr uint64_t kDefaultCapacityBytes = 64ull << 20;

    // Everything a raster depends on. The source is named by its content, never by its path or date, so
    // an edited file, another size or another rasteriser never reads an old entry.
    struct Key {
        uint64_t contentHash = 0;
        uint64_t contentLength = 0;
        uint32_t width = 0;  // the size asked for
        uint32_t height = 0;
        uint32_t rasteriser = 0;  // the rasteriser's identity (e.g. its library version)
        bool operator==(const Key&) const = default;
    };

    // width x height 32-bit pixels, top row first, no padding, in the rasteriser's own byte order.
    struct Raster {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
    };

    // A fast 64-bit hash of a byte string (eight bytes a step, a full avalanche at the end).
    static uint64_t Hash64(std::string_view bytes);
    static Key MakeKey(std::string_view sourceBytes, int width, int height, uint32_t rasteriser);
    // The entry's file name: 32 hex digits made from the key alone.
    static std::string EntryName(const Key& key);

    // folder is made if missing. A folder that cannot be made or is not a folder turns the cache off,
    // with one warning; the caller then rasterises as if there were no cache.
    explicit RasterCache(std::string folder, uint64_t capacityBytes = kDefaultCapacityBytes);
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    bool IsEnabled() const { return enabled_; }
    const std::string& Folder() const { return folder_; }

    // The stored raster of this key, or nullopt when there is none or it cannot be trusted (truncated,
    // damaged, another version, size or key, a foreign file): such an entry gets one warning and is
    // replaced by the next Write. A hit marks the entry as recently used.
    std::optional<Raster> Read(const Key& key);
    // Stores width x height pixels under key (the raster's size may differ from the key's: a rasteriser
    // that keeps the source's aspect gives less than asked); readers see the whole entry or none (a temporary file in
    // the same folder, then a rename). False when the cache is off or the write failed: the first
    // failure is warned about and turns writing off for this object.
    bool Write(const Key& key, const uint32_t* pixels, int width, int height);

    // Removes the least recently used entries (and leftover temporary files) until the folder's
    // entries fit the capacity. Runs on opening and after a write that goes over.
    void Prune();
    // The bytes of entries as last counted (opening, pruning, and this object's writes since).
    uint64_t StoredBytes() const { return storedBytes_; }

    // The encoded payload of an entry: runs of equal pixels and stretches of literal ones.
    static std::vector<uint8_t> Encode(const uint32_t* pixels, size_t count);
    // false when the payload does not decode to exactly count pixels.
    static bool Decode(const uint8_t* data, size_t size, uint32_t* pixels, size_t count);

private:
    void WarnOnce(const std::string& entry, const std::string& why);

    std::string folder_;
    uint64_t capacity_;
    bool enabled_ = false;
    bool writable_ = true;
    uint64_t storedBytes_ = 0;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
