// Recipe rendering: the shipped recipes, pitch and timing of tones and sequences, envelopes, limiting,
// looping, and broken recipes that must give an empty clip with a logged error.
#include "engine/audio/Synthesizer.h"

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

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::Synthesizer;

namespace {

constexpr double kRate = AudioClip::kSampleRate;

// Mutes the log's stderr output for one scope and puts back the setting it found, so a log that
// was already quiet stays quiet. LogCapture still receives the errors, which the broken-recipe
// test depends on.
class QuietLog {
public:
    QuietLog() : was_(engine::Log::StderrEnabled()) { engine::Log::SetStderrEnabled(false); }
    ~QuietLog() { engine::Log::SetStderrEnabled(was_); }

private:
    bool was_;
};

size_t At(double seconds) { return static_cast<size_t>(seconds * kRate); }

// Loudness in 16-bit units, not as a fraction of full scale: a steady sine of amplitude 0.5 gives
// about 11585. Both ends are clamped to the clip, and an empty window returns 0, which satisfies a
// "less than" check and fails a "greater than" one.
double Rms(const AudioClip& clip, double from, double to) {
    const auto& s = clip.Samples();
    size_t a = std::min(At(from), s.size()), b = std::min(At(to), s.size());
    if (b <= a) return 0.0;
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

int Peak(const AudioClip& clip) {
    int peak = 0;
    // Widened to int because the magnitude of -32768 does not fit in 16 bits.
    for (int16_t v : clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// Frequency from upward zero crossings over a window: exact enough for a clean periodic tone.
double Pitch(const AudioClip& clip, double from, double to) {
    const auto& s = clip.Samples();
    // Only the end is clamped, so the window must start inside the clip. The count can be off by
    // about one crossing, which is 10 Hz over 0.1 s but 2.5 Hz over 0.4 s; short windows therefore
    // need wider tolerances.
    size_t a = At(from), b = std::min(At(to), s.size());
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    return crossings / (static_cast<double>(b - a) / kRate);
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The extra text is spliced into the layer object after its last field, so it must begin with a
// comma.
std::string Tone(const std::string& wave, const std::string& extra = "") {
    return R"({"layers":[{"wave":")" + wave + R"(","duration":0.5,"freq":440,"volume":0.5)" + extra + "}]}";
}

TEST(SynthesizerAssets, EveryShippedRecipeRendersARealDistinctSound) {
    QuietLog quiet;
    // Expected lengths of the recipes whose sound is described; any other recipe only has to be sane.
    const std::map<std::string, std::pair<double, double>> expected = {
        {"Click", {0.020, 0.040}}, {"Pop", {0.05, 0.3}}, {"Coin", {0.2, 0.8}}, {"MusicShowcase", {8.0, 40.0}}};
    const fs::path dir = fs::path(ZORVALE_SOURCE_DIR) / "assets" / "Audio";
    std::vector<std::pair<std::string, AudioClip>> clips;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        // A new capture for each recipe ties any logged error to the recipe being rendered.
        engine::LogCapture capture;
        AudioClip clip = Synthesizer::Render(ReadFile(entry.path()), name);
        SCOPED_TRACE(name);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
        ASSERT_FALSE(clip.Empty());
        EXPECT_GT(Rms(clip, 0.0, clip.DurationSeconds()), 300.0) << "silent";
        // The extra step allows for rounding to whole samples.
        EXPECT_LE(Peak(clip), static_cast<int>(32767 * Synthesizer::kPeakLimit) + 1) << "clips";
        auto range = expected.count(name) ? expected.at(name) : std::make_pair(0.01, Synthesizer::kMaxSeconds);
        EXPECT_GE(clip.DurationSeconds(), range.first);
        EXPECT_LE(clip.DurationSeconds(), range.second);
        const auto& s = clip.Samples();
        // A loop may start and end at any level provided the seam is smooth, while a one-shot
        // sound has to begin and end near silence.
        if (clip.LoopHint()) {
            // The jump from the last sample back to the first is no larger than the steps inside.
            int maxStep = 0;
            for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.front() - s.back()), maxStep);
        } else {
            EXPECT_LT(std::abs(static_cast<int>(s.front())), 500) << "starts with a click";
            EXPECT_LT(std::abs(static_cast<int>(s.back())), 500) << "ends with a click";
        }
        // Kept for the comparisons after the loop, and moved only once clip and s are no longer
        // used.
        clips.emplace_back(name, std::move(clip));
    }
    // The range lookup above falls back to a default for unlisted names, so it would not notice a
    // listed recipe that is absent.
    for (const auto& [name, range] : expected) {
        EXPECT_TRUE(std::any_of(clips.begin(), clips.end(), [&](const auto& c) { return c.first == name; }))
            << "missing recipe " << name;
    }
    for (size_t i = 0; i < clips.size(); ++i)
        for (size_t j = i + 1; j < clips.size(); ++j)
            EXPECT_NE(clips[i].second.Samples(), clips[j].second.Samples())
                << clips[i].first << " sounds the same as " << clips[j].first;
    auto music = std::find_if(clips.begin(), clips.end(), [](const auto& c) { return c.first == "MusicShowcase"; });
    ASSERT_NE(music, clips.end());
    EXPECT_TRUE(music->second.LoopHint());
    // 32 beats of 0.6 s make 19.2 s exactly, so the last notes' releases must not lengthen the
    // loop.
    EXPECT_EQ(music->second.SampleCount(), At(8 * 4 * 60.0 / 100.0)) << "8 bars of 4/4 at 100 bpm";
}

TEST(SynthesizerNotes, ParsesNamesAndMidiNumbers) {
    // A result of -1 means the text was refused. Octaves start at C and C-1 is 0, so B#3 is 59 + 1
    // = 60. The range applies after the accidental: G#9 would be 128 and Cb-1 would be -1, and
    // both are refused.
    const std::vector<std::pair<std::string, int>> cases = {
        {"A4", 69}, {"C4", 60}, {"C#4", 61}, {"Db4", 61}, {"Bb2", 46}, {"B#3", 60}, {"e5", 76},
        {"60", 60}, {"0", 0},   {"127", 127}, {"C-1", 0}, {"G9", 127},
        {"", -1},   {"H4", -1}, {"C", -1},    {"C#", -1}, {"C44", -1}, {"128", -1}, {"x", -1}, {"4C", -1},
        {"G#9", -1}, {"Cb-1", -1}};
    for (const auto& [text, midi] : cases) EXPECT_EQ(Synthesizer::ParseNote(text), midi) << text;
    EXPECT_DOUBLE_EQ(Synthesizer::MidiToHz(69), 440.0);
    // Nine semitones below A4: 440 * 2^(-9/12) = 261.626.
    EXPECT_NEAR(Synthesizer::MidiToHz(60), 261.626, 0.001);
}

TEST(SynthesizerTones, EachWaveSoundsAtItsPitchAndHasItsOwnShape) {
    QuietLog quiet;
    std::vector<AudioClip> clips;
    // The order is used by index below: 0 is the sine, 1 the square and 2 the triangle.
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        SCOPED_TRACE(wave);
        AudioClip clip = Synthesizer::Render(Tone(wave), wave);
        ASSERT_FALSE(clip.Empty());
        EXPECT_NEAR(Pitch(clip, 0.05, 0.45), 440.0, 440.0 * 0.02);
        clips.push_back(std::move(clip));
    }
    // Same pitch and volume, different waves: the loudness differs with the shape (square loudest).
    EXPECT_GT(Rms(clips[1], 0.1, 0.4), Rms(clips[0], 0.1, 0.4) * 1.3);
    // At equal peaks the RMS is about 1 for a square, 0.707 for a sine and 0.577 for a triangle.
    // The ratios are then 1.41 and 1.22, and the limits of 1.3 and 1.1 leave room for edges and
    // fades.
    EXPECT_GT(Rms(clips[0], 0.1, 0.4), Rms(clips[2], 0.1, 0.4) * 1.1);

    AudioClip note = Synthesizer::Render(R"({"layers":[{"wave":"sine","duration":0.1,"freq":"A5"}]})", "n");
    EXPECT_NEAR(Pitch(note, 0.01, 0.09), 880.0, 880.0 * 0.03);
}

TEST(SynthesizerTones, PitchSweepsRiseAndFollowTheirCurve) {
    QuietLog quiet;
    auto sweep = [](const std::string& kind) {
        return Synthesizer::Render(R"({"layers":[{"wave":"sine","duration":1.0,"freq":200,"freqEnd":800,"sweep":")" +
                                       kind + R"("}]})",
                                   kind);
    };
    AudioClip exp = sweep("exp");
    AudioClip lin = sweep("linear");
    // The window's middle is at 0.05 s, where the sweep has reached 200 * 4^0.05, about 214 Hz; at
    // 0.95 s it is at about 746 Hz.
    EXPECT_NEAR(Pitch(exp, 0.0, 0.1), 215.0, 25.0);
    EXPECT_NEAR(Pitch(exp, 0.9, 1.0), 750.0, 60.0);
    // Halfway, an even sweep in pitch is at 400 Hz, an even sweep in Hz at 500 Hz.
    EXPECT_NEAR(Pitch(exp, 0.45, 0.55), 400.0, 30.0);
    EXPECT_NEAR(Pitch(lin, 0.45, 0.55), 500.0, 30.0);
}

