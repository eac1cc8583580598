// Without an audio system nothing sounds; that is said once, not on every click.
#include "framework/AudioSystemPlayer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace KLOFramework {
namespace {

engine::AudioSystem* Running(bool& warned, const std::string& path) {
    engine::AudioSystem* audio = engine::AudioSystem::CurrentOrNull();
    if (!audio && !warned) {
        warned = true;
        engine::Log::Warning("No audio system is running; '" + path + "' and later sounds are not played");
    }
    return audio;
}

}  // namespace

void AudioSystemPlayer::PlayEffect(const std::string& path, float volume) {
    engine::AudioSystem* audio = Running(warned_, path);
    if (!audio) return;
    // A missing clip is reported by the loader and plays nothing.
    audio->Effects().PlayOneShot(audio->Load(path), volume);
}

void AudioSystemPlayer::PlayMusic(const std::string& path, float volume) {
    engine::AudioSystem* audio = Running(warned_, path);
    if (!audio) return;
    engine::MusicSource& music = audio->Music();
    music.SetClip(audio->Load(path));
    music.SetVolume(volume);
    music.Play();
}

void AudioSystemPlayer::StopMusic() {
    if (engine::AudioSystem* audio = engine::AudioSystem::CurrentOrNull()) audio->Music().Stop();
}

}  // namespace KLOFramework
