// Where an audio manager's sounds go: the engine's two sources in the game, a recorder in tests.
#pragma once

#include <string>

namespace KLOFramework {

class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;
    // A one-shot on the effect source; it overlaps whatever is already sounding.
    virtual void PlayEffect(const std::string& path, float volume) = 0;
    // Makes the clip the music source's track at this volume and starts it from the beginning.
    virtual void PlayMusic(const std::string& path, float volume) = 0;
    virtual void StopMusic() = 0;
};

}  // namespace KLOFramework
