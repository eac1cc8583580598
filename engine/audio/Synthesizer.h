// Renders sound recipes (JSON text) into PCM clips: tones and noise with envelopes, pitch sweeps and
// filters, plus note sequences so that a music loop is a tempo and a few lines of notes per track.
//
// Recipe format (every field optional unless marked; times in seconds, volumes 0..1):
//
//   {
//     "volume": 1.0,            master gain applied to the mix (0..4)
//     "loop": false,            the clip is meant to loop; with "length" or "bars" the tails of notes
//                               that run past the end wrap round to the start, so the loop is seamless
//     "tempo": 120,             beats per minute for "bars" and the default for every track
//     "beatsPerBar": 4,
//     "bars": 8,                length = bars * beatsPerBar beats
//     "length": 1.5,            total length; without it (and without "bars") the clip ends with its
//                               last sound; a non-looping clip cut short gets a short fade-out
//     "echo": { "delay": 0.15, "feedback": 0.3, "mix": 0.3 },   feedback echo over the whole mix
//     "layers": [ LAYER, ... ], single sounds at given times
//     "tracks": [ TRACK, ... ]  note sequences
//   }
//
//   LAYER:
//     "wave": "sine" | "square" | "triangle" | "saw" | "noise"       (required)
//     "start": 0,               when the sound begins
//     "duration": 0.1,          how long it is held, before its release   (required, > 0)
//     "freq": 440 | "A4",       Hz or a note name / MIDI number as text   (required except for noise)
//     "freqEnd": 880 | "A5",    pitch sweep from freq to freqEnd over the held part
//     "sweep": "exp",           "exp" (even in pitch, the default) or "linear" (even in Hz)
//     "volume": 0.5,
//     "envelope": { "attack": 0.005, "decay": 0, "sustain": 1, "release": 0.02 }
//                               ADSR: rise over attack, fall to the sustain level over decay, hold,
//                               then fall to silence over release once the held part ends. A struck
//                               sound is attack + decay with sustain 0. Attack is at least 2 ms and
//                               release at least 5 ms, so no sound starts or stops with a click.
//     "duty": 0.5,              pulse width of the square wave (0.05..0.95)
//     "lowpass": 2000,          low-pass cutoff in Hz (two gentle poles), the usual way to soften noise
//     "lowpassEnd": 400,        the cutoff sweeps (exponentially) to this over the held part
//     "vibrato": { "rate": 6, "depth": 0.3 }   Hz and semitones
//     "seed": 1                 noise seed; the same recipe always renders the same samples
//
//   TRACK: the LAYER fields "wave", "volume", "envelope", "duty", "lowpass", "vibrato" and "seed"
//   (applied to every note), plus:
//     "notes": "C4 E4 G4 . - C5+E5+G5"   (required) one token per step, as one string or as an array
//                               of strings and MIDI numbers. A token is a note name (C4, F#3, Bb2;
//                               A4 = 440 Hz = MIDI 69), a MIDI number, a chord joined by "+", "x" (a hit
//                               at the track's "freq", for noise percussion), "-" (rest) or "." (hold
//                               the previous note one step longer)
//     "tempo": 120,             beats per minute (default: the recipe's tempo)
//     "step": 0.5,              beats per token (0.5 = eighth notes at 4/4)
//     "start": 0,               offset of the first token
//     "gate": 0.9,              part of a note's steps it is held before its release
//     "transpose": 0,           semitones
//     "bend": 0,                semitones each note slides over its held part (-24 makes a kick drum)
//     "repeat": 1               the token list is played this many times in a row
//     "freq": "A4"              the pitch of "x" hits
//
// A broken recipe (bad JSON, an unknown wave or note, a wrong type, a negative or absurd time) logs an
// error naming the clip and renders an empty clip. Clips are capped at 60 seconds.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/RenderExecutor.h"
#include "engine/audio/SoundRecipe.h"

namespace engine {

class Synthesizer {
public:
    static constexpr double kMaxSeconds = 60.0;
    // The mix is scaled down when it would peak above this, so nothing clips.
    static constexpr float kPeakLimit = 0.9f;

    // Never throws: a broken recipe logs "Audio recipe <name>: <reason>" and gives an empty clip.
    static AudioClip Render(std::string_view recipeJson, std::string name);
    // The same clip with its samples left unrendered until first asked for; faults are logged here.
    static AudioClip Prepare(std::string_view recipeJson, std::string name);
    // Reads and checks a recipe; a broken one logs as Render does and gives nullptr.
    static std::shared_ptr<const SoundRecipe> Parse(std::string_view recipeJson, const std::string& name);
    // The clip's samples (recipe.outputSamples of them). A stop request ends the work early with an
    // empty result, so a render nobody waits for any more does not hold up shutdown.
    static std::vector<int16_t> RenderSamples(const SoundRecipe& recipe, RenderStopToken stop = {});
    // Adds one voice into a mix whose sample 0 is the recipe's time 0; what falls past the end is cut.
    static void MixVoice(const SoundRecipe::Voice& voice, std::span<float> mix);

    // MIDI note number of "C4", "F#3", "Bb2" or "60"; -1 when the text is no note.
    static int ParseNote(std::string_view text);
    static double MidiToHz(double midi);
};

}  // namespace engine
