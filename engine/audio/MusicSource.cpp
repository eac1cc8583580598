// Music playback through the device's single music track.
#include "engine/audio/MusicSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// Drives the device's music track through two flags: waiting_ while a clip's samples are still to
// come, playing_ once the device has been handed the track. Play() picks between them,
// StartIfReady() moves from the first to the second, and Stop() clears both. Volume and mute reach
// the device only while playing_ is set; otherwise the next start picks them up through
// Effective().
MusicSource::~MusicSource() {
    if (playing_) backend_->StopMusic();
}

void MusicSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void MusicSource::Play() {
    if (!clip_) {
        Log::Warning("Music source has no clip to play");
        return;
    }
    if (clip_->Empty()) {
        // A clip whose recipe failed: its error is already in the log; play silence, not the old track.
        Stop();
        return;
    }
    if (needsRender_ && backend_->NeedsSamples() && !clip_->IsRendered()) {
        Stop();
        // Set after Stop(), which clears it.
        waiting_ = true;
        needsRender_(clip_);
        return;
    }
    waiting_ = false;
    backend_->PlayMusic(*clip_, Effective(), loop_);
    playing_ = true;
}

void MusicSource::StartIfReady() {
    if (!waiting_ || !clip_ || !clip_->IsRendered()) return;
    waiting_ = false;
    backend_->PlayMusic(*clip_, Effective(), loop_);
    playing_ = true;
}

void MusicSource::Stop() {
    waiting_ = false;
    if (!playing_) return;
    backend_->StopMusic();
    playing_ = false;
}

// playing_ stays set when a track ends by itself, so the device is asked as well.
bool MusicSource::IsPlaying() const { return waiting_ || (playing_ && backend_->MusicPlaying()); }

void MusicSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    if (playing_) backend_->SetMusicVolume(Effective());
}

void MusicSource::SetMuted(bool muted) {
    muted_ = muted;
    if (playing_) backend_->SetMusicVolume(Effective());
}

}  // namespace engine
