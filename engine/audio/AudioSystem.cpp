// Clip cache over the resource loader and the synthesiser; owner of the sound device, both sources and
// the worker that renders music. Only the worker's own result record crosses threads.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Synthesizer.h"
#include "engine/audio/InlineRenderExecutor.h"
#include "engine/audio/ThreadRenderExecutor.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

AudioSystem*& CurrentHolder() {
    static AudioSystem* current = nullptr;
    return current;
}

std::unique_ptr<AudioBackend> OrNull(std::unique_ptr<AudioBackend> backend) {
    if (backend) return backend;
    return std::make_unique<NullAudioBackend>();
}

std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace

// Written by the worker, read by the main thread once done is seen set.
struct AudioSystem::RenderResult {
    std::atomic<bool> done{false};
    std::vector<int16_t> samples;
};

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, std::unique_ptr<RenderExecutor> executor)
    : backend_(OrNull(std::move(backend))),
      effects_(*backend_),
      music_(*backend_),
      executor_(std::move(executor)),
      previous_(CurrentHolder()) {
    CurrentHolder() = this;
    music_.needsRender_ = [this](const std::shared_ptr<const AudioClip>& clip) { RenderInBackground(clip); };
}

AudioSystem::~AudioSystem() {
    // The worker goes first: a render in flight is stopped and joined before anything it reports to.
    executor_.reset();
    renders_.clear();
    warmups_.clear();
    music_.Stop();
    music_.needsRender_ = nullptr;
    if (CurrentHolder() == this) CurrentHolder() = previous_;
}

void AudioSystem::RenderInBackground(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->IsRendered() || !clip->Recipe()) return;
    for (const PendingRender& r : renders_)
        if (r.clip == clip) return;
    if (!executor_) {
#ifdef __EMSCRIPTEN__
        executor_ = std::make_unique<InlineRenderExecutor>();  // the browser build has no threads
#else
        executor_ = std::make_unique<ThreadRenderExecutor>();
#endif
    }
    auto result = std::make_shared<RenderResult>();
    renders_.push_back({clip, result});
    // The job holds the recipe and its result record, never the clip, the cache or this system.
    std::shared_ptr<const SoundRecipe> recipe = clip->Recipe();
    executor_->Post([recipe, result](RenderStopToken stop) {
        result->samples = Synthesizer::RenderSamples(*recipe, stop);
        result->done.store(true, std::memory_order_release);
    });
}

void AudioSystem::Update() {
    if (renders_.empty()) return;
    bool finished = false;
    for (PendingRender& r : renders_) {
        if (!r.result->done.load(std::memory_order_acquire)) continue;
        r.clip->Adopt(std::move(r.result->samples));
        r.result.reset();
        finished = true;
    }
    if (!finished) return;
    std::erase_if(renders_, [](const PendingRender& r) { return !r.result; });
    music_.StartIfReady();
    NextWarmup();
}

void AudioSystem::Warm(std::string_view resourcePath) {
    if (!backend_->NeedsSamples()) return;
    std::shared_ptr<const AudioClip> clip = Load(resourcePath);
    if (!clip || clip->IsRendered()) return;
    warmups_.push_back(std::move(clip));
    NextWarmup();
}

void AudioSystem::NextWarmup() {
    while (renders_.empty() && !warmups_.empty()) {
        std::shared_ptr<const AudioClip> clip = std::move(warmups_.front());
        warmups_.pop_front();
        RenderInBackground(clip);  // nothing when it was played (and so rendered) meanwhile
    }
}

AudioSystem* AudioSystem::CurrentOrNull() { return CurrentHolder(); }

std::shared_ptr<const AudioClip> AudioSystem::Load(std::string_view resourcePath) {
    if (auto it = cache_.find(resourcePath); it != cache_.end()) return it->second;
    const std::string path(resourcePath);
    // Only recipes are clips: a table or a note beside it under the same name is no sound.
    std::optional<std::string> file = Resources::ResolveFile(path, {".json"});
    if (!file) {
        Log::Error("Audio clip not found: " + path);
        return nullptr;
    }
    std::optional<std::string> text = ReadFile(*file);
    if (!text) {
        Log::Error("Audio clip not found: " + path + " (cannot read " + *file + ")");
        return nullptr;
    }
    auto clip = std::make_shared<const AudioClip>(Synthesizer::Prepare(*text, path));
    cache_.emplace(path, clip);
    return clip;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Renders in flight go on: their clips keep the samples whatever device plays them.
    music_.Stop();
    backend_ = OrNull(std::move(backend));
    effects_.backend_ = backend_.get();
    music_.backend_ = backend_.get();
}

}  // namespace engine
