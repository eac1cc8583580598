// Every sound the game asks for by resource path has a recipe here that renders to a clean, fitting clip:
// lengths by kind, loops only for music, music soft under the effects, pet voices that follow pet and form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::Synthesizer;

namespace {

// Checks every sound recipe by rendering it and measuring the samples. The table pairs each
// resource path with a kind, and the kind sets the allowed length and whether the clip must loop.
// The first test to ask for clips renders the whole table into one shared map, and later tests
// read that map. Level, peak and brightness are computed from the raw samples, so the tests
// compare loudness and pitch without stored reference audio. A recipe that can't be opened keeps
// an entry with a default clip, so it shows up as a failed expectation and not as a crash.
enum class Kind { Click, Blip, Jingle, Music, Idle, Attack };

struct Sound {
    const char* path;
    // Picks the length range in LengthOf and, for Music, the expected loop hint; the loudness test
    // also uses it to choose which clips count as effects.
    Kind kind;
};

// The resource paths the audio manager registers: its named sounds, then one clip per pet voice.
const std::vector<Sound> kSounds = {
    {"Audio/Background", Kind::Music},     {"Audio/BackgroundBattle", Kind::Music},
    {"Audio/Pet_die", Kind::Jingle},       {"Audio/Click", Kind::Click},
    {"Audio/Eat1", Kind::Blip},            {"Audio/Eat2", Kind::Blip},
    {"Audio/FoodSpawn", Kind::Blip},       {"Audio/GetItem", Kind::Jingle},
    {"Audio/LevelUp", Kind::Jingle},       {"Audio/Lose", Kind::Jingle},
    {"Audio/PopupClose", Kind::Blip},      {"Audio/PopupOpen", Kind::Blip},
    {"Audio/Shoot", Kind::Blip},           {"Audio/TakeDamage1", Kind::Blip},
    {"Audio/TakeDamage2", Kind::Blip},     {"Audio/Tick", Kind::Click},
    {"Audio/Upgrade", Kind::Jingle},       {"Audio/Win", Kind::Jingle},
    {"Audio/AddPower", Kind::Blip},        {"Audio/FullPower", Kind::Jingle},
    {"Audio/OverPower", Kind::Jingle},     {"Audio/Evolution", Kind::Jingle},
    {"Audio/Explose", Kind::Jingle},       {"Audio/Attack1", Kind::Blip},
    {"Audio/Attack2", Kind::Blip},         {"Audio/Energy", Kind::Jingle},
    {"Audio/Pet1-1-idle1", Kind::Idle}, {"Audio/Pet1-1-idle2", Kind::Idle}, {"Audio/Pet1-1-idle3", Kind::Idle},
    {"Audio/Pet1-2-idle1", Kind::Idle}, {"Audio/Pet1-2-idle2", Kind::Idle}, {"Audio/Pet1-2-idle3", Kind::Idle},
    {"Audio/Pet1-3-idle1", Kind::Idle}, {"Audio/Pet1-3-idle2", Kind::Idle}, {"Audio/Pet1-3-idle3", Kind::Idle},
    {"Audio/Pet2-1-idle1", Kind::Idle}, {"Audio/Pet2-1-idle2", Kind::Idle}, {"Audio/Pet2-1-idle3", Kind::Idle},
    {"Audio/Pet2-2-idle1", Kind::Idle}, {"Audio/Pet2-2-idle2", Kind::Idle}, {"Audio/Pet2-2-idle3", Kind::Idle},
    {"Audio/Pet2-3-idle1", Kind::Idle}, {"Audio/Pet2-3-idle2", Kind::Idle}, {"Audio/Pet2-3-idle3", Kind::Idle},
    {"Audio/Pet3-1-idle1", Kind::Idle}, {"Audio/Pet3-1-idle2", Kind::Idle}, {"Audio/Pet3-1-idle3", Kind::Idle},
    {"Audio/Pet3-2-idle1", Kind::Idle}, {"Audio/Pet3-2-idle2", Kind::Idle}, {"Audio/Pet3-2-idle3", Kind::Idle},
    {"Audio/Pet3-3-idle1", Kind::Idle}, {"Audio/Pet3-3-idle2", Kind::Idle}, {"Audio/Pet3-3-idle3", Kind::Idle},
    {"Audio/Pet4-1-idle1", Kind::Idle}, {"Audio/Pet4-1-idle2", Kind::Idle}, {"Audio/Pet4-1-idle3", Kind::Idle},
    {"Audio/Pet4-2-idle1", Kind::Idle}, {"Audio/Pet4-2-idle2", Kind::Idle}, {"Audio/Pet4-2-idle3", Kind::Idle},
    {"Audio/Pet4-3-idle1", Kind::Idle}, {"Audio/Pet4-3-idle2", Kind::Idle}, {"Audio/Pet4-3-idle3", Kind::Idle},
    {"Audio/Pet5-1-idle1", Kind::Idle}, {"Audio/Pet5-1-idle2", Kind::Idle}, {"Audio/Pet5-1-idle3", Kind::Idle},
    {"Audio/Pet5-2-idle1", Kind::Idle}, {"Audio/Pet5-2-idle2", Kind::Idle}, {"Audio/Pet5-2-idle3", Kind::Idle},
    {"Audio/Pet5-3-idle1", Kind::Idle}, {"Audio/Pet5-3-idle2", Kind::Idle}, {"Audio/Pet5-3-idle3", Kind::Idle},
    {"Audio/Pet6-1-idle1", Kind::Idle}, {"Audio/Pet6-1-idle2", Kind::Idle}, {"Audio/Pet6-1-idle3", Kind::Idle},
    {"Audio/Pet6-2-idle1", Kind::Idle}, {"Audio/Pet6-2-idle2", Kind::Idle}, {"Audio/Pet6-2-idle3", Kind::Idle},
    {"Audio/Pet6-3-idle1", Kind::Idle}, {"Audio/Pet6-3-idle2", Kind::Idle}, {"Audio/Pet6-3-idle3", Kind::Idle},
    {"Audio/Pet1-attack1", Kind::Attack}, {"Audio/Pet1-attack2", Kind::Attack},
    {"Audio/Pet2-attack1", Kind::Attack}, {"Audio/Pet2-attack2", Kind::Attack},
    {"Audio/Pet3-attack1", Kind::Attack}, {"Audio/Pet3-attack2", Kind::Attack},
    {"Audio/Pet4-attack1", Kind::Attack}, {"Audio/Pet4-attack2", Kind::Attack},
    {"Audio/Pet5-attack1", Kind::Attack}, {"Audio/Pet5-attack2", Kind::Attack},
    {"Audio/Pet6-attack1", Kind::Attack}, {"Audio/Pet6-attack2", Kind::Attack},
};

struct Range {
    double min, max;
};

// Seconds. A click is a click; music is a loop of several bars; a pet call is a breath, not a song.
Range LengthOf(Kind kind) {
    switch (kind) {
        case Kind::Click: return {0.020, 0.040};
        case Kind::Blip: return {0.08, 0.5};
        case Kind::Jingle: return {0.3, 4.0};
        case Kind::Music: return {8.0, Synthesizer::kMaxSeconds};
        case Kind::Idle: return {0.15, 2.5};
        case Kind::Attack: return {0.2, 2.0};
    }
    // Reached only by a value outside the enum. The zero range then fails the upper bound for any
    // clip with a positive length.
    return {0.0, 0.0};
}

constexpr double kFullScale = 32767.0;

// Root mean square over the half-open range from..to, in raw 16-bit units. The default end is
// clamped to the clip's size, and an empty range gives 0 instead of dividing by zero. Samples 300
// and -400 give sqrt((90000 + 160000) / 2), about 354.
double Rms(const AudioClip& clip, size_t from = 0, size_t to = SIZE_MAX) {
    const auto& s = clip.Samples();
    to = std::min(to, s.size());
    if (to <= from) return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

int Peak(const AudioClip& clip) {
    int peak = 0;
    // Widened to int before abs, because -32768 has no positive counterpart in 16 bits; here it
    // counts as 32768.
    for (int16_t v : clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// RMS frequency in Hz from the ratio of the slope to the level: a pure tone gives its own pitch, and a
// mix gives a weighted middle, so it tells a low rumble from a high chirp even under noise.
double Brightness(const AudioClip& clip, size_t from = 0, size_t to = SIZE_MAX) {
    const auto& s = clip.Samples();
    to = std::min(to, s.size());
    double level = 0.0, slope = 0.0;
    // Starts one past `from` because each slope needs the sample before it. The level skips that
    // first sample too, so both sums cover the same number of terms.
    for (size_t i = from + 1; i < to; ++i) {
        level += static_cast<double>(s[i]) * s[i];
        const double d = static_cast<double>(s[i]) - s[i - 1];
        slope += d * d;
    }
    // Silence, or a range shorter than two samples, has no level to divide by and reads as 0 Hz.
    if (level <= 0.0) return 0.0;
    // For a sine, slope over level is 2 sin(w/2), with w the phase step per sample, which is close
    // to w for low tones. High tones read a little low: at a quarter of the sample rate w is 1.571
    // but the ratio is 1.414, giving 0.225 of the rate instead of 0.25. Compare these values with
    // each other rather than with exact pitches.
    return std::sqrt(slope / level) * AudioClip::kSampleRate / (2.0 * 3.141592653589793);
}

// Maps a resource path to its recipe in the source tree: "Audio/Click" becomes
// assets/Audio/Click.json under ZORVALE_SOURCE_DIR.
std::string FileOf(const std::string& path) {
    return (fs::path(ZORVALE_SOURCE_DIR) / "assets" / (path + ".json")).string();
}

struct Rendered {
    bool found = false;
    std::vector<std::string> errors;
    AudioClip clip;
};

// Rendered once for the whole suite, with what each render logged: the music alone is most of a minute.
const std::map<std::string, Rendered>& Clips() {
    // A function-local static, so the lambda runs on the first call only and every test reads the
    // same finished map.
    static const std::map<std::string, Rendered> clips = [] {
        std::map<std::string, Rendered> out;
        for (const Sound& sound : kSounds) {
            // The entry is made before the file is opened, so a missing recipe still has a row.
            // Clips().at() relies on this, and so does the size comparison with the table.
            Rendered& r = out[sound.path];
            std::ifstream in(FileOf(sound.path), std::ios::binary);
            r.found = static_cast<bool>(in);
            if (!r.found) continue;
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A new capture for each sound, set up before the render, keeps one recipe's errors
            // from being charged to another.
            engine::LogCapture capture;
            r.clip = Synthesizer::Render(text, sound.path);
            r.errors = capture.Errors();
        }
        return out;
    }();
    return clips;
}

// Returns a reference, so the fallback for an unknown path must be static to outlive the call.
// Callers assert that the clip is not empty before comparing, so a mistyped path fails there.
const AudioClip& ClipOf(const std::string& path) {
    static const AudioClip none;
    auto it = Clips().find(path);
    return it == Clips().end() ? none : it->second.clip;
}

std::string PetPath(int pet, int form, int variant) {
    return "Audio/Pet" + std::to_string(pet) + "-" + std::to_string(form) + "-idle" + std::to_string(variant);
}

// The expected size is 26 named sounds, 6 pets x 3 forms x 3 idle calls = 54, and 6 pets x 2
// attacks = 12, 92 in all. Pet paths are also looked up one by one; the named sounds are covered
// by the total and the duplicate check.
TEST(SoundRecipes, TheTableHoldsEveryNamedSoundAndEveryPetVoiceOnce) {
    ASSERT_EQ(kSounds.size(), 26u + 54u + 12u);
    std::map<std::string, int> seen;
    for (const Sound& sound : kSounds) ++seen[sound.path];
    for (const auto& [path, count] : seen) EXPECT_EQ(count, 1) << path;
    for (int pet = 1; pet <= 6; ++pet) {
        for (int form = 1; form <= 3; ++form)
            for (int variant = 1; variant <= 3; ++variant) EXPECT_EQ(seen.count(PetPath(pet, form, variant)), 1u);
        for (int variant = 1; variant <= 2; ++variant)
            EXPECT_EQ(seen.count("Audio/Pet" + std::to_string(pet) + "-attack" + std::to_string(variant)), 1u);
    }
}

TEST(SoundRecipes, EveryPathRendersACleanClipOfItsKind) {
    for (const Sound& sound : kSounds) {
        SCOPED_TRACE(sound.path);
        const Rendered& r = Clips().at(sound.path);
        // A fatal assertion: the first missing recipe ends the test, and the sounds after it in
        // the table are not checked in that run.
        ASSERT_TRUE(r.found) << "no recipe at " << FileOf(sound.path);
        // The message is evaluated only when the expectation fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(r.errors.empty()) << r.errors.front();
        const AudioClip& clip = r.clip;
        ASSERT_FALSE(clip.Empty());
        EXPECT_EQ(clip.Name(), sound.path);
        EXPECT_GT(Rms(clip), 300.0) << "silent";
        // The cast drops the fraction of the limit, and the extra 1 leaves room for a sample
        // rounded up.
        EXPECT_LE(Peak(clip), static_cast<int>(kFullScale * Synthesizer::kPeakLimit) + 1) << "clips";
        const Range length = LengthOf(sound.kind);
        EXPECT_GE(clip.DurationSeconds(), length.min);
        EXPECT_LE(clip.DurationSeconds(), length.max);
        EXPECT_EQ(clip.LoopHint(), sound.kind == Kind::Music) << "only music loops";
    }
}

TEST(SoundRecipes, NoTwoPathsSoundTheSame) {
    // A path listed twice would collapse into one map entry and make the map smaller than the
    // table.
    ASSERT_EQ(Clips().size(), kSounds.size());
    // Starting b after a visits each pair once, 92 x 91 / 2 = 4186 pairs. The comparison is exact,
    // so clips that differ in a single sample count as different.
    for (auto a = Clips().begin(); a != Clips().end(); ++a)
        for (auto b = std::next(a); b != Clips().end(); ++b)
            EXPECT_NE(a->second.clip.Samples(), b->second.clip.Samples())
                << a->first << " sounds the same as " << b->first;
}

TEST(SoundRecipes, MusicStaysSoftUnderTheEffects) {
    double quietestEffect = kFullScale;
    for (const Sound& sound : kSounds) {
        // Idle calls are left out of the threshold, so a quiet pet voice does not lower the level
        // the music must stay under.
        if (sound.kind == Kind::Music || sound.kind == Kind::Idle) continue;
        // A missing effect measures 0, which no music level can be below, so it fails this test as
        // well.
        quietestEffect = std::min(quietestEffect, Rms(ClipOf(sound.path)));
    }
    for (const char* music : {"Audio/Background", "Audio/BackgroundBattle"}) {
        SCOPED_TRACE(music);
        const AudioClip& clip = ClipOf(music);
        ASSERT_FALSE(clip.Empty());
        EXPECT_LT(Peak(clip), kFullScale * 0.5);
        EXPECT_LT(Rms(clip), quietestEffect);
        // Playing all the way through: no bar is left empty.
        const size_t bar = clip.SampleCount() / 8;
        for (size_t i = 0; i < 8; ++i) EXPECT_GT(Rms(clip, i * bar, (i + 1) * bar), 500.0) << "bar group " << i;
    }
    EXPECT_NE(ClipOf("Audio/Background").SampleCount(), ClipOf("Audio/BackgroundBattle").SampleCount())
        << "the battle loop has its own tempo and length";
}

TEST(SoundRecipes, SweepsAndPhrasesMoveTheWayTheirNamesSay) {
    // Brightness of the first quarter against the last quarter.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"Audio/LevelUp", true},     {"Audio/Win", true},        {"Audio/FullPower", true},
        {"Audio/FoodSpawn", true},   {"Audio/PopupOpen", true},  {"Audio/Lose", false},
        {"Audio/Pet_die", false},    {"Audio/PopupClose", false}, {"Audio/Explose", false},
    };
    for (const auto& [path, rises] : cases) {
        SCOPED_TRACE(path);
        const AudioClip& clip = ClipOf(path);
        ASSERT_FALSE(clip.Empty());
        const size_t quarter = clip.SampleCount() / 4;
        const double early = Brightness(clip, 0, quarter);
        const double late = Brightness(clip, 3 * quarter, clip.SampleCount());
        if (rises) {
            // The 1.2 factor demands a clear move in either direction. From an early 500 Hz, a
            // rising sound must end above 600 and a falling one below about 417.
            EXPECT_GT(late, early * 1.2);
        } else {
            EXPECT_LT(late, early / 1.2);
        }
    }
}

TEST(SoundRecipes, PetVoicesGrowDeeperAndLongerWithEachForm) {
    for (int pet = 1; pet <= 6; ++pet) {
        for (int variant = 1; variant <= 3; ++variant) {
            // Compares neighbouring forms, 1 with 2 and 2 with 3. The 0.95 factor compounds, so
            // form 3 must sit below about 0.9 of form 1's brightness.
            for (int form = 1; form < 3; ++form) {
                const std::string small = PetPath(pet, form, variant), big = PetPath(pet, form + 1, variant);
                SCOPED_TRACE(small + " against " + big);
                const AudioClip& a = ClipOf(small);
                const AudioClip& b = ClipOf(big);
                ASSERT_FALSE(a.Empty());
                ASSERT_FALSE(b.Empty());
                EXPECT_GT(b.DurationSeconds(), a.DurationSeconds());
                EXPECT_LT(Brightness(b), Brightness(a) * 0.95);
            }
        }
    }
}

TEST(SoundRecipes, EachPetHasItsOwnRegister) {
    // Mean brightness of all nine idle calls of a pet.
    std::map<int, double> bright;
    for (int pet = 1; pet <= 6; ++pet) {
        double sum = 0.0;
        for (int form = 1; form <= 3; ++form)
            for (int variant = 1; variant <= 3; ++variant) sum += Brightness(ClipOf(PetPath(pet, form, variant)));
        // The divisor is fixed at nine, so a missing or silent call adds 0 and pulls the pet's
        // mean down.
        bright[pet] = sum / 9.0;
    }
    // The rock pet rumbles below everyone; the leaf's chirps and the spark's squeaks sit above the growl
    // of fire, the glide of water, the rumble of rock and the purr of shadow.
    for (int pet : {1, 2, 3, 5, 6}) EXPECT_LT(bright[4], bright[pet]) << "rock against pet " << pet;
    // Tested on the means, so single calls may overlap: if a low pet averages 400 Hz, both high
    // pets must average more than 600.
    for (int high : {3, 5})
        for (int low : {1, 2, 4, 6}) EXPECT_GT(bright[high], bright[low] * 1.5) << high << " against " << low;
    // The shadow's purr carries an echo: its calls ring on well past the others of the same form.
    for (int pet : {1, 2, 3, 4, 5})
        EXPECT_GT(ClipOf(PetPath(6, 1, 1)).DurationSeconds(), ClipOf(PetPath(pet, 1, 1)).DurationSeconds());
}

}  // namespace
