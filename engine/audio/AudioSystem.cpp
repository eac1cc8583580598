// Clip cache over the resource loader and the synthesiser; owner of the sound device and both sources.
#include "engine/audio/AudioSystem.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Synthesizer.h"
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

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(OrNull(std::move(backend))), effects_(*backend_), music_(*backend_), previous_(CurrentHolder()) {
    CurrentHolder() = this;
}

AudioSystem::~AudioSystem() {
    music_.Stop();
    if (CurrentHolder() == this) CurrentHolder() = previous_;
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
    auto clip = std::make_shared<const AudioClip>(Synthesizer::Render(*text, path));
    cache_.emplace(path, clip);
    return clip;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    music_.Stop();
    backend_ = OrNull(std::move(backend));
    effects_.backend_ = backend_.get();
    music_.backend_ = backend_.get();
}

}  // namespace engine
