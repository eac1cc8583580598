// The SDL_mixer device on SDL's dummy audio driver: more one-shots than channels, the looping track,
// and silence when no device can be opened.
#include "engine/platform/sdl/SdlMixerBackend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/core/StderrCapture.h"

namespace {

engine::AudioClip Blip(const std::string& name, size_t samples) {
    std::vector<int16_t> pcm(samples);
    for (size_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>((i % 100) * 100 - 5000);
    return engine::AudioClip(name, std::move(pcm));
}

class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~EnvOverride() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(SdlMixerBackend, PlaysOverlappingEffectsAndALoopingTrack) {
    EnvOverride driver("SDL_AUDIODRIVER", "dummy");
    engine::SdlMixerBackend mixer;
    if (!mixer.IsOpen()) GTEST_SKIP() << "SDL's dummy audio driver did not open here";
    const engine::AudioClip effect = Blip("fx", 44100);
    // More one-shots than channels: the oldest give way, nothing fails.
    for (int i = 0; i < engine::SdlMixerBackend::kEffectChannels + 4; ++i) mixer.PlayOneShot(effect, 0.5f);
    mixer.PlayOneShot(engine::AudioClip(), 1.f);
    EXPECT_FALSE(mixer.MusicPlaying()) << "effects never use the music channel";

    const engine::AudioClip track = Blip("music", 4410);
    mixer.PlayMusic(track, 0.3f, true);
    EXPECT_TRUE(mixer.MusicPlaying());
    mixer.SetMusicVolume(0.f);
    EXPECT_TRUE(mixer.MusicPlaying());
    mixer.PlayMusic(Blip("other", 8820), 0.3f, true);
    EXPECT_TRUE(mixer.MusicPlaying());
    mixer.StopMusic();
    EXPECT_FALSE(mixer.MusicPlaying());
}

TEST(SdlMixerBackend, FallsBackToSilenceWithoutADevice) {
    EnvOverride driver("SDL_AUDIODRIVER", "no-such-driver");
    engine::LogCapture capture;
    bool stderrWas = engine::Log::StderrEnabled();
    engine::Log::SetStderrEnabled(false);
    {
        engine::SdlMixerBackend mixer;
        EXPECT_FALSE(mixer.IsOpen());
        EXPECT_TRUE(capture.Contains("Audio device unavailable, playing silence"));
        mixer.PlayOneShot(Blip("fx", 100), 1.f);
        mixer.PlayMusic(Blip("music", 100), 1.f, true);
        EXPECT_FALSE(mixer.MusicPlaying());
        mixer.StopMusic();
    }
    engine::Log::SetStderrEnabled(stderrWas);
}

// Without a sound card libasound used to print a block of errors while SDL probed it. Whatever this machine
// has, opening through ALSA writes nothing of libasound's to the terminal; when it fails, the one warning
// says so and libasound's details are in the log.
TEST(SdlMixerBackend, OpeningThroughAlsaLeavesTheTerminalToTheWarning) {
    EnvOverride driver("SDL_AUDIODRIVER", "alsa");
    engine::LogCapture capture;
    std::string terminal;
    bool opened = false;
    {
        testsupport::StderrCapture err;
        ASSERT_TRUE(err.Ok());
        engine::SdlMixerBackend mixer;
        opened = mixer.IsOpen();
        terminal = err.Text();
    }
    EXPECT_EQ(terminal.find("ALSA lib"), std::string::npos) << terminal;
    if (!opened) {
        EXPECT_TRUE(capture.Contains("Audio device unavailable, playing silence")) << terminal;
        for (const engine::LogRecord& r : capture.Records()) {
            if (r.text.rfind("ALSA: ", 0) == 0) {
                EXPECT_EQ(r.level, engine::LogLevel::Info) << r.text;
            }
        }
    }
}

}  // namespace
