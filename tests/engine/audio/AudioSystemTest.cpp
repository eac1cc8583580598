// Clip loading and caching by resource path, what the effect and music sources ask of the device, and
// when clips are synthesised: never for the headless device, in the background for music on a real one.
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <deque>
#include <future>
#include <iterator>
#include <latch>
#include <string>
#include <thread>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Synthesizer.h"
#include "engine/audio/ThreadRenderExecutor.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSystem;
using engine::NullAudioBackend;
using engine::RenderExecutor;

namespace {

// Every test gets its own resource folder with a few small recipes and an AudioSystem on a
// NullAudioBackend, which keeps a record of what was asked of it. The resource root and the stderr
// switch are process-wide, so SetUp remembers both and TearDown puts them back.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorvale-audio-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer; afterwards pattern holds the name of the folder it made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(root_.string());
        stderrWas_ = engine::Log::StderrEnabled();
        engine::Log::SetStderrEnabled(false);
        Write("Audio/Beep.json", R"({"layers":[{"wave":"sine","duration":0.05,"freq":880}]})");
        Write("Audio/Boop.json", R"({"layers":[{"wave":"triangle","duration":0.08,"freq":220}]})");
        Write("Audio/Tune.json", R"({"loop":true,"bars":1,"tracks":[{"wave":"sine","notes":"C4 E4 G4 E4"}]})");
        // This one is valid JSON with a wave the synthesiser does not know, a different failure
        // from text that is not JSON at all.
        Write("Audio/Broken.json", R"({"layers":[{"wave":"kazoo","duration":0.1,"freq":440}]})");
        // A file that exists but is no recipe, for the test of paths that must not be found.
        Write("Audio/Table.csv", "id,value\n1,2\n");

        auto backend = std::make_unique<NullAudioBackend>();
        // The raw pointer has to be taken before the move, which leaves backend empty.
        device_ = backend.get();
        audio_ = std::make_unique<AudioSystem>(std::move(backend));
    }
    void TearDown() override {
        // The system goes first, while its resource folder still exists and is still the root.
        audio_.reset();
        engine::Log::SetStderrEnabled(stderrWas_);
        engine::Resources::SetRoot(previousRoot_);
        // With an error_code, remove_all reports a failure instead of throwing out of TearDown.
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
    // Not owned: it points into audio_ and is valid only while that system keeps this backend. A
    // test that changes the backend must set it anew.
    NullAudioBackend* device_ = nullptr;
    std::unique_ptr<AudioSystem> audio_;
};

TEST_F(AudioSystemTest, LoadSynthesisesOnceAndSharesTheCachedClip) {
    engine::LogCapture capture;
    auto beep = audio_->Load("Audio/Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->Name(), "Audio/Beep");
    // The recipe's single layer lasts 0.05 s and the clip 0.07 s, so the expected length includes
    // 0.02 s beyond the layer.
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

    // Clearing drops the cache's hold on its clips only; beep is still held here and keeps its
    // sound.
    audio_->ClearCache();
    EXPECT_EQ(audio_->CachedClipCount(), 0u);
    EXPECT_FALSE(beep->Empty()) << "a clip stays valid for whoever holds it";
    // Now the file is read again, and it no longer parses. The result is an empty clip and a
    // logged error, not a null pointer, which is kept for paths that are not found.
    auto reloaded = audio_->Load("Audio/Beep");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->Empty());
    EXPECT_TRUE(capture.ContainsError("Audio recipe Audio/Beep: invalid JSON"));
}

TEST_F(AudioSystemTest, PathsWithoutARecipeAreNotFound) {
    // In turn: no such file, a file that is not a recipe, a path that already has its extension, a
    // path leading out of the folder, and an empty path.
    for (const char* path : {"Audio/Nope", "Audio/Table", "Audio/Beep.json", "../Audio/Beep", ""}) {
        SCOPED_TRACE(path);
        // A fresh capture for each path, so an error logged for an earlier one cannot satisfy the
        // check.
        engine::LogCapture capture;
        EXPECT_EQ(audio_->Load(path), nullptr);
        EXPECT_TRUE(capture.ContainsError(std::string("Audio clip not found: ") + path));
    }
    // Failed lookups leave nothing in the cache.
    EXPECT_EQ(audio_->CachedClipCount(), 0u);
}

