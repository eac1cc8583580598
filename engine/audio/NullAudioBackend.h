// The headless sound device: plays nothing, but keeps every request so tests can see what was asked.
// It reads no samples, so nothing played through it is ever synthesised.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    struct OneShot {
        std::string clip;
        float volume = 0.f;
        size_t samples = 0;
    };

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip, float volume, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    // A track runs until stopped: without a clock of its own this device cannot see a track end.
    bool MusicPlaying() const override { return musicPlaying_; }
    bool NeedsSamples() const override { return false; }

    const std::vector<OneShot>& OneShots() const { return oneShots_; }
    int PlayMusicCount() const { return playMusicCount_; }
    int StopMusicCount() const { return stopMusicCount_; }
    const std::string& MusicClip() const { return musicClip_; }
    float MusicVolume() const { return musicVolume_; }
    bool MusicLoops() const { return musicLoops_; }
    void Clear();

private:
    std::vector<OneShot> oneShots_;
    int playMusicCount_ = 0;
    int stopMusicCount_ = 0;
    bool musicPlaying_ = false;
    bool musicLoops_ = false;
    std::string musicClip_;
    float musicVolume_ = 1.f;
};

}  // namespace engine
