// Recipe parsing into voices, then one pass per voice into a float mix that is limited and quantised.
// The per-sample loop uses no pow, exp or sin: sweeps are exact at the edge of each short block and
// follow a ratio (or a step) inside it, the vibrato's sine turns by a rotation, and the sine wave and
// the vibrato's exponential are short series.
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Turns recipe JSON into voices and voices into PCM. The parser checks ranges, reduces layers and
// track notes to the same Voice and fixes the sample counts in advance; a fault leaves it as an
// exception, which Parse() logs and turns into null. The renderer adds the voices into one float
// buffer, applies the echo, fits the result to the promised length, and only then scales and
// quantises. It does not check again: it divides by attack, release and frequency, so it depends
// on the parser's lower bounds.
constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
// This floor and the release floor below soften clicks and keep 1/attack and 1/release finite in
// RenderVoice().
constexpr double kMinAttack = 0.002;
constexpr double kMinRelease = 0.005;
// Seconds of fade where a fixed length cuts the mix: 220 samples at 44100 Hz.
constexpr double kCutFade = 0.005;

// A recipe fault with a message meant for the log.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Wave = SoundRecipe::Wave;
using Envelope = SoundRecipe::Envelope;
using Voice = SoundRecipe::Voice;

// The shared fields of layers and tracks, read in one place so both validate alike.
struct Common {
    Wave wave = Wave::Sine;
    double volume = 0.5;
    Envelope env;
    double duty = 0.5;
    double lowpass = 0.0;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;
    uint32_t seed = 1;
};

// A missing key gives the fallback, which is not checked against the range. A present value must
// be a finite number within lo..hi, both ends included; nothing is clamped, and a value outside
// throws with the place named in where.
double Number(const json& obj, const char* key, double fallback, double lo, double hi, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number()) throw RecipeError(where + " \"" + key + "\" must be a number");
    double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        throw RecipeError(where + " \"" + key + "\" is " + it->dump() + ", outside " + json(lo).dump() + ".." +
                          json(hi).dump());
    }
    return v;
}

Wave ParseWave(const json& obj, const std::string& where) {
    auto it = obj.find("wave");
    if (it == obj.end()) throw RecipeError(where + " has no \"wave\"");
    if (!it->is_string()) throw RecipeError(where + " \"wave\" must be text");
    const std::string name = it->get<std::string>();
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    throw RecipeError(where + " has unknown wave \"" + name + "\" (sine, square, triangle, saw, noise)");
}

void RequireObject(const json& value, const std::string& where) {
    if (!value.is_object()) throw RecipeError(where + " must be an object");
}

// Only the wave is required. Callers derive defaultSeed from the index (layer 0 gets 1, track 0
// gets 1000), so noise without a seed differs between entries yet repeats from run to run.
Common ParseCommon(const json& obj, const std::string& where, uint32_t defaultSeed) {
    Common c;
    c.wave = ParseWave(obj, where);
    c.volume = Number(obj, "volume", 0.5, 0.0, 4.0, where);
    if (auto it = obj.find("envelope"); it != obj.end()) {
        RequireObject(*it, where + " envelope");
        const std::string w = where + " envelope";
        c.env.attack = Number(*it, "attack", c.env.attack, 0.0, Synthesizer::kMaxSeconds, w);
        c.env.decay = Number(*it, "decay", c.env.decay, 0.0, Synthesizer::kMaxSeconds, w);
        c.env.sustain = Number(*it, "sustain", c.env.sustain, 0.0, 1.0, w);
        c.env.release = Number(*it, "release", c.env.release, 0.0, Synthesizer::kMaxSeconds, w);
    }
    // Raised after the range check, so an explicit 0 is accepted and becomes 0.002 s.
    c.env.attack = std::max(c.env.attack, kMinAttack);
    c.env.release = std::max(c.env.release, kMinRelease);
    c.duty = Number(obj, "duty", 0.5, 0.05, 0.95, where);
    c.lowpass = Number(obj, "lowpass", 0.0, 0.0, 20000.0, where);
    // An empty vibrato object still turns the effect on, at rate 5 and depth 0.3; without the
    // object both stay 0.
    if (auto it = obj.find("vibrato"); it != obj.end()) {
        RequireObject(*it, where + " vibrato");
        c.vibratoRate = Number(*it, "rate", 5.0, 0.0, 50.0, where + " vibrato");
        c.vibratoDepth = Number(*it, "depth", 0.3, 0.0, 12.0, where + " vibrato");
    }
    // A double holds every 32-bit integer exactly, and the range keeps the cast defined. A
    // fraction is cut off, so 0.5 becomes 0 and is replaced below.
    c.seed = static_cast<uint32_t>(Number(obj, "seed", defaultSeed, 0.0, 4294967295.0, where));
    if (c.seed == 0) c.seed = 0x9E3779B9u;  // xorshift never leaves zero
    return c;
}