TEST_F(AudioSystemTest, ABrokenRecipeGivesAnEmptyClipAndIsReportedOnce) {
    engine::LogCapture capture;
    auto broken = audio_->Load("Audio/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->Empty());
    // The empty clip is cached like a good one, so the second load does not parse the recipe again
    // and the fault is logged once, not twice.
    EXPECT_EQ(audio_->Load("Audio/Broken"), broken);
    EXPECT_EQ(capture.CountContaining("unknown wave \"kazoo\""), 1);
    // Playing an empty clip is allowed and must not reach the device, neither as an effect nor as
    // music.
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
    // Volume reaching the device is the source's volume times the scale. The first three are
    // played at source volume 1; after SetVolume(0.5), a scale of 0.5 gives 0.25, and a scale of 3
    // is capped to 1 and gives 0.5.
    const std::vector<std::pair<std::string, float>> expected = {
        {"Audio/Beep", 1.f}, {"Audio/Boop", 0.8f}, {"Audio/Beep", 0.25f}, {"Audio/Boop", 0.25f}, {"Audio/Beep", 0.5f}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(device_->OneShots()[i].clip, expected[i].first) << i;
        EXPECT_FLOAT_EQ(device_->OneShots()[i].volume, expected[i].second) << i;
    }
    EXPECT_EQ(device_->OneShots()[0].samples, beep->SampleCount());

    fx.SetMuted(true);
    // The muted call is dropped, not held back: unmuting on the next line does not bring it out.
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
    // The second Play reaches the device as another PlayMusic with no StopMusic before it, which
    // is why the stop count further down is still 1.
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

    // The loop flag is handed over when a track starts, so it is set before Play.
    music.SetLoop(false);
    music.Play();
    EXPECT_FALSE(device_->MusicLoops());
}

TEST_F(AudioSystemTest, ANewClipReplacesTheRunningTrack) {
    auto& music = audio_->Music();
    music.SetClip(audio_->Load("Audio/Tune"));
    music.Play();
    // Setting a different clip stops the running track at once but starts nothing; the new one
    // waits for its own Play.
    music.SetClip(audio_->Load("Audio/Boop"));
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(device_->StopMusicCount(), 1);
    music.Play();
    EXPECT_EQ(device_->MusicClip(), "Audio/Boop");

    engine::LogCapture capture;
    // A null clip is accepted and stops Boop. Play then logs a message and leaves the device
    // silent.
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
    // The source keeps its own volume apart from what it sends. While muted it sends 0 and
    // remembers 0.4, which the device gets on unmuting.
    music.SetVolume(0.4f);
    EXPECT_FLOAT_EQ(device_->MusicVolume(), 0.f) << "a volume change keeps a muted track silent";
    music.SetMuted(false);
    EXPECT_FLOAT_EQ(device_->MusicVolume(), 0.4f);
    EXPECT_EQ(device_->PlayMusicCount(), 1) << "mute and volume never restart the track";
    EXPECT_EQ(device_->StopMusicCount(), 0);
    // Volumes are clamped to the range 0 to 1: -2 becomes 0 and 5 becomes 1.
    music.SetVolume(-2.f);
    EXPECT_FLOAT_EQ(music.Volume(), 0.f);
    music.SetVolume(5.f);
    EXPECT_FLOAT_EQ(music.Volume(), 1.f);
}

TEST_F(AudioSystemTest, IsTheCurrentSystemAndMovesToANewDevice) {
    EXPECT_EQ(AudioSystem::CurrentOrNull(), audio_.get());
    {
        // The newest system becomes the current one, and its end gives the place back to the one
        // before it, so nested systems must end in reverse order.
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
    // The move clears the playing state but keeps the clip: the Play below starts Tune on the new
    // device without another SetClip.
    EXPECT_FALSE(audio_->Music().IsPlaying());
    audio_->Effects().PlayOneShot(audio_->Load("Audio/Beep"), 0.5f);
    audio_->Music().Play();
    ASSERT_EQ(nextDevice->OneShots().size(), 1u);
    EXPECT_EQ(nextDevice->MusicClip(), "Audio/Tune");
}

TEST_F(AudioSystemTest, TheHeadlessDeviceNeverMakesAClipSynthesise) {
    auto beep = audio_->Load("Audio/Beep");
    auto tune = audio_->Load("Audio/Tune");
    ASSERT_NE(beep, nullptr);
    ASSERT_NE(tune, nullptr);
    EXPECT_FALSE(beep->IsRendered()) << "loading reads the recipe only";
    audio_->Effects().PlayOneShot(beep, 1.f);
    audio_->Music().SetClip(tune);
    audio_->Music().Play();
    // Update is run as well, to show that a frame does not start a render behind the scenes.
    audio_->Update();
    EXPECT_FALSE(beep->IsRendered());
    EXPECT_FALSE(tune->IsRendered());
    EXPECT_EQ(audio_->RendersInFlight(), 0u);
    EXPECT_EQ(device_->PlayMusicCount(), 1) << "the track starts at once";
    ASSERT_EQ(device_->OneShots().size(), 1u);
    // Samples() renders on demand, so this check must come after the IsRendered checks above;
    // placed earlier it would make them fail.
    EXPECT_EQ(device_->OneShots()[0].samples, beep->Samples().size()) << "the length is known without a render";
    // The recipe names no tempo, so 120 bpm applies: four beats of 0.5 s make a bar of 2 s.
    EXPECT_EQ(tune->SampleCount(), static_cast<size_t>(2.0 * AudioClip::kSampleRate)) << "one bar at 120 bpm";
}

// A device that reads samples, as SDL's does: it records whether each clip had them when it was played.
class SampleDevice final : public engine::AudioBackend {
public:
    struct Played {
        std::string clip;
        size_t samples = 0;
    };
    // Asking for Samples() makes an unrendered clip render here, on the calling thread, so an
    // effect has its samples by the time it is recorded.
    void PlayOneShot(const AudioClip& clip, float) override { oneShots.push_back({clip.Name(), clip.Samples().size()}); }
    void PlayMusic(const AudioClip& clip, float volume, bool) override {
        music.push_back({clip.Name(), clip.Samples().size()});
        musicVolume = volume;
        playing = true;
    }
    void StopMusic() override {
        ++stops;
        playing = false;
    }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    bool MusicPlaying() const override { return playing; }

    std::vector<Played> oneShots;
    std::vector<Played> music;
    float musicVolume = 0.f;
    int stops = 0;
    bool playing = false;
};

// Runs the posted renders only when the test says so, on the test's thread. Jobs still queued when the
// system destroys it run with their stop token set, as a real worker's would see it.
class ManualExecutor final : public RenderExecutor {
public:
    // The counter belongs to the test, so it can still be read after the system has destroyed this
    // executor.
    explicit ManualExecutor(int* cancelled) : cancelled_(cancelled) {}
    ~ManualExecutor() override {
        // The flag is raised before the first leftover job runs, so each of them sees the stop
        // from its start.
        stop_->store(true);
        for (Job& job : jobs_) {
            job(engine::RenderStopToken(stop_));
            ++*cancelled_;
        }
    }
    void Post(Job job) override { jobs_.push_back(std::move(job)); }
    size_t Queued() const { return jobs_.size(); }
    void RunNext() {
        // The job leaves the queue before it runs, so a Post made during the run cannot disturb
        // it. The queue must not be empty.
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        job(engine::RenderStopToken(stop_));
    }
    void RunAll() {
        while (!jobs_.empty()) RunNext();
    }

private:
    std::deque<Job> jobs_;
    // Shared with every token built from it, so raising the flag once reaches all the jobs.
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    int* cancelled_;
};

// The same folder and recipes, but with a device that wants samples and a worker the test steps by
// hand, so each point between asking for a render and its arrival can be checked without timing.
class AudioSystemWithDeviceTest : public AudioSystemTest {
protected:
    void SetUp() override {
        AudioSystemTest::SetUp();
        // The base fixture's system goes before the new one is made, and its NullAudioBackend goes
        // with it, so device_ is cleared too.
        audio_.reset();
        device_ = nullptr;
        auto backend = std::make_unique<SampleDevice>();
        sdl_ = backend.get();
        auto executor = std::make_unique<ManualExecutor>(&cancelled_);
        worker_ = executor.get();
        audio_ = std::make_unique<AudioSystem>(std::move(backend), std::move(executor));
    }
    void PlayMusic(const char* path) {
        audio_->Music().SetClip(audio_->Load(path));
        audio_->Music().Play();
    }
    // Renders the recipe directly, past the AudioSystem and its worker, as the reference for what
    // the worker should have produced.
    std::vector<int16_t> Rendered(const char* path) {
        std::ifstream in(root_ / (std::string(path) + ".json"), std::ios::binary);
        // The extra parentheses matter: without them this line would declare a function instead of
        // a string.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::Synthesizer::Render(text, path).Samples();
    }

    SampleDevice* sdl_ = nullptr;
    ManualExecutor* worker_ = nullptr;
    int cancelled_ = 0;
};

TEST_F(AudioSystemWithDeviceTest, MusicRendersInTheBackgroundAndStartsTheFrameItIsDone) {
    PlayMusic("Audio/Tune");
    auto& music = audio_->Music();
    EXPECT_TRUE(music.IsWaitingForSamples());
    EXPECT_TRUE(music.IsPlaying()) << "asked to play, it counts as playing";
    EXPECT_TRUE(sdl_->music.empty()) << "nothing waits for the render";
    EXPECT_EQ(audio_->RendersInFlight(), 1u);
    EXPECT_FALSE(music.Clip()->IsRendered());

    audio_->Update();  // the worker has not finished: the frame goes on
    EXPECT_TRUE(sdl_->music.empty());
    music.SetVolume(0.4f);
    // The render is finished here, yet the device hears of it only from the next Update, which
    // keeps device calls on the thread that runs the frames.
    worker_->RunAll();
    EXPECT_TRUE(sdl_->music.empty()) << "only the main thread's frame starts the track";
    audio_->Update();
    ASSERT_EQ(sdl_->music.size(), 1u);
    EXPECT_EQ(sdl_->music[0].clip, "Audio/Tune");
    EXPECT_EQ(sdl_->music[0].samples, music.Clip()->SampleCount());
    EXPECT_EQ(music.Clip()->Samples(), Rendered("Audio/Tune")) << "the worker's samples are the clip's";
    EXPECT_FLOAT_EQ(sdl_->musicVolume, 0.4f) << "a volume set while waiting applies";
    EXPECT_FALSE(music.IsWaitingForSamples());
    EXPECT_EQ(audio_->RendersInFlight(), 0u);

    music.Play();
    // No Update is needed this time, because the samples are already in the clip.
    EXPECT_EQ(sdl_->music.size(), 2u) << "a rendered track restarts at once";
    EXPECT_EQ(worker_->Queued(), 0u);
}

TEST_F(AudioSystemWithDeviceTest, EffectsRenderOnFirstPlay) {
    auto beep = audio_->Load("Audio/Beep");
    audio_->Effects().PlayOneShot(beep, 1.f);
    ASSERT_EQ(sdl_->oneShots.size(), 1u);
    EXPECT_EQ(sdl_->oneShots[0].samples, beep->SampleCount());
    EXPECT_EQ(worker_->Queued(), 0u) << "short effects need no worker";
}

TEST_F(AudioSystemWithDeviceTest, TheMusicChangingWhileARenderRunsPlaysOnlyTheLatest) {
    PlayMusic("Audio/Tune");
    PlayMusic("Audio/Boop");  // the battle starts before the first track is ready
    // Replacing the clip does not withdraw the first render: both jobs stay in flight, and only
    // the start of Tune is dropped.
    EXPECT_EQ(audio_->RendersInFlight(), 2u);
    PlayMusic("Audio/Boop");  // asked again: no second render of the same clip
    EXPECT_EQ(audio_->RendersInFlight(), 2u);

    // Jobs run in the order they were posted, so this is Tune and the next one is Boop.
    worker_->RunNext();  // the old track finishes first
    audio_->Update();
    EXPECT_TRUE(sdl_->music.empty()) << "the replaced track never starts";
    EXPECT_TRUE(audio_->Load("Audio/Tune")->IsRendered()) << "but keeps its samples for the way back";
    EXPECT_EQ(audio_->RendersInFlight(), 1u);

    worker_->RunNext();
    audio_->Update();
    ASSERT_EQ(sdl_->music.size(), 1u);
    EXPECT_EQ(sdl_->music[0].clip, "Audio/Boop");

    PlayMusic("Audio/Tune");
    ASSERT_EQ(sdl_->music.size(), 2u) << "back to a rendered track: it starts at once";
    EXPECT_EQ(sdl_->music[1].clip, "Audio/Tune");
}

TEST_F(AudioSystemWithDeviceTest, StoppingOrMovingDeviceCancelsAWaitingStart) {
    PlayMusic("Audio/Tune");
    audio_->Music().Stop();
    EXPECT_FALSE(audio_->Music().IsPlaying());
    // Stop cancels the start, not the render: the job is still queued, runs to its end, and must
    // then start nothing.
    worker_->RunAll();
    audio_->Update();
    EXPECT_TRUE(sdl_->music.empty()) << "stopped before its samples came";

    PlayMusic("Audio/Boop");
    auto next = std::make_unique<SampleDevice>();
    SampleDevice* nextDevice = next.get();
    audio_->SetBackend(std::move(next));
    // SetBackend took the old device away, so the fixture's pointer has to follow. The worker
    // stays the same one, and Boop's job is still in it.
    sdl_ = nextDevice;
    worker_->RunAll();
    audio_->Update();
    EXPECT_TRUE(nextDevice->music.empty()) << "a new device does not restart the track by itself";
    EXPECT_TRUE(audio_->Load("Audio/Boop")->IsRendered());
}

TEST_F(AudioSystemWithDeviceTest, DestroyingTheSystemMidRenderCancelsIt) {
    PlayMusic("Audio/Tune");
    PlayMusic("Audio/Boop");
    auto tune = audio_->Load("Audio/Tune");
    audio_.reset();  // the jobs run now with their stop set, after the system let go of them
    // Both jobs were still queued, so the executor's destructor ran each with the stop set and
    // counted 2.
    EXPECT_EQ(cancelled_, 2);
    EXPECT_FALSE(tune->IsRendered()) << "a cancelled render hands nothing to the clip";
    EXPECT_EQ(AudioSystem::CurrentOrNull(), nullptr);
    // With no system left, Samples() renders the clip on this thread; the cancelled job has not
    // spoiled it.
    EXPECT_FALSE(tune->Samples().empty()) << "whoever still holds the clip can render it";
}

TEST_F(AudioSystemWithDeviceTest, WarmUpsRenderOneAtATimeAndLetMusicThrough) {
    audio_->Warm("Audio/Beep");
    audio_->Warm("Audio/Boop");
    audio_->Warm("Audio/Nope");  // logged as not found by the load, nothing queued
    audio_->Warm("Audio/Broken");  // its fault logged by the load; nothing to render
    // Only Beep is with the worker. Boop is held back in the system's own list, while Nope and
    // Broken were turned away.
    EXPECT_EQ(worker_->Queued(), 1u) << "one warm-up at a time";
    EXPECT_EQ(audio_->WarmupsQueued(), 1u);
    PlayMusic("Audio/Tune");  // the music goes to the worker at once, behind one effect at most
    EXPECT_EQ(worker_->Queued(), 2u);

    // This runs Beep and Tune. Boop is not posted until the Update that follows collects the
    // results, so it is left for the second round.
    worker_->RunAll();
    audio_->Update();
    EXPECT_EQ(sdl_->music.size(), 1u);
    EXPECT_TRUE(audio_->Load("Audio/Beep")->IsRendered());
    EXPECT_EQ(worker_->Queued(), 1u) << "the next warm-up starts once the worker is free";
    // The effect renders Boop on this thread while its warm-up job is still queued; that job then
    // runs on a clip that already has samples and must do no harm.
    audio_->Effects().PlayOneShot(audio_->Load("Audio/Boop"));  // played before its warm-up ended
    worker_->RunAll();
    audio_->Update();
    EXPECT_EQ(audio_->WarmupsQueued(), 0u);
    EXPECT_EQ(audio_->RendersInFlight(), 0u);
    ASSERT_EQ(sdl_->oneShots.size(), 1u);
    EXPECT_EQ(sdl_->oneShots[0].samples, audio_->Load("Audio/Boop")->SampleCount());
}

TEST_F(AudioSystemTest, WarmingUpOnTheHeadlessDeviceReadsNothing) {
    // Neither path is even loaded: the cache stays empty, although Warm on a device that reads
    // samples loads the clip first.
    audio_->Warm("Audio/Beep");
    audio_->Warm("Audio/Nope");
    EXPECT_EQ(audio_->CachedClipCount(), 0u);
    EXPECT_EQ(audio_->RendersInFlight(), 0u);
}

TEST(ThreadRenderExecutor, RunsJobsInOrderOffTheCallersThreadAndStopsTheRunningOne) {
    // No lock guards this vector. One worker runs the jobs in turn, and the test reads it only
    // after lastRan.get() has waited for the third.
    std::vector<int> order;
    std::promise<std::thread::id> last;
    std::future<std::thread::id> lastRan = last.get_future();
    std::latch started(1);
    std::promise<bool> sawStop;
    std::future<bool> stopSeen = sawStop.get_future();
    {
        engine::ThreadRenderExecutor worker;
        worker.Post([&](engine::RenderStopToken) { order.push_back(1); });
        worker.Post([&](engine::RenderStopToken) { order.push_back(2); });
        worker.Post([&](engine::RenderStopToken) {
            order.push_back(3);
            last.set_value(std::this_thread::get_id());
        });
        EXPECT_NE(lastRan.get(), std::this_thread::get_id());
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
        // A long render: it ends when the executor goes.
        worker.Post([&](engine::RenderStopToken stop) {
            started.count_down();
            while (!stop.stop_requested()) std::this_thread::yield();
            sawStop.set_value(true);
        });
        // The scope must not end before the job is running, so that the executor's destructor has
        // a running job to stop. The job itself loops until it sees that request.
        started.wait();
    }
    // The promise and the future are declared outside the scope, so the answer can be read after
    // the worker is gone.
    EXPECT_TRUE(stopSeen.get());
}

TEST(AudioSystemThreaded, ARealWorkerRendersTheShippedMusicAndShutsDownMidRender) {
    const std::string previous = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    {
        AudioSystem audio(std::make_unique<SampleDevice>());
        audio.Music().SetClip(audio.Load("Audio/Background"));
        audio.Music().Play();
        audio.Update();
        EXPECT_EQ(audio.RendersInFlight(), 1u);
    }  // leaves with the render running or queued: the worker stops and joins
    engine::Resources::SetRoot(previous);
}

TEST(AudioSystemAssets, ShippedClipsLoadByResourcePath) {
    const std::string previous = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    {
        engine::LogCapture capture;
        // A system made without arguments is headless, so this checks that the shipped recipes are
        // found, parse and have content, without synthesising them.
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
