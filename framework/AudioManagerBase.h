// Plays a sound or a music track by type, from a table of resource paths and volumes that the
// subclass fills. Nothing is cached here: the clip is looked up by path at each call.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "framework/AudioConfig.h"
#include "framework/AudioSystemPlayer.h"
#include "framework/IAudioPlayer.h"
#include "framework/KLOHelper.h"

namespace KLOFramework {

template <class T>
class AudioManagerBase : public engine::Component {
public:
    // A one-shot at the entry's volume; an unknown type logs "Audio {0} is not found".
    virtual void PlayEffect(T type) {
        const AudioConfig* config = Find(type);
        if (!config) return;
        player_->PlayEffect(config->path, config->volume);
    }
    // Replaces the track, even by itself: the track starts again from the beginning.
    virtual void PlayMusic(T type) {
        const AudioConfig* config = Find(type);
        if (!config) return;
        player_->PlayMusic(config->path, config->volume);
    }
    virtual void StopMusic() { player_->StopMusic(); }

    bool HasAudio(T type) const { return _resourcePathDic.count(type) != 0; }
    const AudioConfig* GetAudioConfig(T type) const {
        auto it = _resourcePathDic.find(type);
        return it == _resourcePathDic.end() ? nullptr : &it->second;
    }

    // The engine's audio system unless something else is set (tests record the calls).
    void SetPlayer(std::unique_ptr<IAudioPlayer> player) {
        if (player) player_ = std::move(player);
    }

protected:
    // The first entry of a type stays; a second one logs an error naming the type.
    bool RegisterAudio(T type, AudioConfig audioConfig) {
        if (HasAudio(type)) {
            engine::Log::Error(KLOHelper::Format("Audio {0} is dupplicate", type));
            return false;
        }
        _resourcePathDic.emplace(type, std::move(audioConfig));
        return true;
    }

private:
    const AudioConfig* Find(T type) const {
        const AudioConfig* config = GetAudioConfig(type);
        if (!config) engine::Log::Error(KLOHelper::Format("Audio {0} is not found", type));
        return config;
    }

    std::map<T, AudioConfig> _resourcePathDic;
    std::unique_ptr<IAudioPlayer> player_ = std::make_unique<AudioSystemPlayer>();
};

}  // namespace KLOFramework
