// The effect source: one-shots that overlap, each at its own volume, scaled by the source's volume.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource {
public:
    explicit AudioSource(AudioBackend& backend) : backend_(&backend) {}

    // Starts the clip without stopping earlier ones. A missing or empty clip plays nothing: whoever
    // loaded it has already logged why.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.f);
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.f);

    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool IsMuted() const { return muted_; }
    // A muted source drops its one-shots; those already sounding finish.
    void SetMuted(bool muted) { muted_ = muted; }

private:
    friend class AudioSystem;
    AudioBackend* backend_;
    float volume_ = 1.f;
    bool muted_ = false;
};

}  // namespace engine