// A frequency given as Hz, or as note text.
double Frequency(const json& value, const std::string& where) {
    double hz = 0.0;
    if (value.is_number()) {
        hz = value.get<double>();
    } else if (value.is_string()) {
        // ParseNote() also reads digits, so the text "69" is MIDI note 69, or 440 Hz, while the
        // plain number 69 means 69 Hz.
        int midi = Synthesizer::ParseNote(value.get<std::string>());
        if (midi < 0) throw RecipeError(where + " has unknown note \"" + value.get<std::string>() + "\"");
        hz = Synthesizer::MidiToHz(midi);
    } else {
        throw RecipeError(where + " must be a number of Hz or a note name");
    }
    // Notes land between about 8.2 and 12544 Hz, so this check matters for plain numbers. The
    // lower bound also keeps the sweep ratio freqEnd / freq finite.
    if (!std::isfinite(hz) || hz < 1.0 || hz > 20000.0) {
        throw RecipeError(where + " is " + value.dump() + ", outside 1..20000 Hz");
    }
    return hz;
}

// lowpassEnd starts equal to lowpass, which RenderVoice() takes as a steady cutoff. Start, hold
// and pitch are left for the caller to fill in.
Voice VoiceFrom(const Common& c) {
    Voice v;
    v.wave = c.wave;
    v.volume = c.volume;
    v.env = c.env;
    v.duty = c.duty;
    v.lowpass = c.lowpass;
    v.lowpassEnd = c.lowpass;
    v.vibratoRate = c.vibratoRate;
    v.vibratoDepth = c.vibratoDepth;
    v.seed = c.seed;
    return v;
}

// Produces one voice, appended only after every check has passed, since a fault throws first.
void ParseLayer(const json& layer, size_t index, std::vector<Voice>& out) {
    const std::string where = "layer " + std::to_string(index);
    RequireObject(layer, where);
    Voice v = VoiceFrom(ParseCommon(layer, where, static_cast<uint32_t>(index + 1)));
    v.start = Number(layer, "start", 0.0, 0.0, Synthesizer::kMaxSeconds, where);
    if (!layer.contains("duration")) throw RecipeError(where + " has no \"duration\"");
    v.hold = Number(layer, "duration", 0.0, 0.0, Synthesizer::kMaxSeconds, where);
    // The range above admits 0, so it is refused here. The hold excludes the release, which sounds
    // after it.
    if (v.hold <= 0.0) throw RecipeError(where + " \"duration\" must be above 0");
    // Noise may leave the pitch out: it only advances a phase that the noise wave never reads.
    if (auto it = layer.find("freq"); it != layer.end()) {
        v.freq = Frequency(*it, where + " \"freq\"");
    } else if (v.wave != Wave::Noise) {
        throw RecipeError(where + " has no \"freq\"");
    }
    // Flat by default; RenderVoice() compares the two for exact equality to skip the sweep work.
    v.freqEnd = v.freq;
    if (auto it = layer.find("freqEnd"); it != layer.end()) v.freqEnd = Frequency(*it, where + " \"freqEnd\"");
    if (auto it = layer.find("sweep"); it != layer.end()) {
        // Compared as JSON values, so a number or a list matches neither name and ends in the
        // error.
        if (*it == "linear") {
            v.expSweep = false;
        } else if (*it != "exp") {
            throw RecipeError(where + " \"sweep\" must be \"exp\" or \"linear\"");
        }
    }
    if (layer.contains("lowpassEnd")) {
        // The cutoff sweeps by the ratio lowpassEnd / lowpass, which needs a start above 0.
        if (v.lowpass <= 0.0) throw RecipeError(where + " has \"lowpassEnd\" without \"lowpass\"");
        v.lowpassEnd = Number(layer, "lowpassEnd", v.lowpass, 10.0, 20000.0, where);
    }
    out.push_back(v);
}

// Flattens both forms of "notes" into one list: ["C4 -", 64] gives "C4", "-" and "64". Integers
// become digits because ParseNote() reads digits as MIDI numbers.
std::vector<std::string> Tokens(const json& notes, const std::string& where) {
    std::vector<std::string> tokens;
    auto splitInto = [&tokens](const std::string& text) {
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            size_t j = i;
            while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
            // With only trailing spaces left j equals i, and no empty token is added.
            if (j > i) tokens.push_back(text.substr(i, j - i));
            i = j;
        }
    };
    if (notes.is_string()) {
        splitInto(notes.get<std::string>());
    } else if (notes.is_array()) {
        for (const json& n : notes) {
            if (n.is_number_integer()) {
                tokens.push_back(std::to_string(n.get<long long>()));
            } else if (n.is_string()) {
                splitInto(n.get<std::string>());
            } else {
                throw RecipeError(where + " \"notes\" holds " + n.dump() + ", neither a note nor a MIDI number");
            }
        }
    } else {
        throw RecipeError(where + " \"notes\" must be text or a list");
    }
    return tokens;
}

