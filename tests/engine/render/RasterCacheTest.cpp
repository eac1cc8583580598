// The disk raster cache on its own: what a key depends on, entries surviving a new object, damaged
// entries never used, two processes writing one entry, unusable folders, and pruning by last use.
#include "engine/render/RasterCache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::RasterCache;
namespace fs = std::filesystem;

namespace {

// Runs the cache against real folders under the system's temporary path. A raster goes in through
// Write under a key made from the SVG bytes, the asked-for size and a rasteriser number, and comes
// back through Read; several tests open a second RasterCache on the same folder, so that what they
// read comes from disk. LogCapture counts the warnings, because a bad entry or folder must be
// reported once and not on every call. TempFolder deletes its folder when it goes, so it must
// outlive the caches opened on it.
class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "zorvale-rcache-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fs::path path;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// Replaces the whole file if it exists, and closes it before returning.
void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Counts the warning level only; errors and plain messages do not show up here.
int Warnings(const LogCapture& log) {
    int n = 0;
    for (const auto& r : log.Records()) n += r.level == LogLevel::Warning ? 1 : 0;
    return n;
}

// Pixels like a sprite's: a transparent margin, a flat body and a gradient band.
std::vector<uint32_t> SpriteLike(int w, int h, uint32_t salt = 0) {
    // Zero is a fully transparent pixel, so the margin needs no drawing.
    std::vector<uint32_t> p(size_t(w) * size_t(h), 0);
    // For 96 x 80 the body covers rows 20 to 59 and columns 24 to 71. Rows 20 to 39 are one colour
    // and make long runs; from row 40 on, each pixel differs from its neighbour and makes none.
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x)
            p[size_t(y) * size_t(w) + size_t(x)] = y < h / 2 ? 0xFF3366CCu + salt : 0xFF000000u | uint32_t(x * 37 + y * 11) | salt;
    return p;
}

// A xorshift generator: the same seed gives the same pixels, and no two neighbours are equal, so
// run coding gains nothing.
std::vector<uint32_t> Noise(size_t n, uint32_t seed) {
    std::vector<uint32_t> p(n);
    // The state must not be zero, or the shifts would yield zero for ever. Setting the low bit
    // prevents that, and makes seeds 2 and 3 equal.
    uint32_t s = seed | 1;
    for (auto& v : p) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        v = s;
    }
    return p;
}

RasterCache::Key KeyOf(const std::string& svg, int w, int h, uint32_t rasteriser = 0x020603) {
    return RasterCache::MakeKey(svg, w, h, rasteriser);
}

// Sets access and modification time alike, so a test can fix the order of last use without
// waiting. A failed ASSERT leaves only this helper, not the calling test.
void SetUseTime(const fs::path& p, time_t seconds) {
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0) << p;
}

TEST(RasterCache, AKeyFollowsTheBytesTheSizeAndTheRasteriserOnly) {
    const std::string svg = "<svg width='64' height='64'><rect fill='red'/></svg>";
    std::string edited = svg;
    edited[20] = 'x';  // same length, one byte changed
    // Width and height differ on purpose, otherwise swapping them would give the same key.
    const auto base = KeyOf(svg, 64, 32);
    EXPECT_EQ(KeyOf(std::string(svg), 64, 32), base) << "a copy of the same bytes (another path) is the same key";
    // The name serves as a file name in the cache folder, so it has to be of fixed length and
    // plain hex digits.
    const std::string name = RasterCache::EntryName(base);
    ASSERT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;

    struct Case {
        const char* what;
        RasterCache::Key key;
    } cases[] = {
        {"one byte edited", KeyOf(edited, 64, 32)},
        {"a byte appended", KeyOf(svg + " ", 64, 32)},
        {"another width", KeyOf(svg, 65, 32)},
        {"another height", KeyOf(svg, 64, 33)},
        {"width and height swapped", KeyOf(svg, 32, 64)},
        {"another rasteriser", KeyOf(svg, 64, 32, 0x020700)},
    };
    // The name is checked as well as the key: two keys with one name would share a file and keep
    // replacing each other.
    for (const auto& c : cases) {
        EXPECT_NE(RasterCache::EntryName(c.key), name) << c.what;
        EXPECT_FALSE(c.key == base) << c.what;
    }
    // Trailing bytes that are zero still count (the tail of the hash is length-aware).
    EXPECT_NE(RasterCache::Hash64(std::string("ab\0", 3)), RasterCache::Hash64("ab"));
}

