// Plays through the running engine::AudioSystem, loading each clip by resource path at every call.
#pragma once

#include "framework/IAudioPlayer.h"

namespace KLOFramework {

class AudioSystemPlayer final : public IAudioPlayer {
public:
    void PlayEffect(const std::string& path, float volume) override;
    void PlayMusic(const std::string& path, float volume) override;
    void StopMusic() override;

private:
    bool warned_ = false;
};

}  // namespace KLOFramework
