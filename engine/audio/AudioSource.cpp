// One-shot playback through the current sound device.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Passes one-shots to the device unless the source is muted or the clip empty. The two volumes
// multiply: 0.5 at scale 0.5 plays at 0.25.
void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (clip) PlayOneShot(*clip, volumeScale);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (muted_ || clip.Empty()) return;
    // std::clamp lets NaN through, so non-finite input becomes silence.
    float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.f, 1.f) : 0.f;
    backend_->PlayOneShot(clip, volume_ * scale);
}

void AudioSource::SetVolume(float volume) { volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f; }

}  // namespace engine