TEST(SynthesizerTones, NotesFadeInAndOutWithoutClicks) {
    QuietLog quiet;
    // Zero attack and release are raised to the minimum fades.
    AudioClip clip = Synthesizer::Render(
        R"({"layers":[{"wave":"square","duration":0.1,"freq":1000,"volume":1,
            "envelope":{"attack":0,"release":0}}]})",
        "hard");
    ASSERT_FALSE(clip.Empty());
    const auto& s = clip.Samples();
    EXPECT_EQ(s.front(), 0);
    // The first half millisecond lies within the raised attack, so it must be much quieter than
    // the steady part.
    EXPECT_LT(Rms(clip, 0.0, 0.0005), Rms(clip, 0.02, 0.08) * 0.5);
    EXPECT_LT(std::abs(static_cast<int>(s.back())), 300);
    // The 0.005 s is the shortest release, which replaces the zero in the recipe.
    EXPECT_NEAR(clip.DurationSeconds(), 0.1 + 0.005, 0.001);
    // An attack/decay hit dies away by the end of its held part.
    AudioClip hit = Synthesizer::Render(
        R"({"layers":[{"wave":"sine","duration":0.2,"freq":500,"envelope":{"attack":0.01,"decay":0.1,"sustain":0}}]})",
        "hit");
    EXPECT_GT(Rms(hit, 0.0, 0.05), 1000.0);
    // The decay is over at 0.01 + 0.1 = 0.11 s, and with sustain 0 the rest of the held part is
    // silent.
    EXPECT_LT(Rms(hit, 0.12, 0.2), 5.0);
}

