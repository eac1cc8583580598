// Loads clips by resource path ("Audio/Click" -> <asset root>/Audio/Click.json), synthesising each
// recipe once, and holds the effect source and the music source that play them on the sound device.
// One system runs at a time; AudioSystem::CurrentOrNull() is the single-instance holder.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicSource.h"

namespace engine {

class AudioSystem {
public:
    // Without a backend the system plays into a NullAudioBackend (headless).
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* CurrentOrNull();

    // The clip for a resource path, shared and cached. A path with no recipe logs
    // "Audio clip not found: <path>" and gives nullptr; a broken recipe logs its fault and gives an
    // empty clip (cached too, so the fault is reported once).
    std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);
    size_t CachedClipCount() const { return cache_.size(); }
    void ClearCache() { cache_.clear(); }

    AudioSource& Effects() { return effects_; }
    MusicSource& Music() { return music_; }

    AudioBackend& Backend() { return *backend_; }
    // Moves both sources to another device (null -> SDL once a window exists); the music track is
    // stopped on the old one and does not restart by itself.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

private:
    // Declared first so that it outlives the sources, which stop their track on destruction.
    std::unique_ptr<AudioBackend> backend_;
    AudioSource effects_;
    MusicSource music_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache_;
    AudioSystem* previous_ = nullptr;
};

}  // namespace engine