TEST(RasterCache, EntriesComeBackPixelExactThroughANewObjectAndFlatArtIsStoredSmall) {
    TempFolder dir;
    struct Case {
        const char* what;
        int w, h;
        std::vector<uint32_t> pixels;
        bool compresses;
    };
    std::vector<Case> cases;
    // 20000 pixels are 80000 bytes raw, and the check below wants fewer than a quarter of that on
    // disk.
    cases.push_back({"all transparent", 200, 100, std::vector<uint32_t>(20000, 0), true});
    cases.push_back({"a sprite", 96, 80, SpriteLike(96, 80), true});
    cases.push_back({"noise (no runs)", 50, 40, Noise(2000, 7), false});
    cases.push_back({"one pixel", 1, 1, {0x80112233u}, false});
    // Runs of 1 to 6 pixels, 21 in all for 7 x 3, cover the changes between repeated and single
    // pixels.
    cases.push_back({"short runs", 7, 3, {1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 5, 5, 5, 6, 6, 7, 7, 7, 7, 7, 7}, false});
    {
        // This writer is gone before the reading starts, so the second object cannot draw on its
        // memory.
        RasterCache cache(dir.path.string());
        ASSERT_TRUE(cache.IsEnabled());
        for (size_t i = 0; i < cases.size(); ++i) {
            // The raster may be smaller than asked for (a rasteriser that keeps the aspect).
            ASSERT_TRUE(cache.Write(KeyOf("svg" + std::to_string(i), cases[i].w + 5, cases[i].h), cases[i].pixels.data(),
                                    cases[i].w, cases[i].h))
                << cases[i].what;
        }
    }
    // Starts after the writes, so the count at the end covers opening and reading only.
    LogCapture log;
    RasterCache again(dir.path.string());
    for (size_t i = 0; i < cases.size(); ++i) {
        // Must repeat the asked-for width of w + 5 used when writing. The result still reports the
        // real width w.
        const auto key = KeyOf("svg" + std::to_string(i), cases[i].w + 5, cases[i].h);
        auto r = again.Read(key);
        ASSERT_TRUE(r) << cases[i].what;
        EXPECT_EQ(r->width, cases[i].w) << cases[i].what;
        EXPECT_EQ(r->height, cases[i].h) << cases[i].what;
        EXPECT_EQ(r->pixels, cases[i].pixels) << cases[i].what;
        const auto stored = fs::file_size(dir.path / RasterCache::EntryName(key));
        const auto raw = cases[i].pixels.size() * 4;
        // The allowance of 64 bytes is the entry header: 2000 noise pixels may take 8000 + 64
        // bytes, so data that does not compress must not grow.
        if (cases[i].compresses) EXPECT_LT(stored, raw / 4) << cases[i].what;
        else EXPECT_LE(stored, raw + 64) << cases[i].what << ": never much larger than raw";
    }
    EXPECT_FALSE(again.Read(KeyOf("never written", 10, 10)));
    EXPECT_EQ(Warnings(log), 0) << "a plain miss is not worth a warning";
}

// Decode has to use up all the input and fill exactly the number of pixels asked for; anything
// else returns false.
TEST(RasterCache, RunCodingRejectsPayloadsThatDoNotFillTheRasterExactly) {
    const auto pixels = SpriteLike(40, 30);
    const auto coded = RasterCache::Encode(pixels.data(), pixels.size());
    std::vector<uint32_t> out(pixels.size());
    ASSERT_TRUE(RasterCache::Decode(coded.data(), coded.size(), out.data(), out.size()));
    EXPECT_EQ(out, pixels);
    EXPECT_FALSE(RasterCache::Decode(coded.data(), coded.size() - 1, out.data(), out.size())) << "cut short";
    // The coded data holds 40 * 30 = 1200 pixels, so a request for 1201 runs out of input and one
    // for 1199 has a pixel too many.
    EXPECT_FALSE(RasterCache::Decode(coded.data(), coded.size(), out.data(), out.size() + 1)) << "too few pixels";
    EXPECT_FALSE(RasterCache::Decode(coded.data(), coded.size(), out.data(), out.size() - 1)) << "too many pixels";
    // A run of no pixels would use up input without getting any further, so it is refused rather
    // than skipped.
    const uint8_t zeroCount[8] = {0, 0, 0, 0, 1, 2, 3, 4};
    EXPECT_FALSE(RasterCache::Decode(zeroCount, sizeof zeroCount, out.data(), out.size()));
}