TEST(SynthesizerMix, LoudLayersAreLimitedNotClipped) {
    QuietLog quiet;
    std::string layers;
    // Ten identical saws in step, times a recipe volume of 4, add up to about 40 times full scale,
    // far beyond the limit.
    for (int i = 0; i < 10; ++i) layers += std::string(i ? "," : "") + R"({"wave":"saw","duration":0.3,"freq":220,"volume":1})";
    AudioClip clip = Synthesizer::Render(R"({"volume":4,"layers":[)" + layers + "]}", "loud");
    const int limit = static_cast<int>(32767 * Synthesizer::kPeakLimit);
    EXPECT_LE(Peak(clip), limit + 1);
    // One factor for the whole mix would bring its highest sample to the limit, so a peak well
    // below it means too much was taken off.
    EXPECT_GE(Peak(clip), limit - 2) << "scaled down to the limit, not squashed further";
    // The wave keeps its shape: a clamped saw would sit at the peak for many samples in a row.
    int atPeak = 0;
    // Each comparison adds 0 or 1. The saw has 66 periods in 0.3 s, so the bound of 100 leaves
    // room for about one peak sample in each.
    for (int16_t v : clip.Samples()) atPeak += std::abs(static_cast<int>(v)) >= limit - 2;
    EXPECT_LT(atPeak, 100);
    // Quiet sounds are left as quiet as written.
    AudioClip soft = Synthesizer::Render(Tone("sine", R"(,"volume":0.1)"), "soft");
    EXPECT_NEAR(Peak(soft), 3277, 40);
}

