// The game's sound table and its two switches, on the running game's audio manager.
#include "game/shell/AudioManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/KLOHelper.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {
namespace {

using KLOFramework::KLOHelper;

// Replaces the running game's audio player with one that journals requests, so that tests can tell
// what would have been heard. A request names an AudioType; the manager checks the setting, looks
// up path and volume in its table and passes them to the player. The table is filled by the start
// hook, so the fixture steps one frame before a test begins. The first test needs no game and
// checks the numbering that ties enum names to values.
class RecordingPlayer : public KLOFramework::IAudioPlayer {
public:
    explicit RecordingPlayer(std::vector<std::string>& journal) : journal_(journal) {}
    // The volume is not journalled; volumes are checked against the table instead.
    void PlayEffect(const std::string& path, float) override { journal_.push_back("effect " + path); }
    void PlayMusic(const std::string& path, float) override { journal_.push_back("music " + path); }
    void StopMusic() override { journal_.push_back("stop"); }

private:
    std::vector<std::string>& journal_;
};

class GameAudio : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Boot();
        // The manager belongs to the booted game, so this pointer is valid only after Boot.
        audio_ = game()->audioManager();
        audio_->SetPlayer(std::make_unique<RecordingPlayer>(journal_));
        Step();  // the start hook fills the table
    }
    AudioManager* audio_ = nullptr;
    std::vector<std::string> journal_;
};

TEST(AudioTypeNames, ValuesFollowTheNamingRulesBothWays) {
    // Energy, checked below, has the value 94, so 95 entries fit a run from 0 to 94 without gaps.
    EXPECT_EQ(KLOFramework::EnumNames<AudioType>::entries.size(), 95u);
    for (int p = 1; p <= 6; ++p) {
        for (int f = 1; f <= 3; ++f)
            for (int k = 1; k <= 3; ++k) {
                std::string name = "Pet" + std::to_string(p) + "_" + std::to_string(f) + "_idle" + std::to_string(k);
                auto parsed = KLOHelper::TryEnumParse<AudioType>(name);
                ASSERT_TRUE(parsed) << name;
                // Nine idle sounds per pet, three per form. Pet1_1_idle1 is 5, Pet3_2_idle3 is 5 +
                // 18 + 3 + 2 = 28 and Pet6_3_idle3 is 5 + 45 + 6 + 2 = 58, right before the
                // attacks begin at 59.
                EXPECT_EQ(static_cast<int>(*parsed), 5 + 9 * (p - 1) + 3 * (f - 1) + (k - 1)) << name;
            }
        for (int k = 1; k <= 2; ++k) {
            std::string name = "Pet" + std::to_string(p) + "_attack" + std::to_string(k);
            auto parsed = KLOHelper::TryEnumParse<AudioType>(name);
            ASSERT_TRUE(parsed) << name;
            // Two attacks per pet after the idle block: Pet1_attack1 is 59 and Pet6_attack2 is 59
            // + 10 + 1 = 70, so PET_END follows at 71. Inserting a value earlier in the enum would
            // shift these and break the rule.
            EXPECT_EQ(static_cast<int>(*parsed), 59 + 2 * (p - 1) + (k - 1)) << name;
        }
    }
    EXPECT_EQ(KLOHelper::EnumParse("Eat2", AudioType::Undefined), AudioType::Eat2);
    EXPECT_EQ(static_cast<int>(AudioType::PET_END), 71);
    EXPECT_EQ(static_cast<int>(AudioType::Button), 72);
    EXPECT_EQ(static_cast<int>(AudioType::Energy), 94);
    // There is no seventh pet, so EnumParse hands back the fallback given as its second argument.
    EXPECT_EQ(KLOHelper::EnumParse("Pet7_1_idle1", AudioType::Undefined), AudioType::Undefined);
}

