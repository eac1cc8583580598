// On-demand rendering of recipe clips: one render per clip, whoever asks first, any thread.
#include "engine/audio/AudioClip.h"

#include "engine/audio/Synthesizer.h"

namespace engine {

// Serves clips from two sources: with no Lazy block the stored vector is the answer, otherwise
// Samples() or Adopt() fills the shared block once, under its mutex. The release store on ready
// publishes the finished vector, so later readers take the acquire path without locking.
AudioClip::AudioClip(std::string name, std::shared_ptr<const SoundRecipe> recipe)
    : name_(std::move(name)), recipe_(std::move(recipe)) {
    if (!recipe_) return;
    count_ = recipe_->outputSamples;
    loop_ = recipe_->loop;
    lazy_ = std::make_shared<Lazy>();
}

const std::vector<int16_t>& AudioClip::Samples() const {
    if (!lazy_) return samples_;
    if (lazy_->ready.load(std::memory_order_acquire)) return lazy_->samples;
    std::lock_guard<std::mutex> lock(lazy_->mutex);
    // Checked again under the lock: another thread may have filled the vector while this one
    // waited.
    if (!lazy_->ready.load(std::memory_order_relaxed)) {
        lazy_->samples = Synthesizer::RenderSamples(*recipe_);
        lazy_->ready.store(true, std::memory_order_release);
    }
    return lazy_->samples;
}

bool AudioClip::IsRendered() const { return !lazy_ || lazy_->ready.load(std::memory_order_acquire); }

bool AudioClip::Adopt(std::vector<int16_t> samples) const {
    if (!lazy_ || samples.size() != count_) return false;
    std::lock_guard<std::mutex> lock(lazy_->mutex);
    if (lazy_->ready.load(std::memory_order_relaxed)) return false;
    lazy_->samples = std::move(samples);
    lazy_->ready.store(true, std::memory_order_release);
    return true;
}

}  // namespace engine