TEST(SynthesizerSequence, TokensLandOnTheirStepsAndHoldsExtendNotes) {
    QuietLog quiet;
    // 120 bpm, half a beat per token: one token every 0.25 s.
    AudioClip clip = Synthesizer::Render(
        R"({"tracks":[{"wave":"sine","tempo":120,"step":0.5,"gate":1,"volume":0.5,
            "notes":"A4 - E5 . - 69"}]})",
        "seq");
    ASSERT_FALSE(clip.Empty());
    // The tokens cover 0-0.25 s A4, 0.25-0.5 s rest, 0.5-1.0 s E5 with its hold, 1.0-1.25 s rest
    // and 1.25-1.5 s MIDI 69. Each window stays clear of the edges, as a note rings on for 0.02 s
    // into the next step.
    EXPECT_NEAR(Pitch(clip, 0.02, 0.23), 440.0, 15.0);
    EXPECT_LT(Rms(clip, 0.3, 0.49), 5.0) << "rest";
    EXPECT_NEAR(Pitch(clip, 0.52, 0.98), 659.3, 15.0) << "E5 held for two steps";
    EXPECT_LT(Rms(clip, 1.05, 1.24), 5.0) << "rest";
    EXPECT_NEAR(Pitch(clip, 1.27, 1.48), 440.0, 15.0) << "MIDI 69";
    // Six steps of 0.25 s, plus the release of the last note.
    EXPECT_NEAR(clip.DurationSeconds(), 1.5 + 0.02, 0.002);

    AudioClip chord = Synthesizer::Render(R"({"tracks":[{"wave":"sine","notes":"A4+E5"}]})", "chord");
    AudioClip single = Synthesizer::Render(R"({"tracks":[{"wave":"sine","notes":"A4"}]})", "single");
    // Two tones of different pitch add in power, which makes the chord about 1.41 times as loud as
    // one note.
    EXPECT_GT(Rms(chord, 0.05, 0.2), Rms(single, 0.05, 0.2) * 1.2);

    AudioClip repeated = Synthesizer::Render(
        R"({"tracks":[{"wave":"sine","tempo":60,"step":1,"gate":0.5,"transpose":12,"repeat":3,"notes":["A3"]}]})", "rep");
    // The third pass starts at 2 s; its gate holds half of the one-second step, and the release
    // adds 0.02 s. Transposing A3 by 12 turns 220 Hz into 440 Hz.
    EXPECT_NEAR(repeated.DurationSeconds(), 2.0 + 0.5 + 0.02, 0.002);
    EXPECT_NEAR(Pitch(repeated, 2.05, 2.45), 440.0, 15.0) << "third pass, an octave up";
}