TEST_F(GameAudio, TableHoldsTheNamedSoundsAndEveryPetVoice) {
    int entries = 0;
    // HasAudio adds 1 for each type that has a table entry and 0 for the rest.
    for (const auto& [type, name] : KLOFramework::EnumNames<AudioType>::entries) entries += audio_->HasAudio(type);
    // 26 named sounds plus 66 pet voices (6 pets with 9 idles and 2 attacks each). The three enum
    // values left over are markers without a sound.
    EXPECT_EQ(entries, 92);
    for (AudioType none : {AudioType::Undefined, AudioType::PET_START, AudioType::PET_END})
        EXPECT_FALSE(audio_->HasAudio(none));

    struct Row {
        AudioType type;
        const char* path;
        float volume;
    };
    // Holds each named sound and a sample of the pet voices. File names do not always follow the
    // enum: Die plays Pet_die, Button plays Click, AfterEvolution plays Evolution, and pet voices
    // have hyphens for underscores. Four sounds are quieter than 1: Button and AddPower at 0.8,
    // Tick at 0.6 and LevelUp at 0.5.
    const Row rows[] = {
        {AudioType::Background, "Audio/Background", 1.f},   {AudioType::BackgroundBattle, "Audio/BackgroundBattle", 1.f},
        {AudioType::Die, "Audio/Pet_die", 1.f},             {AudioType::Button, "Audio/Click", 0.8f},
        {AudioType::Eat1, "Audio/Eat1", 1.f},               {AudioType::Eat2, "Audio/Eat2", 1.f},
        {AudioType::FoodSpawn, "Audio/FoodSpawn", 1.f},     {AudioType::GetItem, "Audio/GetItem", 1.f},
        {AudioType::LevelUp, "Audio/LevelUp", 0.5f},        {AudioType::Lose, "Audio/Lose", 1.f},
        {AudioType::PopupClose, "Audio/PopupClose", 1.f},   {AudioType::PopupOpen, "Audio/PopupOpen", 1.f},
        {AudioType::Shoot, "Audio/Shoot", 1.f},             {AudioType::TakeDamage1, "Audio/TakeDamage1", 1.f},
        {AudioType::TakeDamage2, "Audio/TakeDamage2", 1.f}, {AudioType::Tick, "Audio/Tick", 0.6f},
        {AudioType::Upgrade, "Audio/Upgrade", 1.f},         {AudioType::Win, "Audio/Win", 1.f},
        {AudioType::AddPower, "Audio/AddPower", 0.8f},      {AudioType::FullPower, "Audio/FullPower", 1.f},
        {AudioType::OverPower, "Audio/OverPower", 1.f},     {AudioType::AfterEvolution, "Audio/Evolution", 1.f},
        {AudioType::Explose, "Audio/Explose", 1.f},         {AudioType::Attack1, "Audio/Attack1", 1.f},
        {AudioType::Attack2, "Audio/Attack2", 1.f},         {AudioType::Energy, "Audio/Energy", 1.f},
        {AudioType::Pet1_1_idle1, "Audio/Pet1-1-idle1", 1.f}, {AudioType::Pet3_2_idle3, "Audio/Pet3-2-idle3", 1.f},
        {AudioType::Pet6_3_idle3, "Audio/Pet6-3-idle3", 1.f}, {AudioType::Pet6_attack2, "Audio/Pet6-attack2", 1.f},
    };
    for (const Row& row : rows) {
        const auto* config = audio_->GetAudioConfig(row.type);
        // Stops the test here, since the next lines read through the pointer.
        ASSERT_NE(config, nullptr) << KLOHelper::EnumName(row.type);
        EXPECT_EQ(config->path, row.path);
        EXPECT_FLOAT_EQ(config->volume, row.volume) << row.path;
    }
    // Every path of the table has a sound recipe in the shipped assets.
    for (const auto& [type, name] : KLOFramework::EnumNames<AudioType>::entries) {
        // The markers have no config and are skipped.
        if (const auto* config = audio_->GetAudioConfig(type)) {
            // Table paths carry no extension; the lookup adds .json and fails if a sound was added
            // without its recipe.
            EXPECT_TRUE(engine::Resources::ResolveFile(config->path, {".json"})) << config->path;
        }
    }
}

TEST_F(GameAudio, EffectsPlayTheirClipsWhileSoundIsOn) {
    audio_->PlayEffect(AudioType::Pet6_attack2);
    audio_->PlayEffect(AudioType::Die);
    audio_->PlayEffect(AudioType::Button);
    EXPECT_EQ(journal_, (std::vector<std::string>{"effect Audio/Pet6-attack2", "effect Audio/Pet_die",
                                                  "effect Audio/Click"}));
}

TEST_F(GameAudio, SoundOffPlaysNothingAndLogsNothing) {
    // Changing the setting is enough: the manager reads it on each effect and needs no call of its
    // own.
    models().settingModel->SetIsSound(false);
    engine::LogCapture capture;
    audio_->PlayEffect(AudioType::Button);
    // The setting is checked before the table, so even a type without a sound causes no error
    // while sound is off. The same call with sound on logs one.
    audio_->PlayEffect(AudioType::Undefined);
    EXPECT_TRUE(journal_.empty());
    EXPECT_TRUE(capture.Records().empty());

    models().settingModel->SetIsSound(true);
    audio_->PlayEffect(AudioType::Undefined);
    EXPECT_TRUE(capture.ContainsError("Audio Undefined is not found"));
}

TEST_F(GameAudio, MusicOnBeforeAnyRequestAsksForUndefined) {
    engine::LogCapture capture;
    // Turning music on replays the remembered key. No music was asked for yet, so that key is
    // Undefined, the lookup fails with an error and the player is not called.
    audio_->SetEnableMusic(true);
    EXPECT_TRUE(capture.ContainsError("Audio Undefined is not found"));
    EXPECT_TRUE(journal_.empty());
}

TEST_F(GameAudio, MusicRemembersTheLastRequestWhileOff) {
    audio_->PlayMusic(AudioType::Background);
    models().settingModel->SetIsMusic(false);
    audio_->SetEnableMusic(false);
    // With music off the request reaches no player, but its key replaces Background as the one
    // remembered.
    audio_->PlayMusic(AudioType::BackgroundBattle);
    EXPECT_EQ(audio_->CurrentMusicKey(), AudioType::BackgroundBattle);
    models().settingModel->SetIsMusic(true);
    audio_->SetEnableMusic(true);
    // Switching on starts the battle track without a new request, and the earlier Background does
    // not come back.
    EXPECT_EQ(journal_, (std::vector<std::string>{"music Audio/Background", "stop", "music Audio/BackgroundBattle"}));
}

}  // namespace
}  // namespace Zorvale::testing
