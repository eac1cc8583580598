// The fast voice renderer against the plain per-sample formulas (pow for sweeps, exp for the filter,
// sin for the sine), voice by voice, for every shipped recipe and a few voices made to stress it; and
// the lazily made clip against the eagerly rendered one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::SoundRecipe;
using engine::Synthesizer;

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
// One step of a 16-bit sample on the float scale, where 1.0 is 32767; Compare divides by it, so a
// limit of 0.25 there means a quarter of a step.
constexpr double kLsb = 1.0 / 32767.0;

double Envelope(const SoundRecipe::Envelope& env, double t) {
    if (t < env.attack) return t / env.attack;
    t -= env.attack;
    if (t < env.decay) {
        double x = 1.0 - t / env.decay;
        return env.sustain + (1.0 - env.sustain) * x * x;
    }
    return env.sustain;
}

// Rounds off an upward jump from -1 to 1 at phase 0. It climbs from 0 to 1 in the last dt before
// the wrap and from -1 back to 0 in the first dt after it, so a square starting at phase 0 reads 1
// - 1 = 0. The two ranges stay apart as long as dt is at most 0.5.
double Blep(double phase, double dt) {
    if (phase < dt) {
        double x = phase / dt;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - dt) {
        double x = (phase - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Every curve evaluated from its definition at every sample.
std::vector<float> Reference(const SoundRecipe::Voice& v, size_t size) {
    using Wave = SoundRecipe::Wave;
    std::vector<float> out(size, 0.f);
    const size_t first = static_cast<size_t>(std::lround(v.start * kRate));
    // Hold and release are rounded separately, not as a sum, and ExpectSameSound counts a voice's
    // own samples the same way.
    const size_t holdN = static_cast<size_t>(std::lround(v.hold * kRate));
    const size_t total = holdN + static_cast<size_t>(std::lround(v.env.release * kRate));
    // A note that ends inside its attack or decay is released from the level it had reached: hold
    // 0.02 with attack 0.05 starts its release at 0.4.
    const double releaseFrom = Envelope(v.env, v.hold);
    double phase = 0.0, lp1 = 0.0, lp2 = 0.0;
    // The generator state must not be zero, because the three shifts turn zero into zero again.
    uint32_t noise = v.seed;
    for (size_t i = 0; i < total && first + i < size; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Sweep progress counts held samples and stays at 1 through the release, so pitch and
        // cutoff rest at their end values there. A note with no held samples starts at the end
        // values.
        const double p = holdN > 0 ? std::min(1.0, static_cast<double>(i) / static_cast<double>(holdN)) : 1.0;
        double hz = v.expSweep ? v.freq * std::pow(v.freqEnd / v.freq, p) : v.freq + (v.freqEnd - v.freq) * p;
        // Depth is in semitones, twelve of which double the frequency.
        if (v.vibratoDepth > 0.0) hz *= std::pow(2.0, v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t) / 12.0);
        const double dt = std::min(hz / kRate, 0.5);
        double s = 0.0;
        switch (v.wave) {
            case Wave::Sine: s = std::sin(kTwoPi * phase); break;
            case Wave::Square: {
                // The phase measured from the falling edge, wrapped into 0..1, lets Blep serve
                // both edges, with its sign turned for this one. With duty 0.2, phase 0.1 becomes
                // 0.9.
                double falling = phase - v.duty;
                if (falling < 0.0) falling += 1.0;
                s = (phase < v.duty ? 1.0 : -1.0) + Blep(phase, dt) - Blep(falling, dt);
                break;
            }
            case Wave::Triangle: s = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; break;
            // The saw drops at the wrap, so the correction is subtracted; the triangle has no jump
            // and needs none.
            case Wave::Saw: s = 2.0 * phase - 1.0 - Blep(phase, dt); break;
            case Wave::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                s = static_cast<double>(noise) / 2147483647.5 - 1.0;
                break;
        }
        // Advancing after the sample is taken makes each voice start at phase 0. One subtraction
        // is enough because dt is capped at 0.5.
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        // Two equal one-pole stages in a row, with the cutoff swept by ratio. Zero means no
        // filter, which also keeps the ratio from dividing by zero.
        if (v.lowpass > 0.0) {
            const double a = 1.0 - std::exp(-kTwoPi * v.lowpass * std::pow(v.lowpassEnd / v.lowpass, p) / kRate);
            lp1 += a * (s - lp1);
            lp2 += a * (lp1 - lp2);
            s = lp2;
        }
        // Falls from 1 to 0 over the release and is squared below. The clamp matters because
        // rounding the sample counts can put the last samples slightly past the release's end,
        // where the square would rise again.
        double x = 1.0 - (t - v.hold) / v.env.release;
        const double env = i < holdN ? Envelope(v.env, t) : releaseFrom * std::max(0.0, x) * std::max(0.0, x);
        out[first + i] = static_cast<float>(s * env * v.volume);
    }
    return out;
}

struct Difference {
    double rms = 0.0;    // of full scale
    double worst = 0.0;  // largest difference of one sample, in 16-bit steps
    double peak = 0.0;   // of the reference, of full scale
};

Difference Compare(const SoundRecipe::Voice& v, size_t size) {
    // Starts as silence, so what MixVoice leaves here is this voice alone.
    std::vector<float> fast(size, 0.f);
    Synthesizer::MixVoice(v, fast);
    const std::vector<float> slow = Reference(v, size);
    Difference d;
    double sum = 0.0;
    for (size_t i = 0; i < size; ++i) {
        const double e = static_cast<double>(fast[i]) - slow[i];
        sum += e * e;
        d.worst = std::max(d.worst, std::fabs(e) / kLsb);
        d.peak = std::max(d.peak, std::fabs(static_cast<double>(slow[i])));
    }
    // An empty buffer gives an all-zero Difference instead of a division by zero; the peak check
    // in ExpectSameSound then fails it.
    d.rms = std::sqrt(sum / static_cast<double>(std::max<size_t>(size, 1)));
    return d;
}

// RMS difference under -120 dB of full scale and no sample off by a quarter of a 16-bit step: nothing a
// listener or the quantiser could tell apart (the shipped voices measure -133 dB and 0.07 steps).
void ExpectSameSound(const SoundRecipe& recipe, const std::string& name) {
    for (size_t i = 0; i < recipe.voices.size(); ++i) {
        // Only the voice's own samples: moved to time 0, cut where the mix ends.
        SoundRecipe::Voice v = recipe.voices[i];
        const size_t first = static_cast<size_t>(std::lround(v.start * kRate));
        const size_t own = static_cast<size_t>(std::lround(v.hold * kRate) + std::lround(v.env.release * kRate));
        v.start = 0.0;
        // The inner min keeps the unsigned subtraction from wrapping when a voice starts after the
        // mix ends. With 1000 mix samples, a start at 900 and 300 own samples, 100 are compared.
        const Difference d = Compare(v, std::min(own, recipe.mixSamples - std::min(first, recipe.mixSamples)));
        EXPECT_LT(d.rms, 1e-6) << name << " voice " << i;
        EXPECT_LT(d.worst, 0.25) << name << " voice " << i << " peak " << d.peak;
        // Two silent buffers would pass both checks above.
        EXPECT_GT(d.peak, 0.0) << name << " voice " << i << " is silent";
    }
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SynthesizerReference, EveryShippedVoiceSoundsAsItsFormula) {
    const fs::path dir = fs::path(ZORVALE_SOURCE_DIR) / "assets" / "Audio";
    int recipes = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        std::shared_ptr<const SoundRecipe> recipe = Synthesizer::Parse(ReadFile(entry.path()), name);
        ASSERT_NE(recipe, nullptr) << name;
        ExpectSameSound(*recipe, name);
        ++recipes;
    }
    // A directory without recipes would otherwise pass with nothing compared.
    EXPECT_GT(recipes, 50);
}

// What the shipped sounds may not use yet: vibrato on a sweep, a linear sweep, sweeps past the blocks'
// ends, a cutoff falling over two decades, a square shifting its edges, a note shorter than a block.
TEST(SynthesizerReference, HardVoicesSoundAsTheirFormula) {
    const char* layers[] = {
        R"({"wave":"sine","duration":0.8,"freq":200,"freqEnd":1600,"vibrato":{"rate":7,"depth":1.5}})",
        R"({"wave":"saw","duration":0.5,"freq":3000,"freqEnd":60,"sweep":"linear","vibrato":{"rate":30,"depth":0.5}})",
        R"({"wave":"square","duty":0.2,"duration":0.3,"freq":"C7","freqEnd":"C2","volume":1})",
        R"({"wave":"triangle","duration":0.4,"freq":110,"envelope":{"attack":0.05,"decay":0.2,"sustain":0.4,"release":0.3}})",
        R"({"wave":"noise","duration":0.6,"lowpass":18000,"lowpassEnd":120,"seed":7,"volume":1})",
        R"({"wave":"sine","duration":0.6,"freq":440,"lowpass":300,"lowpassEnd":9000,"freqEnd":90,"start":0.0101})",
        R"({"wave":"square","duration":0.0002,"freq":19000,"freqEnd":20,"envelope":{"release":0.0003}})",
    };
    for (const char* layer : layers) {
        const std::string text = std::string(R"({"layers":[)") + layer + "]}";
        std::shared_ptr<const SoundRecipe> recipe = Synthesizer::Parse(text, "hard");
        ASSERT_NE(recipe, nullptr) << layer;
        ExpectSameSound(*recipe, layer);
    }
}

TEST(SynthesizerReference, APreparedClipKnowsItsLengthAndRendersTheSameSamples) {
    engine::LogCapture capture;
    const fs::path dir = fs::path(ZORVALE_SOURCE_DIR) / "assets" / "Audio";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // With and without an echo tail, a cut length, a loop.
    files.push_back("");
    for (const fs::path& file : files) {
        const std::string text = file.empty() ? R"({"echo":{"delay":0.1,"feedback":0.4},"length":0.2,
            "layers":[{"wave":"sine","duration":0.5,"freq":300}]})" : ReadFile(file);
        SCOPED_TRACE(file.string());
        AudioClip lazy = Synthesizer::Prepare(text, "clip");
        ASSERT_FALSE(lazy.IsRendered());
        // Length and loop flag are read before anything is rendered, to be held against the
        // finished render.
        const size_t promised = lazy.SampleCount();
        const bool loops = lazy.LoopHint();
        AudioClip copy = lazy;  // copies share the render
        // Asking the copy for samples triggers the render, which the first clip must then report
        // as its own.
        copy.Samples();
        EXPECT_TRUE(lazy.IsRendered());
        EXPECT_EQ(lazy.Samples().size(), promised);
        EXPECT_EQ(lazy.LoopHint(), loops);
    }
    EXPECT_TRUE(capture.Errors().empty());
    const std::string click = ReadFile(dir / "Click.json");
    EXPECT_EQ(Synthesizer::Prepare(click, "a").Samples(), Synthesizer::Render(click, "b").Samples()) << "deterministic";

    AudioClip unechoed = Synthesizer::Prepare(R"({"echo":{"delay":0.5,"feedback":0.5},
        "layers":[{"wave":"sine","duration":0.1,"freq":300}]})", "tail");
    // The tone lasts 0.1 s and repeats every 0.5 s, so passing 2 s takes at least the fourth
    // repeat.
    EXPECT_GT(unechoed.DurationSeconds(), 2.0) << "the echo's repeats are part of the length";
    EXPECT_EQ(unechoed.Samples().size(), unechoed.SampleCount());
}