TEST(SynthesizerSequence, BarsSetTheLengthAndLoopsWrapTheirTails) {
    QuietLog quiet;
    // One bar of 4/4 at 120 bpm is 2 s; the last note rings 0.5 s past the bar line.
    const std::string body = R"("tempo":120,"bars":1,"tracks":[{"wave":"sine","step":1,"gate":1,
        "envelope":{"release":0.5},"notes":"- - - A4"}]})";
    AudioClip loop = Synthesizer::Render(R"({"loop":true,)" + body, "loop");
    AudioClip once = Synthesizer::Render(R"({"loop":false,)" + body, "once");
    // The bar fixes the length for both clips. They differ in what becomes of the tail from 2.0 to
    // 2.5 s: the loop adds it to its start, the other drops it.
    EXPECT_EQ(loop.SampleCount(), At(2.0));
    EXPECT_EQ(once.SampleCount(), At(2.0));
    EXPECT_TRUE(loop.LoopHint());
    EXPECT_FALSE(once.LoopHint());
    EXPECT_GT(Rms(loop, 0.0, 0.1), 1000.0) << "the tail continues at the start";
    // The bar opens with rests, so without wrapping nothing sounds here.
    EXPECT_LT(Rms(once, 0.0, 0.1), 1.0);
    EXPECT_LT(std::abs(static_cast<int>(once.Samples().back())), 300) << "a cut end is faded";
}

TEST(SynthesizerNoise, IsReproducibleSeededAndFilterable) {
    QuietLog quiet;
    // Left open inside the layer, so that each recipe below can add its own fields before closing
    // it.
    const std::string noise = R"({"layers":[{"wave":"noise","duration":0.5,"volume":0.5)";
    AudioClip a = Synthesizer::Render(noise + "}]}", "a");
    AudioClip b = Synthesizer::Render(noise + "}]}", "b");
    AudioClip seeded = Synthesizer::Render(noise + R"(,"seed":99}]})", "c");
    AudioClip dark = Synthesizer::Render(noise + R"(,"lowpass":400}]})", "d");
    AudioClip sweep = Synthesizer::Render(noise + R"(,"lowpass":12000,"lowpassEnd":300}]})", "e");
    // The clips differ in name only, so a noise layer without a seed must not take one from the
    // name or from a previous render.
    EXPECT_EQ(a.Samples(), b.Samples());
    EXPECT_NE(a.Samples(), seeded.Samples());
    EXPECT_GT(Rms(a, 0.1, 0.4), 3000.0);
    // Independent samples cross zero upwards about once in four, so the count is near a quarter of
    // the sample rate.
    EXPECT_GT(Pitch(a, 0.1, 0.4), 5000.0) << "white noise crosses zero often";
    EXPECT_LT(Pitch(dark, 0.1, 0.4), 1500.0) << "low-passed noise much less";
    // The windows sit at the two ends of the sweep, near 12000 Hz and near 300 Hz.
    EXPECT_GT(Pitch(sweep, 0.0, 0.05), Pitch(sweep, 0.45, 0.5) * 2.0) << "the cutoff falls over the sound";
}

TEST(SynthesizerMix, EchoRepeatsTheSoundAfterItsDelay) {
    QuietLog quiet;
    const std::string blip = R"("layers":[{"wave":"sine","duration":0.03,"freq":800}])";
    AudioClip dry = Synthesizer::Render("{" + blip + "}", "dry");
    AudioClip wet = Synthesizer::Render(R"({"echo":{"delay":0.2,"feedback":0.5,"mix":0.5},)" + blip + "}", "wet");
    EXPECT_LT(dry.DurationSeconds(), 0.1);
    // Repeats begin at 0.2, 0.4 and 0.6 s, so the length has to take in at least the third.
    EXPECT_GT(wet.DurationSeconds(), 0.6);
    // The gap between the blip with its release and the first repeat must stay silent.
    EXPECT_LT(Rms(wet, 0.07, 0.19), 1.0);
    EXPECT_GT(Rms(wet, 0.2, 0.23), 1000.0) << "first repeat";
    EXPECT_GT(Rms(wet, 0.4, 0.43), Rms(wet, 0.2, 0.23) * 0.3) << "second repeat, softer";
    // A feedback of 0.5 halves each repeat, so the ratio should lie near 0.5; this check and the
    // one above accept 0.3 to 0.7.
    EXPECT_LT(Rms(wet, 0.4, 0.43), Rms(wet, 0.2, 0.23) * 0.7);
}

