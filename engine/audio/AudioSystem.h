// Loads clips by resource path ("Audio/Click" -> <asset root>/Audio/Click.json), reading each recipe
// once and synthesising it only when a device needs its samples, and holds the effect source and the
// music source that play them. A music track whose samples are not ready is rendered on a worker and
// starts from the frame that sees it done (Update), so a long track never holds up a frame.
// One system runs at a time; AudioSystem::CurrentOrNull() is the single-instance holder.
#pragma once

#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicSource.h"
#include "engine/audio/RenderExecutor.h"

namespace engine {

class AudioSystem {
public:
    // Without a backend the system plays into a NullAudioBackend (headless). Without an executor,
    // background renders run on a worker thread of the system's own, started with the first one.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr,
                         std::unique_ptr<RenderExecutor> executor = nullptr);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* CurrentOrNull();

    // The clip for a resource path, shared and cached, its recipe read but not rendered. A path with no
    // recipe logs "Audio clip not found: <path>" and gives nullptr; a broken recipe logs its fault here
    // and gives an empty clip (cached too, so the fault is reported once).
    std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);
    size_t CachedClipCount() const { return cache_.size(); }
    void ClearCache() { cache_.clear(); }

    // Once a frame, on the main thread: hands finished background renders to their clips and starts
    // the music track that was waiting for one. Never waits for the worker.
    void Update();
    // Renders the clip's samples off the main thread unless they are there or on their way. A render
    // runs to its end even if the music moves on (the clip keeps its samples for the next time); only
    // the system's destruction cancels one.
    void RenderInBackground(const std::shared_ptr<const AudioClip>& clip);
    size_t RendersInFlight() const { return renders_.size(); }
    // Gets a clip ready before its first play, on a device that reads samples (on the headless one this
    // does nothing, not even read the recipe). Warm-ups render one at a time, only while no other render
    // is in flight, so a music track asked for later waits for one short effect at most.
    void Warm(std::string_view resourcePath);
    size_t WarmupsQueued() const { return warmups_.size(); }

    AudioSource& Effects() { return effects_; }
    MusicSource& Music() { return music_; }

    AudioBackend& Backend() { return *backend_; }
    // Moves both sources to another device (null -> SDL once a window exists); the music track is
    // stopped on the old one and does not restart by itself.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

private:
    void NextWarmup();

    struct RenderResult;
    struct PendingRender {
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<RenderResult> result;
    };

    // Declared first so that it outlives the sources, which stop their track on destruction.
    std::unique_ptr<AudioBackend> backend_;
    AudioSource effects_;
    MusicSource music_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache_;
    std::unique_ptr<RenderExecutor> executor_;
    std::vector<PendingRender> renders_;
    std::deque<std::shared_ptr<const AudioClip>> warmups_;
    AudioSystem* previous_ = nullptr;
};

}  // namespace engine
