// The music source: one track at a time, looping by default, with a volume and a mute that apply live.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class MusicSource {
public:
    explicit MusicSource(AudioBackend& backend) : backend_(&backend) {}
    ~MusicSource();
    MusicSource(const MusicSource&) = delete;
    MusicSource& operator=(const MusicSource&) = delete;

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // A new clip stops the running track: what plays is always this source's clip.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    bool Loop() const { return loop_; }
    // Takes effect at the next Play().
    void SetLoop(bool loop) { loop_ = loop; }

    // Starts the clip from its beginning, replacing whatever this source was playing.
    void Play();
    void Stop();
    bool IsPlaying() const;

    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool IsMuted() const { return muted_; }
    // The track keeps running while muted, so unmuting resumes it where it has got to.
    void SetMuted(bool muted);

private:
    friend class AudioSystem;
    float Effective() const { return muted_ ? 0.f : volume_; }

    AudioBackend* backend_;
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = true;
    bool playing_ = false;
    float volume_ = 1.f;
    bool muted_ = false;
};

}  // namespace engine
