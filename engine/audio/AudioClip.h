// A sound ready to play: mono signed 16-bit PCM at a fixed rate. A clip made from a recipe knows its
// length at once and renders its samples the first time someone asks for them (or adopts samples a
// worker rendered), so a run without a sound device never synthesises anything.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<int16_t> samples, bool loop = false)
        : name_(std::move(name)), samples_(std::move(samples)), count_(samples_.size()), loop_(loop) {}
    // Rendered on demand; a null recipe is an empty clip.
    AudioClip(std::string name, std::shared_ptr<const SoundRecipe> recipe);

    const std::string& Name() const { return name_; }
    // Renders the recipe on the first call (safe from any thread; a second caller waits for the first).
    const std::vector<int16_t>& Samples() const;
    size_t SampleCount() const { return count_; }
    int SampleRate() const { return kSampleRate; }
    double DurationSeconds() const { return static_cast<double>(count_) / kSampleRate; }
    bool Empty() const { return count_ == 0; }
    // Written so that its end joins its start; a hint for whoever plays it as music.
    bool LoopHint() const { return loop_; }

    // Whether Samples() answers without rendering.
    bool IsRendered() const;
    const std::shared_ptr<const SoundRecipe>& Recipe() const { return recipe_; }
    // Takes samples rendered elsewhere from this clip's recipe. Ignored (false) when the clip already has
    // its samples or the count is not the clip's: a cancelled render hands over nothing usable.
    bool Adopt(std::vector<int16_t> samples) const;

private:
    // Shared by copies, so a clip copied before its first render does not render twice.
    struct Lazy {
        std::mutex mutex;
        std::atomic<bool> ready{false};
        std::vector<int16_t> samples;
    };

    std::string name_;
    std::vector<int16_t> samples_;  // clips made from samples
    std::shared_ptr<const SoundRecipe> recipe_;
    std::shared_ptr<Lazy> lazy_;  // clips made from a recipe
    size_t count_ = 0;
    bool loop_ = false;
};

}  // namespace engine
