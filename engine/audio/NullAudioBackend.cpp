// Request log of the headless sound device.
#include "engine/audio/NullAudioBackend.h"

namespace engine {

// Records requests instead of sounding them: one-shots append to a list, while music calls
// overwrite a single current state and bump counters that include repeated starts and stops.
void NullAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    oneShots_.push_back({clip.Name(), volume, clip.SampleCount()});
}

void NullAudioBackend::PlayMusic(const AudioClip& clip, float volume, bool loop) {
    ++playMusicCount_;
    musicPlaying_ = true;
    musicLoops_ = loop;
    musicClip_ = clip.Name();
    musicVolume_ = volume;
}

void NullAudioBackend::StopMusic() {
    ++stopMusicCount_;
    musicPlaying_ = false;
}

void NullAudioBackend::SetMusicVolume(float volume) { musicVolume_ = volume; }

// Assigning a fresh object also resets the counters and puts the music volume back to 1.
void NullAudioBackend::Clear() { *this = NullAudioBackend(); }

}  // namespace engine
