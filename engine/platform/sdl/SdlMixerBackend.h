// The sound device in a window: SDL_mixer channels for overlapping one-shots and one reserved channel
// for the music track. A device that cannot open is reported once and the backend stays silent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend final : public AudioBackend {
public:
    static constexpr int kEffectChannels = 16;

    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    bool IsOpen() const { return open_; }

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip, float volume, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    bool MusicPlaying() const override;
    // A device that did not open plays nothing, so it needs no samples either.
    bool NeedsSamples() const override { return open_; }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    // A chunk borrows its bytes, so each channel keeps the converted samples it is playing.
    struct Voice {
        std::vector<uint8_t> bytes;
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
        uint64_t startedAt = 0;
    };

    bool Load(Voice& voice, const AudioClip& clip);
    void Release(int channel);
    int PickEffectChannel();

    bool open_ = false;
    bool subsystemStarted_ = false;
    int frequency_ = 0;
    uint16_t format_ = 0;
    int channels_ = 0;
    std::vector<Voice> voices_;  // index = mixer channel; 0 is the music track
    uint64_t playCounter_ = 0;
    float musicVolume_ = 1.f;
};

}  // namespace engine
