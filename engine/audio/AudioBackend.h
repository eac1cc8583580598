// What the audio sources ask of a sound device: overlapping one-shots and one music track.
#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip at once on top of whatever is already sounding; volume 0..1.
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // Replaces the music track and starts it from the beginning; loop repeats it until StopMusic.
    virtual void PlayMusic(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void StopMusic() = 0;
    // Changes the volume of the running track (and of the next one started) without restarting it.
    virtual void SetMusicVolume(float volume) = 0;
    virtual bool MusicPlaying() const = 0;
    // Whether this device reads the samples of what it plays; one that does not (headless) is handed
    // clips that were never rendered.
    virtual bool NeedsSamples() const { return true; }
};

}  // namespace engine
