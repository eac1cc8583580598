// The game's sound player: the sound table with one clip per pet voice, effects gated by the sound
// setting and music by the music setting, and the last requested track kept for when music comes back.
#pragma once

#include "framework/AudioManagerBase.h"
#include "game/shell/AudioType.h"

namespace Zorvale {

class AudioManager : public KLOFramework::AudioManagerBase<AudioType> {
public:
    // Remembers the track even while music is off; plays it only while music is on.
    void PlayMusic(AudioType type) override;
    // Plays only while sound is on; with sound off nothing plays and nothing is logged.
    void PlayEffect(AudioType type) override;
    // On: restarts the last requested track (through PlayMusic, so the setting is checked again).
    // Off: stops the music.
    void SetEnableMusic(bool isEnable);

    AudioType CurrentMusicKey() const { return _currentMusicKey; }

    // Fills the table: the named sounds in their order, then every pet voice. Run by the start hook.
    void Init();

    // "Audio/" and the member name with every "_" made "-": Pet6_attack2 is "Audio/Pet6-attack2".
    static std::string PetAudioPath(AudioType type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RegisterPetAudio();
    bool IsSoundOn() const;
    bool IsMusicOn() const;

    AudioType _currentMusicKey = AudioType::Undefined;
};

}  // namespace Zorvale
