// Frames become script lines as they run. Idle frames add up in one `wait Nf` line at the end of the
// file, written over in place each frame, so the file is whole after every frame without a line per frame.
#include "engine/automation/SessionRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

// Nine significant digits give back the same float when read again.
constexpr const char* kNumber = "%.9g";

int FormatPoint(char* out, size_t size, const char* step, Vec2 p, const char* suffix) {
    char format[48];
    std::snprintf(format, sizeof format, "%%s %s,%s%%s\n", kNumber, kNumber);
    return std::snprintf(out, size, format, step, static_cast<double>(p.x), static_cast<double>(p.y), suffix);
}

}  // namespace

SessionRecorder::SessionRecorder(std::string path) : path_(std::move(path)) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_)
        Log::Error("Cannot record the session to '" + path_ + "': " + std::strerror(errno) +
                   "; the game goes on unrecorded");
}

SessionRecorder::~SessionRecorder() {
    Stop();
    if (file_) std::fclose(file_);
}

void SessionRecorder::Fail(const char* what) {
    Log::Error("Recording the session to '" + path_ + "' failed (" + what + ": " + std::strerror(errno) +
               "); the game goes on and the recording ends here");
    std::fclose(file_);
    file_ = nullptr;
}

bool SessionRecorder::Put(const char* text, size_t size, bool overWait) {
    if (!file_) return false;
    const long at = overWait ? waitLine_ : end_;
    if (at != end_ && std::fseek(file_, at, SEEK_SET) != 0) {
        Fail("seek");
        return false;
    }
    if (std::fwrite(text, 1, size, file_) != size || std::fflush(file_) != 0) {
        Fail("write");
        return false;
    }
    // A wait line only grows (its count does), so writing over it never leaves an old tail behind.
    end_ = at + static_cast<long>(size);
    return true;
}

void SessionRecorder::CloseWait() {
    waitLine_ = -1;
    waitFrames_ = 0;
}

void SessionRecorder::WriteLine(std::string_view line) {
    if (!begun_) return;
    CloseWait();
    std::string text(line);
    text.push_back('\n');
    Put(text.data(), text.size(), false);
}

void SessionRecorder::RecordFrame(float step, const PointerState& pointer) {
    if (!file_) return;
    char line[96];
    int n = 0;
    if (step != step_) {
        char format[16];
        std::snprintf(format, sizeof format, "step %s\n", kNumber);
        n = std::snprintf(line, sizeof line, format, static_cast<double>(step));
        CloseWait();
        if (!Put(line, static_cast<size_t>(n), false)) return;
        step_ = step;
    }
    // The replay's press and release put the pointer where this frame ended; the moves in between are
    // the game's business only through that position.
    if (pointer.pressedThisFrame) {
        n = FormatPoint(line, sizeof line, "press", pointer.position, "");
    } else if (pointer.releasedThisFrame) {
        n = FormatPoint(line, sizeof line, "release", pointer.position, "");
    } else if (pointer.position != position_) {
        n = FormatPoint(line, sizeof line, pointer.isDown ? "move" : "hover", pointer.position, " 1f");
    } else {
        const bool over = waitLine_ >= 0;
        if (!over) waitLine_ = end_;
        ++waitFrames_;
        n = std::snprintf(line, sizeof line, "wait %ldf\n", waitFrames_);
        Put(line, static_cast<size_t>(n), over);
        return;
    }
    position_ = pointer.position;
    CloseWait();
    Put(line, static_cast<size_t>(n), false);
}

void SessionRecorder::Begin(Engine& engine, const std::vector<std::string>& extra) {
    Stop();
    begun_ = true;
    WriteLine("# A recorded Zorvale session: replay it with --headless --script on a copy of the save it started from");
    WriteLine("seed " + std::to_string(Random::Global().LastSeed()));
    WriteLine("clock " + LocalClock::Global().Now().ToIso());
    for (const std::string& line : extra) WriteLine(line);
    engine_ = &engine;
    // The pointer phase comes after every input hook, whichever was added first (the platform's, a feed).
    hookId_ = engine.AddFrameHook(FramePhase::Pointer, [this] {
        RecordFrame(engine_->time().unscaledDeltaTime, engine_->pointer());
    });
}

void SessionRecorder::Follow(ScriptRunner& runner) {
    runner.SetOnLineKept([this](const ScriptLine& line) { WriteLine(line.text); });
}

void SessionRecorder::Stop() {
    if (engine_ && hookId_) engine_->RemoveFrameHook(hookId_);
    engine_ = nullptr;
    hookId_ = 0;
}

}  // namespace engine
