// The sound table: first entry wins, unknown types are reported by name, and playing goes to the two sources.
#include "framework/AudioManagerBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace audiotest {
// Tests a sound table keyed by an enum at two levels. The fixture tests give the manager a player
// that writes each call as a string, which shows how a type is looked up and what path and volume
// are passed on. The last test sets no player and plays generated clips through a live AudioSystem
// on a null device, which records what reaches it. Types without an entry stop at the manager with
// a logged error, while a registered path with no clip fails only at loading.
enum class Sound { Button = 0, PopupOpen = 1, Background = 2, Unused = 3 };
}

// Supplies the names that appear in the manager's error messages. The specialisation has to come
// before anything that instantiates the manager for Sound, which is why it stands above the test
// classes.
template <>
struct KLOFramework::EnumNames<audiotest::Sound> {
    // The size is fixed at 4, so a new enumerator needs both a larger size and its own entry.
    static constexpr std::array<std::pair<audiotest::Sound, std::string_view>, 4> entries{{
        {audiotest::Sound::Button, "Button"},
        {audiotest::Sound::PopupOpen, "PopupOpen"},
        {audiotest::Sound::Background, "Background"},
        {audiotest::Sound::Unused, "Unused"},
    }};
};

namespace KLOFramework {
namespace {

namespace fs = std::filesystem;
using audiotest::Sound;
using ::testing::ElementsAre;

class RecordingPlayer : public IAudioPlayer {
public:
    // Holds a reference because the manager owns the player, while the test needs to read the
    // journal itself.
    explicit RecordingPlayer(std::vector<std::string>& journal) : journal_(journal) {}
    void PlayEffect(const std::string& path, float volume) override {
        // std::to_string prints six decimals, so 0.5 becomes "0.500000" and the first four
        // characters give "0.50". Digits are cut, not rounded, and the form holds for volumes from
        // 0 up to just under 10.
        journal_.push_back("effect " + path + " " + std::to_string(volume).substr(0, 4));
    }
    void PlayMusic(const std::string& path, float volume) override {
        journal_.push_back("music " + path + " " + std::to_string(volume).substr(0, 4));
    }
    void StopMusic() override { journal_.push_back("stop"); }

private:
    std::vector<std::string>& journal_;
};

// Makes RegisterAudio callable from the tests, which fill the table directly.
class TestAudioManager : public AudioManagerBase<Sound> {
public:
    using AudioManagerBase<Sound>::RegisterAudio;
};

class AudioManagerBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = e.CreateGameObject("audio")->AddComponent<TestAudioManager>();
        // Replaces the player before a test plays anything, so these tests need no audio system.
        audio->SetPlayer(std::make_unique<RecordingPlayer>(journal));
    }
    engine::Engine e;
    TestAudioManager* audio = nullptr;
    std::vector<std::string> journal;
};

TEST_F(AudioManagerBaseTest, DuplicateRegistrationKeepsTheFirstAndNamesTheType) {
    EXPECT_TRUE(audio->RegisterAudio(Sound::Button, {"Audio/Click", 0.5f}));
    engine::LogCapture capture;
    EXPECT_FALSE(audio->RegisterAudio(Sound::Button, {"Audio/Other", 1.f}));
    // The whole message is compared letter for letter, including its spelling.
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"Audio Button is dupplicate"});
    audio->PlayEffect(Sound::Button);
    // Both path and volume come from the first entry, so the rejected one changed neither.
    EXPECT_THAT(journal, ElementsAre("effect Audio/Click 0.50"));
}

TEST_F(AudioManagerBaseTest, UnknownTypeIsReportedByNameAndPlaysNothing) {
    audio->RegisterAudio(Sound::Button, {"Audio/Click", 1.f});
    engine::LogCapture capture;
    audio->PlayEffect(Sound::PopupOpen);
    audio->PlayMusic(Sound::Background);
    EXPECT_EQ(capture.Errors(),
              (std::vector<std::string>{"Audio PopupOpen is not found", "Audio Background is not found"}));
    EXPECT_TRUE(journal.empty());
    // Asking for a missing type must not add an entry for it as a side effect.
    EXPECT_FALSE(audio->HasAudio(Sound::Background));
}

TEST_F(AudioManagerBaseTest, EffectsAndMusicGoToTheirSourcesAtTheEntrysVolume) {
    audio->RegisterAudio(Sound::Button, {"Audio/Click", 0.8f});
    audio->RegisterAudio(Sound::Background, {"Audio/Background", 0.3f});
    audio->PlayEffect(Sound::Button);
    audio->PlayEffect(Sound::Button);
    audio->PlayMusic(Sound::Background);
    audio->StopMusic();
    // The repeated effect appears twice: the manager passes on each call and does not merge equal
    // ones.
    EXPECT_THAT(journal, ElementsAre("effect Audio/Click 0.80", "effect Audio/Click 0.80",
                                     "music Audio/Background 0.30", "stop"));
}

// The engine-backed player: clips by path, one-shots overlapping, the same track restarting.
TEST(AudioSystemPlayerTest, PlaysThroughTheRunningAudioSystem) {
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "zorvale-audiobase-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "Audio");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything loads it. The registered paths leave out the .json ending.
    std::ofstream(root / "Audio/Click.json") << R"({"layers":[{"wave":"sine","duration":0.05,"freq":880}]})";
    std::ofstream(root / "Audio/Tune.json") << R"({"loop":true,"bars":1,"tracks":[{"wave":"sine","notes":"C4 E4"}]})";
    // The root is shared by the whole process, so it is saved here and put back at the end;
    // otherwise later tests would look in a deleted folder.
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(root.string());
    {
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // Taken before the move, and usable only while system, which then owns the backend, is
        // alive.
        engine::NullAudioBackend* device = backend.get();
        engine::AudioSystem system(std::move(backend));
        engine::Engine e;
        auto* audio = e.CreateGameObject("audio")->AddComponent<TestAudioManager>();
        audio->RegisterAudio(Sound::Button, {"Audio/Click", 0.5f});
        audio->RegisterAudio(Sound::Background, {"Audio/Tune", 0.25f});
        audio->RegisterAudio(Sound::Unused, {"Audio/Missing", 1.f});

        audio->PlayEffect(Sound::Button);
        audio->PlayEffect(Sound::Button);
        ASSERT_EQ(device->OneShots().size(), 2u);
        EXPECT_EQ(device->OneShots()[1].clip, "Audio/Click");
        EXPECT_FLOAT_EQ(device->OneShots()[1].volume, 0.5f);

        audio->PlayMusic(Sound::Background);
        audio->PlayMusic(Sound::Background);
        // The second call for the track already playing starts it again instead of being ignored.
        EXPECT_EQ(device->PlayMusicCount(), 2);
        EXPECT_EQ(device->MusicClip(), "Audio/Tune");
        EXPECT_FLOAT_EQ(device->MusicVolume(), 0.25f);
        audio->StopMusic();
        EXPECT_FALSE(device->MusicPlaying());

        // A registered path without a clip is the loader's error; nothing plays and nothing breaks.
        engine::LogCapture capture;
        audio->PlayEffect(Sound::Unused);
        // The count is still 2 from the two clicks above, so the missing clip added none.
        EXPECT_EQ(device->OneShots().size(), 2u);
        EXPECT_TRUE(capture.ContainsError("Audio/Missing"));
    }
    // The engine and audio system are gone by now, so nothing still uses the folder when it is
    // removed.
    engine::Resources::SetRoot(previousRoot);
    // With an error code, remove_all reports a failed cleanup there instead of throwing out of the
    // test.
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace KLOFramework
