// The music source: one track at a time, looping by default, with a volume and a mute that apply live.
// On a device that needs samples, a track not yet rendered waits for its render and starts when the
// audio system sees it done; until then it counts as playing.
#pragma once

#include <functional>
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

    // Starts the clip from its beginning, replacing whatever this source was playing. A clip still to
    // be rendered stops the old track at once and starts once its samples are there.
    void Play();
    // Also cancels a start that is waiting for its samples.
    void Stop();
    bool IsPlaying() const;
    // Asked to play, the samples still being rendered.
    bool IsWaitingForSamples() const { return waiting_; }

    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool IsMuted() const { return muted_; }
    // The track keeps running while muted, so unmuting resumes it where it has got to.
    void SetMuted(bool muted);

private:
    friend class AudioSystem;
    float Effective() const { return muted_ ? 0.f : volume_; }
    // Starts the waiting track when its samples have arrived.
    void StartIfReady();

    AudioBackend* backend_;
    // Set by the audio system: renders a clip off the main thread. Without it a clip renders on play.
    std::function<void(const std::shared_ptr<const AudioClip>&)> needsRender_;
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = true;
    bool playing_ = false;  // the device has this source's track
    bool waiting_ = false;
    float volume_ = 1.f;
    bool muted_ = false;
};

}  // namespace engine