TEST(SynthesizerReference, AdoptTakesOnlyAWholeRenderOnce) {
    const std::string text = R"({"layers":[{"wave":"sine","duration":0.05,"freq":600}]})";
    AudioClip clip = Synthesizer::Prepare(text, "a");
    std::shared_ptr<const SoundRecipe> recipe = clip.Recipe();
    ASSERT_NE(recipe, nullptr);
    // The order matters: both refusals must leave the clip unrendered, so that the whole render
    // can still be adopted afterwards.
    EXPECT_FALSE(clip.Adopt({})) << "a cancelled render";
    EXPECT_FALSE(clip.Adopt(std::vector<int16_t>(clip.SampleCount() + 1))) << "not this clip's length";
    EXPECT_FALSE(clip.IsRendered());
    std::vector<int16_t> samples = Synthesizer::RenderSamples(*recipe);
    EXPECT_TRUE(clip.Adopt(samples));
    EXPECT_EQ(clip.Samples(), samples);
    // This buffer has the right length, so only the earlier render can be the reason to refuse it.
    EXPECT_FALSE(clip.Adopt(std::vector<int16_t>(clip.SampleCount()))) << "the first render stays";
    EXPECT_EQ(clip.Samples(), samples);

    // The flag is set before the render begins; the empty result is the same value that Adopt
    // refused above.
    auto stop = std::make_shared<std::atomic<bool>>(true);
    EXPECT_TRUE(Synthesizer::RenderSamples(*recipe, engine::RenderStopToken(stop)).empty()) << "a stopped render gives nothing";

    engine::LogCapture capture;
    bool was = engine::Log::StderrEnabled();
    engine::Log::SetStderrEnabled(false);
    AudioClip broken = Synthesizer::Prepare("{", "Audio/Broken");
    engine::Log::SetStderrEnabled(was);
    EXPECT_TRUE(broken.Empty());
    // A broken recipe has nothing left to render, so the clip counts as rendered although it is
    // empty.
    EXPECT_TRUE(broken.IsRendered());
    EXPECT_TRUE(capture.ContainsError("Audio recipe Audio/Broken: invalid JSON")) << "logged when read";
}

}  // namespace