TEST(SynthesizerErrors, BrokenRecipesLogTheirFaultAndGiveAnEmptyClip) {
    QuietLog quiet;
    // Each recipe is paired with a piece of the message it must log, so failing for another reason
    // does not pass. The length cases add up from values that look harmless alone: start 30 plus
    // duration 59 is 89 s, and 100 bars of four beats at 3 s each are 1200 s.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"this is not json", "invalid JSON"},
        {R"({"layers":[)", "invalid JSON"},
        {"[]", "must be an object"},
        {"{}", "no layers and no tracks"},
        {R"({"layers":{}})", "\"layers\" must be a list"},
        {R"({"layers":[{"duration":0.1,"freq":440}]})", "has no \"wave\""},
        {R"({"layers":[{"wave":"violin","duration":0.1,"freq":440}]})", "unknown wave \"violin\""},
        {R"({"layers":[{"wave":"sine","freq":440}]})", "has no \"duration\""},
        {R"({"layers":[{"wave":"sine","duration":-1,"freq":440}]})", "\"duration\" is -1"},
        {R"({"layers":[{"wave":"sine","duration":"long","freq":440}]})", "\"duration\" must be a number"},
        {R"({"layers":[{"wave":"sine","duration":0.1}]})", "has no \"freq\""},
        {R"({"layers":[{"wave":"sine","duration":0.1,"freq":"H9"}]})", "unknown note \"H9\""},
        {R"({"layers":[{"wave":"sine","duration":0.1,"freq":30000}]})", "outside 1..20000 Hz"},
        {R"({"layers":[{"wave":"sine","duration":0.1,"freq":440,"sweep":"wobbly"}]})", "\"sweep\""},
        {R"({"layers":[{"wave":"sine","duration":0.1,"freq":440,"envelope":{"sustain":2}}]})", "\"sustain\" is 2"},
        {R"({"layers":[{"wave":"sine","duration":59,"freq":440,"start":30}]})", "longer than 60 s"},
        {R"({"layers":[{"wave":"sine","duration":1,"freq":440}],"echo":{"feedback":1.5}})", "\"feedback\""},
        {R"({"tracks":[{"wave":"sine","notes":"C4 Q7"}]})", "unknown note \"Q7\""},
        {R"({"tracks":[{"wave":"sine","notes":". C4"}]})", "starts with a hold"},
        {R"({"tracks":[{"wave":"sine","notes":"   "}]})", "\"notes\" is empty"},
        {R"({"tracks":[{"wave":"sine","notes":[60, true]}]})", "neither a note nor a MIDI number"},
        {R"({"tracks":[{"wave":"sine"}]})", "has no \"notes\""},
        {R"({"tracks":[{"wave":"sine","tempo":20,"step":64,"notes":"C4 C4"}]})", "longer than 60"},
        {R"({"bars":100,"tempo":20,"tracks":[{"wave":"sine","notes":"C4"}]})", "longer than 60 s"},
        {R"({"loop":"yes","tracks":[{"wave":"sine","notes":"C4"}]})", "\"loop\" must be true or false"},
    };
    for (const auto& [recipe, fault] : cases) {
        SCOPED_TRACE(recipe);
        // Made anew for each case, so an error logged by an earlier recipe cannot satisfy this
        // one.
        engine::LogCapture capture;
        AudioClip clip = Synthesizer::Render(recipe, "Audio/Broken");
        EXPECT_TRUE(clip.Empty());
        // The failed clip keeps its name, so a caller can still tell which sound is empty.
        EXPECT_EQ(clip.Name(), "Audio/Broken");
        EXPECT_TRUE(capture.ContainsError("Audio recipe Audio/Broken: ")) << "no error logged";
        EXPECT_TRUE(capture.ContainsError(fault)) << (capture.Errors().empty() ? "" : capture.Errors().front());
    }
}

}  // namespace