// Each damage turns a good entry into one that must not be used; offsets are those of the entry header
// (magic 0, version 4, raster size 8, asked size 16, content hash 24, payload from 64).
TEST(RasterCache, ADamagedEntryIsIgnoredWithOneWarningAndTheNextWriteReplacesIt) {
    // The flipped pixel byte leaves the file length and header intact, so only a check on the
    // payload itself can notice it. The huge raster sets the top byte of a little-endian width,
    // turning 64 into more than two thousand million, which must be refused before memory is taken
    // for it.
    struct Case {
        const char* what;
        void (*damage)(std::string& bytes);
    } cases[] = {
        {"empty file", [](std::string& b) { b.clear(); }},
        {"truncated header", [](std::string& b) { b.resize(30); }},
        {"header only", [](std::string& b) { b.resize(64); }},
        {"truncated pixels", [](std::string& b) { b.resize(b.size() - 5); }},
        {"bytes appended", [](std::string& b) { b += "extra"; }},
        {"a pixel byte flipped", [](std::string& b) { b[b.size() - 3] ^= 0x40; }},
        {"foreign file", [](std::string& b) { b = "<svg>not a raster at all, just some text of a similar length</svg>" + b; }},
        {"magic changed", [](std::string& b) { b[0] = 'X'; }},
        {"another format version", [](std::string& b) { b[4] = char(b[4] + 1); }},
        {"another raster width", [](std::string& b) { b[8] = char(b[8] + 1); }},
        {"a huge raster claimed", [](std::string& b) { b[11] = 0x7f; }},
        {"another asked-for size", [](std::string& b) { b[16] = char(b[16] + 1); }},
        {"another content hash", [](std::string& b) { b[24] ^= 1; }},
    };
    const auto pixels = SpriteLike(64, 48);
    const auto key = KeyOf("<svg/>", 64, 48);
    for (const auto& c : cases) {
        // A new folder for each case, so no damage or warning carries over to the next.
        TempFolder dir;
        const fs::path entry = dir.path / RasterCache::EntryName(key);
        {
            RasterCache writer(dir.path.string());
            ASSERT_TRUE(writer.Write(key, pixels.data(), 64, 48));
        }
        std::string bytes = ReadFile(entry);
        c.damage(bytes);
        WriteFile(entry, bytes);

        LogCapture log;
        // Opened after the damage, so it meets the bad entry with no memory of the good one.
        RasterCache cache(dir.path.string());
        EXPECT_FALSE(cache.Read(key)) << c.what;
        EXPECT_FALSE(cache.Read(key)) << c.what;
        EXPECT_EQ(Warnings(log), 1) << c.what << ": one warning however often it is asked for";
        EXPECT_TRUE(log.Contains(RasterCache::EntryName(key))) << c.what;
        // Having refused this key twice must not stop the same object from storing it again and
        // then serving it.
        ASSERT_TRUE(cache.Write(key, pixels.data(), 64, 48)) << c.what;
        auto r = cache.Read(key);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->pixels, pixels) << c.what;
    }
}

TEST(RasterCache, AFolderWhereTheEntryShouldBeIsIgnoredWithoutACrash) {
    TempFolder dir;
    const auto key = KeyOf("<svg/>", 8, 8);
    // POSIX lets a folder be opened for reading and fails only at the read, so a successful open
    // proves nothing.
    fs::create_directory(dir.path / RasterCache::EntryName(key));
    LogCapture log;
    RasterCache cache(dir.path.string());
    EXPECT_FALSE(cache.Read(key));
    EXPECT_EQ(Warnings(log), 1);
}

