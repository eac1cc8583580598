// Scene-test fixture for the training popups: the real game booted headless into the training scene,
// with the audio manager's output journalled ("effect Audio/Click", "music Audio/Background",
// "stop music") so sounds can be checked in the order they were asked for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/IAudioPlayer.h"
#include "framework/Singleton.h"
#include "game/shell/AudioManager.h"
#include "game/shell/PopupManager.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {

class AudioJournal : public KLOFramework::IAudioPlayer {
public:
    explicit AudioJournal(std::vector<std::string>& lines) : lines_(lines) {}
    void PlayEffect(const std::string& path, float) override { lines_.push_back("effect " + path); }
    void PlayMusic(const std::string& path, float) override { lines_.push_back("music " + path); }
    void StopMusic() override { lines_.push_back("stop music"); }

private:
    std::vector<std::string>& lines_;
};

class PopupsFixture : public GameFixture {
protected:
    // Boots, journals every sound from the first frame on, and steps into the training scene.
    void BootJournalled() {
        Boot();
        if (AudioManager* a = audio()) a->SetPlayer(std::make_unique<AudioJournal>(sounds));
        ASSERT_TRUE(StepUntil(
            [this] { return engine().scenes().ActiveScene() == "scn_Game" && !engine().Find("PopupLoading"); }, 3.0));
    }

    PopupManager* popups() const { return KLOFramework::Singleton<PopupManager>::instance(); }
    AudioManager* audio() const { return KLOFramework::Singleton<AudioManager>::instance(); }

    template <class View>
    View* Find(const std::string& name) {
        engine::GameObject* go = engine().Find(name);
        return go ? go->GetComponent<View>() : nullptr;
    }
    bool Shown(const std::string& name) { return engine().Find(name) != nullptr; }

    // The journalled lines since the last call.
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> taken;
        taken.swap(sounds);
        return taken;
    }

    std::vector<std::string> sounds;
};

}  // namespace Zorvale::testing
