// A sound recipe read and checked but not yet rendered: every layer and note reduced to one voice, plus
// the mix settings and the exact length the rendered clip will have. Cheap to make, immutable after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class SoundRecipe {
public:
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    struct Envelope {
        double attack = 0.005;
        double decay = 0.0;
        double sustain = 1.0;
        double release = 0.02;
    };

    // One sound event, every recipe form reduced to this.
    struct Voice {
        Wave wave = Wave::Sine;
        double start = 0.0;
        double hold = 0.0;
        double freq = 440.0;
        double freqEnd = 440.0;
        bool expSweep = true;
        double volume = 0.5;
        Envelope env;
        double duty = 0.5;
        double lowpass = 0.0;  // 0: off
        double lowpassEnd = 0.0;
        double vibratoRate = 0.0;
        double vibratoDepth = 0.0;  // semitones
        uint32_t seed = 1;

        double End() const { return start + hold + env.release; }
    };

    struct Echo {
        double delay = 0.15;
        double feedback = 0.3;
        double mix = 0.3;
    };

    std::vector<Voice> voices;
    double master = 1.0;
    bool loop = false;
    double length = -1.0;  // < 0: the clip ends with its last sound (and its echo)
    std::optional<Echo> echo;
    size_t mixSamples = 0;    // the buffer the voices are mixed into, before echo and trimming
    size_t outputSamples = 0;  // the rendered clip's length
};

}  // namespace engine