// Two game processes rasterising the same sprite at once: a reader sees either writer's whole entry or
// none, never a mix or a part, and nothing is left behind.
TEST(RasterCache, TwoProcessesWritingOneEntryNeverLeaveAPartialEntryToRead) {
    TempFolder dir;
    const auto key = KeyOf("<svg>shared</svg>", 256, 256);
    const auto a = Noise(256 * 256, 1);  // noise is stored raw: the largest, slowest write
    const auto b = SpriteLike(256, 256, 5);
    constexpr int kWrites = 150;
    // Both children are forked before the parent starts reading, and each makes its own
    // RasterCache, so the folder is all they share.
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        // The child leaves through _exit, which skips destructors; a normal return would run
        // TempFolder's and delete the folder the others still use. Its exit code is 0 only if all
        // 150 writes succeeded.
        if (writers[w] == 0) {
            RasterCache cache(dir.path.string());
            const auto& mine = w == 0 ? a : b;
            int ok = 0;
            for (int i = 0; i < kWrites; ++i) ok += cache.Write(key, mine.data(), 256, 256) ? 1 : 0;
            ::_exit(ok == kWrites ? 0 : 1);
        }
    }
    LogCapture log;
    int hits = 0, bad = 0;
    int running = 2;
    // -1 marks a writer not yet collected. With WNOHANG, waitpid returns 0 and leaves the value
    // alone while the child runs, so each child is counted down once.
    int status[2] = {-1, -1};
    while (running > 0) {
        // A fresh object each time, so a warning about a bad entry would be logged again.
        RasterCache reader(dir.path.string());
        // A miss is fine, as nothing may have been written yet. A hit has to equal one writer's
        // pixels in full.
        if (auto r = reader.Read(key)) {
            ++hits;
            if (r->pixels != a && r->pixels != b) ++bad;
        }
        for (int w = 0; w < 2; ++w)
            if (status[w] == -1 && ::waitpid(writers[w], &status[w], WNOHANG) == writers[w]) --running;
    }
    for (int w = 0; w < 2; ++w) {
        ASSERT_TRUE(WIFEXITED(status[w]));
        EXPECT_EQ(WEXITSTATUS(status[w]), 0) << "writer " << w << " had a failed write";
    }
    EXPECT_EQ(bad, 0) << "of " << hits << " reads";
    EXPECT_EQ(Warnings(log), 0) << "a reader met a partial entry";
    // With both writers finished a miss is no longer allowed: the last complete entry must be
    // there.
    RasterCache after(dir.path.string());
    auto r = after.Read(key);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->pixels == a || r->pixels == b);
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left";
}

TEST(RasterCache, AFolderThatCannotBeMadeMeansNoCacheAndOneWarning) {
    TempFolder dir;
    WriteFile(dir.path / "file", "a regular file");  // even root cannot make a folder under a file
    const auto pixels = SpriteLike(8, 8);
    LogCapture log;
    RasterCache cache((dir.path / "file" / "rasters").string());
    EXPECT_FALSE(cache.IsEnabled());
    EXPECT_FALSE(cache.Read(KeyOf("<svg/>", 8, 8)));
    EXPECT_FALSE(cache.Write(KeyOf("<svg/>", 8, 8), pixels.data(), 8, 8));
    // Covers opening, the read and the write together: the refusal at opening is the only one
    // reported.
    EXPECT_EQ(Warnings(log), 1);
    EXPECT_TRUE(log.Contains("rasters"));

    // Clearing makes the next count stand for the second cache alone.
    log.Clear();
    RasterCache empty("");
    EXPECT_FALSE(empty.IsEnabled());
    EXPECT_EQ(Warnings(log), 1);
}

TEST(RasterCache, AFolderThatStopsTakingWritesWarnsOnceAndStillServesWhatItHas) {
    TempFolder dir;
    const fs::path folder = dir.path / "rasters";
    const auto pixels = SpriteLike(16, 16);
    // Opening creates the folder, which does not exist yet.
    RasterCache cache(folder.string());
    ASSERT_TRUE(cache.Write(KeyOf("kept", 16, 16), pixels.data(), 16, 16));
    // The folder goes and a file takes its place: no write can succeed, as root or not.
    const fs::path moved = dir.path / "moved";
    fs::rename(folder, moved);
    WriteFile(folder, "in the way");
    LogCapture log;
    EXPECT_FALSE(cache.Write(KeyOf("a", 16, 16), pixels.data(), 16, 16));
    EXPECT_FALSE(cache.Write(KeyOf("b", 16, 16), pixels.data(), 16, 16));
    EXPECT_FALSE(cache.Read(KeyOf("kept", 16, 16)));
    // Two failed writes and a read that found nothing add up to one warning.
    EXPECT_EQ(Warnings(log), 1) << "one warning for the folder, none per sprite";
    fs::remove(folder);
    fs::rename(moved, folder);
    // The same object reads the entry once the folder is back, so failed writes must not switch
    // reading off.
    EXPECT_TRUE(cache.Read(KeyOf("kept", 16, 16))) << "reads go on";
}

