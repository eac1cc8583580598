// Clip loading and caching by resource path, and what the effect and music sources ask of the device.
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSystem;
using engine::NullAudioBackend;

namespace {

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorvale-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(root_.string());
        stderrWas_ = engine::Log::StderrEnabled();
        engine::Log::SetStderrEnabled(false);
        Write("Audio/Beep.json", R"({"layers":[{"wave":"sine","duration":0.05,"freq":880}]})");
        Write("Audio/Boop.json", R"({"layers":[{"wave":"triangle","duration":0.08,"freq":220}]})");
        Write("Audio/Tune.json", R"({"loop":true,"bars":1,"tracks":[{"wave":"sine","notes":"C4 E4 G4 E4"}]})");
        Write("Audio/Broken.json", R"({"layers":[{"wave":"kazoo","duration":0.1,"freq":440}]})");
        Write("Audio/Table.csv", "id,value\n1,2\n");

        auto backend = std::make_unique<NullAudioBackend>();
        device_ = backend.get();
        audio_ = std::make_unique<AudioSystem>(std::move(backend));
    }
    void TearDown() override {
        audio_.reset();
        engine::Log::SetStderrEnabled(stderrWas_);
        engine::Resources::SetRoot(previousRoot_);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Write(const std::string& relative, const std::string& content) {
        fs::path file = root_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    fs::path root_;
    std::string previousRoot_;
    bool stderrWas_ = true;
    NullAudioBackend* device_ = nullptr;
    std::unique_ptr<AudioSystem> audio_;
};

TEST_F(AudioSystemTest, LoadSynthesisesOnceAndSharesTheCachedClip) {
    engine::LogCapture capture;
    auto beep = audio_->Load("Audio/Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->Name(), "Audio/Beep");
    EXPECT_NEAR(beep->DurationSeconds(), 0.07, 0.001);
    EXPECT_EQ(audio_->Load("Audio/Beep"), beep);
    auto boop = audio_->Load("Audio/Boop");
    ASSERT_NE(boop, nullptr);
    EXPECT_NE(boop, beep);
    EXPECT_EQ(audio_->CachedClipCount(), 2u);

    // The cache, not the file, answers a second load: the file changing later does not matter.
    Write("Audio/Beep.json", "not a recipe any more");
    EXPECT_EQ(audio_->Load("Audio/Beep"), beep);
    EXPECT_TRUE(capture.Errors().empty());

    audio_->ClearCache();
    EXPECT_EQ(audio_->CachedClipCount(), 0u);
    EXPECT_FALSE(beep->Empty()) << "a clip stays valid for whoever holds it";
    auto reloaded = audio_->Load("Audio/Beep");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->Empty());
    EXPECT_TRUE(capture.ContainsError("Audio recipe Audio/Beep: invalid JSON"));
}

TEST_F(AudioSystemTest, PathsWithoutARecipeAreNotFound) {
    for (const char* path : {"Audio/Nope", "Audio/Table", "Audio/Beep.json", "../Audio/Beep", ""}) {
        SCOPED_TRACE(path);
        engine::LogCapture capture;
        EXPECT_EQ(audio_->Load(path), nullptr);
        EXPECT_TRUE(capture.ContainsError(std::string("Audio clip not found: ") + path));
    }
    EXPECT_EQ(audio_->CachedClipCount(), 0u);
}

TEST_F(AudioSystemTest, ABrokenRecipeGivesAnEmptyClipAndIsReportedOnce) {
    engine::LogCapture capture;
    auto broken = audio_->Load("Audio/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->Empty());
    EXPECT_EQ(audio_->Load("Audio/Broken"), broken);
    EXPECT_EQ(capture.CountContaining("unknown wave \"kazoo\""), 1);
    audio_->Effects().PlayOneShot(broken, 1.f);
    audio_->Music().SetClip(broken);
    audio_->Music().Play();
    EXPECT_TRUE(device_->OneShots().empty());
    EXPECT_EQ(device_->PlayMusicCount(), 0);
}

TEST_F(AudioSystemTest, OneShotsOverlapAtTheirVolumesScaledByTheSource) {
    auto beep = audio_->Load("Audio/Beep");
    auto boop = audio_->Load("Audio/Boop");
    auto& fx = audio_->Effects();
    fx.PlayOneShot(beep, 1.f);
    fx.PlayOneShot(boop, 0.8f);
    fx.PlayOneShot(beep, 0.25f);
    fx.SetVolume(0.5f);
    fx.PlayOneShot(*boop, 0.5f);
    fx.PlayOneShot(beep, 3.f);  // scales above 1 are capped
    ASSERT_EQ(device_->OneShots().size(), 5u);
    const std::vector<std::pair<std::string, float>> expected = {
        {"Audio/Beep", 1.f}, {"Audio/Boop", 0.8f}, {"Audio/Beep", 0.25f}, {"Audio/Boop", 0.25f}, {"Audio/Beep", 0.5f}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(device_->OneShots()[i].clip, expected[i].first) << i;
        EXPECT_FLOAT_EQ(device_->OneShots()[i].volume, expected[i].second) << i;
    }
    EXPECT_EQ(device_->OneShots()[0].samples, beep->SampleCount());

    fx.SetMuted(true);
    fx.PlayOneShot(beep, 1.f);
    fx.SetMuted(false);
    fx.PlayOneShot(nullptr, 1.f);
    fx.PlayOneShot(AudioClip(), 1.f);
    EXPECT_EQ(device_->OneShots().size(), 5u) << "muted, missing and empty clips play nothing";
    EXPECT_EQ(device_->PlayMusicCount(), 0) << "effects never touch the music track";
}

TEST_F(AudioSystemTest, MusicLoopsRestartsAndStops) {
    auto tune = audio_->Load("Audio/Tune");
    ASSERT_NE(tune, nullptr);
    EXPECT_TRUE(tune->LoopHint());
    auto& music = audio_->Music();
    EXPECT_TRUE(music.Loop()) << "a music source loops unless told not to";
    music.SetClip(tune);
    music.SetVolume(0.6f);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(device_->PlayMusicCount(), 0) << "setting a clip does not start it";

    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(device_->MusicClip(), "Audio/Tune");
    EXPECT_TRUE(device_->MusicLoops());
    EXPECT_FLOAT_EQ(device_->MusicVolume(), 0.6f);
    music.Play();
    EXPECT_EQ(device_->PlayMusicCount(), 2) << "Play again restarts from the beginning";

    audio_->Effects().PlayOneShot(audio_->Load("Audio/Beep"));
    EXPECT_TRUE(device_->MusicPlaying()) << "an effect does not stop the track";

    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(device_->MusicPlaying());
    EXPECT_EQ(device_->StopMusicCount(), 1);
    music.Stop();
    EXPECT_EQ(device_->StopMusicCount(), 1) << "stopping a stopped source asks nothing";

    music.SetLoop(false);
    music.Play();
    EXPECT_FALSE(device_->MusicLoops());
}

TEST_F(AudioSystemTest, ANewClipReplacesTheRunningTrack) {
    auto& music = audio_->Music();
    music.SetClip(audio_->Load("Audio/Tune"));
    music.Play();
    music.SetClip(audio_->Load("Audio/Boop"));
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(device_->StopMusicCount(), 1);
    music.Play();
    EXPECT_EQ(device_->MusicClip(), "Audio/Boop");

    engine::LogCapture capture;
    music.SetClip(nullptr);
    music.Play();
    EXPECT_TRUE(capture.Contains("Music source has no clip to play"));
    EXPECT_FALSE(device_->MusicPlaying());
}

TEST_F(AudioSystemTest, MuteSilencesTheTrackWithoutStoppingIt) {
    auto& music = audio_->Music();
    music.SetClip(audio_->Load("Audio/Tune"));
    music.SetVolume(0.7f);
    music.SetMuted(true);
    music.Play();
    EXPECT_TRUE(device_->MusicPlaying());
    EXPECT_FLOAT_EQ(device_->MusicVolume(), 0.f) << "starting while muted starts silent";
    music.SetMuted(false);
    EXPECT_FLOAT_EQ(device_->MusicVolume(), 0.7f);
    music.SetMuted(true);
    EXPECT_FLOAT_EQ(device_->MusicVolume(), 0.f);
    music.SetVolume(0.4f);
    EXPECT_FLOAT_EQ(device_->MusicVolume(), 0.f) << "a volume change keeps a muted track silent";
    music.SetMuted(false);
    EXPECT_FLOAT_EQ(device_->MusicVolume(), 0.4f);
    EXPECT_EQ(device_->PlayMusicCount(), 1) << "mute and volume never restart the track";
    EXPECT_EQ(device_->StopMusicCount(), 0);
    music.SetVolume(-2.f);
    EXPECT_FLOAT_EQ(music.Volume(), 0.f);
    music.SetVolume(5.f);
    EXPECT_FLOAT_EQ(music.Volume(), 1.f);
}

TEST_F(AudioSystemTest, IsTheCurrentSystemAndMovesToANewDevice) {
    EXPECT_EQ(AudioSystem::CurrentOrNull(), audio_.get());
    {
        AudioSystem inner;
        EXPECT_EQ(AudioSystem::CurrentOrNull(), &inner);
        EXPECT_NE(dynamic_cast<NullAudioBackend*>(&inner.Backend()), nullptr) << "headless by default";
    }
    EXPECT_EQ(AudioSystem::CurrentOrNull(), audio_.get());

    audio_->Music().SetClip(audio_->Load("Audio/Tune"));
    audio_->Music().Play();
    auto next = std::make_unique<NullAudioBackend>();
    NullAudioBackend* nextDevice = next.get();
    audio_->SetBackend(std::move(next));
    device_ = nextDevice;  // the old device is gone
    EXPECT_FALSE(audio_->Music().IsPlaying());
    audio_->Effects().PlayOneShot(audio_->Load("Audio/Beep"), 0.5f);
    audio_->Music().Play();
    ASSERT_EQ(nextDevice->OneShots().size(), 1u);
    EXPECT_EQ(nextDevice->MusicClip(), "Audio/Tune");
}

TEST(AudioSystemAssets, ShippedClipsLoadByResourcePath) {
    const std::string previous = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    {
        engine::LogCapture capture;
        AudioSystem audio;
        for (const char* path : {"Audio/Click", "Audio/Pop", "Audio/Coin", "Audio/MusicShowcase"}) {
            auto clip = audio.Load(path);
            ASSERT_NE(clip, nullptr) << path;
            EXPECT_FALSE(clip->Empty()) << path;
        }
        EXPECT_TRUE(capture.Errors().empty());
    }
    engine::Resources::SetRoot(previous);
}

}  // namespace