// Walks a step sequence with a time cursor and emits one voice per pitch and repeat. A token is a
// note, a chord such as "C4+E4", "x" for the track's own frequency, "-" for a rest, or "." to hold
// what came before.
void ParseTrack(const json& track, size_t index, double recipeTempo, std::vector<Voice>& out) {
    const std::string where = "track " + std::to_string(index);
    RequireObject(track, where);
    const Common common = ParseCommon(track, where, static_cast<uint32_t>(1000 + index));
    const double tempo = Number(track, "tempo", recipeTempo, 20.0, 400.0, where);
    // The step is given in beats: 0.5 at tempo 120 is 0.5 * 60 / 120 = 0.25 s.
    const double step = Number(track, "step", 0.5, 1.0 / 64.0, 64.0, where) * 60.0 / tempo;
    const double start = Number(track, "start", 0.0, 0.0, Synthesizer::kMaxSeconds, where);
    const double gate = Number(track, "gate", 0.9, 0.05, 1.0, where);
    const double transpose = Number(track, "transpose", 0.0, -48.0, 48.0, where);
    const double bend = Number(track, "bend", 0.0, -48.0, 48.0, where);
    const int repeat = static_cast<int>(Number(track, "repeat", 1.0, 1.0, 256.0, where));
    double hitHz = 440.0;
    if (auto it = track.find("freq"); it != track.end()) hitHz = Frequency(*it, where + " \"freq\"");
    if (!track.contains("notes")) throw RecipeError(where + " has no \"notes\"");
    const std::vector<std::string> tokens = Tokens(track.at("notes"), where);
    if (tokens.empty()) throw RecipeError(where + " \"notes\" is empty");
    // Every token takes one step, holds included, so this is the full length of the sequence.
    // Testing it before the voices are built keeps a huge repeat from filling memory. The start is
    // not counted; ParseRecipe() checks the final end of the voices.
    if (static_cast<double>(tokens.size()) * repeat * step > Synthesizer::kMaxSeconds) {
        throw RecipeError(where + " runs longer than " + json(Synthesizer::kMaxSeconds).dump() + " s");
    }

    // Parse the pitches once; a hold extends the notes that the previous token started.
    struct Event {
        std::vector<double> hz;  // empty: rest
        int steps = 1;
    };
    std::vector<Event> events;
    for (const std::string& token : tokens) {
        if (token == ".") {
            if (events.empty()) throw RecipeError(where + " starts with a hold \".\"");
            // Applies to rests too: "- ." is a rest of two steps.
            ++events.back().steps;
            continue;
        }
        Event e;
        if (token != "-") {
            size_t from = 0;
            // The <= lets a trailing plus yield an empty part, which ParseNote() rejects: "C4+" is
            // an error, not a plain C4.
            while (from <= token.size()) {
                size_t plus = token.find('+', from);
                std::string part = token.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                if (part == "x") {
                    // Taken as given: transpose moves named and numbered notes only.
                    e.hz.push_back(hitHz);
                } else {
                    int midi = Synthesizer::ParseNote(part);
                    if (midi < 0) throw RecipeError(where + " has unknown note \"" + part + "\"");
                    double hz = Synthesizer::MidiToHz(midi + transpose);
                    if (hz < 1.0 || hz > 20000.0) throw RecipeError(where + " note \"" + part + "\" is out of range");
                    e.hz.push_back(hz);
                }
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        events.push_back(e);
    }

    // Semitones to a ratio: 12 doubles the pitch by the end of the hold, -12 halves it.
    const double bendRatio = std::pow(2.0, bend / 12.0);
    double t = start;
    for (int r = 0; r < repeat; ++r) {
        for (const Event& e : events) {
            for (double hz : e.hz) {
                Voice v = VoiceFrom(common);
                v.start = t;
                // The gate shortens the held part without moving the next note: a single 0.25 s
                // step at gate 0.9 holds for 0.225 s, and its release may run into the following
                // note.
                v.hold = e.steps * step * gate;
                v.freq = hz;
                // A bend that leaves the range stops at its edge instead of failing: 15000 Hz bent
                // up by 12 semitones ends at 20000 Hz.
                v.freqEnd = std::clamp(hz * bendRatio, 1.0, 20000.0);
                // Each noise hit gets its own grain, yet the render stays reproducible.
                v.seed = common.seed + static_cast<uint32_t>(out.size()) * 7919u;
                out.push_back(v);
            }
            // Advanced once per event and by the ungated length, so the notes of a chord share one
            // start and rests still take up time.
            t += e.steps * step;
        }
    }
}

// The level before the release, used by RenderVoice() to find where the release starts. With
// attack 0.01, decay 0.1 and sustain 0.5, the time 0.06 is halfway through the decay: x is 0.5 and
// the level 0.5 + 0.5 * 0.25 = 0.625. A decay of 0 fails the second test, so it is never divided
// by.
double EnvelopeAt(const Envelope& env, double t) {
    if (t < env.attack) return t / env.attack;
    t -= env.attack;
    if (t < env.decay) {
        double x = 1.0 - t / env.decay;
        return env.sustain + (1.0 - env.sustain) * x * x;
    }
    return env.sustain;
}

// PolyBLEP residual: rounds off the jump of a square or saw so high notes do not alias into hiss.
double PolyBlep(double phase, double dt, double invDt) {
    // Just after the jump x runs from 0 to 1 and the residual from -1 back to 0; the branch below
    // covers the step just before it, where the residual climbs from 0 to 1. Added to a wave that
    // rises from -1 to 1, the two sides meet at 0.
    if (phase < dt) {
        double x = phase * invDt;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - dt) {
        double x = (phase - 1.0) * invDt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// sin(2 pi phase) for phase in [0, 1): folded onto a quarter turn, then the series to z^11, whose error
// there is below 6e-8 (about -144 dB), far under one 16-bit step.
double SinTurns(double phase) {
    // Folding keeps the sine's value: phase 0.7 becomes -0.3 and then -0.2, and the sine of -72
    // degrees equals that of 252.
    double y = phase < 0.5 ? phase : phase - 1.0;  // -0.5 .. 0.5
    if (y > 0.25) {
        y = 0.5 - y;
    } else if (y < -0.25) {
        y = -0.5 - y;
    }
    const double z = kTwoPi * y;
    const double z2 = z * z;
    return z * (1.0 + z2 * (-1.0 / 6 + z2 * (1.0 / 120 + z2 * (-1.0 / 5040 + z2 * (1.0 / 362880 + z2 * (-1.0 / 39916800))))));
}

// e^x for the vibrato's |x| <= ln 2 (a twelve-semitone depth): the series to x^12, error below 3e-11.
double ExpSmall(double x) {
    constexpr double c[] = {1.0,
                            1.0,
                            1.0 / 2,
                            1.0 / 6,
                            1.0 / 24,
                            1.0 / 120,
                            1.0 / 720,
                            1.0 / 5040,
                            1.0 / 40320,
                            1.0 / 362880,
                            1.0 / 3628800,
                            1.0 / 39916800,
                            1.0 / 479001600};
    // Horner's scheme from the highest term down. The index is signed because the loop ends when
    // it drops below 0.
    double sum = c[12];
    for (int n = 11; n >= 0; --n) sum = c[n] + sum * x;
    return sum;
}

// The sweeps are exact at the edges of blocks this long and follow a ratio (or a step) per sample inside,
// which is exact for an exponential (a linear) sweep; the cutoff's coefficient moves by even steps inside
// a block, far closer to its curve than a 16-bit step can show.
constexpr size_t kBlock = 16;

// The voice's exact sweeps at sample i, as the recipe defines them.
class VoiceCurves {
public:
    VoiceCurves(const Voice& v, size_t holdN) : v_(v), holdN_(holdN) {}

    // Runs from 0 to 1 over the held part and stays at 1 through the release, which freezes pitch
    // and cutoff there. A hold that rounds to 0 samples counts as finished, avoiding 0/0.
    double Progress(size_t i) const {
        return holdN_ > 0 ? std::min(1.0, static_cast<double>(i) / static_cast<double>(holdN_)) : 1.0;
    }
    // Halfway from 200 to 800 Hz the exponential sweep is at 400 Hz, the linear one at 500 Hz.
    double SweepHz(size_t i) const {
        const double p = Progress(i);
        return v_.expSweep ? v_.freq * std::pow(v_.freqEnd / v_.freq, p) : v_.freq + (v_.freqEnd - v_.freq) * p;
    }
    // One-pole smoothing factor for the cutoff: 1000 Hz at 44100 Hz gives about 0.133. Needs
    // lowpass above 0. The cutoff moves exponentially even when the pitch sweep is linear.
    double Coefficient(size_t i) const {
        const double cutoff = v_.lowpass * std::pow(v_.lowpassEnd / v_.lowpass, Progress(i));
        return 1.0 - std::exp(-kTwoPi * cutoff / kRate);
    }

private:
    // Borrowed: the voice must outlive this object.
    const Voice& v_;
    size_t holdN_;
};

// Adds one voice to whatever mix already holds, cut off at the buffer's end. Each block first
// takes exact pitch, vibrato and cutoff values from the curves; each sample then goes through
// waveform, filter and envelope in that order.
void RenderVoice(const Voice& v, std::span<float> mix) {
    const size_t first = static_cast<size_t>(std::lround(v.start * kRate));
    // A voice that starts past the end adds nothing, and the unsigned subtraction below cannot
    // wrap.
    if (first >= mix.size()) return;
    const size_t holdN = static_cast<size_t>(std::lround(v.hold * kRate));
    const size_t total = holdN + static_cast<size_t>(std::lround(v.env.release * kRate));
    const size_t end = std::min(total, mix.size() - first);
    float* out = mix.data() + first;
    const VoiceCurves curves(v, holdN);
    const bool sweeping = v.freqEnd != v.freq;
    const bool vibrato = v.vibratoDepth > 0.0;
    const bool filtered = v.lowpass > 0.0;
    const bool steadyCutoff = v.lowpassEnd == v.lowpass;
    // A note shorter than its attack releases from the level it reached: a hold of 0.001 s with an
    // attack of 0.002 s starts the release at 0.5, so there is no jump.
    const double releaseFrom = EnvelopeAt(v.env, v.hold);
    const double invRelease = 1.0 / v.env.release;
    const double invAttack = 1.0 / v.env.attack;
    const double invDecay = v.env.decay > 0.0 ? 1.0 / v.env.decay : 0.0;
    const double decayEnd = v.env.attack + v.env.decay;
    constexpr double kInvRate = 1.0 / kRate;
    const bool edged = v.wave == Wave::Square || v.wave == Wave::Saw;
    const double steadyDt = std::min(v.freq * kInvRate, 0.5);
    const double steadyInvDt = 1.0 / steadyDt;
    // The vibrato is 2^(depth/12 * sin(w t)): its sine turns by a fixed rotation per sample.
    const double vibK = v.vibratoDepth / 12.0 * 0.6931471805599453;
    const double vibW = kTwoPi * v.vibratoRate / kRate;
    const double rotC = std::cos(vibW), rotS = std::sin(vibW);

    double phase = 0.0;
    double lp1 = 0.0, lp2 = 0.0;
    uint32_t noise = v.seed;
    double sweep = v.freq;
    double vs = 0.0, vc = 1.0;
    // A steady cutoff keeps this value for the whole voice; a moving one is set again in each
    // block.
    double a = filtered ? curves.Coefficient(0) : 0.0;
    for (size_t i0 = 0; i0 < end;) {
        // Blocks end at the end of the held part, where the sweeps stop.
        size_t i1 = std::min(end, i0 + kBlock);
        // With holdN at 100 the blocks end at 96, 100 and 116, so the bend in the curves falls on
        // an edge and not inside a block.
        if (i0 < holdN && i1 > holdN) i1 = holdN;
        const double len = static_cast<double>(i1 - i0);
        double sweepRatio = 1.0, sweepStep = 0.0;
        if (sweeping) {
            // Taken afresh from the curve in each block, so rounding in the per-sample steps
            // cannot build up over a long note.
            sweep = curves.SweepHz(i0);
            const double sweepEnd = curves.SweepHz(i1);
            if (v.expSweep) {
                // The len-th root, so that len multiplications arrive at sweepEnd. In the release
                // both ends are equal and the ratio is 1.
                sweepRatio = std::pow(sweepEnd / sweep, 1.0 / len);
            } else {
                sweepStep = (sweepEnd - sweep) / len;
            }
        }
        if (vibrato) {
            // Set again from the exact angle, which limits the rotation's rounding drift to one
            // block.
            const double angle = kTwoPi * v.vibratoRate * (static_cast<double>(i0) / kRate);
            vs = std::sin(angle);
            vc = std::cos(angle);
        }
        double aStep = 0.0;
        if (filtered && !steadyCutoff) {
            a = curves.Coefficient(i0);
            aStep = (curves.Coefficient(i1) - a) / len;
        }
        for (size_t i = i0; i < i1; ++i) {
            const double hz = vibrato ? sweep * ExpSmall(vibK * vs) : sweep;
            const bool steady = !sweeping && !vibrato;
            // The cap at half a turn matters with vibrato: 20000 Hz raised by an octave would step
            // 0.907 turns per sample.
            const double dt = steady ? steadyDt : std::min(hz * kInvRate, 0.5);
            // Read only by the square and the saw, so the other waves skip the division.
            const double invDt = !edged ? 0.0 : steady ? steadyInvDt : 1.0 / dt;
            double s = 0.0;
            switch (v.wave) {
                case Wave::Sine:
                    s = SinTurns(phase);
                    break;
                case Wave::Square: {
                    s = phase < v.duty ? 1.0 : -1.0;
                    s += PolyBlep(phase, dt, invDt);
                    // Phase measured from the falling edge and wrapped: duty 0.25 at phase 0.1
                    // gives -0.15, then 0.85. The fall needs its own correction, subtracted
                    // because the jump goes down.
                    double falling = phase - v.duty;
                    if (falling < 0.0) falling += 1.0;
                    s -= PolyBlep(falling, dt, invDt);
                    break;
                }
                case Wave::Triangle:
                    // Rises from -1 at phase 0 to 1 at 0.5 and back again; without a jump it needs
                    // no PolyBlep().
                    s = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
                    break;
                case Wave::Saw:
                    // The wrap drops from 1 to -1, a falling jump, hence the minus.
                    s = 2.0 * phase - 1.0 - PolyBlep(phase, dt, invDt);
                    break;
                case Wave::Noise:
                    // A xorshift step per sample, whatever the pitch. The division below maps the
                    // 32-bit state onto -1..1.
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    s = static_cast<double>(noise) / 2147483647.5 - 1.0;
                    break;
            }
            phase += dt;
            // One subtraction is enough because dt is at most 0.5.
            if (phase >= 1.0) phase -= 1.0;

            if (filtered) {
                // Two one-pole stages in series give a steeper cut than one. Their state runs on
                // across blocks and into the release; resetting it would click.
                lp1 += a * (s - lp1);
                lp2 += a * (lp1 - lp2);
                s = lp2;
                a += aStep;
            }

            const double t = static_cast<double>(i) * kInvRate;
            double env;
            if (i < holdN) {
                // The attack's rise, the decay's quadratic fall to the sustain level, the hold.
                if (t < v.env.attack) {
                    env = t * invAttack;
                } else if (t < decayEnd) {
                    const double x = 1.0 - (t - v.env.attack) * invDecay;
                    env = v.env.sustain + (1.0 - v.env.sustain) * x * x;
                } else {
                    env = v.env.sustain;
                }
            } else {
                // Falls as a square, so halfway through the release a quarter of the level is
                // left. Hold and release are rounded to samples separately, so t can pass the end
                // slightly; without the max, squaring a negative x would let the level rise again.
                const double x = std::max(0.0, 1.0 - (t - v.hold) * invRelease);
                env = releaseFrom * x * x;
            }
            // Voices overlap, so sums beyond 1 are expected here; RenderParsed() scales them down.
            out[i] += static_cast<float>(s * env * v.volume);
            // One formula for all cases: an exponential sweep has step 0, a linear one ratio 1, a
            // steady pitch both.
            sweep = sweep * sweepRatio + sweepStep;
            if (vibrato) {
                // Held apart because the next line still needs the old vs.
                const double turned = vs * rotC + vc * rotS;
                vc = vc * rotC - vs * rotS;
                vs = turned;
            }
        }
        i0 = i1;
    }
}

// Feedback stops at 0.9, so the repeats decay and the logarithm in EchoExtended() stays below 0.
SoundRecipe::Echo ParseEcho(const json& echo) {
    RequireObject(echo, "echo");
    SoundRecipe::Echo e;
    e.delay = Number(echo, "delay", 0.15, 0.01, 2.0, "echo");
    e.feedback = Number(echo, "feedback", 0.3, 0.0, 0.9, "echo");
    e.mix = Number(echo, "mix", 0.3, 0.0, 1.0, "echo");
    return e;
}

// The length of a mix once the echo's repeats have room to die away (to 1%), never past the length cap.
size_t EchoExtended(const SoundRecipe::Echo& e, size_t size) {
    // Counts repeats until feedback^n falls to 0.01: feedback 0.3 gives ceil(3.82) = 4, which at a
    // delay of 0.15 s is a tail of 0.6 s. The tail is capped at 4 s.
    double repeats = e.feedback > 0.0 ? std::ceil(std::log(0.01) / std::log(e.feedback)) : 1.0;
    size_t tail = static_cast<size_t>(std::min(repeats * e.delay, 4.0) * kRate);
    size_t cap = static_cast<size_t>(Synthesizer::kMaxSeconds * kRate);
    // The inner max keeps a mix already above the cap at its own size, so the result is never
    // shorter than the input.
    return std::min(size + tail, std::max(cap, size));
}

void ApplyEcho(const SoundRecipe::Echo& e, std::vector<float>& mix, bool extend) {
    const size_t d = static_cast<size_t>(std::lround(e.delay * kRate));
    // ParseRecipe() calls the same function for outputSamples; the two must agree, or the clip's
    // length would differ from what it announced.
    if (extend) mix.resize(EchoExtended(e, mix.size()), 0.0f);
    std::vector<float> wet(mix.size(), 0.0f);
    // Runs forward because wet[n - d] must be final before it is fed back. An impulse of 1 at
    // feedback 0.3 leaves 1, 0.3 and 0.09 in wet, one delay apart. mix must stay dry until this
    // loop is done, hence the second loop.
    for (size_t n = d; n < mix.size(); ++n) wet[n] = mix[n - d] + static_cast<float>(e.feedback) * wet[n - d];
    for (size_t n = 0; n < mix.size(); ++n) mix[n] += static_cast<float>(e.mix) * wet[n];
}

SoundRecipe ParseRecipe(std::string_view text) {
    const json recipe = json::parse(text.begin(), text.end());
    RequireObject(recipe, "the recipe");
    const std::string top = "the recipe";
    SoundRecipe out;
    out.master = Number(recipe, "volume", 1.0, 0.0, 4.0, top);
    const double tempo = Number(recipe, "tempo", 120.0, 20.0, 400.0, top);
    const double beatsPerBar = Number(recipe, "beatsPerBar", 4.0, 1.0, 32.0, top);
    if (auto it = recipe.find("loop"); it != recipe.end()) {
        if (!it->is_boolean()) throw RecipeError("\"loop\" must be true or false");
        out.loop = it->get<bool>();
    }
    double length = -1.0;
    // Four bars of 4 beats at tempo 120 last 4 * 4 * 60 / 120 = 8 s. If "length" is present too it
    // wins, being read second.
    if (recipe.contains("bars")) length = Number(recipe, "bars", 1.0, 1.0, 256.0, top) * beatsPerBar * 60.0 / tempo;
    if (recipe.contains("length")) length = Number(recipe, "length", 1.0, 0.001, Synthesizer::kMaxSeconds, top);
    // Needed for bars, whose separate ranges allow up to 256 * 32 * 60 / 20 = 24576 s.
    if (length > Synthesizer::kMaxSeconds) throw RecipeError("the recipe runs longer than 60 s");
    out.length = length;

    std::vector<Voice>& voices = out.voices;
    if (auto it = recipe.find("layers"); it != recipe.end()) {
        if (!it->is_array()) throw RecipeError("\"layers\" must be a list");
        for (size_t i = 0; i < it->size(); ++i) ParseLayer((*it)[i], i, voices);
    }
    // Tracks must follow the layers: ParseTrack() seeds each note from the number of voices
    // already in the list, so swapping the two would change the noise.
    if (auto it = recipe.find("tracks"); it != recipe.end()) {
        if (!it->is_array()) throw RecipeError("\"tracks\" must be a list");
        for (size_t i = 0; i < it->size(); ++i) ParseTrack((*it)[i], i, tempo, voices);
    }
    if (voices.empty()) throw RecipeError("the recipe has no layers and no tracks with notes");

    double naturalEnd = 0.0;
    for (const Voice& v : voices) naturalEnd = std::max(naturalEnd, v.End());
    if (naturalEnd > Synthesizer::kMaxSeconds) throw RecipeError("the recipe runs longer than 60 s");
    if (auto it = recipe.find("echo"); it != recipe.end()) out.echo = ParseEcho(*it);

    // Room for whichever ends later, the last release or the fixed length. Without a fixed length
    // the -1 loses to naturalEnd.
    out.mixSamples = static_cast<size_t>(std::ceil(std::max(naturalEnd, length) * kRate));
    if (length > 0.0) {
        out.outputSamples = std::max<size_t>(1, static_cast<size_t>(std::lround(length * kRate)));
    } else {
        // Must match what RenderParsed() will produce: the clip reports this count before
        // rendering, and Adopt() refuses samples of any other count.
        out.outputSamples = out.echo ? EchoExtended(*out.echo, out.mixSamples) : out.mixSamples;
    }
    return out;
}

std::vector<int16_t> RenderParsed(const SoundRecipe& recipe, const RenderStopToken& stop) {
    std::vector<float> mix(recipe.mixSamples, 0.0f);
    for (const Voice& v : recipe.voices) {
        // Polled before each voice, so a stop takes effect once the current voice is done. The
        // empty result then fails the count check in Adopt().
        if (stop.stop_requested()) return {};
        RenderVoice(v, mix);
    }
    // Comes before the cut and the fold, so repeats past a loop's end wrap round with the rest. A
    // fixed length does not extend the mix.
    if (recipe.echo) ApplyEcho(*recipe.echo, mix, recipe.length < 0.0);

    if (recipe.length > 0.0) {
        const size_t n = recipe.outputSamples;
        if (recipe.loop) {
            // Tails past the end belong to the start of the next pass.
            for (size_t i = n; i < mix.size(); ++i) mix[i % n] += mix[i];
            mix.resize(n);
        } else if (mix.size() > n) {
            mix.resize(n);
            const size_t fade = std::min(n, static_cast<size_t>(kCutFade * kRate));
            // Works backwards from the last sample, which is multiplied by 0, so the cut ends in
            // silence.
            for (size_t i = 0; i < fade; ++i) mix[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        } else {
            mix.resize(n, 0.0f);
        }
    }

    // The peak is measured after the master volume, so a loud master is caught by the limit too.
    float peak = 0.0f;
    for (float& s : mix) {
        s *= static_cast<float>(recipe.master);
        peak = std::max(peak, std::fabs(s));
    }
    // Only ever turns down, with one factor for the whole clip, so quiet clips keep their level
    // and the balance between voices holds.
    const float scale = peak > Synthesizer::kPeakLimit ? Synthesizer::kPeakLimit / peak : 1.0f;
    std::vector<int16_t> pcm(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        float s = std::clamp(mix[i] * scale, -1.0f, 1.0f);
        // Full scale maps to 32767 on both sides; -32768 is not used.
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return pcm;
}

}  // namespace

// Recipe exceptions stop here: each becomes one log line and a null result. RecipeError is itself
// a std::exception, so its handler has to stand before the general one, which takes whatever else
// is thrown, such as a failed allocation.
std::shared_ptr<const SoundRecipe> Synthesizer::Parse(std::string_view recipeJson, const std::string& name) {
    try {
        return std::make_shared<const SoundRecipe>(ParseRecipe(recipeJson));
    } catch (const json::exception& e) {
        Log::Error("Audio recipe " + name + ": invalid JSON: " + e.what());
    } catch (const RecipeError& e) {
        Log::Error("Audio recipe " + name + ": " + e.what());
    } catch (const std::exception& e) {
        Log::Error("Audio recipe " + name + ": cannot render: " + e.what());
    }
    return nullptr;
}

AudioClip Synthesizer::Prepare(std::string_view recipeJson, std::string name) {
    // Parse() only borrows the name, so it has to run before the move below.
    std::shared_ptr<const SoundRecipe> recipe = Parse(recipeJson, name);
    return AudioClip(std::move(name), std::move(recipe));
}

AudioClip Synthesizer::Render(std::string_view recipeJson, std::string name) {
    AudioClip clip = Prepare(recipeJson, std::move(name));
    // Called for its effect: it fills the clip, so IsRendered() is true on return, also for a
    // broken recipe, whose clip is empty.
    clip.Samples();
    return clip;
}

std::vector<int16_t> Synthesizer::RenderSamples(const SoundRecipe& recipe, RenderStopToken stop) {
    return RenderParsed(recipe, stop);
}

// Adds the bare voice, without echo, master volume or limiting. The voice must keep the parser's
// bounds, with attack, release and frequencies above 0.
void Synthesizer::MixVoice(const SoundRecipe::Voice& voice, std::span<float> mix) { RenderVoice(voice, mix); }

int Synthesizer::ParseNote(std::string_view text) {
    if (text.empty()) return -1;
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Refusing long digit strings first keeps std::stoi from overflowing.
        if (text.size() > 3) return -1;
        int midi = std::stoi(std::string(text));
        return midi <= 127 ? midi : -1;
    }
    static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // The letter may be in either case, but a flat is a small b only: "bb4" is B flat 4, MIDI 70,
    // while "BB4" is refused.
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = kOffsets[letter - 'A'];
    size_t i = 1;
    if (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
        semitone += text[i] == '#' ? 1 : -1;
        ++i;
    }
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one octave digit must be left, so "C" and "C10" both fail; the length test comes
    // first and keeps text[i] in range.
    if (i + 1 != text.size() || text[i] < '0' || text[i] > '9') return -1;
    int octave = (text[i] - '0') * (negative ? -1 : 1);
    // The +1 puts C-1 at 0, so A4 is 12 * 5 + 9 = 69. An accidental may cross the octave: Cb4 is
    // 60 - 1 = 59, the same as B3.
    int midi = 12 * (octave + 1) + semitone;
    return midi >= 0 && midi <= 127 ? midi : -1;
}

// Takes a double so that a track can transpose by fractions of a semitone. 69 gives 440 Hz and 81
// gives 880.
double Synthesizer::MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

}  // namespace engine