TEST(RasterCache, OverItsCapacityTheLeastRecentlyUsedEntriesGoFirst) {
    TempFolder dir;
    const auto pixels = Noise(32 * 32, 3);  // stored raw: every entry is the same size
    // The header of 64 bytes plus 1024 pixels of 4 bytes: 4160 bytes for each entry.
    const uint64_t entrySize = 64 + 32 * 32 * 4;
    const auto key = [](const char* name) { return KeyOf(name, 32, 32); };
    const auto path = [&](const char* name) { return dir.path / RasterCache::EntryName(key(name)); };
    {
        // Room for ten entries, so writing four prunes nothing.
        RasterCache cache(dir.path.string(), entrySize * 10);
        for (const char* n : {"a", "b", "c", "d"}) ASSERT_TRUE(cache.Write(key(n), pixels.data(), 32, 32));
    }
    // Last uses long ago, in the order b, d, a, c; a read makes "b" the most recent of all.
    SetUseTime(path("b"), 1000000000);
    SetUseTime(path("d"), 1000000100);
    SetUseTime(path("a"), 1000000200);
    SetUseTime(path("c"), 1000000300);
    WriteFile(dir.path / "notes.txt", std::string(entrySize * 3, 'x'));  // not ours: never counted or removed
    {
        RasterCache cache(dir.path.string(), entrySize * 10);
        // 4 * 4160 = 16640: the notes file, three entries long, is left out of the sum.
        EXPECT_EQ(cache.StoredBytes(), entrySize * 4);
        // The read has to renew the stored time of "b", the oldest so far. From here the order of
        // last use is d, a, c, b.
        ASSERT_TRUE(cache.Read(key("b")));
    }
    // The limit is 8330 bytes and four entries take 16640, so d and a go and the remaining 8320
    // fit.
    RasterCache small(dir.path.string(), entrySize * 2 + 10);  // opening prunes
    EXPECT_FALSE(fs::exists(path("d")));
    EXPECT_FALSE(fs::exists(path("a")));
    EXPECT_TRUE(fs::exists(path("c")));
    EXPECT_TRUE(fs::exists(path("b")));
    EXPECT_TRUE(fs::exists(dir.path / "notes.txt"));
    EXPECT_EQ(small.StoredBytes(), entrySize * 2);

    // A write that goes over prunes at once; the entry just written is the newest and stays.
    SetUseTime(path("b"), 1000000000);
    // Puts "b" behind "c" again, undoing the effect of the read above, so "b" is the one to go
    // next.
    SetUseTime(path("c"), 1000000050);
    // A third entry makes 12480 bytes, over 8330, and dropping "b" brings the total back to 8320.
    ASSERT_TRUE(small.Write(key("e"), pixels.data(), 32, 32));
    EXPECT_FALSE(fs::exists(path("b")));
    EXPECT_TRUE(fs::exists(path("c")));
    EXPECT_TRUE(fs::exists(path("e")));
    EXPECT_LE(small.StoredBytes(), entrySize * 2 + 10);
}

TEST(RasterCache, LeftoverTemporaryFilesArePrunedAndARasterLargerThanTheCapacityIsNotKept) {
    TempFolder dir;
    const std::string entry = RasterCache::EntryName(KeyOf("x", 4, 4));
    const fs::path leftover = dir.path / (entry + "-Ab12Cd");  // a writer killed before its rename
    WriteFile(leftover, std::string(5000, 'z'));
    SetUseTime(leftover, 1000000000);
    // The leftover's 5000 bytes alone exceed this limit, and opening has to clear them although no
    // entry has that name.
    RasterCache cache(dir.path.string(), 4000);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(cache.StoredBytes(), 0u);
    // 1600 pixels are 6400 bytes raw, and noise does not shrink, so the entry cannot fit in 4000.
    const auto big = Noise(40 * 40, 9);
    // Write must report that nothing was kept, and the read after it must miss.
    EXPECT_FALSE(cache.Write(KeyOf("big", 40, 40), big.data(), 40, 40));
    EXPECT_FALSE(cache.Read(KeyOf("big", 40, 40)));
}

}  // namespace
