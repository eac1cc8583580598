// The sound table and the two switches of the settings model.
#include "game/shell/AudioManager.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "game/models/ModelManager.h"
#include "game/models/SettingModel.h"

namespace Zorvale {

using KLOFramework::AudioConfig;
using KLOFramework::Singleton;

namespace {

// The settings of the running game; without a game (a bare test scene) both switches read as on, the
// state of a new player.
const SettingModel* Settings() {
    // Looked up on each call instead of being cached, so the switches follow whichever model
    // manager is registered at that moment.
    const ModelManager* models = Singleton<ModelManager>::instance();
    return models ? models->settingModel : nullptr;
}

}  // namespace

void AudioManager::Awake() { Singleton<AudioManager>::Set(this); }

void AudioManager::Start() { Init(); }

void AudioManager::OnDestroy() { Singleton<AudioManager>::Unset(this); }

// Registers the whole table first, with or without a sound device, and then warms the effects if
// there is one. A new named sound needs just one row in kNamed, because both loops read it; a new
// pet voice needs no row, only an enum member between the two PET markers.
void AudioManager::Init() {
    struct Entry {
        AudioType type;
        const char* path;
        float volume;
    };
    static constexpr Entry kNamed[] = {
        {AudioType::Background, "Audio/Background", 1.f},
        {AudioType::BackgroundBattle, "Audio/BackgroundBattle", 1.f},
        {AudioType::Die, "Audio/Pet_die", 1.f},
        {AudioType::Button, "Audio/Click", 0.8f},
        {AudioType::Eat1, "Audio/Eat1", 1.f},
        {AudioType::Eat2, "Audio/Eat2", 1.f},
        {AudioType::FoodSpawn, "Audio/FoodSpawn", 1.f},
        {AudioType::GetItem, "Audio/GetItem", 1.f},
        {AudioType::LevelUp, "Audio/LevelUp", 0.5f},
        {AudioType::Lose, "Audio/Lose", 1.f},
        {AudioType::PopupClose, "Audio/PopupClose", 1.f},
        {AudioType::PopupOpen, "Audio/PopupOpen", 1.f},
        {AudioType::Shoot, "Audio/Shoot", 1.f},
        {AudioType::TakeDamage1, "Audio/TakeDamage1", 1.f},
        {AudioType::TakeDamage2, "Audio/TakeDamage2", 1.f},
        {AudioType::Tick, "Audio/Tick", 0.6f},
        {AudioType::Upgrade, "Audio/Upgrade", 1.f},
        {AudioType::Win, "Audio/Win", 1.f},
        {AudioType::AddPower, "Audio/AddPower", 0.8f},
        {AudioType::FullPower, "Audio/FullPower", 1.f},
        {AudioType::OverPower, "Audio/OverPower", 1.f},
        {AudioType::AfterEvolution, "Audio/Evolution", 1.f},
        {AudioType::Explose, "Audio/Explose", 1.f},
        {AudioType::Attack1, "Audio/Attack1", 1.f},
        {AudioType::Attack2, "Audio/Attack2", 1.f},
        {AudioType::Energy, "Audio/Energy", 1.f},
    };
    for (const Entry& e : kNamed) RegisterAudio(e.type, AudioConfig(e.path, e.volume));
    RegisterPetAudio();
    // With a sound device every effect is rendered in the background now, so no first play stalls a
    // frame on its synthesis (the music renders there when it is asked for); headless this does nothing.
    if (engine::AudioSystem* audio = engine::AudioSystem::CurrentOrNull()) {
        for (const Entry& e : kNamed)
            if (e.type != AudioType::Background && e.type != AudioType::BackgroundBattle) audio->Warm(e.path);
        for (int v = static_cast<int>(AudioType::PET_START) + 1; v < static_cast<int>(AudioType::PET_END); ++v)
            audio->Warm(PetAudioPath(static_cast<AudioType>(v)));
    }
}

// The path comes from the enum member's own name, so renaming a pet voice in AudioType also
// changes the clip it asks for.
std::string AudioManager::PetAudioPath(AudioType type) {
    std::string name = KLOFramework::KLOHelper::EnumName(type);
    for (char& c : name)
        if (c == '_') c = '-';
    return "Audio/" + name;
}

void AudioManager::RegisterPetAudio() {
    // PET_START and PET_END are markers, not voices, so both are left out: if they were 100 and
    // 103, the loop would register 101 and 102. Each integer in between is cast to a voice, so the
    // members there must be numbered without gaps. The warming loop in Init uses the same range
    // and has to change along with this one.
    const int first = static_cast<int>(AudioType::PET_START) + 1;
    const int last = static_cast<int>(AudioType::PET_END) - 1;
    for (int v = first; v <= last; ++v) {
        auto type = static_cast<AudioType>(v);
        RegisterAudio(type, AudioConfig(PetAudioPath(type), 1.f));
    }
}

bool AudioManager::IsSoundOn() const {
    const SettingModel* settings = Settings();
    return !settings || settings->IsSound();
}

bool AudioManager::IsMusicOn() const {
    const SettingModel* settings = Settings();
    return !settings || settings->IsMusic();
}

void AudioManager::PlayMusic(AudioType type) {
    // Stored before the switch is tested, so a request made while music is off is not lost. If
    // BackgroundBattle is requested with music off, nothing plays, but SetEnableMusic(true) later
    // starts BackgroundBattle and not the track heard before.
    _currentMusicKey = type;
    // The base class is named explicitly because a plain PlayMusic call would come back to this
    // override and recurse.
    if (IsMusicOn()) AudioManagerBase::PlayMusic(type);
}

void AudioManager::PlayEffect(AudioType type) {
    if (IsSoundOn()) AudioManagerBase::PlayEffect(type);
}

// Does not change the setting itself. The settings model must already read as on before this is
// called with true, or PlayMusic remembers the track and stays silent. Stopping leaves
// _currentMusicKey as it was, which is what lets the same track start again.
void AudioManager::SetEnableMusic(bool isEnable) {
    if (isEnable)
        PlayMusic(_currentMusicKey);
    else
        StopMusic();
}

}  // namespace Zorvale
