// A sound ready to play: mono signed 16-bit PCM at a fixed rate, as the synthesiser renders it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<int16_t> samples, bool loop = false)
        : name_(std::move(name)), samples_(std::move(samples)), loop_(loop) {}

    const std::string& Name() const { return name_; }
    const std::vector<int16_t>& Samples() const { return samples_; }
    size_t SampleCount() const { return samples_.size(); }
    int SampleRate() const { return kSampleRate; }
    double DurationSeconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }
    bool Empty() const { return samples_.empty(); }
    // Written so that its end joins its start; a hint for whoever plays it as music.
    bool LoopHint() const { return loop_; }

private:
    std::string name_;
    std::vector<int16_t> samples_;
    bool loop_ = false;
};

}  // namespace engine
