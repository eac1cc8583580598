// SDL_mixer playback of synthesised clips, converted once per play to the format the device opened with.
#include "engine/platform/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMusicChannel = 0;

int MixerVolume(float volume) {
    float v = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// On a machine without a sound card libasound prints a block of errors on stderr while SDL probes it,
// although the one warning below already says there is no sound. SDL links libasound itself, so its
// error handler is looked up in the process (nothing more is linked here) and replaced by one that acts
// like libasound's default, except that while the device opens on this thread the messages are kept for
// the log file.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaLocalHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  va_list args);
struct AlsaApi {
    int (*setHandler)(AlsaErrorHandler) = nullptr;
    AlsaLocalHandler (*setLocal)(AlsaLocalHandler) = nullptr;
    const char* (*strerror)(int) = nullptr;
};

template <class Fn>
void Lookup(Fn& fn, const char* name) {
#ifdef __EMSCRIPTEN__
    // No libasound in a browser, and a wasm program without dynamic linking aborts in dlsym.
    (void)name;
    fn = nullptr;
#else
    fn = reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
#endif
}

// Resolved once, before the handler is installed, and never changed.
AlsaApi g_alsa;
thread_local std::vector<std::string>* t_alsaMessages = nullptr;

void OnAlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // Like the default: a thread's local handler comes first (libasound silences its device listing so).
    if (g_alsa.setLocal) {
        AlsaLocalHandler local = g_alsa.setLocal(nullptr);
        g_alsa.setLocal(local);
        if (local) {
            local(file, line, function, err, fmt, args);
            va_end(args);
            return;
        }
    }
    char text[512];
    std::vsnprintf(text, sizeof(text), fmt ? fmt : "", args);
    va_end(args);
    std::string message = text;
    if (err != 0) {
        message += ": ";
        message += g_alsa.strerror ? g_alsa.strerror(err) : std::to_string(err);
    }
    if (t_alsaMessages) {
        t_alsaMessages->push_back(std::string(function ? function : "?") + ": " + message);
        return;
    }
    std::fprintf(stderr, "ALSA lib %s:%d:(%s) %s\n", file ? file : "?", line, function ? function : "?",
                 message.c_str());
}

// Keeps libasound's messages from this thread for the log while it lives.
class AlsaMessagesToLog {
public:
    AlsaMessagesToLog() {
        static const bool installed = [] {
            Lookup(g_alsa.setHandler, "snd_lib_error_set_handler");
            Lookup(g_alsa.setLocal, "snd_lib_error_set_local");
            Lookup(g_alsa.strerror, "snd_strerror");
            return g_alsa.setHandler && g_alsa.setHandler(OnAlsaError) == 0;
        }();
        if (installed) t_alsaMessages = &messages_;
    }
    ~AlsaMessagesToLog() {
        t_alsaMessages = nullptr;
        for (const std::string& m : messages_) Log::Info("ALSA: " + m);
    }
    AlsaMessagesToLog(const AlsaMessagesToLog&) = delete;
    AlsaMessagesToLog& operator=(const AlsaMessagesToLog&) = delete;

private:
    std::vector<std::string> messages_;
};

}  // namespace

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

SdlMixerBackend::SdlMixerBackend() {
    AlsaMessagesToLog alsa;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio device unavailable, playing silence: ") + SDL_GetError());
        return;
    }
    subsystemStarted_ = true;
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Audio device unavailable, playing silence: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return;
    }
    if (Mix_QuerySpec(&frequency_, &format_, &channels_) == 0) {
        Log::Warning(std::string("Audio device gave no format, playing silence: ") + Mix_GetError());
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return;
    }
    const int total = kEffectChannels + 1;
    Mix_AllocateChannels(total);
    // Keeps the music channel out of the automatic channel choice.
    Mix_ReserveChannels(1);
    voices_.resize(total);
    open_ = true;
}

SdlMixerBackend::~SdlMixerBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        voices_.clear();
        Mix_CloseAudio();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::Load(Voice& voice, const AudioClip& clip) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.SampleRate(), format_, static_cast<Uint8>(channels_),
                          frequency_) < 0) {
        Log::Warning(std::string("Cannot convert clip ") + clip.Name() + " for the audio device: " + SDL_GetError());
        return false;
    }
    const size_t bytes = clip.SampleCount() * sizeof(int16_t);
    cvt.len = static_cast<int>(bytes);
    voice.bytes.assign(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)), 0);
    std::memcpy(voice.bytes.data(), clip.Samples().data(), bytes);
    cvt.buf = voice.bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning(std::string("Cannot convert clip ") + clip.Name() + " for the audio device: " + SDL_GetError());
        return false;
    }
    const Uint32 length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    voice.chunk.reset(Mix_QuickLoad_RAW(voice.bytes.data(), length));
    if (!voice.chunk) {
        Log::Warning(std::string("Cannot queue clip ") + clip.Name() + ": " + Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerBackend::Release(int channel) {
    Mix_HaltChannel(channel);  // synchronous: the mixer no longer reads the bytes after this
    voices_[static_cast<size_t>(channel)].chunk.reset();
    voices_[static_cast<size_t>(channel)].bytes.clear();
}

int SdlMixerBackend::PickEffectChannel() {
    int oldest = 1;
    for (int c = 1; c <= kEffectChannels; ++c) {
        if (!Mix_Playing(c)) return c;
        if (voices_[static_cast<size_t>(c)].startedAt < voices_[static_cast<size_t>(oldest)].startedAt) oldest = c;
    }
    // Every channel busy: the oldest effect gives way, as it is the one closest to its end.
    return oldest;
}

void SdlMixerBackend::PlayOneShot(const AudioClip& clip, float volume) {
    if (!open_ || clip.Empty()) return;
    const int channel = PickEffectChannel();
    Release(channel);
    Voice& voice = voices_[static_cast<size_t>(channel)];
    if (!Load(voice, clip)) return;
    voice.startedAt = ++playCounter_;
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, voice.chunk.get(), 0) < 0) {
        Log::Warning(std::string("Cannot play clip ") + clip.Name() + ": " + Mix_GetError());
    }
}

void SdlMixerBackend::PlayMusic(const AudioClip& clip, float volume, bool loop) {
    if (!open_) return;
    Release(kMusicChannel);
    musicVolume_ = volume;
    if (clip.Empty()) return;
    Voice& voice = voices_[kMusicChannel];
    if (!Load(voice, clip)) return;
    Mix_Volume(kMusicChannel, MixerVolume(volume));
    if (Mix_PlayChannel(kMusicChannel, voice.chunk.get(), loop ? -1 : 0) < 0) {
        Log::Warning(std::string("Cannot play music ") + clip.Name() + ": " + Mix_GetError());
    }
}

void SdlMixerBackend::StopMusic() {
    if (open_) Release(kMusicChannel);
}

void SdlMixerBackend::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) Mix_Volume(kMusicChannel, MixerVolume(volume));
}

bool SdlMixerBackend::MusicPlaying() const { return open_ && Mix_Playing(kMusicChannel) != 0; }

}  // namespace engine
